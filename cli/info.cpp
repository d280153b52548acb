#include "cli/commands.h"
#include "cli/common.h"

#include <array>
#include <iostream>

namespace orna::cli {

int CmdInfo(const Args& A)
{
    ParsedArgs p;
    TEIA& eia = CommandAssessment();
    if (const int rc = ParseAndLoad(A, {}, "info", p, eia); rc != exitOk) {
        return rc;
    }
    std::ostream& out = std::cout;
    out << "File:        " << p.Positional[0] << "\n";
    out << "Code:        " << Utf8(eia.Code) << "\n";
    out << "Title:       " << Utf8(eia.Title) << "\n";
    out << "Description: " << eia.Description.size() << " line(s)\n";
    out << "Options:     " << eia.Options.Count() << "\n";
    int components = 0;
    // One pass over the components: a large file's components do not stay in the cache.
    bool scored = true;
    for (int i = 0; i < eia.Options.Count(); ++i) {
        const TOption& option = *eia.Options.Items(i);
        std::array<int, 4> perType{};
        int unscored = 0;
        for (int j = 0; j < option.Components.Count(); ++j) {
            const TComponent& c = *option.Components.Items(j);
            if (c.CompType < perType.size()) {
                ++perType[c.CompType];
            }
            unscored += c.IsFilled() ? 0 : 1;
        }
        components += option.Components.Count();
        out << "  " << Utf8(option.Code) << "  " << Utf8(option.Title) << ": "
            << option.Components.Count() << " component(s) (PC " << perType[0] << ", BE "
            << perType[1] << ", SC " << perType[2] << ", EO " << perType[3] << ")";
        scored = scored && unscored == 0;
        if (unscored > 0) {
            out << ", " << unscored << " not scored";
        }
        out << "\n";
    }
    out << "Components:  " << components << "\n";
    out << "Scored:      " << (scored ? "yes" : "no") << "\n";
    return exitOk;
}

} // namespace orna::cli
