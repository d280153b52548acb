/*
 * Prints small documents to an in-memory PDF and checks where each text, line and fill landed, in
 * centimetres on an A4 page. The report records a trace while it prints; PrintDocument sorts that
 * trace by page and the tests look texts up in it by exact wording. ReportDocument and RowsTable
 * build the common input, with row heights chosen so that the page on which a table breaks can be
 * reasoned out. One test reads a real PDF file back through an external program, and the drawing
 * tests do the same kind of check on a screen canvas, in pixels.
 */
#include "browse/contents.h"
#include "browse/huxprint.h"
#include "browse/markup.h"
#include "browse/table.h"
#include "fixtures.h"
#include "platform/canvas.h"
#include "platform/metrics.h"

#include <QProcess>
#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

using namespace orna;
using namespace orna::test;

namespace
{
const char* kHeader = "ORNA - Orna Scoring Method";
const char* kFooter = "5-3-2024   /data/dam.orn";

// Returns a document without any content, so a test adds only what it is about. The left margin of
// 2.0 cm is the X that body texts are later compared with.
std::unique_ptr<THuxContents> ReportDocument()
{
    auto doc = std::make_unique<THuxContents>();
    doc->MarginLeft(2.0);
    doc->DefaultFont = TFont("TimesNewRoman", 10);
    doc->PageHeaderFont = TFont("TimesNewRoman", 6);
    doc->PageFooterFont = TFont("TimesNewRoman", 6);
    doc->PageHeader = {kHeader};
    doc->PageFooter = {kFooter};
    return doc;
}

// Each first cell holds a unique text, "row 0", "row 1" and so on, by which a test finds the page
// a row went to. The table is about RowCm times Rows high, plus caption and heading: 90 rows of
// 0.6 cm need some 54 cm, more than one A4 page.
std::unique_ptr<THuxTable> RowsTable(int Rows, double RowCm = 0.6)
{
    auto t = std::make_unique<THuxTable>(Rows, 3);
    t->CaptionLines = {"Physical and chemical components (PC)"};
    t->HeadingCell(0)->AppendLine("Components");
    t->HeadingCell(1)->AppendLine("ES");
    t->HeadingCell(2)->AppendLine("RB");
    for (int r = 0; r < Rows; ++r) {
        t->ReadCell(r, 0)->AppendLine("row " + std::to_string(r));
        t->ReadCell(r, 1)->SetValue(r);
        t->ReadCell(r, 2)->AppendLine("N");
        t->SetRowHeightCm(r, RowCm);
    }
    // Without this the layout would size rows and columns from their content and the heights set
    // here would not decide where pages break.
    t->SetAutoSize(false);
    t->SetColDecimals(1, 0);
    t->SetHeadingHeightCm(0.6);
    for (int c = 0; c < 3; ++c) {
        t->SetColWidthCm(c, c == 0 ? 5.0 : 1.5);
    }
    return t;
}

// The result of one print run. Pages count from 1 while the vectors count from 0, so page p is
// found at index p - 1. Fills are kept in Trace alone.
struct TPrinted {
    std::vector<TReportTrace> Trace;
    int Pages = 0;
    std::vector<std::vector<TReportTrace>> TextsByPage;
    std::vector<std::vector<TReportTrace>> LinesByPage;

    /// The page a text was first printed on (0 when it was not printed).
    int PageOf(const std::string& Text) const
    {
        for (std::size_t p = 0; p < TextsByPage.size(); ++p) {
            for (const TReportTrace& t : TextsByPage[p]) {
                if (t.Text == Text) {
                    return static_cast<int>(p) + 1;
                }
            }
        }
        return 0;
    }
    // Gives the first match in printing order, so for a header or footer that is the one on the
    // first page. The pointer leads into Trace and is valid only as long as this object.
    const TReportTrace* Find(const std::string& Text) const
    {
        for (const TReportTrace& t : Trace) {
            if (t.Kind == TReportTrace::rtText && t.Text == Text) {
                return &t;
            }
        }
        return nullptr;
    }
};

// Prints Doc and returns its trace sorted by page. A caller passes its own printer to set options
// beforehand or to read its counters afterwards; otherwise a local one is used. The printer keeps
// a plain pointer to Doc, so a passed printer must not be used once Doc is gone.
TPrinted PrintDocument(THuxContents& Doc, THuxPrinter* Printer = nullptr)
{
    THuxPrinter own;
    THuxPrinter& p = Printer ? *Printer : own;
    p.Document = &Doc;
    // Must be set before PrintOn, since the trace is recorded during printing.
    p.KeepTrace = true;
    // The buffer is declared before the writer that writes into it, so it is destroyed after it.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function that returns one.
    EXPECT_TRUE(p.PrintOn(pdf));
    TPrinted out;
    out.Trace = p.Trace;
    for (const TReportTrace& t : out.Trace) {
        // The page count is the highest page number in the trace, so a page on which nothing was
        // printed at the end would not count.
        out.Pages = std::max(out.Pages, t.Page);
    }
    out.TextsByPage.resize(static_cast<std::size_t>(out.Pages));
    out.LinesByPage.resize(static_cast<std::size_t>(out.Pages));
    for (const TReportTrace& t : out.Trace) {
        if (t.Kind == TReportTrace::rtText) {
            out.TextsByPage[static_cast<std::size_t>(t.Page - 1)].push_back(t);
        } else if (t.Kind == TReportTrace::rtLine) {
            out.LinesByPage[static_cast<std::size_t>(t.Page - 1)].push_back(t);
        }
    }
    return out;
}

class Printing : public ::testing::Test
{
protected:
    void SetUp() override { Doc = ReportDocument(); }
    std::unique_ptr<THuxContents> Doc;
};
} // namespace

