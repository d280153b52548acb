#pragma once
// Drawings for the tests, made where the draw window's header may be included.

#include <QImage>

#include <memory>

namespace orna
{
class THuxDrawWindow;
class TOption;
} // namespace orna

namespace orna::test
{

/// The picture of an option's histogram as the export makes it.
QImage HistogramBitmap(const TOption& Option, int GraphType);
/// Sets the drawing's plot size, and fitting to it when Fit.
void SetPlot(THuxDrawWindow& Object, double W, double H, bool Fit);
/// A drawing fitted to W x H cm with a red 1 cm square at (1, 1).
std::unique_ptr<THuxDrawWindow> SquareDrawing(double W = 4, double H = 3);

} // namespace orna::test
