// Every file orna-cli writes is saved the same way: through a link into the file it
// names, keeping that file's mode, and with the system's reason when it cannot be.

#include "tests/cli/clirun.h"
#include "tests/model/savecheck.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <regex>
#include <sys/resource.h>

namespace
{

using namespace savecheck;

const std::string kExampleJson = std::string(ORNA_SOURCE_DIR) + "/examples/dam.json";

struct Writer {
    const char* what;
    const char* magic; // how the file begins
    // The command line that writes Out (a file, or a folder for graphs).
    std::function<std::vector<std::string>(const std::string& Out)> args;
    bool folder = false;
};

std::vector<Writer> Writers()
{
    auto report = [](const char* option) {
        return [option](const std::string& Out) {
            return std::vector<std::string>{"report", kExample, option, Out};
        };
    };
    auto graphs = [](const char* format) {
        return [format](const std::string& Out) {
            return std::vector<std::string>{"graphs", kExample, "--out", Out, "--format", format};
        };
    };
    return {
        {"assessment.orn", "\x01\x06\x0cOrnaFile_001",
         [](const std::string& Out) {
             return std::vector<std::string>{"from-json", kExampleJson, "-o", Out};
         }},
        {"assessment.json", "{",
         [](const std::string& Out) {
             return std::vector<std::string>{"to-json", kExample, "-o", Out};
         }},
        {"report.txt", "", report("--text")},
        {"report.rtf", "{\\rtf1", report("--rtf")},
        {"report.pdf", "%PDF", report("--pdf")},
        {"report.html", "<", report("--html")},
        {"png", "\x89PNG", graphs("png"), true},
        {"svg", "<?xml", graphs("svg"), true},
        {"pdf", "%PDF", graphs("pdf"), true},
        {"gif", "GIF8", graphs("gif"), true},
    };
}

} // namespace

TEST_F(Cli, EveryWriterWritesThroughALinkAndKeepsTheFilesMode)
{
    int n = 0;
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.what);
        const fs::path real = dir / ("real" + std::to_string(n));
        const fs::path links = dir / ("links" + std::to_string(n));
        const mode_t mode = n++ % 2 ? 0604 : 0640;
        fs::create_directories(real);
        fs::create_directories(links);
        // The real files, each with a mode of its own and old bytes, and links to them.
        std::vector<std::string> names;
        if (w.folder) {
            ASSERT_EQ(Exec(w.args(real.string())).code, 0);
            names = Names(real);
        } else {
            names = {w.what};
        }
        for (const std::string& name : names) {
            Put(real / name, "old", mode);
            fs::create_symlink(fs::path("..") / real.filename() / name, links / name);
        }

        const Result r = Exec(w.args(w.folder ? links.string() : (links / w.what).string()));
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(Names(links), names);
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(fs::is_symlink(links / name));
            const std::string bytes = Slurp(real / name);
            EXPECT_NE(bytes, "old");
            EXPECT_EQ(bytes.substr(0, std::strlen(w.magic)), w.magic);
            EXPECT_EQ(ModeOf(real / name), mode);
        }
        std::vector<std::string> expected = names;
        if (std::string(w.what) == "report.html") {
            // The pictures are beside the page the link names, where it looks for them.
            const std::string html = Slurp(real / w.what);
            const std::regex source("<img src=\"([^\"]+)\"");
            for (auto it = std::sregex_iterator(html.begin(), html.end(), source);
                 it != std::sregex_iterator(); ++it) {
                expected.push_back((*it)[1]);
                EXPECT_TRUE(fs::is_regular_file(real / (*it)[1].str())) << (*it)[1];
            }
            EXPECT_GT(expected.size(), names.size());
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(Names(real), expected);
    }
}

TEST_F(Cli, EveryWriterNamesTheReasonItCouldNotWrite)
{
    // Writes beyond a file size limit fail as on a full disk (the signal is ignored).
    const auto limit = [] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit one{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &one);
    };
    int n = 0;
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.what);
        const fs::path out = dir / ("out" + std::to_string(n++));
        fs::create_directories(out);
        const Result r = Exec(w.args(w.folder ? out.string() : (out / w.what).string()), limit);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
        if (!w.folder) {
            EXPECT_TRUE(Names(out).empty());
        }
    }

    // A folder that is a file.
    Put(dir / "file", "x", 0644);
    const Result r = Exec({"to-json", kExample, "-o", (dir / "file" / "x.json").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(
        r.err.find("Cannot write " + (dir / "file" / "x.json").string() + ": Not a directory"),
        std::string::npos)
        << r.err;
}
