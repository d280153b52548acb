// The commands of orna-cli: the one table a new command joins. This source is built into
// orna-cli and, with ORNA_CLI_DRAWING, into orna-cli-draw.

#include "cli/commands.h"

#include <iostream>

namespace orna::cli {

namespace {

#ifdef ORNA_CLI_DRAWING
#define ORNA_DRAWN(Run) Run
#else
// orna-cli links none of the drawing; RunCommand hands these over.
#define ORNA_DRAWN(Run) nullptr
#endif

const TCommand kCommands[] = {
    {"info", "info FILE.orn", false, CmdInfo},
    {"scores", "scores FILE.orn                      CSV on stdout", false, CmdScores},
    {"to-json", "to-json FILE.orn [-o OUT.json]", false, CmdToJson},
    {"from-json", "from-json FILE.json -o OUT.orn", false, CmdFromJson},
    {"from-csv", "from-csv FILE.csv -o OUT.orn", false, CmdFromCsv},
    {"report", "report FILE.orn [--pdf P] [--rtf R] [--text T] [--html H] [--sensitivity]", true,
     ORNA_DRAWN(CmdReport)},
    {"graphs",
     "graphs FILE.orn --out DIR [--format png|svg|pdf|gif] [--type color|greyscale|patch|black]",
     true, ORNA_DRAWN(CmdGraphs)},
    {"sensitivity", "sensitivity FILE.orn                 CSV on stdout", false, CmdSensitivity},
    // The workbook writer's library pulls in a crypto library; only to-xlsx pays for it.
    {"to-xlsx", "to-xlsx FILE.orn -o OUT.xlsx [--type color|greyscale|patch|black]", true,
     ORNA_DRAWN(CmdToXlsx)},
};

} // namespace

std::span<const TCommand> Commands() { return kCommands; }

int RunCommand(const TCommand& Command, const Args& A)
{
#ifdef ORNA_CLI_DRAWING
    return Command.Run(A);
#else
    return Command.Draws ? HandOver(Command.Name, A) : Command.Run(A);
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
