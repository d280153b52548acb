/*
 * Checks one-line markup, in which & starts a token for a symbol, a subscript, a superscript or a
 * font change, and the format records of a browse document, on screen, on paper, in RTF and in
 * HTML. ParseMarkup cuts a line into parts; the measuring, drawing, printing and exporting
 * routines are compared with those parts, with the traces of a canvas or report, or with exact
 * output text. Order matters twice: fonts are registered in the TRTFState before RTF is written,
 * and a block is measured with the document's cursor on it. FooterHeight is shared state, so the
 * Blocks fixture resets it around its tests.
 */
#include "browse/contents.h"
#include "browse/markup.h"
#include "browse/rtftables.h"
#include "browse/table.h"
#include "browse/writers.h"
#include "fixtures.h"
#include "platform/canvas.h"
#include "platform/formats.h"
#include "platform/metrics.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orna;
using namespace orna::test;

namespace
{
using K = TMarkupPart::TKind;

// Turns parsed parts into one string, so that a mismatch shows the whole parse at once. A font
// part adds face, size, style letters and colour, as in "[font:word|Arial,12,B,255]"; a symbol
// part adds just its face.
std::string Describe(const std::vector<TMarkupPart>& Parts)
{
    std::string s;
    for (const TMarkupPart& p : Parts) {
        // Indexed by p.Kind, so the names must stand in the order of the TKind enumerators, and a
        // new kind needs a new entry here.
        static const char* names[] = {"plain", "font", "sub", "super", "symbol", "unknown"};
        s += std::string("[") + names[p.Kind] + ":" + p.Text;
        if (p.Kind == K::mpFont) {
            s += "|" + p.Font.Name + "," + std::to_string(p.Font.Size) + (p.Font.Bold ? ",B" : "") +
                 (p.Font.Italic ? ",I" : "") + (p.Font.Underline ? ",U" : "") + "," +
                 std::to_string(p.Font.Color);
        } else if (p.Kind == K::mpSymbol) {
            s += "|" + p.Font.Name;
        }
        s += "]";
    }
    return s;
}

// Returns copies of the text entries, in drawing order. The result therefore stays valid after the
// canvas trace is cleared for the next drawing.
std::vector<TCanvasTrace> Texts(const TCanvas& Canvas)
{
    std::vector<TCanvasTrace> out;
    for (const TCanvasTrace& t : Canvas.Trace()) {
        if (t.Kind == TCanvasTrace::ctText) {
            out.push_back(t);
        }
    }
    return out;
}

// The same filter for a report, whose trace may also hold entries of other kinds; indexes such as
// t[1] then count text pieces alone.
std::vector<TReportTrace> Texts(const TReport& Report)
{
    std::vector<TReportTrace> out;
    for (const TReportTrace& t : Report.Trace()) {
        if (t.Kind == TReportTrace::rtText) {
            out.push_back(t);
        }
    }
    return out;
}

// Size 10 is built into expected values below: sub- and superscripts drawn in this font come out
// at size 7.
const TFont kBody("Times New Roman", 10);
} // namespace

