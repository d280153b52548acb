#pragma once

#include <span>
#include <string>
#include <vector>

namespace orna::cli
{

/// exitReported: the command ran to its end but showed an error on the way.
enum ExitCode { exitOk = 0, exitBadInput = 1, exitUsage = 2, exitNotFilled = 3, exitReported = 4 };

using Args = std::vector<std::string>;
/// Each command gets the arguments after its own name.
using TCommandFn = int (*)(const Args&);

/// The program a command runs in.
enum TProgram {
    /// orna-cli itself: the model and the formats without a library of their own.
    progCli,
    /// orna-cli-draw, which links Qt and the drawing layers (sources in cli/draw/).
    progDraw,
    /// orna-cli-sheets, which links the workbook writer's library but no Qt (cli/sheets/).
    progSheets,
};

/**
 * One command of orna-cli, a row of the table in commands.cpp. A command whose library
 * would cost every other command's start runs in a program of its own; orna-cli hands
 * it over there with the same arguments.
 */
struct TCommand {
    const char* Name;
    /// The usage line after "orna-cli ".
    const char* Usage;
    TProgram Program;
    /// Null in a program that hands the command over.
    TCommandFn Run;
};

/// Every command, in the order the usage lists them.
std::span<const TCommand> Commands();
/// Runs Command in this program, or hands it over to the program it runs in.
int RunCommand(const TCommand& Command, const Args& A);
/// Runs Command's program in place of this one with the same command and arguments.
int HandOver(const TCommand& Command, const Args& A);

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
int CmdUncertainty(const Args& A);
int CmdPanel(const Args& A);
int CmdToXlsx(const Args& A);

} // namespace orna::cli
