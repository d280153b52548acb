/*
 * Supplies the do-nothing defaults of a document object, the single line of text, the linked list
 * that holds a document's objects, and helpers that draw, print and measure lists of lines. Canvas
 * code works in whole pixels down from a top edge, while report code works in fractional
 * centimetres on baselines. Each measuring helper mirrors a drawing or printing one, so a change
 * of line spacing has to be made in both. The list has a single cursor, shared by everyone who
 * walks it.
 */
#include "browse/browseobj.h"

#include "browse/objstream.h"
#include "browse/rtftables.h"
#include "browse/writers.h"
#include "model/shell.h"
#include "platform/canvas.h"
#include "platform/metrics.h"
#include "platform/report.h"

#include <algorithm>

namespace orna
{

// The base answers with nothing; every concrete class overrides what its callers use.
void THuxBrowseObject::Draw(int, int, TCanvas&) {}
void THuxBrowseObject::Print(TReport&) {}
void THuxBrowseObject::Preview() {}
void THuxBrowseObject::ShowInfo() {}
int THuxBrowseObject::GetHeight(TCanvas&)
{
    // Clears the kept value as well, so Height agrees with the zero returned.
    Height = 0;
    return 0;
}
int THuxBrowseObject::GetWidth(TCanvas&)
{
    return 0;
}
bool THuxBrowseObject::IsFormat() const
{
    return false;
}
void THuxBrowseObject::SaveToFile(TObjectWriter&) {}
void THuxBrowseObject::LoadFromFile(TObjectReader&) {}
void THuxBrowseObject::WriteHTML(THTMLWriter&) {}
void THuxBrowseObject::WriteRTF(TRTFState&) {}
double THuxBrowseObject::GetPrintWidth(TReport&)
{
    return 0;
}
double THuxBrowseObject::GetPrintHeight(TReport&)
{
    return 0;
}

void THuxText::Draw(int X, int Y, TCanvas& Canvas)
{
    Canvas.TextOut(X, Y, Text);
}

void THuxText::Print(TReport& Report)
{
    // The report's Y is a baseline, so it moves down one line before printing; PrintLines steps
    // the same way.
    Report.GotoXY(Report.MarginLeft(), Report.YPos() + Report.LineHeight());
    Report.Print(Text);
}

void THuxText::ShowInfo()
{
    ShowInfoMessage("Line : " + Text);
}

int THuxText::GetHeight(TCanvas& Canvas)
{
    Height = Canvas.TextHeight(Text);
    return Height;
}

int THuxText::GetWidth(TCanvas& Canvas)
{
    return Canvas.TextWidth(Text);
}

void THuxText::SaveToFile(TObjectWriter& Writer)
{
    // The tag goes first, and LoadFromFile does not read it, so the loading side must consume it
    // before calling.
    Writer.WriteInteger(1);
    Writer.WriteString(Text);
}

// Reads back the line SaveToFile wrote after its tag, so a saved text survives.
void THuxText::LoadFromFile(TObjectReader& Reader)
{
    Text = Reader.ReadString();
}

void THuxText::WriteHTML(THTMLWriter& F)
{
    F.WriteEscaped(Text);
    F.WriteLn(" <br>");
}

void THuxText::WriteRTF(TRTFState& Rtf)
{
    Rtf.Lines.push_back(RTFEscape(Text) + " \\par");
}

double THuxText::GetPrintWidth(TReport& Report)
{
    return Report.TextWidth(Text);
}

double THuxText::GetPrintHeight(TReport& Report)
{
    return Report.LineHeight();
}

bool THuxText::FitsOnPage(TReport& Report, THuxContents&)
{
    // The comparison is strict: with exactly one line height left above the footer, the answer is
    // false and the line goes to a new page.
    return RemainingHeight(Report) > Report.LineHeight();
}

ObjectListType::~ObjectListType()
{
    TNode* node = m_first;
    while (node) {
        // The link is read before the delete, because it is destroyed with the node.
        TNode* next = node->Next;
        delete node;
        node = next;
    }
}

ObjectListType::TNode* ObjectListType::Add(std::unique_ptr<THuxBrowseObject> Object)
{
    auto* node = new TNode{std::move(Object), m_last, nullptr};
    if (m_last) {
        m_last->Next = node;
    } else {
        m_first = node;
    }
    m_last = node;
    // Adding moves the cursor, so an Add in the middle of a First/Next walk makes the following
    // Next return null and ends the walk.
    m_cursor = node;
    ++m_count;
    return node;
}

THuxBrowseObject* ObjectListType::First()
{
    if (!m_first) {
        return nullptr;
    }
    m_cursor = m_first;
    return m_cursor->Object.get();
}

THuxBrowseObject* ObjectListType::Last()
{
    if (!m_last) {
        return nullptr;
    }
    m_cursor = m_last;
    return m_cursor->Object.get();
}

THuxBrowseObject* ObjectListType::Next()
{
    if (!m_cursor) {
        return nullptr;
    }
    // The cursor does not run off the end: Current still gives the last object, and a Prior after
    // this gives the one before it.
    if (!m_cursor->Next) {
        m_cursor = m_last;
        return nullptr;
    }
    m_cursor = m_cursor->Next;
    return m_cursor->Object.get();
}

THuxBrowseObject* ObjectListType::Prior()
{
    if (!m_cursor) {
        return nullptr;
    }
    if (!m_cursor->Prev) {
        m_cursor = m_first;
        return nullptr;
    }
    m_cursor = m_cursor->Prev;
    return m_cursor->Object.get();
}

void DrawLines(int X, int Y, TCanvas& Canvas, const TStringList& Lines)
{
    int y = Y;
    for (const std::string& line : Lines) {
        Canvas.TextOut(X, y, line);
        y += Canvas.TextHeight(line) + 2;
    }
}

int LinesHeight(TCanvas& Canvas, const TStringList& Lines)
{
    if (Lines.empty()) {
        // An empty list still takes up 4 pixels, although DrawLines paints nothing for it.
        return 4;
    }
    int h = 0;
    for (const std::string& line : Lines) {
        h += Canvas.TextHeight(line);
    }
    // The 2-pixel gap lies between lines only: three lines of 15 pixels give 45 + 4 = 49, with
    // DrawLines placing them at Y, Y + 17 and Y + 34. The size is unsigned, so the empty list must
    // have returned before this subtraction.
    return h + 2 * static_cast<int>(Lines.size() - 1);
}

int LinesWidth(TCanvas& Canvas, const TStringList& Lines)
{
    int w = 0;
    for (const std::string& line : Lines) {
        w = std::max(w, Canvas.TextWidth(line));
    }
    return w;
}

void PrintLines(TReport& Report, const TStringList& Lines, double Y, double X)
{
    const double lh = Report.LineHeight();
    double y = Y;
    for (const std::string& line : Lines) {
        // Stepping before printing makes the last baseline equal Y + LinesHeightCm: from Y = 5
        // with a line height of 0.5, three lines land on 5.5, 6 and 6.5.
        y += lh;
        Report.GotoXY(X, y);
        Report.Print(line);
    }
}

double LinesHeightCm(TReport& Report, const TStringList& Lines)
{
    return static_cast<double>(Lines.size()) * Report.LineHeight();
}

double LinesWidthCm(TReport& Report, const TStringList& Lines)
{
    double w = 0;
    for (const std::string& line : Lines) {
        w = std::max(w, Report.TextWidth(line));
    }
    return w;
}

void SetReportFont(TReport& Report, const TFont& Font)
{
    Report.SetFont(Font);
}

void GetReportFont(TReport& Report, TFont& Font)
{
    Font = Report.Font();
}

double RemainingHeight(TReport& Report)
{
    // Turns negative once the position has entered the footer's room, which FitsOnPage then
    // answers with false.
    return Report.PrintableBottom() - Report.YPos() - FooterHeight;
}

} // namespace orna
