// The drawing side of the export. The document header (contents.h) stays out of this
// file: its page orientation names clash with the draw window's.
#include "report/export.h"

#include "browse/picture.h"
#include "draw/drawcomp.h"
#include "draw/gifunit.h"
#include "draw/grafcomp.h"
#include "model/eiadef.h"
#include "model/safesave.h"
#include "platform/metrics.h"
#include "report/embeddeddrawing.h"
#include "report/graphs.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orna
{

namespace
{
// The histogram's panels, labels and title lie within 18 x 24.6 cm of its origin.
constexpr double HistogramWidthCm = 18.5;
constexpr double HistogramHeightCm = 25.0;
// A summary's legend reaches 19.2 cm, past the paper's edge beside the report's margin;
// moved this far to the left the summary fits the histogram's area.
constexpr double SummaryShiftCm = 1.0;

void GatherColors(const QImage& Rgb32, TGifColorTable& Table, TByteArray2D& Pixels)
{
    GatherRowColors(reinterpret_cast<const std::uint32_t*>(Rgb32.constBits()),
                    static_cast<std::size_t>(Rgb32.bytesPerLine()) / 4, Rgb32.width(),
                    Rgb32.height(), Table, Pixels);
    PadGifColorCount(Table);
}

/**
 * A graph of the HTML export that keeps its drawing, not its bitmap, until the writer
 * needs the picture: a bitmap is some 3 MB, so a report of many options held them all.
 */
class THuxDrawingPicture : public THuxPicture
{
public:
    explicit THuxDrawingPicture(std::unique_ptr<TGraphWindow> Graph)
        : THuxPicture(QImage(), Graph->ExtentWidth(), Graph->ExtentHeight()),
          m_graph(std::move(Graph))
    {
    }
    QImage HTMLBitmap() const override
    {
        // One bitmap for all the pictures of an export: each is written, and its copy
        // given up, before the next is painted, so painting does not detach it.
        static QImage bitmap;
        return DrawingBitmap(*m_graph, bitmap);
    }

private:
    std::unique_ptr<TGraphWindow> m_graph;
};

/// Fits a graph window to the area the export gives every graph.
std::unique_ptr<TGraphWindow> FitToExport(std::unique_ptr<TGraphWindow> Window)
{
    Window->SetPlotSize(HistogramWidthCm, HistogramHeightCm);
    Window->SetProportioning(pFitToSize);
    return Window;
}

std::unique_ptr<THuxBrowseObject> GraphObject(std::unique_ptr<TGraphWindow> Graph,
                                              TExportGraphs Graphs)
{
    if (Graphs == egPictures) {
        return std::make_unique<THuxDrawingPicture>(std::move(Graph));
    }
    return std::make_unique<THuxDrawWindow>(std::move(Graph));
}
} // namespace

std::unique_ptr<TGraphWindow> MakeEmbeddedHistogram(const TOption& Option, TGraphType GraphType)
{
    return FitToExport(MakeHistogramWindow(Option, GraphType));
}

std::vector<std::unique_ptr<TGraphWindow>> MakeEmbeddedSummaries(const TEIA& Eia,
                                                                 TGraphType GraphType)
{
    std::vector<std::unique_ptr<TGraphWindow>> pages = MakeSummaryWindows(Eia, GraphType);
    for (std::unique_ptr<TGraphWindow>& page : pages) {
        for (int i = 0; i < page->ObjectCount(); ++i) {
            page->Objects(i)->Transform(-SummaryShiftCm, 0, 1, 1);
        }
        page = FitToExport(std::move(page));
    }
    return pages;
}

std::unique_ptr<THuxBrowseObject> HistogramObject(const TOption& Option, TGraphType GraphType,
                                                  TExportGraphs Graphs)
{
    return GraphObject(MakeEmbeddedHistogram(Option, GraphType), Graphs);
}

std::vector<std::unique_ptr<THuxBrowseObject>> SummaryObjects(const TEIA& Eia, TGraphType GraphType,
                                                              TExportGraphs Graphs)
{
    std::vector<std::unique_ptr<THuxBrowseObject>> objects;
    for (std::unique_ptr<TGraphWindow>& page : MakeEmbeddedSummaries(Eia, GraphType)) {
        objects.push_back(GraphObject(std::move(page), Graphs));
    }
    return objects;
}

QImage DrawingBitmap(TDrawWindow& Drawing)
{
    QImage image;
    return DrawingBitmap(Drawing, image);
}

QImage DrawingBitmap(TDrawWindow& Drawing, QImage& Reuse)
{
    const int w = std::max(1, CmToScreenPixels(Drawing.ExtentWidth()));
    const int h = std::max(1, CmToScreenPixels(Drawing.ExtentHeight()));
    QImage& image = Reuse;
    if (image.size() != QSize(w, h) || image.format() != QImage::Format_RGB32) {
        image = QImage(w, h, QImage::Format_RGB32);
        const int dpm = static_cast<int>(std::lround(ScreenPixelsPerCm * 100));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
    }
    image.fill(Drawing.BackgroundColor());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    Drawing.resize(w, h);
    Drawing.DrawOnCanvas(0, 0, w, h, painter);
    return image;
}

std::string GifPictureBytes(const QImage& Bitmap)
{
    if (Bitmap.isNull()) {
        throw std::invalid_argument("the picture is empty");
    }
    QImage rgb;
    if (Bitmap.hasAlphaChannel()) {
        rgb = QImage(Bitmap.size(), QImage::Format_RGB32);
        rgb.fill(Qt::white);
        QPainter painter(&rgb);
        painter.drawImage(0, 0, Bitmap);
    } else {
        rgb = Bitmap.convertToFormat(QImage::Format_RGB32);
    }
    TGifColorTable table;
    TByteArray2D pixels;
    try {
        GatherColors(rgb, table, pixels);
    } catch (const EGifException&) {
        // More colours than a GIF holds: Qt's dithered reduction to one 8-bit palette.
        rgb = rgb.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither)
                  .convertToFormat(QImage::Format_RGB32);
        GatherColors(rgb, table, pixels);
    }
    // One colour is a valid picture; the smallest GIF table has two entries.
    table.Count = std::max(table.Count, 2);
    TGifFile file;
    file.AddImage(table, std::move(pixels));
    return file.WriteToString();
}

void WriteGifPicture(const QImage& Bitmap, const std::string& FileName)
{
    std::error_code ec;
    try {
        ec = SaveFileAtomically(FileName, GifPictureBytes(Bitmap));
    } catch (const std::exception& e) {
        throw std::runtime_error("Cannot write " + FileName + ": " + e.what());
    }
    if (ec) {
        throw std::runtime_error("Cannot write " + FileName + ": " + ec.message());
    }
}

} // namespace orna
