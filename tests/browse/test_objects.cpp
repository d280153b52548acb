/*
 * Checks the objects a browse document is made of and the list that holds them: cursor movement,
 * ownership, printing and measuring of text lines, the messages that name an object, and saving
 * and loading. THuxContents owns what is added and is walked with First and Next until null comes
 * back. Screen checks draw on an in-memory image and paper checks on an in-memory PDF, with
 * distances in pixels and centimetres. Loading depends on order: the caller reads an object's
 * leading numbers before calling LoadFromFile.
 */
#include "browse/contents.h"
#include "browse/markup.h"
#include "browse/objstream.h"
#include "browse/table.h"
#include "fixtures.h"
#include "platform/canvas.h"
#include "platform/metrics.h"

#include <gtest/gtest.h>

using namespace orna;
using namespace orna::test;

namespace
{
std::string TextOf(THuxBrowseObject* Object)
{
    auto* text = dynamic_cast<THuxText*>(Object);
    return text ? text->Text : std::string("<none>");
}
} // namespace

TEST(ObjectList, CursorRules)
{
    ObjectListType list;
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.Next(), nullptr);
    EXPECT_EQ(list.Prior(), nullptr);
    for (const char* s : {"a", "b", "c"}) {
        list.Add(std::make_unique<THuxText>(s));
    }
    EXPECT_EQ(TextOf(list.Current()), "c") << "the new node becomes the cursor";
    EXPECT_EQ(TextOf(list.First()), "a");
    EXPECT_EQ(TextOf(list.Next()), "b");
    EXPECT_EQ(TextOf(list.Next()), "c");
    EXPECT_EQ(list.Next(), nullptr);
    EXPECT_EQ(list.Next(), nullptr) << "again nil, the cursor rests on the last node";
    // The failed Next calls did not move past the end, so one step back from "c" gives "b" and not
    // "c" again.
    EXPECT_EQ(TextOf(list.Prior()), "b");
    EXPECT_EQ(TextOf(list.Prior()), "a");
    EXPECT_EQ(list.Prior(), nullptr);
    EXPECT_EQ(TextOf(list.Next()), "b") << "the cursor rested on the first node";
}

TEST(ObjectList, DestroysItsObjects)
{
    // Reports its own destruction through a counter kept outside the document, which can still be
    // read once the document is gone.
    struct TCounted : THuxText {
        explicit TCounted(int& N) : Counter(N) {}
        ~TCounted() override { ++Counter; }
        int& Counter;
    };
    int destroyed = 0;
    {
        THuxContents doc;
        doc.AddObject(std::make_unique<TCounted>(destroyed));
        doc.AddObject(std::make_unique<TCounted>(destroyed));
    }
    // Exactly two: each object is destroyed, and none of them twice.
    EXPECT_EQ(destroyed, 2);
}

TEST(TextLine, PrintsOneLineHeightBelowThePrevious)
{
    TPdfReport pdf;
    TReport& r = *pdf.Report;
    r.BeginDoc();
    r.SetMarginLeft(2.0);
    r.GotoXY(5.0, 3.0);
    const double lh = r.LineHeight();
    THuxText first("First");
    THuxText empty("");
    THuxText third("Third");
    first.Print(r);
    empty.Print(r);
    third.Print(r);
    r.EndDoc();
    EXPECT_NEAR(r.YPos(), 3.0 + 3 * lh, 1e-9) << "an empty line still moves down";
    std::vector<TReportTrace> texts;
    for (const TReportTrace& t : r.Trace()) {
        if (t.Kind == TReportTrace::rtText) {
            texts.push_back(t);
        }
    }
    // The empty line leaves a text entry as well, which is why "Third" is found at index 2.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].Text, "First");
    EXPECT_DOUBLE_EQ(texts[0].X, 2.0);
    // Print moves down first and then writes, so the first baseline lies one line height below the
    // starting Y of 3.0. X comes from the left margin of 2.0, not from GotoXY.
    EXPECT_NEAR(texts[0].Y, 3.0 + lh, 1e-9);
    EXPECT_NEAR(texts[2].Y, 3.0 + 3 * lh, 1e-9);
    EXPECT_NEAR(first.GetPrintHeight(r), lh, 1e-12);
}

TEST(TextLine, FitsOnlyWithMoreThanOneLineLeft)
{
    TPdfReport pdf;
    TReport& r = *pdf.Report;
    THuxContents doc;
    THuxText line("x");
    const double lh = r.LineHeight();
    FooterHeight = 1.0;
    // The line needs its own height plus the footer's. One millionth of a centimetre more than
    // that fits, and the same amount less does not.
    r.SetYPos(r.PrintableBottom() - FooterHeight - lh - 1e-6);
    EXPECT_TRUE(line.FitsOnPage(r, doc));
    r.SetYPos(r.PrintableBottom() - FooterHeight - lh + 1e-6);
    EXPECT_FALSE(line.FitsOnPage(r, doc));
    FooterHeight = 0;
}

