// from-csv: an assessment file from the scores table, as `scores` writes it or a
// spreadsheet saves it.

#include "cli/commands.h"
#include "cli/common.h"

#include "interchange/csv.h"

namespace orna::cli
{

int CmdFromCsv(const Args& A)
{
    return ImportCommand(A, "from-csv takes one CSV file and -o OUT.orn",
                         [](std::string_view Bytes, TEIA& Eia, const std::string& Name) {
                             return ReadScoresCsv(Bytes, Eia, Name);
                         });
}

} // namespace orna::cli
