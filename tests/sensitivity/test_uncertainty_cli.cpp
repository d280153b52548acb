// orna-cli uncertainty, panel and report --uncertainty, run as scripts run them; the
// consensus is read back by the reader, the PDF by pdftotext.

#include "tests/cli/clirun.h"

#include "model/eiadef.h"

#include <cstdlib>
#include <sstream>

namespace
{

using Scores = std::array<int, 5>;

/// Two options: OP1 with a sure "-E" and PC1 whose band hangs on its scores, OP2 with
/// one component; Names changes the second component's title, as a mismatched file.
std::string SaveAssessor(const fs::path& Dir, const std::string& Name, Scores Pc1, Scores Be1,
                         Scores Sc1, const char* BeTitle = "Flora")
{
    TEIA eia;
    eia.Title = "Dam";
    auto* one = new TOption;
    one->Code = "OP1";
    one->Title = "Dam";
    // Fills one component and puts it into the option. AddSorted places it, so a test that reads
    // Components.Items(0) relies on PC1 coming before BE1.
    const auto add = [](TOption& Option, TCompType Type, const char* Code, const char* Title,
                        Scores S) {
        auto* c = new TComponent(Type);
        c->Code = Code;
        c->Title = Title;
        // The model numbers its scores 1 to 5 (A1, A2, B1, B2, B3), the array 0 to 4, hence k - 1.
        for (int k = 1; k <= 5; ++k) {
            c->Scores[k] = S[static_cast<std::size_t>(k - 1)];
        }
        Option.Components.AddSorted(c);
    };
    // The comma and the quotes in the title are there for the CSV: such a field must be quoted and
    // its inner quotes doubled, or the columns after it would shift.
    add(*one, ctPC, "PC1", "Water, \"clean\"", Pc1);
    add(*one, ctBE, "BE1", BeTitle, Be1);
    eia.Options.Add(one);
    auto* two = new TOption;
    two->Code = "OP2";
    two->Title = "Weir";
    // The title holds é as the single byte E9; the CSV is expected to give it as UTF-8, the two
    // bytes C3 A9.
    add(*two, ctSC, "SC1", "Caf\xe9", Sc1);
    eia.Options.Add(two);
    const std::string path = (Dir / Name).string();
    bool error = false;
    eia.SaveToFile(path, error);
    // EXPECT and not ASSERT, because ASSERT_* returns without a value and so does not compile in a
    // function that returns a string.
    EXPECT_FALSE(error);
    return path;
}

std::vector<std::vector<std::string>> CsvRows(const std::string& Text)
{
    // The fixtures quote no line breaks.
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(Text);
    for (std::string line; std::getline(in, line);) {
        // Rows end in CR LF and getline cuts at the LF only. Without this the CR would stay on the
        // last field and comparisons with it would fail. The empty() test comes first because
        // back() on an empty string is undefined.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> fields;
        std::string field;
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            // A doubled quote inside a quoted field is one literal quote. This must be tested
            // before the plain quote below, which would toggle twice and lose the character.
            // "Water, ""clean""" becomes Water, "clean": the comma is kept, each pair gives one
            // quote, and the last single quote closes the field.
            if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                fields.push_back(field);
                field.clear();
            } else {
                field += c;
            }
        }
        // The last field has no comma after it, so it is stored here. An empty line therefore
        // gives a row with one empty field, not an empty row.
        fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

} // namespace

