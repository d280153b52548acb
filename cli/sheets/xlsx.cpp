// orna-cli to-xlsx: the assessment as a workbook with live formulas.

#include "cli/commands.h"
#include "cli/common.h"

#include "interchange/xlsx.h"

#include <iostream>

namespace orna::cli
{

// Checks every argument before the assessment is loaded, so a usage mistake is reported without
// reading the file or writing a workbook.
int CmdToXlsx(const Args& A)
{
    ParsedArgs p;
    TEIA eia;
    if (const TResult parsed = ParseArgs(A, {"-o", "--type"}, p); !parsed) {
        return UsageError(parsed.Message());
    }
    const auto out = p.Output("-o");
    if (!out || out->empty()) {
        return UsageError("to-xlsx needs -o OUT.xlsx");
    }
    // An empty result means the type was not recognised. The message dereferences --type, so it
    // relies on the option having been given in that case.
    const std::optional<TGraphType> type = GraphTypeOption(p);
    if (!type) {
        return UsageError("unknown graph type " + *p.Get("--type"));
    }
    const TGraphType graphType = *type;
    if (p.Positional.size() != 1) {
        return UsageError("to-xlsx takes one assessment file");
    }
    if (!LoadAssessment(p.Positional[0], eia)) {
        return exitBadInput;
    }
    // The result tests true on success, hence the negation.
    if (const TResult saved = SaveWorkbook(eia, *out, graphType); !saved) {
        std::cerr << saved.Message() << "\n";
        return exitBadInput;
    }
    return exitOk;
}

} // namespace orna::cli