// A symbol name runs up to the next blank or &, and must match exactly, case included: "&Alpha"
// and "&alpha;" both give "?", the second because the semicolon counts as part of the name. The
// blank that ends a name stays in the following plain text.
TEST(Markup, WalkingALine)
{
    // Text after &sub, &super or a font's last % ends at a semicolon, which is swallowed, or at
    // the next &. A blank in a subscript cuts it short: "&subtwo words;x" keeps "two " and drops
    // "words". In the Courier New case the letters after &Font and the style letter Q are ignored.
    const struct {
        const char* Line;
        const char* Parts;
    } cases[] = {
        {"Soil&alpha erosion", "[plain:Soil][symbol:a|Symbol][plain: erosion]"},
        {"H&sub2;O", "[plain:H][sub:2][plain:O]"},
        {"x&super2;+1", "[plain:x][super:2][plain:+1]"},
        {"one & two", "[plain:one ][unknown:?][plain: two]"},
        {"&Font%Arial%12%B%255%word;rest", "[font:word|Arial,12,B,255][plain:rest]"},
        {"&Fontxyz%Courier New%9%IUQ%16711680%a b&c",
         "[font:a b|Courier New,9,I,U,16711680][unknown:?]"},
        {"&subtwo words;x", "[sub:two ][plain:x]"},
        {"&omega", "[symbol:w|Symbol]"},
        {"&sqr&Sigma", "[symbol:\xB2|Times New Roman][symbol:S|Symbol]"},
        {"&Alpha &alpha;", "[unknown:?][plain: ][unknown:?]"},
        {"a&&b", "[plain:a][unknown:?][unknown:?]"},
        {"trailing&", "[plain:trailing][unknown:?]"},
        {"no tokens; at all", "[plain:no tokens; at all]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Describe(ParseMarkup(c.Line)), c.Parts) << c.Line;
    }
    // With the second argument true, as for printing, && stands for one literal ampersand. Without
    // it the first & is an empty token and the second takes "b" as its name, so both read as "?".
    EXPECT_EQ(Describe(ParseMarkup("a&&b", true)), "[plain:a][plain:&][plain:b]");
    // Pins the size of the symbol table; adding or removing a symbol means changing this number
    // too.
    EXPECT_EQ(SymbolTable.size(), 36u);
}

TEST(Markup, AMalformedFontTokenReadsAsAnUnknownOneEverywhere)
{
    // Each line shows as its "?" form on screen, on paper, in RTF and in HTML.
    const struct {
        // The faults cover missing fields, sizes and colours that are not numbers, sizes outside 1
        // to 1638, and numbers too large for an int. A token with enough % fields is dropped
        // through its semicolon, so "x;y" leaves "?y".
        const char* Line;
        const char* Shown;
    } cases[] = {
        {"Trip to &Fontainebleau", "Trip to ?"},
        {"&Font%Arial%big%B%0%x;y", "?y"},
        {"&Font%Arial; y", "? y"},
        {"a &Font%Arial%12%%red%x;", "a ?"},
        {"&Font%Arial%%B%0%x;", "?"},
        {"&Font%Arial%0%%0%x;", "?"},
        {"&Font%Arial%1639%%0%x;", "?"},
        {"&Font%Arial%-12%%0%x;", "?"},
        {"&Font%Arial%12%%99999999999%x;", "?"},
        {"&Font%Arial%99999999999%%0%x;", "?"},
    };
    QImage image = WhiteImage(400, 60);
    TCanvas canvas(image);
    canvas.SetFont(kBody);
    TPdfReport pdf;
    TReport& r = *pdf.Report;
    r.SetFont(kBody);
    r.BeginDoc();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        int width = 0;
        // The expected width is the plain sum over the parts in the body font, which holds only
        // because none of them switches the font.
        for (const TMarkupPart& part : ParseMarkup(c.Line)) {
            EXPECT_NE(part.Kind, K::mpFont);
            width += canvas.TextWidth(part.Text);
        }
        EXPECT_EQ(MarkupTextWidth(canvas, c.Line), width);
        EXPECT_EQ(MarkupTextHeight(canvas, c.Line), canvas.TextHeight(c.Line));
        canvas.EnableTrace();
        MarkupTextOut(canvas, 0, 0, c.Line);
        std::string drawn;
        for (const TCanvasTrace& t : Texts(canvas)) {
            drawn += t.Text;
        }
        canvas.ClearTrace();
        EXPECT_EQ(drawn, c.Shown);
        double printWidth = 0;
        // Parsed with true, to match the way the print routines read a line.
        for (const TMarkupPart& part : ParseMarkup(c.Line, true)) {
            printWidth += r.TextWidth(part.Text);
        }
        EXPECT_NEAR(MarkupPrintWidth(r, c.Line), printWidth, 1e-9);
        EXPECT_DOUBLE_EQ(MarkupPrintHeight(r, c.Line), r.LineHeight());
        r.ClearTrace();
        // The vertical position comes before the horizontal one: this prints at 5 cm down and 2 cm
        // across.
        MarkupPrint(r, c.Line, 5.0, 2.0);
        std::string printed;
        for (const TReportTrace& t : Texts(r)) {
            printed += t.Text;
        }
        EXPECT_EQ(printed, c.Shown);

        // A new state for each line, so that the font and colour counts below cannot include
        // entries from an earlier case.
        TRTFState rtf;
        const TFont document("TimesNewRoman", 10);
        rtf.AddFont(document);
        RegisterMarkupFonts(c.Line, rtf);
        EXPECT_EQ(rtf.Fonts.Count(), 3) << "only Symbol and Times New Roman are added";
        EXPECT_EQ(rtf.Colors.Count(), 1);
        // Makes the document font the current one in rtf; the \f0 expected after the "?" is the
        // return to it.
        RTFFontCode(document, true, rtf);
        std::string expected = c.Shown;
        // In RTF the "?" is set between two switches to font 0, so "?y" becomes "\f0 ?\f0 y". The
        // blank after each \f0 ends the control word and is not text.
        expected.replace(expected.find('?'), 1, "\\f0 ?\\f0 ");
        EXPECT_EQ(MarkupToRTF(c.Line, rtf), expected);
        THTMLWriter html;
        MarkupToHTML(html, c.Line);
        EXPECT_EQ(html.Text(), c.Shown);
    }
    r.EndDoc();
    EXPECT_EQ(Describe(ParseMarkup("&Font%Arial%1638%%0%x;")), "[font:x|Arial,1638,0]")
        << "the largest size is still a font";
}

