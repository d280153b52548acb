#include "report/embeddeddrawing.h"

#include "browse/picture.h"
#include "draw/drawcomp.h"
#include "model/shell.h"
#include "platform/canvas.h"
#include "platform/metrics.h"
#include "platform/report.h"

#include <QPainter>
#include <QPicture>

namespace orna
{

THuxDrawWindow::THuxDrawWindow() : Drawing(std::make_unique<TDrawWindow>()) {}

THuxDrawWindow::THuxDrawWindow(std::unique_ptr<TDrawWindow> Drawing) : Drawing(std::move(Drawing))
{
    if (!this->Drawing) {
        this->Drawing = std::make_unique<TDrawWindow>();
    }
}

THuxDrawWindow::~THuxDrawWindow() = default;

int THuxDrawWindow::Pixels(double Cm, double PixelsPerInch)
{
    return RoundHalfEven(Cm * PixelsPerInch * 0.39370078740157480316);
}

double THuxDrawWindow::PrintWidthCm() const
{
    return Drawing->Proportioning() == pFitToSize ? Drawing->PlotWidth() : Drawing->XinCm();
}

double THuxDrawWindow::PrintHeightCm() const
{
    return Drawing->Proportioning() == pFitToSize ? Drawing->PlotHeight() : Drawing->YinCm();
}

double THuxDrawWindow::GetPrintWidth(TReport&)
{
    return PrintWidthCm();
}

double THuxDrawWindow::GetPrintHeight(TReport&)
{
    return PrintHeightCm();
}

// Both sizes follow the canvas's horizontal resolution, as the drawing has one scale.
int THuxDrawWindow::GetWidth(TCanvas& Canvas)
{
    return Pixels(PrintWidthCm(), Canvas.PixelsPerInchX());
}

int THuxDrawWindow::GetHeight(TCanvas& Canvas)
{
    Height = Pixels(PrintHeightCm(), Canvas.PixelsPerInchX());
    return Height;
}

void THuxDrawWindow::Draw(int X, int Y, TCanvas& Canvas)
{
    const TFont font = Canvas.Font();
    const TPen pen = Canvas.Pen();
    const TBrush brush = Canvas.Brush();
    const unsigned align = Canvas.TextAlign();
    const int w = GetWidth(Canvas);
    const int h = GetHeight(Canvas);
    Drawing->resize(w, h);
    // The drawing paints on the painter directly; its state goes back with the canvas's.
    QPainter& painter = Canvas.Painter();
    painter.save();
    Drawing->DrawOnCanvas(X, Y, w, h, painter);
    painter.restore();
    Canvas.SetFont(font);
    Canvas.SetPen(pen);
    Canvas.SetBrush(brush);
    Canvas.SetTextAlign(align);
}

void THuxDrawWindow::Print(TReport& Report)
{
    // The control gets the size it has on the screen, as the main window would measure it.
    const double ppi = ScreenPixelsPerInch();
    Drawing->resize(Pixels(PrintWidthCm(), ppi), Pixels(PrintHeightCm(), ppi));
    const std::unique_ptr<QPicture> recording = Drawing->MakeMetafile(true);
    const double x = Report.MarginLeft();
    const double y = Report.YPos() + Report.LineHeight();
    // Not TReport::DrawPicture, which leaves QPicture's own resolution scaling in place.
    PrintGraphic(Report, x, y, x + PrintWidthCm(), y + PrintHeightCm(), *recording);
    Report.GotoXY(x, y + PrintHeightCm());
}

// The drawing prints one line below the position, so that line is part of the room it takes.
bool THuxDrawWindow::FitsOnPage(TReport& Report, THuxContents&)
{
    const double h = PrintHeightCm();
    if (Report.LineHeight() + h < PictureRoom(Report)) {
        return true;
    }
    return h > Report.PageHeight();
}

void THuxDrawWindow::ShowInfo()
{
    ShowInfoMessage("DrawWindow");
}

void THuxDrawWindow::Preview()
{
    ShowErrorMessage("Ikke implementeret: THuxDrawWindow.Preview");
}

void THuxDrawWindow::SaveToFile(TObjectWriter&)
{
    ShowErrorMessage("Ikke implementeret: THuxDrawWindow.SaveToFile");
}

void THuxDrawWindow::LoadFromFile(TObjectReader&)
{
    ShowErrorMessage("Ikke implementeret: THuxDrawWindow.LoadFromFile");
}

void THuxDrawWindow::WriteHTML(THTMLWriter&)
{
    ShowErrorMessage("Ikke implementeret: THuxDrawWindow.WriteHTML");
}

} // namespace orna