// Runs the three tables of a single assessor on scores whose results can be worked out by hand. ES
// is A1 * A2 * (B1 + B2 + B3): PC1 gives 0 * 3 * 3 = 0, BE1 4 * -3 * 9 = -108 and SC1 2 * 1 * 5 =
// 10.
TEST_F(Cli, UncertaintyTables)
{
    const std::string a =
        SaveAssessor(dir, "a.orn", {0, 3, 1, 1, 1}, {4, -3, 3, 3, 3}, {2, 1, 1, 2, 2});
    // With no spread every band is sure: the figures are the report's.
    const Result sure = Exec({"uncertainty", a, "--spread", "0"});
    ASSERT_EQ(sure.code, 0) << sure.err;
    // The whole output is compared byte for byte, which pins the header, the column order, the CR
    // LF ends, the quoting and the four decimals. With spread 0, ES_min equals ES_max and a single
    // band has probability 1.
    EXPECT_EQ(sure.out,
              "option_code,component_code,component_title,type,ES,RB,ES_min,ES_max,band_min,"
              "band_max,p_-E,p_-D,p_-C,p_-B,p_-A,p_N,p_A,p_B,p_C,p_D,p_E\r\n"
              "OP1,PC1,\"Water, \"\"clean\"\"\",PC,0,N,0,0,N,N,0.0000,0.0000,0.0000,0.0000,"
              "0.0000,1.0000,0.0000,0.0000,0.0000,0.0000,0.0000\r\n"
              "OP1,BE1,Flora,BE,-108,-E,-108,-108,-E,-E,1.0000,0.0000,0.0000,0.0000,0.0000,"
              "0.0000,0.0000,0.0000,0.0000,0.0000,0.0000\r\n"
              "OP2,SC1,Caf\xc3\xa9,SC,10,B,10,10,B,B,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,"
              "0.0000,1.0000,0.0000,0.0000,0.0000\r\n");

    // Spread 1: A1 of PC1 may be 0 or 1, so PC1 is "N" half the time.
    const auto rows = CsvRows(Exec({"uncertainty", a}).out);
    // The header and three components. ASSERT stops the test here when rows are absent, since the
    // lines below index into the table.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1][6], "0");
    // Column 15 is p_N. A1 cannot go below 0, so only 0 and 1 are possible; with A1 = 0 the
    // product is 0 whatever the other scores are, and with A1 = 1 it is at least 1 * 2 * 3 = 6.
    EXPECT_EQ(rows[1][15], "0.5000");
    EXPECT_EQ(rows[2][8], "-E");
    // The mildest case of BE1 under spread 1 is 3 * -2 * (2 + 2 + 2) = -36, which is still "-D";
    // the strongest is the entered -108.
    EXPECT_EQ(rows[2][9], "-D");

    const auto bands = CsvRows(Exec({"uncertainty", a, "--table", "bands"}).out);
    // The header, then for both options one row for each of the 11 bands from "-E" to "E". "N" is
    // the sixth band, so OP1's "N" is row 6.
    ASSERT_EQ(bands.size(), 1u + 2 * 11);
    EXPECT_EQ(bands[0], (std::vector<std::string>{"option_code", "option_title", "band", "expected",
                                                  "p5", "p95"}));
    // OP1's N: PC1 alone, half the time: 0 at the 5 % point, 1 at the 95 % point.
    EXPECT_EQ(bands[6], (std::vector<std::string>{"OP1", "Dam", "N", "0.5000", "0", "1"}));

    const Result ranks = Exec({"uncertainty", a, "--table", "ranks", "--seed", "9"});
    ASSERT_EQ(ranks.code, 0) << ranks.err;
    // The note on the ranking rule goes to stderr although the run succeeds, so that stdout holds
    // nothing but the CSV.
    EXPECT_NE(ranks.err.find("least-harm rule"), std::string::npos) << ranks.err;
    const auto table = CsvRows(ranks.out);
    // The header and one row for each pair of option and rank: 1 + 2 * 2.
    ASSERT_EQ(table.size(), 5u);
    // OP1 always has one component in "-E" or "-D", OP2 none: OP2 is first in every run.
    EXPECT_EQ(table[1], (std::vector<std::string>{"OP1", "Dam", "1", "0.0000", "0.0000"}));
    EXPECT_EQ(table[2], (std::vector<std::string>{"OP1", "Dam", "2", "1.0000", "0.0000"}));
    EXPECT_EQ(table[3][3], "1.0000");
    // The same seed gives the same bytes.
    EXPECT_EQ(Exec({"uncertainty", a, "--table", "ranks", "--seed", "9"}).out, ranks.out);
}