TEST(Markup, MeasuredAndDrawnOnACanvas)
{
    QImage image = WhiteImage(400, 60);
    TCanvas canvas(image);
    canvas.SetFont(kBody);
    canvas.EnableTrace();
    // Each piece is measured in the font it will be drawn in, since the width of a marked-up line
    // is the sum of its parts' widths, not the width of the raw string.
    const int wSoil = canvas.TextWidth("Soil");
    const int wRest = canvas.TextWidth(" erosion");
    canvas.SetFont(TFont("Symbol", 10));
    const int wAlpha = canvas.TextWidth("a");
    canvas.SetFont(kBody);

    const std::string line = "Soil&alpha erosion";
    EXPECT_EQ(MarkupTextWidth(canvas, line), wSoil + wAlpha + wRest);
    EXPECT_EQ(MarkupTextHeight(canvas, line), canvas.TextHeight(line));
    MarkupTextOut(canvas, 10, 5, line);
    auto t = Texts(canvas);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].X, 10);
    EXPECT_EQ(t[1].X, 10 + wSoil);
    EXPECT_EQ(t[1].Font.Name, "Symbol");
    EXPECT_EQ(t[1].Font.Size, 10);
    EXPECT_EQ(t[2].X, 10 + wSoil + wAlpha);
    EXPECT_EQ(t[0].Y, t[2].Y);
    EXPECT_EQ(canvas.Font(), kBody) << "the font is restored";
    EXPECT_EQ(canvas.TextAlign(), taLeft | taTop) << "and so is the alignment";

    canvas.ClearTrace();
    MarkupTextOut(canvas, 10, 30, "H&sub2;O x&super3;");
    t = Texts(canvas);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[1].Text, "2");
    EXPECT_EQ(t[1].Font, TFont("Times New Roman", 7));
    // Bottom-aligned text: a lower bottom moves the reduced text down by 7 / 2 pixels.
    const int bodyDescent = QFontMetrics(ToQFont(kBody), &image).descent();
    // Taken from the same image as the canvas uses, so that both metrics are for the same
    // resolution. The trace gives baselines, and a bottom-aligned baseline lies one descent above
    // the bottom.
    const int subDescent = QFontMetrics(ToQFont(TFont("Times New Roman", 7)), &image).descent();
    // The common bottom edge of the line, from the top passed to MarkupTextOut plus the line's
    // height. The subscript is set 3 pixels below it and the superscript 3 above, 7 / 2 in whole
    // numbers.
    const int bottom = 30 + MarkupTextHeight(canvas, "H&sub2;O x&super3;");
    EXPECT_EQ(t[0].Y, bottom - bodyDescent);
    EXPECT_EQ(t[1].Y, bottom + 3 - subDescent);
    EXPECT_EQ(t[2].Y, bottom - bodyDescent);
    EXPECT_EQ(t[2].Text, "O x");
    EXPECT_EQ(t[3].Y, bottom - 3 - subDescent);

    canvas.ClearTrace();
    const std::string fontLine = "&Font%Arial%16%B%255%Big;small";
    MarkupTextOut(canvas, 0, 0, fontLine);
    t = Texts(canvas);
    ASSERT_EQ(t.size(), 2u);
    TFont big("Arial", 16, true);
    big.Color = 255;
    EXPECT_EQ(t[0].Font, big);
    EXPECT_EQ(t[1].Font, kBody);
    canvas.SetFont(big);
    const int bigHeight = canvas.TextHeight("Big");
    const int bigWidth = canvas.TextWidth("Big");
    canvas.SetFont(kBody);
    // The line is as high as its tallest part, here the 16 point one, while the small text after
    // it adds only width.
    EXPECT_EQ(MarkupTextHeight(canvas, fontLine), bigHeight);
    EXPECT_EQ(MarkupTextWidth(canvas, fontLine), bigWidth + canvas.TextWidth("small"));
    // A list is as wide as its widest line, so the short "a" does not count; an empty list has
    // width 0.
    EXPECT_EQ(MarkupLinesWidth(canvas, {"a", fontLine}), MarkupTextWidth(canvas, fontLine));
    EXPECT_EQ(MarkupLinesWidth(canvas, {}), 0);
    EXPECT_EQ(MarkupTextWidth(canvas, "a&&b"), canvas.TextWidth("a") + 2 * canvas.TextWidth("?"));
}

