// orna-cli to-xlsx: the workbook as openpyxl reads it, and recalculated by LibreOffice.

#include "tests/cli/clirun.h"

#include "interchange/xlsx.h"
#include "model/cp1252.h"
#include "model/eiadef.h"
#include "tests/support/assessment.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>

using namespace orna;
using nlohmann::json;

namespace
{

/// Runs Program (looked up on PATH) with Args; its standard output, and false when it
/// could not run or failed.
bool RunProgram(const std::string& Program, const std::vector<std::string>& Args, std::string& Out)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return false;
    }
    std::vector<std::string> argv{Program};
    argv.insert(argv.end(), Args.begin(), Args.end());
    std::vector<char*> ptrs = CArgv(argv);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execvp(Program.c_str(), ptrs.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    Out.clear();
    char buffer[65536];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        Out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

/// Debian's own Python, which has python3-openpyxl; else whichever is on PATH.
std::string Python()
{
    return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

const std::string kScripts = std::string(ORNA_SOURCE_DIR) + "/tests/interchange/";

/// The workbook as tests/interchange/xlsx_dump.py reports it.
json Dump(const std::string& Path)
{
    std::string out;
    EXPECT_TRUE(RunProgram(Python(), {kScripts + "xlsx_dump.py", Path}, out)) << out;
    return json::parse(out, nullptr, false);
}

using orna::test::Comp;

constexpr int N = NotFilled;

/// Titles and codes that a spreadsheet could take for something other than text.
const std::vector<std::string> kHostile = {"=HYPERLINK(\"http://example.com\",\"x\")",
                                           "+1+1",
                                           "-2",
                                           "@SUM(A1)",
                                           "=1/0",
                                           "_x0041_ escaped?",
                                           "<b>&amp;</b> \"q\" 'a'",
                                           "tab\tbell\x07 nul-free \x01",
                                           "\x80 \x93quoted\x94 \x81\x8D\x8F\x90\x9D \xFF"};

/// An assessment with scores left out, and one option of hostile text.
std::string SaveFixture(const fs::path& Dir)
{
    TEIA eia;
    eia.Code = "=A1";
    eia.Title = kHostile[0];
    eia.Description = {kHostile[3], "second line"};
    auto* gaps = new TOption;
    gaps->Code = "OP1";
    gaps->Title = "Gaps";
    gaps->Components.AddSorted(Comp(ctEO, "EO1", "Jobs", {2, 3, 3, 3, 3}));    // 54 D
    gaps->Components.AddSorted(Comp(ctPC, "PC1", "Water", {2, -1, 2, 2, 3}));  // -14 -B
    gaps->Components.AddSorted(Comp(ctPC, "PC2", "Soil", {N, -1, 2, 2, 3}));   // missing
    gaps->Components.AddSorted(Comp(ctBE, "BE1", "Owls", {4, -3, 3, 3, 3}));   // -108 -E
    gaps->Components.AddSorted(Comp(ctBE, "BE2", "Bats", {0, N, N, N, N}));    // missing
    gaps->Components.AddSorted(Comp(ctSC, "SC1", "Village", {1, 0, 1, 1, 1})); // 0 N
    eia.Options.Add(gaps);
    auto* hostile = new TOption;
    hostile->Code = "A/b'[*]";
    hostile->Title = kHostile[4];
    hostile->Description = kHostile;
    for (std::size_t i = 0; i < kHostile.size(); ++i) {
        hostile->Components.AddSorted(
            Comp(ctSC, ("SC" + std::to_string(i + 1)).c_str(), kHostile[i], {1, 1, 1, 1, 1}));
    }
    eia.Options.Add(hostile);
    auto* empty = new TOption; // no code, no components
    eia.Options.Add(empty);
    const std::string path = (Dir / "fixture.orn").string();
    bool error = false;
    eia.SaveToFile(path, error);
    EXPECT_FALSE(error);
    return path;
}

} // namespace

TEST(SheetNames, FitExcelAndStayUnique)
{
    TEIA eia;
    for (const char* code : {"OP1", "op1", "A/B", "[x]:*?\\", "", "'q'", "Bands", "HISTORY", "  ",
                             "OP1", "\xC9t\xE9", "\xE9T\xC9"}) {
        auto* option = new TOption;
        option->Code = code;
        eia.Options.Add(option);
    }
    EXPECT_EQ(OptionSheetNames(eia),
              (std::vector<std::string>{"OP1", "op1 (2)", "A_B", "_x_____", "Option 5", "_q_",
                                        "Bands (2)", "HISTORY (2)", "Option 9", "OP1 (3)",
                                        "\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89 (2)"}));
}

TEST_F(Cli, WorkbookHoldsValuesFormulasAndTypedCells)
{
    const std::string out = (dir / "out.xlsx").string();
    const Result r = Exec({"to-xlsx", SaveFixture(dir), "-o", out});
    ASSERT_EQ(r.code, 0) << r.err;
    const json book = Dump(out);
    ASSERT_FALSE(book.is_discarded());
    EXPECT_EQ(book["sheets"], json({"Assessment", "OP1", "A_b'___", "Option 3", "Bands"}));

    // A text that begins with "=" is text, never a formula.
    const json& about = book["cells"]["Assessment"];
    EXPECT_EQ(about["B1"]["v"], "=A1");
    EXPECT_EQ(about["B1"]["t"], "s");
    EXPECT_EQ(about["B2"]["v"], kHostile[0]);
    EXPECT_EQ(about["B3"]["v"], kHostile[3] + "\nsecond line");

    // The components in the report's order, a missing score an empty cell.
    const json& op = book["cells"]["OP1"];
    EXPECT_EQ(book["freeze"]["OP1"], "A6");
    const std::vector<std::string> codes = {"PC1", "PC2", "BE1", "BE2", "SC1", "EO1"};
    // The empty result of a formula is stored as an empty value.
    const std::vector<json> es = {-14, nullptr, -108, nullptr, 0, 54};
    const std::vector<json> rb = {"-B", nullptr, "-E", nullptr, "N", "D"};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string row = std::to_string(6 + i);
        SCOPED_TRACE(codes[i]);
        EXPECT_EQ(op["A" + row]["v"], codes[i]);
        EXPECT_EQ(op["A" + row]["t"], "s");
        EXPECT_EQ(op["I" + row]["v"], "=IF(COUNT(D" + row + ":H" + row + ")=5,D" + row + "*E" +
                                          row + "*(F" + row + "+G" + row + "+H" + row + "),\"\")");
        EXPECT_EQ(op["I" + row]["t"], "f");
        EXPECT_EQ(op["J" + row]["t"], "f");
        EXPECT_EQ(op["I" + row]["shown"], es[i]);
        EXPECT_EQ(op["J" + row]["shown"], rb[i]);
    }
    EXPECT_EQ(op["D6"]["v"], 2);
    EXPECT_EQ(op["D6"]["t"], "n");
    EXPECT_EQ(op["E6"]["v"], -1);
    EXPECT_FALSE(op.contains("D7")); // PC2's A1 was never entered
    EXPECT_EQ(op["D9"]["v"], 0);
    EXPECT_FALSE(op.contains("E9"));
    EXPECT_EQ(op["C11"]["v"], "EO");

    // The summary counts by type and band, as formulas over the table with their values.
    EXPECT_EQ(op["L5"]["v"], "Summary of scores");
    EXPECT_EQ(op["M9"]["v"], "=COUNTIFS($C$6:$C$11,$L$9,$J$6:$J$11,M8)");
    const std::map<std::string, std::vector<int>> counts = {
        {"9", {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"10", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"11", {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"12", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"13", {1, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0}}};
    const std::string bands[] = {"-E", "-D", "-C", "-B", "-A", "N", "A", "B", "C", "D", "E"};
    for (int b = 0; b < 11; ++b) {
        const std::string col(1, static_cast<char>('M' + b));
        EXPECT_EQ(op[col + "8"]["shown"], bands[b]);
        for (const auto& [row, expected] : counts) {
            EXPECT_EQ(op[col + row]["t"], "f") << col << row;
            EXPECT_EQ(op[col + row]["shown"], expected[static_cast<std::size_t>(b)]) << col << row;
        }
    }
    EXPECT_EQ(op["M13"]["v"], "=SUM(M9:M12)");

    // The histogram: one series per type, in the colour graph's colours.
    ASSERT_EQ(book["charts"]["OP1"].size(), 1u);
    const json& series = book["charts"]["OP1"][0];
    ASSERT_EQ(series.size(), 4u);
    EXPECT_EQ(series[0]["categories"], "'OP1'!$M$8:$W$8");
    EXPECT_EQ(series[3]["values"], "'OP1'!$M$12:$W$12");
    EXPECT_EQ(series[0]["fill"], "00FF00");
    EXPECT_EQ(series[1]["fill"], "FF0000");
    EXPECT_EQ(series[2]["fill"], "C0C0C0");
    EXPECT_EQ(series[3]["fill"], "0000FF");

    // The band table, from the model's bands.
    const json& table = book["cells"]["Bands"];
    EXPECT_EQ(table["A2"]["v"], -108);
    EXPECT_EQ(table["B2"]["v"], -72);
    EXPECT_EQ(table["C7"]["v"], "N");
    EXPECT_EQ(table["A12"]["v"], 72);
    EXPECT_EQ(table["B12"]["v"], 108);

    // Hostile text stays text, every byte as its Unicode character; the sheet name
    // is quoted in the chart's references.
    const json& hostile = book["cells"]["A_b'___"];
    EXPECT_EQ(hostile["B1"]["v"], "A/b'[*]");
    EXPECT_EQ(hostile["B2"]["v"], kHostile[4]);
    EXPECT_EQ(hostile["B2"]["t"], "s");
    // openpyxl leaves the file's escapes of control characters as they are written
    // ("_x0007_" for a bell), and reads a text that looks like one as it was.
    std::vector<std::string> written;
    for (const std::string& text : kHostile) {
        written.push_back(Cp1252ToUtf8(text));
    }
    written[7] = "tab\tbell_x0007_ nul-free _x0001_";
    for (std::size_t i = 0; i < kHostile.size(); ++i) {
        const json& title = hostile["B" + std::to_string(6 + i)];
        EXPECT_EQ(title["v"], written[i]) << i;
        EXPECT_EQ(title["t"], "s") << i;
    }
    EXPECT_EQ(book["charts"]["A_b'___"][0][0]["values"], "'A_b''___'!$M$9:$W$9");
    // The widest title shows whole.
    EXPECT_GE(book["widths"]["A_b'___"]["B"].get<double>(), double(kHostile[0].size()));

    // No components: the summary still counts, over an empty row.
    const json& none = book["cells"]["Option 3"];
    EXPECT_EQ(none["M13"]["shown"], 0);
    EXPECT_EQ(none["M9"]["v"], "=COUNTIFS($C$6:$C$6,$L$9,$J$6:$J$6,M8)");
}

TEST_F(Cli, ChartFollowsTheGraphType)
{
    const std::string orn = SaveFixture(dir);
    const std::map<std::string, std::vector<std::string>> expected = {
        {"greyscale", {"000000", "AAAAAA", "888888", "CCCCCC"}},
        {"patch", {"000000", "pattern:dkUpDiag", "pattern:openDmnd", "pattern:dkDnDiag"}},
        {"black", {"000000"}}};
    for (const auto& [type, fills] : expected) {
        SCOPED_TRACE(type);
        const std::string out = (dir / (type + ".xlsx")).string();
        const Result r = Exec({"to-xlsx", orn, "-o", out, "--type", type});
        ASSERT_EQ(r.code, 0) << r.err;
        const json series = Dump(out)["charts"]["OP1"][0];
        ASSERT_EQ(series.size(), fills.size());
        for (std::size_t i = 0; i < fills.size(); ++i) {
            EXPECT_EQ(series[i]["fill"], fills[i]);
        }
        if (type == "black") {
            EXPECT_EQ(series[0]["values"], "'OP1'!$M$13:$W$13"); // the totals
        }
    }
}

TEST_F(Cli, TextKeepsWhatFollowsANulAndIsCutAfterItsRunsAreEscaped)
{
    TEIA eia;
    eia.Title = std::string("before\0after", 12);
    std::string runs;
    while (runs.size() + 7 <= 32767) {
        runs += "_x0041_";
    }
    eia.Description = {runs};
    auto* option = new TOption;
    option->Code = "OP1";
    option->Components.AddSorted(Comp(ctPC, "PC1", std::string("a\0b", 3), {1, 1, 1, 1, 1}));
    eia.Options.Add(option);
    const std::string orn = (dir / "cut.orn").string();
    bool error = true;
    eia.SaveToFile(orn, error);
    ASSERT_FALSE(error);

    const std::string out = (dir / "cut.xlsx").string();
    const Result r = Exec({"to-xlsx", orn, "-o", out});
    ASSERT_EQ(r.code, 0) << r.err;
    const json book = Dump(out);
    ASSERT_FALSE(book.is_discarded());
    EXPECT_EQ(book["cells"]["Assessment"]["B2"]["v"], "beforeafter");
    EXPECT_EQ(book["cells"]["OP1"]["B6"]["v"], "ab");
    // Each run is escaped to 13 characters: the cell holds the start of the text, as
    // many whole runs as fit and the "_" of the next.
    const std::string shown = book["cells"]["Assessment"]["B3"]["v"];
    EXPECT_EQ(shown.size(), 32767u / 13 * 7 + 1);
    EXPECT_TRUE(shown == runs.substr(0, shown.size()));
}

TEST_F(Cli, ToXlsxRefusesBadUseAndLeavesNoFile)
{
    const std::string orn = SaveFixture(dir);
    const std::string out = (dir / "o.xlsx").string();
    EXPECT_EQ(Exec({"to-xlsx", orn}).code, 2);
    EXPECT_EQ(Exec({"to-xlsx", "-o", out}).code, 2);
    EXPECT_EQ(Exec({"to-xlsx", orn, orn, "-o", out}).code, 2);
    EXPECT_EQ(Exec({"to-xlsx", orn, "-o", out, "--type", "sepia"}).code, 2);
    EXPECT_EQ(Exec({"to-xlsx", (dir / "missing.orn").string(), "-o", out}).code, 1);
    const Result junk = Exec({"to-xlsx", Write("junk.orn", "not an assessment"), "-o", out});
    EXPECT_EQ(junk.code, 1);
    EXPECT_NE(junk.err.find("is not a valid ORNA file"), std::string::npos) << junk.err;
    EXPECT_FALSE(fs::exists(out));

    // A folder that is not there: the reason, and nothing written.
    const Result nowhere = Exec({"to-xlsx", orn, "-o", (dir / "no" / "o.xlsx").string()});
    EXPECT_EQ(nowhere.code, 1);
    EXPECT_NE(nowhere.err.find("No such file or directory"), std::string::npos) << nowhere.err;

    // A read-only folder keeps the file that was there, and gets no temporary file.
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    const std::string kept = (locked / "o.xlsx").string();
    std::ofstream(kept) << "before";
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const Result refused = Exec({"to-xlsx", orn, "-o", kept}, [] {
        if (::geteuid() == 0) {
            // Root writes anywhere; a child that cannot give that up ends unheard.
            if (::setuid(65534) != 0) {
                ::_exit(127);
            }
        }
    });
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("Cannot write"), std::string::npos) << refused.err;
    EXPECT_EQ(Slurp(kept), "before");
    EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 1);
}

