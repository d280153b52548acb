// orna-cli report: the document of an assessment as plain text and RTF.

#include "tests/cli/clirun.h"

#include "model/eiadef.h"
#include "tests/support/assessment.h"

using namespace orna;

namespace
{

using orna::test::Comp;

// Saves an assessment of one option with a PC and a BE component and returns its path. The score
// is A1 * A2 * (B1 + B2 + B3): PC1 gives 2 * -1 * 7 = -14, class -B, and BE1 gives 4 * 3 * 9 =
// 108, class E. The tests below expect these numbers.
std::string SaveSmall(const fs::path& dir, const std::string& optionTitle, bool filled = true)
{
    TEIA eia;
    auto* option = new TOption;
    option->Title = optionTitle;
    option->Components.AddSorted(Comp(ctPC, "PC1", "Water", {2, -1, 2, 2, 3}));
    option->Components.AddSorted(Comp(ctBE, "BE1", "Flora & fauna", {4, 3, 3, 3, 3}));
    // Item 1 is BE1, and Scores counts from 1, so index 5 is B3. That is the score
    // ReportNeedsEveryScore expects to be named as absent.
    if (!filled) {
        option->Components.Items(1)->Scores[5] = NotFilled;
    }
    eia.Options.Add(option);
    const std::string path = (dir / "small.orn").string();
    bool error = false;
    eia.SaveToFile(path, error);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot stand
    // in a function that returns a string.
    EXPECT_FALSE(error);
    return path;
}

} // namespace

TEST_F(Cli, ReportAsPlainText)
{
    const std::string path = SaveSmall(dir, "Opt");
    const std::string out = (dir / "r.txt").string();
    const Result r = Exec({"report", path, "--text", out});
    ASSERT_EQ(r.code, 0) << r.err;
    // Eleven zeros, one for each class from -E to E, for the component types that the small
    // assessment does not use.
    const std::string zeros = "\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\r\n";
    // The two rows under the summary's heading hold the lower and upper bound of each class. The
    // -14 of PC1 lies between -18 and -10, so it is counted under -B, and the 108 of BE1 under E.
    // The Total row adds the four types.
    const std::string expected = "Opt\r\n"
                                 "Physical and chemical components (PC)\r\n"
                                 "Components\t\tES\tRB\tA1\tA2\tB1\tB2\tB3\t\r\n"
                                 "PC1\tWater\t-14\t-B\t2\t-1\t2\t2\t3\t\r\n"
                                 " \r\n"
                                 "Biological and ecological components (BE)\r\n"
                                 "Components\t\tES\tRB\tA1\tA2\tB1\tB2\tB3\t\r\n"
                                 "BE1\tFlora & fauna\t108\tE\t4\t3\t3\t3\t3\t\r\n"
                                 " \r\n"
                                 "Summary of scores\r\n"
                                 "Range\t-108\t-71\t-35\t-18\t-9\t0\t1\t10\t19\t36\t72\t\r\n"
                                 "\t-72\t-36\t-19\t-10\t-1\t0\t9\t18\t35\t71\t108\t\r\n"
                                 "Class\t-E\t-D\t-C\t-B\t-A\tN\tA\tB\tC\tD\tE\t\r\n"
                                 "PC\t0\t0\t0\t1\t0\t0\t0\t0\t0\t0\t0\t\r\n"
                                 "BE\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\t\r\n"
                                 "SC" +
                                 zeros + "EO" + zeros +
                                 "Total\t0\t0\t0\t1\t0\t0\t0\t0\t0\t0\t1\t\r\n";
    EXPECT_EQ(Slurp(out), expected);
    // Without an output option the text goes to stdout.
    EXPECT_EQ(Exec({"report", path}).out, expected);
}