// Looks at the pixels themselves, so it also holds if the traced positions and the real drawing
// should ever part ways.
TEST(Markup, SubscriptInkStandsLower)
{
    QImage image = WhiteImage(200, 60);
    {
        TCanvas canvas(image);
        canvas.SetFont(TFont("Times New Roman", 24));
        MarkupTextOut(canvas, 10, 5, "H&sub2;");
    }
    // Gives the lowest row with a dark pixel in columns X0 up to but not including X1, or -1 if
    // there is none. Rows count downwards, so a larger result means lower ink.
    auto inkBottom = [&](int X0, int X1) {
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = X0; x < X1; ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    bottom = y;
                }
            }
        }
        return bottom;
    };
    // Measuring happens on an image of its own, leaving the one under examination untouched.
    QImage probe = WhiteImage(10, 10);
    TCanvas measure(probe);
    measure.SetFont(TFont("Times New Roman", 24));
    // The column where the H ends and the subscript begins: the starting x of 10 plus the width of
    // the H at full size.
    const int split = 10 + measure.TextWidth("H");
    const int hBottom = inkBottom(10, split);
    const int subBottom = inkBottom(split, split + 20);
    // Stops the test if no H was drawn; otherwise the comparison would pass against -1 with no ink
    // to compare.
    ASSERT_GT(hBottom, 0);
    EXPECT_GT(subBottom, hBottom);
}

TEST(Markup, PrintedOnAReport)
{
    TPdfReport pdf;
    TReport& r = *pdf.Report;
    r.SetFont(kBody);
    r.BeginDoc();
    const double wH = r.TextWidth("H");
    r.SetFont(TFont("Times New Roman", 7));
    const double w2 = r.TextWidth("2");
    r.SetFont(kBody);
    r.ClearTrace();
    MarkupPrint(r, "H&sub2;O&pm", 5.0, 2.0);
    auto t = Texts(r);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_DOUBLE_EQ(t[0].X, 2.0);
    EXPECT_DOUBLE_EQ(t[0].Y, 5.0);
    EXPECT_NEAR(t[1].X, 2.0 + wH, 1e-9);
    // Half the reduced size, turned from points to centimetres: 7 / 72 * 2.54 * 0.5 is about 0.123
    // cm. Y grows down the page, so a subscript adds this and a superscript subtracts it.
    EXPECT_NEAR(t[1].Y, 5.0 + 7 / 72.0 * 2.54 * 0.5, 1e-9);
    EXPECT_EQ(t[1].Font, TFont("Times New Roman", 7));
    EXPECT_NEAR(t[2].X, 2.0 + wH + w2, 1e-9);
    EXPECT_DOUBLE_EQ(t[2].Y, 5.0);
    EXPECT_EQ(t[3].Font.Name, "Symbol");
    EXPECT_EQ(t[3].Text, "\xB1");
    // Printing leaves Y on the line's own baseline, whatever shifts the parts had, and X at the
    // end of the text, so more text can follow on the same line.
    EXPECT_DOUBLE_EQ(r.YPos(), 5.0);
    EXPECT_NEAR(r.XPos() - 2.0, MarkupPrintWidth(r, "H&sub2;O&pm"), 1e-9);
    EXPECT_EQ(r.Font(), kBody);

    r.ClearTrace();
    MarkupPrint(r, "x&super2;", 6.0, 1.0);
    t = Texts(r);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[1].Y, 6.0 - 7 / 72.0 * 2.54 * 0.5, 1e-9);
    r.EndDoc();

    // The print routines read && as one ampersand, so the width is that of "a&b" and not of two
    // question marks.
    EXPECT_NEAR(MarkupPrintWidth(r, "a&&b"), r.TextWidth("a&b"), 1e-9);
    const double lh = r.LineHeight();
    EXPECT_DOUBLE_EQ(MarkupPrintHeight(r, "plain"), lh);
    EXPECT_GT(MarkupPrintHeight(r, "a&Font%Arial%20%%0%big;"), 1.5 * lh);
    EXPECT_NEAR(MarkupLinesPrintWidth(r, {"ab", "abcd"}), r.TextWidth("abcd"), 1e-12);
}

