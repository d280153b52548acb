#pragma once

#include <span>
#include <string>
#include <vector>

namespace orna::cli {

/// exitReported: the command ran to its end but showed an error on the way.
enum ExitCode { exitOk = 0, exitBadInput = 1, exitUsage = 2, exitNotFilled = 3, exitReported = 4 };

using Args = std::vector<std::string>;
/// Each command gets the arguments after its own name.
using TCommandFn = int (*)(const Args&);

/**
 * One command of orna-cli, a row of the table in commands.cpp. A command that draws (or
 * links a library under Qt's weight, as the workbook writer) runs in orna-cli-draw, whose
 * sources are in cli/draw/; orna-cli hands it over there with the same arguments, so that
 * the other commands load none of Qt.
 */
struct TCommand {
    const char* Name;
    /// The usage line after "orna-cli ".
    const char* Usage;
    bool Draws;
    /// Null in orna-cli for a command that draws.
    TCommandFn Run;
};

/// Every command, in the order the usage lists them.
std::span<const TCommand> Commands();
/// Runs Command in this program, or hands it over to orna-cli-draw.
int RunCommand(const TCommand& Command, const Args& A);
/// Runs the drawing program in place of this one with the same command and arguments.
int HandOver(const std::string& Command, const Args& A);

/// The usage text, from the table.
std::string UsageText();
/// Prints the usage text to stderr and returns exitUsage.
int UsageError(const std::string& Message);

int CmdInfo(const Args& A);
int CmdScores(const Args& A);
int CmdToJson(const Args& A);
int CmdFromJson(const Args& A);
int CmdFromCsv(const Args& A);
int CmdReport(const Args& A);
int CmdGraphs(const Args& A);
int CmdSensitivity(const Args& A);
int CmdToXlsx(const Args& A);

} // namespace orna::cli
