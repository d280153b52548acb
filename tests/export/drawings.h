#pragma once
// Drawings for the tests, made where the draw window's header may be included.

#include "model/barcolors.h"

#include <QImage>
#include <QString>

#include <memory>

#include <vector>

namespace orna
{
class TDrawWindow;
class TEIA;
class THuxDrawWindow;
class TOption;
} // namespace orna

namespace orna::test
{

/// The picture of an option's histogram as the export makes it.
QImage HistogramBitmap(const TOption& Option, TGraphType GraphType);
/// The picture of a summary page (from 0) as the export makes it.
QImage SummaryBitmap(const TEIA& Eia, int Page, TGraphType GraphType);

/// The caption of the graph window a drawing was made for.
QString DrawingCaption(const TDrawWindow& Drawing);
/// Where a drawing's objects lie, in cm, in the order they were added; a text by its
/// anchor point, since its measured size follows the scale it was last drawn at.
struct TExtent {
    double MinX, MinY, MaxX, MaxY;
};
std::vector<TExtent> ObjectExtents(TDrawWindow& Drawing);
/// The same for every summary window, as the desktop program shows them.
std::vector<std::vector<TExtent>> SummaryWindowExtents(const TEIA& Eia, TGraphType GraphType);
/// Sets the drawing's plot size, and fitting to it when Fit.
void SetPlot(THuxDrawWindow& Object, double W, double H, bool Fit);
/// A drawing fitted to W x H cm with a red 1 cm square at (1, 1).
std::unique_ptr<THuxDrawWindow> SquareDrawing(double W = 4, double H = 3);

} // namespace orna::test
