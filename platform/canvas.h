#pragma once

#include "platform/graphics.h"

#include <QFont>
#include <QFontMetrics>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QImage;
class QPaintDevice;
class QPainter;

namespace orna
{

/// One thing a canvas placed, kept when tracing is on (tests look at it).
struct TCanvasTrace {
    enum TKind { ctText, ctLine, ctFill, ctRectangle, ctImage };
    TKind Kind = ctText;
    int X = 0; ///< text: left edge; others: first corner
    int Y = 0; ///< text: baseline
    int X2 = 0;
    int Y2 = 0;
    std::string Text;
    TFont Font;
};

/**
 * A screen or bitmap canvas over QPainter. It keeps the state the report code
 * expects of a canvas (current font, pen, brush, text alignment) and measures text
 * with Qt's font metrics on its own device, so a widget, a QImage and a PDF page
 * all measure as they paint. Text is Windows-1252; text in the "Symbol" font is
 * shown as the Unicode characters it stands for.
 */
class TCanvas
{
public:
    /// Paints on Device with a painter of its own.
    explicit TCanvas(QPaintDevice& Device);
    /// Paints through a painter that is already active (a widget's paint event).
    explicit TCanvas(QPainter& Painter);
    /// A canvas for measuring at the screen's pixels per inch; paints on a tiny bitmap.
    TCanvas();
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& Font);
    const TPen& Pen() const { return m_pen; }
    void SetPen(const TPen& Pen) { m_pen = Pen; }
    const TBrush& Brush() const { return m_brush; }
    void SetBrush(const TBrush& Brush) { m_brush = Brush; }
    /// Combination of the ta... flags: where TextOut's point lies on the text.
    unsigned TextAlign() const { return m_textAlign; }
    void SetTextAlign(unsigned Flags) { m_textAlign = Flags; }

    int TextWidth(std::string_view Text);
    /**
     * The x (pixels, not rounded) of every cursor position 0..size of Text within one
     * shaping of the whole of it: where each prefix ends in the text. A prefix measured
     * alone by TextWidth differs by the kerning and any ligature at its end and by the
     * rounding, less than TextHeight. Empty when Text has no one-to-one shown form.
     */
    std::vector<double> TextPositions(std::string_view Text);
    /// Height of a text line in the current font (ascent + descent).
    int TextHeight(std::string_view Text);
    void TextOut(int X, int Y, std::string_view Text);

    /// Fills with the brush; right and bottom edges are not painted.
    void FillRect(int X1, int Y1, int X2, int Y2);
    /// Outline with the pen, inside with the brush; right and bottom exclusive.
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void StretchDraw(int X1, int Y1, int X2, int Y2, const QImage& Image);

    /// The device's logical pixels per inch (vertical).
    int PixelsPerInch() const;
    int PixelsPerInchX() const;
    QPainter& Painter() { return *m_painter; }
    QPaintDevice& Device() const;

    void EnableTrace(bool On = true) { m_tracing = On; }
    const std::vector<TCanvasTrace>& Trace() const { return m_trace; }
    void ClearTrace() { m_trace.clear(); }

private:
    const QFontMetrics& Metrics();
    QString Shown(std::string_view Text) const;
    void ApplyPen();

    std::unique_ptr<QImage> m_ownImage;
    std::unique_ptr<QPainter> m_ownPainter;
    QPainter* m_painter = nullptr;
    TFont m_font;
    QFont m_qfont;
    std::optional<QFontMetrics> m_metrics;
    TPen m_pen;
    TBrush m_brush;
    unsigned m_textAlign = taLeft | taTop;
    int m_penX = 0;
    int m_penY = 0;
    bool m_tracing = false;
    std::vector<TCanvasTrace> m_trace;
};

} // namespace orna
