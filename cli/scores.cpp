#include "cli/commands.h"
#include "cli/common.h"

#include <iostream>

namespace orna::cli {

int CmdScores(const Args& A)
{
    ParsedArgs p;
    TEIA& eia = CommandAssessment();
    if (const int rc = ParseAndLoad(A, {}, "scores", p, eia); rc != exitOk) {
        return rc;
    }
    std::string out = "option_code,option_title,component_code,component_title,type,"
                      "A1,A2,B1,B2,B3,ES,RB\r\n";
    for (int i = 0; i < eia.Options.Count(); ++i) {
        const TOption& option = *eia.Options.Items(i);
        for (int j = 0; j < option.Components.Count(); ++j) {
            const TComponent& c = *option.Components.Items(j);
            out += CsvField(Utf8(option.Code)) + ',' + CsvField(Utf8(option.Title)) + ',' +
                   CsvField(Utf8(c.Code)) + ',' + CsvField(Utf8(c.Title)) + ',' +
                   TypeCode(c.CompType);
            for (int k = 1; k <= TScores::Count; ++k) {
                out += ',';
                if (c.Scores[k] != NotFilled) {
                    out += std::to_string(c.Scores[k]);
                }
            }
            const int es = ComponentES(c);
            out += ',';
            if (c.IsFilled()) {
                out += std::to_string(es) + ',' + RangeBand(es);
            } else {
                out += ',';
            }
            out += "\r\n";
        }
    }
    std::cout << out;
    return exitOk;
}

} // namespace orna::cli
