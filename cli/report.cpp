#include "cli/commands.h"

namespace orna::cli {

int CmdReport(const Args&)
{
    return UsageError("report is not available in this build");
}

} // namespace orna::cli
