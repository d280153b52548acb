/*
 * Checks the table and cell classes directly: how they refuse bad arguments, store sizes, format
 * numbers and measure their content for screen and paper. Sizes are stored as whole screen pixels,
 * at about 37.8 to the centimetre, so expected values are either rounded pixels or pixels
 * converted back. A THuxTable carries a second table for its heading, and many checks make sure
 * that both keep the same columns. Misuse does not throw but reports an internal error, which
 * TMessageCapture collects so that its exact wording and number can be compared.
 */
#include "browse/contents.h"
#include "browse/table.h"
#include "fixtures.h"
#include "platform/canvas.h"
#include "platform/formats.h"
#include "platform/metrics.h"

#include <functional>

#include <gtest/gtest.h>

using namespace orna;
using namespace orna::test;

namespace
{
THuxCell Number(double Value, int Decimals, bool Thousands = false)
{
    THuxCell c;
    c.SetValue(Value);
    c.Decimals = Decimals;
    c.Thousands = Thousands;
    return c;
}

QImage Picture(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

// The cell owns its picture. Picture cells have a size that does not depend on fonts, which lets
// the size tests use fixed numbers.
void MakePicture(THuxCell* Cell, int W, int H)
{
    Cell->CellType = ctcPicture;
    Cell->Picture = std::make_unique<QImage>(Picture(W, H));
}
} // namespace

TEST(Table, MisuseShowsOneInternalErrorAndChangesNothing)
{
    // Valid rows are 0 to 2 and columns 0 to 1, so most bad indexes lie just past an end. The
    // message names the routine that found the error, which for HeadingCell is ReadCell of the
    // base class.
    const struct {
        const char* Message;
        std::function<void(THuxTable&)> Misuse;
    } cases[] = {
        {"Internal Error: THuxBaseTable.ReadCell",
         [](THuxTable& t) { EXPECT_EQ(t.ReadCell(3, 0), nullptr); }},
        {"Internal Error: THuxBaseTable.ReadCell",
         [](THuxTable& t) { EXPECT_EQ(t.ReadCell(0, -1), nullptr); }},
        {"Internal Error: THuxBaseTable.SetColCount", [](THuxTable& t) { t.SetColCount(-1); }},
        {"Internal Error: THuxBaseTable.SetRowCount", [](THuxTable& t) { t.SetRowCount(-2); }},
        {"Internal Error: THuxBaseTable.DelCol", [](THuxTable& t) { t.DelCol(2); }},
        {"Internal Error: THuxBaseTable.SetColWidth", [](THuxTable& t) { t.SetColWidth(0, 0); }},
        {"Internal Error: THuxBaseTable.SetColWidth", [](THuxTable& t) { t.SetColWidth(2, 10); }},
        {"Internal Error: THuxBaseTable.SetColWidthCm",
         [](THuxTable& t) { t.SetColWidthCm(0, 0.0); }},
        {"Internal Error: THuxBaseTable.SetColWidthCm",
         [](THuxTable& t) { t.SetColWidthCm(5, 1.0); }},
        {"Internal Error: THuxBaseTable.SetRowHeightCm",
         [](THuxTable& t) { t.SetRowHeightCm(3, 1.0); }},
        {"Internal Error: THuxBaseTable.SetRowHeightCm",
         [](THuxTable& t) { t.SetRowHeightCm(0, -1.0); }},
        {"Internal Error: THuxTable.SetColAlignment",
         [](THuxTable& t) { t.SetColAlignment(2, caLeft); }},
        {"Internal Error: THuxTable.SetColDecimals", [](THuxTable& t) { t.SetColDecimals(-1, 2); }},
        {"Internal Error: THuxBaseTable.ReadCell",
         [](THuxTable& t) { EXPECT_EQ(t.HeadingCell(2), nullptr); }},
    };
    for (const auto& c : cases) {
        // A new table for each case, so that one misuse cannot hide the effect of another. The
        // width set here, 1.5 cm or 57 pixels, is a value that a wrongly accepted call would
        // disturb.
        THuxTable table(3, 2);
        table.SetColWidthCm(0, 1.5);
        TMessageCapture messages;
        c.Misuse(table);
        // Comparing the whole list also fails when one mistake is reported twice.
        EXPECT_EQ(messages.Errors, std::vector<std::string>{c.Message});
        EXPECT_EQ(table.RowCount(), 3);
        EXPECT_EQ(table.ColCount(), 2);
        EXPECT_EQ(table.HeadingTable().ColCount(), 2);
        EXPECT_EQ(table.ReadColWidth(0), 57);
        EXPECT_EQ(table.HeadingTable().ReadColWidth(0), 57);
        EXPECT_EQ(table.ReadRowHeight(0), 15);
    }
}

TEST(Table, CreateLimitsAndEmptyTables)
{
    TMessageCapture messages;
    // The limits are 5000 rows and 100 columns. One more is refused with a message and leaves a
    // table of 0 by 0, not one cut down to the limit.
    THuxBaseTable tooTall(5001, 3);
    THuxBaseTable tooWide(2, 101);
    EXPECT_EQ(messages.Errors, std::vector<std::string>(2, "Internal Error: THuxBaseTable.Create"));
    EXPECT_EQ(tooTall.RowCount(), 0);
    EXPECT_EQ(tooTall.ColCount(), 0);
    EXPECT_EQ(tooWide.ColCount(), 0);
    messages.Errors.clear();
    // Both limits at once are still accepted, and the last cell is reachable with the default
    // width of 50.
    THuxBaseTable edge(5000, 100);
    EXPECT_TRUE(messages.Errors.empty());
    EXPECT_EQ(edge.ReadCell(4999, 99)->Width, 50);
    EXPECT_EQ(edge.ReadCell(0, 0)->LineWidth, 0.0) << "table cells start with 0.0";
    EXPECT_EQ(THuxCell().LineWidth, -1.0);

    // Widths and heights are kept in the cells, so a table with columns but no rows has no width
    // to read. The question yields 0 and the message comes from ReadCell.
    THuxBaseTable noRows(0, 3);
    EXPECT_EQ(noRows.ReadRowHeight(0), 0);
    EXPECT_EQ(messages.Errors.back(), "Internal Error: THuxBaseTable.ReadRowHeight");
    EXPECT_EQ(noRows.ReadRowHeightCm(0), 0);
    EXPECT_EQ(noRows.ReadColWidth(1), 0);
    EXPECT_EQ(noRows.ReadColWidthCm(1), 0);
    EXPECT_EQ(messages.Errors.back(), "Internal Error: THuxBaseTable.ReadCell");
    // The opposite case: rows without columns. Here ReadColWidthCm itself refuses the index, and
    // the height is 0 since no cell holds one.
    THuxBaseTable noCols(2, 0);
    messages.Errors.clear();
    EXPECT_EQ(noCols.ReadColWidthCm(0), 0);
    EXPECT_EQ(messages.Errors,
              std::vector<std::string>{"Internal Error: THuxBaseTable.ReadColWidthCm"});
    EXPECT_EQ(noCols.TableHeightCm(), 0);
}

TEST(Table, RowsAndColumnsGrowAndShrink)
{
    THuxTable table(3, 2);
    table.ReadCell(2, 0)->SetValue(7);
    table.ReadCell(0, 0)->SetValue(1);
    table.SetRowCount(1);
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.ReadCell(0, 0)->Value, 1);
    table.SetRowCount(2);
    EXPECT_EQ(table.ReadCell(1, 0)->Value, NoValue) << "a dropped row does not come back";
    // New columns have to appear in the heading as well, or heading and body would no longer
    // match.
    table.SetColCount(4);
    EXPECT_EQ(table.HeadingTable().ColCount(), 4);
    EXPECT_NE(table.ReadCell(1, 3), nullptr);
    table.ReadCell(0, 1)->SetValue(11);
    table.DelCol(0);
    EXPECT_EQ(table.ColCount(), 3);
    EXPECT_EQ(table.HeadingTable().ColCount(), 3);
    // The value set in column 1 has moved to column 0, so deleting shifts the rest to the left.
    EXPECT_EQ(table.ReadCell(0, 0)->Value, 11);
}

