// orna-cli: batch access to assessment files. This main is also orna-cli-draw's.

#include "cli/commands.h"
#include "cli/guiapp.h"

#include "model/shell.h"

#include <iostream>
#include <map>
#include <string>

namespace orna::cli {

namespace {

const char* const kUsage =
    "usage:\n"
    "  orna-cli info FILE.orn\n"
    "  orna-cli scores FILE.orn                      CSV on stdout\n"
    "  orna-cli to-json FILE.orn [-o OUT.json]\n"
    "  orna-cli from-json FILE.json -o OUT.orn\n"
    "  orna-cli from-csv FILE.csv -o OUT.orn\n"
    "  orna-cli report FILE.orn [--pdf P] [--rtf R] [--text T] [--html H] [--sensitivity]\n"
    "           [--uncertainty [--panel B.orn ...] [--spread K] [--runs N] [--seed S]]\n"
    "  orna-cli graphs FILE.orn --out DIR [--format png|svg|pdf|gif]"
    " [--type color|greyscale|patch|black]\n"
    "  orna-cli sensitivity FILE.orn                 CSV on stdout\n"
    "  orna-cli uncertainty FILE.orn [PANEL.orn ...] [--spread K] [--runs N] [--seed S]\n"
    "           [--table components|bands|ranks|agreement]    CSV on stdout\n"
    "  orna-cli panel A.orn B.orn ... -o CONSENSUS.orn\n"
    "  orna-cli to-xlsx FILE.orn -o OUT.xlsx [--type color|greyscale|patch|black]\n"
    "  orna-cli --help | --version\n";

/// The model's message boxes become lines on stderr; an error box also marks the run
/// as failed, so that no error a script could miss ends in success.
class TConsoleHooks : public TShellHooks {
public:
    void ShowError(const std::string& Text) override
    {
        std::cerr << Text << "\n";
        ErrorShown = true;
    }
    void ShowInfo(const std::string& Text) override { std::cerr << Text << "\n"; }

    bool ErrorShown = false;
};

} // namespace

int UsageError(const std::string& Message)
{
    if (!Message.empty()) {
        std::cerr << "orna-cli: " << Message << "\n";
    }
    std::cerr << kUsage;
    return exitUsage;
}

} // namespace orna::cli

int main(int argc, char** argv)
{
    using namespace orna::cli;
    TConsoleHooks hooks;
    orna::SetShellHooks(&hooks);
    if (argc < 2) {
        return UsageError("no command given");
    }
    const std::string command = argv[1];
    if (command == "-h" || command == "--help" || command == "help") {
        std::cout << kUsage;
        return exitOk;
    }
    if (command == "--version") {
        std::cout << "orna-cli " ORNA_VERSION "\n";
        return exitOk;
    }
    // The same table serves orna-cli and orna-cli-draw: a command that draws is handed
    // over to orna-cli-draw, so that orna-cli loads no Qt (see cli/CMakeLists.txt).
    const std::map<std::string, int (*)(const Args&)> commands = {
        {"info", CmdInfo},       {"scores", CmdScores}, {"to-json", CmdToJson},
        {"from-json", CmdFromJson}, {"report", CmdReport}, {"graphs", CmdGraphs},
        {"sensitivity", CmdSensitivity},
        {"to-xlsx", CmdToXlsx},
        {"from-csv", CmdFromCsv},
        {"uncertainty", CmdUncertainty}, {"panel", CmdPanel},
    };
    const auto it = commands.find(command);
    if (it == commands.end()) {
        return UsageError("unknown command " + command);
    }
    const Args args(argv + 2, argv + argc);
    int rc;
    try {
        rc = it->second(args);
    } catch (const std::exception& e) {
        std::cerr << "orna-cli: " << e.what() << "\n";
        rc = exitBadInput;
    }
    ReleaseGuiApplication();
    // Output a full disk or a closed pipe took is not a success either.
    if (!std::cout.flush() && rc == exitOk) {
        std::cerr << "orna-cli: cannot write to standard output\n";
        rc = exitBadInput;
    }
    if (hooks.ErrorShown && rc == exitOk) {
        rc = exitReported;
    }
    return rc;
}