TEST(TextLine, ScreenHeightFollowsTheScreenPrintHeightTheFont)
{
    THuxText line("Soil erosion");
    QImage low = WhiteImage(10, 10, 96);
    QImage high = WhiteImage(10, 10, 144);
    TCanvas lowCanvas(low);
    TCanvas highCanvas(high);
    const int h96 = line.GetHeight(lowCanvas);
    // GetHeight also stores its result in the object. This must be compared before the next call,
    // on the other canvas, replaces it.
    EXPECT_EQ(line.Height, h96);
    const int h144 = line.GetHeight(highCanvas);
    EXPECT_GT(h144, h96);
    EXPECT_GT(line.GetWidth(highCanvas), line.GetWidth(lowCanvas));
    TPdfReport a, b;
    EXPECT_DOUBLE_EQ(line.GetPrintHeight(*a.Report), line.GetPrintHeight(*b.Report));
}

TEST(LineRoutines, MeasureAndPrintLists)
{
    QImage image = WhiteImage(200, 100);
    TCanvas canvas(image);
    const int h = canvas.TextHeight("x");
    // An empty list gives 4, not 0. Otherwise there are 2 pixels between neighbouring lines and
    // none after the last: three lines take 3 * h + 4, and a single one just h.
    EXPECT_EQ(LinesHeight(canvas, {}), 4);
    EXPECT_EQ(LinesHeight(canvas, {"a"}), h);
    EXPECT_EQ(LinesHeight(canvas, {"a", "b", "c"}), 3 * h + 4);
    EXPECT_EQ(LinesWidth(canvas, {}), 0);
    EXPECT_EQ(LinesWidth(canvas, {"ab", "abcdef", "a"}), canvas.TextWidth("abcdef"));
    canvas.EnableTrace();
    DrawLines(3, 7, canvas, {"a", "b"});
    ASSERT_EQ(canvas.Trace().size(), 2u);
    EXPECT_EQ(canvas.Trace()[1].Y - canvas.Trace()[0].Y, h + 2);

    TPdfReport pdf;
    TReport& r = *pdf.Report;
    const double lh = r.LineHeight();
    // On paper the lines follow each other without the gap used on screen.
    EXPECT_NEAR(LinesHeightCm(r, {"a", "b"}), 2 * lh, 1e-12);
    EXPECT_DOUBLE_EQ(LinesWidthCm(r, {}), 0.0);
    // The vertical position comes first: the lines start from Y 4.0 at X 1.5, with the first
    // baseline one line height further down.
    PrintLines(r, {"one", "two"}, 4.0, 1.5);
    EXPECT_NEAR(r.YPos(), 4.0 + 2 * lh, 1e-9) << "Y rests on the last baseline";
    ASSERT_EQ(r.Trace().size(), 2u);
    EXPECT_NEAR(r.Trace()[0].Y, 4.0 + lh, 1e-9);
    EXPECT_DOUBLE_EQ(r.Trace()[0].X, 1.5);

    TFont font("Arial", 13, true);
    font.Color = clRed;
    font.StrikeOut = true;
    SetReportFont(r, font);
    TFont back;
    GetReportFont(r, back);
    EXPECT_EQ(back, font);
}

TEST(Contents, AddOperationsAndPageSettings)
{
    THuxContents doc;
    EXPECT_EQ(doc.First(), nullptr);
    EXPECT_EQ(doc.DefaultFont, TFont("Times New Roman", 10));
    EXPECT_EQ(doc.PageNrText1, "Side");
    EXPECT_EQ(doc.PrintTitle, "Hux Print job");
    EXPECT_EQ(doc.PageNumberFormat, pnfSideNrAfAntal);
    // The value -99 stands for no left margin set yet; the first MarginLeft call replaces it.
    EXPECT_EQ(doc.InitialLeftMargin, -99);

    doc.MarginLeft(2.0);
    doc.MarginLeft(3.0);
    EXPECT_EQ(doc.InitialLeftMargin, 2.0) << "only the first call sets it";
    TFont heading("TimesNewRoman", 14, true);
    doc.FontSet(heading);
    // Changed after the call, to show that the record in the document does not follow the caller's
    // variable.
    heading.Size = 30;
    doc.AddLines({"Option A", "second line"});
    doc.BlockBegin();
    doc.AddObject(std::make_unique<THuxTable>(1, 2));
    doc.BlockEnd();
    doc.PageBreak();
    EXPECT_EQ(doc.Count(), 9u);
    EXPECT_EQ(doc.Current(), doc.Last()) << "appending leaves the cursor on the new object";

    std::vector<std::string> kinds;
    for (THuxBrowseObject* o = doc.First(); o; o = doc.Next()) {
        if (auto* f = dynamic_cast<THuxFormat*>(o)) {
            kinds.push_back(f->KindName());
            if (f->Kind == fkFontSet) {
                EXPECT_EQ(f->Font.Size, 14) << "the record keeps its own copy";
            }
            if (f->Kind == fkMarginLeft) {
                EXPECT_GT(f->Length, 1.0);
            }
        } else {
            kinds.push_back(dynamic_cast<THuxTable*>(o) ? "table" : TextOf(o));
        }
    }
    const std::vector<std::string> expected = {"MarginLeft", "MarginLeft",  "FontSet TimesNewRoman",
                                               "Option A",   "second line", "BlockBegin",
                                               "table",      "BlockEnd",    "PageBreak"};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(doc.Next(), nullptr);
    EXPECT_EQ(doc.Next(), nullptr);
    // The walk and the extra Next calls left the cursor on the page break, so one step back is the
    // BlockEnd.
    auto* lastButOne = dynamic_cast<THuxFormat*>(doc.Prior());
    ASSERT_NE(lastButOne, nullptr);
    EXPECT_EQ(lastButOne->Kind, fkBlockEnd);
}

