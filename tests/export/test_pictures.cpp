// Pictures, pictures with a line of text and embedded drawings: on a canvas, on report
// pages (traced and as real PDF), in RTF and in HTML with their GIF files.

#include "browse/contents.h"
#include "browse/huxprint.h"
#include "browse/objstream.h"
#include "browse/picture.h"
#include "browse/rtftables.h"
#include "browse/table.h"
#include "browse/writers.h"
#include "platform/canvas.h"
#include "platform/metrics.h"
#include "report/embeddeddrawing.h"
#include "report/export.h"
#include "tests/browse/fixtures.h"
#include "tests/export/drawings.h"
#include "tests/export/exportcheck.h"
#include "tests/support/files.h"

#include <QFile>
#include <QPainter>
#include <QPicture>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

using namespace orna;
using namespace orna::test;
namespace fs = std::filesystem;

namespace
{

// The 4-pixel gap in centimetres on a 96 ppi screen: 96 * 0.3937 is 37.795 pixels per centimetre,
// so 4 pixels are about 0.1058 cm. The expected paper positions below hold only while the screen
// resolution is 96.
const double Px4 = 4 / (96 * 0.39370078740157480316);

// The format has no alpha channel, so the colour lands in the picture fully opaque and a pixel
// check sees it unblended.
QImage Filled(int W, int H, QColor Color)
{
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Color);
    return image;
}

/// A canvas over a white image of the given resolution.
struct TImageCanvas {
    // Dpi is the resolution of the image, not of the screen. Tests pass 192 to see whether a size
    // follows the canvas or the screen. Tracing is switched on before anything is drawn, so the
    // trace holds the whole drawing.
    TImageCanvas(int W, int H, int Dpi = 96) : Image(WhiteImage(W, H, Dpi))
    {
        Canvas = std::make_unique<TCanvas>(Image);
        Canvas->EnableTrace();
    }
    // Ends the painting by destroying the canvas, then hands out the image. Canvas is null
    // afterwards, so a test must look at the trace and the canvas state before it calls this.
    QImage Done()
    {
        Canvas.reset();
        return Image;
    }
    // Declared before Canvas on purpose: members are destroyed in reverse order, so the canvas
    // stops painting before the image it paints on goes away.
    QImage Image;
    std::unique_ptr<TCanvas> Canvas;
};

/// A recorded graphic: a red rectangle filling its bounds.
QPicture RedGraphic()
{
    QPicture picture;
    QPainter p(&picture);
    p.fillRect(QRect(0, 0, 100, 50), Qt::red);
    p.end();
    return picture;
}

// Returns the first entry of the kind, in printing order; an empty Text accepts whatever text the
// entry has. The pointer leads into the caller's vector, so that vector must stay alive and
// unchanged while the result is used. Null means no match, which is why the callers assert before
// they dereference.
const TReportTrace* FindTrace(const std::vector<TReportTrace>& Trace, TReportTrace::TKind Kind,
                              const std::string& Text = {})
{
    for (const TReportTrace& t : Trace) {
        if (t.Kind == Kind && (Text.empty() || t.Text == Text)) {
            return &t;
        }
    }
    return nullptr;
}

// Prints the document through the real printer into a PDF in memory and keeps just the trace. The
// bytes are dropped with the buffer; tests that look at rendered pages use WritePdf and RenderPdf
// instead. The printer borrows Doc, so the same document can be printed again afterwards.
std::vector<TReportTrace> PrintTraced(THuxContents& Doc)
{
    THuxPrinter printer;
    printer.Document = &Doc;
    printer.KeepTrace = true;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    EXPECT_TRUE(printer.PrintOn(pdf));
    return printer.Trace;
}

// Fills a picture that already exists, such as the PicturePart inside a THuxPictureLine, where the
// constructor taking an image cannot be used. W, H and HSpace are centimetres.
void SetPicture(THuxPicture& Picture, QImage Bitmap, double W, double H, double HSpace = 0)
{
    Picture.Picture.Bitmap = std::move(Bitmap);
    Picture.ImageWidth = W;
    Picture.ImageHeight = H;
    Picture.HSpace = HSpace;
}

