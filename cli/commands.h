#pragma once

#include <string>
#include <vector>

namespace orna::cli {

/// exitReported: the command ran to its end but showed an error on the way.
enum ExitCode { exitOk = 0, exitBadInput = 1, exitUsage = 2, exitNotFilled = 3, exitReported = 4 };

using Args = std::vector<std::string>;

/// Each command gets the arguments after its own name.
/// Commands over the model alone: orna-cli runs them itself and loads no Qt.
int CmdInfo(const Args& A);
int CmdScores(const Args& A);
int CmdToJson(const Args& A);
int CmdFromJson(const Args& A);
int CmdFromCsv(const Args& A);
int CmdToXlsx(const Args& A);
int CmdUncertainty(const Args& A);
int CmdPanel(const Args& A);
/// Commands that draw: they run in orna-cli-draw, and in orna-cli these names hand the
/// command over to it (handover.cpp; see cli/CMakeLists.txt).
int CmdReport(const Args& A);
int CmdGraphs(const Args& A);
int CmdSensitivity(const Args& A);

/// Prints the usage text to stderr and returns exitUsage.
int UsageError(const std::string& Message);

} // namespace orna::cli
