#pragma once

#include "draw/huxtypes.h"
#include "platform/graphics.h"
#include "platform/metrics.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QImage;
class QPaintDevice;
class QPainter;
class QPicture;

namespace orna
{

class TDrawWindow;
class TLine;
class TText;
class TCircle;
class TGraphPicture;
class TTriangle;
class TLeftTriangle;
class TRightTriangle;
class TSquare;
class THexagon;
class TRectangle;

/// The exception of the drawing unit.
class EGrafObjException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum TProportioning { pAutomatic = 0, pUser = 1, pTrue = 2, pAll = 3, pFitToSize = 4 };
enum TOrientation { poPortrait = 0, poLandscape = 1 };

/// Pen styles are the platform's psSolid .. psClear (0 to 5) and this one; brush styles
/// are the platform's bsSolid, bsClear and the six hatches (0 to 7).
constexpr std::uint8_t psInsideFrame = 6;
/// The pen modes of the canvas; every add operation uses pmCopy.
enum TPenModeCode : std::uint8_t {
    pmBlack = 0,
    pmWhite = 1,
    pmNop = 2,
    pmNot = 3,
    pmCopy = 4,
    pmNotCopy = 5,
    pmMergePenNot = 6,
    pmMaskPenNot = 7,
    pmMergeNotPen = 8,
    pmMaskNotPen = 9,
    pmMerge = 10,
    pmNotMerge = 11,
    pmMask = 12,
    pmNotMask = 13,
    pmXor = 14,
    pmNotXor = 15
};
/// Text alignments: horizontal 0 left, 1 right, 2 centre; vertical 0 top, 1 middle, 2 bottom.
enum THAlign : std::uint8_t { haLeft = 0, haRight = 1, haCentre = 2 };
enum TVAlign : std::uint8_t { vaTop = 0, vaMiddle = 1, vaBottom = 2 };

/// Rounds to the nearest integer, halves to even, as all drawing code does.
double RoundEven(double Value);

/// A clipping rectangle in cm.
struct TViewPort {
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

/// A list used as a stack: push appends, pop and peek take the last entry.
class TViewPortStack
{
public:
    void Push(const TViewPort& ViewPort) { m_items.push_back(ViewPort); }
    std::optional<TViewPort> Pop();
    const TViewPort* Peek() const { return m_items.empty() ? nullptr : &m_items.back(); }
    void Clear() { m_items.clear(); }
    int Count() const { return static_cast<int>(m_items.size()); }

private:
    std::vector<TViewPort> m_items;
};

/**
 * An object of a drawing. It keeps its geometry in cm and converts through its owner
 * only while it draws, so one list paints at any size and on any device.
 */
class TGraphObject
{
public:
    explicit TGraphObject(TDrawWindow* Owner) : Owner(Owner) {}
    virtual ~TGraphObject() = default;
    TGraphObject(const TGraphObject&) = delete;
    TGraphObject& operator=(const TGraphObject&) = delete;

    /// A new object of the same class, owned by Owner, made from this one's fields.
    virtual std::unique_ptr<TGraphObject> CreateCopy(TDrawWindow* Owner) const = 0;
    /// Paints at the position plus the offset (cm); DefaultWidth feeds the line-width rule.
    virtual void Draw(QPainter& Canvas, double OffsetX, double OffsetY, double DefaultWidth) = 0;
    /// Takes over the fields the constructor takes; Source must be of the same class.
    virtual void CopyFrom(const TGraphObject& Source) = 0;
    virtual void GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const = 0;
    /// x := x / DivX + OffsetX, y := y / DivY + OffsetY; sizes are divided.
    virtual void Transform(double OffsetX, double OffsetY, double DivX, double DivY) = 0;

    TDrawWindow* Owner;
    QColor Color = Qt::black;
    /// Owned; only the mouse-over event looks at it.
    std::unique_ptr<QObject> Extra;
};

/**
 * A drawing in centimetre coordinates (x right, y down from the top-left corner). The
 * add operations append objects; the window paints them scaled to its size, prints
 * them at true size, and copies or records them as pictures.
 */
class TDrawWindow : public QWidget
{
    Q_OBJECT

public:
    using TMouseOverGraphObjectEvent = std::function<void(
        TDrawWindow& Sender, QObject* Extra, Qt::KeyboardModifiers Shift, int X, int Y)>;

    explicit TDrawWindow(QWidget* Parent = nullptr);
    ~TDrawWindow() override;

    /// Shared by every draw window: the text scale of the last CalcDimensions or print.
    static double FontScale;

