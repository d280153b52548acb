#pragma once

#include "draw/drawcomp.h"

#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QString>

#include <array>

namespace orna
{

/// Pixel width of a line or rectangle by the line-width rule.
int LineWidthPixels(const TDrawWindow& Owner, double Width, double DefaultWidth);

/// One filled piece of a patterned thick line: the corners A, B, B', A' in pixels.
using TLinePiece = std::array<QPointF, 4>;

/**
 * The filled pieces of a line of pixel width P in a pattern style from (x1, y1) to
 * (x2, y2), dash 0.5 cm + 0.2 cm and dot 0.1 cm + 0.2 cm converted through Owner.
 * Throws EGrafObjException for a style without a pattern (inside-frame).
 */
std::vector<TLinePiece> PatternedLinePieces(const TDrawWindow& Owner, int PenStyle, double P,
                                            int x1, int y1, int x2, int y2);

/// Pixels between hatch lines on the screen; other devices keep that spacing in inches.
constexpr double HatchScreenSpacing = 8;

/// Device pixels between hatch lines on a device of PixelsPerInch, whole and at least 2.
double HatchSpacingPixels(double PixelsPerInch);

/**
 * The lines of a hatch brush style (bsHorizontal .. bsDiagCross) within Area (edges
 * included), Spacing apart on a grid fixed to the device origin, so that neighbouring
 * shapes' hatches meet. Other styles have none.
 */
std::vector<QLineF> HatchLines(const QRectF& Area, int BrushStyle, double Spacing);

/// Hatches the device rectangle Box (right and bottom edges outside) in Color.
void DrawHatch(QPainter& Canvas, const QRect& Box, int BrushStyle, const QColor& Color,
               double PixelsPerInch);

class TLine : public TGraphObject
{
public:
    TLine(TDrawWindow* Owner, double X1, double Y1, double X2, double Y2, double Width,
          std::uint8_t PenStyle, std::uint8_t PenMode);

    std::unique_ptr<TGraphObject> CreateCopy(TDrawWindow* Owner) const override;
    void Draw(QPainter& Canvas, double OffsetX, double OffsetY, double DefaultWidth) override;
    void CopyFrom(const TGraphObject& Source) override;
    void GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const override;
    void Transform(double OffsetX, double OffsetY, double DivX, double DivY) override;

    /// Clips the segment against ViewPort by outcodes; a rejected line gets X1 = -99.
    void Clip(const TViewPort& ViewPort);
    bool Visible() const { return X1 != -99; }

    float X1, Y1, X2, Y2;
    double Width;
    std::uint8_t PenStyle;
    std::uint8_t PenMode;
};

class TText : public TGraphObject
{
public:
    TText(TDrawWindow* Owner, double X, double Y, const QString& Text, std::uint8_t HAlign,
          std::uint8_t VAlign);

    std::unique_ptr<TGraphObject> CreateCopy(TDrawWindow* Owner) const override;
    void Draw(QPainter& Canvas, double OffsetX, double OffsetY, double DefaultWidth) override;
    void CopyFrom(const TGraphObject& Source) override;
    void GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const override;
    void Transform(double OffsetX, double OffsetY, double DivX, double DivY) override;

    /// Pixel width and height of Text in its font on Device (the measuring device when
    /// null), the size scaled by FontScale when Scaled.
    int MeasureWidth(QPaintDevice* Device, bool Scaled) const;
    int MeasureHeight(QPaintDevice* Device, bool Scaled) const;
    /// The font the text draws with on a device of PixelsPerInch.
    QFont DrawFont(double PixelsPerInch, bool Scaled = true) const;

    float X, Y;
    std::uint8_t HAlign, VAlign;
    QString Text;
    int Angle = 0;
    TFontDescriptor Font{"Arial", 12};
};

class TCircle : public TGraphObject
{
public:
    TCircle(TDrawWindow* Owner, double X, double Y, double Diameter, bool Filled,
            const QColor& Color, std::uint8_t PenMode);

    std::unique_ptr<TGraphObject> CreateCopy(TDrawWindow* Owner) const override;
    void Draw(QPainter& Canvas, double OffsetX, double OffsetY, double DefaultWidth) override;
    void CopyFrom(const TGraphObject& Source) override;
    void GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const override;
    void Transform(double OffsetX, double OffsetY, double DivX, double DivY) override;

    float X, Y, Diameter;
    bool Filled;
    std::uint8_t PenMode;
};

/// The five markers share their fields and differ in shape.
class TMarker : public TGraphObject
{
public:
    TMarker(TDrawWindow* Owner, double X, double Y, double Radius, bool Filled,
            const QColor& Color);

    void Draw(QPainter& Canvas, double OffsetX, double OffsetY, double DefaultWidth) override;
    void CopyFrom(const TGraphObject& Source) override;
    void GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const override;
    void Transform(double OffsetX, double OffsetY, double DivX, double DivY) override;

    /// The vertices in pixels, the offset added.
    virtual std::vector<QPoint> Vertices(double OffsetX, double OffsetY) const = 0;

    float X, Y, Radius;
    bool Filled;

protected:
    /// Vertices at (X + R sin a, Y + R cos a) for the given angles in degrees.
    std::vector<QPoint> AngleVertices(const std::array<double, 3>& Degrees, double OffsetX,
                                      double OffsetY) const;
};

#define ORNA_MARKER_CLASS(Name)                                                                    \
    class Name : public TMarker                                                                    \
    {                                                                                              \
    public:                                                                                        \
        using TMarker::TMarker;                                                                    \
        std::unique_ptr<TGraphObject> CreateCopy(TDrawWindow* Owner) const override;               \
        std::vector<QPoint> Vertices(double OffsetX, double OffsetY) const override;               \
        void GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const override;     \
    };
ORNA_MARKER_CLASS(TTriangle)
ORNA_MARKER_CLASS(TLeftTriangle)
ORNA_MARKER_CLASS(TRightTriangle)
ORNA_MARKER_CLASS(TSquare)
ORNA_MARKER_CLASS(THexagon)
#undef ORNA_MARKER_CLASS

class TRectangle : public TGraphObject
{
public:
    TRectangle(TDrawWindow* Owner, double X, double Y, double W, double H, bool Filled,
               const QColor& Color, std::uint8_t BrushStyle, std::uint8_t PenStyle,
               std::uint8_t PenMode, double LineWidth);

    std::unique_ptr<TGraphObject> CreateCopy(TDrawWindow* Owner) const override;
    void Draw(QPainter& Canvas, double OffsetX, double OffsetY, double DefaultWidth) override;
    void CopyFrom(const TGraphObject& Source) override;
    void GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const override;
    void Transform(double OffsetX, double OffsetY, double DivX, double DivY) override;

    float X, Y, W, H;
    bool Filled;
    std::uint8_t BrushStyle, PenStyle, PenMode;
    float LineWidth;
};

class TGraphPicture : public TGraphObject
{
public:
    TGraphPicture(TDrawWindow* Owner, double X, double Y, double W, double H,
                  const QImage& Graphic);

    std::unique_ptr<TGraphObject> CreateCopy(TDrawWindow* Owner) const override;
    void Draw(QPainter& Canvas, double OffsetX, double OffsetY, double DefaultWidth) override;
    void CopyFrom(const TGraphObject& Source) override;
    void GetExtent(double& MinX, double& MinY, double& MaxX, double& MaxY) const override;
    void Transform(double OffsetX, double OffsetY, double DivX, double DivY) override;

    float X, Y, W, H;
    QImage Picture;
};

} // namespace orna