TEST(ShowInfo, NamesTheObject)
{
    TMessageCapture messages;
    THuxText("hello").ShowInfo();
    THuxFormatText("&alpha x").ShowInfo();
    THuxFormat(fkBlockBegin).ShowInfo();
    THuxFormat(fkLandscape).ShowInfo();
    THuxFormat font(fkFontSet);
    font.Font.Name = "Arial";
    font.ShowInfo();
    THuxTable(4, 9).ShowInfo();
    // A table is named with its columns first: one built with 4 rows and 9 columns shows as
    // "(9,4)".
    const std::vector<std::string> expected = {"Line : hello",           "Line : &alpha x",
                                               "Format : BlockBegin",    "Format : Landscape",
                                               "Format : FontSet Arial", "Table : (9,4)"};
    EXPECT_EQ(messages.Infos, expected);
    EXPECT_TRUE(messages.Errors.empty());
}

TEST(SaveToFile, ObjectsReadBackWhatTheyWrote)
{
    TObjectWriter w;
    THuxText("Line one").SaveToFile(w);
    THuxFormat font(fkFontSet);
    font.Font = TFont("Arial", 12, true);
    font.Font.Color = 255;
    font.SaveToFile(w);
    THuxTable table(2, 2);
    table.CaptionLines = {"Caption"};
    table.ReadCell(0, 0)->AppendLine("&alpha");
    table.ReadCell(1, 1)->SetValue(-0.25);
    table.ReadCell(1, 1)->SetFont(TFont("Courier New", 9));
    table.HeadingCell(1)->AppendLines({"A1", "x"});
    table.SetColWidthCm(1, 2.0);
    table.SaveToFile(w);

    TObjectReader r(w.Data());
    // Each saved object starts with a number for its type: 1 for text, 2 for a format record and 3
    // for a table. The caller reads it to decide which object to create.
    EXPECT_EQ(r.ReadInteger(), 1);
    THuxText text;
    text.LoadFromFile(r);
    EXPECT_EQ(text.Text, "Line one");
    EXPECT_EQ(r.ReadInteger(), 2);
    // The kind is saved plus one. Like a table's rows and columns below, it is read by the caller,
    // because the object must be built with it before LoadFromFile reads the rest.
    EXPECT_EQ(r.ReadInteger(), fkFontSet + 1);
    THuxFormat loadedFont(fkFontSet);
    loadedFont.LoadFromFile(r);
    EXPECT_EQ(loadedFont.Font, font.Font);
    EXPECT_EQ(r.ReadInteger(), 3);
    const int rows = r.ReadInteger();
    const int cols = r.ReadInteger();
    THuxTable loaded(rows, cols);
    loaded.LoadFromFile(r);
    EXPECT_TRUE(r.Ok());
    // Loading has to use up exactly what saving wrote; a field left over or read twice would shift
    // everything after it.
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(loaded.CaptionLines, table.CaptionLines);
    EXPECT_EQ(loaded.ReadCell(0, 0)->CellType, ctcFormatted);
    EXPECT_EQ(*loaded.ReadCell(0, 0)->Lines, TStringList{"&alpha"});
    EXPECT_EQ(loaded.ReadCell(1, 1)->Value, -0.25);
    EXPECT_EQ(loaded.ReadCell(1, 1)->Font, table.ReadCell(1, 1)->Font);
    EXPECT_EQ(*loaded.HeadingCell(1)->Lines, (TStringList{"A1", "x"}));
    // The width of 2.0 cm in pixels at 96 to the inch: 2.0 / 2.54 * 96 is 75.6, rounded to 76.
    EXPECT_EQ(loaded.ReadColWidth(1), 76);

    // A damaged stream is noticed, not trusted.
    std::string cut = w.Data().substr(0, w.Data().size() / 2);
    cut[cut.size() / 2] = 'S';
    TObjectReader broken(cut);
    // Reads far more often than the shortened data can satisfy. The reads must still return, and a
    // later one must not clear the failure noted earlier.
    for (int i = 0; i < 200; ++i) {
        broken.ReadString();
        broken.ReadInteger();
    }
    EXPECT_FALSE(broken.Ok());
}