    // Properties.
    double XinCm() const { return m_xInCm; }
    void SetXinCm(double Value) { m_xInCm = std::max(Value, 3.0); }
    double YinCm() const { return m_yInCm; }
    void SetYinCm(double Value) { m_yInCm = std::max(Value, 3.0); }
    double PlotWidth() const { return m_plotWidth; }
    double PlotHeight() const { return m_plotHeight; }
    void SetPlotSize(double Width, double Height);
    double PageWidth() const { return m_pageWidth; }
    void SetPageWidth(double Value) { m_pageWidth = Value; }
    double PageHeight() const { return m_pageHeight; }
    void SetPageHeight(double Value) { m_pageHeight = Value; }
    bool PhysicalOffset() const { return m_physicalOffset; }
    void SetPhysicalOffset(bool Value) { m_physicalOffset = Value; }
    TOrientation PrinterOrientation() const { return m_printerOrientation; }
    void SetPrinterOrientation(TOrientation Value) { m_printerOrientation = Value; }
    TOrientation PageOrientation() const { return m_pageOrientation; }
    void SetPageOrientation(TOrientation Value) { m_pageOrientation = Value; }
    const QFont& Font() const { return m_font; }
    void SetFont(const QFont& Value)
    {
        m_font = Value;
        StyleChanged();
    }
    TProportioning Proportioning() const { return m_proportioning; }
    void SetProportioning(TProportioning Value);
    double ScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(double Value);
    bool ParentShowHint() const { return m_parentShowHint; }
    void SetParentShowHint(bool Value) { m_parentShowHint = Value; }
    double PixelsPerCm() const { return m_pixelsPerCm; }
    QColor BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const QColor& Color) { m_backgroundColor = Color; }
    /// The font descendants use for their own labels.
    TFontDescriptor& TextFont() { return m_textFont; }
    double DefaultLineWidth() const { return m_defaultLineWidth; }

    /// Width and height of the drawing in cm: the plot size when fitting to size.
    double ExtentWidth() const;
    double ExtentHeight() const;

    TMouseOverGraphObjectEvent OnMouseOverGraphObject;
    std::function<void(TDrawWindow& Sender)> OnEnter;
    std::function<void(TDrawWindow& Sender)> OnExit;

    /// The window font's change notification; nothing to do.
    void StyleChanged() {}

    // Scale.
    /// Recomputes ScaleFactor, PixelsPerCm, FontScale and the font size for output of
    /// that pixel size on Canvas's device, against the screen size of platform/metrics.h.
    void CalcDimensions(int Width, int Height, QPaintDevice* Canvas);
    /// The same against a screen of the given pixel size.
    void CalcDimensions(int Width, int Height, QPaintDevice* Canvas, QSize Screen);
    int CmToPixelX(double Cm) const;
    int CmToPixelY(double Cm) const;
    double PixelToCmX(int Pixel) const { return Pixel / m_pixelsPerCm; }
    double PixelToCmY(int Pixel) const { return Pixel / m_pixelsPerCm; }
    /// Pixels per inch at which text objects size their fonts on the canvas being drawn:
    /// the printer's while printing, else the screen's.
    double CanvasFontPixelsPerInch() const
    {
        return m_printFontPpi > 0 ? m_printFontPpi : ScreenPixelsPerInch();
    }
    /// Pixels per inch of what Canvas makes: its device's, or the printer's for a picture
    /// recorded at printer resolution.
    double OutputPixelsPerInch(const QPainter& Canvas) const;

    // Objects.
    int ObjectCount() const { return static_cast<int>(m_objects.size()); }
    TGraphObject* Objects(int Index) const
    {
        return m_objects.at(static_cast<std::size_t>(Index)).get();
    }
    /// Appends an object made elsewhere (a copy, say); the window owns it.
    TGraphObject* AddObject(std::unique_ptr<TGraphObject> Object);
    virtual void ClearObjects();
    void DeleteObjects(int First, int Last);

    // Viewports; only lines consult the top one, when they are added.
    void PushViewPort(double XMin, double YMin, double XMax, double YMax);
    void PopViewPort();
    TViewPortStack& ViewPorts() { return m_viewPorts; }

