// The option report: tables, summary counts, wrapping and frames, on the real document.

#include "browse/contents.h"
#include "browse/markup.h"
#include "browse/table.h"
#include "browse/writers.h"
#include "platform/metrics.h"
#include "report/report.h"
#include "tests/browse/fixtures.h"
#include "tests/support/assessment.h"

#include <QApplication>
#include <QDate>
#include <gtest/gtest.h>

using namespace orna;
using orna::test::TMessageCapture;

namespace
{

using orna::test::Comp;

// Collects the tables in document order. First and Next move a position kept in the document
// itself, so this must not be called from inside another walk over the same document. The pointers
// still belong to the document and are good only while it lives.
std::vector<THuxTable*> Tables(THuxContents& doc)
{
    std::vector<THuxTable*> out;
    for (THuxBrowseObject* o = doc.First(); o; o = doc.Next()) {
        if (auto* t = dynamic_cast<THuxTable*>(o)) {
            out.push_back(t);
        }
    }
    return out;
}

// Joins a cell's lines with a bar, so that one string shows both the text and the breaks: the
// lines -108 and -72 would give "-108|-72". A cell without lines gives an empty string.
std::string CellText(THuxTable& t, int row, int col)
{
    const TStringList lines = t.ReadCell(row, col)->AsLines();
    std::string out;
    for (const auto& l : lines) {
        out += (out.empty() ? "" : "|") + l;
    }
    return out;
}

} // namespace