TEST(Markup, PrintedPdfShowsTheSymbolsAsText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("markup.pdf"));
    {
        // The writer and report live in a scope of their own, so the PDF is complete on disk
        // before pdftotext opens it.
        QPdfWriter pdf(path);
        TReport report(pdf);
        report.BeginDoc();
        THuxFormatText line("Loss of &alpha diversity &leq 3 km&super2; in H&sub2;O");
        report.GotoXY(2, 4);
        line.Print(report);
        report.EndDoc();
    }
    QProcess p;
    // The "-" sends the extracted text to standard output. The test needs pdftotext on the path;
    // if it cannot be started, waitForFinished returns false and the test stops there.
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    EXPECT_TRUE(text.contains(QString::fromUtf8("α"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("≤"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Loss of"))) << text.toStdString();
}

// Fonts are numbered in order of registration: 0 is the document's font, 1 and 2 the faces that
// symbols use, 3 the Arial of the font token. "TimesNewRoman" and "Times New Roman" are different
// names and so get separate numbers.
TEST(Markup, RtfOfALine)
{
    TRTFState rtf;
    rtf.AddFont(TFont("TimesNewRoman", 10));
    RegisterMarkupFonts("a &Font%Arial%12%B%255%b; c", rtf);
    ASSERT_EQ(rtf.Fonts.Count(), 4);
    EXPECT_EQ(rtf.Fonts.Name(1), "Symbol");
    EXPECT_EQ(rtf.Fonts.Name(2), "Times New Roman");
    EXPECT_EQ(rtf.Fonts.Name(3), "Arial");
    EXPECT_EQ(rtf.Colors.ColorIndex(255), 1);
    RTFFontCode(TFont("TimesNewRoman", 10), true, rtf);

    const struct {
        const char* Line;
        const char* Rtf;
    } cases[] = {
        {"Soil&alpha erosion", "Soil\\f1 \\u945 a\\f0  erosion"},
        {"&leq&sqrt", "\\f1 \\u8804 \\'a3\\f0 \\f1 \\u8730 \\'d6\\f0 "},
        {"H&sub2;O", "H\\sub 2\\nosupersub O"},
        {"x&super2 y;z", "x\\super 2 \\nosupersub z"},
        {"m&sqr", "m\\f2 \\'b2\\f0 "},
        {"&pm5", "\\f0 ?\\f0 "},
        {"&pm 5", "\\f1 \\u177 \\'b1\\f0  5"},
        {"a &Font%Arial%12%B%255%b; c", "a \\f3 \\b \\i0 \\ul0 \\strike0 \\fs24 \\cf1 b\\f0 \\b0 "
                                        "\\i0 \\ul0 \\strike0 \\fs20 \\cf0  c"},
        {"{x} \\ y", "\\{x\\} \\\\ y"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MarkupToRTF(c.Line, rtf), c.Rtf) << c.Line;
    }

    // In a cell with a font of its own, every token returns to the cell's font.
    THuxCell cell;
    cell.SetFont(TFont("Arial", 8, true));
    cell.AppendLine("a &Font%Arial%12%B%255%b; c&alpha");
    cell.Width = 50;
    // Registers the cell's fonts before WriteRTF needs their numbers. Arial is already number 3,
    // and the size plays no part in that, so Arial 8 and Arial 12 share it.
    cell.CollectRTF(rtf);
    cell.WriteRTF(rtf);
    const std::string arial8 = "\\f3 \\b \\i0 \\ul0 \\strike0 \\fs16 \\cf0";
    // After the font token the cell's full font code is repeated; after the symbol, which changed
    // just the face, \f3 is enough. At the end the document's font is restored, so the cell's bold
    // does not run on into what follows.
    EXPECT_EQ(rtf.Lines.back(), arial8 + " \\qr a \\f3 \\b \\i0 \\ul0 \\strike0 \\fs24 \\cf1 b" +
                                    arial8 +
                                    "  c\\f1 \\u945 a\\f3 \\f0 \\b0 \\i0 \\ul0 \\strike0 "
                                    "\\fs20 \\cf0\\cell");
}

TEST(Markup, HtmlOfALine)
{
    // Colours keep red in the lowest byte, so 255 is written as FF0000. HTML entities are not
    // markup here: the & of "&lt;;c" ends the font text and starts an unknown token that takes the
    // rest. A lone & becomes "?", while < and quotes in plain text are escaped.
    const struct {
        const char* Line;
        const char* Html;
    } cases[] = {
        {"Soil&alpha erosion", "Soil<FONT FACE=\"Symbol\">&#945;</FONT> erosion"},
        {"H&sub2;O&super3", "H<sub>2</sub>O<sup>3</sup>"},
        {"&Font%Arial%12%B%255%b&lt;;c", "<FONT COLOR=\"FF0000\" FACE=\"Arial\" ><B>b</B></FONT>?"},
        {"&Font%Times New Roman%20%IUB%0%big;", "<FONT COLOR=\"000000\" FACE=\"Times New Roman\" "
                                                "SIZE=\"+2\" ><B><I><U>big</U></I></B></FONT>"},
        {"a<b & \"c\"", "a&lt;b ? &quot;c&quot;"},
        {"&sqr", "<FONT FACE=\"Times New Roman\">\xB2</FONT>"},
    };
    for (const auto& c : cases) {
        THTMLWriter f;
        MarkupToHTML(f, c.Line);
        EXPECT_EQ(f.Text(), c.Html) << c.Line;
    }
}

TEST(FormatText, IsOneMarkupLine)
{
    TPdfReport pdf;
    TReport& r = *pdf.Report;
    THuxContents doc;
    THuxFormatText line("a&Font%Arial%20%%0%Big;");
    r.BeginDoc();
    r.SetMarginLeft(2.5);
    r.GotoXY(7, 3);
    const double h = line.GetPrintHeight(r);
    line.Print(r);
    EXPECT_NEAR(r.YPos(), 3 + h, 1e-9);
    const auto t = Texts(r);
    ASSERT_GE(t.size(), 2u);
    // The last two text entries are the line's two parts, so this one is the "a". It stands at the
    // left margin of 2.5, not at the 7 that GotoXY set.
    EXPECT_DOUBLE_EQ(t[t.size() - 2].X, 2.5);
    // Brackets the limit by 0.01 cm on either side: the line fits as long as its whole print
    // height is left above the bottom.
    r.SetYPos(r.PrintableBottom() - h - 0.01);
    EXPECT_TRUE(line.FitsOnPage(r, doc));
    r.SetYPos(r.PrintableBottom() - h + 0.01);
    EXPECT_FALSE(line.FitsOnPage(r, doc));
    r.EndDoc();

    QImage image = WhiteImage(100, 100);
    TCanvas canvas(image);
    EXPECT_EQ(line.GetHeight(canvas), MarkupTextHeight(canvas, line.Line));
    // GetHeight also stores its result in the object, so this check relies on the call just before
    // it.
    EXPECT_EQ(line.Height, MarkupTextHeight(canvas, line.Line));
    TRTFState rtf;
    line.WriteRTF(rtf);
    ASSERT_EQ(rtf.Lines.size(), 1u);
    EXPECT_EQ(rtf.Lines[0].substr(rtf.Lines[0].size() - 4), "\\par");
}

// ---- format records ----

class Blocks : public ::testing::Test
{
protected:
    // FooterHeight is a global that takes room from the page. Clearing it before and after keeps
    // one test's footer out of the next.
    void SetUp() override { FooterHeight = 0; }
    void TearDown() override { FooterHeight = 0; }
    // BlockBegin, Lines text lines, BlockEnd.
    THuxFormat* AddBlock(int Lines, bool Closed = true)
    {
        // The document owns the record; the pointer handed back is for looking only and is valid
        // while Doc lives.
        THuxFormat* begin = Doc.BlockBegin();
        for (int i = 0; i < Lines; ++i) {
            Doc.AddText("line " + std::to_string(i));
        }
        if (Closed) {
            Doc.BlockEnd();
        }
        return begin;
    }
    THuxContents Doc;
    TPdfReport Pdf;
    // Refers into Pdf, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    TReport& R = *Pdf.Report;
};

TEST_F(Blocks, HeightIsThePrintHeightUpToTheEndAndTheCursorStays)
{
    THuxFormat* begin = Doc.BlockBegin();
    Doc.AddText("a");
    Doc.FontSet(TFont("Arial", 30));
    Doc.MarginLeft(3);
    auto table = std::make_unique<THuxTable>(2, 1);
    table->SetRowHeightCm(0, 1.0);
    table->SetRowHeightCm(1, 1.0);
    THuxTable* t = Doc.AddObject(std::move(table));
    Doc.BlockEnd();
    Doc.AddText("after");
    ASSERT_EQ(Doc.First(), begin);
    // Measured in the report's present font. The block's FontSet record is not applied while
    // measuring, so "a" counts as one line of this height and not of a 30 point one.
    const double lh = R.LineHeight();
    EXPECT_NEAR(begin->BlockHeight(R, Doc), lh + t->GetPrintHeight(R), 1e-9);
    EXPECT_EQ(Doc.Current(), begin);
}

TEST_F(Blocks, NotClosedBeforeAPageBreakAnotherBlockOrTheEnd)
{
    THuxFormat* a = AddBlock(2, false);
    Doc.PageBreak();
    THuxFormat* b = AddBlock(2, false);
    THuxFormat* c = AddBlock(1, false);
    Doc.First();
    // The value -1 means that no BlockEnd was met. The first block is stopped by the page break,
    // the second by the next BlockBegin and the third by the end of the list.
    EXPECT_EQ(a->BlockHeight(R, Doc), -1);
    EXPECT_EQ(Doc.Current(), a);
    // Brings the cursor onto the block before it is measured. The block must lie ahead, because
    // Next rests on the last object and the loop would otherwise go on for ever.
    while (Doc.Current() != b) {
        Doc.Next();
    }
    EXPECT_EQ(b->BlockHeight(R, Doc), -1);
    while (Doc.Current() != c) {
        Doc.Next();
    }
    EXPECT_EQ(c->BlockHeight(R, Doc), -1);
    EXPECT_EQ(Doc.Current(), c);
    R.SetYPos(R.MarginTop());
    EXPECT_FALSE(c->FitsOnPage(R, Doc)) << "an open block always asks for one new page";
}

TEST_F(Blocks, FitsWhereItStandsOrAsksForANewPage)
{
    THuxFormat* begin = AddBlock(3);
    Doc.First();
    const double lh = R.LineHeight();
    R.SetYPos(R.MarginTop());
    EXPECT_TRUE(begin->FitsOnPage(R, Doc));
    // Room for 3.5 lines holds the block of three, and 2.5 does not. With a footer of one line,
    // 3.5 shrinks to 2.5 and the block has to move.
    R.SetYPos(R.PrintableBottom() - 3.5 * lh);
    EXPECT_TRUE(begin->FitsOnPage(R, Doc));
    R.SetYPos(R.PrintableBottom() - 2.5 * lh);
    EXPECT_FALSE(begin->FitsOnPage(R, Doc));
    FooterHeight = lh;
    R.SetYPos(R.PrintableBottom() - 3.5 * lh);
    EXPECT_FALSE(begin->FitsOnPage(R, Doc)) << "the footer's room counts";
    for (const TFormatKind k : {fkBlockEnd, fkFontSet, fkPageBreak, fkMarginLeft, fkPortrait}) {
        EXPECT_TRUE(THuxFormat(k).FitsOnPage(R, Doc));
    }
}

TEST_F(Blocks, TallerThanAPagePrintsAtOnce)
{
    // About 30 cm of lines on a sheet 29.7 cm high. A new page could not hold the block either, so
    // it is told to start where it stands.
    const int lines = static_cast<int>(30 / R.LineHeight());
    THuxFormat* begin = AddBlock(lines);
    Doc.First();
    R.SetYPos(R.PrintableBottom() - 2 * R.LineHeight());
    EXPECT_TRUE(begin->FitsOnPage(R, Doc));
}

TEST(FormatRecord, PrintDrawAndRtf)
{
    TPdfReport pdf;
    TReport& r = *pdf.Report;
    r.BeginDoc();
    THuxFormat font(fkFontSet);
    font.Font = TFont("Arial", 14, true);
    font.Print(r);
    EXPECT_EQ(r.Font(), font.Font);
    THuxFormat margin(fkMarginLeft);
    margin.Length = 3.5;
    margin.Print(r);
    EXPECT_DOUBLE_EQ(r.MarginLeft(), 3.5);
    THuxFormat bottom(fkMarginBottom);
    bottom.Length = 2;
    bottom.Print(r);
    // The A4 height of 29.7 cm less the margin of 2. This has to be read before the landscape
    // record changes the height of the sheet.
    EXPECT_NEAR(r.PrintableBottom(), 27.7, 1e-9);
    THuxFormat(fkLandscape).Print(r);
    EXPECT_EQ(r.Orientation(), roLandscape);
    THuxFormat(fkPageBreak).Print(r);
    EXPECT_EQ(r.CurrentPage(), 2);
    THuxFormat(fkBlockBegin).Print(r);
    EXPECT_EQ(r.CurrentPage(), 2);
    r.EndDoc();

    QImage image = WhiteImage(10, 10);
    TCanvas canvas(image);
    EXPECT_EQ(font.GetHeight(canvas), 0);
    EXPECT_EQ(font.GetWidth(canvas), 0);
    EXPECT_TRUE(font.IsFormat());
    font.Draw(0, 0, canvas);
    EXPECT_EQ(canvas.Font(), font.Font);
    THuxFormat(fkPageBreak).Draw(0, 0, canvas);
    EXPECT_EQ(canvas.Font(), font.Font);

    TRTFState rtf;
    rtf.AddFont(TFont("TimesNewRoman", 10));
    rtf.AddFont(font.Font);
    font.WriteRTF(rtf);
    THuxFormat(fkBlockBegin).WriteRTF(rtf);
    // Only the font record wrote a line; BlockBegin leaves nothing in the RTF.
    ASSERT_EQ(rtf.Lines.size(), 1u);
    EXPECT_EQ(rtf.Lines[0], "\\f1 \\b \\i0 \\ul0 \\strike0 \\fs28 \\cf0");
    EXPECT_EQ(rtf.CurrentFontNumber, 1);
    EXPECT_EQ(rtf.CurrentFont, font.Font);
}

TEST(FormatRecord, HtmlFontChanges)
{
    THTMLWriter f;
    // Sizes are written relative to this font: Arial 14 gives "+2", and the third record, at the
    // base size of 10, gives "Normal".
    f.BaseFont = TFont("Times New Roman", 10);
    THuxFormat a(fkFontSet);
    a.Font = TFont("Arial", 14, true);
    a.WriteHTML(f);
    THuxFormat b(fkFontSet);
    b.Font = TFont("Arial", 14);
    b.Font.Italic = true;
    b.WriteHTML(f);
    THuxFormat c(fkFontSet);
    c.Font = TFont("Times New Roman", 10);
    c.Font.Color = clRed;
    c.WriteHTML(f);
    THuxFormat(fkPageBreak).WriteHTML(f);
    // Bold goes while the face stays: the FONT tag opened inside <B> closes with it and
    // opens again, so the tags nest.
    EXPECT_EQ(f.Text(),
              "<B><FONT FACE=\"Arial\" SIZE=\"+2\" >\n"
              "</FONT></B>\n<FONT FACE=\"Arial\" SIZE=\"+2\" ><I>\n"
              "</I></FONT>\n<FONT COLOR=\"FF0000\" FACE=\"Times New Roman\" Size=\"Normal\">\n");
    // The last record's FONT tag is still open at this point, and the nesting check would report
    // it as never closed.
    f.CloseFontTags();
    EXPECT_EQ(HtmlNestingProblems(f.Text()), "");
}

TEST(FormatRecord, HtmlOfADocumentNestsAndClosesEveryStyle)
{
    // Runs of font records that add and drop styles, keep or change the face, around
    // text and a table whose cells have fonts and markup of their own.
    THuxContents doc;
    TFont bold("Arial", 12, true);
    TFont boldItalic = bold;
    boldItalic.Italic = true;
    TFont italic("Arial", 12);
    italic.Italic = true;
    TFont struck("Courier New", 8);
    struck.StrikeOut = true;
    struck.Underline = true;
    TFont underlinedBold("Courier New", 8, true);
    underlinedBold.Underline = true;
    // Each step changes something different: italic is added, bold is dropped, the face changes
    // together with the styles, strike-out gives way to bold, and the first font comes back.
    for (const TFont& font : {bold, boldItalic, italic, struck, underlinedBold, bold}) {
        doc.FontSet(font);
        doc.AddText("text in " + font.Name);
        auto table = std::make_unique<THuxTable>(1, 2);
        table->HeadingCell(0)->AppendLine("a &Font%Arial%14%BI%255%b; c");
        table->HeadingCell(0)->SetFont(italic);
        table->ReadCell(0, 1)->SetFont(struck);
        table->ReadCell(0, 1)->AppendLine("x&sub2;");
        doc.AddObject(std::move(table));
        doc.AddObject(std::make_unique<THuxFormatText>("&Font%Arial%9%U%0%u; &alpha"));
    }
    const std::string html = DocumentHTML(doc);
    EXPECT_EQ(HtmlNestingProblems(html), "") << html;
    EXPECT_NE(html.find("</FONT></B>\n</BODY>"), std::string::npos)
        << "the last font's tags close at the end";
}