// Three assessors who differ, with one score left out, are merged by "panel" and compared by
// "uncertainty"; after that come the inputs both commands must refuse. The consensus takes the
// median of each score separately, over the assessors who filled it.
TEST_F(Cli, PanelConsensusAgreementAndRefusals)
{
    const std::string a =
        SaveAssessor(dir, "a.orn", {1, 3, 1, 1, 1}, {4, -3, 3, 3, 3}, {2, 1, 1, 2, 2});
    const std::string b =
        SaveAssessor(dir, "b.orn", {2, 2, 1, 1, 1}, {3, -2, 3, 3, 3}, {2, 1, 1, 2, 2});
    // The third assessor leaves A2 of PC1 empty.
    const std::string c =
        SaveAssessor(dir, "c.orn", {4, NotFilled, 2, 1, 1}, {4, -1, 2, 3, 3}, {2, 1, 1, 2, 2});
    const std::string out = (dir / "consensus.orn").string();
    const Result made = Exec({"panel", a, b, c, "-o", out});
    ASSERT_EQ(made.code, 0) << made.err;
    TEIA consensus;
    bool error = false;
    consensus.LoadFromFile(out, error);
    ASSERT_FALSE(error);
    const TScores& pc1 = consensus.Options.Items(0)->Components.Items(0)->Scores;
    // A1 of PC1 is the median of 1, 2 and 4, so 2; B1 is that of 1, 1 and 2, so 1. For BE1, A1
    // comes from 4, 3, 4 and B1 from 3, 3, 2.
    const TScores& be1 = consensus.Options.Items(0)->Components.Items(1)->Scores;
    // A2 of PC1: 3 and 2, the one nearer to zero; A2 of BE1: -3, -2, -1.
    EXPECT_EQ((Scores{pc1[1], pc1[2], pc1[3], pc1[4], pc1[5]}), (Scores{2, 2, 1, 1, 1}));
    EXPECT_EQ((Scores{be1[1], be1[2], be1[3], be1[4], be1[5]}), (Scores{4, -2, 3, 3, 3}));
    EXPECT_EQ(consensus.Options.Items(0)->Components.Items(0)->Title.str(), "Water, \"clean\"");

    const auto agreement = CsvRows(Exec({"uncertainty", a, b, c, "--table", "agreement"}).out);
    ASSERT_EQ(agreement.size(), 4u);
    EXPECT_EQ(agreement[0][3], "assessors");
    // PC1: two complete assessors, 9 "A" and 12 "B"; the consensus 2*2*3 = 12 is "B".
    EXPECT_EQ(agreement[1],
              (std::vector<std::string>{"OP1", "PC1", "Water, \"clean\"", "2", "1", "A", "B", "1",
                                        "4", "2", "3", "1", "2", "1", "1", "1", "1"}));
    // BE1: -108 "-E", -54 "-D", -32 "-C"; the consensus 4*-2*9 = -72 is "-E".
    EXPECT_EQ(agreement[2][3], "3");
    // Of the three bands only the first assessor's "-E" is also the consensus band, hence 1.
    EXPECT_EQ(agreement[2][4], "1");
    EXPECT_EQ(agreement[2][5], "-E");
    EXPECT_EQ(agreement[2][6], "-C");

    // With a panel ES and RB are the consensus's, and the spread is 0 unless given.
    const auto components = CsvRows(Exec({"uncertainty", a, b, c}).out);
    EXPECT_EQ(components[2][4], "-72");
    EXPECT_EQ(components[2][5], "-E");
    // SC1 is scored alike by all three, 2 * 1 * 5 = 10. Equal ES_min and ES_max show that no
    // spread was added; the single-assessor default of 1 would widen them.
    EXPECT_EQ(components[3][6], "10");
    EXPECT_EQ(components[3][7], "10");

    const std::string other =
        SaveAssessor(dir, "other.orn", {1, 3, 1, 1, 1}, {4, -3, 3, 3, 3}, {2, 1, 1, 2, 2}, "Fauna");
    // Both blank files lack B1 of BE1. Together they leave no value to take a median of, so the
    // pair is refused just like one blank file.
    const std::string blank =
        SaveAssessor(dir, "blank.orn", {1, 3, 1, 1, 1}, {4, -3, NotFilled, 3, 3}, {2, 1, 1, 2, 2});
    const std::string blank2 =
        SaveAssessor(dir, "blank2.orn", {1, 3, 1, 1, 1}, {4, -3, NotFilled, 3, 3}, {2, 1, 1, 2, 2});
    const std::string refusal = other +
                                ": option OP1 \"Dam\", component 2 is BE BE1 \"Fauna\" "
                                "where " +
                                a + " has BE BE1 \"Flora\"\n";
    // Exit code 1 stands for files that cannot be read or do not match, 2 for a wrong command line
    // and 3 for a matrix with a gap. Err need only occur somewhere in stderr, so some entries are
    // just the start or a part of the message.
    const struct {
        std::vector<std::string> Args;
        int Code;
        std::string Err;
    } cases[] = {
        {{"panel", a, other, "-o", (dir / "x.orn").string()}, 1, refusal},
        {{"uncertainty", a, b, other}, 1, refusal},
        {{"panel", a, "-o", (dir / "x.orn").string()}, 2, "orna-cli: panel takes two or more"},
        {{"uncertainty", blank, blank2}, 3, "The ORNA matrix is not filled\n"},
        {{"uncertainty", blank}, 3, "The ORNA matrix is not filled\n"},
        {{"uncertainty"}, 2, "orna-cli: uncertainty takes one assessment file"},
        {{"uncertainty", a, "--table", "agreement"}, 2, "needs a panel"},
        {{"uncertainty", a, "--table", "odds"}, 2, "--table takes components, bands"},
        {{"uncertainty", a, "--spread", "-1"}, 2, "--spread takes a whole number"},
        {{"uncertainty", a, "--runs", "0"}, 2, "--runs takes a whole number"},
        {{"uncertainty", a, "--seed", "x1"}, 2, "--seed takes a whole number"},
        {{"uncertainty", Write("bad.orn", "not an assessment")}, 1, "is not a valid ORNA file."},
    };
    for (const auto& t : cases) {
        const Result r = Exec(t.Args);
        EXPECT_EQ(r.code, t.Code) << t.Args[1] << " " << t.Args.back() << ": " << r.err;
        EXPECT_NE(r.err.find(t.Err), std::string::npos) << r.err;
        // A refused command prints nothing on stdout, so a script that redirects it does not take
        // a partial table for a result.
        EXPECT_EQ(r.out, "");
    }
    // Two of the refused panel calls name x.orn as their output; the refusal must come before the
    // file is created.
    EXPECT_FALSE(fs::exists(dir / "x.orn"));
    // One assessor abstaining is no gap.
    EXPECT_EQ(Exec({"uncertainty", blank, a}).code, 0);
}

