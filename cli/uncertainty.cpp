// uncertainty: band probabilities and the odds of each option's rank, as CSV;
// panel: the consensus of several assessors' files.

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/panelfiles.h"

#include "interchange/csv.h"
#include "interchange/format.h"
#include "sensitivity/panel.h"
#include "sensitivity/uncertainty.h"

#include <cstdio>
#include <iostream>

namespace orna::cli
{

namespace
{

// Value with a fixed count of decimals, so 0.5 gives "0.5000". The buffer holds 63 characters and
// snprintf cuts off anything longer.
std::string Fixed(double Value, int Decimals = 4)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", Decimals, Value);
    return text;
}

// An unfilled score becomes an empty CSV field, so its marker value never reads as a score.
std::string Score(int Value)
{
    return Value == NotFilled ? std::string() : std::to_string(Value);
}

// One row for each component, with its own band, the range of its score and band, and a
// probability for each band.
void ComponentsTable(const std::vector<TOptionUncertainty>& Options)
{
    std::string out = "option_code,component_code,component_title,type,ES,RB,ES_min,ES_max,"
                      "band_min,band_max";
    for (int b = 1; b <= BandCount; ++b) {
        out += ",p_" + BandText(b);
    }
    std::cout << out << "\r\n";
    for (const TOptionUncertainty& option : Options) {
        const std::string code = CsvField(Utf8(option.Option->Code));
        out.clear();
        for (const TComponentUncertainty& c : option.Components) {
            out += code + ',' + CsvField(Utf8(c.Component->Code)) + ',' +
                   CsvField(Utf8(c.Component->Title)) + ',' + TypeCode(c.Component->CompType) +
                   ',' + std::to_string(c.ES) + ',' + c.Band() + ',' + std::to_string(c.ESMin) +
                   ',' + std::to_string(c.ESMax) + ',' + BandText(c.BandMin) + ',' +
                   BandText(c.BandMax);
            // Bands count from 1, matching the p_ columns of the header; entry 0 of BandP is not
            // printed.
            for (std::size_t b = 1; b <= BandCount; ++b) {
                out += ',' + Fixed(c.BandP[b]);
            }
            out += "\r\n";
        }
        // Written an option at a time, so out holds the rows of one option only.
        std::cout << out;
    }
}

// One row for each option and band, with the expected count and the values at p5 and p95. With 3
// options the table has 3 times BandCount rows.
void BandsTable(const std::vector<TOptionUncertainty>& Options)
{
    std::cout << "option_code,option_title,band,expected,p5,p95\r\n";
    for (const TOptionUncertainty& option : Options) {
        const std::string head =
            CsvField(Utf8(option.Option->Code)) + ',' + CsvField(Utf8(option.Option->Title)) + ',';
        for (std::size_t b = 1; b <= BandCount; ++b) {
            std::cout << head << BandText(static_cast<int>(b)) << ',' << Fixed(option.Expected[b])
                      << ',' << option.P5[b] << ',' << option.P95[b] << "\r\n";
        }
    }
}

// One row for each pairing of option and rank. There are as many ranks as options, so 3 options
// give 9 rows.
void RanksTable(const std::vector<TOptionUncertainty>& Options, const TRankSettings& Settings)
{
    // Computed before anything is printed, because the notice quotes the run count from the result
    // and not from the settings.
    const TRankAcceptability ranks = RankAcceptability(Options, Settings);
    // The rule goes to stderr, so that stdout stays a table.
    std::cerr << LeastHarmRule << " " << ranks.Runs << " runs, seed " << Settings.Seed << ".\n";
    std::cout << "option_code,option_title,rank,probability,std_error\r\n";
    for (std::size_t o = 0; o < Options.size(); ++o) {
        const std::string head = CsvField(Utf8(Options[o].Option->Code)) + ',' +
                                 CsvField(Utf8(Options[o].Option->Title)) + ',';
        for (std::size_t r = 0; r < Options.size(); ++r) {
            // Ranks are stored from 0 and shown from 1.
            std::cout << head << r + 1 << ',' << Fixed(ranks.Probability[o][r]) << ','
                      << Fixed(ranks.StdError[o][r]) << "\r\n";
        }
    }
}

// One row for each component, showing how far the assessors' bands and single scores lie apart.
void AgreementTable(const std::vector<const TEIA*>& Panel)
{
    std::string out = "option_code,component_code,component_title,assessors,same_band,band_min,"
                      "band_max";
    for (int k = 1; k <= TScores::Count; ++k) {
        // Criterion names are read from index 1, but Min and Max below from index 0, so the
        // columns headed by name 1 hold Min[0] and Max[0]. Both loops must run the same number of
        // times to keep columns and header in step.
        out += std::string(",") + CriterionNames[static_cast<std::size_t>(k)] + "_min," +
               CriterionNames[static_cast<std::size_t>(k)] + "_max";
    }
    std::cout << out << "\r\n";
    for (const TOptionAgreement& option : PanelAgreement(Panel)) {
        const std::string code = CsvField(Utf8(option.Option->Code));
        out.clear();
        for (const TComponentAgreement& c : option.Components) {
            out += code + ',' + CsvField(Utf8(c.Component->Code)) + ',' +
                   CsvField(Utf8(c.Component->Title)) + ',' + std::to_string(c.Assessors) + ',' +
                   std::to_string(c.SameBand) + ',' + BandText(c.BandMin) + ',' +
                   BandText(c.BandMax);
            for (std::size_t k = 0; k < TScores::Count; ++k) {
                out += ',' + Score(c.Min[k]) + ',' + Score(c.Max[k]);
            }
            out += "\r\n";
        }
        std::cout << out;
    }
}

} // namespace

