/*
 * Keeps the chart settings of a draw window and repaints it when certain ones change. Those
 * setters compare first, store the new value and then call UpdateControl, while painting and
 * clearing go straight to TDrawWindow.
 */
#include "draw/grafcomp.h"

#include <stdexcept>

namespace orna
{

TGraphWindow::TGraphWindow(QWidget* Parent) : TDrawWindow(Parent)
{
    SetBackgroundColor(Qt::white);
}

TGraphWindow::~TGraphWindow() = default;

void TGraphWindow::UpdateControl()
{
    // repaint() paints before it returns, so the setters must store the value first. A hidden
    // window is skipped.
    if (isVisible()) {
        repaint();
    }
}

void TGraphWindow::SetTickLength(float Value)
{
    if (Value != m_tickLength) {
        m_tickLength = Value;
        UpdateControl();
    }
}

void TGraphWindow::SetXaxisLength(float Value)
{
    if (Value != m_xAxisLength) {
        m_xAxisLength = Value;
        UpdateControl();
    }
}

void TGraphWindow::SetYAxisLength(float Value)
{
    if (Value != m_yAxisLength) {
        m_yAxisLength = Value;
        UpdateControl();
    }
}

void TGraphWindow::SetMarkerSize(float Value)
{
    if (Value != m_markerSize) {
        m_markerSize = Value;
        UpdateControl();
    }
}

void TGraphWindow::SetIgnoreMissing(bool Value)
{
    if (Value != m_ignoreMissing) {
        m_ignoreMissing = Value;
        UpdateControl();
    }
}

TFontDescriptor* TGraphWindow::OptionalFont(int Index) const
{
    // Null means either an index outside 0..2 or a font not set yet.
    return Index >= 0 && Index <= 2 ? m_optionalFonts[Index].get() : nullptr;
}

void TGraphWindow::SetOptionalFont(int Index, const TFontDescriptor& Font)
{
    if (Index < 0 || Index > 2) {
        throw std::out_of_range("optional font index");
    }
    // The new copy frees the previous one, so a pointer got earlier from OptionalFont for this
    // index dangles.
    m_optionalFonts[Index] = std::make_unique<TFontDescriptor>(Font);
}

void TGraphWindow::Paint(QPainter& Canvas)
{
    TDrawWindow::Paint(Canvas);
}

void TGraphWindow::ClearObjects()
{
    TDrawWindow::ClearObjects();
}

void TGraphWindow::BuildGraph() {}

} // namespace orna