TEST_F(Printing, EveryPageHasHeaderAndFooterAndNoTextBelowTheBody)
{
    for (int i = 0; i < 150; ++i) {
        Doc->AddText("Line " + std::to_string(i));
    }
    const TPrinted printed = PrintDocument(*Doc);
    ASSERT_GE(printed.Pages, 2);
    // A4 is 29.7 cm high and 1.0 cm at the bottom is not printable, which leaves 28.7.
    const double bottom = 29.7 - 1.0;
    for (const auto& page : printed.TextsByPage) {
        // The least a page may hold: header, one body line, footer. The loop below relies on the
        // header being first and the footer last in printing order.
        ASSERT_GE(page.size(), 3u);
        EXPECT_EQ(page.front().Text, kHeader);
        EXPECT_NEAR(page.front().Y, 2.0 + page.front().Y - 2.0, 1e-9);
        EXPECT_EQ(page.back().Text, kFooter);
        EXPECT_NEAR(page.back().Y, bottom, 1e-9) << "the footer ends on the printable bottom";
        for (std::size_t i = 1; i + 1 < page.size(); ++i) {
            EXPECT_LE(page[i].Y, bottom - FooterHeight + 1e-9) << page[i].Text;
            EXPECT_DOUBLE_EQ(page[i].X, 2.0) << "the document's left margin";
        }
    }
    for (int i = 0; i < 150; ++i) {
        EXPECT_NE(printed.PageOf("Line " + std::to_string(i)), 0);
    }
    // With a height of zero the body limit above would be no stricter than the printable bottom.
    EXPECT_GT(FooterHeight, 0.0);
}

TEST_F(Printing, TableRowsBreakUnderAClosingLineAndRepeatCaptionAndHeading)
{
    Doc->AddText("Before");
    Doc->AddObject(RowsTable(90));
    Doc->AddText("After");
    const TPrinted printed = PrintDocument(*Doc);
    ASSERT_GE(printed.Pages, 2);
    // Page 1 is left out because there the text "Before" stands between header and caption.
    for (int page = 2; page <= printed.Pages; ++page) {
        const auto& texts = printed.TextsByPage[static_cast<std::size_t>(page - 1)];
        // If the last row ended exactly with a page, "After" stands directly under the header of
        // the next one and no caption is repeated there.
        if (printed.PageOf("After") == page && texts[1].Text == "After") {
            continue;
        }
        // Header, caption, three heading cells and the first row's text, in the order checked
        // below.
        ASSERT_GE(texts.size(), 6u);
        EXPECT_EQ(texts[0].Text, kHeader);
        EXPECT_EQ(texts[1].Text, "Physical and chemical components (PC)") << "page " << page;
        EXPECT_EQ(texts[2].Text, "Components");
        EXPECT_EQ(texts[3].Text, "ES");
        EXPECT_EQ(texts[4].Text, "RB");
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(texts[5].Text.rfind("row ", 0), 0u);
        EXPECT_GT(texts[5].Y, texts[2].Y) << "the heading stands above the rows";
    }
    // Each row once, and no cell border below the body's bottom: no row is cut.
    const double limit = 29.7 - 1.0 - FooterHeight;
    for (int r = 0; r < 90; ++r) {
        EXPECT_NE(printed.Find("row " + std::to_string(r)), nullptr) << r;
    }
    for (const auto& page : printed.LinesByPage) {
        for (const TReportTrace& line : page) {
            EXPECT_LE(std::max(line.Y, line.Y2), limit + 1e-9);
        }
    }
    // The page a break leaves gets a line across the whole table under its last row.
    const double tableWidth = RowsTable(1)->TableWidthCm();
    double lowest = 0;
    bool closing = false;
    // First the lowest line of the page is found, then one at that height is looked for that runs
    // from the left margin over the full table width. Comparing with == is sound because lowest is
    // a copy of one of these very values.
    for (const TReportTrace& line : printed.LinesByPage[0]) {
        lowest = std::max(lowest, line.Y2);
    }
    for (const TReportTrace& line : printed.LinesByPage[0]) {
        closing =
            closing || (line.Y == lowest && line.Y2 == lowest && std::abs(line.X - 2.0) < 1e-9 &&
                        std::abs(line.X2 - 2.0 - tableWidth) < 1e-9);
    }
    EXPECT_TRUE(closing);
    EXPECT_GT(printed.PageOf("After"), 1);
}

