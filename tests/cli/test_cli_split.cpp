// orna-cli runs the commands over the model without Qt and hands the drawing commands
// over to orna-cli-draw and to-xlsx to orna-cli-sheets: from the build tree, from an
// installed copy, and with the drawing program missing.

#include "tests/cli/clirun.h"

#include "model/eiadef.h"

#include <regex>
#include <sstream>

class CliSplit : public Cli
{
protected:
    /// The shared libraries Program loads, as the dynamic loader lists them.
    std::string Libraries(const std::string& Program)
    {
        const Result r = Run("/usr/bin/ldd", {Program});
        EXPECT_EQ(r.code, 0) << r.err;
        // The loader really answered: every program of ours needs the C library.
        EXPECT_NE(r.out.find("libc.so"), std::string::npos) << r.out;
        return r.out;
    }

    /// orna-cli alone in a folder of its own, as a copy made by hand would be.
    fs::path LoneCopy()
    {
        const fs::path cli = dir / "lone" / "bin" / "orna-cli";
        fs::create_directories(cli.parent_path());
        fs::copy_file(ORNA_CLI, cli);
        return cli;
    }

    /// An assessment with one component not scored.
    std::string Unscored()
    {
        TEIA eia;
        auto* option = new TOption;
        option->Code = "OP1";
        option->Components.AddSorted(new TComponent(ctPC));
        eia.Options.Add(option);
        const std::string path = (dir / "unscored.orn").string();
        bool error = true;
        eia.SaveToFile(path, error);
        EXPECT_FALSE(error);
        return path;
    }
};

TEST_F(CliSplit, OnlyTheDrawingProgramLoadsQt)
{
    EXPECT_EQ(Libraries(ORNA_CLI).find("libQt6"), std::string::npos);
    EXPECT_NE(Libraries(ORNA_CLI_DRAW).find("libQt6Gui"), std::string::npos);
    const std::string sheets = Libraries(ORNA_CLI_SHEETS);
    EXPECT_EQ(sheets.find("libQt6"), std::string::npos);
    EXPECT_NE(sheets.find("libxlsxwriter"), std::string::npos);
}

TEST_F(CliSplit, OrnaCliLoadsTheRuntimeAlone)
{
    // Every library more is paid for by every run of every command.
    std::istringstream lines(Libraries(ORNA_CLI));
    const std::regex runtime(
        R"(^\s*(linux-vdso\.so|/lib64/ld-linux|lib(stdc\+\+|gcc_s|c|m|pthread|dl|rt)\.so|lib(a|ub|t)san\.so))");
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(std::regex_search(line, runtime)) << "orna-cli loads " << line;
    }
}

TEST_F(CliSplit, UsageIsTheSameFromEitherProgram)
{
    const Result help = Exec({"--help"});
    ASSERT_EQ(help.code, 0);
    ASSERT_NE(help.out.find("orna-cli graphs FILE.orn"), std::string::npos);
    const std::vector<std::pair<std::vector<std::string>, std::string>> wrong = {
        {{"frobnicate"}, "unknown command frobnicate"},
        {{"info", kExample, "--pdf", "x"}, "unknown option --pdf"},
        {{"report"}, "report takes one assessment file"},
        {{"report", kExample, "--bogus", "x"}, "unknown option --bogus"},
        {{"graphs", kExample}, "graphs needs --out DIR"},
    };
    for (const auto& [args, message] : wrong) {
        const Result r = Exec(args);
        EXPECT_EQ(r.code, 2) << message;
        EXPECT_EQ(r.err, "orna-cli: " + message + "\n" + help.out);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CliSplit, DrawingCommandsWorkFromAnInstalledCopy)
{
    const fs::path prefix = dir / "prefix";
    const Result install =
        Run(ORNA_CMAKE, {"--install", ORNA_BINARY_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(install.code, 0) << install.err;
    const fs::path cli = prefix / "bin" / "orna-cli";
    // The rules that install orna-cli itself may live with the rest of the installation.
    if (!fs::exists(cli)) {
        fs::create_directories(cli.parent_path());
        fs::copy_file(ORNA_CLI, cli);
    }
    ASSERT_FALSE(fs::exists(prefix / "bin" / "orna-cli-draw"));
    ASSERT_FALSE(fs::exists(prefix / "bin" / "orna-cli-sheets"));

    const fs::path pdf = dir / "dam.pdf";
    const fs::path text = dir / "dam.txt";
    const Result r = Run(cli, {"report", kExample, "--pdf", pdf.string(), "--text", text.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Slurp(pdf).substr(0, 5), "%PDF-");
    const Result here = Exec({"report", kExample});
    ASSERT_EQ(here.code, 0);
    EXPECT_EQ(Slurp(text), here.out);

    const fs::path book = dir / "dam.xlsx";
    const Result sheet = Run(cli, {"to-xlsx", kExample, "-o", book.string()});
    ASSERT_EQ(sheet.code, 0) << sheet.err;
    EXPECT_EQ(Slurp(book).substr(0, 2), "PK");

    const Result unscored = Run(cli, {"graphs", Unscored(), "--out", dir.string()});
    EXPECT_EQ(unscored.code, 3);
    EXPECT_EQ(unscored.err, "The ORNA matrix is not filled\n"
                            "Option OP1, component number 1 has no score for A1, A2, B1, B2, B3\n");
}

TEST_F(CliSplit, AMissingDrawingProgramIsNamed)
{
    const fs::path cli = LoneCopy();
    const Result r = Run(cli, {"report", kExample, "--text", (dir / "r.txt").string()});
    EXPECT_EQ(r.code, 1);
    const std::string named =
        "orna-cli: report needs orna-cli-draw, which is missing (looked for " +
        (cli.parent_path() / "orna-cli-draw").string() + " and " + (dir / "lone").string() + "/";
    EXPECT_EQ(r.err.substr(0, named.size()), named);
    EXPECT_EQ(r.err.substr(r.err.size() - 16), "/orna-cli-draw)\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(dir / "r.txt"));
    // What needs no drawing runs as before.
    const Result info = Run(cli, {"info", kExample});
    EXPECT_EQ(info.code, 0) << info.err;
    EXPECT_EQ(info.out, Exec({"info", kExample}).out);
}
