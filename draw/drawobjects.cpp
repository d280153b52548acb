/*
 * Turns shapes, text and pictures held in centimetres into painter calls, and holds the window
 * operations that create them. An add operation builds an object through Append, which hands it to
 * the window's list; lines are clipped to the top viewport at that moment. Later the window calls
 * Draw with an offset in cm, and the object converts positions and sizes through its owner, so the
 * owner's scale must be set beforehand. Pen modes, line widths, device rectangles and hatches go
 * through shared helpers so that shapes treat them alike. Text also depends on the font scale
 * shared by all windows, both when it is drawn and when its extent is measured.
 */
#include "draw/drawobjects.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace orna
{

namespace
{

// Radians in one degree; the trigonometric functions below expect radians.
constexpr double Degree = std::numbers::pi / 180.0;

/// The raster operations of the pen modes, where the device has them.
void ApplyPenMode(QPainter& Canvas, int Mode)
{
    // pmCopy, pmBlack, pmWhite and pmNop have no case of their own and keep this ordinary painting
    // mode. For the last three, PenModeColor does the work.
    QPainter::CompositionMode op = QPainter::CompositionMode_SourceOver;
    switch (Mode) {
    case pmNot:
        op = QPainter::RasterOp_NotDestination;
        break;
    case pmNotCopy:
        op = QPainter::RasterOp_NotSource;
        break;
    case pmMerge:
        op = QPainter::RasterOp_SourceOrDestination;
        break;
    case pmNotMerge:
        op = QPainter::RasterOp_NotSourceAndNotDestination;
        break;
    case pmMask:
        op = QPainter::RasterOp_SourceAndDestination;
        break;
    case pmNotMask:
        op = QPainter::RasterOp_NotSourceOrNotDestination;
        break;
    case pmXor:
        op = QPainter::RasterOp_SourceXorDestination;
        break;
    case pmNotXor:
        op = QPainter::RasterOp_NotSourceXorDestination;
        break;
    case pmMaskNotPen:
        op = QPainter::RasterOp_NotSourceAndDestination;
        break;
    case pmMergeNotPen:
        op = QPainter::RasterOp_NotSourceOrDestination;
        break;
    case pmMaskPenNot:
        op = QPainter::RasterOp_SourceAndNotDestination;
        break;
    case pmMergePenNot:
        op = QPainter::RasterOp_SourceOrNotDestination;
        break;
    default:
        break;
    }
    // Raster operations need support from the paint engine. Without it the shape is painted
    // normally in its own colour instead of being combined with what lies below.
    if (op != QPainter::CompositionMode_SourceOver &&
        !(Canvas.paintEngine() && Canvas.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))) {
        op = QPainter::CompositionMode_SourceOver;
    }
    Canvas.setCompositionMode(op);
}

/**
 * The colour a pen mode paints with. Black and white leave their colour whatever the
 * pen's, on every device; pmNop leaves the canvas alone (none); the others paint Color
 * through their raster operation.
 */
std::optional<QColor> PenModeColor(int Mode, const QColor& Color)
{
    switch (Mode) {
    case pmBlack:
        return QColor(Qt::black);
    case pmWhite:
        return QColor(Qt::white);
    case pmNop:
        // Callers take an empty result as the order to return without drawing.
        return std::nullopt;
    default:
        return Color;
    }
}

bool IsHatch(int BrushStyle)
{
    // Depends on the six hatch styles being numbered consecutively from bsHorizontal to
    // bsDiagCross.
    return BrushStyle >= bsHorizontal && BrushStyle <= bsDiagCross;
}

/// Keeps the pen, brush and pen mode of a canvas and puts them back.
class TPenBrushKeeper
{
public:
    // Create it before the first change to the canvas, because it records the state at that
    // moment. The destructor then restores it on each way out, early returns and exceptions
    // included. It holds a reference, so the painter must outlive it.
    explicit TPenBrushKeeper(QPainter& Canvas)
        : m_canvas(Canvas), m_pen(Canvas.pen()), m_brush(Canvas.brush()),
          m_mode(Canvas.compositionMode())
    {
    }
    ~TPenBrushKeeper()
    {
        m_canvas.setPen(m_pen);
        m_canvas.setBrush(m_brush);
        m_canvas.setCompositionMode(m_mode);
    }
    TPenBrushKeeper(const TPenBrushKeeper&) = delete;
    TPenBrushKeeper& operator=(const TPenBrushKeeper&) = delete;

private:
    QPainter& m_canvas;
    // Copies, so that later setPen and setBrush calls do not alter what is put back.
    QPen m_pen;
    QBrush m_brush;
    QPainter::CompositionMode m_mode;
};

/// The rectangle a device fills for the corners (x1, y1) and (x2, y2): the right and
/// bottom edges stay outside, as on the screen device the drawings were made for.
QRect DeviceRect(int x1, int y1, int x2, int y2)
{
    // Corners may come in either order, as for a rectangle with a negative width. From 10 to 15
    // the result is 5 pixels wide and covers pixels 10 to 14.
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

/// Draws a rectangle or ellipse with an outline inside the device rectangle.
void DeviceShape(QPainter& Canvas, const QRect& Box, bool Ellipse)
{
    // A box without width or height covers no pixel, so nothing is drawn, not even an outline.
    if (Box.isEmpty()) {
        return;
    }
    const QPen pen = Canvas.pen();
    if (pen.style() == Qt::NoPen) {
        if (Ellipse) {
            Canvas.drawEllipse(Box);
        } else {
            // With no outline the box is already the exact area to fill, so the shrinking below is
            // not wanted here.
            Canvas.fillRect(Box, Canvas.brush());
        }
        return;
    }
    // A one-pixel outline of drawRect(r) covers r.right() + 1; shrink so it stays inside.
    const QRect shape = Box.adjusted(0, 0, -1, -1);
    // A box 10 pixels wide from 0 has become 9 wide; its one-pixel outline then covers pixels 0 to
    // 9, the same pixels as the fill.
    if (Ellipse) {
        Canvas.drawEllipse(shape);
    } else {
        Canvas.drawRect(shape);
    }
}

QPen MakePen(const QColor& Color, int Width, int Style)
{
    QPen pen(Color);
    pen.setWidth(Width);
    // Styles past the list (psInsideFrame) draw solid.
    pen.setStyle(ToQtPenStyle(static_cast<TPenStyle>(Style)));
    // Flat caps end a stroke exactly at its end points instead of half a pen width beyond, and
    // mitre joins keep the corners of rectangles and markers sharp.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

const QImage& MeasuringDevice()
{
    // Text measures itself on a screen-compatible device, whatever it is later drawn on.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // Pixels per inch become dots per metre: 96 / 0.0254 rounds to 3780. The image is built on
        // first use and kept, so the resolution read then holds for later measurements.
        const int dpm = static_cast<int>(std::lround(ScreenPixelsPerInch() / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        return image;
    }();
    return device;
}

template <typename T> const T& SameClass(const TGraphObject& Source)
{
    // The cast is to a reference, so a Source of another class throws std::bad_cast before any
    // field has been changed.
    return dynamic_cast<const T&>(Source);
}

} // namespace

// The sign of a width chooses its unit. Above zero it is cm: 0.1 at 30 pixels per cm gives 3.
// Exactly -1 asks for DefaultWidth, which is itself cm from zero up and pixels below, so the
// window's default of -1 gives 1 pixel. Other values are pixels without their sign: -3 gives 3,
// and 0 gives 0.
int LineWidthPixels(const TDrawWindow& Owner, double Width, double DefaultWidth)
{
    if (Width > 0) {
        return Owner.CmToPixelX(Width);
    }
    if (Width == -1) {
        return DefaultWidth >= 0 ? Owner.CmToPixelX(DefaultWidth)
                                 : static_cast<int>(RoundEven(-DefaultWidth));
    }
    return static_cast<int>(RoundEven(std::fabs(Width)));
}

// ---------------------------------------------------------------------------- TLine

TLine::TLine(TDrawWindow* Owner, double X1, double Y1, double X2, double Y2, double Width,
             std::uint8_t PenStyle, std::uint8_t PenMode)
    : TGraphObject(Owner), X1(static_cast<float>(X1)), Y1(static_cast<float>(Y1)),
      X2(static_cast<float>(X2)), Y2(static_cast<float>(Y2)), Width(Width), PenStyle(PenStyle),
      PenMode(PenMode)
{
}

// The constructor takes no colour, so CopyFrom must follow to carry it over. Extra stays with the
// original, since it has a single owner.
std::unique_ptr<TGraphObject> TLine::CreateCopy(TDrawWindow* Owner) const
{
    auto copy = std::make_unique<TLine>(Owner, X1, Y1, X2, Y2, Width, PenStyle, PenMode);
    copy->CopyFrom(*this);
    return copy;
}

void TLine::CopyFrom(const TGraphObject& Source)
{
    const auto& s = SameClass<TLine>(Source);
    X1 = s.X1;
    Y1 = s.Y1;
    X2 = s.X2;
    Y2 = s.Y2;
    Width = s.Width;
    PenStyle = s.PenStyle;
    PenMode = s.PenMode;
    // The colour is set after construction, but a copy without it would be a different line.
    Color = s.Color;
}

// Covers the line's end points without its thickness. The ends are sorted here because a line may
// run in any direction.
void TLine::GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const
{
    MinX = std::min(X1, X2);
    MaxX = std::max(X1, X2);
    MinY = std::min(Y1, Y2);
    MaxY = std::max(Y1, Y2);
}

// Points are divided first and shifted afterwards: x = 10 with divisor 2 and offset 1 becomes 6.
// The width has no direction, so the larger divisor serves for it. Both divisors must be nonzero.
void TLine::Transform(double OffsetX, double OffsetY, double DivX, double DivY)
{
    X1 = static_cast<float>(X1 / DivX + OffsetX);
    X2 = static_cast<float>(X2 / DivX + OffsetX);
    Y1 = static_cast<float>(Y1 / DivY + OffsetY);
    Y2 = static_cast<float>(Y2 / DivY + OffsetY);
    Width = Width / std::max(DivX, DivY);
}

// Cohen-Sutherland clipping. Each end gets a bit code for the sides it lies beyond, and an outside
// end is moved to one of those sides until both ends are inside or share a side. The stored
// coordinates change for good, so the part cut off cannot be recovered by a later change of
// viewport.
void TLine::Clip(const TViewPort& V)
{
    auto code = [&V](double x, double y) {
        int c = 0;
        // Bits are 8 left, 4 right, 1 above and 2 below; y grows downwards, so YMin is the upper
        // side. A point on the border counts as inside.
        if (x < V.XMin)
            c |= 8;
        if (x > V.XMax)
            c |= 4;
        if (y < V.YMin)
            c |= 1;
        if (y > V.YMax)
            c |= 2;
        return c;
    };
    double x1 = X1, y1 = Y1, x2 = X2, y2 = Y2;
    int c1 = code(x1, y1);
    int c2 = code(x2, y2);
    for (;;) {
        if (c1 == 0 && c2 == 0) {
            break;
        }
        // Both ends lie beyond the same side, so no part can be visible. X1 = -99 marks the line
        // as such, and the object itself stays in the list.
        if (c1 & c2) {
            X1 = -99;
            return;
        }
        const bool first = c1 != 0;
        const int c = first ? c1 : c2;
        double x = 0, y = 0;
        // The divisions are sound: the other end does not share this bit, so the two ends differ
        // in the coordinate divided by. With a viewport from 0 to 10, the line (-5, 0) to (5, 10)
        // has its first end moved to (0, 5).
        if (c & 8) {
            x = V.XMin;
            y = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
        } else if (c & 4) {
            x = V.XMax;
            y = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
        } else if (c & 1) {
            y = V.YMin;
            x = x1 + (x2 - x1) * (y - y1) / (y2 - y1);
        } else {
            y = V.YMax;
            x = x1 + (x2 - x1) * (y - y1) / (y2 - y1);
        }
        if (first) {
            x1 = x;
            y1 = y;
            // The code is computed again because the moved end can still lie beyond another side,
            // as it does near a corner. The next round then deals with that side.
            c1 = code(x1, y1);
        } else {
            x2 = x;
            y2 = y;
            c2 = code(x2, y2);
        }
    }
    X1 = static_cast<float>(x1);
    Y1 = static_cast<float>(y1);
    X2 = static_cast<float>(x2);
    Y2 = static_cast<float>(y2);
}

std::vector<TLinePiece> PatternedLinePieces(const TDrawWindow& Owner, int PenStyle, double P,
                                            int x1, int y1, int x2, int y2)
{
    struct Piece {
        int Paint, Gap;
    };
    // Lengths are fixed in cm and so scale with the drawing. At 30 pixels per cm a dash is 15
    // pixels, a dot 3 and the gap after either 6.
    const Piece dash{Owner.CmToPixelX(0.5), Owner.CmToPixelX(0.2)};
    const Piece dot{Owner.CmToPixelX(0.1), Owner.CmToPixelX(0.2)};
    std::vector<Piece> cycle;
    switch (PenStyle) {
    case psDash:
        cycle = {dash};
        break;
    case psDot:
        cycle = {dot};
        break;
    case psDashDot:
        cycle = {dash, dot};
        break;
    case psDashDotDot:
        // As the cycle repeats, starting with a dot gives the same sequence as starting with the
        // dash, only shifted.
        cycle = {dot, dash, dot};
        break;
    case psClear:
        return {};
    default:
        // A solid line has no pattern, so the caller must draw it with the pen instead of asking
        // for pieces.
        throw EGrafObjException("Wrong PenStyle in LineThick");
    }

    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    std::vector<TLinePiece> pieces;
    // A zero-length line has no direction to walk along: nothing to draw.
    if (length == 0) {
        return pieces;
    }
    // u points along the line and n across it, both one pixel long. For a line from (0, 0) to
    // (100, 0) they are (1, 0) and (0, -1).
    const QPointF u(dx / length, dy / length);
    const QPointF n(dy / length, -dx / length);
    const QPointF start(x1, y1), end(x2, y2);
    // a and b walk along the two long edges of the stroke, half the width P to each side of the
    // centre line. With P = 4 the line above starts at a = (0, 2) and b = (0, -2).
    QPointF a = start - n * (P / 2), b = start + n * (P / 2);
    const QPointF aEnd = end - n * (P / 2), bEnd = end + n * (P / 2);

    // Tests whether a point on edge a has gone beyond its end, in the direction of travel. A
    // coordinate that does not change falls under the strict comparison; with one that includes
    // equality, a horizontal line would count as finished at once.
    auto passed = [&](const QPointF& q) {
        const bool beyondX = dx >= 0 ? q.x() > aEnd.x() : q.x() <= aEnd.x();
        const bool beyondY = dy >= 0 ? q.y() > aEnd.y() : q.y() <= aEnd.y();
        return beyondX || beyondY;
    };

    int cycleLength = 0;
    for (const Piece& piece : cycle) {
        cycleLength += piece.Paint + piece.Gap;
    }
    // At so small a scale that the pattern has no length, it cannot advance: one piece.
    if (cycleLength <= 0) {
        // Without this way out the loop below would add empty pieces for ever, since a and b would
        // not move.
        pieces.push_back({a, b, bEnd, aEnd});
        return pieces;
    }

    // Lays dash and gap in turn until the end is passed. A horizontal dashed line of 40 pixels, at
    // 30 pixels per cm, gets pieces from 0 to 15 and 21 to 36; the next would start at 42, so the
    // walk stops.
    for (;;) {
        for (const Piece& piece : cycle) {
            QPointF a2 = a + u * piece.Paint, b2 = b + u * piece.Paint;
            bool finished = false;
            if (passed(a2)) {
                // The last piece is cut off at the line's end. On a 30-pixel line the second dash
                // would reach 36 and is shortened to 30.
                a2 = aEnd;
                b2 = bEnd;
                finished = true;
            }
            // The corners go round the piece in order. Listing b2 and a2 the other way round would
            // make the polygon cross itself.
            pieces.push_back({a, b, b2, a2});
            if (finished) {
                return pieces;
            }
            a = a2 + u * piece.Gap;
            b = b2 + u * piece.Gap;
            // The line ended inside a gap, so there is nothing left to paint.
            if (passed(a)) {
                return pieces;
            }
        }
    }
}

void TLine::Draw(QPainter& Canvas, double OffsetX, double OffsetY, double DefaultWidth)
{
    // Must precede ApplyPenMode, since the composition mode is part of what it restores, also on
    // the early return for an invisible line.
    TPenBrushKeeper keep(Canvas);
    // A width that rounds to nothing still draws one pixel, in its style.
    const int p = std::max(1, LineWidthPixels(*Owner, Width, DefaultWidth));
    ApplyPenMode(Canvas, PenMode);
    const std::optional<QColor> color = PenModeColor(PenMode, Color);
    if (!Visible() || !color) {
        return;
    }
    // The offset is added in cm, before rounding, so each end is rounded once.
    const int x1 = Owner->CmToPixelX(X1 + OffsetX);
    const int y1 = Owner->CmToPixelY(Y1 + OffsetY);
    const int x2 = Owner->CmToPixelX(X2 + OffsetX);
    const int y2 = Owner->CmToPixelY(Y2 + OffsetY);
    // Thick patterned lines are built from filled polygons so that dash lengths follow the
    // drawing's scale. Solid lines and one-pixel lines are left to the pen.
    if (p != 1 && PenStyle != psSolid) {
        Canvas.setPen(MakePen(*color, 1, psSolid));
        Canvas.setBrush(QBrush(*color));
        const auto pieces = PatternedLinePieces(*Owner, PenStyle, p, x1, y1, x2, y2);
        // Pieces are filled without an outline, so a 5-pixel dash covers 5 pixels.
        Canvas.save();
        Canvas.setPen(Qt::NoPen);
        for (const TLinePiece& piece : pieces) {
            Canvas.drawPolygon(piece.data(), static_cast<int>(piece.size()));
        }
        Canvas.restore();
        return;
    }
    Canvas.setPen(MakePen(*color, p, PenStyle));
    Canvas.drawLine(x1, y1, x2, y2);
}

// ---------------------------------------------------------------------------- TText

TText::TText(TDrawWindow* Owner, double X, double Y, const QString& Text, std::uint8_t HAlign,
             std::uint8_t VAlign)
    : TGraphObject(Owner), X(static_cast<float>(X)), Y(static_cast<float>(Y)), HAlign(HAlign),
      VAlign(VAlign), Text(Text)
{
}

std::unique_ptr<TGraphObject> TText::CreateCopy(TDrawWindow* Owner) const
{
    auto copy = std::make_unique<TText>(Owner, X, Y, Text, HAlign, VAlign);
    copy->CopyFrom(*this);
    return copy;
}

// The text's colour is part of Font, which Draw reads, so the base class's Color is not needed for
// an equal copy.
void TText::CopyFrom(const TGraphObject& Source)
{
    const auto& s = SameClass<TText>(Source);
    X = s.X;
    Y = s.Y;
    Text = s.Text;
    HAlign = s.HAlign;
    VAlign = s.VAlign;
    Angle = s.Angle;
    Font = s.Font;
}

// FontScale follows the latest CalcDimensions or print, so the result holds only for the scale in
// force now. A 10-point font at FontScale 1.5 is made at 15 points; unscaled it stays at 10.
QFont TText::DrawFont(double PixelsPerInch, bool Scaled) const
{
    const int size =
        Scaled ? static_cast<int>(RoundEven(Font.Size * TDrawWindow::FontScale)) : Font.Size;
    return Font.MakeFont(size, PixelsPerInch);
}

int TText::MeasureWidth(QPaintDevice* Device, bool Scaled) const
{
    // QFontMetrics asks for a non-const device, although measuring does not paint on it; hence the
    // cast on the shared constant image.
    QPaintDevice* device = Device ? Device : const_cast<QImage*>(&MeasuringDevice());
    return QFontMetrics(DrawFont(ScreenPixelsPerInch(), Scaled), device).horizontalAdvance(Text);
}

int TText::MeasureHeight(QPaintDevice* Device, bool Scaled) const
{
    QPaintDevice* device = Device ? Device : const_cast<QImage*>(&MeasuringDevice());
    return QFontMetrics(DrawFont(ScreenPixelsPerInch(), Scaled), device).height();
}

// The font, the pen and the background mode stay set on the canvas afterwards, so code that draws
// next must choose its own pen.
void TText::Draw(QPainter& Canvas, double OffsetX, double OffsetY, double)
{
    QFont font = DrawFont(Owner->CanvasFontPixelsPerInch());
    // A canvas that asks for plain text (a picture bound for a small palette) gets it.
    if (!Canvas.testRenderHint(QPainter::TextAntialiasing)) {
        font.setStyleStrategy(QFont::NoAntialias);
    }
    Canvas.setFont(font);
    Canvas.setPen(Font.Color);
    Canvas.setBackgroundMode(Qt::TransparentMode);
    // Measured for the canvas's own device, so that alignment uses the widths the text will really
    // have there.
    const QFontMetrics metrics(font, Canvas.device());
    const int x = Owner->CmToPixelX(X + OffsetX);
    const int y = Owner->CmToPixelY(Y + OffsetY);

    if (Angle == 0) {
        // The painter places text by its baseline, so the vertical alignments are turned into one.
        // With ascent 12, descent 4, height 16 and y = 100, top gives 112, middle 104 and bottom
        // 96.
        const int shift = VAlign == vaMiddle ? metrics.height() / 2 : 0;
        const int width = metrics.horizontalAdvance(Text);
        int left = x;
        if (HAlign == haRight) {
            left = x - width;
        } else if (HAlign == haCentre) {
            left = x - width / 2;
        }
        // Top alignment puts the top of the character cell at y, bottom its bottom.
        const int baseline =
            VAlign == vaBottom ? y - metrics.descent() : y - shift + metrics.ascent();
        Canvas.drawText(left, baseline, Text);
        return;
    }

    // Turned text disregards HAlign and VAlign; it is placed so that its end lies at the anchor.
    // At 90 degrees with w = 50 and h = 16, dx is 8 and dy is 50: the text starts 50 pixels below
    // the anchor, runs up to it and is centred on x.
    const double h = metrics.height();
    const double w = metrics.horizontalAdvance(Text);
    const double theta = Angle * Degree;
    const int dy = static_cast<int>(RoundEven(std::sin(theta) * w));
    const int dx = static_cast<int>(RoundEven(std::cos(theta) * w + std::sin(theta) * h - h / 2));
    Canvas.save();
    Canvas.translate(x - dx, y + dy);
    // The painter turns clockwise for positive angles, while Angle counts anticlockwise, hence the
    // minus sign. Moving the origin first makes the text turn about its own start.
    Canvas.rotate(-Angle);
    Canvas.drawText(0, metrics.ascent(), Text);
    // Undoes the move and the turn, which would otherwise apply to the objects drawn next.
    Canvas.restore();
}

void TText::GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const
{
    // Pixels at the current font scale are divided by the current pixels per cm, so the extent may
    // change slightly with the scale although the position in cm does not.
    const double w = MeasureWidth(nullptr, true) / Owner->PixelsPerCm();
    const double h = MeasureHeight(nullptr, true) / Owner->PixelsPerCm();
    if (Angle == 0) {
        MinX = HAlign == haRight ? X - w : HAlign == haCentre ? X - w / 2 : X;
        MinY = VAlign == vaBottom ? Y - h : VAlign == vaMiddle ? Y - h / 2 : Y;
        MaxX = MinX + w;
        MaxY = MinY + h;
        return;
    }
    MinX = X - w;
    MaxX = X;
    MinY = Y;
    MaxY = Y + h;
    // From 1 to 90 degrees the box takes the size of the turned text; other angles keep the
    // unturned one. With w = 2 and h = 0.5 at 90 degrees it is 0.5 wide and 2 high. MinX must be
    // computed before MaxX is overwritten, as both start from the old MaxX.
    if (Angle >= 1 && Angle <= 90) {
        const double theta = Angle * Degree;
        const double boxW = MaxX - MinX;
        const double boxH = MaxY - MinY;
        MinX = MaxX - boxW * std::cos(theta);
        MaxX = MaxX + boxH * std::sin(theta);
        MaxY = MinY + boxW * std::sin(theta) + boxH * std::cos(theta);
    }
}

void TText::Transform(double OffsetX, double OffsetY, double DivX, double DivY)
{
    X = static_cast<float>(X / DivX + OffsetX);
    Y = static_cast<float>(Y / DivY + OffsetY);
    // The size stays a whole number of points and does not fall below 2: 10 divided by 4 gives
    // 2.5, which rounds to 2, and 10 divided by 8 is raised to 2.
    Font.Size = static_cast<int>(RoundEven(std::max(Font.Size / std::max(DivX, DivY), 2.0)));
}

// ---------------------------------------------------------------------------- TCircle

TCircle::TCircle(TDrawWindow* Owner, double X, double Y, double Diameter, bool Filled,
                 const QColor& Color, std::uint8_t PenMode)
    : TGraphObject(Owner), X(static_cast<float>(X)), Y(static_cast<float>(Y)),
      Diameter(static_cast<float>(Diameter)), Filled(Filled), PenMode(PenMode)
{
    // The parameter hides the member of the same name, so this-> is needed.
    this->Color = Color;
}

std::unique_ptr<TGraphObject> TCircle::CreateCopy(TDrawWindow* Owner) const
{
    auto copy = std::make_unique<TCircle>(Owner, X, Y, Diameter, Filled, Color, PenMode);
    copy->CopyFrom(*this);
    return copy;
}

void TCircle::CopyFrom(const TGraphObject& Source)
{
    const auto& s = SameClass<TCircle>(Source);
    X = s.X;
    Y = s.Y;
    Diameter = s.Diameter;
    Filled = s.Filled;
    Color = s.Color;
    PenMode = s.PenMode;
}

void TCircle::Draw(QPainter& Canvas, double OffsetX, double OffsetY, double DefaultWidth)
{
    TPenBrushKeeper keep(Canvas);
    ApplyPenMode(Canvas, PenMode);
    const std::optional<QColor> color = PenModeColor(PenMode, Color);
    // Returning here is safe for the canvas state, as the keeper puts the composition mode back.
    if (!color) {
        return;
    }
    // A circle has no width of its own: -1 selects the default handed in by the window.
    Canvas.setPen(MakePen(*color, LineWidthPixels(*Owner, -1, DefaultWidth), psSolid));
    Canvas.setBrush(Filled ? QBrush(*color) : QBrush(Qt::NoBrush));
    const int cx = Owner->CmToPixelX(X + OffsetX);
    const int cy = Owner->CmToPixelY(Y + OffsetY);
    // Centre and radius are converted separately, so the box lies evenly about the centre pixel. X
    // = 2 and Diameter = 1 at 30 pixels per cm give a centre of 60 and a radius of 15, a box from
    // 45 to 75.
    const int rx = Owner->CmToPixelX(Diameter / 2.0);
    const int ry = Owner->CmToPixelY(Diameter / 2.0);
    DeviceShape(Canvas, DeviceRect(cx - rx, cy - ry, cx + rx, cy + ry), true);
}

void TCircle::GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const
{
    MinX = X - Diameter / 2.0;
    MaxX = X + Diameter / 2.0;
    MinY = Y - Diameter / 2.0;
    MaxY = Y + Diameter / 2.0;
}

void TCircle::Transform(double OffsetX, double OffsetY, double DivX, double DivY)
{
    X = static_cast<float>(X / DivX + OffsetX);
    Y = static_cast<float>(Y / DivY + OffsetY);
    // One divisor for both directions keeps the circle round; the larger one makes it the smaller
    // of the two possible sizes.
    Diameter = static_cast<float>(Diameter / std::max(DivX, DivY));
}

// ---------------------------------------------------------------------------- markers

TMarker::TMarker(TDrawWindow* Owner, double X, double Y, double Radius, bool Filled,
                 const QColor& Color)
    : TGraphObject(Owner), X(static_cast<float>(X)), Y(static_cast<float>(Y)),
      Radius(static_cast<float>(Radius)), Filled(Filled)
{
    this->Color = Color;
}

// The cast asks for TMarker and not for the exact class, so one kind of marker can take over
// another's fields. Its shape stays its own, because that comes from Vertices.
void TMarker::CopyFrom(const TGraphObject& Source)
{
    const auto& s = SameClass<TMarker>(Source);
    X = s.X;
    Y = s.Y;
    Radius = s.Radius;
    Filled = s.Filled;
    Color = s.Color;
}

// The steps are the same for all markers; the virtual Vertices supplies the corners, already in
// pixels and with the offset applied. No keeper is used, since the pen is deliberately left with
// its new width.
void TMarker::Draw(QPainter& Canvas, double OffsetX, double OffsetY, double DefaultWidth)
{
    const QBrush brush = Canvas.brush();
    const QColor penColor = Canvas.pen().color();
    QPen pen = MakePen(Color, LineWidthPixels(*Owner, -1, DefaultWidth), psSolid);
    Canvas.setPen(pen);
    Canvas.setBrush(Filled ? QBrush(Color) : QBrush(Qt::NoBrush));
    const std::vector<QPoint> vertices = Vertices(OffsetX, OffsetY);
    Canvas.drawPolygon(vertices.data(), static_cast<int>(vertices.size()));
    // The pen keeps its width; its colour and the brush go back.
    pen.setColor(penColor);
    Canvas.setPen(pen);
    Canvas.setBrush(brush);
}

// A square of twice the radius, which holds any polygon whose corners lie on the circle of that
// radius.
void TMarker::GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const
{
    MinX = X - Radius;
    MaxX = X + Radius;
    MinY = Y - Radius;
    MaxY = Y + Radius;
}

void TMarker::Transform(double OffsetX, double OffsetY, double DivX, double DivY)
{
    X = static_cast<float>(X / DivX + OffsetX);
    Y = static_cast<float>(Y / DivY + OffsetY);
    Radius = static_cast<float>(Radius / std::max(DivX, DivY));
}

// Angles start straight down and turn towards the right, because x uses the sine, y the cosine,
// and y grows downwards: 0 is below the centre, 90 to its right and 180 above it.
std::vector<QPoint> TMarker::AngleVertices(const std::array<double, 3>& Degrees, double OffsetX,
                                           double OffsetY) const
{
    std::vector<QPoint> points;
    for (const double a : Degrees) {
        points.emplace_back(Owner->CmToPixelX(X + Radius * std::sin(a * Degree) + OffsetX),
                            Owner->CmToPixelY(Y + Radius * std::cos(a * Degree) + OffsetY));
    }
    return points;
}

namespace
{

// 180 puts one corner at the top, and 60 and 300 put the others at the lower right and lower left.
constexpr std::array<double, 3> TriangleAngles{60, 180, 300};
// 270 is the corner at the left; 390 equals 30 and gives the lower right one.
constexpr std::array<double, 3> LeftTriangleAngles{150, 270, 390};
// 90 is the corner at the right; the other two lie at the lower and upper left.
constexpr std::array<double, 3> RightTriangleAngles{-30, 90, 210};

// T is the concrete marker class, so the copy gets the right Vertices. CopyFrom repeats the
// constructor's fields and would also bring any field later added to it but not to the
// constructor.
template <typename T> std::unique_ptr<TGraphObject> CopyMarker(const T& Source, TDrawWindow* Owner)
{
    auto copy =
        std::make_unique<T>(Owner, Source.X, Source.Y, Source.Radius, Source.Filled, Source.Color);
    copy->CopyFrom(Source);
    return copy;
}

} // namespace

std::unique_ptr<TGraphObject> TTriangle::CreateCopy(TDrawWindow* Owner) const
{
    return CopyMarker(*this, Owner);
}
std::unique_ptr<TGraphObject> TLeftTriangle::CreateCopy(TDrawWindow* Owner) const
{
    return CopyMarker(*this, Owner);
}
std::unique_ptr<TGraphObject> TRightTriangle::CreateCopy(TDrawWindow* Owner) const
{
    return CopyMarker(*this, Owner);
}
std::unique_ptr<TGraphObject> TSquare::CreateCopy(TDrawWindow* Owner) const
{
    return CopyMarker(*this, Owner);
}
std::unique_ptr<TGraphObject> THexagon::CreateCopy(TDrawWindow* Owner) const
{
    return CopyMarker(*this, Owner);
}

std::vector<QPoint> TTriangle::Vertices(double OffsetX, double OffsetY) const
{
    return AngleVertices(TriangleAngles, OffsetX, OffsetY);
}

// Narrower than the square of the base class, as it follows the real corners: with Radius 1 it
// runs from -0.87 to 0.87 in x and from -1 to 0.5 in y. The limits start inverted so that the
// first corner replaces all four.
void TTriangle::GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const
{
    MinX = MinY = std::numeric_limits<double>::max();
    MaxX = MaxY = std::numeric_limits<double>::lowest();
    for (const double a : TriangleAngles) {
        const double x = X + Radius * std::sin(a * Degree);
        const double y = Y + Radius * std::cos(a * Degree);
        MinX = std::min(MinX, x);
        MaxX = std::max(MaxX, x);
        MinY = std::min(MinY, y);
        MaxY = std::max(MaxY, y);
    }
}

std::vector<QPoint> TLeftTriangle::Vertices(double OffsetX, double OffsetY) const
{
    return AngleVertices(LeftTriangleAngles, OffsetX, OffsetY);
}

// Takes the full square about the centre, which is larger than the triangle: its right side lies
// at half the radius.
void TLeftTriangle::GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const
{
    TMarker::GetExtent(MinX, MinY, MaxX, MaxY);
}

std::vector<QPoint> TRightTriangle::Vertices(double OffsetX, double OffsetY) const
{
    return AngleVertices(RightTriangleAngles, OffsetX, OffsetY);
}

void TRightTriangle::GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const
{
    TMarker::GetExtent(MinX, MinY, MaxX, MaxY);
}

std::vector<QPoint> TSquare::Vertices(double OffsetX, double OffsetY) const
{
    auto point = [&](double x, double y) {
        return QPoint(Owner->CmToPixelX(x + OffsetX), Owner->CmToPixelY(y + OffsetY));
    };
    // Radius is half the side here, so the corners lie further out than Radius. They are listed
    // round the square; another order would cross the outline.
    return {point(X - Radius, Y - Radius), point(X - Radius, Y + Radius),
            point(X + Radius, Y + Radius), point(X + Radius, Y - Radius)};
}

void TSquare::GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const
{
    TMarker::GetExtent(MinX, MinY, MaxX, MaxY);
}

std::vector<QPoint> THexagon::Vertices(double OffsetX, double OffsetY) const
{
    // Centre and radius are rounded to pixels before the corners are computed, so opposite corners
    // lie at equal distances from the centre. With a radius of 10 pixels the second corner is 9 to
    // the right and 5 down.
    const int cx = Owner->CmToPixelX(X + OffsetX);
    const int cy = Owner->CmToPixelY(Y + OffsetY);
    const int rx = Owner->CmToPixelX(Radius);
    const int ry = Owner->CmToPixelY(Radius);
    std::vector<QPoint> points;
    for (int i = 0; i < 6; ++i) {
        points.emplace_back(cx + static_cast<int>(RoundEven(std::sin(i * 60 * Degree) * rx)),
                            cy + static_cast<int>(RoundEven(std::cos(i * 60 * Degree) * ry)));
    }
    return points;
}

void THexagon::GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const
{
    // Corners point up and down, so the height is the full radius each way, while the sides reach
    // only 0.87 of it.
    const double half = Radius * std::sin(60 * Degree);
    MinX = X - half;
    MaxX = X + half;
    MinY = Y - Radius;
    MaxY = Y + Radius;
}

// ---------------------------------------------------------------------------- hatches

double HatchSpacingPixels(double PixelsPerInch)
{
    // Spacing grows with resolution, so a hatch looks equally dense on paper and on the screen: at
    // six times the screen's resolution it is six times as wide. Whole pixels keep the gaps even,
    // and the minimum of 2 leaves a gap between one-pixel lines.
    return std::max(2.0, RoundEven(HatchScreenSpacing * PixelsPerInch / ScreenPixelsPerInch()));
}

// Lines lie at multiples of Spacing counted from the canvas origin, not from the area's corner, so
// the hatches of neighbouring areas continue into each other. Each line is cut to the area here,
// and no clipping is needed when drawing.
std::vector<QLineF> HatchLines(const QRectF& Area, int BrushStyle, double Spacing)
{
    std::vector<QLineF> lines;
    // A spacing of zero or less would keep the loop below from ever reaching its end.
    if (Spacing <= 0 || Area.width() < 0 || Area.height() < 0) {
        return lines;
    }
    const double l = Area.left(), t = Area.top(), r = Area.right(), b = Area.bottom();
    // The lines c = k * Spacing of one family, k over the range that meets the area.
    auto family = [&](double CMin, double CMax, const auto& Segment) {
        // Keeps a line that falls exactly on the border from being lost to a rounding error. From
        // 10 to 30 with Spacing 8, k starts at 2 and gives lines at 16 and 24.
        constexpr double slack = 1e-9;
        for (double k = std::ceil(CMin / Spacing - slack); k * Spacing <= CMax + slack; ++k) {
            const double c = k * Spacing;
            const std::optional<QLineF> line = Segment(c);
            // A diagonal that just touches a corner shrinks to a point and is left out.
            if (line && line->p1() != line->p2()) {
                lines.push_back(*line);
            }
        }
    };
    auto horizontal = [&] {
        family(t, b, [&](double c) { return std::optional(QLineF(l, c, r, c)); });
    };
    auto vertical = [&] {
        family(l, r, [&](double c) { return std::optional(QLineF(c, t, c, b)); });
    };
    // "\": x - y = c, running down to the right.
    auto forward = [&] {
        // c runs from the lower left corner to the upper right one. y is limited to where x = c +
        // y stays inside: in a square from 0 to 10, c = 4 gives the line from (4, 0) to (10, 6).
        family(l - b, r - t, [&](double c) -> std::optional<QLineF> {
            const double y1 = std::max(t, l - c), y2 = std::min(b, r - c);
            if (y1 > y2)
                return std::nullopt;
            return QLineF(c + y1, y1, c + y2, y2);
        });
    };
    // "/": x + y = c, running up to the right.
    auto backward = [&] {
        // c runs from the upper left corner to the lower right one, with x = c - y. In the same
        // square c = 4 gives the line from (0, 4) to (4, 0).
        family(l + t, r + b, [&](double c) -> std::optional<QLineF> {
            const double y1 = std::max(t, c - r), y2 = std::min(b, c - l);
            if (y1 > y2)
                return std::nullopt;
            return QLineF(c - y2, y2, c - y1, y1);
        });
    };
    switch (BrushStyle) {
    case bsHorizontal:
        horizontal();
        break;
    case bsVertical:
        vertical();
        break;
    case bsFDiagonal:
        forward();
        break;
    case bsBDiagonal:
        backward();
        break;
    case bsCross:
        horizontal();
        vertical();
        break;
    case bsDiagCross:
        forward();
        backward();
        break;
    // Solid, clear and unknown styles have no lines, so the result stays empty.
    default:
        break;
    }
    return lines;
}

void DrawHatch(QPainter& Canvas, const QRect& Box, int BrushStyle, const QColor& Color,
               double PixelsPerInch)
{
    if (Box.isEmpty()) {
        return;
    }
    const double spacing = HatchSpacingPixels(PixelsPerInch);
    // One screen pixel wide too, so paper shows the grey the screen shows.
    const double width = std::max(1.0, spacing / HatchScreenSpacing);
    // A wide pen reaches half its width to each side, so the lines are kept that far from the
    // border. At one pixel there is nothing to allow for.
    const double inset = width > 1 ? width / 2 : 0;
    // Lines stay inside the box: no pattern fill, which not every reader of a picture draws.
    const QRectF area(QPointF(Box.left() + inset, Box.top() + inset),
                      QPointF(Box.right() - inset, Box.bottom() - inset));
    QPen pen(Color);
    pen.setWidthF(width);
    // Together with lines already cut to the area, flat caps keep the strokes from growing past
    // their ends.
    pen.setCapStyle(Qt::FlatCap);
    Canvas.setPen(pen);
    for (const QLineF& line : HatchLines(area, BrushStyle, spacing)) {
        Canvas.drawLine(line);
    }
}

// ---------------------------------------------------------------------------- TRectangle

TRectangle::TRectangle(TDrawWindow* Owner, double X, double Y, double W, double H, bool Filled,
                       const QColor& Color, std::uint8_t BrushStyle, std::uint8_t PenStyle,
                       std::uint8_t PenMode, double LineWidth)
    : TGraphObject(Owner), X(static_cast<float>(X)), Y(static_cast<float>(Y)),
      W(static_cast<float>(W)), H(static_cast<float>(H)), Filled(Filled), BrushStyle(BrushStyle),
      PenStyle(PenStyle), PenMode(PenMode), LineWidth(static_cast<float>(LineWidth))
{
    this->Color = Color;
}

std::unique_ptr<TGraphObject> TRectangle::CreateCopy(TDrawWindow* Owner) const
{
    auto copy = std::make_unique<TRectangle>(Owner, X, Y, W, H, Filled, Color, BrushStyle, PenStyle,
                                             PenMode, LineWidth);
    copy->CopyFrom(*this);
    return copy;
}

void TRectangle::CopyFrom(const TGraphObject& Source)
{
    const auto& s = SameClass<TRectangle>(Source);
    X = s.X;
    Y = s.Y;
    W = s.W;
    H = s.H;
    Filled = s.Filled;
    Color = s.Color;
    BrushStyle = s.BrushStyle;
    PenStyle = s.PenStyle;
    PenMode = s.PenMode;
    LineWidth = s.LineWidth;
}

void TRectangle::Draw(QPainter& Canvas, double OffsetX, double OffsetY, double DefaultWidth)
{
    TPenBrushKeeper keep(Canvas);
    ApplyPenMode(Canvas, PenMode);
    const std::optional<QColor> color = PenModeColor(PenMode, Color);
    if (!color) {
        return;
    }
    const int x1 = Owner->CmToPixelX(X + OffsetX);
    const int y1 = Owner->CmToPixelY(Y + OffsetY);
    // The far corner is converted from its own position, not from a rounded width, so rectangles
    // that meet in cm also meet in pixels. At 30 pixels per cm, X = 0.25 and W = 0.25 end at pixel
    // 15; adding two rounded values of 8 would give 16.
    const int x2 = Owner->CmToPixelX(X + OffsetX + W);
    const int y2 = Owner->CmToPixelY(Y + OffsetY + H);
    const QRect box = DeviceRect(x1, y1, x2, y2);
    const bool hatched = Filled && IsHatch(BrushStyle);
    // The hatch comes first because DrawHatch changes the pen, which is set for the outline just
    // after, and because the outline then lies on top.
    if (hatched) {
        DrawHatch(Canvas, box, BrushStyle, *color, Owner->OutputPixelsPerInch(Canvas));
    }
    Canvas.setPen(MakePen(*color, LineWidthPixels(*Owner, LineWidth, DefaultWidth), PenStyle));
    // A clear brush fills nothing; styles past the list fill solid.
    const bool solid = Filled && !hatched && BrushStyle != bsClear;
    // A hatched box gets no brush, or the fill would cover the lines just drawn.
    Canvas.setBrush(solid ? QBrush(*color) : QBrush(Qt::NoBrush));
    DeviceShape(Canvas, box, false);
}

void TRectangle::GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const
{
    MinX = X;
    MinY = Y;
    MaxX = X + W;
    MaxY = Y + H;
}

// The corner is scaled and shifted, while W and H are lengths and are only divided, each by the
// divisor of its own direction.
void TRectangle::Transform(double OffsetX, double OffsetY, double DivX, double DivY)
{
    X = static_cast<float>(X / DivX + OffsetX);
    Y = static_cast<float>(Y / DivY + OffsetY);
    W = static_cast<float>(W / DivX);
    H = static_cast<float>(H / DivY);
}

// ---------------------------------------------------------------------------- TGraphPicture

TGraphPicture::TGraphPicture(TDrawWindow* Owner, double X, double Y, double W, double H,
                             const QImage& Graphic)
    : TGraphObject(Owner), X(static_cast<float>(X)), Y(static_cast<float>(Y)),
      W(static_cast<float>(W)), H(static_cast<float>(H)), Picture(Graphic.copy())
{
}

// The pixels are copied by the constructor and again by CopyFrom, so the new picture shares no
// image data with this one.
std::unique_ptr<TGraphObject> TGraphPicture::CreateCopy(TDrawWindow* Owner) const
{
    auto copy = std::make_unique<TGraphPicture>(Owner, X, Y, W, H, Picture);
    copy->CopyFrom(*this);
    return copy;
}

void TGraphPicture::CopyFrom(const TGraphObject& Source)
{
    const auto& s = SameClass<TGraphPicture>(Source);
    X = s.X;
    Y = s.Y;
    W = s.W;
    H = s.H;
    Picture = s.Picture.copy();
}

void TGraphPicture::Draw(QPainter& Canvas, double OffsetX, double OffsetY, double)
{
    if (Picture.isNull()) {
        return;
    }
    const int left = Owner->CmToPixelX(X + OffsetX);
    const int top = Owner->CmToPixelY(Y + OffsetY);
    // A positive W stretches the picture to the box given in cm. Otherwise it is drawn at the
    // corner in its own size, and H is not consulted.
    if (W > 0) {
        const QRect target = DeviceRect(left, top, Owner->CmToPixelX(X + OffsetX + W),
                                        Owner->CmToPixelY(Y + OffsetY + H));
        Canvas.drawImage(target, Picture);
    } else {
        Canvas.drawImage(QPoint(left, top), Picture);
    }
}

void TGraphPicture::GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const
{
    MinX = X;
    MinY = Y;
    MaxX = X + W;
    MaxY = Y + H;
}

void TGraphPicture::Transform(double OffsetX, double OffsetY, double DivX, double DivY)
{
    X = static_cast<float>(X / DivX + OffsetX);
    Y = static_cast<float>(Y / DivY + OffsetY);
    W = static_cast<float>(W / DivX);
    H = static_cast<float>(H / DivY);
}

// ------------------------------------------------------------- the window's add operations
// They live beside the objects they make, so the window itself needs only their base class.

template <typename T, typename... A> T* TDrawWindow::Append(A&&... Args)
{
    // The window passes itself as the owner, so callers give only the remaining constructor
    // arguments. The template is defined here, beside its uses, because it needs the full object
    // classes.
    auto object = std::make_unique<T>(this, std::forward<A>(Args)...);
    // Taken before the move, which leaves object empty. The pointer does not own anything and is
    // valid until the object is removed from the list.
    T* raw = object.get();
    DrawingChanged();
    m_objects.push_back(std::move(object));
    return raw;
}

TLine* TDrawWindow::AddLine(int Style, const QColor& Color, double X1, double Y1, double X2,
                            double Y2, double Width)
{
    TLine* line = Append<TLine>(X1, Y1, X2, Y2, Width, static_cast<std::uint8_t>(Style),
                                static_cast<std::uint8_t>(pmCopy));
    // Clip changes the coordinates alone, so colour and clipping may come in either order. A line
    // wholly outside the viewport is still added and returned, so callers need no null check.
    line->Color = Color;
    if (const TViewPort* top = m_viewPorts.Peek()) {
        line->Clip(*top);
    }
    return line;
}

TText* TDrawWindow::AddLabel(const QString& Text, int HAlign, double X, double Y, int VAlign,
                             bool Horizontal)
{
    TText* text = Append<TText>(X, Y, Text, static_cast<std::uint8_t>(HAlign),
                                static_cast<std::uint8_t>(VAlign));
    // Upright text is text turned by 90 degrees, which reads from bottom to top.
    text->Angle = Horizontal ? 0 : 90;
    return text;
}

TText* TDrawWindow::AddFontLabel(const QString& Text, int HAlign, double X, double Y, int VAlign,
                                 bool Horizontal, const TFontDescriptor& Font)
{
    // AddLabel is virtual, so a descendant that replaces it also affects labels made here and in
    // AddAngledLabel.
    TText* text = AddLabel(Text, HAlign, X, Y, VAlign, Horizontal);
    text->Font = Font;
    return text;
}

TText* TDrawWindow::AddAngledLabel(const QString& Text, int HAlign, double X, double Y, int VAlign,
                                   int Angle, const TFontDescriptor& Font)
{
    // Passing true merely gives the text a starting angle of 0, which Angle replaces at once.
    TText* text = AddFontLabel(Text, HAlign, X, Y, VAlign, true, Font);
    text->Angle = Angle;
    return text;
}

TCircle* TDrawWindow::AddCircle(bool Filled, const QColor& Color, double X, double Y,
                                double Diameter)
{
    return Append<TCircle>(X, Y, Diameter, Filled, Color, static_cast<std::uint8_t>(pmCopy));
}

TGraphPicture* TDrawWindow::AddPicture(const QImage& Graphic, double X, double Y, double W,
                                       double H)
{
    return Append<TGraphPicture>(X, Y, W, H, Graphic);
}

TTriangle* TDrawWindow::AddTriangle(bool Filled, const QColor& Color, double X, double Y,
                                    double Radius)
{
    // The window operations name fill and colour first, the constructors last; Append passes
    // arguments on in the order given, so they are rearranged here.
    return Append<TTriangle>(X, Y, Radius, Filled, Color);
}

TLeftTriangle* TDrawWindow::AddLeftTriangle(bool Filled, const QColor& Color, double X, double Y,
                                            double Radius)
{
    return Append<TLeftTriangle>(X, Y, Radius, Filled, Color);
}

TRightTriangle* TDrawWindow::AddRightTriangle(bool Filled, const QColor& Color, double X, double Y,
                                              double Radius)
{
    return Append<TRightTriangle>(X, Y, Radius, Filled, Color);
}

TSquare* TDrawWindow::AddSquare(bool Filled, const QColor& Color, double X, double Y, double Radius)
{
    return Append<TSquare>(X, Y, Radius, Filled, Color);
}

THexagon* TDrawWindow::AddHexagon(bool Filled, const QColor& Color, double X, double Y,
                                  double Radius)
{
    return Append<THexagon>(X, Y, Radius, Filled, Color);
}

TRectangle* TDrawWindow::AddRectangle(bool Filled, const QColor& Color, double X, double Y,
                                      double W, double H)
{
    return AddPatternRectangle(Filled, Color, X, Y, W, H, bsSolid);
}

TRectangle* TDrawWindow::AddPatternRectangle(bool Filled, const QColor& Color, double X, double Y,
                                             double W, double H, int BrushStyle)
{
    // A LineWidth of -1 is resolved at drawing time, so the outline follows the default width the
    // window passes then.
    return Append<TRectangle>(X, Y, W, H, Filled, Color, static_cast<std::uint8_t>(BrushStyle),
                              static_cast<std::uint8_t>(psSolid), static_cast<std::uint8_t>(pmCopy),
                              -1.0);
}

} // namespace orna