// The components are added as EO1, PC2, EO2, PC9. The PC table must still come before the EO one,
// with the rows inside each in the order of adding, and the types without components get no table.
TEST(OptionReport, TypeTablesInTypeOrderWithListOrderRows)
{
    TOption option;
    option.Title = "Option one";
    // Added out of type order and not adjacent by type.
    option.Components.Add(Comp(ctEO, "EO1", "Jobs", {2, 1, 1, 1, 1}));
    option.Components.Add(Comp(ctPC, "PC2", "Water", {3, -2, 3, 2, 2}));
    option.Components.Add(Comp(ctEO, "EO2", "Power", {4, 3, 3, 3, 3}));
    auto* missing = Comp(ctPC, "PC9", "Dust", {1, 1, 1, 1, 1});
    // The score is blanked after the component is made, which leaves the other four filled: the
    // row must show those and "N/A" only where the missing one matters.
    missing->Scores[2] = NotFilled;
    option.Components.Add(missing);

    THuxContents doc;
    SetupReportPage(doc, "/data/plan.orn");
    TOptionReport report(option);
    report.AddTables(doc);
    report.AddSummary(doc);
    const auto tables = Tables(doc);
    ASSERT_EQ(tables.size(), 3u); // PC, EO, summary
    EXPECT_EQ(tables[0]->CaptionLines, TStringList{"Physical and chemical components (PC)"});
    EXPECT_EQ(tables[1]->CaptionLines, TStringList{"Economical and operational components (EO)"});
    EXPECT_EQ(tables[2]->CaptionLines, TStringList{"Summary of scores"});

    THuxTable& pc = *tables[0];
    ASSERT_EQ(pc.RowCount(), 2);
    ASSERT_EQ(pc.ColCount(), 9);
    EXPECT_EQ(CellText(pc, 0, 0), "PC2");
    EXPECT_EQ(CellText(pc, 0, 1), "Water");
    // Columns 4 to 8 hold the five scores and column 2 the result: the first two multiplied by the
    // sum of the other three, here 3 * -2 * (3 + 2 + 2) = -42, and 4 * 3 * 9 = 108 for EO2 below.
    EXPECT_EQ(CellText(pc, 0, 2), "-42");
    EXPECT_EQ(CellText(pc, 0, 3), "-D");
    EXPECT_EQ(CellText(pc, 0, 5), "-2");
    // A missing score: "N/A" in its column and for ES and RB.
    EXPECT_EQ(CellText(pc, 1, 5), "N/A");
    EXPECT_EQ(CellText(pc, 1, 2), "N/A");
    EXPECT_EQ(CellText(pc, 1, 3), "N/A");
    EXPECT_EQ(CellText(pc, 1, 4), "1");
    THuxTable& eo = *tables[1];
    EXPECT_EQ(CellText(eo, 0, 0), "EO1");
    EXPECT_EQ(CellText(eo, 1, 0), "EO2");
    EXPECT_EQ(CellText(eo, 1, 2), "108");

    // Headings, alignment and the three framed column groups.
    EXPECT_EQ(pc.HeadingCell(0)->AsLines(), TStringList{"Components"});
    EXPECT_EQ(pc.HeadingCell(1)->LineCount(), 0u);
    EXPECT_EQ(pc.HeadingCell(8)->AsLines(), TStringList{"B3"});
    EXPECT_EQ(pc.HeadingCell(0)->Alignment, caCenter);
    EXPECT_EQ(pc.ReadCell(0, 1)->Alignment, caLeft);
    EXPECT_EQ(pc.ReadCell(0, 3)->Alignment, caCenter);
    EXPECT_EQ(pc.ReadCell(0, 6)->Alignment, caRight);
    // Only the outer edge of a group is drawn. Row 0 has top borders, row 1 bottom ones, and left
    // or right appears just at the group's first or last column, so cell (1, 5), inside the
    // scores, has a bottom border alone.
    EXPECT_EQ(pc.ReadCell(0, 0)->Borders, bdTop | bdLeft);
    EXPECT_EQ(pc.ReadCell(0, 1)->Borders, bdTop | bdRight);
    EXPECT_EQ(pc.ReadCell(1, 0)->Borders, bdBottom | bdLeft);
    EXPECT_EQ(pc.ReadCell(1, 5)->Borders, bdBottom);
    EXPECT_EQ(pc.ReadCell(0, 8)->Borders, bdTop | bdRight);
    EXPECT_EQ(pc.HeadingCell(4)->Borders, bdTop | bdBottom | bdLeft);
    EXPECT_NEAR(pc.ReadColWidthCm(1), 8.0, 0.05);
    // In HTML the "Components" heading spans the code and title columns.
    THTMLWriter html;
    pc.WriteHTML(html);
    const std::string& page = html.Text();
    const std::size_t heading = page.find("Components");
    ASSERT_NE(heading, std::string::npos);
    // Looks back from the heading to the start of its own cell, so that a COLSPAN in some other
    // cell cannot satisfy the check.
    const std::size_t cellStart = page.rfind("<TD", heading);
    EXPECT_NE(page.substr(cellStart, heading - cellStart).find("COLSPAN= \"2\""), std::string::npos)
        << page.substr(cellStart, heading - cellStart);
    const std::size_t rowEnd = page.find("</TR>", heading);
    int headingCells = 0;
    // Starts on the row tag, which counts as 0, then steps from cell to cell until the end of the
    // row. When no cell is left, find gives npos, which is past the end too. Nine columns with two
    // under one heading make 8 cells.
    for (std::size_t at = page.rfind("<TR>", heading); at < rowEnd; at = page.find("<TD", at + 1)) {
        headingCells += page.compare(at, 3, "<TD") == 0 ? 1 : 0;
    }
    EXPECT_EQ(headingCells, 8);
    EXPECT_NEAR(pc.ReadColWidthCm(0), 1.6, 0.05);

    // The missing score is not counted; the rest by type and band.
    EXPECT_EQ(report.ScoreCounts[1][2], 1);  // PC -D
    EXPECT_EQ(report.ScoreCounts[4][7], 1);  // EO A (ES 2)
    EXPECT_EQ(report.ScoreCounts[4][11], 1); // EO E
    EXPECT_EQ(report.ScoreCounts[5][2] + report.ScoreCounts[5][7] + report.ScoreCounts[5][11], 3);
    THuxTable& sum = *tables[2];
    // Row 0 names the classes, rows 1 to 4 are the types and row 5 the total; column 0 has the
    // labels and columns 1 to 11 the bands. A type without components keeps its row here, although
    // it has no table.
    EXPECT_EQ(sum.RowCount(), 6);
    EXPECT_EQ(sum.ColCount(), 12);
    EXPECT_EQ(CellText(sum, 0, 0), "Class");
    EXPECT_EQ(CellText(sum, 0, 6), "N");
    EXPECT_EQ(CellText(sum, 5, 0), "Total");
    EXPECT_EQ(CellText(sum, 2, 3), "0"); // BE row shows zeros
    EXPECT_EQ(CellText(sum, 1, 2), "1");
    EXPECT_EQ(sum.HeadingCell(1)->AsLines(), (TStringList{"-108", "-72"}));
    EXPECT_EQ(sum.HeadingCell(6)->AsLines(), (TStringList{"0", "0"}));
    EXPECT_EQ(sum.HeadingCell(0)->Borders, bdAll);
    EXPECT_EQ(sum.HeadingCell(1)->Borders, 7);
    EXPECT_EQ(sum.HeadingCell(5)->Borders, 3);
    EXPECT_EQ(sum.HeadingCell(11)->Borders, 11);
    EXPECT_EQ(sum.ReadCell(0, 0)->Borders, bdAll);
    EXPECT_EQ(sum.ReadCell(5, 0)->Borders, bdAll);
    EXPECT_EQ(sum.ReadCell(1, 0)->Borders, bdTop | bdLeft | bdRight);
    EXPECT_EQ(sum.ReadCell(5, 1)->Borders, bdTop | bdBottom | bdLeft);
}