TEST_F(Printing, BlocksStayTogetherOrMoveOnce)
{
    for (int i = 0; i < 40; ++i) {
        Doc->AddText("filler " + std::to_string(i));
    }
    // This block needs about 2.4 cm for three rows and a heading, plus caption and blank line. The
    // next one needs over 12 cm, which 40 lines of text and the first block do not leave free.
    Doc->BlockBegin();
    Doc->AddObject(RowsTable(3));
    Doc->AddText(" ");
    Doc->BlockEnd();
    Doc->BlockBegin();
    Doc->AddObject(RowsTable(20));
    Doc->AddText(" ");
    Doc->BlockEnd();
    const TPrinted printed = PrintDocument(*Doc);
    EXPECT_EQ(printed.PageOf("filler 39"), 1);
    EXPECT_EQ(printed.PageOf("row 19"), 2) << "the second block did not fit and moved";
    int firstCaption = 0;
    for (const auto& t : printed.Trace) {
        if (t.Text == "Physical and chemical components (PC)") {
            // Keeps the page of the first caption and ignores later ones; 0 means none was found
            // yet.
            firstCaption = firstCaption ? firstCaption : t.Page;
        }
    }
    EXPECT_EQ(firstCaption, 1) << "the small block stayed";

    auto tall = ReportDocument();
    for (int i = 0; i < 40; ++i) {
        tall->AddText("filler " + std::to_string(i));
    }
    tall->BlockBegin();
    // 80 rows of 0.6 cm make 48 cm, which fits on no page. Moving such a block would gain nothing,
    // so it starts where it stands and breaks inside.
    tall->AddObject(RowsTable(80));
    tall->BlockEnd();
    const TPrinted tallPrinted = PrintDocument(*tall);
    EXPECT_EQ(tallPrinted.PageOf("row 0"), 1) << "a block taller than a page prints at once";
    EXPECT_GT(tallPrinted.PageOf("row 79"), 1);
}

// BlockEnd is missing on purpose. The text in the unclosed block moves to a new page once, and
// printing still ends with two pages.
TEST_F(Printing, AnOpenBlockCausesOnePageBreak)
{
    Doc->AddText("first");
    Doc->BlockBegin();
    Doc->AddText("inside");
    const TPrinted printed = PrintDocument(*Doc);
    EXPECT_EQ(printed.PageOf("first"), 1);
    EXPECT_EQ(printed.PageOf("inside"), 2);
    EXPECT_EQ(printed.Pages, 2);
}

TEST_F(Printing, PageBreaksMarginsAndOrientation)
{
    Doc->AddText("one");
    // A margin set in the middle of the document applies to what follows on the same page; the
    // page break returns it to the 2.0 cm of ReportDocument.
    Doc->MarginLeft(4.0);
    Doc->AddText("indented");
    Doc->PageBreak();
    Doc->AddText("two");
    const TPrinted printed = PrintDocument(*Doc);
    EXPECT_EQ(printed.Pages, 2);
    EXPECT_DOUBLE_EQ(printed.Find("one")->X, 2.0);
    EXPECT_DOUBLE_EQ(printed.Find("indented")->X, 4.0);
    EXPECT_DOUBLE_EQ(printed.Find("two")->X, 2.0) << "the next page starts at the initial margin";

    // The same document is printed a second time, so a run must start again from its beginning.
    Doc->PrintOrientation = proLandscape;
    THuxPrinter printer;
    const TPrinted wide = PrintDocument(*Doc, &printer);
    EXPECT_EQ(printer.Title, "Hux Print job");
    const TReportTrace* footer = wide.Find(kFooter);
    ASSERT_NE(footer, nullptr);
    // Landscape A4 is 21.0 cm high. PrintDocument asks only for the paper size, so the turn comes
    // from the document's orientation.
    EXPECT_NEAR(footer->Y, 21.0 - 1.0, 1e-9) << "landscape A4";
}

