// orna-cli sensitivity and report --sensitivity, run as scripts run them.

#include "tests/cli/clirun.h"

#include "model/eiadef.h"
#include "tests/support/assessment.h"

#include <cstdlib>

namespace
{

using orna::test::Comp;

/// Two options; titles that need quoting and a non-ASCII one; scores at the range ends.
std::string SaveFixture(const fs::path& Dir, bool Filled = true)
{
    TEIA eia;
    auto* one = new TOption;
    one->Code = "OP1";
    one->Title = "Dam";
    one->Components.AddSorted(Comp(ctBE, "BE1", "Flora", {4, -3, 3, 3, 3}));
    one->Components.AddSorted(Comp(ctPC, "PC1", "Water, \"clean\"", {0, 3, 1, 1, 1}));
    eia.Options.Add(one);
    auto* two = new TOption;
    two->Code = "O,2";
    two->Title = "Weir";
    two->Components.AddSorted(Comp(ctSC, "SC1", "Caf\xe9", {2, 1, 1, 2, 2}));
    if (!Filled) {
        two->Components.Items(0)->Scores[4] = NotFilled;
    }
    eia.Options.Add(two);
    const std::string path = (Dir / "fixture.orn").string();
    bool error = false;
    eia.SaveToFile(path, error);
    EXPECT_FALSE(error);
    return path;
}

std::size_t Occurrences(const std::string& Text, const std::string& Part)
{
    std::size_t n = 0;
    for (std::size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1)) {
        ++n;
    }
    return n;
}

} // namespace

TEST_F(Cli, SensitivityCsv)
{
    const Result r = Exec({"sensitivity", SaveFixture(dir)});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "option_code,component_code,component_title,type,ES,RB,stable,"
                     "A1-1,A1+1,A2-1,A2+1,B1-1,B1+1,B2-1,B2+1,B3-1,B3+1\r\n"
                     // A1 = 0, A2 = 3 and the B scores at 1 leave their outer steps empty.
                     "OP1,PC1,\"Water, \"\"clean\"\"\",PC,0,N,no,,A,N,,,N,,N,,N\r\n"
                     // -108: nothing below -E, so no step moves the band.
                     "OP1,BE1,Flora,BE,-108,-E,yes,-E,,,-E,-E,,-E,,-E,\r\n"
                     "\"O,2\",SC1,Caf\xc3\xa9,SC,10,B,no,A,B,N,C,,B,A,B,A,B\r\n");
}

TEST_F(Cli, SensitivityRefusals)
{
    const struct {
        std::vector<std::string> Args;
        int Code;
        const char* Err;
    } cases[] = {
        {{"sensitivity", SaveFixture(dir, false)}, 3, "The ORNA matrix is not filled\n"},
        {{"sensitivity"}, 2, "orna-cli: sensitivity takes one assessment file\n"},
        {{"sensitivity", kExample, "--pdf", "x"}, 2, "orna-cli: unknown option --pdf\n"},
        {{"sensitivity", Write("bad.orn", "not an assessment")}, 1, "is not a valid ORNA file."},
    };
    for (const auto& c : cases) {
        const Result r = Exec(c.Args);
        EXPECT_EQ(r.code, c.Code) << c.Args.back();
        EXPECT_NE(r.err.find(c.Err), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(Cli, ReportWithSensitivityInEveryForm)
{
    const std::string path = SaveFixture(dir);
    const Result plain = Exec({"report", path});
    const Result withPages = Exec({"report", "--sensitivity", path});
    ASSERT_EQ(withPages.code, 0) << withPages.err;
    // The report as it was, then the pages.
    ASSERT_EQ(withPages.out.compare(0, plain.out.size(), plain.out), 0);
    const std::string pages = withPages.out.substr(plain.out.size());
    EXPECT_EQ(pages.find("Sensitivity of the scores\r\n"), 0u);
    for (const char* line :
         {"PC1\tWater, \"clean\"\t0\tN\tA1+1 -> A\t\r\n",
          // Broken between two changes, never inside one.
          "SC1\tCaf\xc3\xa9\t10\tB\tA1-1 -> A, A2-1 -> N, A2+1 -> C,\t\r\n\t\t\t\tB2-1 -> A, B3-1 "
          "-> A\t\r\n",
          "Scored\t1\t1\t0\t0\t2\t\r\n", "Sensitive\t1\t0\t0\t0\t1\t\r\n",
          // OP1 has one component in "N" and one in "-E"; A1+1 on PC1 moves it to "A".
          "As scored\t1\t0\t0\t0\t0\t1\t0\t0\t0\t0\t0\t\r\n",
          "Lowest\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\r\n",
          "Highest\t1\t0\t0\t0\t0\t1\t1\t0\t0\t0\t0\t\r\n"}) {
        EXPECT_NE(pages.find(line), std::string::npos) << line;
    }
    // The stable "Flora" is not among the sensitive components.
    EXPECT_EQ(pages.find("Flora"), std::string::npos);

    const std::string text = (dir / "r.txt").string();
    const std::string rtf = (dir / "r.rtf").string();
    const std::string html = (dir / "r.html").string();
    const std::string pdf = (dir / "r.pdf").string();
    const Result files = Exec({"report", path, "--text", text, "--sensitivity", "--rtf", rtf,
                               "--html", html, "--pdf", pdf});
    ASSERT_EQ(files.code, 0) << files.err;
    EXPECT_EQ(Slurp(text), withPages.out);
    EXPECT_EQ(Occurrences(Slurp(rtf), "Sensitivity of the scores"), 1u);
    EXPECT_EQ(Occurrences(Slurp(rtf), "A1+1 -> A"), 1u);
    EXPECT_EQ(Occurrences(Slurp(html), "Sensitivity of the scores"), 1u);
    EXPECT_EQ(Occurrences(Slurp(html), "A2+1 -&gt; C"), 1u);

    const fs::path shown = dir / "pdf.txt";
    const std::string cmd = "pdftotext -layout " + Quote(pdf) + " " + Quote(shown.string());
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "pdftotext (Debian package poppler-utils) is needed";
    const std::string pdfText = Slurp(shown);
    const std::size_t at = pdfText.find("Sensitivity of the scores");
    ASSERT_NE(at, std::string::npos);
    // After the option summaries, on pages of their own.
    EXPECT_LT(pdfText.find("Summary of scores"), at);
    EXPECT_NE(pdfText.find("A1+1 -> A", at), std::string::npos);
    EXPECT_NE(pdfText.find("B2-1 -> A, B3-1 -> A", at), std::string::npos);

    // Without the flag the files have no such pages.
    ASSERT_EQ(Exec({"report", path, "--rtf", rtf}).code, 0);
    EXPECT_EQ(Occurrences(Slurp(rtf), "Sensitivity"), 0u);
    // The flag once; an option still needs its value.
    const Result twice = Exec({"report", path, "--sensitivity", "--sensitivity"});
    EXPECT_EQ(twice.code, 2);
    EXPECT_EQ(twice.err.rfind("orna-cli: option --sensitivity given twice\n", 0), 0u) << twice.err;
    EXPECT_EQ(Exec({"report", path, "--pdf", "--sensitivity"}).code, 2);
    EXPECT_EQ(Exec({"report", SaveFixture(dir, false), "--sensitivity"}).code, 3);
}
