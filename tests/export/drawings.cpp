// The drawing side of the export tests. The draw window's header cannot meet the
// document's in one file (their page orientation names clash), so what needs it is here.
#include "draw/grafcomp.h"
#include "report/embeddeddrawing.h"
#include "report/export.h"

namespace orna::test
{

QImage HistogramBitmap(const TOption& Option, int GraphType)
{
    return DrawingBitmap(*MakeEmbeddedHistogram(Option, GraphType));
}

void SetPlot(THuxDrawWindow& Object, double W, double H, bool Fit)
{
    Object.Drawing->SetPlotSize(W, H);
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
