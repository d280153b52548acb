#pragma once
// Runs orna-cli as a separate process, as scripts use it.

#include "model/filer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace orna;

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const fs::path& p)
{
    std::string bytes;
    ReadWholeFile(p.string(), bytes);
    return bytes;
}

std::string Quote(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

class Cli : public ::testing::Test {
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

    /// Runs orna-cli with args; Shell, when given, is shell text run first (limits, traps).
    Result Exec(const std::vector<std::string>& args, const std::string& Shell = {})
    {
        std::string cmd = Shell + Quote(ORNA_CLI);
        for (const auto& a : args) {
            cmd += " " + Quote(a);
        }
        const fs::path out = dir / "stdout.txt";
        const fs::path err = dir / "stderr.txt";
        cmd += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
        Result r;
        const int status = std::system(cmd.c_str());
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