/// The bounding box of the red pixels of an image.
QRect RedBox(const QImage& Image)
{
    QRect box;
    for (int y = 0; y < Image.height(); ++y) {
        for (int x = 0; x < Image.width(); ++x) {
            const QRgb p = Image.pixel(x, y);
            // The limits leave room for the slightly changed colours of scaled or rendered edges,
            // so a pixel need not be pure red to count.
            if (qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80) {
                // Uniting with a null rectangle gives the other one, so the first red pixel starts
                // the box. An image without red returns an empty box.
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

using orna::test::ReadFile;

/// Width and height from a GIF file's logical screen descriptor.
std::pair<int, int> GifSize(const fs::path& P)
{
    const std::string b = ReadFile(P);
    // Ten bytes are needed: six of signature, two of width and two of height. A GIF89a file also
    // gives {-1, -1}, so a size check made with this function pins the variant the writer
    // produces.
    if (b.size() < 10 || b.compare(0, 6, "GIF87a") != 0) {
        return {-1, -1};
    }
    // Reads a little-endian 16-bit number. The casts to unsigned char matter where char is signed:
    // a byte of 200 would otherwise become -56 and spoil the sum. A width of 76 is stored as 76, 0
    // and reads as 76 + 0 * 256.
    auto u16 = [&b](std::size_t i) {
        return static_cast<unsigned char>(b[i]) | (static_cast<unsigned char>(b[i + 1]) << 8);
    };
    return {u16(6), u16(8)};
}

} // namespace

// ---- sizes ----

TEST(Picture, SizesFollowTheScreen)
{
    struct Case {
        double Ppi, HeightCm, WidthCm;
        int Height, Width;
    };
    // 3 cm on a 96 ppi screen: 113 pixels and the 4-pixel gap below.
    for (const Case c : {Case{96, 3, 2, 117, 76}, Case{120, 3, 2, 146, 94}, Case{96, 0, 0, 4, 0}}) {
        // Pixels are centimetres * ppi / 2.54, rounded. At 96 ppi 2 cm give 75.6, so 76; at 120
        // ppi 3 cm give 141.7, so 142 and with the gap 146, while 2 cm give 94.5 minus a little,
        // so 94. An empty size still takes the gap in height, but nothing in width.
        SetScreenPixelsPerInch(c.Ppi);
        THuxPicture picture(Filled(5, 5, Qt::red), c.WidthCm, c.HeightCm);
        TCanvas canvas;
        EXPECT_EQ(picture.GetHeight(canvas), c.Height) << c.Ppi;
        // GetHeight also stores its result in the object, so Height is valid only after a call for
        // the current resolution.
        EXPECT_EQ(picture.Height, c.Height);
        EXPECT_EQ(picture.GetWidth(canvas), c.Width);
        TPdfReport r;
        EXPECT_DOUBLE_EQ(picture.GetPrintWidth(*r.Report), c.WidthCm);
        EXPECT_DOUBLE_EQ(picture.GetPrintHeight(*r.Report), c.HeightCm + 4 / ScreenPixelsPerCm);
    }
    // The screen resolution is shared by the whole test process. Later tests count on 96 ppi, for
    // instance when they expect 38 pixels for 1 cm.
    SetScreenPixelsPerInch(96);
}

// ---- screen ----

TEST(Picture, DrawsBitmapOrGraphicStretchedIntoItsSlot)
{
    THuxPicture picture(Filled(10, 10, Qt::red), 1.0, 0.5, 0.5);
    TImageCanvas c(200, 100);
    picture.Draw(10, 20, *c.Canvas);
    ASSERT_EQ(c.Canvas->Trace().size(), 1u);
    const TCanvasTrace& t = c.Canvas->Trace()[0];
    EXPECT_EQ(t.Kind, TCanvasTrace::ctImage);
    // HSpace of 0.5 cm is 19 pixels, so the slot starts at 10 + 19 = 29 and ends at 29 + 38 = 67;
    // down it runs from 20 to 39. X2 and Y2 lie one past the last painted pixel, as the 38 x 19
    // box of red pixels shows. The QRect built from corners serves just to compare four numbers at
    // once.
    EXPECT_EQ(QRect(QPoint(t.X, t.Y), QPoint(t.X2, t.Y2)), QRect(QPoint(29, 20), QPoint(67, 39)));
    EXPECT_EQ(RedBox(c.Done()), QRect(29, 20, 38, 19));

    // A graphic fills the same slot on a canvas of twice the resolution: the slot is in
    // screen pixels, and the graphic's own resolution scaling is taken back.
    THuxPicture graphic;
    graphic.Picture.Graphic = RedGraphic();
    graphic.ImageWidth = 2;
    graphic.ImageHeight = 1;
    TImageCanvas hi(200, 100, 192);
    graphic.Draw(10, 20, *hi.Canvas);
    EXPECT_EQ(RedBox(hi.Done()), QRect(10, 20, 76, 38));
}

TEST(PictureLine, DrawPlacesTextAndPictureByTextFirst)
{
    THuxPictureLine line;
    SetPicture(line.PicturePart, Filled(4, 4, Qt::red), 2, 1, 0.5);
    line.TextPart.Text = "Caption";
    line.Gap = 2;

    // With the text first, Draw puts the text at X and overwrites the picture's HSpace with Gap,
    // here 2 cm or 76 pixels. That change stays in the object.
    line.TextFirst = 1;
    TImageCanvas first(400, 100);
    line.Draw(10, 5, *first.Canvas);
    EXPECT_DOUBLE_EQ(line.PicturePart.HSpace, 2) << "the picture stands Gap to the right";
    const TCanvasTrace* image = nullptr;
    const TCanvasTrace* text = nullptr;
    // Sorts the entries into image and anything else, so the drawing is expected to trace nothing
    // but the picture and its caption. Of several entries of a sort the last one wins.
    for (const TCanvasTrace& t : first.Canvas->Trace()) {
        (t.Kind == TCanvasTrace::ctImage ? image : text) = &t;
    }
    ASSERT_TRUE(image && text);
    EXPECT_EQ(image->X, 10 + 76);
    EXPECT_EQ(text->X, 10);

    line.TextFirst = 0;
    // The drawing before left HSpace at 2. It has to be set back, because with the picture first
    // HSpace is again the picture's own offset: 0.5 cm, 19 pixels. The text then stands Gap, 76
    // pixels, from X, not from the picture's right edge.
    line.PicturePart.HSpace = 0.5;
    TImageCanvas second(400, 100);
    line.Draw(10, 5, *second.Canvas);
    for (const TCanvasTrace& t : second.Canvas->Trace()) {
        (t.Kind == TCanvasTrace::ctImage ? image : text) = &t;
    }
    EXPECT_EQ(image->X, 10 + 19);
    EXPECT_EQ(text->X, 10 + 76);

    const int textHeight = second.Canvas->TextHeight("Caption");
    // The gap counts twice when the picture is the taller part: 38 + 4 is the picture's own
    // height, and the line adds another 4 below, which makes 46.
    EXPECT_EQ(line.GetHeight(*second.Canvas), std::max(38 + 4, textHeight) + 4);
    EXPECT_EQ(line.Height, line.GetHeight(*second.Canvas));
    EXPECT_EQ(line.GetWidth(*second.Canvas), 76 + second.Canvas->TextWidth("Caption") + 4);
}

// ---- paper ----

TEST(Picture, PrintsAtTheMarginAndMovesBelow)
{
    TMessageCapture messages;
    TPdfReport r;
    r.Report->SetYPos(5);
    THuxPicture picture(Filled(10, 10, Qt::red), 2, 3, 0.5);
    picture.Print(*r.Report);
    const TReportTrace* t = FindTrace(r.Report->Trace(), TReportTrace::rtImage);
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(t->X, r.Report->MarginLeft() + 0.5);
    EXPECT_DOUBLE_EQ(t->Y, 5);
    EXPECT_DOUBLE_EQ(t->X2, r.Report->MarginLeft() + 2.5);
    EXPECT_DOUBLE_EQ(t->Y2, 8);
    // The picture ends at 5 + 3 = 8 cm, and the position moves on by the gap as well. HSpace
    // shifts the picture sideways without making it narrower.
    EXPECT_NEAR(r.Report->YPos(), 8 + Px4, 1e-12);
    EXPECT_TRUE(messages.Infos.empty());
}

TEST(Picture, WithoutBitmapSaysEmptyAndPrintsItsGraphic)
{
    TMessageCapture messages;
    THuxContents doc;
    auto picture = std::make_unique<THuxPicture>();
    picture->Picture.Graphic = RedGraphic();
    picture->ImageWidth = 4;
    picture->ImageHeight = 2;
    picture->HSpace = 1;
    doc.AddObject(std::move(picture));
    QTemporaryDir dir;
    THuxPrinter printer;
    printer.Document = &doc;
    ASSERT_TRUE(printer.WritePdf(dir.filePath("g.pdf")));
    // The message does not stop the printing: it comes for the missing bitmap, and the graphic is
    // still expected on the page.
    EXPECT_EQ(messages.Infos, std::vector<std::string>{"Empty"});

    // On the 600 dpi page the graphic fills its 4 x 2 cm, 1 cm right of the 1 cm margin.
    const std::vector<QImage> pages = RenderPdf(dir.filePath("g.pdf"), 100);
    ASSERT_EQ(pages.size(), 1u);
    const QRect red = RedBox(pages[0]);
    const double dpc = 100 / 2.54;
    // The tolerance of 1.5 pixels, about 0.4 mm at 100 dpi, covers rounding at the rendered edges.
    EXPECT_NEAR(red.left(), 2 * dpc, 1.5);
    EXPECT_NEAR(red.width(), 4 * dpc, 1.5);
    EXPECT_NEAR(red.height(), 2 * dpc, 1.5);
}

TEST(Picture, PagingByTheRoomLeft)
{
    struct Case {
        const char* Name;
        int LinesBefore;
        double HeightCm;
        int Page; ///< page the picture prints on
        bool AtTextPosition;
    };
    // An A4 page is 29.7 cm high. After 40 lines of a 10 point font 20 cm no longer fit, though
    // they would on an empty page; 31 cm fit on no page, so a page break would gain nothing.
    for (const Case c : {
             Case{"fits", 3, 5, 1, true},
             // Fits an empty page but not the lines left: the next page, at its top.
             Case{"moves", 40, 20, 2, false},
             // Taller than the paper: where it stands, without a page break.
             Case{"taller than a page", 3, 31, 1, true},
         }) {
        THuxContents doc;
        doc.DefaultFont = TFont("TimesNewRoman", 10);
        doc.PageFooter = {"footer"};
        for (int i = 0; i < c.LinesBefore; ++i) {
            doc.AddText("line " + std::to_string(i));
        }
        doc.AddObject(std::make_unique<THuxPicture>(Filled(4, 4, Qt::red), 3, c.HeightCm));
        doc.AddText("after");
        const std::vector<TReportTrace> trace = PrintTraced(doc);
        const TReportTrace* image = FindTrace(trace, TReportTrace::rtImage);
        const TReportTrace* last =
            FindTrace(trace, TReportTrace::rtText, "line " + std::to_string(c.LinesBefore - 1));
        const TReportTrace* after = FindTrace(trace, TReportTrace::rtText, "after");
        ASSERT_TRUE(image && last && after) << c.Name;
        EXPECT_EQ(image->Page, c.Page) << c.Name;
        if (c.AtTextPosition) {
            // A text line moves down one line height before it writes and leaves the position at
            // its own Y. A picture starts at that position, so its top equals the last line's Y.
            // On a new page this puts a picture above the place where the first line would stand.
            EXPECT_DOUBLE_EQ(image->Y, last->Y) << c.Name;
        } else {
            const TReportTrace* first = FindTrace(trace, TReportTrace::rtText, "line 0");
            EXPECT_LT(image->Y, first->Y) << c.Name << ": the top of the new page's body";
        }
        EXPECT_DOUBLE_EQ(image->Y2 - image->Y, c.HeightCm);
        // Positions can be compared just within one page; after the 31 cm picture the next line
        // may stand on a later one.
        if (after->Page == image->Page) {
            EXPECT_GT(after->Y, image->Y2 + Px4) << c.Name << ": the next line comes below";
        }
    }
}

// The lines left reach the printable bottom, the footer stands above it: a picture that
// would run into the footer lines goes to the next page.
TEST(Picture, RoomLeftStopsAtTheFooter)
{
    TPdfReport r;
    THuxPicture picture(Filled(4, 4, Qt::red), 3, 5);
    r.Report->SetYPos(r.Report->PrintableBottom() - 5.5);
    // Makes sure the whole lines left really hold the 5 cm, so that the refusal below can come
    // from the footer alone. From 5.5 cm of room a footer of 1 cm leaves about 4.5.
    ASSERT_GT(r.Report->LinesLeft() * r.Report->LineHeight(), 5);
    THuxContents doc;
    FooterHeight = 0;
    EXPECT_TRUE(picture.FitsOnPage(*r.Report, doc));
    FooterHeight = 1.0;
    EXPECT_FALSE(picture.FitsOnPage(*r.Report, doc));
    // FooterHeight is a global, so it is set back for the tests that run after this one.
    FooterHeight = 0;
}

TEST(PictureLine, PrintsPictureAndTextBesideEachOther)
{
    for (int textFirst : {1, 0}) {
        TPdfReport r;
        r.Report->SetYPos(5);
        THuxPictureLine line;
        SetPicture(line.PicturePart, Filled(4, 4, Qt::red), 2, 1, 0.5);
        line.TextPart.Text = "Caption";
        line.Gap = 2;
        line.TextFirst = static_cast<std::uint8_t>(textFirst);
        const double lh = r.Report->LineHeight();
        const double left = r.Report->MarginLeft();
        line.Print(*r.Report);
        const TReportTrace* image = FindTrace(r.Report->Trace(), TReportTrace::rtImage);
        const TReportTrace* text = FindTrace(r.Report->Trace(), TReportTrace::rtText, "Caption");
        ASSERT_TRUE(image && text);
        // The whole line starts one gap below the current position, unlike a plain picture, which
        // starts right at it. The text then moves down by its own line height, so its Y is larger
        // than the picture's.
        const double y0 = 5 + Px4;
        EXPECT_NEAR(image->Y, y0, 1e-12);
        EXPECT_NEAR(text->Y, y0 + lh, 1e-12);
        if (textFirst == 1) {
            EXPECT_NEAR(image->X, left + 2 + Px4, 1e-12);
            EXPECT_NEAR(text->X, left, 1e-12);
            // Print overwrites HSpace as Draw does, but with Gap plus the 4-pixel gap: 2.1058
            // instead of 2. Both passes use a fresh object, so the change does not leak from one
            // to the other.
            EXPECT_NEAR(line.PicturePart.HSpace, 2 + Px4, 1e-12) << "the change remains";
        } else {
            EXPECT_NEAR(image->X, left + 0.5, 1e-12);
            EXPECT_NEAR(text->X, left + 2 + Px4, 1e-12);
        }
        // With a line height below 1.1058 cm the picture decides: 1 + 0.1058 + 0.1058 = 1.2117.
        // The printed width on the other hand is Gap plus the text, without the 4 pixels the
        // screen width adds.
        const double h = std::max(1 + Px4, lh) + Px4;
        EXPECT_NEAR(line.GetPrintHeight(*r.Report), h, 1e-12);
        EXPECT_NEAR(r.Report->YPos(), y0 + h, 1e-12);
        EXPECT_NEAR(line.GetPrintWidth(*r.Report), 2 + r.Report->TextWidth("Caption"), 1e-12);
    }
}

// ---- embedded drawing ----

TEST(DrawWindowObject, SizeFromTheDrawingAndTheCanvas)
{
    THuxDrawWindow object;
    TPdfReport r;
    EXPECT_DOUBLE_EQ(object.GetPrintWidth(*r.Report), 20);
    EXPECT_DOUBLE_EQ(object.GetPrintHeight(*r.Report), 16);
    SetPlot(object, 4, 3, false);
    EXPECT_DOUBLE_EQ(object.GetPrintWidth(*r.Report), 20)
        << "the plot size only counts when fitting";
    SetPlot(object, 4, 3, true);
    EXPECT_DOUBLE_EQ(object.GetPrintWidth(*r.Report), 4);
    EXPECT_DOUBLE_EQ(object.GetPrintHeight(*r.Report), 3);
    // These sizes follow the canvas, not the screen: 4 cm are 151 pixels at 96 dpi and 302 at 192,
    // and 3 cm are 113 and 227. The second height is no doubled 113, because 226.8 is rounded on
    // its own.
    for (const auto& [dpi, w, h] : {std::tuple{96, 151, 113}, std::tuple{192, 302, 227}}) {
        TImageCanvas c(10, 10, dpi);
        EXPECT_EQ(object.GetWidth(*c.Canvas), w) << dpi;
        EXPECT_EQ(object.GetHeight(*c.Canvas), h) << dpi;
        EXPECT_EQ(object.Height, h);
    }
}

TEST(DrawWindowObject, DrawPaintsTheDrawingAndKeepsTheCanvasState)
{
    for (const int dpi : {96, 192}) {
        auto object = SquareDrawing();
        TImageCanvas c(400, 300, dpi);
        const TFont font("Arial", 14, true);
        c.Canvas->SetFont(font);
        c.Canvas->SetPen(TPen{clRed, 3, psDash});
        c.Canvas->SetBrush(TBrush{clBlue, bsCross});
        c.Canvas->SetTextAlign(taRight | taBaseline);
        // The state is kept in two places, the canvas's own font, pen and brush and those of the
        // QPainter beneath. A drawing that paints directly with the painter could restore one and
        // not the other, so both are compared.
        const QFont painterFont = c.Canvas->Painter().font();
        const QPen painterPen = c.Canvas->Painter().pen();
        const QBrush painterBrush = c.Canvas->Painter().brush();
        object->Draw(10, 20, *c.Canvas);
        EXPECT_EQ(c.Canvas->Font(), font);
        EXPECT_EQ(c.Canvas->Pen(), (TPen{clRed, 3, psDash}));
        EXPECT_EQ(c.Canvas->Brush(), (TBrush{clBlue, bsCross}));
        EXPECT_EQ(c.Canvas->TextAlign(), taRight | taBaseline);
        EXPECT_EQ(c.Canvas->Painter().font(), painterFont);
        EXPECT_EQ(c.Canvas->Painter().pen(), painterPen);
        EXPECT_EQ(c.Canvas->Painter().brush(), painterBrush);
        // Done destroys the canvas, so the state checks above have to come first.
        const QRect red = RedBox(c.Done());
        ASSERT_FALSE(red.isEmpty()) << dpi;
        // At 192 dpi the test asks just that something red is painted; the exact place is checked
        // for the screen resolution.
        if (dpi == 96) {
            // On the screen one drawing centimetre is one centimetre.
            const double cm = dpi / 2.54;
            EXPECT_NEAR(red.left(), 10 + cm, 1.5);
            EXPECT_NEAR(red.top(), 20 + cm, 1.5);
            EXPECT_NEAR(red.width(), cm, 1.5);
        }
    }
}

TEST(DrawWindowObject, PrintsOneLineBelowAtTrueSize)
{
    THuxContents doc;
    doc.DefaultFont = TFont("TimesNewRoman", 10);
    doc.AddText("before");
    doc.AddObject(SquareDrawing());
    doc.AddText("after");
    const std::vector<TReportTrace> trace = PrintTraced(doc);
    const TReportTrace* before = FindTrace(trace, TReportTrace::rtText, "before");
    const TReportTrace* after = FindTrace(trace, TReportTrace::rtText, "after");
    ASSERT_TRUE(before && after);
    ASSERT_EQ(after->Page, 1);
    // The drawing takes a line and its 3 cm, and the next line follows one line further.
    const double lh = (after->Y - before->Y - 3) / 2;
    EXPECT_NEAR(lh, TPdfReport().Report->LineHeight(), 0.05);

    QTemporaryDir dir;
    THuxPrinter printer;
    // The same document is printed a second time, now to a real file. The Y of "before" from the
    // traced run is reused, so both runs must lay out the page alike.
    printer.Document = &doc;
    ASSERT_TRUE(printer.WritePdf(dir.filePath("d.pdf")));
    const std::vector<QImage> pages = RenderPdf(dir.filePath("d.pdf"), 100);
    ASSERT_EQ(pages.size(), 1u);
    const double dpc = 100 / 2.54;
    const QRect red = RedBox(pages[0]);
    EXPECT_NEAR(red.left(), (printer.MarginLeft + 1) * dpc, 1.5);
    EXPECT_NEAR(red.top(), (before->Y + lh + 1) * dpc, 1.5);
    EXPECT_NEAR(red.width(), dpc, 1.5);
    EXPECT_NEAR(red.height(), dpc, 1.5);
}

TEST(DrawWindowObject, FitsWithTheLineAboveIt)
{
    TPdfReport r;
    THuxContents doc;
    r.Report->SetYPos(10);
    const double lh = r.Report->LineHeight();
    const double room = r.Report->LinesLeft() * lh;
    // Its height alone fits the lines left, with the line above it it does not.
    EXPECT_FALSE(SquareDrawing(4, room - lh / 2)->FitsOnPage(*r.Report, doc));
    EXPECT_TRUE(SquareDrawing(4, room - 1.5 * lh)->FitsOnPage(*r.Report, doc));
    EXPECT_TRUE(SquareDrawing(4, 31)->FitsOnPage(*r.Report, doc)) << "taller than a page";
}

TEST(BrowseObjects, MessagesOfPicturesAndDrawings)
{
    TMessageCapture messages;
    THuxPicture picture;
    THuxPictureLine line;
    THuxDrawWindow drawing;
    picture.ShowInfo();
    line.ShowInfo();
    drawing.ShowInfo();
    // The messages are compared as a whole list, so their number and order count as well as their
    // Danish wording.
    EXPECT_EQ(messages.Infos,
              (std::vector<std::string>{"Billede", "Billede med tekst", "DrawWindow"}));
    // These four operations report an error and return without throwing. The checks below see to
    // it that no half-written output is left in the writers.
    TObjectWriter writer;
    TObjectReader reader("");
    THTMLWriter html;
    drawing.Preview();
    drawing.SaveToFile(writer);
    drawing.WriteHTML(html);
    drawing.LoadFromFile(reader);
    EXPECT_EQ(messages.Errors, (std::vector<std::string>{
                                   "Ikke implementeret: THuxDrawWindow.Preview",
                                   "Ikke implementeret: THuxDrawWindow.SaveToFile",
                                   "Ikke implementeret: THuxDrawWindow.WriteHTML",
                                   "Ikke implementeret: THuxDrawWindow.LoadFromFile",
                               }));
    EXPECT_TRUE(html.Text().empty());
    EXPECT_TRUE(writer.Data().empty());
    for (THuxBrowseObject* o :
         std::initializer_list<THuxBrowseObject*>{&picture, &line, &drawing}) {
        EXPECT_FALSE(o->IsFormat());
    }
}

// ---- RTF ----

TEST(PictureLine, RtfIsItsTextAloneAndPicturesWriteNothing)
{
    THuxContents doc;
    doc.AddObject(std::make_unique<THuxPicture>(Filled(4, 4, Qt::red), 1, 1));
    auto line = std::make_unique<THuxPictureLine>();
    // In the source, \\b is a backslash followed by the letter b, and \xE9 is a single byte. The
    // braces and the backslash must be escaped, or an RTF reader would take them for groups and
    // control words; the byte above 127 becomes the hex form \'e9.
    line->TextPart.Text = "Map {a}\\b \xE9";
    doc.AddObject(std::move(line));
    doc.AddObject(SquareDrawing());
    const TStringList rtf = DocumentRTF(doc);
    // Frame of four lines, the one body line, and the closing brace.
    ASSERT_EQ(rtf.size(), 6u);
    EXPECT_EQ(rtf[4], "Map \\{a\\}\\\\b \\'e9\\par");
    EXPECT_EQ(rtf[5], "}");
}

// ---- HTML ----

class PictureHtml : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The counter is global and runs on from one picture to the next. Starting at 0 gives
        // every test of this fixture the names from repo0.gif onwards.
        GifCounter = 0;
        Folder = fs::path(Dir.path().toStdString());
        F = std::make_unique<THTMLWriter>((Folder / "report.html").string());
        // WriteHTML reaches the GIF code through this hook. Without it a picture writes no HTML at
        // all.
        F->GifWriter = WriteGifPicture;
    }
    QTemporaryDir Dir;
    fs::path Folder;
    std::unique_ptr<THTMLWriter> F;
};

TEST(GifNames, BaseNameIsTheHtmlFileNamesStart)
{
    // The base ends after four characters or right after the first dot, whichever comes first:
    // "ab.c.html" stops at "ab.", and the folder is dropped. Characters are counted, not bytes, so
    // a UTF-8 sequence is not cut in the middle.
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/out/report.html", "repo"},
        {"a.html", "a."},
        {"ab.c.html", "ab."},
        {"x", "x"},
        {"", ""},
        {".html", "."},
        {"r\xC3\xA9sum\xC3\xA9.html", "r\xC3\xA9su"}, // four characters, five bytes
    };
    for (const auto& [html, base] : cases) {
        EXPECT_EQ(GifBaseName(html), base) << html;
    }
}