TEST(OptionReport, EmptyOptionGivesHeadingAndZeroSummary)
{
    TOption option;
    option.Title = "Nothing";
    THuxContents doc;
    SetupReportPage(doc, "");
    TOptionReport report(option);
    report.AddTables(doc);
    report.AddSummary(doc);
    const auto tables = Tables(doc);
    ASSERT_EQ(tables.size(), 1u);
    // Rows 1 to 5 and columns 1 to 11 are the counts; row 0 and column 0 hold labels and are left
    // out.
    for (int row = 1; row <= 5; ++row) {
        for (int col = 1; col <= 11; ++col) {
            EXPECT_EQ(CellText(*tables[0], row, col), "0");
        }
    }
    const TStringList text = DocumentText(doc);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), "Nothing");
}

TEST(OptionReport, BandsOfBoundaryScores)
{
    // The bands mirror each other around 0, which is band 6: the bands of a score and its negative
    // add up to 12, as 71 in 10 and -71 in 2 do. Zero is a band to itself, since -1 already falls
    // in 5, and a missing score gives 0, outside the bands.
    const std::pair<int, int> cases[] = {{0, 6},   {-72, 1}, {71, 10}, {-71, 2},
                                         {72, 11}, {9, 7},   {-1, 5},  {NotFilled, 0}};
    for (auto [es, band] : cases) {
        EXPECT_EQ(BandIndex(es), band) << es;
    }
    EXPECT_EQ(BandText(1), "-E");
    EXPECT_EQ(BandText(6), "N");
    EXPECT_EQ(BandText(11), "E");
    // 0 and 12 lie just outside the bands on either side and give an empty text.
    EXPECT_EQ(BandText(0), "");
    EXPECT_EQ(BandText(12), "");
}