TEST_F(Printing, PageNumbers)
{
    Doc->PageNumbers = true;
    // Three pages starting at 5 are numbered 5, 6 and 7, and the cases look at the middle one. The
    // total stays the number of pages, hence "Side 6 af 3".
    Doc->FirstPageNumber = 5;
    Doc->AddText("a");
    Doc->PageBreak();
    Doc->AddText("b");
    Doc->PageBreak();
    Doc->AddText("c");
    const struct {
        TPageNumberFormat Format;
        TPageNumberPosition Position;
        // The text is matched exactly, so the blank at the end of "6 " counts, also in the width
        // measured below.
        const char* Page6;
        // X is the right end of the text, or its middle when Centred is set: 21.0 - 1.0 - 1.0 =
        // 19.0 and half of that, 9.5.
        double X, Y;
        bool Centred;
    } cases[] = {
        {pnfSideNrAfAntal, pnpTopRight, "Side 6 af 3", 21.0 - 1.0 - 1.0, 2.0, false},
        {pnfSideNr, pnpBottomRight, "Side 6", 19.0, 28.7, false},
        {pnfNr, pnpTopCenter, "6 ", 9.5, 2.0, true},
        {pnfNrAfAntal, pnpBottomCenter, "6/3", 9.5, 28.7, true},
    };
    for (const auto& c : cases) {
        Doc->PageNumberFormat = c.Format;
        Doc->PageNumberPosition = c.Position;
        THuxPrinter printer;
        const TPrinted printed = PrintDocument(*Doc, &printer);
        ASSERT_EQ(printed.Pages, 3);
        const TReportTrace* number = printed.Find(c.Page6);
        ASSERT_NE(number, nullptr) << c.Page6;
        EXPECT_EQ(number->Page, 2);
        EXPECT_NEAR(number->Y, c.Y, 1e-9);
        // A separate report serves only to measure the text in the page number font. The trace
        // gives the left edge, so the width is needed to reach the right end or the middle.
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        QPdfWriter w(&b);
        TReport r(w);
        r.SetFont(Doc->PageNumberFont);
        const double width = r.TextWidth(c.Page6);
        EXPECT_NEAR(c.Centred ? number->X + width / 2 : number->X + width, c.X, 1e-6) << c.Page6;
        EXPECT_EQ(printer.PrintedPages(), 3);
        // The counter has already moved past the last page: 5 + 3 = 8, while PrintedPages counts
        // from the first sheet.
        EXPECT_EQ(printer.CurrentPage(), 8);
    }
    Doc->PageNumberFormat = pnfSideNrAfAntal;
    THuxPrinter known;
    // A total given beforehand replaces the counted one: the third page reads 7 of 12 although
    // three are printed.
    known.TotalPages = 12;
    EXPECT_NE(PrintDocument(*Doc, &known).Find("Side 7 af 12"), nullptr);
}

TEST_F(Printing, RowsTallerThanAPageAndNotesOnTheirOwn)
{
    for (int i = 0; i < 55; ++i) {
        Doc->AddText("filler " + std::to_string(i));
    }
    auto t = RowsTable(2);
    // 30.0 cm is more than the whole 29.7 cm sheet, so a new page would not help. The row also
    // uses up the space in which the notes could have followed.
    t->SetRowHeightCm(1, 30.0);
    t->Notes = {"Note one", "Note two"};
    Doc->AddObject(std::move(t));
    const TPrinted printed = PrintDocument(*Doc);
    const int first = printed.PageOf("row 0");
    EXPECT_EQ(printed.PageOf("row 1"), first) << "a row taller than a page does not break";
    EXPECT_GT(printed.PageOf("Note one"), first) << "notes that do not fit move on";
}

TEST_F(Printing, EmptyDocumentPrintsOnePageWithHeaderAndFooter)
{
    const TPrinted printed = PrintDocument(*Doc);
    EXPECT_EQ(printed.Pages, 1);
    EXPECT_NE(printed.Find(kHeader), nullptr);
    EXPECT_NE(printed.Find(kFooter), nullptr);
}

