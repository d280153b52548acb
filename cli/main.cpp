// orna-cli: batch access to assessment files. This main is also orna-cli-draw's.

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/draw/guiapp.h"

#include "model/safesave.h"
#include "model/shell.h"

#include <algorithm>
#include <iostream>
#include <new>
#include <string>

namespace orna::cli
{

namespace
{

/// The model's message boxes become lines on stderr; an error box also marks the run
/// as failed, so that no error a script could miss ends in success.
class TConsoleHooks : public TShellHooks
{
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

} // namespace orna::cli

int main(int argc, char** argv)
{
    using namespace orna::cli;
    orna::IgnoreFileSizeSignal();
    TConsoleHooks hooks;
    orna::SetShellHooks(&hooks);
    if (argc < 2) {
        return UsageError("no command given");
    }
    const std::string command = argv[1];
    if (command == "-h" || command == "--help" || command == "help") {
        std::cout << UsageText();
        return exitOk;
    }
    if (command == "--version") {
        std::cout << "orna-cli " ORNA_VERSION "\n";
        return exitOk;
    }
    const auto commands = Commands();
    const auto it = std::find_if(commands.begin(), commands.end(),
                                 [&](const TCommand& c) { return c.Name == command; });
    if (it == commands.end()) {
        return UsageError("unknown command " + command);
    }
    const Args args(argv + 2, argv + argc);
    int rc;
    try {
        rc = RunCommand(*it, args);
    } catch (const std::bad_alloc&) {
        // In pieces: joining them could need the memory that ran out.
        std::cerr << "Not enough memory to run " << command;
        if (!CommandInput().empty()) {
            std::cerr << " on " << CommandInput();
        }
        std::cerr << "\n";
        rc = exitBadInput;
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
