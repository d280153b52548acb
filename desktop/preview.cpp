#include "desktop/preview.h"

#include "browse/bform.h"
#include "browse/huxprint.h"
#include "draw/grafcomp.h"
#include <QPointer>
#include <QPrinter>
#include <QScrollArea>

namespace orna
{

namespace
{

/// The graph a graph window scrolls, which is the window's only content.
TGraphWindow* GraphOf(const QWidget* Window)
{
    const auto* area = qobject_cast<const QScrollArea*>(Window);
    return area ? qobject_cast<TGraphWindow*>(area->widget()) : nullptr;
}

} // namespace

bool CanPreview(const QWidget* Window)
{
    return qobject_cast<const THuxBrowseForm*>(Window) || GraphOf(Window);
}

bool PaintGraph(QWidget* Window, QPrinter& Printer)
{
    TGraphWindow* graph = GraphOf(Window);
    if (!graph) {
        return false;
    }
    graph->PrintDrawing(Printer, nullptr);
    return true;
}

void PreviewWindow(QWidget* Window, QWidget* Parent)
{
    if (auto* browse = qobject_cast<THuxBrowseForm*>(Window)) {
        browse->PreviewButtonClick();
        return;
    }
    if (!GraphOf(Window)) {
        return;
    }
    const QPointer<QWidget> window(Window);
    PreviewPages(Parent, [window](QPrinter& Printer) { PaintGraph(window, Printer); });
}

} // namespace orna
