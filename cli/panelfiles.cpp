/*
 * Turns the options shared by the uncertainty commands into settings, and a list of file names
 * into a loaded panel. LoadPanel makes the first file the reference and passes the rest to
 * LoadPanelFiles, which stops at the first one that fails to load or to match. PanelPointers gives
 * a view that owns nothing, so the loaded vector must outlive it; PanelFilledOrNotice tests that
 * view for scores.
 */
#include "cli/panelfiles.h"

#include "cli/commands.h"
#include "sensitivity/panel.h"

#include <charconv>
#include <iostream>

namespace orna::cli
{

namespace
{

/// A whole number from Low to High, all of the text.
template <typename T> bool WholeNumber(const std::string& Text, T Low, T High, T& Value)
{
    const char* end = Text.data() + Text.size();
    // Parsing stops at the first character that does not fit, so ptr must reach the end: "10x"
    // yields 10 but is refused.
    const auto [ptr, ec] = std::from_chars(Text.data(), end, Value);
    return ec == std::errc() && ptr == end && !Text.empty() && Value >= Low && Value <= High;
}

} // namespace

TResult UncertaintyOptions(const ParsedArgs& Parsed, bool Panel, TUncertaintySettings& Settings)
{
    // The default is set before the option is read, so a given --spread replaces it.
    Settings.Spread = Panel ? 0 : 1;
    if (const auto spread = Parsed.Get("--spread");
        spread && !WholeNumber(*spread, 0, 10, Settings.Spread)) {
        return TResult::Failure("--spread takes a whole number from 0 to 10, not " + *spread);
    }
    if (const auto runs = Parsed.Get("--runs");
        runs && !WholeNumber(*runs, 1, 100000000, Settings.Rank.Runs)) {
        return TResult::Failure("--runs takes a whole number from 1 to 100000000, not " + *runs);
    }
    if (const auto seed = Parsed.Get("--seed");
        seed && !WholeNumber<std::uint64_t>(*seed, 0, UINT64_MAX, Settings.Rank.Seed)) {
        return TResult::Failure("--seed takes a whole number from 0 to 18446744073709551615, not " +
                                *seed);
    }
    return {};
}

int LoadPanelFiles(const TEIA& First, const std::string& FirstName,
                   const std::vector<std::string>& Files, std::vector<std::unique_ptr<TEIA>>& Out)
{
    for (const std::string& file : Files) {
        auto eia = std::make_unique<TEIA>();
        if (!LoadAssessment(file, *eia)) {
            return exitBadInput;
        }
        const std::string refusal = PanelMismatch(First, FirstName, *eia, file);
        if (!refusal.empty()) {
            std::cerr << refusal << "\n";
            return exitBadInput;
        }
        // Files accepted before a failure stay in Out, so a caller must go by the return code.
        Out.push_back(std::move(eia));
    }
    return exitOk;
}

// Files must not be empty, since its front is read at once.
int LoadPanel(const std::vector<std::string>& Files, std::vector<std::unique_ptr<TEIA>>& Panel)
{
    auto first = std::make_unique<TEIA>();
    if (!LoadAssessment(Files.front(), *first)) {
        return exitBadInput;
    }
    // Taken before the move empties first. It refers to the heap object, which stays put when
    // Panel grows and relocates its pointers.
    const TEIA& head = *first;
    Panel.push_back(std::move(first));
    return LoadPanelFiles(head, Files.front(), {Files.begin() + 1, Files.end()}, Panel);
}

std::vector<const TEIA*> PanelPointers(const std::vector<std::unique_ptr<TEIA>>& Panel)
{
    std::vector<const TEIA*> out;
    for (const auto& eia : Panel) {
        out.push_back(eia.get());
    }
    return out;
}

int PanelFilledOrNotice(const std::vector<const TEIA*>& Panel)
{
    if (!PanelScored(Panel)) {
        std::cerr << "The ORNA matrix is not filled\n";
        return exitNotFilled;
    }
    return exitOk;
}

} // namespace orna::cli
