// to-json and from-json: the assessment as JSON.

#include "cli/commands.h"
#include "cli/common.h"

#include "interchange/json.h"

#include <iostream>

namespace orna::cli
{

int CmdToJson(const Args& A)
{
    ParsedArgs p;
    TEIA& eia = CommandAssessment();
    if (const int rc = ParseAndLoad(A, {"-o"}, "to-json", p, eia); rc != exitOk) {
        return rc;
    }
    const std::string text = WriteJson(eia);
    if (const auto out = p.Output("-o")) {
        // Only a named output reports its failure here; text sent to std::cout is checked when
        // main flushes it.
        return WriteOutput(*out, text) ? exitOk : exitBadInput;
    }
    std::cout << text;
    return exitOk;
}

int CmdFromJson(const Args& A)
{
    // ReadJson already has the shape of a TImportReader, so it needs no wrapper; ImportCommand
    // does the argument and file handling.
    return ImportCommand(A, "from-json takes one JSON file and -o OUT.orn", ReadJson);
}

} // namespace orna::cli
