/*
 * Sorts windows by class for printing and previewing: a report window runs its own preview, while
 * a graph window is painted page by page through PaintGraph.
 */
#include "desktop/preview.h"

#include "browse/bform.h"
#include "browse/huxprint.h"
#include "draw/grafcomp.h"
#include "report/fgraph.h"

#include <QPointer>
#include <QPrinter>

namespace orna
{

bool CanPreview(const QWidget* Window)
{
    return qobject_cast<const TGraphForm*>(Window) || qobject_cast<const THuxBrowseForm*>(Window);
}

bool PaintGraph(QWidget* Window, QPrinter& Printer)
{
    auto* graph = qobject_cast<TGraphForm*>(Window);
    if (!graph || !graph->GraphWnd) {
        return false;
    }
    graph->GraphWnd->PrintDrawing(Printer, nullptr);
    return true;
}

void PreviewWindow(QWidget* Window, QWidget* Parent)
{
    if (auto* browse = qobject_cast<THuxBrowseForm*>(Window)) {
        browse->PreviewButtonClick();
        return;
    }
    if (!qobject_cast<TGraphForm*>(Window)) {
        return;
    }
    // The pointer clears itself if the window is destroyed during the preview; PaintGraph then
    // gets null and paints nothing.
    const QPointer<QWidget> window(Window);
    PreviewPages(Parent, [window](QPrinter& Printer) { PaintGraph(window, Printer); });
}

} // namespace orna