TEST_F(PictureHtml, ReferencesWithAndWithoutHSpace)
{
    THuxPicture plain(Filled(10, 6, Qt::red), 2, 1);
    THuxPicture spaced(Filled(10, 6, Qt::blue), 2, 1, 0.5);
    plain.WriteHTML(*F);
    spaced.WriteHTML(*F);
    // HEIGHT and WIDTH are the picture's size on the screen without the gap below: 1 and 2 cm give
    // 38 and 76. The browser stretches the 10 x 6 file to that. A zero HSpace leaves the attribute
    // out but keeps the blank.
    EXPECT_EQ(F->Text(), "<img src=\"repo0.gif\" HEIGHT=38 WIDTH=76 > <BR>\n"
                         "<img src=\"repo1.gif\" HEIGHT=38 WIDTH=76 HSPACE=19> <BR>\n");
    // The file holds the bitmap at its own size.
    EXPECT_EQ(GifSize(Folder / "repo0.gif"), std::make_pair(10, 6));
    EXPECT_EQ(GifSize(Folder / "repo1.gif"), std::make_pair(10, 6));
    EXPECT_EQ(GifCounter, 2);
}

TEST_F(PictureHtml, NamesThatExistAreSkippedAndTheCounterGoesOn)
{
    std::ofstream(Folder / "repo0.gif") << "keep";
    std::ofstream(Folder / "repo1.gif") << "keep";
    THuxPicture picture(Filled(3, 3, Qt::red), 1, 1);
    picture.WriteHTML(*F);
    picture.WriteHTML(*F);
    EXPECT_EQ(F->Text(), "<img src=\"repo2.gif\" HEIGHT=38 WIDTH=38 > <BR>\n"
                         "<img src=\"repo3.gif\" HEIGHT=38 WIDTH=38 > <BR>\n");
    EXPECT_EQ(ReadFile(Folder / "repo0.gif"), "keep");
    // The first call passes over 0 and 1, takes 2 and leaves the counter at 3. The second takes 3
    // at once instead of searching from the start.
    EXPECT_EQ(GifCounter, 4);
}

