#pragma once

class QPrinter;
class QWidget;

namespace orna
{

/// True for the windows Print preview shows, as Print prints them: report and graph windows.
bool CanPreview(const QWidget* Window);

/**
 * Qt's print preview of Window's pages over the printer Print setup chose, so its paper
 * and orientation hold, with the page count and zoom; its Print prints what it shows on
 * that printer. A report window previews as its own Preview button does. Any other
 * window is skipped.
 */
void PreviewWindow(QWidget* Window, QWidget* Parent);

/// Paints a graph window's drawing on Printer as Print does; false for any other window.
bool PaintGraph(QWidget* Window, QPrinter& Printer);

} // namespace orna
