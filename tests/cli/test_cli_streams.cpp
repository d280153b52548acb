// Outputs that are streams (standard output, pipes, descriptors), the end of the options,
// and writes beyond a file size limit.

#include "tests/cli/clirun.h"
#include "tests/model/savecheck.h"

#include <csignal>
#include <thread>

#include <sys/resource.h>

namespace
{

// Runs orna-cli as a child process with its output sent to a pipe, a numbered descriptor, a log or
// a size-limited file, and checks the exit code, the message and the bytes that arrive. Exec takes
// a setup function that changes the child's descriptors or limits before the command starts, so
// the test process keeps its own. For pipes, a thread of the test reads one end while the command
// writes into the other.
const std::string kExampleJson = std::string(ORNA_SOURCE_DIR) + "/examples/dam.json";

/// What orna-cli wrote into a pipe that is its descriptor Fd, read as it comes so that a
/// large output does not stop the writer.
struct Piped {
    Result run;
    std::string bytes;
};

class CliStreams : public Cli
{
protected:
    // Fd is the number the command sees the pipe under: 1 replaces its standard output, 3 adds a
    // descriptor. The setup function runs on the child's side, so the read end it closes stays
    // open here for the thread.
    Piped ThroughPipe(const std::vector<std::string>& Args, int Fd = 1)
    {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        Piped p;
        // Started before Exec, which returns only when the command has ended; a pipe holds a
        // limited amount, so reading afterwards could block both sides.
        std::thread reader([&] {
            char buffer[65536];
            for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
                p.bytes.append(buffer, static_cast<std::size_t>(n));
            }
        });
        p.run = Exec(Args, [&] {
            // If the read end already has the number Fd, dup2 closes it while putting the write
            // end there.
            if (ends[0] != Fd) {
                ::close(ends[0]);
            }
            ::dup2(ends[1], Fd);
        });
        ::close(ends[1]);
        // read() returns 0 only once no write end is open, so the test's own copy must be closed
        // before this join or it never ends. After it, bytes is complete and no longer shared.
        reader.join();
        ::close(ends[0]);
        return p;
    }

    std::string Csv()
    {
        const Result scores = Exec({"scores", kExample});
        EXPECT_EQ(scores.code, 0);
        return Write("dam.csv", scores.out);
    }
};

} // namespace

TEST_F(CliStreams, EveryFileWriterStreamsIntoAPipe)
{
    const std::string csv = Csv();
    struct Case {
        std::vector<std::string> args; // "OUT" stands for the output
        std::string magic;
    };
    const std::vector<Case> cases = {
        {{"from-json", kExampleJson, "-o", "OUT"}, "\x01\x06\x0cOrnaFile_001"},
        {{"from-csv", csv, "-o", "OUT"}, "\x01\x06\x0cOrnaFile_001"},
        {{"to-json", kExample, "-o", "OUT"}, "{"},
        {{"to-xlsx", kExample, "-o", "OUT"}, "PK\x03\x04"},
        {{"report", kExample, "--pdf", "OUT"}, "%PDF"},
        {{"report", kExample, "--rtf", "OUT"}, "{\\rtf1"},
    };
    for (const Case& c : cases) {
        // All four spellings must reach the same pipe on descriptor 1.
        for (const std::string out : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
            SCOPED_TRACE(c.args[0] + " " + out);
            std::vector<std::string> args = c.args;
            std::replace(args.begin(), args.end(), std::string("OUT"), out);
            const Piped p = ThroughPipe(args);
            EXPECT_EQ(p.run.code, 0) << p.run.err;
            EXPECT_EQ(p.bytes.substr(0, c.magic.size()), c.magic);
            EXPECT_GT(p.bytes.size(), 100u);
        }
    }
    // Another descriptor than standard output.
    const Piped three = ThroughPipe({"to-json", kExample, "-o", "/dev/fd/3"}, 3);
    EXPECT_EQ(three.run.code, 0) << three.run.err;
    // Compared with == inside EXPECT_TRUE, so a mismatch does not print two whole JSON texts.
    EXPECT_TRUE(three.bytes == Exec({"to-json", kExample}).out);

    // A page cannot have its pictures beside standard output; a closed descriptor is named.
    EXPECT_EQ(Exec({"report", kExample, "--html", "-"}).code, 2);
    // "-" is turned down as wrong usage, code 2; the path /dev/stdout gets as far as writing and
    // fails with code 1.
    const Result page = ThroughPipe({"report", kExample, "--html", "/dev/stdout"}).run;
    EXPECT_EQ(page.code, 1);
    EXPECT_NE(page.err.find("Cannot write /dev/stdout: the pictures of a page are written "
                            "beside it, in a folder"),
              std::string::npos)
        << page.err;
    const Result closed = Exec({"to-json", kExample, "-o", "/dev/fd/9"});
    EXPECT_EQ(closed.code, 1);
    EXPECT_EQ(closed.err, "Cannot write /dev/fd/9: Bad file descriptor\n");
}