TEST(Table, SizesAreStoredInScreenPixels)
{
    THuxTable table(2, 2);
    table.SetColWidthCm(0, 2.0);
    table.SetColWidthCm(1, 1.2);
    table.SetRowHeightCm(1, 0.6);
    table.SetHeadingHeightCm(1.4);
    // 2.0 cm is 75.6 pixels and is stored as 76; 1.2 cm is 45.4 and becomes 45. In the same way
    // 0.6 cm gives 23 and 1.4 cm gives 53.
    EXPECT_EQ(table.ReadColWidth(0), 76);
    EXPECT_EQ(table.ReadColWidth(1), 45);
    EXPECT_EQ(table.HeadingCell(1)->Width, 45);
    EXPECT_EQ(table.ReadCell(1, 1)->Height, 23);
    EXPECT_EQ(table.HeadingTable().ReadRowHeight(0), 53);
    EXPECT_NEAR(table.ReadColWidthCm(0), 76 / ScreenPixelsPerCm, 1e-12);
    // Totals add up the rounded pixels, 76 + 45 = 121, and not the centimetres asked for.
    EXPECT_NEAR(table.TableWidthCm(), 121 / ScreenPixelsPerCm, 1e-12);
    // The body rows alone: 15 by default and 23 as set. The heading's 53 pixels are not included.
    EXPECT_NEAR(table.TableHeightCm(), (15 + 23) / ScreenPixelsPerCm, 1e-12);
    THuxCell* heading = table.HeadingCell(0);
    heading->SetWidthCm(9.59);
    // 9.59 cm is 362.5 pixels less a little, so it rounds down to 362.
    EXPECT_EQ(heading->Width, 362);
    EXPECT_EQ(table.ReadCell(0, 0)->Width, 76) << "one cell, not the column";
}

