// The draw window: scale, conversions, painting, printing, pictures and mouse-over.

#include "draw/drawcomp.h"
#include "draw/drawobjects.h"
#include "draw/grafcomp.h"
#include "platform/prompt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QProcess>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

using namespace orna;

namespace
{

/// An image that counts as a 96 dpi device.
QImage ScreenImage(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    // 3780 dots per metre is 96.01 per inch, which Qt rounds to a logical 96. The images made here
    // therefore give the same scale on any machine, whatever its real screen.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    return image;
}

QImage ImageAtDpi(int W, int H, int Dpi)
{
    QImage image(W, H, QImage::Format_RGB32);
    // Qt stores whole dots per metre, so the value is rounded: 600 dpi gives 23622, which Qt turns
    // back into 600.
    const int dpm = static_cast<int>(std::lround(Dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    return image;
}

/// Columns of row Y whose pixel is Color.
QList<int> ColumnsOf(const QImage& Image, int Y, QColor Color)
{
    QList<int> columns;
    for (int x = 0; x < Image.width(); ++x) {
        if (Image.pixelColor(x, Y) == Color)
            columns << x;
    }
    return columns;
}

/// A graph object that records the shared text scale it is drawn with.
class TProbe : public TGraphObject
{
public:
    using TGraphObject::TGraphObject;
    std::unique_ptr<TGraphObject> CreateCopy(TDrawWindow* O) const override
    {
        // A copy starts with fresh counters and does not fail, as none of the recorded state is
        // handed on.
        return std::make_unique<TProbe>(O);
    }
    void Draw(QPainter&, double OffsetX, double OffsetY, double Default) override
    {
        // FontScale is shared by all windows and may be put back right after the print, so it has
        // to be read here, during the call.
        SeenFontScale = TDrawWindow::FontScale;
        SeenOffsetX = OffsetX;
        SeenOffsetY = OffsetY;
        SeenDefault = Default;
        // The values and the count are stored before the throw, so a failing draw is recorded as
        // well.
        ++Draws;
        if (Fail)
            throw std::runtime_error("probe");
    }
    void CopyFrom(const TGraphObject&) override {}
    void GetExtent(double& a, double& b, double& c, double& d) const override { a = b = c = d = 0; }
    void Transform(double, double, double, double) override {}
    double SeenFontScale = 0, SeenOffsetX = 0, SeenOffsetY = 0, SeenDefault = 0;
    int Draws = 0;
    bool Fail = false;
};

/// A graph window that counts its paints.
class TCountingGraph : public TGraphWindow
{
public:
    void Paint(QPainter& Canvas) override
    {
        // Counted before the inherited paint, so a paint that raises would count too.
        ++Paints;
        TGraphWindow::Paint(Canvas);
    }
    int Paints = 0;
};

} // namespace

// The tests work on windows with a known screen size and on images with a known resolution, so the
// expected pixels can be worked out by hand. A few show a real window, where paints and mouse
// events arrive through the event loop.
class TestDrawComp : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and each data row. The screen size and FontScale are
    // shared by all windows, and some tests change them, so without the reset the results would
    // depend on the order of the tests.
    void init()
    {
        SetScreenSize(1024, 768);
        TDrawWindow::FontScale = 1;
    }

    void defaults()
    {
        TDrawWindow w;
        QCOMPARE(w.width(), 65);
        QCOMPARE(w.height(), 65);
        QCOMPARE(w.XinCm(), 20.0);
        QCOMPARE(w.YinCm(), 16.0);
        QCOMPARE(w.PlotWidth(), 0.5);
        QCOMPARE(w.PlotHeight(), 0.5);
        QCOMPARE(w.PageWidth(), 21.0);
        QCOMPARE(w.PageHeight(), 29.7);
        QCOMPARE(w.PhysicalOffset(), false);
        QCOMPARE(w.Proportioning(), pAutomatic);
        QCOMPARE(w.PrinterOrientation(), poPortrait);
        QCOMPARE(w.PageOrientation(), poPortrait);
        // The scale before any calculation. Several tests below use 30 as the sign that nothing
        // has been recalculated.
        QCOMPARE(w.PixelsPerCm(), 30.0);
        QCOMPARE(w.BackgroundColor(), QColor(Qt::white));
        QCOMPARE(w.DefaultLineWidth(), -1.0);
        QCOMPARE(w.ParentShowHint(), true);
        QCOMPARE(w.TextFont(), TFontDescriptor());
        QCOMPARE(w.ObjectCount(), 0);
        QCOMPARE(w.ViewPorts().Count(), 0);
    }

    void sizesBelowThreeCentimetresStoreThree()
    {
        TDrawWindow w;
        // Values under the minimum are raised to it, not refused, so even -7 ends as 3.
        w.SetXinCm(2);
        w.SetYinCm(-7);
        QCOMPARE(w.XinCm(), 3.0);
        QCOMPARE(w.YinCm(), 3.0);
        w.SetXinCm(26);
        QCOMPARE(w.XinCm(), 26.0);
        // The extent follows the plot size only when fitting to size.
        w.SetPlotSize(7, 8);
        QCOMPARE(w.ExtentWidth(), 26.0);
        w.SetProportioning(pFitToSize);
        QCOMPARE(w.ExtentWidth(), 7.0);
        QCOMPARE(w.ExtentHeight(), 8.0);
    }

    void calcDimensionsWorkedExample()
    {
        TDrawWindow w;
        QImage device = ScreenImage(1, 1);
        w.CalcDimensions(400, 560, &device);
        // The control is narrower in shape than the 4:3 screen, so the width decides: 400 / 1024 =
        // 0.390625.
        QCOMPARE(w.ScaleFactor(), 0.390625);
        // The factor 1.28 is 1024 / 800, the screen's width against one of 800 pixels. Here 96 *
        // 1.28 * 0.390625 is 48 pixels per inch, or 18.90 per cm.
        QVERIFY(qAbs(w.PixelsPerCm() - 96 * 1.28 * 0.390625 / 2.54) < 1e-12);
        QVERIFY(qAbs(w.PixelsPerCm() - 18.90) < 0.005);
        // The text scale carries the same screen factor: 0.390625 * 1.28 = 0.5.
        QCOMPARE(TDrawWindow::FontScale, 0.5);
        QCOMPARE(w.Font().pointSize(), 5); // round(4.6875)
        // The control's width spans 21.17 cm.
        QVERIFY(qAbs(w.PixelToCmX(400) - 800 / (96 / 2.54)) < 1e-9);
    }

    void calcDimensionsModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("scale");
        // The screen is 1024 x 768 (R = 4/3); the window starts at 30 pixels per cm, scale 1.
        QTest::newRow("automatic wide: by height") << int(pAutomatic) << 1000 << 384 << 0.5;
        QTest::newRow("automatic narrow: by width") << int(pAutomatic) << 256 << 768 << 0.25;
        // With exactly the screen's shape neither side decides, so the scale from before the call
        // stays, although the control is half the screen's size.
        QTest::newRow("automatic same aspect keeps") << int(pAutomatic) << 512 << 384 << 1.0;
        // A width of 0 is raised to 1, so the scale stays above zero and later divisions by it
        // still work.
        QTest::newRow("automatic zero width counts as 1")
            << int(pAutomatic) << 0 << 768 << 1.0 / 1024;
        QTest::newRow("user keeps") << int(pUser) << 300 << 900 << 1.0;
        QTest::newRow("true is 1") << int(pTrue) << 300 << 900 << 1.0;
        // 20 x 30 = 600 pixels across, 16 x 30 = 480 down, before the call.
        QTest::newRow("all narrow: width over the drawing") << int(pAll) << 300 << 900 << 0.5;
        QTest::newRow("all wide: height over the drawing") << int(pAll) << 2000 << 240 << 0.5;
        QTest::newRow("all same aspect keeps") << int(pAll) << 400 << 300 << 1.0;
    }

