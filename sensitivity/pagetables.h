#pragma once

// The pieces the analysis pages share: their headings and their tables' set-up.

#include "browse/contents.h"
#include "browse/table.h"
#include "report/report.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace orna::pages
{

inline const TFont& HeadingFont()
{
    static const TFont font("TimesNewRoman", 14, true);
    return font;
}

inline void AddHeading(THuxContents& Document, const std::string& Text)
{
    Document.FontSet(HeadingFont());
    Document.AddLines(WrapText(Text, HeadingFont(), 17.0));
    Document.FontSet(Document.DefaultFont);
}

/// A table with its blank line after it, kept on one page as the report keeps its own.
inline void AddBlock(THuxContents& Document, std::unique_ptr<THuxTable> Table)
{
    Document.BlockBegin();
    Document.AddObject(std::move(Table));
    Document.AddText(" ");
    Document.BlockEnd();
}

/// Fixed column widths, whole numbers and centred headings.
inline void SetSizes(THuxTable& Table, std::initializer_list<double> Widths)
{
    Table.SetAutoSize(false);
    Table.SetHeadingHeightCm(0.6);
    int col = 0;
    for (const double width : Widths) {
        Table.SetColDecimals(col, 0);
        Table.SetColWidthCm(col, width);
        Table.HeadingCell(col)->Alignment = caCenter;
        ++col;
    }
}

} // namespace orna::pages