TEST(Table, DrawingKeepsTheWholeTableHeight)
{
    THuxTable table(3, 2);
    table.CaptionLines = {"Caption"};
    table.HeadingCell(0)->AppendLine("Heading");
    QImage image(400, 300, QImage::Format_RGB32);
    TCanvas canvas(image);
    // Caption and heading are part of this height. Drawing handles these parts one after another
    // and must not leave the height of just one of them behind.
    const int whole = table.GetHeight(canvas);
    table.Draw(0, 0, canvas);
    EXPECT_EQ(table.Height, whole) << "the browse window lays out by the stored height";
    EXPECT_EQ(table.GetHeight(canvas), whole);
}

TEST(Cell, NumberTextAndDecimalHalves)
{
    // Each case gives the whole text and its halves before and from the decimal point. The halves
    // have to be cut from the rounded text: cutting -0.9996 first would give "-0" although the
    // text reads "-1.000".
    const struct {
        THuxCell Cell;
        const char* Text;
        const char* Integer;
        const char* Decimal;
    } cases[] = {
        {Number(-0.25, 2), "-0.25", "-0", ".25"},
        {Number(12.5, 3), "12.500", "12", ".500"},
        {Number(12.5, 0), "13", "13", ""},
        {Number(-3, 0), "-3", "-3", ""},
        {Number(0.75, 0), "1", "1", ""},
        // Halves of the number text: what rounds to -1 or to zero shows so when aligned too.
        {Number(-0.75, 0), "-1", "-1", ""},
        {Number(-0.9996, 3), "-1.000", "-1", ".000"},
        {Number(-0.00001, 3), "0.000", "0", ".000"},
        {Number(-0.25, 0), "0", "0", ""},
        {Number(-0.004, 2), "0.00", "0", ".00"},
        {Number(-1.25, 1), "-1.3", "-1", ".3"},
        {Number(2.675, 2), "2.68", "2", ".68"},
        {Number(1.005, 2), "1.01", "1", ".01"},
        {Number(1000000.07, 1), "1000000.1", "1000000", ".1"},
        {Number(1234.5, 2, true), "1,234.50", "1,234", ".50"},
        {Number(72, 0), "72", "72", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Cell.FormatValue(c.Cell.Value), c.Text) << c.Cell.Value;
        EXPECT_EQ(c.Cell.IntegerPart(), c.Integer) << c.Cell.Value;
        EXPECT_EQ(c.Cell.DecimalPart(), c.Decimal) << c.Cell.Value;
        EXPECT_EQ(c.Cell.IntegerPart() + c.Cell.DecimalPart(), c.Text) << "aligned as unaligned";
    }
    THuxCell exponent = Number(123456789.0, 2);
    exponent.UseExponent = true;
    // With two decimals 123456789 takes 12 characters, more than 8, and so switches to the
    // exponent form. 12.25 takes five and stays as it is.
    exponent.MaxLength = 8;
    EXPECT_EQ(exponent.FormatValue(exponent.Value), "1E+8");
    exponent.Value = 12.25;
    EXPECT_EQ(exponent.FormatValue(exponent.Value), "12.25");

    THuxCell text;
    text.AppendLine("3.14 m");
    // A text is split at its decimal point, and whatever follows the digits stays with the decimal
    // half. Without a point the whole text is the integer half.
    EXPECT_EQ(text.IntegerPart(), "3");
    EXPECT_EQ(text.DecimalPart(), ".14 m");
    THuxCell word;
    word.AppendLine("none");
    EXPECT_EQ(word.IntegerPart(), "none");
    EXPECT_EQ(word.DecimalPart(), "");
}