// One unfilled score is enough to refuse the whole report: exit code 3, a message naming the
// option, the component and the score, and no output file.
TEST_F(Cli, ReportNeedsEveryScore)
{
    const std::string path = SaveSmall(dir, "Opt", false);
    const std::string out = (dir / "r.txt").string();
    const Result r = Exec({"report", path, "--text", out});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err, "The ORNA matrix is not filled\n"
                     "Option \"Opt\", component BE1 \"Flora & fauna\" has no score for B3\n");
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(Cli, ReportRtfIsValidForAnyTitle)
{
    // Braces and the backslash are RTF's own syntax, so they must be escaped to appear as text.
    // The byte E9 is outside ASCII and tests the escaping of high bytes.
    const std::string path = SaveSmall(dir, "Road {phase 2} \\ A&B \xE9t\xE9");
    const std::string rtf = (dir / "r.rtf").string();
    const Result r = Exec({"report", path, "--rtf", rtf});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string bytes = Slurp(rtf);
    ASSERT_FALSE(bytes.empty());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // without scanning the file.
    EXPECT_EQ(bytes.rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(bytes.back(), '}');
    EXPECT_EQ(bytes.find('\0'), std::string::npos);
    // Counts the open groups. The depth may not fall below zero on the way and must end at zero,
    // or a brace of the title has gone out unescaped.
    int depth = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\\') {
            // Skipping the character after a backslash keeps escaped braces out of the count: the
            // title's opening brace, written with a backslash before it, opens no group.
            ++i; // an escaped character or a control word's first letter
        } else if (bytes[i] == '{') {
            ++depth;
        } else if (bytes[i] == '}') {
            --depth;
            ASSERT_GE(depth, 0) << "at " << i;
        }
    }
    EXPECT_EQ(depth, 0);
    // Read as unsigned char, because where plain char is signed a byte such as E9 would be
    // negative and pass the comparison.
    for (unsigned char c : bytes) {
        ASSERT_LT(c, 128) << "bytes above 127 go out escaped";
    }

    // A real RTF reader shows the title as typed and the tables' text.
    const fs::path text = dir / "unrtf.txt";
    const std::string cmd =
        "unrtf --text " + Quote(rtf) + " > " + Quote(text.string()) + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "unrtf (Debian package unrtf) is needed";
    const std::string shown = Slurp(text);
    // The comparison stops before the accented word, so it does not depend on how unrtf writes
    // such letters.
    EXPECT_NE(shown.find("Road {phase 2} \\ A&B"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Physical and chemical components (PC)"), std::string::npos);
    EXPECT_NE(shown.find("Summary of scores"), std::string::npos);
    EXPECT_NE(shown.find("Water"), std::string::npos);
    EXPECT_NE(shown.find("Flora & fauna"), std::string::npos);
}

TEST_F(Cli, ReportAsPdf)
{
    const std::string pdf = (dir / "dam.pdf").string();
    Result r = Exec({"report", kExample, "--pdf", pdf});
    ASSERT_EQ(r.code, 0) << r.err;
    const fs::path text = dir / "pdf.txt";
    // The text is extracted by another program, so the checks see what a PDF reader finds and not
    // what the export meant to write.
    const std::string cmd = "pdftotext -layout " + Quote(pdf) + " " + Quote(text.string());
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "pdftotext (Debian package poppler-utils) is needed";
    const std::string shown = Slurp(text);
    // Every page starts with the header and ends with the footer's date and path.
    std::size_t pages = 0;
    // Counts the pages by their header line. Each search starts one character past the last hit,
    // so no hit is counted twice.
    for (std::size_t at = shown.find("ORNA - Orna Scoring Method"); at != std::string::npos;
         at = shown.find("ORNA - Orna Scoring Method", at + 1)) {
        ++pages;
    }
    // The example has three options, which makes 3 * 2 + 1 = 7.
    EXPECT_EQ(pages, 7u); // each option: its tables, then its histogram; then the summary
    EXPECT_NE(shown.find(kExample), std::string::npos);
    for (const char* part : {"High dam at Kaleth gorge", "Low weir with diversion channel",
                             "No dam: groundwater and demand management", "Summary of scores",
                             "Economical and operational components (EO)",
                             "Groundwater abstraction", "Option summary"}) {
        EXPECT_NE(shown.find(part), std::string::npos) << part;
    }

    // A file that cannot be written: a message, exit 1, and the old file untouched.
    const std::string folder = (dir / "no" / "such" / "folder" / "x.pdf").string();
    r = Exec({"report", kExample, "--pdf", folder});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Cannot write"), std::string::npos);
}

TEST_F(Cli, ReportOfTheExample)
{
    const Result r = Exec({"report", kExample});
    ASSERT_EQ(r.code, 0) << r.err;
    // The escapes are UTF-8: C2 B2 is the superscript two and E2 80 93 the en dash, so the text
    // form must keep characters outside ASCII. The BE1 row also shows the lowest score: 4 * -3 * 9
    // = -108, class -E.
    for (const char* expected :
         {"High dam at Kaleth gorge (62 m, reservoir 18 km\xC2\xB2)\r\n",
          "Low weir with diversion channel\r\n", "No dam: groundwater and demand management\r\n",
          "BE1\tFish migration \xE2\x80\x93 salmon and sea "
          "trout\t-108\t-E\t4\t-3\t3\t3\t3\t\r\n"}) {
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected;
    }
}

// A component without a title must get through the PDF layout without an internal error and keep
// its place in the text table.
TEST_F(Cli, ReportOfAnEmptyComponentTitle)
{
    TEIA eia;
    auto* option = new TOption;
    option->Title = "Opt";
    option->Components.AddSorted(Comp(ctPC, "PC1", "", {2, -1, 2, 2, 3}));
    eia.Options.Add(option);
    const std::string path = (dir / "untitled.orn").string();
    bool error = false;
    eia.SaveToFile(path, error);
    ASSERT_FALSE(error);
    const std::string pdf = (dir / "r.pdf").string();
    const Result r = Exec({"report", path, "--pdf", pdf});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err.find("Internal Error"), std::string::npos) << r.err;
    // The two tabs after PC1 enclose the empty title, so the score columns stay under their
    // headings.
    EXPECT_NE(Exec({"report", path}).out.find("PC1\t\t-14\t-B\t2\t-1\t2\t2\t3\t\r\n"),
              std::string::npos);
}

