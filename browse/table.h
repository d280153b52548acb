#pragma once

#include "browse/browseobj.h"
#include "platform/graphics.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orna
{

enum TCellTypeCode : std::uint8_t {
    ctcText = 0,
    ctcNumber = 1,
    ctcPicture = 2,
    ctcDate = 3,
    ctcFormatted = 4
};

enum TCellAlignment : std::uint8_t { caCenter = 0, caLeft = 1, caRight = 2, caDecimal = 3 };

enum TJoinStateCode : std::uint8_t { jsNormal = 0, jsCovered = 3, jsSpanStart = 4 };

enum TBorderBits : std::uint8_t { bdTop = 1, bdBottom = 2, bdLeft = 4, bdRight = 8, bdAll = 15 };

/// A cell's Color when it has no fill.
constexpr TColor NoFill = 0x80000001;
/// A number cell's Value when it has none.
constexpr double NoValue = -99.0;

/// One cell of a table grid. Sizes are screen pixels even when set in cm.
class THuxCell
{
public:
    THuxCell() = default;
    THuxCell(THuxCell&&) = default;
    THuxCell& operator=(THuxCell&&) = default;

    /// Makes the cell a formatted-text cell and appends a line.
    void AppendLine(std::string Line);
    void AppendLines(const TStringList& Strings);
    /// Makes the cell a plain-text cell of these lines: typed text shows as typed, where
    /// markup would read an "&" as a token.
    void SetPlainLines(TStringList NewLines);
    /// Makes the cell a number cell.
    void SetValue(double NewValue);
    /// Gives the cell its own copy of the font.
    void SetFont(const TFont& NewFont);
    double WidthCm() const;
    void SetWidthCm(double Cm);
    double HeightCm() const;
    void SetHeightCm(double Cm);

    /// The text of a number with this cell's Decimals, Thousands and exponent rules.
    std::string FormatValue(double Number) const;
    /// The halves the text is aligned on at the decimal separator.
    std::string IntegerPart() const;
    std::string DecimalPart() const;
    int SizeOfIntegerPart(TCanvas& Canvas);
    int SizeOfDecimalPart(TCanvas& Canvas);
    double SizeOfIntegerPartCm(TReport& Report);
    double SizeOfDecimalPartCm(TReport& Report);
    int ContentWidth(TCanvas& Canvas);
    int ContentHeight(TCanvas& Canvas);
    double ContentWidthCm(TReport& Report);
    double ContentHeightCm(TReport& Report);

    void Draw(int X, int Y, TCanvas& Canvas);
    void Print(TReport& Report, double X, double Y);

    /// The cell as lines of plain text.
    TStringList AsLines() const;
    /// ZeroWidthAfter: the zero-width cells that follow, which this one spans in HTML.
    void WriteHTML(THTMLWriter& F, int ZeroWidthAfter = 0);
    /// The cell-definition line (nothing for a zero-width cell); RightEdge grows by its width.
    void WriteRTFDefinition(TRTFState& Rtf, int& RightEdge) const;
    /// The cell-text line (nothing for a zero-width cell).
    void WriteRTF(TRTFState& Rtf);
    /// Registers the cell's fonts and colours.
    void CollectRTF(TRTFState& Rtf) const;

    bool IsDecimalAligned() const { return Alignment == caDecimal; }
    bool IsTextType() const { return CellType == ctcText || CellType == ctcFormatted; }
    std::size_t LineCount() const { return Lines ? Lines->size() : 0; }
    /// The text a number or date shows ("" for a number without a value).
    std::string ShownText() const;

    std::uint8_t CellType = ctcNumber;
    std::uint8_t JoinState = jsNormal;
    TColor Color = NoFill;
    double Value = NoValue;
    std::unique_ptr<QImage> Picture;
    std::int32_t Decimals = 3;
    bool Thousands = false;
    std::uint8_t Alignment = caRight;
    double Date = 0;
    std::uint8_t Borders = bdAll;
    double LineWidth = -1.0; ///< mm; zero or less is the thinnest line
    TColor LineColor = clBlack;
    bool UseExponent = false;
    std::int32_t MaxLength = 10;
    std::optional<TFont> Font;
    std::int32_t Width = 50;
    std::int32_t Height = 15;
    std::int32_t DecimalWidth = 0;
    std::optional<TStringList> Lines;
    std::int32_t SpanCount = 0;

private:
    int MeasureHalf(TCanvas& Canvas, const std::string& Half, const char* Op);
    double MeasureHalfCm(TReport& Report, const std::string& Half, const char* Op);
};

/**
 * A grid of cells stored by column. Bad indexes and sizes show "Internal Error: "
 * with the class and operation and leave the table as it was.
 */
class THuxBaseTable : public THuxBrowseObject
{
public:
    static constexpr int MaxRows = 5000;
    static constexpr int MaxCols = 100;

    THuxBaseTable(int Rows, int Cols);

    /// The cell, or nil (with a message) outside the grid.
    THuxCell* ReadCell(int Row, int Col);
    int ColCount() const { return m_colCount; }
    int RowCount() const { return m_rowCount; }

    virtual bool SetColCount(int N);
    virtual bool SetRowCount(int N);
    virtual bool SetColWidth(int Col, int Pixels);
    virtual bool SetColWidthCm(int Col, double Cm);
    virtual bool SetRowHeightCm(int Row, double Cm);
    virtual void AutoRowHeights(TCanvas& Canvas);
    virtual void CalcDecimalWidths(TCanvas& Canvas);
    virtual void CalcDecimalWidthsCm(TReport& Report);
    virtual void CollectRTFTables(TRTFState& Rtf);
    virtual double TableHeightCm();
    virtual double TableWidthCm();
    virtual bool DelCol(int Col);
    virtual void JoinCells();

    int ReadRowHeight(int Row);
    double ReadRowHeightCm(int Row);
    int ReadColWidth(int Col);
    double ReadColWidthCm(int Col);
    int CalcRowHeight(int Row, TCanvas& Canvas);
    int CalcColWidth(int Col, TCanvas& Canvas);
    void AutoColWidths(TCanvas& Canvas);
    void AutoRowHeightsCm(TReport& Report);
    void AutoColWidthsCm(TReport& Report);

    void Draw(int X, int Y, TCanvas& Canvas) override;
    void Print(TReport& Report) override;
    int GetHeight(TCanvas& Canvas) override;
    int GetWidth(TCanvas& Canvas) override;
    bool IsFormat() const override { return false; }
    void WriteHTML(THTMLWriter& F) override;
    double GetPrintWidth(TReport& Report) override;
    double GetPrintHeight(TReport& Report) override;
    /// A bare grid is never put in a document alone; it answers true so a printer
    /// given one anyway cannot loop.
    bool FitsOnPage(TReport& Report, THuxContents& Contents) override;

    /// The rows as plain text lines, cells separated and ended by a tab.
    void AppendTextRows(TStringList& Lines) const;
    /// The rows as RTF lines.
    void WriteRTFRows(TRTFState& Rtf);

    bool AutoSize = false;
    bool CloseAtPageBreak = true;
    bool NeedsLayout = true;
    /// Row ranges (first, last) the printer keeps on one page when it can.
    std::vector<std::pair<int, int>> KeepGroups;

protected:
    /// The height of the rows, as GetHeight gives it, without storing it in Height.
    int RowsHeight(TCanvas& Canvas);
    /// Cells by column, each column RowCount cells top to bottom.
    std::vector<std::vector<THuxCell>> m_columns;
    int m_rowCount = 0;
    int m_colCount = 0;

    friend class THuxTable;
    void SaveCells(TObjectWriter& Writer, int Col) const;
};

/// A report table: the body grid, a one-row heading grid, caption lines and notes.
class THuxTable : public THuxBaseTable
{
public:
    THuxTable(int Rows, int Cols);

    THuxCell* HeadingCell(int Col) { return m_heading.ReadCell(0, Col); }
    THuxBaseTable& HeadingTable() { return m_heading; }

    bool SetColCount(int N) override;
    bool SetColWidth(int Col, int Pixels) override;
    bool SetColWidthCm(int Col, double Cm) override;
    bool DelCol(int Col) override;
    void CalcDecimalWidths(TCanvas& Canvas) override;
    void CalcDecimalWidthsCm(TReport& Report) override;
    void CollectRTFTables(TRTFState& Rtf) override;

    void SetHeadingHeightCm(double Cm);
    void SetColAlignment(int Col, std::uint8_t Code);
    void SetColFont(int Col, const TFont& Font);
    void SetColDecimals(int Col, int N);
    void SetAutoSize(bool Flag);

    /// Sizes rows and columns from their contents on a canvas, once per NeedsLayout.
    void Layout(TCanvas& Canvas);
    /// Sizes rows and columns for paper.
    void LayoutCm(TReport& Report);
    /// Caption and heading row at the report's position.
    void PrintHeading(TReport& Report);

    void Draw(int X, int Y, TCanvas& Canvas) override;
    void Print(TReport& Report) override;
    void ShowInfo() override;
    int GetHeight(TCanvas& Canvas) override;
    int GetWidth(TCanvas& Canvas) override;
    void SaveToFile(TObjectWriter& Writer) override;
    void LoadFromFile(TObjectReader& Reader) override;
    void WriteHTML(THTMLWriter& F) override;
    void WriteRTF(TRTFState& Rtf) override;
    double GetPrintWidth(TReport& Report) override;
    double GetPrintHeight(TReport& Report) override;
    /// Always true: the table breaks pages itself.
    bool FitsOnPage(TReport& Report, THuxContents& Contents) override;

    /// Caption, heading rows, body rows and notes as plain text.
    void AppendText(TStringList& Lines) const;

    TStringList CaptionLines;
    TStringList Notes;
    /// Kept only by SaveToFile and LoadFromFile.
    TStringList ExtraLines1;
    TStringList ExtraLines2;

private:
    THuxBaseTable m_heading;
};

} // namespace orna
