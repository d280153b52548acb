// The graph objects: clipping, line widths and patterns, texts, shapes, copies and transforms.

#include "draw/drawcomp.h"
#include "draw/drawobjects.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

using namespace orna;

namespace
{

/// A window at exactly PixelsPerCm pixels per cm, whatever it is drawn on.
std::unique_ptr<TDrawWindow> WindowAt(double PixelsPerCm)
{
    SetScreenSize(800, 600); // screen factor 1
    auto w = std::make_unique<TDrawWindow>();
    w->SetProportioning(pUser);
    // A factor of 1 means 96 pixels per inch, which is 96 / 2.54 = 37.8 pixels per cm. Asking for
    // 10 pixels per cm therefore sets 10 * 2.54 / 96 = 0.2646.
    w->SetScaleFactor(PixelsPerCm * 2.54 / 96);
    return w;
}

// 3780 dots per metre is 96 pixels per inch, the resolution the text cases pass to DrawFont, so
// fonts measured on the image agree with those drawn on it. The fill is needed because a new
// QImage holds undefined pixels, and Ink counts whatever is not white.
QImage Canvas(int W = 200, int H = 200)
{
    QImage image(W, H, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    return image;
}

// Objects are drawn in index order, so a later one covers an earlier one. The painter ends with
// the function, which leaves the image free to be read by the caller.
void DrawAll(TDrawWindow& W, QImage& Image)
{
    QPainter p(&Image);
    for (int i = 0; i < W.ObjectCount(); ++i)
        W.Objects(i)->Draw(p, 0, 0, -1);
}

/// The pen and the canvas of the pen-mode cases: every bit pattern differs.
const QColor PenModePen(0xC0, 0x5A, 0x0F);
// In the green channel 0x5A and 0x96 bring together all four pairings of a pen bit and a canvas
// bit. No two of the sixteen modes can therefore leave the same colour, which would not hold with,
// say, a black pen on white.
const QColor PenModeCanvas(0x33, 0x96, 0xF0);

// Any shade but pure white counts, so a faint edge pixel is ink too. X and Y must lie inside the
// image; loops that look at neighbours have to stay a pixel away from the border.
bool Ink(const QImage& Image, int X, int Y)
{
    return Image.pixelColor(X, Y) != QColor(Qt::white);
}

// The columns come out in ascending order without duplicates, so rows can be compared as whole
// lists and runs can be found by looking for x - 1.
QList<int> InkColumns(const QImage& Image, int Y)
{
    QList<int> columns;
    for (int x = 0; x < Image.width(); ++x)
        if (Ink(Image, x, Y))
            columns << x;
    return columns;
}

/// The ink's bounding box.
QRect InkBox(const QImage& Image)
{
    // The box starts null, and uniting a null rectangle with a pixel gives just that pixel. A
    // blank image therefore returns a null box, which the clipping case tests for. Since QRect
    // counts whole pixels, right() and bottom() are the last inked column and row.
    QRect box;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Ink(Image, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// Qt Test runs a slot once per row of its _data partner. No case shares a window with another, but
// the screen size, the screen's pixels per inch and TDrawWindow::FontScale belong to the whole
// process and outlast a case, so a case that depends on one should set it first.
class TestGraphObjects : public QObject
{
    Q_OBJECT

private slots:
    void clipping_data()
    {
        // QRectF(first point, second point) keeps the second point as an offset, and right() and
        // bottom() give it back. Width or height may be negative, as in the row from (-2, 4) to
        // (4, -2), so these rectangles must not be normalized.
        QTest::addColumn<QRectF>("line"); // x1, y1 as the corner, x2, y2 as width/height offsets
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QRectF>("clipped");
        // The view port is 0 to 10 both ways. Cut at x = 0, this line would start at y = 8 + 5 * 7
        // / 13 = 10.69, and its other end is at y = 15, so both ends are then past the same side.
        QTest::newRow("rejected after one step")
            << QRectF(QPointF(-5, 8), QPointF(8, 15)) << false << QRectF();
        // Cut at y = 0, the line would start at x = 5 + 5 * 10 / 8 = 11.25, already right of the
        // view port like its far end at 15. Neither end is inside, yet no single side excludes
        // both at the outset.
        QTest::newRow("above and right, not drawn")
            << QRectF(QPointF(5, -5), QPointF(15, 3)) << false << QRectF();
        QTest::newRow("across both sides") << QRectF(QPointF(-5, 5), QPointF(15, 5)) << true
                                           << QRectF(QPointF(0, 5), QPointF(10, 5));
        QTest::newRow("on the border is inside")
            << QRectF(QPointF(0, 2), QPointF(0, 8)) << true << QRectF(QPointF(0, 2), QPointF(0, 8));
        QTest::newRow("both outside one side")
            << QRectF(QPointF(11, 1), QPointF(12, 9)) << false << QRectF();
        // Both ends are outside, on different sides, but the line x + y = 2 still crosses the view
        // port between (0, 2) and (2, 0). Rejecting a line because both ends are outside would
        // lose it.
        QTest::newRow("diagonal through a corner region")
            << QRectF(QPointF(-2, 4), QPointF(4, -2)) << true
            << QRectF(QPointF(0, 2), QPointF(2, 0));
        QTest::newRow("second endpoint moved") << QRectF(QPointF(5, 5), QPointF(5, 20)) << true
                                               << QRectF(QPointF(5, 5), QPointF(5, 10));
    }

    void clipping()
    {
        QFETCH(QRectF, line);
        QFETCH(bool, visible);
        QFETCH(QRectF, clipped);
        auto w = WindowAt(10);
        // The view port has to be in place before the line is added, because the clipped
        // coordinates are read back straight after AddLine, with no drawing in between.
        w->PushViewPort(0, 0, 10, 10);
        TLine* l = w->AddLine(psSolid, Qt::black, line.left(), line.top(), line.right(),
                              line.bottom(), -1);
        QCOMPARE(l->Visible(), visible);
        if (!visible) {
            // A line that lies wholly outside is marked by -99 in X1. Drawing must respect the
            // mark, so the blank canvas is checked as well as the field.
            QCOMPARE(l->X1, -99.0f);
            QImage image = Canvas();
            DrawAll(*w, image);
            QVERIFY(InkBox(image).isNull());
            return;
        }
        // The ends are held as floats and the clipping divides, so they are compared within a
        // tolerance and not for equality.
        QVERIFY(qAbs(l->X1 - clipped.left()) < 1e-5 && qAbs(l->Y1 - clipped.top()) < 1e-5);
        QVERIFY(qAbs(l->X2 - clipped.right()) < 1e-5 && qAbs(l->Y2 - clipped.bottom()) < 1e-5);
    }

    void lineWidthRule_data()
    {
        // A positive width is in cm, -1 hands over to the default, and any other negative width is
        // a number of pixels. The default follows the same split, with -1 giving one pixel. Halves
        // round to the even number: 0.25 cm at 10 pixels per cm is 2.5 and gives 2, while 0.35 cm
        // is 3.5 and gives 4.
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("defaultWidth");
        QTest::addColumn<int>("pixels");
        QTest::newRow("positive: cm") << 0.25 << -1.0 << 2; // 2.5 to even
        QTest::newRow("default, negative default") << -1.0 << -1.0 << 1;
        QTest::newRow("default, default in cm") << -1.0 << 0.35 << 4; // 3.5 to even
        QTest::newRow("default, pixel default") << -1.0 << -3.0 << 3;
        QTest::newRow("other negative: pixels") << -2.5 << -1.0 << 2;
        QTest::newRow("zero") << 0.0 << -1.0 << 0;
    }

    void lineWidthRule()
    {
        QFETCH(double, width);
        QFETCH(double, defaultWidth);
        QFETCH(int, pixels);
        auto w = WindowAt(10);
        QCOMPARE(LineWidthPixels(*w, width, defaultWidth), pixels);
    }

    void dashDotWorkedExample()
    {
        // 3 pixels wide, 2.1 cm long at 10 pixels per cm.
        auto w = WindowAt(10);
        // The line runs from x = 10 to x = 31, so 21 pixels are to be filled. Two cycles of 5 + 2
        // + 1 + 2 = 10 take 20 of them, and the dash that opens the third is cut to the one pixel
        // left.
        const auto pieces = PatternedLinePieces(*w, psDashDot, 3, 10, 10, 31, 10);
        QList<QPair<double, double>> spans;
        for (const TLinePiece& p : pieces) {
            // Corners 0 and 3 are the start and end of one long side, and corner 1 faces corner 0
            // across the width. Taking off 10 makes the spans distances from the line's start.
            spans << qMakePair(p[0].x() - 10, p[3].x() - 10);
            // A and B stand half the width either side of the line.
            QCOMPARE(p[0].y(), 11.5);
            QCOMPARE(p[1].y(), 8.5);
        }
        // dash 5, gap 2, dot 1, gap 2, dash 5, gap 2, dot 1, gap 2, a last dash cut to 1.
        const QList<QPair<double, double>> expected{{0, 5}, {7, 8}, {10, 15}, {17, 18}, {20, 21}};
        QCOMPARE(spans, expected);

        // Drawn: exactly those pixels, three rows centred on the line's row.
        w->AddLine(psDashDot, Qt::black, 1, 1, 3.1, 1, 0.3);
        // The same line again, now in cm: 1 to 3.1 is pixel 10 to 31, and 0.3 is 3 pixels wide. A
        // span's end is exclusive, so 0 to 5 inks columns 10 to 14 and 20 to 21 inks column 30
        // alone.
        QImage image = Canvas(60, 30);
        DrawAll(*w, image);
        QCOMPARE(InkColumns(image, 10),
                 (QList<int>{10, 11, 12, 13, 14, 17, 20, 21, 22, 23, 24, 27, 30}));
        QCOMPARE(InkColumns(image, 9), InkColumns(image, 10));
        QCOMPARE(InkColumns(image, 11), InkColumns(image, 10));
        QVERIFY(InkColumns(image, 8).isEmpty());
        QVERIFY(InkColumns(image, 12).isEmpty());
    }

    void patternCycles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QList<double>>("starts");
        // Piece starts along a 4 cm line at 10 pixels per cm.
        QTest::newRow("dash") << int(psDash) << QList<double>{0, 7, 14, 21, 28, 35};
        // A dot and its gap take 1 + 2 = 3 pixels, a dash and its gap 5 + 2 = 7. The last dot
        // starts at 39, since the next would start at 42, beyond the line's 40.
        QTest::newRow("dot") << int(psDot)
                             << QList<double>{0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39};
        // Steps of 3 belong to dots and steps of 7 to dashes, so this pattern opens with a single
        // dot, then a dash, and only from there on repeats two dots and a dash. The cycle of 13
        // pixels is entered at its second dot.
        QTest::newRow("dash-dot-dot")
            << int(psDashDotDot) << QList<double>{0, 3, 10, 13, 16, 23, 26, 29, 36, 39};
        QTest::newRow("clear") << int(psClear) << QList<double>{};
    }

    void patternCycles()
    {
        QFETCH(int, style);
        QFETCH(QList<double>, starts);
        auto w = WindowAt(10);
        QList<double> seen;
        // The line is horizontal and starts at 0, so the x of corner 0 is directly the distance
        // along it. The width is 2 here and 3 in the dash-dot case, yet the steps are the same:
        // they follow the scale and not the width.
        for (const TLinePiece& p : PatternedLinePieces(*w, style, 2, 0, 0, 40, 0))
            seen << p[0].x();
        QCOMPARE(seen, starts);
        // Along any direction the pieces march from the start to the end.
        // Back along both axes, the pieces march from the start and stop at the end.
        const auto back = PatternedLinePieces(*w, style, 2, 40, 40, 10, 0);
        // For the clear style this demands that no piece comes back. The other styles are covered
        // by the loop and by the count after it.
        QCOMPARE(back.size(), std::size_t(starts.isEmpty() ? 0 : back.size()));
        for (std::size_t i = 0; i < back.size(); ++i) {
            QVERIFY(back[i][3].x() <= back[i][0].x());
            if (i > 0)
                QVERIFY(back[i][0].x() < back[i - 1][3].x());
            // The line goes by (-30, -40), a length of 50, so its unit normal on the A side is
            // (0.8, -0.6). With half the width equal to 1, side A ends 0.8 to the right of the
            // line's end: 10 + 0.8 = 10.8. A last piece that was not cut would run past it.
            QVERIFY(back[i][3].x() >= 10.8 - 1e-9); // the end edge point A_end
        }
        QVERIFY(starts.isEmpty() || back.size() > 3);
    }

    void patternedLinesThatCannotAdvanceStillEnd()
    {
        auto w = WindowAt(10);
        // A line of no length has no direction to lay pieces along, so the answer is an empty
        // list.
        QVERIFY(PatternedLinePieces(*w, psDash, 3, 5, 5, 5, 5).empty());
        // At 2 pixels per cm every piece of the pattern rounds to nothing.
        auto tiny = WindowAt(2);
        // A dot of 1 pixel and a gap of 2 at 10 pixels per cm shrink to 0.2 and 0.4 here, and both
        // round to 0. Stepping by them would not advance, so a single piece has to cover the whole
        // line up to x = 50.
        const auto pieces = PatternedLinePieces(*tiny, psDot, 3, 0, 0, 50, 0);
        QCOMPARE(pieces.size(), std::size_t(1));
        QCOMPARE(pieces[0][3].x(), 50.0);
    }

    void insideFrameThickLineRaises()
    {
        auto w = WindowAt(10);
        // 0.3 cm is 3 pixels, which makes the line thick. A thick line takes its shape from the
        // style, and the inside-frame style has none there.
        w->AddLine(psInsideFrame, Qt::black, 1, 1, 3, 1, 0.3);
        QImage image = Canvas();
        QPainter p(&image);
        try {
            w->Objects(0)->Draw(p, 0, 0, -1);
            QFAIL("no exception");
        } catch (const EGrafObjException& e) {
            QCOMPARE(QString(e.what()), QString("Wrong PenStyle in LineThick"));
        }
        // One pixel wide, any style draws with the device's pen and never raises.
        for (const int style : {int(psInsideFrame), int(psDash), int(psDot), int(psDashDotDot)}) {
            // A width of -1 is one pixel under the width rule. The inside-frame style that has
            // just raised is accepted at this width, so the exception depends on width and style
            // together.
            TLine line(w.get(), 1, 5, 15, 5, -1, std::uint8_t(style), pmCopy);
            line.Draw(p, 0, 0, -1);
        }
    }

    void oneWideDashedLineUsesTheDashedPen()
    {
        auto w = WindowAt(10);
        w->AddLine(psDash, Qt::black, 1, 1, 15, 1, -1);
        w->AddLine(psSolid, Qt::black, 1, 3, 15, 3, -1);
        QImage image = Canvas();
        DrawAll(*w, image);
        const QList<int> dashed = InkColumns(image, 10);
        const QList<int> solid = InkColumns(image, 30);
        // From 1 to 15 cm is 140 pixels. The dashed line is held between loose bounds because the
        // lengths of its dashes are the device pen's affair; it must have clear gaps and still be
        // mostly visible.
        QVERIFY(solid.size() >= 140);
        QVERIFY(dashed.size() > 40 && dashed.size() < solid.size() * 9 / 10);
    }

    void widthsThatRoundToNothingDrawOnePixel_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("width");
        // 0.01 cm is 0.1 pixel and rounds to 0, as do 0.4 pixels and a plain zero. LineWidthPixels
        // reports 0 for such widths, but drawing has to leave a line one pixel wide.
        QTest::newRow("dash, 0.01 cm") << int(psDash) << 0.01;
        QTest::newRow("dot, 0.01 cm") << int(psDot) << 0.01;
        QTest::newRow("dash-dot, zero") << int(psDashDot) << 0.0;
        QTest::newRow("dash-dot-dot, 0.4 pixels") << int(psDashDotDot) << -0.4;
        QTest::newRow("inside-frame, zero") << int(psInsideFrame) << 0.0;
        QTest::newRow("solid, zero") << int(psSolid) << 0.0;
    }

    void widthsThatRoundToNothingDrawOnePixel()
    {
        QFETCH(int, style);
        QFETCH(double, width);
        auto w = WindowAt(10);
        w->AddLine(style, Qt::black, 1, 1, 15, 1, width);
        QImage image = Canvas();
        DrawAll(*w, image); // never raises: the line is not thick
        const int inked = InkColumns(image, 10).size();
        QVERIFY2(inked > 40, qPrintable(QString::number(inked)));
        QVERIFY(InkColumns(image, 9).isEmpty() && InkColumns(image, 11).isEmpty());
        // Solid and inside-frame lines run unbroken over their 140 pixels. The patterned styles
        // must show gaps even at this width, hence fewer than 130.
        if (style != psSolid && style != psInsideFrame)
            QVERIFY(inked < 130); // still in its pattern
    }

    void penModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QColor>("expected");
        // What each mode leaves, channel by channel, from the pen P and the canvas D.
        auto row = [](const char* Name, int Mode, int (*Op)(int P, int D)) {
            const QColor p = PenModePen, d = PenModeCanvas;
            // The complement of an int sets its high bits too, so the result is masked to one
            // byte: ~0x33 is negative, and & 0xFF leaves 0xCC. Op is a plain function pointer, so
            // the lambdas passed to it can't capture anything.
            QTest::newRow(Name) << Mode
                                << QColor(Op(p.red(), d.red()) & 0xFF,
                                          Op(p.green(), d.green()) & 0xFF,
                                          Op(p.blue(), d.blue()) & 0xFF);
        };
        row("black", pmBlack, [](int, int) { return 0; });
        row("white", pmWhite, [](int, int) { return 255; });
        row("nop", pmNop, [](int, int D) { return D; });
        row("not", pmNot, [](int, int D) { return ~D; });
        row("copy", pmCopy, [](int P, int) { return P; });
        row("not copy", pmNotCopy, [](int P, int) { return ~P; });
        row("merge pen not", pmMergePenNot, [](int P, int D) { return P | ~D; });
        row("mask pen not", pmMaskPenNot, [](int P, int D) { return P & ~D; });
        row("merge not pen", pmMergeNotPen, [](int P, int D) { return ~P | D; });
        row("mask not pen", pmMaskNotPen, [](int P, int D) { return ~P & D; });
        row("merge", pmMerge, [](int P, int D) { return P | D; });
        row("not merge", pmNotMerge, [](int P, int D) { return ~(P | D); });
        row("mask", pmMask, [](int P, int D) { return P & D; });
        row("not mask", pmNotMask, [](int P, int D) { return ~(P & D); });
        // Worked through, red is 0xC0 ^ 0x33 = 0xF3, green 0x5A ^ 0x96 = 0xCC and blue 0x0F ^ 0xF0
        // = 0xFF.
        row("xor", pmXor, [](int P, int D) { return P ^ D; });
        row("not xor", pmNotXor, [](int P, int D) { return ~(P ^ D); });
    }

    void penModes()
    {
        QFETCH(int, mode);
        QFETCH(QColor, expected);
        auto w = WindowAt(10);
        const auto mode8 = static_cast<std::uint8_t>(mode);
        // The three shapes take rows 10 to 30, around 40, and 60 to 80. They must not overlap: a
        // pixel combined twice would give another result, and a second xor would even bring the
        // canvas back.
        TRectangle rectangle(w.get(), 1, 1, 2, 2, true, PenModePen, bsSolid, psSolid, mode8, -1);
        TLine line(w.get(), 1, 4, 3, 4, 0.3, psSolid, mode8);
        // The line's constructor takes no colour, so it is set before drawing.
        line.Color = PenModePen;
        TCircle circle(w.get(), 2, 7, 2, true, PenModePen, mode8);
        QImage image = Canvas(50, 90);
        image.fill(PenModeCanvas);
        {
            // The inner block ends the painter before the pixels are read. The composition mode is
            // checked inside it, while the painter still exists.
            QPainter p(&image);
            rectangle.Draw(p, 0, 0, -1);
            line.Draw(p, 0, 0, -1);
            circle.Draw(p, 0, 0, -1);
            QCOMPARE(p.compositionMode(), QPainter::CompositionMode_SourceOver); // put back
        }
        // One point within each shape: the rectangle's middle, the middle row of the thick line,
        // and the circle's centre.
        for (const QPoint at : {QPoint(20, 20), QPoint(20, 40), QPoint(20, 70)})
            QCOMPARE(image.pixelColor(at), expected);
    }

    void drawingRestoresPenAndBrush()
    {
        auto w = WindowAt(10);
        w->AddLine(psDash, Qt::red, 1, 1, 5, 1, 0.3);
        w->AddRectangle(true, Qt::green, 1, 1, 2, 2);
        w->AddCircle(true, Qt::blue, 5, 5, 2);
        QImage image = Canvas();
        QPainter p(&image);
        // A dotted pen of width 7 and a cross brush in odd colours differ from what the objects
        // below are drawn with, so a pen or brush left behind shows in the comparison.
        const QPen pen(QColor(1, 2, 3), 7, Qt::DotLine);
        const QBrush brush(QColor(4, 5, 6), Qt::CrossPattern);
        p.setPen(pen);
        p.setBrush(brush);
        for (int i = 0; i < w->ObjectCount(); ++i) {
            w->Objects(i)->Draw(p, 0, 0, -1);
            // Checking after each object keeps one object from hiding what another left behind.
            QCOMPARE(p.pen(), pen);
            QCOMPARE(p.brush(), brush);
        }
        // A marker puts back the pen colour and the brush; the width stays as it set it.
        w->AddSquare(true, Qt::red, 3, 3, 1)->Draw(p, 0, 0, -1);
        QCOMPARE(p.pen().color(), QColor(1, 2, 3));
        QCOMPARE(p.pen().width(), 1);
        QCOMPARE(p.brush(), brush);
    }

    void rectangleCoversItsDeviceRectangle()
    {
        auto w = WindowAt(10);
        w->AddRectangle(true, Qt::blue, 1, 1, 2, 2);
        w->AddRectangle(false, Qt::red, 5, 1, 2, 2);
        QImage image = Canvas(100, 50);
        DrawAll(*w, image);
        // A side of 2 cm is 20 pixels, so the first rectangle takes columns 10 to 29 and the
        // second 50 to 69, giving a box of 60 by 20. The outline lies inside that area: were it
        // drawn from corner to corner, column 70 or row 30 would be inked.
        QCOMPARE(InkBox(image), QRect(10, 10, 60, 20));
        QCOMPARE(image.pixelColor(15, 15), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(29, 29), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(50, 10), QColor(Qt::red));
        QCOMPARE(image.pixelColor(69, 29), QColor(Qt::red));
        QCOMPARE(image.pixelColor(60, 20), QColor(Qt::white)); // unfilled

        // Filled with the clear brush: the outline alone.
        auto clear = WindowAt(10);
        clear->AddPatternRectangle(true, Qt::red, 1, 1, 2, 2, bsClear);
        QImage outline = Canvas(50, 50);
        DrawAll(*clear, outline);
        QCOMPARE(outline.pixelColor(10, 10), QColor(Qt::red));
        QCOMPARE(outline.pixelColor(20, 20), QColor(Qt::white));
    }

    void hatchStyles_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("horizontal") << int(bsHorizontal);
        QTest::newRow("vertical") << int(bsVertical);
        QTest::newRow("forward diagonal") << int(bsFDiagonal);
        QTest::newRow("backward diagonal") << int(bsBDiagonal);
        QTest::newRow("cross") << int(bsCross);
        QTest::newRow("diagonal cross") << int(bsDiagCross);
    }

