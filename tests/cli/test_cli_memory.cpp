// Every command under an address-space limit smaller than its file needs: a message that
// names what ran out, exit code 1, no output, never an abort.

#include "tests/cli/clirun.h"

#include "bench/generate.h"
#include "tests/model/savecheck.h"
#include "tests/sanitizers.h"

#include <sys/resource.h>

namespace
{

/// In the child: the address-space limit, in MB.
std::function<void()> Limit(rlim_t MB)
{
    // MB is captured by value because the function runs in the child, after Limit has returned.
    return [MB] {
        // The shift turns megabytes into bytes, so 50 becomes 52,428,800. Only the soft limit is
        // lowered, which is the one that allocations run into.
        const rlimit limit{MB << 20, RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limit);
    };
}

} // namespace

TEST_F(Cli, EveryCommandRunsOutOfMemoryWithAMessage)
{
    if (ORNA_TEST_SANITIZED) {
        GTEST_SKIP() << "the sanitizers' shadow memory does not fit in an address-space limit";
    }
    const std::string orn = (dir / "big.orn").string();
    {
        // Starts as true so that the assertion passes only if SaveToFile itself clears the flag.
        bool error = true;
        orna::bench::GenerateAssessment(20, 12000)->SaveToFile(orn, error);
        ASSERT_FALSE(error);
    }
    // Both inputs are made from big.orn without a limit, so the two import commands work on the
    // same large assessment as the others.
    const std::string json = Write("big.json", Exec({"to-json", orn}).out);
    const std::string csv = Write("big.csv", Exec({"scores", orn}).out);
    const fs::path out = dir / "out";
    const std::string file = (out / "file").string();
    // The first four commands write to stdout. The rest write into the out folder, which must
    // therefore be empty after a failure.
    const std::vector<std::vector<std::string>> commands = {
        {"info", orn},
        {"scores", orn},
        {"sensitivity", orn},
        {"to-json", orn},
        {"to-json", orn, "-o", file},
        {"from-json", json, "-o", file},
        {"from-csv", csv, "-o", file},
        {"to-xlsx", orn, "-o", file},
        {"report", orn, "--text", file},
        {"report", orn, "--pdf", file},
        {"report", orn, "--html", (out / "r.html").string()},
        {"graphs", orn, "--out", out.string()},
    };
    for (const std::vector<std::string>& command : commands) {
        bool ranOut = false;
        for (const rlim_t mb : {50, 75, 100, 150, 200, 300, 400}) {
            SCOPED_TRACE(command[0] + " " + (command.size() > 2 ? command[2] : "") + " at " +
                         std::to_string(mb) + " MB");
            // The folder is removed after each checked run, so files of a successful run cannot be
            // taken for leftovers of a failed one.
            fs::create_directories(out);
            const Result r = Exec(command, Limit(mb));
            fs::remove(dir / "stdout.txt");
            // Exit code 127 is accepted only below 100 MB and only with the loader's own message.
            // Any other 127 goes on to the checks below and fails them.
            if (r.code == 127 && mb < 100 &&
                r.err.find("error while loading shared libraries") != std::string::npos) {
                // Too little for the drawing program's libraries to load at all.
                continue;
            }
            // A run may succeed at the higher limits, and then nothing more is checked.
            if (r.code != 0) {
                ranOut = true;
                EXPECT_EQ(r.code, 1);
                EXPECT_NE(r.err.find("Not enough memory to "), std::string::npos) << r.err;
                EXPECT_EQ(r.err.find("bad_alloc"), std::string::npos) << r.err;
                EXPECT_TRUE(savecheck::Names(out).empty());
            }
            fs::remove_all(out);
        }
        // Without this, a command that fits into 50 MB would pass without having run out of memory
        // once.
        EXPECT_TRUE(ranOut) << command[0] << ": the file needs less than the limits";
    }
}

TEST_F(Cli, AHostileCsvTakesAtMostFourTimesItsSize)
{
    if (ORNA_TEST_SANITIZED) {
        GTEST_SKIP() << "the sanitizers' shadow memory does not fit in an address-space limit";
    }
    // Twelve columns, so the thirteenth field of a row is the first one too many.
    const std::string header = "option_code,option_title,component_code,component_title,type,"
                               "A1,A2,B1,B2,B3,ES,RB\r\n";
    const std::string commas(40'000'000, ',');
    struct Case {
        const char* what;
        std::string row;
        int code;
        std::string err;
    };
    // The header is row 1. The single x in front makes row 2 count as data, so its field 13 is an
    // error.
    const std::vector<Case> cases = {
        // Empty fields alone are a row passed over, however many.
        {"blank", commas, 0, ""},
        {"text", "x" + commas, 1, "row 2, column 13: more fields than the header has\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string csv = Write("hostile.csv", header + c.row + "\r\n");
        const std::string out = (dir / "out.orn").string();
        // The file is about 40 MB, so the limit is 4 * 40 + 64 = 224 MB: four times the file and a
        // fixed 64 MB on top.
        const Result r = Exec({"from-csv", csv, "-o", out}, Limit(4 * 40 + 64));
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.err, c.err.empty() ? "" : csv + ": " + c.err);
        EXPECT_EQ(fs::exists(out), c.code == 0);
        // Removed so that the output of the blank case cannot satisfy or spoil the check of the
        // next case.
        fs::remove(out);
    }
}
