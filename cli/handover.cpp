// In orna-cli the commands that draw hand over to orna-cli-draw, which links Qt and the
// drawing layers, and to-xlsx to orna-cli-sheets, which links the workbook writer, so that
// the commands over the model alone load none of their libraries (see the table in
// commands.cpp).

#include "cli/commands.h"
#include "cli/draw/guiapp.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace orna::cli
{

namespace fs = std::filesystem;

/*
 * The drawing program's output, messages and exit code are the command's own. It is
 * looked for beside this program (the build tree) and then where the install puts it,
 * from where this program really is; never on PATH or from the environment, so what
 * runs is ours.
 */
int HandOver(const TCommand& Command, const Args& A)
{
    const std::string program = Command.Program == progSheets ? ORNA_CLI_SHEETS : ORNA_CLI_DRAW;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::cerr << "orna-cli: cannot run " << Command.Name
                  << ": cannot tell where orna-cli is (/proc/self/exe: " << ec.message() << ")\n";
        return exitBadInput;
    }
    const fs::path dir = self.parent_path();
    const fs::path places[] = {dir / program,
                               (dir / ORNA_CLI_DRAW_FROM_BIN / program).lexically_normal()};
    std::vector<std::string> args{"", Command.Name};
    args.insert(args.end(), A.begin(), A.end());
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::cout.flush();
    for (const fs::path& place : places) {
        args[0] = place.string();
        argv[0] = args[0].data();
        ::execv(argv[0], argv.data());
        if (errno != ENOENT && errno != ENOTDIR) {
            std::cerr << "orna-cli: cannot run " << place.string() << ": " << std::strerror(errno)
                      << "\n";
            return exitBadInput;
        }
    }
    std::cerr << "orna-cli: " << Command.Name << " needs " << program
              << ", which is missing (looked for " << places[0].string() << " and "
              << places[1].string() << ")\n";
    return exitBadInput;
}

// orna-cli never makes the application; orna-cli-draw ends its own.
void ReleaseGuiApplication() {}

} // namespace orna::cli
