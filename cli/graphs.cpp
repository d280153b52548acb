/*
 * Answers the graphs command with a usage error, whatever its arguments.
 */
#include "cli/commands.h"

namespace orna::cli {

int CmdGraphs(const Args&)
{
    return UsageError("graphs is not available in this build");
}

} // namespace orna::cli
