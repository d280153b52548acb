// Painting tables on a canvas and printing them on report pages.
#include "browse/markup.h"
#include "browse/table.h"
#include "platform/canvas.h"
#include "platform/formats.h"
#include "platform/metrics.h"
#include "platform/report.h"

#include <cmath>

namespace orna
{

namespace
{
// Paints tables on a canvas in pixels and prints them on report pages in centimetres. A table
// works out its decimal widths and, with AutoSize, its sizes, then places caption, heading grid,
// body grid and notes one under the other. A grid walks its rows and columns and hands a cell its
// top left corner; the cell paints fill, content and borders, in that order. The canvas path skips
// what lies off screen, while the report path starts new pages and borrows the report's page
// handlers to repeat the heading on them. Both paths share the surface's font, brush and pen, so
// what a cell puts back matters to what is drawn next.
double Px(double Pixels)
{
    return Pixels / ScreenPixelsPerCm;
}
} // namespace

// ---- a cell ----

namespace
{
/// The border lines a cell's flags ask for, on a canvas (pixels) or a report (cm).
template <class TSurface, class TNumber>
void DrawBorders(TSurface& Surface, unsigned Borders, TNumber X, TNumber Y, TNumber W, TNumber H)
{
    // The right and bottom lines lie at X + W and Y + H, not one less. A cell at 0 with width 50
    // draws its right line at 50, where its neighbour draws its left one, so the two share a line
    // and the later one shows.
    if (Borders & bdTop) {
        Surface.MoveTo(X, Y);
        Surface.LineTo(X + W, Y);
    }
    if (Borders & bdLeft) {
        Surface.MoveTo(X, Y);
        Surface.LineTo(X, Y + H);
    }
    if (Borders & bdRight) {
        Surface.MoveTo(X + W, Y);
        Surface.LineTo(X + W, Y + H);
    }
    if (Borders & bdBottom) {
        Surface.MoveTo(X, Y + H);
        Surface.LineTo(X + W, Y + H);
    }
}

} // namespace

// Borders come last so that they lie over the fill. Text alignment, font, pen and a changed brush
// are put back before returning, because the next cell draws on the same canvas.
void THuxCell::Draw(int X, int Y, TCanvas& Canvas)
{
    const int W = Width;
    const int H = Height;
    const int DW = DecimalWidth;
    const TBrush savedBrush = Canvas.Brush();
    const bool filled = Color != NoFill;
    if (filled) {
        Canvas.SetBrush({Color, bsSolid});
        // One pixel past the cell's size, so that the fill reaches the coordinates where the right
        // and bottom borders run.
        Canvas.FillRect(X, Y, X + W + 1, Y + H + 1);
    }
    const TFont savedFont = Canvas.Font();
    if (Font) {
        Canvas.SetFont(*Font);
    }
    const unsigned savedAlign = Canvas.TextAlign();
    // The positions below are all worked out as the left edge and top of the text, so they hold
    // only under this alignment, whatever the caller had set.
    Canvas.SetTextAlign(taTop | taLeft);
    int y = Y + 1;
    const bool oneLine = LineCount() == 1;
    switch (CellType) {
    case ctcText:
        if (Lines) {
            for (const std::string& line : *Lines) {
                const int w = Canvas.TextWidth(line);
                switch (Alignment) {
                case caCenter:
                    Canvas.TextOut(X + (W - w) / 2 + 4, y, line);
                    break;
                case caLeft:
                    Canvas.TextOut(X + 4, y, line);
                    break;
                case caDecimal:
                    // IntegerPart and DecimalPart take no line number, so the split serves a cell
                    // with a single line.
                    if (oneLine && DW > 0) {
                        // The halves meet at X + W - DW. With W 50, DW 15 and an integer part 12
                        // wide, the decimals start at X + 35 and the integer part at X + 23, so
                        // separators line up down a column that shares one DW.
                        Canvas.TextOut(X + W - DW, y, DecimalPart());
                        Canvas.TextOut(X + W - SizeOfIntegerPart(Canvas) - DW, y, IntegerPart());
                        break;
                    }
                    // Several lines, or no decimal width, are set to the right like the default
                    // case.
                    [[fallthrough]];
                default:
                    Canvas.TextOut(X + W - w - 4, y, line);
                    break;
                }
                y += Canvas.TextHeight(line) + 2;
            }
        }
        break;
    case ctcNumber:
    case ctcDate: {
        const std::string text = ShownText();
        const int f = ContentWidth(Canvas);
        switch (Alignment) {
        case caCenter:
            Canvas.TextOut(X + (W - f) / 2 + 4, y, text);
            break;
        case caLeft:
            Canvas.TextOut(X + 4, y, text);
            break;
        case caDecimal:
            // A date has no halves to split, so it falls through to right alignment, as does a
            // number while DW is still 0.
            if (CellType == ctcNumber && DW > 0) {
                // NoValue must not be shown as a number. The other alignments need no such test,
                // because ShownText is already empty for it.
                if (Value != NoValue) {
                    Canvas.TextOut(X + W - SizeOfIntegerPart(Canvas) - DW, y, IntegerPart());
                    Canvas.TextOut(X + W - DW, y, DecimalPart());
                }
                break;
            }
            [[fallthrough]];
        default:
            Canvas.TextOut(X + W - f - 4, y, text);
            break;
        }
        break;
    }
    case ctcPicture:
        if (Picture) {
            Canvas.StretchDraw(X + 4, Y + 5, X + W - 4, Y + H - 3, *Picture);
        }
        break;
    case ctcFormatted:
        if (Lines) {
            for (const std::string& line : *Lines) {
                const int w = MarkupTextWidth(Canvas, line);
                switch (Alignment) {
                case caCenter:
                    MarkupTextOut(Canvas, X + (W - w) / 2 + 4, y, line);
                    break;
                case caLeft:
                    MarkupTextOut(Canvas, X + 4, y, line);
                    break;
                case caDecimal:
                    if (oneLine && DW > 0) {
                        MarkupTextOut(Canvas, X + W - DW, y, DecimalPart());
                        MarkupTextOut(Canvas, X + W - SizeOfIntegerPart(Canvas) - DW, y,
                                      IntegerPart());
                    } else {
                        // Formatted text that cannot be split goes to the left here, while plain
                        // text in the same case goes to the right.
                        MarkupTextOut(Canvas, X + 4, y, line);
                    }
                    break;
                default:
                    MarkupTextOut(Canvas, X + W - w - 4, y, line);
                    break;
                }
                y += Canvas.TextHeight(line) + 2;
            }
        }
        break;
    default:
        break;
    }
    Canvas.SetTextAlign(savedAlign);
    Canvas.SetFont(savedFont);
    const TPen savedPen = Canvas.Pen();
    TPen pen = savedPen;
    if (LineWidth > 0) {
        // Millimetres become inches and then pixels: 0.5 mm at 96 pixels per inch is 1.89, rounded
        // to 2. With a LineWidth of zero or less the pen keeps the width it had on the canvas.
        pen.Width = RoundHalfEven(ScreenPixelsPerInch() * LineWidth * 0.039370078740157480314);
    }
    pen.Color = LineColor;
    Canvas.SetPen(pen);
    DrawBorders(Canvas, Borders, X, Y, W, H);
    Canvas.SetPen(savedPen);
    if (filled) {
        Canvas.SetBrush(savedBrush);
    }
}

// The paper counterpart of Draw: sizes kept in pixels are turned into centimetres, and text is
// placed by its baseline instead of its top.
void THuxCell::Print(TReport& Report, double X, double Y)
{
    const double W = WidthCm();
    const double H = HeightCm();
    const double DW = DecimalWidth / ScreenPixelsPerCm;
    const bool filled = Color != NoFill;
    const TBrush savedBrush = Report.Brush();
    if (filled) {
        Report.SetBrush({Color, bsSolid});
        Report.FillRect(X, Y, X + W + Px(1), Y + H + Px(1));
    }
    TFont savedFont;
    // A picture cell shows no text, so its font is neither set nor put back.
    const bool ownFont = Font.has_value() && CellType != ctcPicture;
    if (ownFont) {
        GetReportFont(Report, savedFont);
        SetReportFont(Report, *Font);
    }
    // Read after the cell's own font is set, since the spacing of the lines and their baselines
    // follow from it.
    const double lh = Report.LineHeight();
    const double top = Y + Px(1);
    const bool oneLine = LineCount() == 1;
    // The baseline lies 0.8 of a line height below the top of its line. With a line height of 0.5
    // cm, the second line (index 1) stands 0.5 + 0.4 = 0.9 cm below top.
    auto baseline = [&](std::size_t Line) { return top + Line * lh + 0.8 * lh; };
    switch (CellType) {
    case ctcText:
    case ctcFormatted:
        if (Lines) {
            const bool markup = CellType == ctcFormatted;
            auto width = [&](std::string_view Text) {
                return markup ? MarkupPrintWidth(Report, Text) : Report.TextWidth(Text);
            };
            // Hides the difference between the two ways of printing: markup takes baseline and
            // left edge as arguments, in that order, while plain text needs the report's Y set
            // first.
            auto at = [&](std::string_view Text, double Left, double Base) {
                if (markup) {
                    MarkupPrint(Report, Text, Base, Left);
                } else {
                    Report.SetYPos(Base);
                    Report.PrintLeft(Text, Left);
                }
            };
            for (std::size_t i = 0; i < Lines->size(); ++i) {
                const std::string& line = (*Lines)[i];
                const double b = baseline(i);
                switch (Alignment) {
                case caCenter:
                    at(line, X + W / 2 - width(line) / 2, b);
                    break;
                case caLeft:
                    at(line, X + Px(4), b);
                    break;
                case caDecimal:
                    // Decimal alignment has three outcomes here: several lines go to the left, one
                    // line with a decimal width is split at X + W - DW, and one line without it
                    // goes to the right.
                    if (!oneLine) {
                        at(line, X + Px(4), b);
                    } else if (DW > 0) {
                        const std::string whole = IntegerPart();
                        at(DecimalPart(), X + W - DW, b);
                        at(whole, X + W - DW - width(whole), b);
                    } else {
                        at(line, X + W - width(line) - Px(4), b);
                    }
                    break;
                default:
                    at(line, X + W - width(line) - Px(4), b);
                    break;
                }
            }
        }
        break;
    case ctcNumber:
        if (Value != NoValue) {
            const std::string text = FormatValue(Value);
            Report.SetYPos(baseline(0));
            switch (Alignment) {
            case caCenter:
                Report.PrintCenter(text, X + W / 2);
                break;
            case caLeft:
                Report.PrintLeft(text, X + Px(4));
                break;
            case caDecimal:
                if (DW > 0) {
                    // One half starts and the other ends at the same X, so this works without
                    // measuring either.
                    Report.PrintLeft(DecimalPart(), X + W - DW);
                    Report.PrintRight(IntegerPart(), X + W - DW);
                    break;
                }
                [[fallthrough]];
            default:
                Report.PrintRight(text, X + W - Px(4));
                break;
            }
        }
        break;
    case ctcDate: {
        const std::string text = FormatShortDate(Date);
        Report.SetYPos(baseline(0));
        switch (Alignment) {
        case caCenter:
            Report.PrintCenter(text, X + W / 2);
            break;
        case caLeft:
            Report.PrintLeft(text, X + 0.05);
            break;
        // caDecimal lands here too. Dates end right on the cell's edge, without the four pixel
        // inset that numbers get.
        default:
            Report.PrintRight(text, X + W);
            break;
        }
        break;
    }
    case ctcPicture:
        if (Picture) {
            Report.StretchDraw(X + Px(4), Y + Px(4), X + W - Px(4), Y + H - Px(4), *Picture);
        }
        break;
    default:
        break;
    }
    if (ownFont) {
        SetReportFont(Report, savedFont);
    }
    if (filled) {
        // The colour goes back, but the style is left clear whatever it was before.
        Report.SetBrush({savedBrush.Color, bsClear});
    }
    // Tenths of a millimetre as a physical width; otherwise one device pixel.
    Report.SetPen({LineColor, LineWidth > 0 ? -RoundHalfEven(LineWidth * 100 * 0.1) : 1, psSolid});
    // A LineWidth of 0.5 mm gives a pen width of -5. Unlike Draw, this leaves the pen set, so the
    // report keeps the colour and width of the last cell printed.
    DrawBorders(Report, Borders, X, Y, W, H);
}

// ---- a grid ----

void THuxBaseTable::Draw(int X, int Y, TCanvas& Canvas)
{
    const int screenWidth = ScreenWidth();
    const int screenHeight = ScreenHeight();
    int y = Y;
    for (int r = 0; r < m_rowCount && y <= screenHeight; ++r) {
        const int h = ReadRowHeight(r);
        // Rows above the screen are skipped but still counted. With Y at -40 and rows 15 high,
        // rows 0 and 1 end at -25 and -10 and are passed over; row 2 ends at 5 and is drawn.
        if (y + h > 0) {
            int x = X;
            for (int c = 0; c < m_colCount && x <= screenWidth; ++c) {
                THuxCell& cell =
                    m_columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
                if (x + cell.Width > 0) {
                    cell.Draw(x, y, Canvas);
                }
                x += cell.Width;
            }
        }
        y += h;
    }
}

// Prints from the report's current Y downwards. The groups are passed through once, front to back,
// so KeepGroups must be in ascending order of first row.
void THuxBaseTable::Print(TReport& Report)
{
    double y = Report.YPos();
    std::size_t group = 0;
    // -1 matches no row, so once the groups are used up the group test below never holds.
    auto groupStart = [&]() { return group < KeepGroups.size() ? KeepGroups[group].first : -1; };
    for (int r = 0; r < m_rowCount; ++r) {
        // Drops groups whose first row has gone by, such as the second of {2, 5} and {2, 3}: row 2
        // uses the first, and at row 3 the second is too late.
        while (group < KeepGroups.size() && KeepGroups[group].first < r) {
            ++group;
        }
        const int g = groupStart();
        double x = Report.MarginLeft();
        const double h = ReadRowHeightCm(r);
        bool wanted = RemainingHeight(Report) < h;
        // At a group's first row the whole group must fit. With 3 cm left and three rows of 1.2
        // cm, 3.6 cm are needed, so the page breaks although the first row would fit. The row
        // count bounds a group that runs past the end.
        if (!wanted && r == g) {
            double groupHeight = 0;
            for (int k = r; k <= KeepGroups[group].second && k < m_rowCount; ++k) {
                groupHeight += ReadRowHeightCm(k);
            }
            wanted = RemainingHeight(Report) < groupHeight;
        }
        // A row taller than a whole page prints where it stands.
        if (wanted && h <= Report.PageHeight()) {
            // Closes the foot of the grid where the last row ended, with the pen that is set at
            // the time.
            if (CloseAtPageBreak) {
                Report.MoveTo(Report.MarginLeft(), y);
                Report.LineTo(Report.MarginLeft() + TableWidthCm(), y);
            }
            Report.NewPage();
            // The page handlers may have printed a header and this table's heading, so the body
            // goes on from where they left Y.
            y = Report.YPos();
            x = Report.MarginLeft();
        }
        for (int c = 0; c < m_colCount; ++c) {
            THuxCell& cell = m_columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
            cell.Print(Report, x, y);
            x += cell.WidthCm();
        }
        y += h;
        // Cells move the report's Y to their baselines. It has to stand at the next row's top
        // before the remaining height is asked for again.
        Report.SetYPos(y);
        if (r == g) {
            ++group;
        }
    }
}

// ---- a table ----

void THuxTable::Draw(int X, int Y, TCanvas& Canvas)
{
    // Cells split their text at DecimalWidth, so it has to be set before they draw.
    CalcDecimalWidths(Canvas);
    if (AutoSize) {
        Layout(Canvas);
    }
    const int screenHeight = ScreenHeight();
    // y1, y2 and y3 are the tops of heading, body and notes. With Y 0, a caption of 20, a heading
    // of 15 and a body of 100 they are 22, 37 and 139. Heading and body are drawn only if they
    // reach into the screen.
    const int y1 = Y + LinesHeight(Canvas, CaptionLines) + 2;
    if (y1 > 0) {
        DrawLines(X, Y, Canvas, CaptionLines);
    }
    const int y2 = y1 + m_heading.GetHeight(Canvas);
    if (y2 > 0 && y1 < screenHeight) {
        m_heading.Draw(X, y1, Canvas);
    }
    // The body's height without storing it: Height stays the whole table's.
    const int y3 = y2 + RowsHeight(Canvas) + 2;
    if (y3 > 0 && y2 < screenHeight) {
        // The class name is needed: a plain Draw would call this method again.
        THuxBaseTable::Draw(X, y2, Canvas);
    }
    if (y3 < screenHeight) {
        DrawLines(X, y3, Canvas, Notes);
    }
}

// Used twice over: Print calls it for the first page, and the report calls it through
// OnPrintHeader for the pages that follow.
void THuxTable::PrintHeading(TReport& Report)
{
    const double y0 = Report.YPos();
    PrintLines(Report, CaptionLines, y0, Report.MarginLeft());
    Report.SetYPos(y0 + LinesHeightCm(Report, CaptionLines) + Px(2) + 0.2 * Report.LineHeight());
    m_heading.THuxBaseTable::Print(Report);
}

void THuxTable::Print(TReport& Report)
{
    CalcDecimalWidthsCm(Report);
    if (AutoSize) {
        LayoutCm(Report);
    }
    // Caption, heading and first body row must fit together, or a heading could stand alone at the
    // foot of a page. A page started here still runs the document's own handlers, which are
    // exchanged further down.
    const double needed = LinesHeightCm(Report, CaptionLines) + Px(2) + m_heading.TableHeightCm() +
                          (m_rowCount > 0 ? ReadRowHeightCm(0) : 0.0);
    if (RemainingHeight(Report) < needed) {
        Report.NewPage();
    }
    // While the body prints, every new page gets the document's header and then this
    // table's caption and heading row.
    TReport::THandler previousNewPage = std::move(Report.OnNewPage);
    // The document's header handler moves into the new page slot, so that the header slot is free
    // for the heading. The former new page handler rests until the body is done.
    Report.OnNewPage = std::move(Report.OnPrintHeader);
    Report.OnPrintHeader = [this](TReport& R) { PrintHeading(R); };
    // PrintHeading leaves Y under the heading row, where the body starts.
    PrintHeading(Report);
    THuxBaseTable::Print(Report);
    // The order matters: the header handler must be taken out of OnNewPage before that slot is
    // overwritten, or the document would lose its header.
    Report.OnPrintHeader = std::move(Report.OnNewPage);
    Report.OnNewPage = std::move(previousNewPage);

    Report.SetXPos(Report.MarginLeft());
    double y = Report.YPos();
    if (Notes.empty()) {
        // Nothing to keep together, so no page is started for it.
        Report.SetYPos(y + Px(2));
        return;
    }
    const double notesNeeded = LinesHeightCm(Report, Notes) + Px(2);
    // The notes stay together: with 3 lines of 0.5 cm left, notes needing 2 cm go to a new page.
    // The handlers are already back, so that page does not repeat the table's caption and heading.
    if (Report.LinesLeft() * Report.LineHeight() < notesNeeded) {
        Report.NewPage();
        y = Report.YPos();
    }
    PrintLines(Report, Notes, y, Report.MarginLeft());
    Report.SetYPos(y + LinesHeightCm(Report, Notes) + Px(2));
}

} // namespace orna