TEST_F(PictureHtml, TenThousandNamesTakenGiveTheMessageAndNoPicture)
{
    for (int i = 0; i < 10000; ++i) {
        // The temporary stream is closed at the end of the statement, leaving an empty file. The
        // size of 0 checked later shows that the last one was not overwritten.
        std::ofstream(Folder / ("repo" + std::to_string(i) + ".gif"));
    }
    TMessageCapture messages;
    THuxPicture picture(Filled(3, 3, Qt::red), 1, 1);
    picture.WriteHTML(*F);
    EXPECT_EQ(messages.Errors, std::vector<std::string>{
                                   "Unable to create gif files. Please delete some files called "
                                   "\"repoXXXX.gif"});
    EXPECT_EQ(F->Text(), "");
    EXPECT_EQ(fs::file_size(Folder / "repo9999.gif"), 0u);

    // The last name is still tried: with only it free the picture gets it.
    fs::remove(Folder / "repo9999.gif");
    // Starting again at 0, the search has to pass the 9999 names still taken before it reaches the
    // free one.
    GifCounter = 0;
    picture.WriteHTML(*F);
    EXPECT_EQ(F->Text(), "<img src=\"repo9999.gif\" HEIGHT=38 WIDTH=38 > <BR>\n");
    EXPECT_EQ(messages.Errors.size(), 1u);
}