TEST(Cell, HalfWidthsNeedOneLine)
{
    QImage image = WhiteImage(10, 10);
    TCanvas canvas(image);
    TMessageCapture messages;
    THuxCell number = Number(12.5, 2);
    EXPECT_EQ(number.SizeOfIntegerPart(canvas), canvas.TextWidth("12"));
    EXPECT_EQ(number.SizeOfDecimalPart(canvas), canvas.TextWidth(".50"));
    number.SetFont(TFont("Arial", 20));
    canvas.SetFont(TFont("Arial", 20));
    const int big = canvas.TextWidth("12");
    // The canvas is put back to the default font, so the next call has to select the cell's own
    // font to reach the same width.
    canvas.SetFont(TFont());
    EXPECT_EQ(number.SizeOfIntegerPart(canvas), big) << "measured in the cell's font";
    EXPECT_EQ(canvas.Font(), TFont()) << "and the canvas font comes back";
    // A covered cell is hidden under a span. It takes no room, and asking for its size is no
    // error.
    number.JoinState = jsCovered;
    EXPECT_EQ(number.SizeOfDecimalPart(canvas), 0);
    EXPECT_TRUE(messages.Errors.empty());

    // There is no single decimal point in two lines, and none in a date. The result is 0, with a
    // message on screen; on paper the two lines give 0 without one.
    THuxCell twoLines;
    twoLines.AppendLines({"1.5", "2.5"});
    EXPECT_EQ(twoLines.SizeOfDecimalPart(canvas), 0);
    THuxCell date;
    date.CellType = ctcDate;
    EXPECT_EQ(date.SizeOfIntegerPart(canvas), 0);
    EXPECT_EQ(messages.Errors,
              (std::vector<std::string>{"Internal Error: THuxCell.SizeOfDecimalPart",
                                        "Internal Error: THuxCell.SizeOfIntegerPart"}));
    messages.Errors.clear();
    TPdfReport pdf;
    EXPECT_EQ(twoLines.SizeOfDecimalPartCm(*pdf.Report), 0) << "silent on paper";
    EXPECT_TRUE(messages.Errors.empty());
    EXPECT_EQ(date.SizeOfIntegerPartCm(*pdf.Report), 0);
    EXPECT_EQ(messages.Errors,
              std::vector<std::string>{"Internal Error: THuxCell.SizeOfIntegerPartCm"});
}