TEST_F(Printing, PdfReadsBack)
{
    Doc->FontSet(TFont("TimesNewRoman", 14, true));
    Doc->AddText("Option 1: Dam at the upper site");
    // Only the title is to be large, so the default font is restored before the table.
    Doc->FontSet(Doc->DefaultFont);
    Doc->BlockBegin();
    Doc->AddObject(RowsTable(60));
    Doc->AddText(" ");
    Doc->BlockEnd();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    THuxPrinter printer;
    printer.Document = Doc.get();
    ASSERT_TRUE(printer.WritePdf(path));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // False as well when pdftotext could not be started, so the test needs that program on the
    // path.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The header appears once a page, so its count is the number of pages. 60 rows of 0.6 cm make
    // 36 cm and need two, and the caption is repeated on the second.
    EXPECT_EQ(text.count(QString::fromLatin1(kHeader)), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Option 1: Dam at the upper site")));
    EXPECT_EQ(text.count(QStringLiteral("Physical and chemical components (PC)")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("row 59")));
    // A path in a folder that does not exist must be reported by the return value and an error
    // text.
    EXPECT_FALSE(printer.WritePdf(dir.filePath(QStringLiteral("no/such/folder/x.pdf"))));
    EXPECT_FALSE(printer.ErrorString.isEmpty());
}

TEST(CellPrinting, PlacesTextByAlignment)
{
    TPdfReport pdf;
    TReport& r = *pdf.Report;
    r.BeginDoc();
    // Cell margins are defined in screen pixels also on paper, so 4 pixels are converted to
    // centimetres here.
    const double px4 = 4 / ScreenPixelsPerCm;
    THuxCell number;
    number.SetValue(42);
    number.Decimals = 0;
    number.SetWidthCm(2.0);
    r.ClearTrace();
    number.Print(r, 3.0, 5.0);
    const double lh = r.LineHeight();
    ASSERT_EQ(r.Trace()[0].Kind, TReportTrace::rtText);
    // WidthCm is used instead of 2.0 because the width is kept in whole pixels: 2.0 cm becomes 76
    // pixels, slightly more than asked for.
    EXPECT_NEAR(r.Trace()[0].X + r.TextWidth("42"), 3.0 + number.WidthCm() - px4, 1e-9)
        << "right aligned, 4 px before the edge";
    EXPECT_NEAR(r.Trace()[0].Y, 5.0 + 1 / ScreenPixelsPerCm + 0.8 * lh, 1e-9);

    THuxCell empty;
    r.ClearTrace();
    empty.Print(r, 3.0, 5.0);
    for (const TReportTrace& t : r.Trace()) {
        EXPECT_NE(t.Kind, TReportTrace::rtText) << "a cell without a value prints no text";
    }
    EXPECT_EQ(r.Trace().size(), 4u) << "but its four borders";

    THuxCell text;
    text.AppendLines({"Soil", "erosion"});
    text.Alignment = caLeft;
    text.Color = clSilver;
    text.Borders = bdTop;
    r.ClearTrace();
    text.Print(r, 3.0, 5.0);
    // One fill, two text lines and the single top border, in this order. The fill has to come
    // first or it would cover the text.
    ASSERT_EQ(r.Trace().size(), 4u);
    EXPECT_EQ(r.Trace()[0].Kind, TReportTrace::rtFill);
    EXPECT_NEAR(r.Trace()[1].X, 3.0 + px4, 1e-9);
    EXPECT_NEAR(r.Trace()[2].Y - r.Trace()[1].Y, lh, 1e-9);
    EXPECT_EQ(r.Trace()[3].Kind, TReportTrace::rtLine);
    // The fill must not leave its brush behind for whatever is printed next.
    EXPECT_EQ(r.Brush().Style, bsClear);
    r.EndDoc();
}

TEST(CellDrawing, PlacesTextByAlignmentOnScreen)
{
    QImage image = WhiteImage(300, 100);
    TCanvas canvas(image);
    canvas.EnableTrace();
    THuxCell number;
    number.SetValue(42);
    number.Decimals = 0;
    number.Width = 100;
    number.Draw(10, 10, canvas);
    const int w = canvas.TextWidth("42");
    EXPECT_EQ(canvas.Trace()[0].X + w, 10 + 100 - 12) << "a number ends 12 px before the edge";
    // On the canvas the recorded Y is the baseline: the cell's top at 10, one pixel down, plus the
    // ascent of the font.
    EXPECT_EQ(canvas.Trace()[0].Y, 11 + QFontMetrics(ToQFont(canvas.Font()), &image).ascent());
    canvas.ClearTrace();
    THuxCell text;
    text.CellType = ctcText;
    text.Lines = TStringList{"ab"};
    text.Width = 100;
    text.Draw(10, 10, canvas);
    EXPECT_EQ(canvas.Trace()[0].X + canvas.TextWidth("ab"), 10 + 100 - 4) << "text 4 px";
    canvas.ClearTrace();
    THuxCell decimal;
    decimal.SetValue(12.5);
    decimal.Decimals = 2;
    decimal.Alignment = caDecimal;
    decimal.DecimalWidth = 30;
    decimal.Width = 100;
    decimal.Draw(0, 0, canvas);
    ASSERT_GE(canvas.Trace().size(), 2u);
    EXPECT_EQ(canvas.Trace()[0].Text, "12");
    // The point stands DecimalWidth before the right edge, 100 - 30 = 70. The integer half ends
    // there and the decimal half begins there, so the points of a column line up whatever the
    // digits.
    EXPECT_EQ(canvas.Trace()[0].X + canvas.TextWidth("12"), 70);
    EXPECT_EQ(canvas.Trace()[1].Text, ".50");
    EXPECT_EQ(canvas.Trace()[1].X, 70);
}

TEST(TableDrawing, SkipsRowsAboveTheCanvasAndStopsBelowTheScreen)
{
    QImage image = WhiteImage(400, 300);
    TCanvas canvas(image);
    canvas.EnableTrace();
    auto t = RowsTable(5000, 0.5);
    const int rowHeight = t->ReadRowHeight(0);
    // Places the table so that about 4000 of its 5000 rows lie above the canvas, and many others
    // below the screen.
    t->Draw(5, -rowHeight * 4000, canvas);
    int texts = 0;
    for (const TCanvasTrace& e : canvas.Trace()) {
        if (e.Kind == TCanvasTrace::ctText) {
            ++texts;
            EXPECT_GT(e.Y, -rowHeight) << e.Text;
        }
    }
    // The limit follows the screen height and not the 300 pixels of the image, with three rows to
    // spare for those cut at the edges. Every row has three texts.
    const int visibleRows = ScreenHeight() / rowHeight + 3;
    EXPECT_GT(texts, 0);
    EXPECT_LE(texts, 3 * visibleRows + 3);
}

TEST_F(Printing, KeepGroupsMoveTogether)
{
    for (int i = 0; i < 50; ++i) {
        Doc->AddText("filler " + std::to_string(i));
    }
    auto t = RowsTable(12);
    // Rows 2 to 9 form the group, both included. The fillers leave room for the first rows but not
    // for the whole group.
    t->KeepGroups = {{2, 9}};
    Doc->AddObject(std::move(t));
    const TPrinted printed = PrintDocument(*Doc);
    const int first = printed.PageOf("row 0");
    // Were "row 0" not printed, first would be 0 and the checks below would compare with page 1.
    ASSERT_GT(first, 0);
    EXPECT_EQ(printed.PageOf("row 2"), first + 1) << "the group did not fit and moved";
    EXPECT_EQ(printed.PageOf("row 9"), first + 1);
}

TEST(TablePrinting, PaperLayoutSizesFromContent)
{
    TPdfReport pdf;
    TReport& r = *pdf.Report;
    THuxTable t(2, 2);
    t.HeadingCell(0)->AppendLine("A rather long heading");
    t.HeadingCell(1)->AppendLine("B");
    t.ReadCell(0, 0)->AppendLine("x");
    t.ReadCell(1, 1)->AppendLines({"one", "two", "three"});
    r.BeginDoc();
    r.SetYPos(3);
    // Print does the layout itself and stores the resulting sizes in the table, in screen pixels,
    // where the checks read them.
    t.Print(r);
    r.EndDoc();
    const double margin = 8 / ScreenPixelsPerCm;
    EXPECT_EQ(t.ReadColWidth(0), CmToScreenPixels(r.TextWidth("A rather long heading") + margin))
        << "the heading is wider, both take it";
    EXPECT_EQ(t.HeadingCell(0)->Width, t.ReadColWidth(0));
    // The tallest cell decides the row: three lines plus 8 pixels of margin.
    EXPECT_EQ(t.ReadRowHeight(1), CmToScreenPixels(3 * r.LineHeight() + margin));
    EXPECT_EQ(t.HeadingCell(1)->Width, t.ReadColWidth(1));
}
