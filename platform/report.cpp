/*
 * Lays a report out in centimetres and draws it through a QPainter, which comes from a print job
 * already running on the same device or is the report's own. Drawing calls first record a trace
 * entry, if tracing is on, and then return early when no document is open, so a layout can be
 * measured and traced without output. Text goes through one conversion both for measuring and for
 * drawing, so widths match what is printed. Starting a page resets the position and runs the
 * handlers, while a flag keeps handlers from starting other handlers.
 */
#include "platform/report.h"

#include "platform/text.h"

#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPicture>
#include <QPrinter>

#include <cmath>

namespace orna
{

namespace
{
constexpr double kCmPerInch = 2.54;

// The innermost job that could begin. Each job remembers the one before it, so nested jobs form a
// stack and the outer one becomes current again when the inner one is destroyed.
TPrintJob* gRunningJob = nullptr;

/// Reports place everything from the paper's corner; their margins are their own.
void UseFullPage(QPagedPaintDevice& Device)
{
    // QPrinter is itself a QPagedPaintDevice, so the run-time type decides: a printer is switched
    // to full-page coordinates, another device gets zero margins.
    if (auto* printer = dynamic_cast<QPrinter*>(&Device)) {
        printer->setFullPage(true);
    } else {
        Device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    }
}

} // namespace

TPrintJob::TPrintJob(QPagedPaintDevice& Device)
    : m_device(Device), m_painter(std::make_unique<QPainter>()), m_previous(gRunningJob)
{
    UseFullPage(Device);
    // A job whose painter cannot begin is not registered, so Running does not hand it out and
    // reports on the device fall back to a painter of their own.
    if (m_painter->begin(&Device)) {
        gRunningJob = this;
    }
}

TPrintJob::~TPrintJob()
{
    // False for a job that failed to begin; it must leave the pointer as it is.
    if (gRunningJob == this) {
        gRunningJob = m_previous;
    }
    if (m_painter->isActive()) {
        m_painter->end();
    }
}

bool TPrintJob::IsActive() const
{
    return m_painter->isActive();
}

void TPrintJob::StartPrint()
{
    // The break comes before every print but the first, so three reports in one job cause two
    // breaks here and no blank page at either end.
    if (m_used) {
        m_device.newPage();
    }
    m_used = true;
}

TPrintJob* TPrintJob::Running(const QPaintDevice& Device)
{
    return gRunningJob && &gRunningJob->m_device == &Device ? gRunningJob : nullptr;
}

// The job is looked up once, here. A report meant to print into a job must therefore be created
// after that job begins, and must not be used once the job is gone.
TReport::TReport(QPagedPaintDevice& Device) : m_device(Device), m_job(TPrintJob::Running(Device))
{
    // A running job has set the device up already; it cannot change while it prints.
    if (!m_job) {
        UseFullPage(Device);
    }
    // At 300 dpi this gives 300 / 2.54, about 118.11 dots per cm. The axes are kept apart because
    // a device may have different resolutions.
    m_dotsPerCmX = m_device.logicalDpiX() / kCmPerInch;
    m_dotsPerCmY = m_device.logicalDpiY() / kCmPerInch;
    // Creates the metrics, which Metrics dereferences without a test; measuring before BeginDoc
    // depends on this.
    SetFont(TFont("Times New Roman", 10));
    Home();
}

TReport::~TReport()
{
    // The footer handler may run from here, so whatever it captured must outlive the report.
    if (m_printing) {
        EndDoc();
    }
}

void TReport::BeginDoc()
{
    if (m_printing) {
        return;
    }
    if (m_job) {
        m_job->StartPrint();
        m_painter = &m_job->Painter();
    } else {
        m_ownPainter = std::make_unique<QPainter>();
        m_ownPainter->begin(&m_device);
        m_painter = m_ownPainter.get();
    }
    m_printing = true;
    m_page = 1;
    StartPage();
}

void TReport::EndDoc()
{
    if (!m_printing) {
        return;
    }
    // The footer runs while m_printing is still set; otherwise its text would be traced but not
    // drawn.
    if (OnPrintFooter && !m_inHandler) {
        m_inHandler = true;
        OnPrintFooter(*this);
        m_inHandler = false;
    }
    // Only an own painter is ended. A job's painter stays open for the next report.
    if (m_ownPainter) {
        m_ownPainter->end();
    }
    m_printing = false;
}

void TReport::NewPage()
{
    if (!m_printing) {
        BeginDoc();
        return;
    }
    // A handler that itself asks for a new page gets a bare one, without footer or header, which
    // stops endless recursion.
    const bool runHandlers = !m_inHandler;
    if (runHandlers && OnPrintFooter) {
        m_inHandler = true;
        OnPrintFooter(*this);
        m_inHandler = false;
    }
    m_device.newPage();
    ++m_page;
    if (runHandlers) {
        StartPage();
    } else {
        m_sectionTop = m_marginTop;
        Home();
    }
}

void TReport::StartPage()
{
    // The body top goes back to the margin before the handlers run, so a header can lower it for
    // this page. Home is not called again afterwards: printing goes on from wherever the handlers
    // leave the position.
    m_sectionTop = m_marginTop;
    Home();
    AddTrace(TReportTrace::rtNewPage, 0, 0, 0, 0);
    m_inHandler = true;
    if (OnNewPage) {
        OnNewPage(*this);
    }
    if (OnPrintHeader) {
        OnPrintHeader(*this);
    }
    m_inHandler = false;
}

double TReport::PageWidth() const
{
    return m_device.pageLayout().fullRect(QPageLayout::Millimeter).width() / 10.0;
}

double TReport::PageHeight() const
{
    return m_device.pageLayout().fullRect(QPageLayout::Millimeter).height() / 10.0;
}

// The body top of the current page stays put; the new margin counts from the next page start,
// which includes BeginDoc.
void TReport::SetMarginTop(double Cm)
{
    m_marginTop = Cm;
}

void TReport::Home()
{
    m_x = m_marginLeft;
    m_y = m_sectionTop;
}

void TReport::SetFont(const TFont& Font)
{
    // Without the test for metrics, a first font equal to the default m_font would be skipped and
    // no metrics would exist.
    if (m_metrics && Font == m_font) {
        return;
    }
    m_font = Font;
    m_qfont = ToQFont(Font);
    m_metrics.emplace(m_qfont, &m_device);
    m_fontKey = m_qfont.key().toStdString();
    // The zero byte separates font from text, so the end of one font's key cannot run into the
    // text and match another pair.
    m_fontKey += '\0';
}

TFont TReport::Font() const
{
    return m_font;
}

const QFontMetricsF& TReport::Metrics()
{
    return *m_metrics;
}

double TReport::LineHeight()
{
    return Metrics().lineSpacing() / m_dotsPerCmY;
}

int TReport::LinesLeft()
{
    const double lh = LineHeight();
    const double room = PrintableBottom() - m_y;
    if (lh <= 0 || room < 0) {
        // The small addend offsets rounding: 0.3 / 0.1 comes out just under 3 in floating point,
        // and floor alone would lose the third line.
        return 0;
    }
    // Lines whose baselines Y + lh, Y + 2 lh, ... still lie above the bottom.
    return static_cast<int>(std::floor(room / lh + 1e-9));
}

void TReport::SaveState()
{
    m_states.push_back({m_font, m_pen, m_brush});
}

void TReport::RestoreState()
{
    if (m_states.empty()) {
        return;
    }
    const TState s = m_states.back();
    m_states.pop_back();
    // Goes through SetFont, not a plain assignment, so that the metrics and the cache key follow
    // the restored font.
    SetFont(s.Font);
    m_pen = s.Pen;
    m_brush = s.Brush;
}

QString TReport::Shown(std::string_view Text) const
{
    return IsSymbolFont(m_font.Name) ? SymbolToQString(Text) : ToQString(Text);
}

double TReport::TextWidth(std::string_view Text)
{
    if (Text.empty()) {
        return 0;
    }
    // A report prints the same numbers and words over and over; shaping is dear.
    std::string key = m_fontKey;
    key += Text;
    if (const double* known = m_widths.Find(key)) {
        return *known;
    }
    const double width = Metrics().horizontalAdvance(Shown(Text)) / m_dotsPerCmX;
    // Reached only after Find has missed, so a key is added once. The width is stored in cm, and
    // the font in the key keeps it valid across font changes.
    m_widths.Add(std::move(key), width);
    return width;
}

void TReport::TextAt(std::string_view Text, double Left)
{
    AddTrace(TReportTrace::rtText, Left, m_y, 0, 0, std::string(Text));
    if (!m_printing || Text.empty()) {
        return;
    }
    m_painter->setFont(m_qfont);
    m_painter->setPen(ToQColor(m_font.Color));
    m_painter->drawText(QPointF(Left * m_dotsPerCmX, m_y * m_dotsPerCmY), Shown(Text));
}

// X advances even when nothing is drawn, so a dry run leaves the same position as a printed one.
void TReport::Print(std::string_view Text)
{
    TextAt(Text, m_x);
    m_x += TextWidth(Text);
}

void TReport::PrintLeft(std::string_view Text, double X)
{
    TextAt(Text, X);
}

// With X at 18 and a text 2.5 cm wide, the left edge lands at 15.5.
void TReport::PrintRight(std::string_view Text, double X)
{
    TextAt(Text, X - TextWidth(Text));
}

void TReport::PrintCenter(std::string_view Text, double X)
{
    TextAt(Text, X - TextWidth(Text) / 2);
}

void TReport::ApplyPen()
{
    QPen pen(ToQColor(m_pen.Color));
    pen.setStyle(ToQtPenStyle(m_pen.Style));
    if (m_pen.Width < 0) {
        // Hundredths of a centimetre are tenths of a millimetre: width -5 is 0.05 cm, about 5.9
        // dots at 300 dpi.
        pen.setWidthF(-m_pen.Width * 0.01 * m_dotsPerCmX);
    } else if (m_pen.Width > 1) {
        pen.setWidth(m_pen.Width);
    } else {
        pen.setWidth(0);
    }
    m_painter->setPen(pen);
}

void TReport::MoveTo(double X, double Y)
{
    m_penX = X;
    m_penY = Y;
}

void TReport::LineTo(double X, double Y)
{
    AddTrace(TReportTrace::rtLine, m_penX, m_penY, X, Y);
    if (m_printing) {
        ApplyPen();
        m_painter->drawLine(QPointF(m_penX * m_dotsPerCmX, m_penY * m_dotsPerCmY),
                            QPointF(X * m_dotsPerCmX, Y * m_dotsPerCmY));
    }
    m_penX = X;
    m_penY = Y;
}

void TReport::Rectangle(double X1, double Y1, double X2, double Y2)
{
    AddTrace(TReportTrace::rtRectangle, X1, Y1, X2, Y2);
    if (!m_printing) {
        return;
    }
    ApplyPen();
    m_painter->setBrush(ToQBrush(m_brush));
    m_painter->drawRect(QRectF(QPointF(X1 * m_dotsPerCmX, Y1 * m_dotsPerCmY),
                               QPointF(X2 * m_dotsPerCmX, Y2 * m_dotsPerCmY)));
    // The painter is shared with later drawing, which must not inherit the fill.
    m_painter->setBrush(Qt::NoBrush);
}

void TReport::FillRect(double X1, double Y1, double X2, double Y2)
{
    AddTrace(TReportTrace::rtFill, X1, Y1, X2, Y2);
    if (!m_printing || m_brush.Style == bsClear) {
        return;
    }
    m_painter->fillRect(QRectF(QPointF(X1 * m_dotsPerCmX, Y1 * m_dotsPerCmY),
                               QPointF(X2 * m_dotsPerCmX, Y2 * m_dotsPerCmY)),
                        ToQBrush(m_brush));
}

void TReport::StretchDraw(double X1, double Y1, double X2, double Y2, const QImage& Image)
{
    AddTrace(TReportTrace::rtImage, X1, Y1, X2, Y2);
    if (!m_printing || Image.isNull()) {
        return;
    }
    m_painter->drawImage(QRectF(QPointF(X1 * m_dotsPerCmX, Y1 * m_dotsPerCmY),
                                QPointF(X2 * m_dotsPerCmX, Y2 * m_dotsPerCmY)),
                         Image);
}

void TReport::DrawPicture(double X1, double Y1, double X2, double Y2, const QPicture& Picture)
{
    AddTrace(TReportTrace::rtPicture, X1, Y1, X2, Y2);
    const QRect box = Picture.boundingRect();
    // An empty box would make the scale below divide by zero.
    if (!m_printing || box.isEmpty()) {
        return;
    }
    m_painter->save();
    m_painter->translate(X1 * m_dotsPerCmX, Y1 * m_dotsPerCmY);
    // The transforms apply to the picture in reverse order: its box is moved to the origin,
    // scaled, then moved to (X1, Y1). A box 200 units wide drawn 5 cm wide at 100 dots per cm is
    // scaled by 2.5.
    m_painter->scale((X2 - X1) * m_dotsPerCmX / box.width(),
                     (Y2 - Y1) * m_dotsPerCmY / box.height());
    m_painter->translate(-box.left(), -box.top());
    m_painter->drawPicture(0, 0, Picture);
    m_painter->restore();
}

void TReport::SetOrientation(TReportOrientation Orientation)
{
    m_device.setPageOrientation(Orientation == roLandscape ? QPageLayout::Landscape
                                                           : QPageLayout::Portrait);
}

TReportOrientation TReport::Orientation() const
{
    return m_device.pageLayout().orientation() == QPageLayout::Landscape ? roLandscape : roPortrait;
}

void TReport::AddTrace(TReportTrace::TKind Kind, double X, double Y, double X2, double Y2,
                       std::string Text)
{
    if (m_tracing) {
        m_trace.push_back({Kind, m_page, X, Y, X2, Y2, std::move(Text), m_font});
    }
}

} // namespace orna
