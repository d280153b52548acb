/*
 * Keeps a list of drawing objects measured in centimetres and sends it to the screen, a printer,
 * an SVG, a bitmap or a recorded picture. Each output first puts a scale in force, through
 * CalcDimensions, UseScreenScale or the printer's resolution, and then calls DrawObjects, where
 * the objects convert their centimetres through the window. That scale is shared state, and its
 * font part is shared by all windows, so it must be set before anything is converted. A screen
 * paint remembers its scale, which the SVG and the clipboard image reuse later.
 */
#include "draw/drawcomp.h"

#include "model/safesave.h"
#include "platform/prompt.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSvgGenerator>

#include <cmath>

namespace orna
{

double TDrawWindow::FontScale = 1.0;

// Relies on the default floating-point rounding mode, in which 2.5 gives 2 and 3.5 gives 4.
double RoundEven(double Value)
{
    return std::nearbyint(Value);
}

// An empty stack gives nullopt, so a PopViewPort without a matching push changes nothing.
std::optional<TViewPort> TViewPortStack::Pop()
{
    if (m_items.empty()) {
        return std::nullopt;
    }
    const TViewPort top = m_items.back();
    m_items.pop_back();
    return top;
}

TDrawWindow::TDrawWindow(QWidget* Parent) : QWidget(Parent)
{
    resize(65, 65);
    setMouseTracking(true);
    // Qt no longer erases the background before a paint, so Paint must fill the whole window
    // itself before it draws the objects.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TDrawWindow::~TDrawWindow() = default;

void TDrawWindow::SetPlotSize(double Width, double Height)
{
    m_plotWidth = Width;
    m_plotHeight = Height;
}

void TDrawWindow::SetProportioning(TProportioning Value)
{
    if (Value == m_proportioning) {
        return;
    }
    m_proportioning = Value;
    CalcDimensions(width(), height(), this);
}

void TDrawWindow::SetScaleFactor(double Value)
{
    // Only pUser takes a factor from outside; in the other modes the value is ignored.
    if (m_proportioning != pUser || Value == m_scaleFactor) {
        return;
    }
    m_scaleFactor = Value;
    CalcDimensions(width(), height(), this);
}

double TDrawWindow::ExtentWidth() const
{
    return m_proportioning == pFitToSize ? m_plotWidth : m_xInCm;
}

double TDrawWindow::ExtentHeight() const
{
    return m_proportioning == pFitToSize ? m_plotHeight : m_yInCm;
}

void TDrawWindow::CalcDimensions(int Width, int Height, QPaintDevice* Canvas)
{
    CalcDimensions(Width, Height, Canvas, QSize(ScreenWidth(), ScreenHeight()));
}

// Example for pAutomatic on a 1920 x 1080 screen and an 800 x 600 window: r is 1.33, below R at
// 1.78, so the width decides and the factor is 800 / 1920 = 0.417. S is 2.4, which makes FontScale
// 1.0 and m_pixelsPerCm 96 / 2.54 = 37.8.
void TDrawWindow::CalcDimensions(int Width, int Height, QPaintDevice* Canvas, QSize Screen)
{
    // Nothing here may fail outward: a missing device or screen leaves what was computed.
    if (!Canvas || Screen.width() <= 0 || Screen.height() <= 0) {
        return;
    }
    if (Width == 0)
        Width = 1;
    if (Height == 0)
        Height = 1;
    const double sw = Screen.width();
    const double sh = Screen.height();
    const double R = sw / sh;
    const double r = static_cast<double>(Width) / Height;
    const double S = sw * 0.00125;
    const double L = Canvas->logicalDpiX();

    switch (m_proportioning) {
    case pAutomatic:
        if (r > R) {
            m_scaleFactor = Height / sh;
        } else if (r < R) {
            m_scaleFactor = Width / sw;
        }
        break;
    case pUser:
        break;
    case pTrue:
        m_scaleFactor = 1;
        break;
    case pAll:
        if (r > R) {
            const int pixels = CmToPixelY(m_yInCm);
            // A drawing that converts to no pixels would divide by zero below; returning keeps the
            // earlier scale.
            if (pixels == 0)
                return;
            m_scaleFactor = Height / static_cast<double>(pixels);
        } else if (r < R) {
            const int pixels = CmToPixelX(m_xInCm);
            if (pixels == 0)
                return;
            m_scaleFactor = Width / static_cast<double>(pixels);
        }
        break;
    case pFitToSize: {
        if (m_plotHeight == 0 || m_plotWidth == 0 || L <= 0)
            return;
        // f is the pixels per cm at which the whole plot fits. A plot of 10 x 5 cm in 400 x 300
        // pixels is relatively wider than the window, so the width decides: f = 40, and the height
        // takes 200 of the 300 pixels. The next step turns f into a factor that gives back 40
        // pixels per cm on a 96 dpi device.
        const double f =
            m_plotWidth / m_plotHeight >= r ? Width / m_plotWidth : Height / m_plotHeight;
        m_scaleFactor = f * 2.54 / (L * S);
        break;
    }
    }
    // All three results come from the one factor, so a mode that returns early must leave all of
    // them unchanged.
    m_pixelsPerCm = 96 * S * m_scaleFactor / 2.54;
    FontScale = m_scaleFactor * S;
    m_font.setPointSize(std::max(1, static_cast<int>(RoundEven(m_scaleFactor * 12))));
}

namespace
{
// Converting a NaN or a double outside the int range is undefined in C++, so NaN becomes 0 and
// large values, infinities included, stop at 32000 either way.
int ClampPixels(double Value)
{
    if (std::isnan(Value))
        return 0;
    const double r = RoundEven(Value);
    if (r > 32000)
        return 32000;
    if (r < -32000)
        return -32000;
    return static_cast<int>(r);
}
} // namespace

int TDrawWindow::CmToPixelX(double Cm) const
{
    return ClampPixels(Cm * m_pixelsPerCm);
}

int TDrawWindow::CmToPixelY(double Cm) const
{
    return ClampPixels(Cm * m_pixelsPerCm);
}

// ---------------------------------------------------------------------------- objects

TGraphObject* TDrawWindow::AddObject(std::unique_ptr<TGraphObject> Object)
{
    DrawingChanged();
    m_objects.push_back(std::move(Object));
    return m_objects.back().get();
}

void TDrawWindow::ClearObjects()
{
    DrawingChanged();
    // Last to first, as lists free their items.
    while (!m_objects.empty()) {
        m_objects.pop_back();
    }
}

// Both ends are included: (2, 4) removes three objects. An empty range returns before the bounds
// check, so (0, -1) is accepted even when the list is empty. Pointers to removed objects become
// invalid.
void TDrawWindow::DeleteObjects(int First, int Last)
{
    if (Last < First) {
        return;
    }
    if (First < 0 || Last >= ObjectCount()) {
        throw std::out_of_range("List index out of bounds (" +
                                std::to_string(First < 0 ? First : Last) + ")");
    }
    DrawingChanged();
    m_objects.erase(m_objects.begin() + First, m_objects.begin() + Last + 1);
}

void TDrawWindow::PushViewPort(double XMin, double YMin, double XMax, double YMax)
{
    m_viewPorts.Push({XMin, YMin, XMax, YMax});
}

void TDrawWindow::PopViewPort()
{
    m_viewPorts.Pop();
}

// ---------------------------------------------------------------------------- output

void TDrawWindow::DrawObjects(QPainter& Canvas, double OffsetX, double OffsetY)
{
    // List order is paint order, so later objects cover earlier ones.
    for (const auto& object : m_objects) {
        object->Draw(Canvas, OffsetX, OffsetY, m_defaultLineWidth);
    }
}

double TDrawWindow::OutputPixelsPerInch(const QPainter& Canvas) const
{
    return m_recordingPpi > 0 ? m_recordingPpi : Canvas.device()->logicalDpiX();
}

void TDrawWindow::Paint(QPainter& Canvas)
{
    Canvas.setFont(m_font);
    Canvas.setPen(Qt::black);
    Canvas.setBrush(m_backgroundColor);
    Canvas.fillRect(QRect(0, 0, width(), height()), m_backgroundColor);
    // The scale has to be current before DrawObjects, since the objects convert through it. The
    // copy kept next is what UseScreenScale puts back after another output has changed the scale.
    CalcDimensions(width(), height(), this);
    m_screenScale = TScale{m_scaleFactor, m_pixelsPerCm, FontScale};
    DrawObjects(Canvas, 0, 0);
    // A viewport left on the stack would otherwise clip lines added after this paint.
    m_viewPorts.Clear();
}

void TDrawWindow::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    canvas.setRenderHint(QPainter::TextAntialiasing);
    // Nothing may leave a paint event: Qt cannot go on after it.
    try {
        Paint(canvas);
    } catch (const std::exception& error) {
        // The exception skipped the clearing at the end of Paint, so it is done here.
        m_viewPorts.Clear();
        ShowPaintFailure(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        m_viewPorts.Clear();
        ShowPaintFailure(QStringLiteral("The drawing could not be painted"));
    }
}

void TDrawWindow::ShowPaintFailure(const QString& Message)
{
    // Every paint of the same drawing fails alike, and the box itself makes the window
    // paint again: one message per drawing, given once the paint is over.
    if (m_paintFailureShown) {
        return;
    }
    m_paintFailureShown = true;
    // The queued call runs from the event loop, after the paint event has returned. With this
    // window as its context, it is dropped if the window is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, Message] { Prompts().Error(this, Message); }, Qt::QueuedConnection);
}

void TDrawWindow::PrintDrawing(QPaintDevice& Printer, QPainter* Job)
{
    QPainter own;
    QPainter* canvas = Job;
    // A job is reused only if it is active on this very printer; otherwise a painter of our own is
    // started.
    if (!canvas || !canvas->isActive() || canvas->device() != &Printer) {
        if (!own.begin(&Printer)) {
            throw std::runtime_error("Printing could not be started");
        }
        canvas = &own;
    }
    // The job we began ends with `own` when this returns or throws.

    const double L = Printer.logicalDpiX();
    canvas->setFont(m_font);
    canvas->setPen(m_backgroundColor);
    canvas->setBrush(m_backgroundColor);

    // The printer's scale holds for the print alone; afterwards the window measures as it
    // did on the screen again (the clipboard and the mouse depend on it).
    const QScopedValueRollback scaleFactor(m_scaleFactor, 1.0);
    // True size: a 600 dpi printer gets 236.2 pixels per cm. The rollbacks also restore the screen
    // values when an object throws while drawing.
    const QScopedValueRollback pixelsPerCm(m_pixelsPerCm, L / 2.54);
    const QScopedValueRollback fontScale(FontScale, 1.0);
    const QScopedValueRollback fontPpi(m_printFontPpi, double(Printer.logicalDpiY()));

    canvas->fillRect(QRect(0, 0, Printer.width(), Printer.height()), m_backgroundColor);

    double ox = 0, oy = 0;
    if (m_physicalOffset) {
        // An image is not a paged device and has no margins, so its offset stays zero.
        if (auto* paged = dynamic_cast<QPagedPaintDevice*>(&Printer)) {
            const QPoint offset =
                paged->pageLayout().paintRectPixels(static_cast<int>(L)).topLeft();
            // Pixels become cm because Draw expects cm: a margin of 300 pixels at 600 dpi is 1.27
            // cm. The negative sign below moves the drawing left and up by that much.
            ox = offset.x() / (L / 2.54);
            oy = offset.y() / (L / 2.54);
        }
    }
    DrawObjects(*canvas, -ox, -oy);
}

void TDrawWindow::UseScreenScale()
{
    if (!m_screenScale) {
        CalcDimensions(width(), height(), this);
        return;
    }
    m_scaleFactor = m_screenScale->ScaleFactor;
    m_pixelsPerCm = m_screenScale->PixelsPerCm;
    FontScale = m_screenScale->FontScale;
}

void TDrawWindow::BeginRecording(QPainter& Canvas)
{
    Canvas.setFont(m_font);
    Canvas.setPen(Qt::black);
    Canvas.setBrush(m_backgroundColor);
    // TText::Draw turns antialiasing off on a canvas without this hint, so recordings must set it.
    Canvas.setRenderHint(QPainter::TextAntialiasing);
}

// The scale comes first because the size in pixels is derived from it. The inner block ends the
// painter, which completes the SVG document, before the bytes are edited and returned.
QByteArray TDrawWindow::MakeSvg()
{
    UseScreenScale();
    const QSize size(CmToPixelX(ExtentWidth()), CmToPixelY(ExtentHeight()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    // The picture's own size is the drawing's, whatever the window's size on the screen.
    generator.setResolution(std::max(1, static_cast<int>(RoundEven(m_pixelsPerCm * 2.54))));
    generator.setTitle(windowTitle());
    {
        QPainter canvas(&generator);
        BeginRecording(canvas);
        DrawObjects(canvas, 0, 0);
    }
    m_viewPorts.Clear();
    // Qt's renderer takes the whole attribute as one family, so no list of fallbacks: the
    // face a name stands for, under the name every system's font matching knows.
    bytes.replace(R"(font-family="TimesNewRoman")", R"(font-family="Times New Roman")");
    return bytes;
}

QImage TDrawWindow::MakeClipboardImage()
{
    UseScreenScale();
    QImage image(std::max(1, CmToPixelX(ExtentWidth())), std::max(1, CmToPixelY(ExtentHeight())),
                 QImage::Format_RGB32);
    // Pixels per metre are 100 times the pixels per cm, so a program that honours the resolution
    // shows the picture at its size in cm.
    const int dpm = std::max(1, static_cast<int>(RoundEven(m_pixelsPerCm * 100)));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    // Programs that paste a picture without transparency would show its clear parts black.
    image.fill(m_backgroundColor);
    {
        QPainter canvas(&image);
        BeginRecording(canvas);
        DrawObjects(canvas, 0, 0);
    }
    m_viewPorts.Clear();
    return image;
}

void TDrawWindow::CopyToClipboard()
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/svg+xml"), MakeSvg());
    data->setImageData(MakeClipboardImage());
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

bool TDrawWindow::SaveAsMetafile(const QString& FileName)
{
    const QByteArray svg = MakeSvg();
    // The result is negated: a value that tests true from SaveFileAtomically means failure.
    return !SaveFileAtomically(
        QFile::encodeName(FileName).toStdString(),
        std::string_view(svg.constData(), static_cast<std::size_t>(svg.size())));
}

std::unique_ptr<QPicture> TDrawWindow::MakeMetafile(bool PrinterResolution)
{
    auto picture = std::make_unique<QPicture>();
    const double recordingDpi = picture->logicalDpiX();
    double k = 1;
    if (PrinterResolution) {
        const QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        // Ratio of printer to recording resolution: 600 dpi against 96 dpi gives 6.25, and the
        // picture's measurements grow by it.
        k = printer.logicalDpiX() / recordingDpi;
    }
    // The physical size in 0.01 mm, held as the bounding box in recording pixels.
    const double widthMm100 = RoundEven(k * ExtentWidth() * 1000);
    const double heightMm100 = RoundEven(k * ExtentHeight() * 1000);
    const QRect bounds(0, 0, static_cast<int>(std::lround(widthMm100 / 2540.0 * recordingDpi)),
                       static_cast<int>(std::lround(heightMm100 / 2540.0 * recordingDpi)));
    {
        QPainter canvas(picture.get());
        // Scales as if the window were k times larger. This scale stays in force afterwards, until
        // another output sets its own.
        CalcDimensions(static_cast<int>(RoundEven(k * width())),
                       static_cast<int>(RoundEven(k * height())), picture.get());
        BeginRecording(canvas);
        // In force during DrawObjects alone, so that hatches are spaced for the printer's
        // resolution and not the recording's.
        const QScopedValueRollback ppi(m_recordingPpi, k * recordingDpi);
        DrawObjects(canvas, 0, 0);
    }
    picture->setBoundingRect(bounds);
    m_viewPorts.Clear();
    return picture;
}

void TDrawWindow::DrawOnCanvas(int Left, int Top, int Width, int Height, QPainter& Canvas)
{
    CalcDimensions(Width, Height, Canvas.device());
    // Dividing turns the pixel corner into the cm that Draw expects, and it must follow
    // CalcDimensions: Left 60 at 30 pixels per cm is 2 cm, which converts back to pixel 60.
    DrawObjects(Canvas, Left / m_pixelsPerCm, Top / m_pixelsPerCm);
    m_viewPorts.Clear();
}

void TDrawWindow::mouseMoveEvent(QMouseEvent* Event)
{
    QWidget::mouseMoveEvent(Event);
    if (!OnMouseOverGraphObject) {
        return;
    }
    const int x = static_cast<int>(Event->position().x());
    const int y = static_cast<int>(Event->position().y());
    const double cx = PixelToCmX(x);
    const double cy = PixelToCmY(y);
    // Goes from last to first, so where objects overlap the one painted on top is found. Objects
    // without Extra are passed over and do not hide those below them. When nothing is hit, the
    // handler still runs, with a null Extra.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        TGraphObject& object = **it;
        if (!object.Extra) {
            continue;
        }
        double minX, minY, maxX, maxY;
        object.GetExtent(minX, minY, maxX, maxY);
        if (cx >= minX && cx <= maxX && cy >= minY && cy <= maxY) {
            OnMouseOverGraphObject(*this, object.Extra.get(), Event->modifiers(), x, y);
            return;
        }
    }
    OnMouseOverGraphObject(*this, nullptr, Event->modifiers(), x, y);
}

void TDrawWindow::focusInEvent(QFocusEvent* Event)
{
    QWidget::focusInEvent(Event);
    // Calling an empty std::function throws, so the handler is tested first.
    if (OnEnter)
        OnEnter(*this);
}

void TDrawWindow::focusOutEvent(QFocusEvent* Event)
{
    QWidget::focusOutEvent(Event);
    if (OnExit)
        OnExit(*this);
}

} // namespace orna