TEST_F(PictureHtml, NothingWithoutAWriterOrAPicture)
{
    F->GifWriter = nullptr;
    THuxPicture picture(Filled(3, 3, Qt::red), 1, 1);
    picture.WriteHTML(*F);
    F->GifWriter = WriteGifPicture;
    THuxPicture empty;
    // The size is set so that the missing image, not a zero size, is the reason nothing is
    // written.
    empty.ImageWidth = empty.ImageHeight = 1;
    empty.WriteHTML(*F);
    EXPECT_EQ(F->Text(), "");
    EXPECT_EQ(GifCounter, 0) << "no name is used up";
}

TEST_F(PictureHtml, AGraphicBecomesABitmapOfThePictureSize)
{
    THuxPicture picture;
    picture.Picture.Graphic = RedGraphic();
    picture.ImageWidth = 2;
    picture.ImageHeight = 1;
    picture.WriteHTML(*F);
    EXPECT_EQ(F->Text(), "<img src=\"repo0.gif\" HEIGHT=38 WIDTH=76 > <BR>\n");
    // A graphic has no pixels of its own, so the file takes the screen size of 2 x 1 cm. A bitmap
    // keeps its own size in the file.
    EXPECT_EQ(GifSize(Folder / "repo0.gif"), std::make_pair(76, 38));
}