TEST(WrapText, LinesStayWithinTheLimit)
{
    const TFont font("TimesNewRoman", 10);
    const std::string fits = "Surface water";
    EXPECT_EQ(WrapText(fits, font, 7.8), TStringList{fits});
    EXPECT_TRUE(WrapText("", font, 7.8).empty());

    const std::string words = "Long term changes of the groundwater table under the irrigated "
                              "fields and in the wetlands downstream of the reservoir";
    const TStringList lines = WrapText(words, font, 7.8);
    ASSERT_GE(lines.size(), 2u);
    // The blank at a break is dropped from both lines, so joining the lines with one blank must
    // give back the words exactly.
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_LE(TextWidthCm(l, font), 7.8) << l;
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, words);

    // One word wider than the limit: broken with "-", continued in full.
    const std::string word(80, 'W');
    const TStringList broken = WrapText(word, font, 7.8);
    ASSERT_GE(broken.size(), 2u);
    std::string rest;
    for (std::size_t i = 0; i < broken.size(); ++i) {
        // Every piece but the last carries a "-" that is not part of the word; it has to be taken
        // off before the pieces are joined.
        if (i + 1 < broken.size()) {
            ASSERT_EQ(broken[i].back(), '-');
            rest += broken[i].substr(0, broken[i].size() - 1);
        } else {
            rest += broken[i];
        }
    }
    EXPECT_EQ(rest, word);
    // A limit narrower than one character still ends, one character per line.
    EXPECT_EQ(WrapText("abc", font, 0.01), (TStringList{"a-", "b-", "c-"}));
}

// The rule the lines follow, each prefix measured alone: WrapText finds the same breaks
// from one shaping of the text, where kerning, ligatures and accents move prefix ends.
TStringList WrapByMeasuringEveryPrefix(std::string Text, const TFont& Font, double Limit)
{
    TStringList lines;
    // Text is captured by reference, so the width is that of what is left after the lines already
    // cut off, not of the whole text.
    auto width = [&](std::size_t n) { return TextWidthCm(Text.substr(0, n), Font); };
    // A rest exactly as wide as the limit still fits and ends the loop, whereas below a prefix of
    // exactly that width already counts as too wide.
    while (width(Text.size()) > Limit) {
        // Halves the range to find a prefix that reaches the limit. The whole text is wider than
        // the limit, so hi always stands for a length that does reach it.
        std::size_t lo = 1, hi = Text.size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (width(mid) >= Limit)
                hi = mid;
            else
                lo = mid + 1;
        }
        // Halving relies on widths growing with every character, and kerning or a ligature can
        // make a longer prefix narrower. Stepping back catches a shorter prefix just before that
        // also reaches the limit.
        std::size_t n = lo;
        while (n > 1 && width(n - 1) >= Limit)
            --n;
        // The first n - 1 characters fit, so the last blank is looked for among them, at index n -
        // 2 or before. With "ab cd" and n = 5 it is found at 2, giving "ab" and leaving "cd". The
        // test on n keeps n - 2 from wrapping round.
        const std::size_t space = n >= 2 ? Text.rfind(' ', n - 2) : std::string::npos;
        if (space != std::string::npos) {
            lines.push_back(Text.substr(0, space));
            Text.erase(0, space + 1);
        } else {
            // At least one character is taken even when none fits; without that nothing would be
            // erased and the loop would never end. "abc" at 0.01 cm goes "a-", "b-", "c-". The
            // width that was measured is without the dash.
            const std::size_t take = std::max<std::size_t>(n - 1, 1);
            lines.push_back(Text.substr(0, take) + "-");
            Text.erase(0, take);
        }
    }
    // Nothing is left when the last piece was cut off above, and an empty text never had anything,
    // so neither adds an empty line.
    if (!Text.empty())
        lines.push_back(Text);
    return lines;
}