    void hatchStyles()
    {
        QFETCH(int, style);
        auto w = WindowAt(10);
        w->AddPatternRectangle(true, Qt::black, 0, 0, 6, 6, style);
        QImage image = Canvas(60, 60);
        DrawAll(*w, image);
        // Look inside the outline: which neighbours of an inked pixel are inked too.
        int right = 0, down = 0, downRight = 0, downLeft = 0, inked = 0;
        // The square fills the whole 60 by 60 canvas. Staying within 5 to 49 keeps its outline out
        // of the counts and leaves room to look one pixel right, left and down.
        for (int y = 5; y < 50; ++y)
            for (int x = 5; x < 50; ++x) {
                if (!Ink(image, x, y))
                    continue;
                ++inked;
                right += Ink(image, x + 1, y);
                down += Ink(image, x, y + 1);
                downRight += Ink(image, x + 1, y + 1);
                downLeft += Ink(image, x - 1, y + 1);
            }
        // More than 100 inked pixels rules out an empty brush, and fewer than 45 * 45 / 2 = 1012 a
        // solid one. Without this the direction tests could pass on next to nothing.
        QVERIFY(inked > 100 && inked < 45 * 45 / 2);
        auto mostly = [inked](int n) { return n > inked * 8 / 10; };
        switch (style) {
        case bsHorizontal:
            QVERIFY(mostly(right) && !mostly(down));
            break;
        case bsVertical:
            QVERIFY(mostly(down) && !mostly(right));
            break;
        case bsFDiagonal:
            QVERIFY(mostly(downRight) && !mostly(downLeft));
            break; // "\"
        case bsBDiagonal:
            QVERIFY(mostly(downLeft) && !mostly(downRight));
            break; // "/"
        case bsCross:
            // Each of the two families holds about half the ink, so a neighbour along one of them
            // is found for roughly half the pixels. That is above a third but below the four
            // fifths that mostly asks for.
            QVERIFY(right > inked / 3 && down > inked / 3 && !mostly(downRight));
            break;
        case bsDiagCross:
            QVERIFY(downRight > inked / 3 && downLeft > inked / 3 && !mostly(right) &&
                    !mostly(down));
            break;
        }
    }