TEST_F(Cli, AnErrorShownOnTheWayIsNotSuccess)
{
    // Every picture name taken: the page is written without pictures, with a message each.
    const fs::path out = dir / "out";
    fs::create_directories(out);
    for (int i = 0; i < 10000; ++i) {
        // The unnamed stream is destroyed at once, which leaves an empty, closed file. Only one
        // file is therefore open at a time through all 10,000.
        std::ofstream(out / ("repo" + std::to_string(i) + ".gif"));
    }
    const std::string path = SaveSmall(dir, "Opt");
    const Result r = Exec({"report", path, "--html", (out / "report.html").string()});
    // Code 4 tells the caller that something went wrong although the page was written, which the
    // last check confirms.
    EXPECT_EQ(r.code, 4);
    EXPECT_NE(
        r.err.find("Unable to create gif files. Please delete some files called \"repoXXXX.gif"),
        std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(out / "report.html"));
}

// Compares a run that asks for all four forms at once with four runs of one form each. A
// difference would mean that making one form changes what another one writes.
TEST_F(Cli, EachFormAloneIsAsARunOfEveryForm)
{
    // The same hash seed in every run, so the PDF's fonts come in the same order; the
    // files then differ only in their creation time.
    const auto sameSeed = [] { ::setenv("QT_HASH_SEED", "0", 1); };
    // Reads a file for comparison. In a PDF it cuts from the creation date's key up to its closing
    // parenthesis, so two runs at different times can compare equal.
    const auto bytes = [](const fs::path& p) {
        std::string b = Slurp(p);
        if (p.extension() == ".pdf") {
            const std::size_t at = b.find("/CreationDate (D:");
            b.erase(at, at == std::string::npos ? 0 : b.find(')', at) - at);
        }
        return b;
    };
    const std::string source = ORNA_SOURCE_DIR;
    for (const std::string& file :
         {kExample, source + "/fuzz/reader/corpus/worked.orn",
          source + "/fuzz/reader/corpus/empty.orn", SaveSmall(dir, "Flora & fauna")}) {
        SCOPED_TRACE(file);
        const fs::path all = dir / "all";
        fs::create_directories(all);
        // All files share the base name r, here and in the single runs, because the picture names
        // of a page are built from the page's name and have to match too.
        Result r = Exec({"report", file, "--text", (all / "r.txt").string(), "--rtf",
                         (all / "r.rtf").string(), "--pdf", (all / "r.pdf").string(), "--html",
                         (all / "r.html").string()},
                        sameSeed);
        ASSERT_EQ(r.code, 0) << r.err;
        std::size_t compared = 0;
        for (const char* form : {"--text", "--rtf", "--pdf", "--html"}) {
            // Each form gets its own folder, named after the option, so that everything found in
            // it comes from that one run.
            const fs::path alone = dir / form;
            fs::create_directories(alone);
            // Skipping the two dashes gives the extension, so --pdf becomes r.pdf. Only --text
            // differs, as its file is r.txt.
            const std::string name = std::string("r.") + (form[2] == 't' ? "txt" : form + 2);
            r = Exec({"report", file, form, (alone / name).string()}, sameSeed);
            ASSERT_EQ(r.code, 0) << form << r.err;
            // Goes through the folder and not a list of names, so the pictures written beside the
            // HTML page are compared as well.
            for (const auto& entry : fs::directory_iterator(alone)) {
                EXPECT_EQ(bytes(entry.path()), bytes(all / entry.path().filename()))
                    << entry.path();
                ++compared;
            }
            fs::remove_all(alone);
        }
        // Every file of the run of every form came from one of the single runs.
        EXPECT_EQ(compared, static_cast<std::size_t>(std::distance(fs::directory_iterator(all),
                                                                   fs::directory_iterator())));
        EXPECT_EQ(Exec({"report", file}).out, Slurp(all / "r.txt"));
        // Cleared for the next assessment, whose count of files would otherwise include those of
        // this one.
        fs::remove_all(all);
    }
}