    void calcDimensionsModes()
    {
        QFETCH(int, mode);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, scale);
        TDrawWindow w;
        QImage device = ScreenImage(1, 1);
        // Set the mode without letting the setter recalculate at the control's size first.
        w.resize(1024, 768);
        w.SetProportioning(TProportioning(mode));
        // This mode measures the drawing at the current scale, so its result depends on the scale
        // before the call. The branch must therefore fix that scale first, which the other modes
        // do not need.
        if (mode == pAll) {
            QCOMPARE(w.ScaleFactor(), 1.0); // same aspect as the screen: kept
            // Put back the starting scale of 30 pixels per cm.
            w.SetProportioning(pUser);
            // The setter works in user mode alone, hence the change of mode around it. The value
            // is 76.2 / 122.88, about 0.62, the scale at which a centimetre is 30 pixels.
            w.SetScaleFactor(30 * 2.54 / (96 * 1.28));
            w.SetProportioning(pAll);
            QVERIFY(qAbs(w.PixelsPerCm() - 30) < 1e-9);
            w.CalcDimensions(width, height, &device);
            // The row that keeps its scale lists 1.0, but this branch started from about 0.62, so
            // that is the value to expect.
            QVERIFY2(qAbs(w.ScaleFactor() - (scale == 1.0 ? 30 * 2.54 / (96 * 1.28) : scale)) <
                         1e-12,
                     qPrintable(QString::number(w.ScaleFactor())));
            return;
        }
        w.CalcDimensions(width, height, &device);
        QVERIFY2(qAbs(w.ScaleFactor() - scale) < 1e-12,
                 qPrintable(QString::number(w.ScaleFactor())));
        QVERIFY(qAbs(w.PixelsPerCm() - 96 * 1.28 * scale / 2.54) < 1e-9);
        // Holds in the modes that keep the scale too: the text scale is worked out again even when
        // the scale factor stays at 1.
        QVERIFY(qAbs(TDrawWindow::FontScale - scale * 1.28) < 1e-12);
    }

    void fitToSizeFitsThePlotIntoTheControl()
    {
        TDrawWindow w;
        w.SetPlotSize(10, 5);
        w.SetProportioning(pFitToSize);
        // The result is divided by the device's resolution against 96 dpi. The first control gives
        // 20 pixels per cm at 96 dpi and 20 * 96 / 300 = 6.4 at 300 dpi.
        for (const int dpi : {96, 300}) {
            QImage device = ImageAtDpi(1, 1, dpi);
            // A control wider (4) than the plot (2): fitted by height, 100 pixels for 5 cm.
            w.CalcDimensions(400, 100, &device);
            QVERIFY(qAbs(w.PixelsPerCm() - 20.0 * 96 / dpi) < 1e-9);
            // Narrow control: fitted by width, 300 pixels for 10 cm.
            w.CalcDimensions(300, 1000, &device);
            QVERIFY(qAbs(w.PixelsPerCm() - 30.0 * 96 / dpi) < 1e-9);
        }
    }

    void calcDimensionsWithoutDeviceOrScreenChangesNothing()
    {
        TDrawWindow w;
        w.CalcDimensions(400, 560, nullptr);
        QCOMPARE(w.PixelsPerCm(), 30.0);
        QImage device = ScreenImage(1, 1);
        // An empty screen size leaves no shape to compare with and nothing to divide by, so the
        // call must give up before it stores a value.
        w.CalcDimensions(400, 560, &device, QSize(0, 0));
        QCOMPARE(w.PixelsPerCm(), 30.0);
        // A plot of no height cannot be fitted: the old values stay.
        w.SetPlotSize(1, 0);
        w.resize(200, 200);
        w.SetProportioning(pFitToSize);
        QCOMPARE(w.PixelsPerCm(), 30.0);
    }

    void scaleFactorSetterOnlyInUserMode()
    {
        TDrawWindow w;
        // At this size a recalculation would give 0.390625, so the unchanged values below show
        // that the ignored setter did not start one.
        w.resize(400, 560);
        w.SetScaleFactor(2);
        QCOMPARE(w.ScaleFactor(), 1.0);
        QCOMPARE(w.PixelsPerCm(), 30.0); // nothing recalculated either
        w.SetProportioning(pUser);
        w.SetScaleFactor(2);
        QCOMPARE(w.ScaleFactor(), 2.0);
        QVERIFY(qAbs(w.PixelsPerCm() - 96 * 1.28 * 2 / 2.54) < 1e-9);
    }

    void conversionsClampAndRoundHalvesToEven()
    {
        TDrawWindow w; // 30 pixels per cm
        // 2000 cm would be 60000 pixels, so the result is held at 32000. The limit works on both
        // signs, and 1066.6 cm gives 31998, just inside it.
        QCOMPARE(w.CmToPixelX(2000), 32000);
        QCOMPARE(w.CmToPixelX(-2000), -32000);
        QCOMPARE(w.CmToPixelY(1066.6), 31998);
        QCOMPARE(w.CmToPixelY(1e300), 32000);
        // A half goes to the even neighbour: 7.5 rises to 8, while 22.5 falls to 22.
        QCOMPARE(w.CmToPixelX(0.25), 8);  // 7.5
        QCOMPARE(w.CmToPixelX(0.75), 22); // 22.5
        // Not-a-number passes any comparison with a limit as false, so it needs its own result
        // before it is turned into an integer.
        QCOMPARE(w.CmToPixelX(std::nan("")), 0);
        QCOMPARE(w.PixelToCmX(45), 1.5);
        QCOMPARE(w.PixelToCmY(-15), -0.5);
    }

    void objectsDeleteAndClear()
    {
        TDrawWindow w;
        // Each line's X1 equals its index, so the lines that remain after a deletion can be told
        // apart.
        for (int i = 0; i < 5; ++i)
            w.AddLine(psSolid, Qt::black, i, 0, i, 1, -1);
        w.DeleteObjects(3, 2); // nothing
        QCOMPARE(w.ObjectCount(), 5);
        // Both ends are included: objects 1, 2 and 3 go, and the line that was at index 4 moves up
        // to index 1.
        w.DeleteObjects(1, 3);
        QCOMPARE(w.ObjectCount(), 2);
        QCOMPARE(static_cast<TLine*>(w.Objects(1))->X1, 4.0f);
        // Two objects are left, so the end index 5 lies outside the list and raises an exception
        // instead of being cut to the last one.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, w.DeleteObjects(0, 5));
        w.ClearObjects();
        QCOMPARE(w.ObjectCount(), 0);
    }

    void viewportStackAndClipAtAdd()
    {
        TDrawWindow w;
        w.PopViewPort(); // empty: nothing
        w.PushViewPort(0, 0, 100, 100);
        w.PushViewPort(0, 0, 10, 10);
        QCOMPARE(w.ViewPorts().Peek()->XMax, 10.0);
        // The innermost viewport alone clips.
        TLine* inner = w.AddLine(psSolid, Qt::red, -5, 5, 15, 5, -1);
        QCOMPARE(inner->X1, 0.0f);
        QCOMPARE(inner->X2, 10.0f);
        QCOMPARE(inner->Color, QColor(Qt::red));
        w.PopViewPort();
        TLine* outer = w.AddLine(psSolid, Qt::black, -5, 5, 15, 5, -1);
        // After the pop the range is 0 to 100, so the right end stays at 15.
        QCOMPARE(outer->X2, 15.0f);
        // Later changes to the stack do not move lines already added.
        w.ViewPorts().Clear();
        QCOMPARE(inner->X2, 10.0f);
        // Painting empties the stack.
        w.PushViewPort(0, 0, 1, 1);
        QImage image = ScreenImage(65, 65);
        QPainter p(&image);
        // A viewport left over from building a drawing must not clip what is added for the next
        // one.
        w.Paint(p);
        QCOMPARE(w.ViewPorts().Count(), 0);
    }

    void addOperationsMakeTheirObjects()
    {
        TDrawWindow w;
        TFontDescriptor font("Courier", 9, fsItalic, Qt::blue);
        // The flag tells whether the text runs level: false gives an angle of 90, and true gives 0
        // for the label below.
        TText* label = w.AddLabel("a", haRight, 1, 2, vaBottom, false);
        QCOMPARE(label->Angle, 90);
        QCOMPARE(label->Font, TFontDescriptor("Arial", 12));
        TText* fontLabel = w.AddFontLabel("b", haCentre, 1, 2, vaMiddle, true, font);
        QCOMPARE(fontLabel->Angle, 0);
        QCOMPARE(fontLabel->Font, font);
        font.Size = 30; // the window keeps its own copy
        QCOMPARE(fontLabel->Font.Size, 9);
        QCOMPARE(w.AddAngledLabel("c", haLeft, 0, 0, vaTop, 45, font)->Angle, 45);
        TRectangle* r = w.AddRectangle(true, Qt::green, 1, 2, 3, 4);
        QCOMPARE(int(r->BrushStyle), int(bsSolid));
        QCOMPARE(int(r->PenStyle), int(psSolid));
        QCOMPARE(int(r->PenMode), int(pmCopy));
        QCOMPARE(r->LineWidth, -1.0f);
        QCOMPARE(int(w.AddPatternRectangle(true, Qt::black, 0, 0, 1, 1, bsCross)->BrushStyle),
                 int(bsCross));
        TCircle* c = w.AddCircle(true, Qt::red, 1, 1, 2);
        QCOMPARE(int(c->PenMode), int(pmCopy));
        QCOMPARE(c->Color, QColor(Qt::red));
        // The returned pointers are checked by their real class, because a wrong shape would still
        // be counted as an object.
        QVERIFY(dynamic_cast<TTriangle*>(w.AddTriangle(true, Qt::black, 1, 1, 1)));
        QVERIFY(dynamic_cast<TLeftTriangle*>(w.AddLeftTriangle(true, Qt::black, 1, 1, 1)));
        QVERIFY(dynamic_cast<TRightTriangle*>(w.AddRightTriangle(true, Qt::black, 1, 1, 1)));
        QVERIFY(dynamic_cast<TSquare*>(w.AddSquare(true, Qt::black, 1, 1, 1)));
        QVERIFY(dynamic_cast<THexagon*>(w.AddHexagon(false, Qt::black, 1, 1, 1)));
        QImage picture(3, 3, QImage::Format_RGB32);
        QVERIFY(w.AddPicture(picture, 0, 0, 0, 0));
        // One object for each add call above, twelve in all. A call that added a helper object as
        // well would show here.
        QCOMPARE(w.ObjectCount(), 12);
        // In order: later objects paint over earlier ones.
        QCOMPARE(w.Objects(0), label);
    }

    void emptyDrawingPaintsOnlyTheBackground()
    {
        TDrawWindow w;
        w.resize(120, 90);
        w.SetBackgroundColor(QColor(10, 200, 30));
        // Grabbing paints the window into an image without showing it.
        const QImage shot = w.grab().toImage();
        QCOMPARE(shot.size(), QSize(120, 90));
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = 0; x < shot.width(); x += 7)
                QCOMPARE(shot.pixelColor(x, y), QColor(10, 200, 30));
    }

    void paintScalesWithTheControl()
    {
        // On a screen 800 pixels wide the screen factor is 1, so the scale is the control's width
        // over 800.
        SetScreenSize(800, 600);
        TDrawWindow w;
        w.AddRectangle(true, Qt::blue, 1, 1, 2, 2);
        for (const int width : {400, 800}) {
            w.resize(width, width * 2);
            const QImage shot = w.grab().toImage();
            const double ppc = width / (800 / (96 / 2.54)); // the width spans 21.17 cm
            QVERIFY(qAbs(w.PixelsPerCm() - ppc) < 1e-9);
            // The rectangle covers 1 to 3 cm both ways, so 2 cm lies inside it while 0.5 and 3.5
            // cm lie on the background. Checking at two widths shows that the drawing grows with
            // the control.
            const int inside = static_cast<int>(2 * ppc);
            QCOMPARE(shot.pixelColor(inside, inside), QColor(Qt::blue));
            QCOMPARE(shot.pixelColor(static_cast<int>(0.5 * ppc), inside), QColor(Qt::white));
            QCOMPARE(shot.pixelColor(static_cast<int>(3.5 * ppc), inside), QColor(Qt::white));
        }
    }

    void printingAtTrueSize()
    {
        TDrawWindow w;
        w.resize(300, 400);
        // The window owns the probe. The pointer kept here is borrowed and holds as long as the
        // object stays in the list.
        auto* probe = static_cast<TProbe*>(w.AddObject(std::make_unique<TProbe>(&w)));
        w.AddLine(psSolid, Qt::black, 2, 0.5, 2, 1.5, -1);
        QImage screen = ScreenImage(1, 1);
        w.CalcDimensions(300, 400, &screen);
        const double scale = w.ScaleFactor();
        const double pixelsPerCm = w.PixelsPerCm();
        // A value that no calculation here would produce, so finding it again after the print
        // proves that it was put back, not worked out anew.
        TDrawWindow::FontScale = 0.3;
        QImage page = ImageAtDpi(600, 600, 600);
        page.fill(Qt::red); // the page is filled with the background first
        w.PrintDrawing(page);
        // At 600 dpi, 2 cm is 472.4 pixels and row 236 is 1 cm down, halfway along the line. A
        // single column shows that the default width prints as one pixel.
        QCOMPARE(ColumnsOf(page, 236, Qt::black), QList<int>{472});
        QCOMPARE(page.pixelColor(10, 10), QColor(Qt::white));
        QCOMPARE(probe->SeenFontScale, 1.0);
        QCOMPARE(probe->SeenDefault, -1.0);
        // The printer's scale held for the print alone.
        QCOMPARE(TDrawWindow::FontScale, 0.3);
        QCOMPARE(w.ScaleFactor(), scale);
        QCOMPARE(w.PixelsPerCm(), pixelsPerCm);

        // A failing object ends the job we began and leaves the device free.
        probe->Fail = true;
        // The exception reaches the caller, but the scale must be restored and the painter ended
        // first. An image still being painted could not be printed on again.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, w.PrintDrawing(page));
        QVERIFY(!page.paintingActive());
        QCOMPARE(w.PixelsPerCm(), pixelsPerCm);
        QCOMPARE(TDrawWindow::FontScale, 0.3);
    }

    void paintFailureIsShownOnceAfterThePaint()
    {
        TScriptedPrompts prompts;
        TPromptGuard guard(&prompts);
        TDrawWindow w;
        w.resize(300, 300);
        w.AddRectangle(true, Qt::blue, 1, 1, 2, 2);
        // The bad pen style raises an error only when the line is drawn, so adding it succeeds. It
        // comes after the rectangle, so the test can see what was painted before the failure.
        w.AddLine(psInsideFrame, Qt::black, 1, 5, 6, 5, 0.3); // thick: raises when drawn
        w.PushViewPort(0, 0, 1, 1);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage shot = w.grab().toImage();
        // By now the failing drawing has been painted several times, yet one message is expected
        // below.
        w.grab();
        // The objects before the failing one are painted; the message comes after.
        QCOMPARE(shot.pixelColor(static_cast<int>(2 * w.PixelsPerCm()),
                                 static_cast<int>(2 * w.PixelsPerCm())),
                 QColor(Qt::blue));
        // The viewport stack is emptied even when the paint is cut short by an exception.
        QCOMPARE(w.ViewPorts().Count(), 0);
        // The message comes through the event loop after the paint, so the test waits for it.
        // Asking the user during a paint could start another paint inside the first.
        QTRY_COMPARE(prompts.Asked, QStringList{"error: Wrong PenStyle in LineThick"});
        w.repaint();
        // Leaves time for a second message to arrive, as it would come late and an immediate check
        // could miss it.
        QTest::qWait(20);
        QCOMPARE(prompts.Asked.size(), 1);
        // A changed drawing that still fails is worth telling again.
        w.AddLine(psSolid, Qt::black, 0, 0, 1, 1, -1);
        w.repaint();
        QTRY_COMPARE(prompts.Asked.size(), 2);
        // With the failing line gone the next paint succeeds, so the count must stay at two.
        w.ClearObjects();
        w.repaint();
        QTest::qWait(20);
        QCOMPARE(prompts.Asked.size(), 2);
    }

    void printingOntoAnOpenJobAndWithPhysicalOffset()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("p.pdf");
        TDrawWindow w;
        w.AddLine(psSolid, Qt::black, 2, 1, 2, 3, 0.05);
        {
            QPdfWriter writer(pdf);
            writer.setResolution(600);
            // A printable area that starts 1 inch (600 pixels) from the paper's edge.
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(25.4, 25.4, 10, 10),
                                             QPageLayout::Millimeter));
            QPainter job(&writer);
            w.PrintDrawing(writer, &job);
            QVERIFY(job.isActive()); // the open job stays open
            w.SetPhysicalOffset(true);
            w.AddLine(psSolid, Qt::black, 4, 1, 4, 3, 0.05);
            w.PrintDrawing(writer, &job); // adds to the same page
            QVERIFY(job.isActive());
            job.end();
        }
        QProcess info;
        info.start("pdfinfo", {pdf});
        QVERIFY(info.waitForFinished());
        const QString pages = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(pages.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(pages));
        QProcess raster;
        raster.start("pdftoppm", {"-r", "100", "-gray", "-singlefile", pdf, dir.filePath("p")});
        QVERIFY(raster.waitForFinished());
        QImage image(dir.filePath("p.pgm"));
        QVERIFY(!image.isNull());
        // Second print: filled over the first, lines at 2 and 4 cm from the paper edge.
        const int y = static_cast<int>(2 * 100 / 2.54);
        QList<int> dark;
        // A line is about two pixels wide here. A dark column counts as a new line only when it is
        // more than three columns beyond the last one kept.
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128 && (dark.isEmpty() || dark.last() < x - 3))
                dark << x;
        // Two lines exactly: had the second print not covered the first, which began at the
        // printable area, a third line would show.
        QCOMPARE(dark.size(), 2);
        QVERIFY(qAbs(dark[0] - 2 * 100 / 2.54) <= 2);
        QVERIFY(qAbs(dark[1] - 4 * 100 / 2.54) <= 2);
    }

    void clipboardHoldsSvgAndPng()
    {
        TDrawWindow w;
        w.resize(400, 560);
        w.SetXinCm(10);
        w.SetYinCm(5);
        w.AddRectangle(true, Qt::red, 1, 1, 2, 2);
        QImage device = ScreenImage(1, 1);
        w.CalcDimensions(400, 560, &device);
        // Taken before the copy: 10 cm at 18.90 pixels per cm is 189 pixels. The copied picture
        // must have this width, not one from a new calculation.
        const int width = w.CmToPixelX(10);
        w.PushViewPort(0, 0, 1, 1);
        w.CopyToClipboard();
        QCOMPARE(w.ViewPorts().Count(), 0);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QVERIFY(data->hasFormat("image/svg+xml"));
        QSvgRenderer svg(data->data("image/svg+xml"));
        QVERIFY(svg.isValid());
        QCOMPARE(svg.viewBox().width(), width);
        const QImage png = qvariant_cast<QImage>(data->imageData());
        QCOMPARE(png.width(), width);
        // Opaque, on the window's background: pasted where transparency is not shown, the
        // clear parts would turn black.
        QCOMPARE(png.pixelColor(1, 1), QColor(Qt::white));
        const int inside = static_cast<int>(2 * w.PixelsPerCm());
        QCOMPARE(png.pixelColor(inside, inside), QColor(Qt::red));
    }

    void clipboardPictureIsTheLastScreenPaint()
    {
        QTemporaryDir dir;
        TGraphWindow w;
        w.SetXinCm(26);
        w.SetYinCm(25);
        w.AddRectangle(true, Qt::red, 1, 1, 2, 2);
        // The control is narrow in shape, so its width spans 21.17 cm: 23.6 pixels per cm at 500
        // and 37.8 at 800.
        for (const int width : {500, 800}) {
            w.resize(width, width * 7 / 5);
            w.grab();
            const double screen = w.PixelsPerCm();
            // A print on a 1200 dpi page, then a resize that has not been painted yet.
            {
                QPdfWriter writer(dir.filePath("p.pdf"));
                writer.setResolution(1200);
                w.PrintDrawing(writer);
            }
            // At 200 pixels wide the scale would be about 9.4 pixels per cm. The copy must use
            // neither this nor the print's scale, but the one of the last grab.
            w.resize(200, 900);
            w.CopyToClipboard();
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            QVERIFY(data);
            const QByteArray svg = data->data("image/svg+xml");
            QSvgRenderer renderer(svg);
            QVERIFY(renderer.isValid());
            QCOMPARE(renderer.viewBox().size(), QSize(qRound(26 * screen), qRound(25 * screen)));
            // The picture's own size is the drawing's, 26 x 25 cm, at any window size.
            const QRegularExpressionMatch size =
                QRegularExpression(R"(<svg width="([\d.]+)mm" height="([\d.]+)mm")")
                    .match(QString::fromUtf8(svg));
            QVERIFY2(size.hasMatch(), svg.left(300).constData());
            // The size in millimetres comes from the 26 x 25 cm of the drawing. It lets a document
            // place the picture at its true size although the pixel count differs between the two
            // widths.
            QVERIFY(qAbs(size.captured(1).toDouble() - 260) < 2);
            QVERIFY(qAbs(size.captured(2).toDouble() - 250) < 2);
            const QImage png = qvariant_cast<QImage>(data->imageData());
            QCOMPARE(png.size(), renderer.viewBox().size());
            // The pixels over the dots per metre give the width in metres, 0.26, so the bitmap
            // carries the same physical size as the SVG.
            QVERIFY(qAbs(png.width() / double(png.dotsPerMeterX()) - 0.26) < 0.002);
            const int inside = static_cast<int>(2 * screen);
            QCOMPARE(png.pixelColor(inside, inside), QColor(Qt::red));
            QCOMPARE(png.pixelColor(static_cast<int>(3.5 * screen), inside), QColor(Qt::white));
        }
    }

    void svgHatchesAsQtsRendererDrawsThem_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("horizontal") << int(bsHorizontal);
        QTest::newRow("backward diagonal") << int(bsBDiagonal);
        QTest::newRow("forward diagonal") << int(bsFDiagonal);
        QTest::newRow("diagonal cross") << int(bsDiagCross);
    }

    void svgHatchesAsQtsRendererDrawsThem()
    {
        QFETCH(int, style);
        TDrawWindow w;
        // This width gives 37.8 pixels per cm, which is 96 dpi at true size.
        w.resize(800, 1120); // 8 pixels between hatch lines, as the screen has them
        w.SetXinCm(6);
        w.SetYinCm(4);
        w.AddPatternRectangle(true, Qt::black, 1, 1, 4, 2, style);
        // The grab comes before MakeSvg, so the screen image and the SVG are made at the same
        // scale and can be compared pixel by pixel.
        const QImage screen = w.grab().toImage();
        const QByteArray svg = w.MakeSvg();
        QVERIFY(!svg.contains("pattern"));
        QSvgRenderer renderer(svg);
        QImage rendered = ScreenImage(renderer.viewBox().width(), renderer.viewBox().height());
        QPainter p(&rendered);
        renderer.render(&p);
        p.end();
        // Inside the outline, the reader draws the hatch the screen shows.
        const QRect inside(QPoint(w.CmToPixelX(1) + 2, w.CmToPixelY(1) + 2),
                           QPoint(w.CmToPixelX(5) - 3, w.CmToPixelY(3) - 3));
        auto ink = [&inside](const QImage& Image) {
            int dark = 0;
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    dark += qGray(Image.pixel(x, y)) < 128;
            return dark;
        };
        const int area = inside.width() * inside.height();
        // Lines one pixel wide and 8 apart cover about an eighth of the area. Half of that is
        // asked for, so a blank or barely drawn hatch fails.
        QVERIFY2(ink(rendered) > area / 16, qPrintable(QString::number(ink(rendered))));
        // The edges of slanted lines may be smoothed differently, so the dark pixels are compared
        // by number, within a fifth of the screen's count.
        QVERIFY2(qAbs(ink(rendered) - ink(screen)) <= ink(screen) / 5,
                 qPrintable(QString("%1 against %2").arg(ink(rendered)).arg(ink(screen))));
    }

    void svgFontsAreOnesQtsRendererReads()
    {
        TDrawWindow w;
        w.resize(800, 1120);
        w.SetXinCm(12);
        w.SetYinCm(4);
        // The name is given without spaces, as drawings may use it, and must still lead the SVG
        // reader to the same face as the screen.
        w.AddFontLabel("Hamburg Wolfsburg", haLeft, 0.5, 0.5, vaTop, true,
                       TFontDescriptor("TimesNewRoman", 24));
        w.AddFontLabel("Hamburg Wolfsburg", haLeft, 0.5, 2.2, vaTop, true,
                       TFontDescriptor("Arial", 24));
        const QImage screen = w.grab().toImage();
        QSvgRenderer renderer(w.MakeSvg());
        QImage rendered = ScreenImage(renderer.viewBox().width(), renderer.viewBox().height());
        QPainter p(&rendered);
        renderer.render(&p);
        p.end();
        // The same faces: each line's ink as wide as on the screen (a stand-in face is not).
        auto inkWidth = [&w](const QImage& Image, double Top) {
            int left = Image.width(), right = -1;
            for (int y = w.CmToPixelY(Top); y < w.CmToPixelY(Top + 1.2); ++y)
                for (int x = 0; x < Image.width(); ++x)
                    if (qGray(Image.pixel(x, y)) < 128) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            return right - left;
        };
        for (const double top : {0.5, 2.2}) {
            // A band without ink gives a negative width and fails here. Otherwise two blank
            // pictures would agree with each other and pass below.
            QVERIFY(inkWidth(screen, top) > 100);
            QVERIFY2(qAbs(inkWidth(rendered, top) - inkWidth(screen, top)) <= 3,
                     qPrintable(QString("%1 against %2")
                                    .arg(inkWidth(rendered, top))
                                    .arg(inkWidth(screen, top))));
        }
    }

    void hatchesKeepTheirSpacingOnPaper_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("horizontal") << int(bsHorizontal);
        QTest::newRow("vertical") << int(bsVertical);
        QTest::newRow("backward diagonal") << int(bsBDiagonal);
        QTest::newRow("forward diagonal") << int(bsFDiagonal);
    }

    void hatchesKeepTheirSpacingOnPaper()
    {
        QFETCH(int, style);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("h.pdf");
        TDrawWindow w;
        w.AddPatternRectangle(true, Qt::black, 1, 1, 6, 6, style);
        {
            QPdfWriter writer(pdf);
            // At this resolution 8 device pixels would be only 0.17 mm, so a hatch that is not
            // scaled for the printer shows at once as far too dense.
            writer.setResolution(1200);
            writer.setPageMargins(QMarginsF()); // drawing and paper share their origin
            w.PrintDrawing(writer);
        }
        QProcess raster;
        raster.start("pdftoppm", {"-r", "300", "-gray", "-singlefile", pdf, dir.filePath("h")});
        QVERIFY(raster.waitForFinished(60000));
        const QImage image(dir.filePath("h.pgm"));
        QVERIFY(!image.isNull());
        // Across the lines through the middle of the square: where each dark run starts.
        const int middle = static_cast<int>(4 * 300 / 2.54);
        const int from = static_cast<int>(1.3 * 300 / 2.54),
                  to = static_cast<int>(6.7 * 300 / 2.54);
        QList<int> starts;
        bool wasDark = false;
        for (int i = from; i < to; ++i) {
            const QRgb pixel =
                style == bsHorizontal ? image.pixel(middle, i) : image.pixel(i, middle);
            const bool dark = qGray(pixel) < 128;
            // Only the change from light to dark is noted, so a line several pixels thick counts
            // once.
            if (dark && !wasDark)
                starts << i;
            wasDark = dark;
        }
        // The screen's 8 pixels at 96 dpi: 25 pixels at 300 dpi, 2.1 mm.
        const double expected = 25;
        QVERIFY2(starts.size() > 10, qPrintable(QString::number(starts.size())));
        // The mean over all gaps, one fewer than the starts, evens out the rounding of single
        // lines to whole pixels.
        const double spacing = double(starts.last() - starts.first()) / (starts.size() - 1);
        QVERIFY2(qAbs(spacing - expected) < 1, qPrintable(QString::number(spacing)));
    }

    void svgFileAndRecordedPicture()
    {
        QTemporaryDir dir;
        TDrawWindow w;
        w.resize(800, 1120);
        w.SetXinCm(26);
        w.SetYinCm(25);
        w.AddRectangle(true, Qt::blue, 1, 1, 2, 2);
        // The output is SVG even under a WMF name, as the renderer below reads it, so the
        // extension does not choose the format.
        QVERIFY(w.SaveAsMetafile(dir.filePath("a.WMF")));
        QSvgRenderer svg(dir.filePath("a.WMF"));
        QVERIFY(svg.isValid());
        // A folder that does not exist makes the save return false, and the caller learns of the
        // failure from that alone.
        QVERIFY(!w.SaveAsMetafile(dir.filePath("no/such/dir/a.svg")));

        // Render the SVG back: the rectangle is where the drawing put it.
        QImage image = ScreenImage(svg.viewBox().width(), svg.viewBox().height());
        QPainter p(&image);
        svg.render(&p);
        p.end();
        const int inside = static_cast<int>(2 * w.PixelsPerCm());
        QCOMPARE(image.pixelColor(inside, inside), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(inside, static_cast<int>(3.5 * w.PixelsPerCm())),
                 QColor(Qt::white));

        std::unique_ptr<QPicture> picture = w.MakeMetafile(false);
        QVERIFY(picture->size() > 0);
        // 26 x 25 cm as the bounding box, in the picture's own pixels.
        QVERIFY(qAbs(picture->boundingRect().width() - 26 / 2.54 * picture->logicalDpiX()) <= 1);
        QImage played = ScreenImage(1000, 1000);
        QPainter q(&played);
        picture->play(&q);
        q.end();
        QCOMPARE(played.pixelColor(inside, inside), QColor(Qt::blue));
    }

    void drawOnCanvasOffsetsByTheRectangle()
    {
        TDrawWindow w;
        auto* probe = static_cast<TProbe*>(w.AddObject(std::make_unique<TProbe>(&w)));
        w.AddRectangle(true, Qt::green, 0, 0, 1, 1);
        QImage image = ScreenImage(600, 600);
        QPainter p(&image);
        // The numbers are left, top, width and height in pixels. The scale comes from the 400 x
        // 560 rectangle, as in the worked example, and not from the image or the window.
        w.DrawOnCanvas(100, 50, 400, 560, p);
        p.end();
        QCOMPARE(w.ScaleFactor(), 0.390625);
        // Objects get their offset in centimetres: 100 / 18.90 is about 5.29 cm, which brings the
        // drawing's origin back to pixel 100.
        QVERIFY(qAbs(probe->SeenOffsetX - 100 / w.PixelsPerCm()) < 1e-12);
        QVERIFY(qAbs(probe->SeenOffsetY - 50 / w.PixelsPerCm()) < 1e-12);
        QCOMPARE(image.pixelColor(100, 50), QColor(Qt::green));
        QCOMPARE(image.pixelColor(99, 50), QColor(Qt::white));
        QCOMPARE(image.pixelColor(100 + 17, 50 + 17), QColor(Qt::green)); // 1 cm is 18.9 pixels
        QCOMPARE(image.pixelColor(100 + 20, 50), QColor(Qt::white));
    }

    void mouseOverReportsTheLastObjectUnderThePointer()
    {
        TDrawWindow w;
        w.resize(300, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // 30 pixels per cm after the first paint would be too late: fix the scale.
        w.SetProportioning(pUser);
        // In user mode later paints keep this scale of 30 pixels per cm, so the pointer positions
        // below convert to round centimetres.
        w.SetScaleFactor(30 * 2.54 / (96 * 1.28));
        QList<QString> seen;
        w.OnMouseOverGraphObject = [&seen](TDrawWindow&, QObject* Extra, Qt::KeyboardModifiers, int,
                                           int) {
            seen << (Extra ? Extra->objectName() : QString("none"));
        };
        auto named = [](const char* Name) {
            auto o = std::make_unique<QObject>();
            o->setObjectName(Name);
            return o;
        };
        // The graph object takes over the Extra object, and the handler gets a plain pointer that
        // it must not delete.
        w.AddRectangle(true, Qt::red, 1, 1, 4, 4)->Extra = named("first");
        w.AddRectangle(true, Qt::red, 2, 2, 4, 4)->Extra = named("second");
        w.AddRectangle(true, Qt::red, 0, 0, 10, 10); // no Extra: never reported
        // On X the pointer really moves, and its motion comes back as an event later.
        const QList<QPoint> moves = {
            {90, 90},  // 3 cm: both
            {45, 45},  // 1.5 cm: the first only
            {30, 30},  // 1 cm: on the first one's edge
            {210, 15}, // neither
        };
        for (const QPoint& to : moves) {
            const qsizetype before = seen.size();
            QTest::mouseMove(&w, to);
            // Each move must bring one report before the next begins. Moves made without waiting
            // could be merged into a single event and their reports lost.
            QTRY_COMPARE(seen.size(), before + 1);
        }
        // The third rectangle lies on top at all four points but has no Extra, so the search goes
        // on to the objects below it. Where it is the only one hit, the handler gets a null
        // pointer.
        QCOMPARE(seen, (QList<QString>{"second", "first", "first", "none"}));
    }

    void graphWindowDefaultsAndSetters()
    {
        TCountingGraph g;
        QCOMPARE(g.TickLength(), 0.2f);
        QCOMPARE(g.XaxisLength(), 11.0f);
        QCOMPARE(g.YAxisLength(), 11.0f);
        QCOMPARE(g.MarkerSize(), 0.25f);
        QCOMPARE(g.LegendOn(), true);
        QCOMPARE(g.LegendPosition(), lpOutsideRight);
        QCOMPARE(g.IgnoreMissing(), false);
        QCOMPARE(g.XaxisLabelAngle(), 0);
        QCOMPARE(g.DateDisplay(), ddAutomatic);
        QCOMPARE(g.DateFormat(), QString("yy-mm-dd"));
        QCOMPARE(g.BackgroundColor(), QColor(Qt::white));
        QCOMPARE(g.AxisOriginX(), 2.0);
        QCOMPARE(g.AxisOriginY(), 13.0);
        QCOMPARE(g.ChartFont(), TFontDescriptor());
        // Optional fonts are unset until given one by one, so a caller has to test for one before
        // using it.
        QVERIFY(!g.OptionalFont(0) && !g.OptionalFont(2) && !g.OptionalFont(3));
        g.SetOptionalFont(1, TFontDescriptor("Courier", 8));
        QCOMPARE(g.OptionalFont(1)->Name, std::string("Courier"));
        // The draw window's own defaults hold too.
        QCOMPARE(g.XinCm(), 20.0);
        QCOMPARE(g.Proportioning(), pAutomatic);

        g.resize(120, 120);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // The first paint has to be over before the count is taken, or it could be mistaken for
        // one caused by a setter.
        QTRY_VERIFY(g.Paints > 0);
        const int before = g.Paints;
        g.SetTickLength(0.2f); // the same value: no update
        g.SetXaxisLength(11);
        g.SetIgnoreMissing(false);
        QCOMPARE(g.Paints, before);
        g.SetTickLength(0.3f);
        // The count is read with no return to the event loop, so a changed value must repaint at
        // once. A paint merely scheduled for later would fail here.
        QCOMPARE(g.Paints, before + 1);
        g.SetMarkerSize(1);
        g.SetYAxisLength(5);
        g.SetIgnoreMissing(true);
        // One paint from the tick length and one from each of these three setters: changes made in
        // a row are not gathered into one paint.
        QCOMPARE(g.Paints, before + 4);
        g.SetLegendOn(false); // plain stores
        g.SetLegendPosition(lpBottom);
        g.SetDateFormat("d/mm");
        // These values take effect at the next paint, so a caller that changes only them has to
        // ask for a repaint.
        QCOMPARE(g.Paints, before + 4);
        QCOMPARE(g.LegendPosition(), lpBottom);

        g.AddLine(psSolid, Qt::black, 0, 0, 1, 1, -1);
        g.BuildGraph(); // the chart builder adds nothing here
        QCOMPARE(g.ObjectCount(), 1);
        g.ClearObjects();
        QCOMPARE(g.ObjectCount(), 0);
    }
};

// Supplies the main function that runs the private slots. The class is declared in this source
// file, so its generated code is included after it.
QTEST_MAIN(TestDrawComp)
#include "test_drawcomp.moc"