TEST(Cell, ContentSizes)
{
    QImage image = WhiteImage(10, 10);
    TCanvas canvas(image);
    const int h = canvas.TextHeight("x");
    THuxCell number = Number(12.5, 1);
    // 8 pixels are the two side margins of 4.
    EXPECT_EQ(number.ContentWidth(canvas), canvas.TextWidth("12.5") + 8);
    EXPECT_EQ(number.ContentHeight(canvas), h + 8);
    number.Alignment = caDecimal;
    number.DecimalWidth = 20;
    // With decimal alignment the shared width of the column's decimals, 20, counts instead of the
    // width of the cell's own ".5".
    EXPECT_EQ(number.ContentWidth(canvas), canvas.TextWidth("12") + 20 + 8);
    THuxCell empty;
    EXPECT_EQ(empty.ContentHeight(canvas), h + 8) << "no value, normal height";
    THuxCell text;
    text.AppendLines({"Soil", "erosion&alpha"});
    // Several lines get 2 extra pixels on screen where a single one gets 8. On paper the margin is
    // 8 in both cases, as checked below.
    EXPECT_EQ(text.ContentHeight(canvas), 2 * h + 2);
    // "&alpha" is markup for one character, the "a" of the Symbol font, so the expected width is
    // measured in two fonts and added.
    canvas.SetFont(TFont("Symbol", canvas.Font().Size));
    const int alpha = canvas.TextWidth("a");
    canvas.SetFont(TFont());
    EXPECT_EQ(text.ContentWidth(canvas),
              std::max(canvas.TextWidth("Soil"), canvas.TextWidth("erosion") + alpha) + 8);
    text.JoinState = jsCovered;
    EXPECT_EQ(text.ContentWidth(canvas), 0);
    THuxCell picture;
    MakePicture(&picture, 30, 20);
    EXPECT_EQ(picture.ContentWidth(canvas), 38);
    EXPECT_EQ(picture.ContentHeight(canvas), 28);

    TPdfReport pdf;
    TReport& r = *pdf.Report;
    const double margin = 8 / ScreenPixelsPerCm;
    EXPECT_NEAR(Number(5, 0).ContentHeightCm(r), r.LineHeight() + margin, 1e-12);
    THuxCell lines;
    lines.AppendLines({"a", "b", "c"});
    EXPECT_NEAR(lines.ContentHeightCm(r), 3 * r.LineHeight() + margin, 1e-12);
    EXPECT_NEAR(Number(5, 0).ContentWidthCm(r), r.TextWidth("5") + margin, 1e-12);
    EXPECT_NEAR(picture.ContentWidthCm(r), 38 / ScreenPixelsPerCm, 1e-12);
    // On paper the height of a picture has no margin, 20 and not 28, while its width keeps the 8
    // pixels.
    EXPECT_NEAR(picture.ContentHeightCm(r), 20 / ScreenPixelsPerCm, 1e-12);
}