// The uncertainty pages are checked in each form of the report: stdout, text, RTF, HTML and PDF,
// first for one assessor and then for a panel of two. The option errors come last.
TEST_F(Cli, ReportWithUncertaintyInEveryForm)
{
    const std::string a =
        SaveAssessor(dir, "a.orn", {1, 3, 1, 1, 1}, {4, -3, 3, 3, 3}, {2, 1, 1, 2, 2});
    const std::string b =
        SaveAssessor(dir, "b.orn", {2, 2, 1, 1, 1}, {3, -2, 3, 3, 3}, {2, 1, 1, 2, 2});
    const Result plain = Exec({"report", a});
    const Result both = Exec({"report", a, "--uncertainty", "--sensitivity"});
    ASSERT_EQ(both.code, 0) << both.err;
    // The plain report must be an exact prefix of the longer one: the extra pages are added after
    // it and change nothing in it.
    ASSERT_EQ(both.out.compare(0, plain.out.size(), plain.out), 0);
    const std::size_t sensitivity = both.out.find("Sensitivity of the scores");
    const std::size_t uncertainty = both.out.find("Uncertainty of the scores");
    ASSERT_NE(uncertainty, std::string::npos);
    // "--uncertainty" was given first, yet its pages come second, so the order does not follow the
    // command line. If the sensitivity heading were absent, find would give npos, the largest
    // value, and this check would fail too.
    EXPECT_LT(sensitivity, uncertainty);
    // OP1 is last in every run because BE1 stays in "-E" or "-D". PC1 is listed with its entered
    // result, 1 * 3 * 3 = 9, band "A".
    for (const char* part : {"least-harm rule", "Rank acceptability (% of runs)\r\n",
                             "OP1\tDam\t0.0\t100.0\t\r\n", "OP2\tWeir\t100.0\t0.0\t\r\n",
                             "The least certain components", "PC1\tWater, \"clean\"\t9\tA\t"}) {
        EXPECT_NE(both.out.find(part, uncertainty), std::string::npos) << part;
    }
    EXPECT_EQ(both.out.find("Where the panel disagrees"), std::string::npos);

    const std::string text = (dir / "r.txt").string();
    const std::string rtf = (dir / "r.rtf").string();
    const std::string html = (dir / "r.html").string();
    const std::string pdf = (dir / "r.pdf").string();
    // The assessment itself counts as an assessor, so one file after --panel makes a panel of 2.
    const Result files = Exec({"report", a, "--uncertainty", "--panel", b, "--text", text, "--rtf",
                               rtf, "--html", html, "--pdf", pdf, "--seed", "4"});
    ASSERT_EQ(files.code, 0) << files.err;
    const std::string textOut = Slurp(text);
    EXPECT_NE(textOut.find("A panel of 2 assessors"), std::string::npos);
    EXPECT_NE(textOut.find("Where the panel disagrees"), std::string::npos);
    // BE1: -108 "-E" and -54 "-D".
    EXPECT_NE(textOut.find("OP1\tBE1\tFlora\t2\t1\t-E to -D\t2 bands"), std::string::npos);
    EXPECT_NE(Slurp(rtf).find("Rank acceptability"), std::string::npos);
    const std::string htmlOut = Slurp(html);
    EXPECT_NE(htmlOut.find("Rank acceptability"), std::string::npos);
    // The rank chart is a picture beside the page, after the report's histograms.
    const auto gifs = [](const fs::path& Dir) {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(Dir)) {
            n += entry.path().extension() == ".gif" ? 1 : 0;
        }
        return n;
    };
    // The plain report goes into a directory of its own. The iterator does not descend into
    // subdirectories, so its pictures are not counted with those in dir.
    fs::create_directory(dir / "plain");
    ASSERT_EQ(Exec({"report", a, "--html", (dir / "plain" / "r.html").string()}).code, 0);
    EXPECT_EQ(gifs(dir), gifs(dir / "plain") + 1);

    const fs::path shown = dir / "pdf.txt";
    const std::string cmd = "pdftotext -layout " + Quote(pdf) + " " + Quote(shown.string());
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "pdftotext (Debian package poppler-utils) is needed";
    const std::string pdfText = Slurp(shown);
    const std::size_t at = pdfText.find("Uncertainty of the scores");
    ASSERT_NE(at, std::string::npos);
    EXPECT_LT(pdfText.find("Summary of scores"), at);
    for (const char* part : {"least-harm rule", "Rank acceptability",
                             "Expected count of every band", "Where the panel disagrees"}) {
        // The search starts at the uncertainty heading, so a phrase printed earlier in the report
        // cannot satisfy it.
        EXPECT_NE(pdfText.find(part, at), std::string::npos) << part;
    }

    const std::string other =
        SaveAssessor(dir, "other.orn", {1, 3, 1, 1, 1}, {4, -3, 3, 3, 3}, {2, 1, 1, 2, 2}, "Fauna");
    const Result mismatch = Exec({"report", a, "--uncertainty", "--panel", other});
    EXPECT_EQ(mismatch.code, 1);
    EXPECT_NE(mismatch.err.find(other + ": option OP1 \"Dam\", component 2"), std::string::npos)
        << mismatch.err;
    // Usage errors: --panel and --spread need --uncertainty, --panel needs at least one file, and
    // --uncertainty may be given only once.
    EXPECT_EQ(Exec({"report", a, "--panel", b}).code, 2);
    EXPECT_EQ(Exec({"report", a, "--uncertainty", "--panel"}).code, 2);
    EXPECT_EQ(Exec({"report", a, "--spread", "2"}).code, 2);
    EXPECT_EQ(Exec({"report", a, "--uncertainty", "--uncertainty"}).code, 2);
}
