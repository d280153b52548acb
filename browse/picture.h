#pragma once

#include "browse/browseobj.h"

#include <QImage>
#include <QPicture>

#include <cstdint>
#include <optional>
#include <string>

class QPainter;
class QRectF;

namespace orna
{

/**
 * The image of a picture object: a bitmap, or, when the bitmap is empty, another kind
 * of graphic (a recorded drawing), which is stretched wherever the bitmap would be.
 */
struct TPicture {
    QImage Bitmap;
    QPicture Graphic;

    bool BitmapEmpty() const { return Bitmap.isNull(); }
};

/**
 * Plays Graphic stretched into Target (device pixels of Painter). A QPicture scales itself
 * by the device's resolution over its own as it plays; that is taken back here, so the
 * graphic lands in Target on a 600 dpi page as on the screen.
 */
void StretchGraphic(QPainter& Painter, const QRectF& Target, const QPicture& Graphic);

/// StretchGraphic on a report page, the rectangle in cm; nothing while the report measures.
void PrintGraphic(TReport& Report, double X1, double Y1, double X2, double Y2,
                  const QPicture& Graphic);

/**
 * A picture shown and printed at ImageWidth x ImageHeight cm, HSpace cm from the left
 * of its slot (screen) or from the left margin (paper). In HTML it becomes a GIF file
 * beside the HTML file.
 */
class THuxPicture : public THuxBrowseObject
{
public:
    THuxPicture() = default;
    THuxPicture(QImage Bitmap, double WidthCm, double HeightCm, double HSpaceCm = 0);

    void Draw(int X, int Y, TCanvas& Canvas) override;
    void Print(TReport& Report) override;
    void ShowInfo() override;
    int GetHeight(TCanvas& Canvas) override;
    int GetWidth(TCanvas& Canvas) override;
    bool IsFormat() const override { return false; }
    void WriteHTML(THTMLWriter& F) override;
    double GetPrintWidth(TReport& Report) override;
    double GetPrintHeight(TReport& Report) override;
    bool FitsOnPage(TReport& Report, THuxContents& Contents) override;

    /// The bitmap the GIF file is made of: the bitmap, or the graphic painted at the
    /// picture's screen size when there is no bitmap. Null when there is nothing to show.
    /// A picture that keeps its drawing until then paints it here.
    virtual QImage HTMLBitmap() const;

    double HSpace = 0;
    TPicture Picture;
    double ImageHeight = 0;
    double ImageWidth = 0;
};

/**
 * A picture with one line of text beside it. With TextFirst 1 the text starts at the
 * left edge and the picture stands Gap cm to its right; otherwise the picture stands at
 * its own HSpace and the text starts Gap cm from the left edge.
 */
class THuxPictureLine : public THuxBrowseObject
{
public:
    void Draw(int X, int Y, TCanvas& Canvas) override;
    void Print(TReport& Report) override;
    void ShowInfo() override;
    int GetHeight(TCanvas& Canvas) override;
    int GetWidth(TCanvas& Canvas) override;
    bool IsFormat() const override { return false; }
    void WriteHTML(THTMLWriter& F) override;
    void WriteRTF(TRTFState& Rtf) override;
    double GetPrintWidth(TReport& Report) override;
    double GetPrintHeight(TReport& Report) override;
    bool FitsOnPage(TReport& Report, THuxContents& Contents) override;

    THuxPicture PicturePart;
    THuxText TextPart;
    std::uint8_t TextFirst = 0;
    double Gap = 0;
};

/// The GIF names of the whole run: base + GifCounter + ".gif". Starts at 0, never reset.
extern int GifCounter;

/// The first four characters of the HTML file's name, cut after the first "." among them.
std::string GifBaseName(const std::string& HtmlFileName);

/**
 * Writes Bitmap as the next free GIF file beside F's HTML file through F's GIF writer
 * and gives the start of its image reference, '<img src="NAME" HEIGHT=h WIDTH=w', for
 * the caller to end. Nothing (and no file) when the bitmap is null, when F has no GIF
 * writer, or when no free name is left, which shows "Unable to create gif files...".
 * Errors of the GIF writer propagate.
 */
std::optional<std::string> GifImageReference(THTMLWriter& F, const QImage& Bitmap, int Height,
                                             int Width);

/// Room left for an object on the page: the whole lines left, but never into the footer.
double PictureRoom(TReport& Report);

} // namespace orna
