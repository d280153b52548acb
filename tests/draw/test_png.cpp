// The PNG writer: every graph's pixels come back as drawn, in palette or RGB form, and the
// files are no larger than Qt's own writer makes of the same pictures.

#include "draw/grafcomp.h"
#include "draw/pngunit.h"
#include "model/eiadef.h"
#include "report/graphs.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

using namespace orna;

namespace
{

QImage Decode(const std::string& Png)
{
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(Png.data()), int(Png.size()), "PNG");
    return image;
}

std::string Encode(TPngEncoder& Encoder, const QImage& Rgb32)
{
    return Encoder.Encode(reinterpret_cast<const std::uint32_t*>(Rgb32.constBits()),
                          std::size_t(Rgb32.bytesPerLine()) / 4, Rgb32.width(), Rgb32.height(),
                          Rgb32.dotsPerMeterX());
}

/// The graph at 150 pixels per inch with smoothed text, as `orna-cli graphs` draws it.
QImage Render(TGraphWindow& Window)
{
    const double perCm = 150 / 2.54;
    QImage image(int(std::ceil(Window.XinCm() * perCm)), int(std::ceil(Window.YinCm() * perCm)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(5906);
    image.setDotsPerMeterY(5906);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    Window.PrintDrawing(image, &painter);
    return image;
}

int ColourCount(const QImage& Image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < Image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
        for (int x = 0; x < Image.width(); ++x)
            colours.insert(row[x] & 0xFFFFFF);
    }
    return int(colours.size());
}

} // namespace

class TestPng : public QObject
{
    Q_OBJECT

private slots:
    void everyGraphOfTheExample_data()
    {
        QTest::addColumn<int>("typeNumber");
        QTest::newRow("color") << int(gtColor);
        QTest::newRow("greyscale") << int(gtGreyscale);
        QTest::newRow("patch") << int(gtPatch);
        QTest::newRow("black") << int(gtAllBlack);
    }

    void everyGraphOfTheExample()
    {
        QFETCH(int, typeNumber);
        const auto type = static_cast<TGraphType>(typeNumber);
        TEIA eia;
        bool error = false;
        eia.LoadFromFile(ORNA_SOURCE_DIR "/examples/dam.orn", error);
        QVERIFY(!error);
        std::vector<std::unique_ptr<TGraphWindow>> windows = MakeSummaryWindows(eia, type);
        for (int k = 0; k < eia.Options.Count(); ++k)
            windows.push_back(MakeHistogramWindow(*eia.Options.Items(k), type));
        TPngEncoder encoder; // one for all, as a run of the command uses it
        std::size_t ours = 0, qts = 0;
        for (const auto& window : windows) {
            const QImage drawn = Render(*window);
            const std::string png = Encode(encoder, drawn);
            const QImage back = Decode(png);
            QCOMPARE(back.convertToFormat(QImage::Format_RGB32), drawn);
            QCOMPARE(back.dotsPerMeterX(), 5906);
            const bool few = ColourCount(drawn) <= 256;
            QCOMPARE(encoder.WrotePalette(), few);
            QCOMPARE(back.format() == QImage::Format_Indexed8, few);

            QByteArray qt;
            QBuffer buffer(&qt);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(drawn.save(&buffer, "PNG"));
            ours += png.size();
            qts += std::size_t(qt.size());
        }
        // A picture of smoothed text on colours may come out a few bytes larger, the run not.
        QVERIFY2(ours <= qts, qPrintable(QString("%1 > %2").arg(ours).arg(qts)));
    }

    // Edges of the colour count and of the rows: one colour, exactly 256 and 257 colours,
    // a single column, and rows with padding past the picture (a copy of part of a bitmap).
    void edgesOfColoursAndRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("colours");
        QTest::addColumn<bool>("palette");
        QTest::newRow("one colour") << 7 << 3 << 1 << true;
        QTest::newRow("256 colours") << 16 << 16 << 256 << true;
        QTest::newRow("257 colours") << 257 << 2 << 257 << false;
        QTest::newRow("one column") << 1 << 300 << 300 << false;
        QTest::newRow("one row") << 300 << 1 << 5 << true;
    }

    void edgesOfColoursAndRows()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, colours);
        QFETCH(bool, palette);
        // Drawn inside a wider bitmap, so each row is followed by pixels not in the picture.
        QImage wide(width + 5, height, QImage::Format_RGB32);
        wide.fill(qRgb(1, 2, 3));
        for (int i = 0; i < width * height; ++i)
            wide.setPixel(i % width, i / width, qRgb((i % colours) & 255, (i % colours) >> 8, 200));
        TPngEncoder encoder;
        const std::string png =
            encoder.Encode(reinterpret_cast<const std::uint32_t*>(wide.constBits()),
                           std::size_t(wide.bytesPerLine()) / 4, width, height);
        QCOMPARE(encoder.WrotePalette(), palette);
        QCOMPARE(Decode(png).convertToFormat(QImage::Format_RGB32), wide.copy(0, 0, width, height));
    }

    void emptyPictureRefused()
    {
        TPngEncoder encoder;
        const std::uint32_t pixel = 0;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, encoder.Encode(&pixel, 1, 0, 1));
    }
};

QTEST_MAIN(TestPng)
#include "test_png.moc"
