// sensitivity: which range bands hinge on one step of one score, as CSV.

#include "cli/commands.h"
#include "cli/common.h"

#include "interchange/csv.h"
#include "interchange/format.h"
#include "sensitivity/sensitivity.h"

#include <iostream>

namespace orna::cli
{

int CmdSensitivity(const Args& A)
{
    ParsedArgs p;
    TEIA& eia = CommandAssessment();
    if (const int rc = ParseAndLoad(A, {}, "sensitivity", p, eia); rc != exitOk) {
        return rc;
    }
    if (const int rc = RefuseNotFilled(eia); rc != exitOk) {
        return rc;
    }
    std::string out = "option_code,component_code,component_title,type,ES,RB,stable";
    for (int s = 0; s < StepCount; ++s) {
        out += ',' + StepName(s);
    }
    out += "\r\n";
    std::cout << out;
    // An option at a time, so a large assessment never holds all its steps at once.
    for (int i = 0; i < eia.Options.Count(); ++i) {
        const TOptionSensitivity option = OptionSensitivity(*eia.Options.Items(i));
        const std::string optionCode = CsvField(Utf8(option.Option->Code));
        out.clear();
        for (const TComponentSensitivity& c : option.Components) {
            out += optionCode + ',' + CsvField(Utf8(c.Component->Code)) + ',' +
                   CsvField(Utf8(c.Component->Title)) + ',' + TypeCode(c.Component->CompType) +
                   ',' + std::to_string(c.ES) + ',' + c.Band() + ',' + (c.Stable() ? "yes" : "no");
            for (int s = 0; s < StepCount; ++s) {
                out += ',' + c.StepBand(s);
            }
            out += "\r\n";
        }
        std::cout << out;
    }
    return exitOk;
}

} // namespace orna::cli