// Arguments are checked in full before any file is loaded. The files are then loaded and matched
// as a panel, even when there is only one, and the chosen table is printed.
int CmdUncertainty(const Args& A)
{
    ParsedArgs p;
    if (const TResult parsed = ParseArgs(A, {"--spread", "--runs", "--seed", "--table"}, p);
        !parsed) {
        return UsageError(parsed.Message());
    }
    if (p.Positional.empty()) {
        return UsageError("uncertainty takes one assessment file, or several of one panel");
    }
    TUncertaintySettings settings;
    // More than one file counts as a panel, which changes the default spread: one file gets 1,
    // three files get 0.
    if (const TResult options = UncertaintyOptions(p, p.Positional.size() > 1, settings);
        !options) {
        return UsageError(options.Message());
    }
    const std::string table = p.Get("--table").value_or("components");
    if (table != "components" && table != "bands" && table != "ranks" && table != "agreement") {
        return UsageError("--table takes components, bands, ranks or agreement, not " + table);
    }
    // Agreement compares assessors, so a single file has nothing to compare.
    if (table == "agreement" && p.Positional.size() < 2) {
        return UsageError("--table agreement needs a panel of two or more files");
    }
    std::vector<std::unique_ptr<TEIA>> files;
    if (const int rc = LoadPanel(p.Positional, files); rc != exitOk) {
        return rc;
    }
    // These pointers borrow from files, which must stay alive until the table has been printed.
    const std::vector<const TEIA*> panel = PanelPointers(files);
    if (const int rc = PanelFilledOrNotice(panel); rc != exitOk) {
        return rc;
    }
    // Agreement works on the scores as given, so it returns before the uncertainty is computed and
    // ignores the spread.
    if (table == "agreement") {
        AgreementTable(panel);
        return exitOk;
    }
    const std::vector<TOptionUncertainty> options = AssessmentUncertainty(panel, settings.Spread);
    if (table == "components") {
        ComponentsTable(options);
    } else if (table == "bands") {
        // The name was checked above, so the last branch can only be ranks. A new table needs a
        // name in that check and a branch here.
        BandsTable(options);
    } else {
        RanksTable(options, settings.Rank);
    }
    return exitOk;
}

// Merges the scores of two or more matching files into one assessment and saves it. The exit code
// is the one SaveAssessment returns.
int CmdPanel(const Args& A)
{
    ParsedArgs p;
    if (const TResult parsed = ParseArgs(A, {"-o"}, p); !parsed) {
        return UsageError(parsed.Message());
    }
    const auto out = p.Get("-o");
    if (p.Positional.size() < 2 || !out) {
        return UsageError("panel takes two or more assessment files and -o CONSENSUS.orn");
    }
    std::vector<std::unique_ptr<TEIA>> files;
    if (const int rc = LoadPanel(p.Positional, files); rc != exitOk) {
        return rc;
    }
    TEIA consensus;
    // The pointer list is a temporary that lasts for this call; files keeps the assessments
    // themselves alive.
    PanelConsensus(PanelPointers(files), consensus);
    return SaveAssessment(consensus, *out);
}

} // namespace orna::cli
