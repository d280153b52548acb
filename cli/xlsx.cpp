// orna-cli to-xlsx: the assessment as a workbook with live formulas.

#include "cli/commands.h"
#include "cli/common.h"

#include "sheets/xlsx.h"

#include <iostream>

namespace orna::cli
{

// Goes through the arguments first and loads the assessment last, so a usage mistake costs no file
// access.
int CmdToXlsx(const Args& A)
{
    ParsedArgs p;
    TEIA eia;
    std::string error;
    if (!ParseArgs(A, {"-o", "--type"}, p, error)) {
        return UsageError(error);
    }
    const auto out = p.Output("-o");
    if (!out || out->empty()) {
        return UsageError("to-xlsx needs -o OUT.xlsx");
    }
    // A negative number stands for an unknown type, so zero and above are accepted.
    const int graphType = GraphTypeOption(p);
    if (graphType < 0) {
        return UsageError("unknown graph type " + *p.Get("--type"));
    }
    if (p.Positional.size() != 1) {
        return UsageError("to-xlsx takes one assessment file");
    }
    if (!LoadAssessment(p.Positional[0], eia)) {
        return exitBadInput;
    }
    // An error code tests true when it holds an error, so this branch is the failure, with the
    // system's reason in the message.
    if (const std::error_code ec = SaveWorkbook(eia, *out, graphType)) {
        std::cerr << "Cannot write " << *out << ": " << ec.message() << "\n";
        return exitBadInput;
    }
    return exitOk;
}

} // namespace orna::cli