TEST(Table, AutomaticRowHeightsAndColumnWidths)
{
    QImage image = WhiteImage(10, 10);
    TCanvas canvas(image);
    // Picture cells: content height = picture height + 8.
    const struct {
        int First, Second, Expected;
    } rows[] = {{2, 3, 12}, {2, 5, 15}, {5, 2, 15}, {4, 4, 14}};
    // The results match a running maximum: content higher than the height so far sets it to
    // content plus 2. For 2 and 3 the contents are 10 and 11: 10 gives 12, and 11 does not exceed
    // that. For 2 and 5, 13 exceeds 12 and gives 15.
    for (const auto& c : rows) {
        THuxBaseTable t(1, 2);
        MakePicture(t.ReadCell(0, 0), 5, c.First);
        MakePicture(t.ReadCell(0, 1), 5, c.Second);
        t.AutoRowHeights(canvas);
        EXPECT_EQ(t.ReadCell(0, 0)->Height, c.Expected) << c.First << "," << c.Second;
        EXPECT_EQ(t.ReadCell(0, 1)->Height, c.Expected);
    }
    const struct {
        int First, Second, Expected;
    } cols[] = {{2, 11, 20}, {2, 13, 31}, {20, 2, 38}};
    // The same with 10 added instead of 2: contents of 10 and 19 stay at 20, but 10 and 21 give
    // 31. The order of the cells can therefore matter.
    for (const auto& c : cols) {
        THuxBaseTable t(2, 1);
        MakePicture(t.ReadCell(0, 0), c.First, 5);
        MakePicture(t.ReadCell(1, 0), c.Second, 5);
        t.AutoColWidths(canvas);
        EXPECT_EQ(t.ReadColWidth(0), c.Expected) << c.First << "," << c.Second;
        EXPECT_EQ(t.ReadCell(1, 0)->Width, c.Expected);
    }
    TPdfReport pdf;
    THuxBaseTable t(2, 1);
    MakePicture(t.ReadCell(0, 0), 40, 5);
    MakePicture(t.ReadCell(1, 0), 76, 5);
    t.AutoColWidthsCm(*pdf.Report);
    EXPECT_EQ(t.ReadColWidth(0), 84) << "the widest content, no addition";
    t.AutoRowHeightsCm(*pdf.Report);
    // The picture height of 5 without margin, as a picture's paper height has none.
    EXPECT_EQ(t.ReadRowHeight(1), 5);
}

TEST(Table, DecimalWidthsOfAColumn)
{
    QImage image = WhiteImage(10, 10);
    TCanvas canvas(image);
    THuxTable table(3, 2);
    table.SetColAlignment(0, caDecimal);
    table.ReadCell(0, 0)->SetValue(1.5);
    table.ReadCell(0, 0)->Decimals = 1;
    table.ReadCell(1, 0)->SetValue(-20.125);
    // This cell has the longest decimals but two lines, so it is left out of the measuring. It
    // still receives the common width.
    table.ReadCell(2, 0)->AppendLines({"1.23456789", "two lines do not count"});
    table.ReadCell(0, 1)->SetValue(3.25);
    table.CalcDecimalWidths(canvas);
    const int widest = std::max(canvas.TextWidth(".5"), canvas.TextWidth(".125"));
    EXPECT_EQ(table.ReadCell(0, 0)->DecimalWidth, widest + 4);
    EXPECT_EQ(table.ReadCell(1, 0)->DecimalWidth, widest + 4);
    EXPECT_EQ(table.ReadCell(2, 0)->DecimalWidth, widest + 4);
    EXPECT_EQ(table.ReadCell(0, 1)->DecimalWidth, 0) << "not decimal-aligned";
    EXPECT_EQ(table.HeadingCell(0)->DecimalWidth, widest + 4)
        << "the heading takes the wider of the two";

    TPdfReport pdf;
    table.CalcDecimalWidthsCm(*pdf.Report);
    // Measured in centimetres, then stored in pixels like any other size, with the 4 pixels of
    // margin added after rounding.
    const int cm = RoundHalfEven(pdf.Report->TextWidth(".125") * ScreenPixelsPerCm) + 4;
    EXPECT_EQ(table.ReadCell(1, 0)->DecimalWidth, cm);
}