TEST_F(PictureHtml, PictureLineTables)
{
    THuxPictureLine line;
    SetPicture(line.PicturePart, Filled(4, 4, Qt::red), 2, 1);
    line.TextPart.Text = "Map <A> & \"B\"";
    line.Gap = 2;
    line.TextFirst = 1;
    line.WriteHTML(*F);
    line.TextFirst = 0;
    line.WriteHTML(*F);
    // The first cell is Gap wide in both orders, 2 cm or 76 pixels, which sets where the second
    // part begins. Inside the table the image has no line break after it, and the text is escaped.
    // The comparison is exact to the blank, so changed spacing in either layout fails here.
    EXPECT_EQ(F->Text(), "<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0> <TR> <TD WIDTH=76> \n"
                         "Map &lt;A&gt; &amp; &quot;B&quot; </TD>\n"
                         "<TD> <img src=\"repo0.gif\" HEIGHT=38 WIDTH=76></TD> </TABLE>\n"
                         "<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0> <TR> <TD WIDTH=76>\n"
                         "<img src=\"repo1.gif\" HEIGHT=38 WIDTH=76> </TD><TD> Map &lt;A&gt; &amp; "
                         "&quot;B&quot; </TD> </TR>\n"
                         "</TABLE>\n");
}

TEST_F(PictureHtml, PictureCellOfATable)
{
    THuxTable table(1, 1);
    THuxCell* cell = table.ReadCell(0, 0);
    cell->CellType = ctcPicture;
    cell->Picture = std::make_unique<QImage>(Filled(8, 5, Qt::green));
    table.WriteHTML(*F);
    // The image is shown at the cell's 50 x 15 pixels, while the file keeps the bitmap's 8 x 5.
    EXPECT_NE(F->Text().find("<TD ALIGN=RIGHT HEIGHT = \"15\" WIDTH = \"50\">"
                             "<img src=\"repo0.gif\" HEIGHT=15 WIDTH=50></TD> \n"),
              std::string::npos)
        << F->Text();
    EXPECT_EQ(GifSize(Folder / "repo0.gif"), std::make_pair(8, 5));
}

