#pragma once

#include "platform/graphics.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orna
{

class TCanvas;
class TReport;
class THuxContents;
class TRTFState;
class THTMLWriter;
class TObjectWriter;
class TObjectReader;

/// Lines of document text, Windows-1252.
using TStringList = std::vector<std::string>;

/**
 * An object of a report document. The browse window measures and paints it on a
 * canvas (pixels), the printing adaptor asks whether it fits and prints it on a
 * report (cm), and the writers ask for its RTF, text and HTML.
 */
class THuxBrowseObject
{
public:
    THuxBrowseObject() = default;
    virtual ~THuxBrowseObject() = default;
    THuxBrowseObject(const THuxBrowseObject&) = delete;
    THuxBrowseObject& operator=(const THuxBrowseObject&) = delete;

    /// Paints with the top-left corner at (X, Y).
    virtual void Draw(int X, int Y, TCanvas& Canvas);
    /// Prints at the report's position and leaves the position below the object.
    virtual void Print(TReport& Report);
    /// Reserved; nothing calls it.
    virtual void Preview();
    /// A message box naming the object (a debugging aid).
    virtual void ShowInfo();
    /// Height on a canvas; also kept in Height.
    virtual int GetHeight(TCanvas& Canvas);
    virtual int GetWidth(TCanvas& Canvas);
    /// True for records that take no room but change the drawing state.
    virtual bool IsFormat() const;
    virtual void SaveToFile(TObjectWriter& Writer);
    virtual void LoadFromFile(TObjectReader& Reader);
    virtual void WriteHTML(THTMLWriter& F);
    virtual void WriteRTF(TRTFState& Rtf);
    virtual double GetPrintWidth(TReport& Report);
    virtual double GetPrintHeight(TReport& Report);
    /// May the object print at the current position now? False makes the printer
    /// start a new page and ask again.
    virtual bool FitsOnPage(TReport& Report, THuxContents& Contents) = 0;

    /// Last height computed by GetHeight, in pixels.
    std::int32_t Height = 0;
};

/// One line of plain text in the document's current font.
class THuxText : public THuxBrowseObject
{
public:
    explicit THuxText(std::string Line = {}) : Text(std::move(Line)) {}

    void Draw(int X, int Y, TCanvas& Canvas) override;
    void Print(TReport& Report) override;
    void ShowInfo() override;
    int GetHeight(TCanvas& Canvas) override;
    int GetWidth(TCanvas& Canvas) override;
    bool IsFormat() const override { return false; }
    void SaveToFile(TObjectWriter& Writer) override;
    void LoadFromFile(TObjectReader& Reader) override;
    void WriteHTML(THTMLWriter& F) override;
    void WriteRTF(TRTFState& Rtf) override;
    double GetPrintWidth(TReport& Report) override;
    double GetPrintHeight(TReport& Report) override;
    bool FitsOnPage(TReport& Report, THuxContents& Contents) override;

    const std::string& GetText() const { return Text; }

    std::string Text;
};

/**
 * The document's objects in order, with one cursor. Owns the objects and
 * destroys them first to last.
 */
class ObjectListType
{
public:
    struct TNode {
        std::unique_ptr<THuxBrowseObject> Object;
        TNode* Prev = nullptr;
        TNode* Next = nullptr;
    };

    ObjectListType() = default;
    ~ObjectListType();
    ObjectListType(const ObjectListType&) = delete;
    ObjectListType& operator=(const ObjectListType&) = delete;

    /// Appends; the new node becomes the last node and the cursor.
    TNode* Add(std::unique_ptr<THuxBrowseObject> Object);
    THuxBrowseObject* First();
    THuxBrowseObject* Last();
    /// At the end: nil, and the cursor rests on the last node.
    THuxBrowseObject* Next();
    /// At the beginning: nil, and the cursor rests on the first node.
    THuxBrowseObject* Prior();
    /// The object under the cursor (nil before anything was added).
    THuxBrowseObject* Current() const { return m_cursor ? m_cursor->Object.get() : nullptr; }
    bool Empty() const { return m_first == nullptr; }
    std::size_t Count() const { return m_count; }

private:
    TNode* m_first = nullptr;
    TNode* m_last = nullptr;
    TNode* m_cursor = nullptr;
    std::size_t m_count = 0;
};

// Line lists on a canvas (pixels) and on a report (cm).
void DrawLines(int X, int Y, TCanvas& Canvas, const TStringList& Lines);
int LinesHeight(TCanvas& Canvas, const TStringList& Lines);
int LinesWidth(TCanvas& Canvas, const TStringList& Lines);
/// Baselines at Y + line height, Y + 2 x line height...; the report's Y ends on the last.
void PrintLines(TReport& Report, const TStringList& Lines, double Y, double X);
double LinesHeightCm(TReport& Report, const TStringList& Lines);
double LinesWidthCm(TReport& Report, const TStringList& Lines);
void SetReportFont(TReport& Report, const TFont& Font);
void GetReportFont(TReport& Report, TFont& Font);
/// Printable bottom - Y - FooterHeight.
double RemainingHeight(TReport& Report);

} // namespace orna
