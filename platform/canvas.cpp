/*
 * Measures and paints text, lines, boxes and images through a QPainter that the canvas either owns
 * or borrows. Font, pen, brush, alignment and line position live in the canvas; drawing calls hand
 * over what they need just before painting, because text and lines share the painter's single pen.
 * Measuring and painting text take one route: Shown converts the bytes, and the metrics that
 * SetFont built for the painter's device size them. With tracing on, a drawing call is recorded
 * before the checks that may skip it, so the trace also holds empty texts and rectangles.
 */
#include "platform/canvas.h"

#include "platform/metrics.h"
#include "platform/text.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTextLayout>

#include <cmath>

namespace orna
{

TCanvas::TCanvas(QPaintDevice& Device) : m_ownPainter(std::make_unique<QPainter>(&Device))
{
    m_painter = m_ownPainter.get();
    // The metrics are still empty here, so SetFont does its full work although the font is
    // unchanged; Metrics relies on that.
    SetFont(m_font);
}

TCanvas::TCanvas(QPainter& Painter) : m_painter(&Painter)
{
    SetFont(m_font);
}

TCanvas::TCanvas()
{
    m_ownImage = std::make_unique<QImage>(4, 4, QImage::Format_RGB32);
    // QImage counts dots per metre: 96 pixels per inch is about 37.8 per cm and gives 3780. This
    // must be set before SetFont builds metrics from the image.
    const int dpm = static_cast<int>(std::lround(ScreenPixelsPerCm * 100.0));
    m_ownImage->setDotsPerMeterX(dpm);
    m_ownImage->setDotsPerMeterY(dpm);
    m_ownPainter = std::make_unique<QPainter>(m_ownImage.get());
    m_painter = m_ownPainter.get();
    SetFont(m_font);
}

TCanvas::~TCanvas()
{
    // An own painter must finish before its device goes; a borrowed one stays active for its
    // owner.
    if (m_ownPainter && m_ownPainter->isActive()) {
        m_ownPainter->end();
    }
}

QPaintDevice& TCanvas::Device() const
{
    return *m_painter->device();
}

void TCanvas::SetFont(const TFont& Font)
{
    if (m_metrics && Font == m_font) {
        return;
    }
    m_font = Font;
    m_qfont = ToQFont(Font);
    m_metrics.emplace(m_qfont, m_painter->device());
}

const QFontMetrics& TCanvas::Metrics()
{
    return *m_metrics;
}

QString TCanvas::Shown(std::string_view Text) const
{
    return IsSymbolFont(m_font.Name) ? SymbolToQString(Text) : ToQString(Text);
}

int TCanvas::TextWidth(std::string_view Text)
{
    if (Text.empty()) {
        return 0;
    }
    return Metrics().horizontalAdvance(Shown(Text));
}

std::vector<double> TCanvas::TextPositions(std::string_view Text)
{
    const QString shown = Shown(Text);
    // Cursor positions count shown characters, so byte i can stand for position i just when both
    // lengths match.
    if (static_cast<std::size_t>(shown.size()) != Text.size()) {
        return {};
    }
    QTextLayout layout(shown, m_qfont, m_painter->device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    std::vector<double> x(Text.size() + 1);
    for (std::size_t i = 0; i <= Text.size(); ++i) {
        x[i] = line.isValid() ? line.cursorToX(static_cast<int>(i)) : 0;
    }
    return x;
}

int TCanvas::TextHeight(std::string_view)
{
    return Metrics().height();
}

void TCanvas::TextOut(int X, int Y, std::string_view Text)
{
    const QString shown = Shown(Text);
    const QFontMetrics& fm = Metrics();
    int left = X;
    // For a text 50 pixels wide and X = 200, right alignment starts at 150 and centring at 175.
    // The masked value is compared whole because taCenter (6) contains the bit of taRight (2).
    switch (m_textAlign & taHorizontalMask) {
    case taRight:
        left = X - fm.horizontalAdvance(shown);
        break;
    case taCenter:
        left = X - fm.horizontalAdvance(shown) / 2;
        break;
    default:
        break;
    }
    int baseline = Y + fm.ascent();
    switch (m_textAlign & taVerticalMask) {
    case taBottom:
        baseline = Y - fm.descent();
        break;
    case taBaseline:
        baseline = Y;
        break;
    default:
        break;
    }
    if (m_tracing) {
        m_trace.push_back({TCanvasTrace::ctText, left, baseline, 0, 0, std::string(Text), m_font});
    }
    if (shown.isEmpty()) {
        return;
    }
    m_painter->setFont(m_qfont);
    m_painter->setPen(ToQColor(m_font.Color));
    m_painter->drawText(QPoint(left, baseline), shown);
}

void TCanvas::FillRect(int X1, int Y1, int X2, int Y2)
{
    if (m_tracing) {
        m_trace.push_back({TCanvasTrace::ctFill, X1, Y1, X2, Y2, {}, {}});
    }
    if (m_brush.Style == bsClear || X2 <= X1 || Y2 <= Y1) {
        return;
    }
    m_painter->fillRect(QRect(X1, Y1, X2 - X1, Y2 - Y1), ToQBrush(m_brush));
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    if (m_tracing) {
        m_trace.push_back({TCanvasTrace::ctRectangle, X1, Y1, X2, Y2, {}, {}});
    }
    ApplyPen();
    m_painter->setBrush(ToQBrush(m_brush));
    // The outline of a one-pixel pen reaches one pixel past the rectangle's size: X1 = 10 and X2 =
    // 20 give width 9 and paint columns 10 to 19.
    m_painter->drawRect(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
    m_painter->setBrush(Qt::NoBrush);
}

void TCanvas::MoveTo(int X, int Y)
{
    m_penX = X;
    m_penY = Y;
}

void TCanvas::LineTo(int X, int Y)
{
    if (m_tracing) {
        m_trace.push_back({TCanvasTrace::ctLine, m_penX, m_penY, X, Y, {}, {}});
    }
    ApplyPen();
    m_painter->drawLine(m_penX, m_penY, X, Y);
    m_penX = X;
    m_penY = Y;
}

void TCanvas::StretchDraw(int X1, int Y1, int X2, int Y2, const QImage& Image)
{
    if (m_tracing) {
        m_trace.push_back({TCanvasTrace::ctImage, X1, Y1, X2, Y2, {}, {}});
    }
    if (!Image.isNull() && X2 > X1 && Y2 > Y1) {
        m_painter->drawImage(QRect(X1, Y1, X2 - X1, Y2 - Y1), Image);
    }
}

void TCanvas::ApplyPen()
{
    QPen pen(ToQColor(m_pen.Color));
    pen.setStyle(ToQtPenStyle(m_pen.Style));
    // Width 0 is Qt's cosmetic pen, one pixel wide whatever the painter's scale.
    pen.setWidth(m_pen.Width > 1 ? m_pen.Width : 0);
    m_painter->setPen(pen);
}

int TCanvas::PixelsPerInch() const
{
    return m_painter->device()->logicalDpiY();
}
int TCanvas::PixelsPerInchX() const
{
    return m_painter->device()->logicalDpiX();
}

} // namespace orna
