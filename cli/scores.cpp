/*
 * Loads one assessment into the shared command assessment and prints its scores to stdout as CSV,
 * passing on any load failure.
 */
#include "cli/commands.h"
#include "cli/common.h"

#include "interchange/csv.h"

#include <iostream>

namespace orna::cli
{

int CmdScores(const Args& A)
{
    ParsedArgs p;
    TEIA& eia = CommandAssessment();
    if (const int rc = ParseAndLoad(A, {}, "scores", p, eia); rc != exitOk) {
        return rc;
    }
    std::cout << WriteScoresCsv(eia);
    return exitOk;
}

} // namespace orna::cli
