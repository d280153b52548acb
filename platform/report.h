#pragma once

#include "platform/graphics.h"
#include "platform/textcache.h"

#include <QFont>
#include <QFontMetricsF>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QImage;
class QPagedPaintDevice;
class QPainter;
class QPicture;
class QRectF;

namespace orna
{

/// One thing the report placed, kept when tracing is on. Lengths in cm.
struct TReportTrace {
    enum TKind { rtText, rtLine, rtRectangle, rtFill, rtImage, rtPicture, rtNewPage };
    TKind Kind = rtText;
    int Page = 1;
    double X = 0; ///< text: left edge
    double Y = 0; ///< text: baseline
    double X2 = 0;
    double Y2 = 0;
    std::string Text;
    TFont Font;
};

enum TReportOrientation { roPortrait, roLandscape };

/**
 * One print job that several prints share, each from a new page, so that printing
 * every window into one file keeps all their pages. While it runs, reports on its
 * device print into it instead of starting a job of their own.
 */
class TPrintJob
{
public:
    /// Begins the job on Device; a printer places everything from the paper's corner.
    explicit TPrintJob(QPagedPaintDevice& Device);
    ~TPrintJob();
    TPrintJob(const TPrintJob&) = delete;
    TPrintJob& operator=(const TPrintJob&) = delete;

    bool IsActive() const;
    QPainter& Painter() { return *m_painter; }
    /// Called as each print begins: it starts on a new page unless it is the first.
    void StartPrint();
    /// The job running on Device, if any.
    static TPrintJob* Running(const QPaintDevice& Device);

private:
    QPagedPaintDevice& m_device;
    std::unique_ptr<QPainter> m_painter;
    bool m_used = false;
    TPrintJob* m_previous = nullptr;
};

/**
 * A paged report in centimetres over QPainter on a QPagedPaintDevice (QPdfWriter,
 * or QPrinter for paper). Y is the baseline of the next text line. Page headers,
 * the new-page handler and footers are run by NewPage, BeginDoc and EndDoc, in the
 * order: footer of the page that ends; new-page handler; page header.
 *
 * A report on a device with a running TPrintJob prints its pages into that job.
 *
 * Pen widths: 0 or more are device pixels (0 and 1 both give one pixel); a negative
 * width -n is a physical width of n tenths of a millimetre.
 */
class TReport
{
public:
    using THandler = std::function<void(TReport&)>;

    explicit TReport(QPagedPaintDevice& Device);
    ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    /// Starts the first page (runs the page header); measuring works before it too.
    void BeginDoc();
    /// Ends the last page (runs its footer) and finishes the output.
    void EndDoc();
    void NewPage();
    bool Printing() const { return m_printing; }
    /// Number of the page being printed, from 1.
    int CurrentPage() const { return m_page; }

    double PageWidth() const;
    double PageHeight() const;
    double MarginLeft() const { return m_marginLeft; }
    double MarginRight() const { return m_marginRight; }
    double MarginTop() const { return m_marginTop; }
    double MarginBottom() const { return m_marginBottom; }
    void SetMarginLeft(double Cm) { m_marginLeft = Cm; }
    void SetMarginRight(double Cm) { m_marginRight = Cm; }
    void SetMarginTop(double Cm);
    void SetMarginBottom(double Cm) { m_marginBottom = Cm; }
    /// The top of the page body; the page header sets it below its lines.
    double SectionTop() const { return m_sectionTop; }
    void SetSectionTop(double Cm) { m_sectionTop = Cm; }
    /// The lowest Y that may be used on the page.
    double PrintableBottom() const { return PageHeight() - m_marginBottom; }
    /// To the first line of the page body: (left margin, body top).
    void Home();

    double XPos() const { return m_x; }
    double YPos() const { return m_y; }
    void SetXPos(double Cm) { m_x = Cm; }
    void SetYPos(double Cm) { m_y = Cm; }
    void GotoXY(double X, double Y)
    {
        m_x = X;
        m_y = Y;
    }
    /// Line height of the current font.
    double LineHeight();
    /// Whole lines that still fit: baselines Y + line height, Y + 2 x line height, ... at or
    /// above the printable bottom (0 once Y has passed it).
    int LinesLeft();

    void SetFont(const TFont& Font);
    /// The current font, its size rounded to whole points.
    TFont Font() const;
    /// Saves or restores font, pen and brush (not the position).
    void SaveState();
    void RestoreState();
    const TPen& Pen() const { return m_pen; }
    void SetPen(const TPen& Pen) { m_pen = Pen; }
    const TBrush& Brush() const { return m_brush; }
    void SetBrush(const TBrush& Brush) { m_brush = Brush; }

    double TextWidth(std::string_view Text);
    /// At the position; X moves right by the text's width.
    void Print(std::string_view Text);
    /// At Y with the left edge, the right edge or the centre at X.
    void PrintLeft(std::string_view Text, double X);
    void PrintRight(std::string_view Text, double X);
    void PrintCenter(std::string_view Text, double X);

    void MoveTo(double X, double Y);
    void LineTo(double X, double Y);
    void Rectangle(double X1, double Y1, double X2, double Y2);
    void FillRect(double X1, double Y1, double X2, double Y2);
    void StretchDraw(double X1, double Y1, double X2, double Y2, const QImage& Image);
    void DrawPicture(double X1, double Y1, double X2, double Y2, const QPicture& Picture);

    /// Takes effect from the next page on.
    void SetOrientation(TReportOrientation Orientation);
    TReportOrientation Orientation() const;
    std::string Title;

    /// Run at the top of every page.
    THandler OnPrintHeader;
    /// Run at the top of every page before the page header.
    THandler OnNewPage;
    /// Run at the end of every page.
    THandler OnPrintFooter;

    /// Device units per cm (horizontally, vertically).
    double DotsPerCmX() const { return m_dotsPerCmX; }
    double DotsPerCmY() const { return m_dotsPerCmY; }
    QPainter& Painter() { return *m_painter; }
    QPagedPaintDevice& Device() { return m_device; }

    void EnableTrace(bool On = true) { m_tracing = On; }
    const std::vector<TReportTrace>& Trace() const { return m_trace; }
    void ClearTrace() { m_trace.clear(); }

private:
    struct TState {
        TFont Font;
        TPen Pen;
        TBrush Brush;
    };
    const QFontMetricsF& Metrics();
    QString Shown(std::string_view Text) const;
    void TextAt(std::string_view Text, double Left);
    void ApplyPen();
    void StartPage();
    void AddTrace(TReportTrace::TKind Kind, double X, double Y, double X2, double Y2,
                  std::string Text = {});

    QPagedPaintDevice& m_device;
    TPrintJob* m_job = nullptr;
    std::unique_ptr<QPainter> m_ownPainter;
    QPainter* m_painter = nullptr;
    double m_dotsPerCmX = 1;
    double m_dotsPerCmY = 1;
    bool m_printing = false;
    bool m_inHandler = false;
    int m_page = 0;
    double m_marginLeft = 1.0;
    double m_marginRight = 1.0;
    double m_marginTop = 2.0;
    double m_marginBottom = 1.0;
    double m_sectionTop = 2.0;
    double m_x = 0;
    double m_y = 0;
    double m_penX = 0;
    double m_penY = 0;
    TFont m_font;
    QFont m_qfont;
    std::optional<QFontMetricsF> m_metrics;
    std::string m_fontKey; // the font's part of a key of m_widths
    TTextCache<double> m_widths;
    TPen m_pen;
    TBrush m_brush;
    std::vector<TState> m_states;
    bool m_tracing = false;
    std::vector<TReportTrace> m_trace;
};

} // namespace orna