TEST_F(PictureHtml, FileNamesWithUrlCharactersStillFindTheirFile)
{
    THTMLWriter f((Folder / "a #1.html").string());
    f.GifWriter = WriteGifPicture;
    THuxPicture(Filled(3, 3, Qt::red), 1, 1).WriteHTML(f);
    // The base is "a #1", the first four characters.
    EXPECT_EQ(f.Text(), "<img src=\"a%20%2310.gif\" HEIGHT=38 WIDTH=38 > <BR>\n");
    EXPECT_TRUE(fs::exists(Folder / "a #10.gif"));
}

TEST_F(PictureHtml, AFileThatCannotBeWrittenIsAnError)
{
    THTMLWriter f((Folder / "missing" / "report.html").string());
    f.GifWriter = WriteGifPicture;
    THuxPicture picture(Filled(3, 3, Qt::red), 1, 1);
    try {
        picture.WriteHTML(f);
        // Reached just when nothing was thrown. The handler then checks that the message names the
        // path, and an exception of another kind fails the test by itself.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot write " + (Folder / "missing").string()),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(f.Text(), "") << "no reference to a file that is not there";
}

// ---- GIF writer ----

TEST(GifPicture, OneColourAndManyColours)
{
    QTemporaryDir dir;
    const std::string one = dir.filePath("one.gif").toStdString();
    WriteGifPicture(Filled(7, 3, Qt::white), one);
    EXPECT_EQ(GifSize(one), std::make_pair(7, 3));

    // A smooth gradient has far more than 256 colours; it is reduced, not refused.
    QImage gradient(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Each channel stays within 0 to 252, and each of the 4096 pixels has a colour of its
            // own.
            gradient.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
        }
    }
    const std::string many = dir.filePath("many.gif").toStdString();
    WriteGifPicture(gradient, many);
    EXPECT_EQ(GifSize(many), std::make_pair(64, 64));
    const QImage back(QString::fromStdString(many));
    ASSERT_FALSE(back.isNull()) << "Qt reads the file back";
    // At x = 60 red was 60 * 4 = 240. Reduction to a palette shifts it, so anything above 180
    // passes; the test asks for a recognisable picture, not for a certain palette.
    EXPECT_LT(std::abs(qRed(back.pixel(60, 10)) - 240), 60);
}