    void hatchLines_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<int>("count");
        const QRectF square(0, 0, 16, 16);
        // Multiples of 8 from 0 to 16 are 0, 8 and 16, so lines on both edges count. From 3 to 23,
        // in the next row, just 8 and 16 remain.
        QTest::newRow("horizontal, both edges on the grid")
            << int(bsHorizontal) << square << 8.0 << 3;
        QTest::newRow("vertical, off the grid")
            << int(bsVertical) << QRectF(3, 3, 20, 4) << 8.0 << 2;
        // Along a "\" line x - y is constant, from -16 to 16 in this square. The values -16 and 16
        // touch it in a corner point alone, which leaves -8, 0 and 8.
        QTest::newRow("forward diagonal, corners are no lines")
            << int(bsFDiagonal) << square << 8.0 << 3;
        QTest::newRow("backward diagonal") << int(bsBDiagonal) << square << 8.0 << 3;
        QTest::newRow("cross") << int(bsCross) << square << 8.0 << 6;
        // Here x - y goes from -17 to 33 and takes -12.5, 0, 12.5 and 25; x + y goes from -3 to 47
        // and takes 0, 12.5, 25 and 37.5. That is four lines in each direction.
        QTest::newRow("diagonal cross, wide")
            << int(bsDiagCross) << QRectF(-5, 2, 40, 10) << 12.5 << 8;
        QTest::newRow("a box narrower than a line's step")
            << int(bsVertical) << QRectF(1, 0, 6, 9) << 8.0 << 0;
        // The grid has x = 0, 8 and 16 in this area, but with no height the lines would be points,
        // so none is returned.
        QTest::newRow("one pixel row") << int(bsVertical) << QRectF(0, 5, 16, 0) << 8.0 << 0;
        QTest::newRow("solid has no lines") << int(bsSolid) << square << 8.0 << 0;
        QTest::newRow("clear has no lines") << int(bsClear) << square << 8.0 << 0;
    }

    void hatchLines()
    {
        QFETCH(int, style);
        QFETCH(QRectF, area);
        QFETCH(double, spacing);
        QFETCH(int, count);
        const std::vector<QLineF> lines = HatchLines(area, style, spacing);
        QCOMPARE(int(lines.size()), count);
        // The small margin absorbs rounding in the end points, which may lie on the very edge.
        const QRectF edges = area.adjusted(-1e-9, -1e-9, 1e-9, 1e-9);
        auto onGrid = [spacing](double c) {
            return qAbs(c / spacing - std::round(c / spacing)) < 1e-9;
        };
        for (const QLineF& line : lines) {
            QVERIFY(edges.contains(line.p1()) && edges.contains(line.p2()));
            const double dx = line.dx(), dy = line.dy();
            // Each line is one of its style's families, on the grid from the origin, and
            // runs from edge to edge.
            if (dy == 0) {
                QVERIFY(style == bsHorizontal || style == bsCross);
                QVERIFY(onGrid(line.y1()));
                QCOMPARE(qAbs(dx), area.width());
            } else if (dx == 0) {
                QVERIFY(style == bsVertical || style == bsCross);
                QVERIFY(onGrid(line.x1()));
                QCOMPARE(qAbs(dy), area.height());
            } else if (dx == dy) {
                QVERIFY(style == bsFDiagonal || style == bsDiagCross);
                // The grid is anchored at the origin and not at the area's corner, so hatching in
                // neighbouring areas lines up. For a "\" line the value to test is x - y, for a
                // "/" line x + y.
                QVERIFY(onGrid(line.x1() - line.y1()));
            } else {
                QCOMPARE(dx, -dy);
                QVERIFY(style == bsBDiagonal || style == bsDiagCross);
                QVERIFY(onGrid(line.x1() + line.y1()));
            }
        }
    }

    void hatchSpacingFollowsTheDevice()
    {
        SetScreenPixelsPerInch(96);
        // The spacing is 8 pixels at 96 per inch and grows with the device: 8 * 600 / 96 = 50. At
        // 10 per inch it would come to 0.83, so a floor of 2 keeps white between the lines.
        QCOMPARE(HatchSpacingPixels(96), 8.0);
        QCOMPARE(HatchSpacingPixels(600), 50.0);
        QCOMPARE(HatchSpacingPixels(1200), 100.0);
        QCOMPARE(HatchSpacingPixels(150), 12.0); // 12.5 to even: whole pixels
        QCOMPARE(HatchSpacingPixels(10), 2.0);   // never a solid fill
        // On a 600 dpi page a hatched square shows lines 50 pixels apart, 8 pixels wide.
        auto w = WindowAt(600 / 2.54);
        w->AddPatternRectangle(true, Qt::black, 0, 0, 2, 2, bsVertical);
        QImage page(480, 480, QImage::Format_RGB32);
        // The image must carry the resolution itself, 23622 dots per metre, since its default
        // would not be that of a 600 dpi page. The 2 cm square is then about 472 pixels wide and
        // fits the 480.
        page.setDotsPerMeterX(qRound(600 / 0.0254));
        page.setDotsPerMeterY(qRound(600 / 0.0254));
        page.fill(Qt::white);
        DrawAll(*w, page);
        const QList<int> columns = InkColumns(page, 200);
        QList<int> starts;
        for (const int x : columns)
            if (x > 20 && x < 440 && !columns.contains(x - 1))
                starts << x;
        // The limits 20 and 440 leave out the outline and the lines next to it. The grid lines at
        // 50, 100 and so on to 400 remain, which makes 8.
        QCOMPARE(starts.size(), 8);
        for (int i = 1; i < starts.size(); ++i)
            QCOMPARE(starts[i] - starts[i - 1], 50);
        QVERIFY(columns.contains(starts[0] + 5) && !columns.contains(starts[0] + 10));
    }

    void textAlignment_data()
    {
        QTest::addColumn<int>("hAlign");
        QTest::addColumn<int>("vAlign");
        QTest::newRow("left top") << int(haLeft) << int(vaTop);
        QTest::newRow("right middle") << int(haRight) << int(vaMiddle);
        QTest::newRow("centre bottom") << int(haCentre) << int(vaBottom);
    }

    void textAlignment()
    {
        QFETCH(int, hAlign);
        QFETCH(int, vAlign);
        auto w = WindowAt(20);
        // FontScale is shared by all windows, so it is set here in case something before left
        // another value.
        TDrawWindow::FontScale = 1;
        TText* t =
            w->AddFontLabel("HHHH", hAlign, 5, 5, vAlign, true, TFontDescriptor("Arial", 20));
        QImage image = Canvas();
        DrawAll(*w, image);
        const QRect ink = InkBox(image);
        const int x = 100, y = 100;
        const int width = t->MeasureWidth(&image, true);
        const int height = t->MeasureHeight(&image, true);
        // The measured width includes the blank margins beside the outer letters, so it may exceed
        // the ink by a few pixels.
        QVERIFY(qAbs(width - ink.width()) < 6);
        switch (hAlign) {
        case haLeft:
            QVERIFY(qAbs(ink.left() - x) <= 3);
            break;
        case haRight:
            QVERIFY(qAbs(ink.right() + 1 - x) <= 3);
            break;
        case haCentre:
            QVERIFY(qAbs(ink.center().x() - x) <= 2);
            break;
        }
        // Capital letters stand on the baseline, under the cell's top by the ascent.
        const QFontMetrics metrics(t->DrawFont(96), &image);
        // The anchor at 5 cm is pixel 100. The cell hangs below it for top, straddles it for
        // middle and stands on it for bottom. H has no descender, so its lowest ink shows where
        // the baseline is.
        const int top = vAlign == vaTop ? y : vAlign == vaMiddle ? y - height / 2 : y - height;
        QVERIFY2(qAbs(ink.bottom() + 1 - (top + metrics.ascent())) <= 1,
                 qPrintable(QString("%1 %2").arg(ink.bottom()).arg(top + metrics.ascent())));

        // The extent is the cell at the same alignment.
        double minX, minY, maxX, maxY;
        t->GetExtent(minX, minY, maxX, maxY);
        // The extent is in cm and the measurements in pixels, so the factor 20 brings them
        // together.
        QVERIFY(qAbs((maxX - minX) * 20 - width) < 1e-9);
        QVERIFY(qAbs((maxY - minY) * 20 - height) < 1e-9);
        QVERIFY(qAbs(minY * 20 - top) < 1.01);
    }

    void turnedTextReadsUpwardsEndingAtTheAnchor()
    {
        auto w = WindowAt(20);
        TDrawWindow::FontScale = 1;
        TText* t =
            w->AddAngledLabel("HHHHHH", haLeft, 5, 8, vaTop, 90, TFontDescriptor("Arial", 20));
        QImage image = Canvas(200, 300);
        DrawAll(*w, image);
        const QRect ink = InkBox(image);
        QVERIFY(ink.height() > ink.width() * 2);
        // Centred across its height on x = 100; from y + width up to y = 160.
        const int width = t->MeasureWidth(&image, true);
        // The anchor (5, 8) is pixel (100, 160). Turned by 90 degrees, the text's length runs down
        // the page from there, and reading upwards ends at the anchor.
        QVERIFY(qAbs(ink.top() - 160) <= 3);
        QVERIFY(qAbs(ink.bottom() - (160 + width)) <= 3);
        const QFontMetrics m(t->DrawFont(96), &image);
        const int cellLeft = 100 - static_cast<int>(std::lround(m.height() / 2.0));
        QVERIFY(ink.left() >= cellLeft && ink.right() <= cellLeft + m.height());

        double minX, minY, maxX, maxY;
        t->GetExtent(minX, minY, maxX, maxY);
        // After the turn the sides change places: the extent is one cell height wide and one text
        // width high, measured from the anchor.
        const double wc = width / 20.0, hc = m.height() / 20.0;
        QVERIFY(qAbs(minX - 5) < 1e-6); // MaxX - W cos 90
        QVERIFY(qAbs(maxX - (5 + hc)) < 1e-6);
        QVERIFY(qAbs(minY - 8) < 1e-6);
        QVERIFY(qAbs(maxY - (8 + wc)) < 1e-6);
    }

    void textScalesWithFontScale()
    {
        auto w = WindowAt(20);
        TText* t =
            w->AddFontLabel("Scale", haLeft, 1, 1, vaTop, true, TFontDescriptor("Arial", 12));
        TDrawWindow::FontScale = 1;
        const int one = t->MeasureHeight(nullptr, true);
        TDrawWindow::FontScale = 2;
        const int two = t->MeasureHeight(nullptr, true);
        // With false as the second argument FontScale is left out, so the height is that of scale
        // 1 although the scale is 2 at this point.
        QCOMPARE(t->MeasureHeight(nullptr, false), one);
        // Font heights come in whole pixels, so doubling the scale doubles the height only
        // approximately.
        QVERIFY(qAbs(two - 2 * one) <= 2);
        QCOMPARE(t->DrawFont(96).pixelSize(), 32); // 24 points at 96 pixels per inch
        // Put back because the value is shared and would enlarge the text of later cases.
        TDrawWindow::FontScale = 1;
    }

    void markers()
    {
        auto w = WindowAt(10);
        double a, b, c, d;
        TTriangle* up = w->AddTriangle(true, Qt::black, 5, 5, 2);
        up->GetExtent(a, b, c, d);
        // The corners lie 2 cm from the centre. The apex is at y = 5 - 2 = 3, the base at 5 + 2
        // cos 60 = 6, and the base corners stand 2 sin 60 = 1.732 to either side.
        QVERIFY(qAbs(a - (5 - std::sqrt(3.0))) < 1e-6 && qAbs(b - 3) < 1e-6 && qAbs(d - 6) < 1e-6);
        const auto apex = up->Vertices(0, 0);
        QCOMPARE(apex[1], QPoint(50, 30)); // a = 180: the apex is up
        QCOMPARE(w->AddLeftTriangle(true, Qt::black, 5, 5, 2)->Vertices(0, 0)[1], QPoint(30, 50));
        QCOMPARE(w->AddRightTriangle(true, Qt::black, 5, 5, 2)->Vertices(0, 0)[1], QPoint(70, 50));
        // The first argument shifts the shape by 1 cm to the right: the left side moves from pixel
        // 30 to 40 and the right from 70 to 80.
        QCOMPARE(w->AddSquare(true, Qt::black, 5, 5, 2)->Vertices(1, 0),
                 (std::vector<QPoint>{{40, 30}, {40, 70}, {80, 70}, {80, 30}}));
        THexagon* hex = w->AddHexagon(false, Qt::black, 5, 5, 2);
        const auto six = hex->Vertices(0, 0);
        QCOMPARE(six.size(), std::size_t(6));
        QCOMPARE(six[0], QPoint(50, 70)); // bottom
        QCOMPARE(six[3], QPoint(50, 30)); // top
        QCOMPARE(six[1], QPoint(67, 60)); // round(sin 60 x 20), round(cos 60 x 20)
        hex->GetExtent(a, b, c, d);
        QVERIFY(qAbs(c - (5 + std::sqrt(3.0))) < 1e-6 && qAbs(d - 7) < 1e-6);

        w->ClearObjects();
        w->AddSquare(true, Qt::red, 5, 5, 1);
        w->AddCircle(false, Qt::blue, 12, 5, 4);
        QImage image = Canvas(200, 100);
        DrawAll(*w, image);
        QCOMPARE(image.pixelColor(50, 50), QColor(Qt::red));
        QCOMPARE(image.pixelColor(120, 50), QColor(Qt::white)); // outline only
        // The last number given to AddCircle is the diameter: 4 cm around x = 12 covers pixels 100
        // to 139. As a radius it would reach far beyond.
        QCOMPARE(InkBox(image).right(), 139);
    }

    void pictures()
    {
        auto w = WindowAt(10);
        QImage source(4, 3, QImage::Format_RGB32);
        source.fill(Qt::magenta);
        TGraphPicture* natural = w->AddPicture(source, 1, 1, 0, 0);
        source.fill(Qt::cyan); // the object keeps its own copy
        QCOMPARE(natural->Picture.pixelColor(0, 0), QColor(Qt::magenta));
        w->AddPicture(source, 5, 1, 3, 2);
        QImage image = Canvas(100, 50);
        DrawAll(*w, image);
        // A width and height of 0 mean the picture's own size in pixels, 4 by 3 from (10, 10), so
        // (13, 12) is its last pixel. The other picture is stretched to 3 by 2 cm, columns 50 to
        // 79 and rows 10 to 29.
        QCOMPARE(image.pixelColor(13, 12), QColor(Qt::magenta));
        QCOMPARE(image.pixelColor(14, 10), QColor(Qt::white));
        QCOMPARE(image.pixelColor(79, 29), QColor(Qt::cyan));
        QCOMPARE(image.pixelColor(80, 29), QColor(Qt::white));
    }

    void copiesTakeTheConstructorFields()
    {
        auto w = WindowAt(10);
        TDrawWindow other;
        TLine* line = w->AddLine(psDot, Qt::red, 1, 2, 3, 4, 0.5);
        TText* text = w->AddAngledLabel("t", haRight, 1, 2, vaBottom, 30,
                                        TFontDescriptor("Courier", 9, fsBold));
        w->AddCircle(true, Qt::green, 1, 2, 3);
        w->AddHexagon(true, Qt::blue, 1, 2, 3);
        TRectangle* rect = w->AddPatternRectangle(true, Qt::gray, 1, 2, 3, 4, bsCross);
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        w->AddPicture(picture, 1, 2, 3, 4);
        text->Extra = std::make_unique<QObject>();
        for (int i = 0; i < w->ObjectCount(); ++i) {
            const TGraphObject* source = w->Objects(i);
            const auto copy = source->CreateCopy(&other);
            // The source is held through a base pointer, so this shows that CreateCopy makes an
            // object of the source's real type and not a bare base object.
            QCOMPARE(typeid(*copy).name(), typeid(*source).name());
            QCOMPARE(copy->Owner, &other);
            QCOMPARE(copy->Color, source->Color);
            QVERIFY(!copy->Extra); // Extra stays with its object
            double a1, b1, c1, d1, a2, b2, c2, d2;
            source->GetExtent(a1, b1, c1, d1);
            if (dynamic_cast<const TText*>(source)) {
                // A text measures through its owner's scale; compare fields instead.
                const auto* t = static_cast<const TText*>(copy.get());
                QCOMPARE(t->Angle, 30);
                QCOMPARE(t->Font, text->Font);
                QCOMPARE(t->Text, QString("t"));
                QCOMPARE(int(t->HAlign), int(haRight));
                continue;
            }
            copy->GetExtent(a2, b2, c2, d2);
            QCOMPARE(QRectF(QPointF(a1, b1), QPointF(c1, d1)),
                     QRectF(QPointF(a2, b2), QPointF(c2, d2)));
        }
        auto lineCopy = line->CreateCopy(&other);
        QCOMPARE(int(static_cast<TLine*>(lineCopy.get())->PenStyle), int(psDot));
        QCOMPARE(static_cast<TLine*>(lineCopy.get())->Width, 0.5);
        auto rectCopy = rect->CreateCopy(&other);
        QCOMPARE(int(static_cast<TRectangle*>(rectCopy.get())->BrushStyle), int(bsCross));
        // Copying fields needs a source of the same kind. A rectangle handed to a line raises
        // std::bad_cast.
        QVERIFY_THROWS_EXCEPTION(std::bad_cast, line->CopyFrom(*rect));
    }

    void transforms()
    {
        auto w = WindowAt(10);
        TText* text = w->AddLabel("t", haLeft, 10, 20, vaTop, true);
        // The first two numbers are added after dividing by the last two: X = 1 + 10 / 10 = 2 and
        // Y = 2 + 20 / 10 = 4. The font size is divided as well, with 2 as its floor.
        text->Transform(1, 2, 10, 10);
        QCOMPARE(text->Font.Size, 2); // 1.2 points would be too small
        QCOMPARE(text->X, 2.0f);
        QCOMPARE(text->Y, 4.0f);
        TText* big = w->AddFontLabel("t", haLeft, 0, 0, vaTop, true, TFontDescriptor("Arial", 50));
        big->Transform(0, 0, 2, 4);
        QCOMPARE(big->Font.Size, 12); // 12.5 to even

        TLine* line = w->AddLine(psSolid, Qt::black, 10, 10, 20, 40, 0.8);
        line->Transform(1, 1, 2, 4);
        QCOMPARE(QRectF(QPointF(line->X1, line->Y1), QPointF(line->X2, line->Y2)),
                 QRectF(QPointF(6, 3.5), QPointF(11, 11)));
        // A line width has no direction, so one factor has to serve: 0.8 / 4 = 0.2, while the ends
        // use 2 across and 4 down.
        QCOMPARE(line->Width, 0.2);
        TRectangle* rect = w->AddRectangle(true, Qt::black, 10, 10, 4, 8);
        rect->Transform(0, 0, 2, 4);
        QCOMPARE(QRectF(rect->X, rect->Y, rect->W, rect->H), QRectF(5, 2.5, 2, 2));
        TCircle* circle = w->AddCircle(true, Qt::black, 10, 10, 8);
        circle->Transform(0, 0, 2, 4);
        QCOMPARE(circle->Diameter, 2.0f);
        TSquare* square = w->AddSquare(true, Qt::black, 10, 10, 8);
        square->Transform(1, 1, 4, 2);
        // Here the larger factor is the horizontal one, and the radius still shrinks by 4. The
        // font size, line width and diameter above shrink by 4 where it is the vertical one.
        QCOMPARE(square->Radius, 2.0f);
        QCOMPARE(square->X, 3.5f);
        // An empty image will do, since only position and size are checked.
        TGraphPicture* picture = w->AddPicture(QImage(), 10, 10, 4, 8);
        picture->Transform(0, 0, 2, 4);
        QCOMPARE(QRectF(picture->X, picture->Y, picture->W, picture->H), QRectF(5, 2.5, 2, 2));
    }
};

// The macro supplies main and the application object that fonts need. The class is declared in a
// .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestGraphObjects)
#include "test_graphobjects.moc"