TEST(WrapText, BreaksAsMeasuringEveryPrefixAlone)
{
    // Each text strains the search in its own way: pairs that kern, letters that join into
    // ligatures, accented Windows-1252 bytes, plain words, one word too long for most limits, and
    // tabs with runs of blanks, where only the blank at a break disappears.
    const std::string texts[] = {
        "AVAVAV WAWAWA To Ty Yo LTA AWAY Vowel Tower Yacht LYVAT WAVY TAVERN AVATAR",
        "office affluent fluffier afflict waffle difficult offfield fjord flight",
        "Qualit\xe9 de l'eau \xe0 l'aval du barrage, caf\xe9s, \xe6thers \x96 \x93"
        "cit\xe9\x94",
        "Surface water quality downstream of the reservoir during the dry season",
        std::string(70, 'W') + " m",
        "a\tb\tc tabs and  two  spaces   between words of this title",
    };
    TFont italic("Arial", 9);
    italic.Italic = true;
    const TFont fonts[] = {TFont("TimesNewRoman", 10), TFont("TimesNewRoman", 14, true), italic};
    // Five limits, three fonts and six texts make 90 comparisons, from lines of a few characters
    // at 0.4 cm up to 17 cm.
    for (const double limit : {0.4, 1.5, 3.0, 7.8, 17.0}) {
        for (const TFont& font : fonts) {
            for (const std::string& text : texts) {
                EXPECT_EQ(WrapText(text, font, limit),
                          WrapByMeasuringEveryPrefix(text, font, limit))
                    << text << " at " << limit << " cm";
            }
        }
    }
}

TEST(WrapText, TheSameAfterTheWidthsHaveTurnedOver)
{
    // Past the cache's limit the oldest widths go; what comes back is measured again.
    const TFont font("TimesNewRoman", 10);
    const std::string title = "Breeding birds along the shore of the reservoir and the wetlands";
    const TStringList first = WrapText(title, font, 3.0);
    // The strings "w0" to "w59999" all differ, so each needs a width of its own, and together they
    // push out those of the title.
    for (int i = 0; i < 60000; ++i)
        TextWidthCm("w" + std::to_string(i), font);
    EXPECT_EQ(WrapText(title, font, 3.0), first);
    EXPECT_EQ(WrapText(title, font, 3.0), WrapByMeasuringEveryPrefix(title, font, 3.0));
}

TEST(WrapText, RowHeightFollowsTheTitleLines)
{
    TOption option;
    option.Components.AddSorted(Comp(ctSC, "SC1", "Short", {1, 1, 1, 1, 1}));
    option.Components.AddSorted(
        Comp(ctSC, "SC2",
             "Resettlement of the villages of Hallen and Upper Kaleth, with new houses, schools, "
             "roads and farmland for every family that has to move",
             {1, 1, 1, 1, 1}));
    option.Components.AddSorted(Comp(ctSC, "SC3", "", {1, 1, 1, 1, 1}));
    THuxContents doc;
    SetupReportPage(doc, "");
    TOptionReport report(option);
    // Has to exist before AddTables, so that an error reported while the rows are being laid out
    // is caught and found by the last check.
    TMessageCapture messages;
    report.AddTables(doc);
    THuxTable& t = *Tables(doc).at(0);
    // Wraps the title of SC2, at index 1 counted from 0, with the font and limit used for the
    // title column. Its three lines at 0.6 cm each give the 1.8 cm expected for the row.
    const auto lines = WrapText(option.Components.Items(1)->Title.str(), doc.DefaultFont, 7.8);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(t.ReadRowHeightCm(0), 0.6, 0.03);
    EXPECT_NEAR(t.ReadRowHeightCm(1), 1.8, 0.03);
    // An empty title has no lines and still takes one line's height.
    EXPECT_NEAR(t.ReadRowHeightCm(2), 0.6, 0.03);
    EXPECT_EQ(messages.Errors, std::vector<std::string>{});
}

