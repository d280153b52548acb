#pragma once
// Runs orna-cli as a separate process, as scripts use it.

#include "model/filer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

using namespace orna;

struct Result {
    int code = -1;
    std::string out;
    std::string err;
    long switches = 0; ///< the run's context switches, of all its threads
};

std::string Slurp(const fs::path& p)
{
    std::string bytes;
    ReadWholeFile(p.string(), bytes);
    return bytes;
}

/// A path as one word for the shell.
inline std::string Quote(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

/// Argv as execv takes it; points into Argv.
inline std::vector<char*> CArgv(std::vector<std::string>& Argv)
{
    std::vector<char*> out;
    for (std::string& a : Argv) {
        out.push_back(a.data());
    }
    out.push_back(nullptr);
    return out;
}

class Cli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("orna-cli-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// Runs orna-cli with Args; InChild, when given, runs in the child just before it
    /// starts orna-cli (to set limits or drop privileges). A run ended by a signal gives
    /// 128 and the signal's number, as a shell tells it.
    Result Exec(const std::vector<std::string>& args, const std::function<void()>& InChild = {})
    {
        return Run(ORNA_CLI, args, InChild);
    }

    /// Runs Program as Exec runs orna-cli.
    Result Run(const std::string& Program, const std::vector<std::string>& args,
               const std::function<void()>& InChild = {})
    {
        const fs::path out = dir / "stdout.txt";
        const fs::path err = dir / "stderr.txt";
        std::vector<std::string> argv{Program};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> ptrs = CArgv(argv);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) {
                ::_exit(127);
            }
            if (InChild) {
                InChild();
            }
            ::execv(Program.c_str(), ptrs.data());
            ::_exit(127);
        }
        Result r;
        int status = 0;
        rusage usage = {};
        if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
            r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            r.switches = usage.ru_nvcsw + usage.ru_nivcsw;
        }
        r.out = Slurp(out);
        r.err = Slurp(err);
        fs::remove(out);
        fs::remove(err);
        return r;
    }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

    fs::path dir;
};

const std::string kExample = std::string(ORNA_SOURCE_DIR) + "/examples/dam.orn";

} // namespace
