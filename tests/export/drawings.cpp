// The drawing side of the export tests. The draw window's header cannot meet the
// document's in one file (their page orientation names clash), so what needs it is here.
#include "tests/export/drawings.h"
#include "draw/drawobjects.h"
#include "draw/grafcomp.h"
#include "report/embeddeddrawing.h"
#include "report/export.h"
#include "report/graphs.h"

namespace orna::test
{

QImage HistogramBitmap(const TOption& Option, TGraphType GraphType)
{
    return DrawingBitmap(*MakeEmbeddedHistogram(Option, GraphType));
}

QImage SummaryBitmap(const TEIA& Eia, int Page, TGraphType GraphType)
{
    // at() throws std::out_of_range for a page that does not exist; a negative Page becomes a huge
    // index and throws too. The temporary list of drawings lives until the bitmap has been made.
    return DrawingBitmap(*MakeEmbeddedSummaries(Eia, GraphType).at(static_cast<std::size_t>(Page)));
}

QString DrawingCaption(const TDrawWindow& Drawing)
{
    return Drawing.windowTitle();
}

std::vector<TExtent> ObjectExtents(TDrawWindow& Drawing)
{
    std::vector<TExtent> out;
    for (int i = 0; i < Drawing.ObjectCount(); ++i) {
        TExtent e{};
        // A text becomes a box of no width or height, so its MaxX says nothing about where the
        // words end.
        if (const auto* text = dynamic_cast<const TText*>(Drawing.Objects(i))) {
            e = {text->X, text->Y, text->X, text->Y};
        } else {
            Drawing.Objects(i)->GetExtent(e.MinX, e.MinY, e.MaxX, e.MaxY);
        }
        out.push_back(e);
    }
    return out;
}

std::vector<std::vector<TExtent>> SummaryWindowExtents(const TEIA& Eia, TGraphType GraphType)
{
    std::vector<std::vector<TExtent>> out;
    // Only numbers are kept, so the result stays valid after the windows are gone with the loop.
    for (const auto& window : MakeSummaryWindows(Eia, GraphType)) {
        out.push_back(ObjectExtents(*window));
    }
    return out;
}

void SetPlot(THuxDrawWindow& Object, double W, double H, bool Fit)
{
    Object.Drawing->SetPlotSize(W, H);
    // False leaves the proportioning as it was; it does not switch fitting off.
    if (Fit) {
        Object.Drawing->SetProportioning(pFitToSize);
    }
}

std::unique_ptr<THuxDrawWindow> SquareDrawing(double W, double H)
{
    auto object = std::make_unique<THuxDrawWindow>();
    SetPlot(*object, W, H, true);
    object->Drawing->AddRectangle(true, Qt::red, 1, 1, 1, 1);
    return object;
}

} // namespace orna::test