TEST_F(Cli, LibreOfficeRecalculatesAChangedScore)
{
    // soffice is found on PATH; Calc is a package of its own beside it.
    std::string found;
    if (!RunProgram("sh", {"-c", "command -v soffice"}, found)) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    found.erase(found.find_last_not_of('\n') + 1);
    const fs::path program = fs::canonical(found).parent_path();
    if (!fs::exists(program / "libsclo.so")) {
        GTEST_SKIP() << "LibreOffice Calc is not installed";
    }
    const std::string out = (dir / "live.xlsx").string();
    ASSERT_EQ(Exec({"to-xlsx", SaveFixture(dir), "-o", out}).code, 0);
    // PC1 becomes 2 x 3 x 7 = 42 "D"; BE2 gets its missing scores, 0 x 1 x 3 = 0 "N".
    std::string ignored;
    ASSERT_TRUE(RunProgram(Python(),
                           {"-c",
                            "import openpyxl, sys\n"
                            "wb = openpyxl.load_workbook(sys.argv[1])\n"
                            "ws = wb['OP1']\n"
                            "ws['E6'] = 3\n"
                            "for c in 'EFGH': ws[c + '9'] = 1\n"
                            "wb.save(sys.argv[1])\n",
                            out},
                           ignored));
    const std::string profile = "-env:UserInstallation=file://" + (dir / "profile").string();
    std::string log;
    ASSERT_TRUE(
        RunProgram("soffice",
                   {profile, "--headless", "--convert-to",
                    "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
                    out, "--outdir", (dir / "csv").string()},
                   log))
        << log;
    const std::string csv = Slurp(dir / "csv" / "live-OP1.csv");
    EXPECT_NE(csv.find("PC1,Water,PC,2,3,2,2,3,42,D,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("BE2,Bats,BE,0,1,1,1,1,0,N,"), std::string::npos) << csv;
    // The summary: PC moves from -B to D, BE gains an N; the totals follow.
    EXPECT_NE(csv.find(",PC,0,0,0,0,0,0,0,0,0,1,0"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",BE,1,0,0,0,0,1,0,0,0,0,0"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",Total,1,0,0,0,0,2,0,0,0,2,0"), std::string::npos) << csv;

    // A reader that decodes the escapes gets the texts back as they were.
    const std::string hostile = Slurp(dir / "csv" / "live-A_b'___.csv");
    EXPECT_NE(hostile.find("\nSC6,_x0041_ escaped?,SC,"), std::string::npos) << hostile;
    EXPECT_NE(hostile.find("\nSC1,\"=HYPERLINK(\"\"http://example.com\"\",\"\"x\"\")\",SC,"),
              std::string::npos)
        << hostile;
}

TEST_F(Cli, ScoresAndSensitivityTablesOpenInCalcWithoutFormulas)
{
    std::string found;
    if (!RunProgram("sh", {"-c", "command -v soffice"}, found)) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    const std::string orn = SaveFixture(dir);
    fs::create_directories(dir / "tables");
    std::ofstream(dir / "tables" / "scores.csv", std::ios::binary) << Exec({"scores", orn}).out;
    // Sensitivity needs every score; the hostile option alone has them.
    TEIA eia;
    bool error = true;
    eia.LoadFromFile(orn, error);
    ASSERT_FALSE(error);
    eia.Options.Remove(2);
    eia.Options.Remove(0);
    const std::string scored = (dir / "scored.orn").string();
    eia.SaveToFile(scored, error);
    ASSERT_FALSE(error);
    const Result sensitivity = Exec({"sensitivity", scored});
    ASSERT_EQ(sensitivity.code, 0) << sensitivity.err;
    std::ofstream(dir / "tables" / "sensitivity.csv", std::ios::binary) << sensitivity.out;

    const std::string profile = "-env:UserInstallation=file://" + (dir / "profile").string();
    for (const std::string name : {"scores", "sensitivity"}) {
        SCOPED_TRACE(name);
        std::string log;
        ASSERT_TRUE(RunProgram("soffice",
                               {profile, "--headless", "--convert-to", "xlsx",
                                (dir / "tables" / (name + ".csv")).string(), "--outdir",
                                (dir / "xlsx").string()},
                               log))
            << log;
        const json book = Dump((dir / "xlsx" / (name + ".xlsx")).string());
        ASSERT_FALSE(book.is_discarded());
        int texts = 0;
        for (const auto& [sheet, cells] : book["cells"].items()) {
            for (const auto& [at, cell] : cells.items()) {
                EXPECT_NE(cell["t"], "f") << at << ": " << cell["v"];
                texts += cell["t"] == "s";
            }
        }
        EXPECT_GT(texts, 20);
    }
    // The apostrophes go again on the way back.
    const std::string back = (dir / "back.orn").string();
    ASSERT_EQ(Exec({"from-csv", (dir / "tables" / "scores.csv").string(), "-o", back}).code, 0);
    EXPECT_EQ(Exec({"scores", back}).out, Exec({"scores", orn}).out);
}