TEST_F(CliStreams, StandardOutputAppendedToALogKeepsTheLog)
{
    const std::string log = Write("log.txt", "earlier lines\n");
    const Result r = Exec({"to-json", kExample, "-o", "/dev/stdout"}, [&] {
        const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
        ::dup2(fd, 1);
    });
    EXPECT_EQ(r.code, 0) << r.err;
    // Truncating the log or replacing it by a new file would lose the earlier lines.
    EXPECT_TRUE(Slurp(log) == "earlier lines\n" + Exec({"to-json", kExample}).out);
    EXPECT_TRUE(fs::is_regular_file(log) && !fs::is_symlink(log));
}

TEST_F(CliStreams, DoubleDashEndsTheOptions)
{
    fs::copy_file(kExample, dir / "-in.orn");
    fs::copy_file(kExampleJson, dir / "-in.json");
    // Names that begin with a dash must be given relative to the folder. The working directory
    // belongs to the whole process, so it is put back at the end; the EXPECT checks between do not
    // return early.
    const fs::path was = fs::current_path();
    fs::current_path(dir);
    const Result info = Exec({"info", "--", "-in.orn"});
    EXPECT_EQ(info.code, 0) << info.err;
    EXPECT_NE(info.out.find("File:        -in.orn"), std::string::npos) << info.out;
    EXPECT_EQ(Exec({"from-json", "-o", "out.orn", "--", "-in.json"}).code, 0);
    EXPECT_EQ(Slurp(dir / "out.orn"), Slurp(kExample));
    // After "--" an option is a file name; "--sensitivity" there is not the flag.
    const Result report = Exec({"report", "--", "--sensitivity"});
    EXPECT_EQ(report.code, 1);
    EXPECT_NE(report.err.find("--sensitivity"), std::string::npos) << report.err;
    // Without "--" the same name is read as an option, which is wrong usage.
    EXPECT_EQ(Exec({"info", "-in.orn"}).code, 2);
    fs::current_path(was);
}

TEST_F(CliStreams, AFileSizeLimitFailsTheWriteAndLeavesNoTemporaryFile)
{
    // The signal as the shell leaves it: its default ends the process.
    const auto limit = [] {
        ::signal(SIGXFSZ, SIG_DFL);
        // The limit is 1024 bytes, for the child alone. Code 1 below therefore also shows that the
        // command outlives the signal whose default was just set.
        const rlimit small{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &small);
    };
    const std::string csv = Csv();
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"from-json", kExampleJson, "-o"},
                                               {"from-csv", csv, "-o"},
                                               {"to-json", kExample, "-o"},
                                               {"to-xlsx", kExample, "-o"},
                                               {"report", kExample, "--pdf"},
                                               {"report", kExample, "--html"}}) {
        SCOPED_TRACE(args[0] + " " + args[2]);
        const fs::path out = dir / "out";
        // Made anew for each command, so that whatever Names finds was left by this one.
        fs::create_directories(out);
        std::vector<std::string> full = args;
        full.push_back((out / "file").string());
        const Result r = Exec(full, limit);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
        EXPECT_TRUE(savecheck::Names(out).empty());
        fs::remove_all(out);
    }
}