TEST(FrameCells, OneOuterFrameNoInnerLines)
{
    THuxBaseTable t(3, 4);
    // The arguments after the table are first row, first column, last column, last row, so this
    // frames rows 0 to 2 of columns 1 to 3. Cells start with all four borders; inside the
    // rectangle those that are not on its edge are taken away.
    FrameCells(t, 0, 1, 3, 2);
    EXPECT_EQ(t.ReadCell(0, 0)->Borders, bdAll); // outside the rectangle
    EXPECT_EQ(t.ReadCell(0, 1)->Borders, bdTop | bdLeft);
    EXPECT_EQ(t.ReadCell(0, 2)->Borders, bdTop);
    EXPECT_EQ(t.ReadCell(1, 2)->Borders, 0);
    EXPECT_EQ(t.ReadCell(2, 3)->Borders, bdBottom | bdRight);
    FrameCells(t, 2, 0, 0, 2); // one cell: all four
    EXPECT_EQ(t.ReadCell(2, 0)->Borders, bdAll);
    FrameCells(t, 2, 1, 1, 1); // last row before the first: nothing
    // Still the left border from the first frame, which shows that the reversed rows changed
    // nothing.
    EXPECT_EQ(t.ReadCell(1, 1)->Borders, bdLeft);
}

TEST(ReportDocument, PageSetupAndOptionsSeparatedByPageBreaks)
{
    TEIA eia;
    for (int o = 1; o <= 3; ++o) {
        auto* option = new TOption;
        option->Title = "Option " + std::to_string(o);
        // One component gives each option one type table; with the summary that makes two tables
        // per option, and 6 in all for three options.
        option->Components.AddSorted(Comp(ctBE, "BE1", "Birds", {2, -1, 2, 2, 2}));
        eia.Options.Add(option);
    }
    auto doc = BuildReportDocument(eia, "/home/u/dam.orn");
    EXPECT_EQ(doc->PageHeader, TStringList{"ORNA - Orna Scoring Method"});
    ASSERT_EQ(doc->PageFooter.size(), 1u);
    EXPECT_TRUE(doc->PageFooter[0].ends_with("   /home/u/dam.orn"));
    // Day and month are written without leading zeros, so 5 March 2024 would be 5-3-2024 in the
    // footer.
    const QDate today = QDate::currentDate();
    const std::string date = std::to_string(today.day()) + "-" + std::to_string(today.month()) +
                             "-" + std::to_string(today.year());
    EXPECT_EQ(doc->PageFooter[0], date + "   /home/u/dam.orn");
    EXPECT_EQ(doc->DefaultFont, TFont("TimesNewRoman", 10));
    EXPECT_EQ(doc->PageHeaderFont, TFont("TimesNewRoman", 6));
    EXPECT_DOUBLE_EQ(doc->InitialLeftMargin, 2.0);
    EXPECT_EQ(Tables(*doc).size(), 6u);
    // The document: margin, then per option heading font, title, tables; page breaks
    // between options only.
    std::vector<TFormatKind> breaks;
    int pageBreaks = 0;
    // Holds the object visited last, so that after the loop it is the document's end, which must
    // close a block.
    THuxBrowseObject* last = nullptr;
    for (THuxBrowseObject* o = doc->First(); o; o = doc->Next()) {
        if (auto* f = dynamic_cast<THuxFormat*>(o); f && f->Kind == fkPageBreak) {
            ++pageBreaks;
        }
        last = o;
    }
    EXPECT_EQ(pageBreaks, 2);
    auto* end = dynamic_cast<THuxFormat*>(last);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->Kind, fkBlockEnd);
    // First puts the walk back to the start; the loop above has run it to the end.
    auto* first = dynamic_cast<THuxFormat*>(doc->First());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Kind, fkMarginLeft);
    const TStringList text = DocumentText(*doc);
    int headings = 0;
    for (const auto& line : text) {
        headings += line.rfind("Option ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(headings, 3);
}

int main(int argc, char** argv)
{
    // Qt can measure text only once the application object exists, so it is made before any test
    // runs and lives until they are done. The fixed 96 pixels per inch keeps widths and heights
    // from depending on the screen.
    QApplication app(argc, argv);
    SetScreenPixelsPerInch(96);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
