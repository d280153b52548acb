/*
 * Checks TCanvas by painting into small images in memory and looking at the numbers it reports or
 * the pixels it leaves. Sizes are compared with QFontMetrics for the same font and image, text
 * positions with the canvas's own trace, and symbol text with a direct QPainter drawing. The image
 * is made before its canvas and has to outlive it.
 */
#include "platform/canvas.h"
#include "platform/graphics.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace orna;

namespace
{
QImage White(int W = 300, int H = 80, int Dpi = 96)
{
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Qt::white);
    // An image stores its resolution in dots per metre, and an inch is 0.0254 m: 96 / 0.0254 is
    // 3779.5, rounded to 3780.
    const int dpm = static_cast<int>(Dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

int DarkPixels(const QImage& Image)
{
    int n = 0;
    for (int y = 0; y < Image.height(); ++y) {
        for (int x = 0; x < Image.width(); ++x) {
            // The comparison adds 1 or 0, so blended edge pixels count only when they are darker
            // than mid-grey.
            n += qGray(Image.pixel(x, y)) < 128;
        }
    }
    return n;
}
} // namespace

TEST(Canvas, MeasuresWithTheDevicesFontMetrics)
{
    QImage image = White();
    TCanvas canvas(image);
    canvas.SetFont(TFont("Times New Roman", 10));
    // Passing the image makes the metrics use its resolution instead of the screen's.
    const QFontMetrics fm(ToQFont(canvas.Font()), &image);
    EXPECT_EQ(canvas.TextHeight("x"), fm.height());
    EXPECT_EQ(canvas.TextWidth("Habitat"), fm.horizontalAdvance(QStringLiteral("Habitat")));
    EXPECT_EQ(canvas.TextWidth(""), 0);
    EXPECT_LT(canvas.TextWidth("ab"), canvas.TextWidth("abcd"));
    EXPECT_EQ(canvas.PixelsPerInch(), 96);

    QImage fine = White(300, 80, 192);
    TCanvas hiDpi(fine);
    hiDpi.SetFont(TFont("Times New Roman", 10));
    // Twice the resolution gives about twice the height; asking for more than one and a half times
    // leaves room for rounding.
    EXPECT_GT(hiDpi.TextHeight("x"), canvas.TextHeight("x") * 3 / 2);
}

TEST(Canvas, TextAlignmentPlacesTheReferencePoint)
{
    QImage image = White();
    TCanvas canvas(image);
    canvas.EnableTrace();
    const QFontMetrics fm(ToQFont(canvas.Font()), &image);
    canvas.SetTextAlign(taTop | taLeft);
    canvas.TextOut(10, 20, "Top");
    canvas.SetTextAlign(taBottom | taLeft);
    canvas.TextOut(10, 60, "Bottom");
    canvas.SetTextAlign(taBaseline | taRight);
    canvas.TextOut(200, 40, "Right");
    ASSERT_EQ(canvas.Trace().size(), 3u);
    // The trace holds the baseline, whatever the alignment: the top at 20 puts it one ascent
    // lower, the bottom at 60 one descent higher.
    EXPECT_EQ(canvas.Trace()[0].Y, 20 + fm.ascent());
    EXPECT_EQ(canvas.Trace()[1].Y, 60 - fm.descent());
    EXPECT_EQ(canvas.Trace()[2].Y, 40);
    EXPECT_EQ(canvas.Trace()[2].X, 200 - canvas.TextWidth("Right"));
    EXPECT_GT(DarkPixels(image), 50);
}

TEST(Canvas, SymbolFontTextIsDrawnAsItsUnicodeCharacters)
{
    const TFont symbol("Symbol", 20);
    QImage viaCanvas = White();
    {
        TCanvas canvas(viaCanvas);
        canvas.SetFont(symbol);
        canvas.SetTextAlign(taBaseline);
        canvas.TextOut(10, 50, "abw");
        EXPECT_EQ(
            canvas.TextWidth("abw"),
            QFontMetrics(ToQFont(symbol), &viaCanvas).horizontalAdvance(QString::fromUtf8("αβω")));
    }
    QImage direct = White();
    {
        QPainter p(&direct);
        p.setFont(ToQFont(symbol));
        p.setPen(Qt::black);
        p.drawText(QPoint(10, 50), QString::fromUtf8("αβω"));
    }
    QImage latin = White();
    {
        QPainter p(&latin);
        p.setFont(ToQFont(symbol));
        p.setPen(Qt::black);
        p.drawText(QPoint(10, 50), QStringLiteral("abw"));
    }
    // The inner blocks have ended the painters by now, so the images are complete. The second
    // comparison shows that plain Latin letters in this font would look different.
    EXPECT_EQ(viaCanvas, direct);
    EXPECT_NE(viaCanvas, latin);
}

TEST(Canvas, FillsAndLinesUseBrushAndPen)
{
    QImage image = White(100, 100);
    TCanvas canvas(image);
    canvas.SetBrush({clRed, bsSolid});
    canvas.FillRect(10, 10, 20, 20);
    canvas.SetBrush({clBlue, bsClear});
    canvas.FillRect(30, 30, 40, 40);
    canvas.SetPen({clGreen, 1, psSolid});
    canvas.MoveTo(50, 60);
    canvas.LineTo(90, 60);
    // Finishes the painting before the pixels are read.
    canvas.Painter().end();
    EXPECT_EQ(QColor(image.pixel(15, 15)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(20, 20)), QColor(255, 255, 255)) << "right and bottom exclusive";
    // A clear brush paints nothing, even with a colour set.
    EXPECT_EQ(QColor(image.pixel(35, 35)), QColor(255, 255, 255));
    EXPECT_EQ(QColor(image.pixel(70, 60)), QColor(0, 128, 0));
}

TEST(Canvas, ColoursAreStoredRedInTheLowByte)
{
    // The low byte is red, the reverse of Qt's own 0xRRGGBB, where this value would be blue.
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(RGBColor(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(ToQColor(clWindowText), QColor(0, 0, 0));
    EXPECT_EQ(ToQColor(clWindow), QColor(255, 255, 255));
}
