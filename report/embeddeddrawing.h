#pragma once

#include "browse/browseobj.h"

#include <memory>

namespace orna
{

class TDrawWindow;

/**
 * A drawing of a draw window embedded in a document. It sits in the report layer, the
 * lowest one that sees both the document and the drawing. On screen it paints the
 * drawing at its true size for the canvas's resolution; on paper it prints a recording
 * of it one line below the print position. It has no HTML or RTF of its own.
 */
class THuxDrawWindow : public THuxBrowseObject
{
public:
    /// An empty drawing.
    THuxDrawWindow();
    /// Takes over a drawing built elsewhere.
    explicit THuxDrawWindow(std::unique_ptr<TDrawWindow> Drawing);
    ~THuxDrawWindow() override;

    void Draw(int X, int Y, TCanvas& Canvas) override;
    void Print(TReport& Report) override;
    void Preview() override;
    void ShowInfo() override;
    int GetHeight(TCanvas& Canvas) override;
    int GetWidth(TCanvas& Canvas) override;
    bool IsFormat() const override { return false; }
    void SaveToFile(TObjectWriter& Writer) override;
    void LoadFromFile(TObjectReader& Reader) override;
    void WriteHTML(THTMLWriter& F) override;
    double GetPrintWidth(TReport& Report) override;
    double GetPrintHeight(TReport& Report) override;
    bool FitsOnPage(TReport& Report, THuxContents& Contents) override;

    /// Width and height in cm: the plot size when the drawing fits to size, else its size.
    double PrintWidthCm() const;
    double PrintHeightCm() const;

    std::unique_ptr<TDrawWindow> Drawing;

private:
    /// A length in cm as pixels of a device with PixelsPerInch.
    static int Pixels(double Cm, double PixelsPerInch);
};

} // namespace orna