TEST(Table, JoinCellsSpansToTheRight)
{
    THuxBaseTable t(1, 4);
    // Cell 1 is not marked as covered but is taken in all the same: a span start always joins its
    // right neighbour. Then come the covered cells, so all four widths of 50 add up to 200.
    t.ReadCell(0, 0)->JoinState = jsSpanStart;
    t.ReadCell(0, 2)->JoinState = jsCovered;
    t.ReadCell(0, 3)->JoinState = jsCovered;
    t.JoinCells();
    EXPECT_EQ(t.ReadCell(0, 0)->Width, 200);
    EXPECT_EQ(t.ReadCell(0, 1)->Width, 0);
    EXPECT_EQ(t.ReadCell(0, 3)->Width, 0) << "a span may reach the last column";

    THuxBaseTable u(1, 4);
    u.ReadCell(0, 0)->JoinState = jsSpanStart;
    u.ReadCell(0, 3)->JoinState = jsCovered;
    u.JoinCells();
    // Cell 2 is not covered and ends the span at 50 + 50. The covered cell 3 behind it is not
    // reached and keeps its width.
    EXPECT_EQ(u.ReadCell(0, 0)->Width, 100) << "the neighbour, then only covered cells";
    EXPECT_EQ(u.ReadCell(0, 2)->Width, 50);
    EXPECT_EQ(u.ReadCell(0, 3)->Width, 50);
}

TEST(Table, ScreenAndPaperHeights)
{
    QImage image = WhiteImage(10, 10);
    TCanvas canvas(image);
    THuxTable table(2, 3);
    table.SetAutoSize(false);
    table.CaptionLines = {"Summary of scores"};
    table.SetRowHeightCm(0, 0.6);
    table.SetHeadingHeightCm(1.4);
    const int caption = canvas.TextHeight("S");
    // Caption, heading of 53, rows of 23 and 15, and two gaps of 4 pixels. The paper height below
    // has no such gaps.
    EXPECT_EQ(table.GetHeight(canvas), caption + 53 + (23 + 15) + 4 + 4);
    EXPECT_EQ(table.Height, table.GetHeight(canvas));
    EXPECT_EQ(table.GetWidth(canvas), std::max(150, canvas.TextWidth("Summary of scores")));
    TPdfReport pdf;
    TReport& r = *pdf.Report;
    EXPECT_NEAR(table.GetPrintHeight(r), r.LineHeight() + (53 + 23 + 15) / ScreenPixelsPerCm,
                1e-12);
    THuxContents doc;
    // No room is left at this position, and still the answer must be yes, or the table would be
    // moved as a whole.
    r.SetYPos(r.PrintableBottom());
    EXPECT_TRUE(table.FitsOnPage(r, doc)) << "a table breaks pages itself";
}

TEST(Table, ScreenLayoutSizesFromContentAndDropsSharedBorders)
{
    QImage image = WhiteImage(10, 10);
    TCanvas canvas(image);
    THuxTable table(2, 2);
    table.HeadingCell(0)->AppendLine("A rather long heading");
    table.HeadingCell(1)->AppendLine("B");
    table.ReadCell(0, 1)->AppendLine("a much longer body text than B");
    // Asking for the width triggers the pending layout, so the sizes and borders checked below
    // exist only after this call.
    const int w = table.GetWidth(canvas);
    EXPECT_FALSE(table.NeedsLayout);
    EXPECT_EQ(table.ReadColWidth(0), table.HeadingTable().ReadColWidth(0));
    // The heading is the wider part in column 0 and the body in column 1; both tables take the
    // wider. The sum is text, 8 pixels of margin and the 10 that automatic widths add on screen.
    EXPECT_EQ(table.ReadColWidth(0), canvas.TextWidth("A rather long heading") + 8 + 10);
    EXPECT_EQ(table.HeadingTable().ReadColWidth(1), table.ReadColWidth(1));
    EXPECT_EQ(w, table.ReadColWidth(0) + table.ReadColWidth(1));
    EXPECT_EQ(table.ReadCell(1, 0)->Borders, bdAll) << "first column keeps its lines";
    EXPECT_EQ(table.ReadCell(0, 1)->Borders, bdAll) << "first row keeps its lines";
    // Top and left lines are dropped because the cells above and to the left already draw them.
    EXPECT_EQ(table.ReadCell(1, 1)->Borders, bdBottom | bdRight);
}