namespace
{

/// The pictures an HTML page shows, in page order.
std::vector<std::string> PagePictures(const fs::path& Page)
{
    const std::string html = Slurp(Page);
    std::vector<std::string> names;
    const std::string tag = "<img src=\"";
    for (std::size_t at = html.find(tag); at != std::string::npos; at = html.find(tag, at + 1)) {
        // The name runs from just behind the opening quote to the next quote.
        const std::size_t from = at + tag.size();
        names.push_back(html.substr(from, html.find('"', from) - from));
    }
    return names;
}

std::vector<std::string> Entries(const fs::path& Dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Dir)) {
        names.push_back(e.path().filename().string());
    }
    // Sorted because a directory is listed in no particular order, and the caller compares the
    // list with a sorted one.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST_F(Cli, HtmlPicturesNeverGoThroughALinkThatLeadsNowhere)
{
    const fs::path out = dir / "out";
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(out);
    fs::create_directories(elsewhere);
    // The target does not exist, so a test that follows the link would report the name as free,
    // and a plain open for writing would create planted.gif in the other folder.
    fs::create_symlink(elsewhere / "planted.gif", out / "repo0.gif");
    const Result r = Exec({"report", kExample, "--html", (out / "report.html").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_TRUE(fs::is_symlink(out / "repo0.gif"));
    const std::vector<std::string> pictures = PagePictures(out / "report.html");
    ASSERT_FALSE(pictures.empty());
    // The name held by the link is passed over and the numbering goes on with the next one, while
    // the link itself stays as it was.
    EXPECT_EQ(pictures.front(), "repo1.gif");
}

TEST_F(Cli, AKilledHtmlExportLeavesNothingTheNextOneKeeps)
{
    const fs::path out = dir / "out";
    fs::create_directories(out);
    // The page is a FIFO, whose opening waits for a reader: the export is killed there,
    // after its pictures and before its page.
    const fs::path fifo = out / "stuck.html";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::vector<std::string> argv{ORNA_CLI, "report", kExample, "--html", fifo.string()};
    // Built before the fork, so that the child makes nothing but system calls until it becomes the
    // export.
    std::vector<char*> ptrs = CArgv(argv);
    // Forked here and not run through Exec, because the test has to watch the export and kill it
    // while it is still running.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(ORNA_CLI, ptrs.data());
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    // Waiting in openat (257 on x86-64, 56 on arm64) shows in its system call.
    bool waiting = false;
    // Looks every 50 ms, up to 600 times, so it gives up after about 30 seconds.
    for (int i = 0; i < 600 && !waiting; ++i) {
        ::usleep(50000);
        // The first field of this file is the number of the system call in which the process is
        // blocked.
        std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
        std::string number;
        syscall >> number;
        waiting = number == "257" || number == "56";
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Checked only after the child has been killed and waited for, so a failure here leaves no
    // process behind.
    ASSERT_TRUE(waiting) << "the export never reached its page";

    // The next export beside it starts at the first name, and leaves only what it shows.
    const Result r = Exec({"report", kExample, "--html", (out / "stuck.html").string() + "x"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> pictures = PagePictures(out / "stuck.htmlx");
    ASSERT_FALSE(pictures.empty());
    // Getting number 0 shows that no picture of the killed export still holds that name.
    EXPECT_EQ(pictures.front(), "stuc0.gif");
    // The folder may hold just the pictures of the new page, the page and the FIFO made by this
    // test. A picture left by the killed export would be one entry too many.
    std::vector<std::string> expected = pictures;
    expected.push_back("stuck.html");
    expected.push_back("stuck.htmlx");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(out), expected);
}