    // Add operations (each appends one object and does not repaint).
    virtual TLine* AddLine(int Style, const QColor& Color, double X1, double Y1, double X2,
                           double Y2, double Width);
    virtual TText* AddLabel(const QString& Text, int HAlign, double X, double Y, int VAlign,
                            bool Horizontal);
    virtual TText* AddFontLabel(const QString& Text, int HAlign, double X, double Y, int VAlign,
                                bool Horizontal, const TFontDescriptor& Font);
    virtual TText* AddAngledLabel(const QString& Text, int HAlign, double X, double Y, int VAlign,
                                  int Angle, const TFontDescriptor& Font);
    virtual TCircle* AddCircle(bool Filled, const QColor& Color, double X, double Y,
                               double Diameter);
    virtual TGraphPicture* AddPicture(const QImage& Graphic, double X, double Y, double W,
                                      double H);
    TTriangle* AddTriangle(bool Filled, const QColor& Color, double X, double Y, double Radius);
    TLeftTriangle* AddLeftTriangle(bool Filled, const QColor& Color, double X, double Y,
                                   double Radius);
    TRightTriangle* AddRightTriangle(bool Filled, const QColor& Color, double X, double Y,
                                     double Radius);
    TSquare* AddSquare(bool Filled, const QColor& Color, double X, double Y, double Radius);
    THexagon* AddHexagon(bool Filled, const QColor& Color, double X, double Y, double Radius);
    TRectangle* AddRectangle(bool Filled, const QColor& Color, double X, double Y, double W,
                             double H);
    TRectangle* AddPatternRectangle(bool Filled, const QColor& Color, double X, double Y, double W,
                                    double H, int BrushStyle);

    // Output.
    /// Paints the drawing as the control shows it.
    virtual void Paint(QPainter& Canvas);
    /**
     * Prints at true size at the top-left corner of the printable area of Printer (a
     * QPrinter, a QPdfWriter or an image). With an active Job on that device the drawing
     * goes on its current page and the job stays open; otherwise a job is begun and ended.
     */
    virtual void PrintDrawing(QPaintDevice& Printer, QPainter* Job = nullptr);
    /// Puts the drawing on the clipboard as SVG and PNG.
    virtual void CopyToClipboard();
    /// Writes the drawing as an SVG file; false when the file cannot be written.
    virtual bool SaveAsMetafile(const QString& FileName);
    /// A new recorded picture of the drawing; the caller owns it.
    virtual std::unique_ptr<QPicture> MakeMetafile(bool PrinterResolution);
    /// Draws on a foreign canvas into the pixel rectangle (Left, Top, Width, Height).
    void DrawOnCanvas(int Left, int Top, int Width, int Height, QPainter& Canvas);

    /// The SVG document and the PNG image that CopyToClipboard puts on the clipboard.
    QByteArray MakeSvg();
    QImage MakeClipboardImage();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

    /// The objects drawn on Canvas with the canvas state of a recording.
    void DrawObjects(QPainter& Canvas, double OffsetX, double OffsetY);

private:
    /// What CalcDimensions computes and a paint draws with.
    struct TScale {
        double ScaleFactor, PixelsPerCm, FontScale;
    };

    template <typename T, typename... A> T* Append(A&&... Args);
    /// The drawing has changed: a failure to paint it is worth telling again.
    void DrawingChanged() { m_paintFailureShown = false; }
    /// Tells the user, once per drawing and after the paint, why it could not be painted.
    void ShowPaintFailure(const QString& Message);
    /**
     * Puts the scale of the last screen paint in force (or of a paint at the control's
     * size now, when it has not been painted), so the clipboard pictures show what the
     * screen showed, whatever has been printed or resized since.
     */
    void UseScreenScale();
    /// Starts a recording canvas: font, pen and brush.
    void BeginRecording(QPainter& Canvas);

    double m_xInCm = 20;
    double m_yInCm = 16;
    double m_plotWidth = 0.5;
    double m_plotHeight = 0.5;
    double m_pageWidth = 21;
    double m_pageHeight = 29.7;
    bool m_physicalOffset = false;
    TOrientation m_printerOrientation = poPortrait;
    TOrientation m_pageOrientation = poPortrait;
    QFont m_font;
    TProportioning m_proportioning = pAutomatic;
    double m_scaleFactor = 1;
    bool m_parentShowHint = true;
    double m_pixelsPerCm = 30;
    QColor m_backgroundColor = Qt::white;
    double m_defaultLineWidth = -1;
    double m_printFontPpi = 0;
    double m_recordingPpi = 0;
    std::optional<TScale> m_screenScale;
    bool m_paintFailureShown = false;
    TFontDescriptor m_textFont;
    std::vector<std::unique_ptr<TGraphObject>> m_objects;
    TViewPortStack m_viewPorts;
};

} // namespace orna
