// The commands of orna-cli: the one table a new command joins. This source is built into
// orna-cli, with ORNA_CLI_DRAWING into orna-cli-draw (which runs every command) and with
// ORNA_CLI_WORKBOOK into orna-cli-sheets.

#include "cli/commands.h"

#include <iostream>

namespace orna::cli
{

namespace
{

// A program that links none of a command's library hands it over (RunCommand).
#ifdef ORNA_CLI_DRAWING
#define ORNA_DRAWN(Run) Run
#else
#define ORNA_DRAWN(Run) nullptr
#endif
#if defined(ORNA_CLI_DRAWING) || defined(ORNA_CLI_WORKBOOK)
#define ORNA_SHEETS(Run) Run
#else
#define ORNA_SHEETS(Run) nullptr
#endif

const TCommand kCommands[] = {
    {"info", "info FILE.orn", progCli, CmdInfo},
    {"scores", "scores FILE.orn                      CSV on stdout", progCli, CmdScores},
    {"to-json", "to-json FILE.orn [-o OUT.json]", progCli, CmdToJson},
    {"from-json", "from-json FILE.json -o OUT.orn", progCli, CmdFromJson},
    {"from-csv", "from-csv FILE.csv -o OUT.orn", progCli, CmdFromCsv},
    {"report",
     "report FILE.orn [--pdf P] [--rtf R] [--text T] [--html H] [--sensitivity]\n"
     "           [--uncertainty [--panel B.orn ...] [--spread K] [--runs N] [--seed S]]",
     progDraw, ORNA_DRAWN(CmdReport)},
    {"graphs",
     "graphs FILE.orn --out DIR [--format png|svg|pdf|gif] [--type color|greyscale|patch|black]",
     progDraw, ORNA_DRAWN(CmdGraphs)},
    {"sensitivity", "sensitivity FILE.orn                 CSV on stdout", progCli, CmdSensitivity},
    {"uncertainty",
     "uncertainty FILE.orn [PANEL.orn ...] [--spread K] [--runs N] [--seed S]\n"
     "           [--table components|bands|ranks|agreement]    CSV on stdout",
     progCli, CmdUncertainty},
    {"panel", "panel A.orn B.orn ... -o CONSENSUS.orn", progCli, CmdPanel},
    // The workbook writer's library pulls in a crypto library; only to-xlsx pays for it.
    {"to-xlsx", "to-xlsx FILE.orn -o OUT.xlsx [--type color|greyscale|patch|black]", progSheets,
     ORNA_SHEETS(CmdToXlsx)},
};

} // namespace

std::span<const TCommand> Commands()
{
    return kCommands;
}

int RunCommand(const TCommand& Command, const Args& A)
{
#ifdef ORNA_CLI_DRAWING
    return Command.Run(A);
#else
    return Command.Run ? Command.Run(A) : HandOver(Command, A);
#endif
}

std::string UsageText()
{
    std::string text = "usage:\n";
    for (const TCommand& c : kCommands) {
        text += std::string("  orna-cli ") + c.Usage + "\n";
    }
    return text + "  orna-cli --help | --version\n";
}

int UsageError(const std::string& Message)
{
    if (!Message.empty()) {
        std::cerr << "orna-cli: " << Message << "\n";
    }
    std::cerr << UsageText();
    return exitUsage;
}

} // namespace orna::cli
