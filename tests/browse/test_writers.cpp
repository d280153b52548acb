/*
 * Builds small documents in memory, runs them through the RTF, plain text and HTML writers, and
 * compares what comes out with exact lines or with fragments. The RTF tests go from the bottom up:
 * first the font and colour tables, then the font codes made from the state that holds both
 * tables, then whole documents as lists of lines. RTFClipboardText joins such a list into one
 * string, which one test also hands to the external unrtf program to see what a reader shows.
 * Tests share no state, as each makes its own document; the sample table comes fresh from a helper
 * and is moved into the document.
 */
#include "browse/contents.h"
#include "browse/markup.h"
#include "browse/rtftables.h"
#include "browse/table.h"
#include "browse/writers.h"
#include "fixtures.h"
#include "platform/metrics.h"

#include <QProcess>
#include <QTemporaryDir>

#include <fstream>

#include <gtest/gtest.h>

using namespace orna;
using namespace orna::test;

namespace
{
const char* kTnrEntry =
    "{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}";

// What a real RTF reader makes of the clipboard form of a document.
std::string ReadWithUnrtf(const TStringList& Lines)
{
    // The folder and the RTF file in it go when this object is destroyed, so the process has to
    // end before the function returns.
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("doc.rtf")).toStdString();
    {
        // The inner block closes the stream, and so flushes it, before unrtf opens the file.
        // Without it the reader could find an empty or cut document.
        std::ofstream out(path, std::ios::binary);
        out << RTFClipboardText(Lines);
    }
    QProcess p;
    p.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), QString::fromStdString(path)});
    // A false result means unrtf is not installed or ran over 30 seconds. As an EXPECT it lets the
    // function go on and return whatever output there is, so one such failure brings others in the
    // caller.
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().toStdString();
}

// Two body rows by three columns, with a caption, a heading row and a note, so that one table
// takes the writers through each of these parts. The caller owns the table until it moves it into
// a document.
std::unique_ptr<THuxTable> SmallTable()
{
    auto t = std::make_unique<THuxTable>(2, 3);
    t->CaptionLines = {"Physical and chemical components (PC)"};
    t->HeadingCell(0)->AppendLine("Components");
    t->HeadingCell(1)->AppendLine("ES");
    t->HeadingCell(2)->AppendLine("RB");
    t->ReadCell(0, 0)->AppendLine("Air quality");
    t->ReadCell(0, 1)->SetValue(-18);
    t->ReadCell(0, 2)->AppendLine("-B");
    // Two lines in a cell beside cells of one line: in the text form this row becomes
    // "Soil\t36\tD\t" and then "erosion\t\t\t".
    t->ReadCell(1, 0)->AppendLines({"Soil", "erosion"});
    t->ReadCell(1, 1)->SetValue(36);
    t->ReadCell(1, 2)->AppendLine("D");
    // Column 1 shows its numbers without decimals; the tests look for exactly "-18" and "36".
    t->SetColDecimals(1, 0);
    t->Notes = {"Scores as entered"};
    return t;
}
} // namespace

TEST(RtfTables, FontsAndColours)
{
    TRTFFontTable fonts;
    fonts.AddFont("Times New Roman");
    fonts.AddFont("Arial");
    // A name already in the table adds no entry: four calls leave three fonts, numbered 0 to 2 in
    // the order they came.
    fonts.AddFont("Arial");
    fonts.AddFont("My Font");
    EXPECT_EQ(fonts.Count(), 3);
    EXPECT_EQ(fonts.FontIndex("arial"), -1) << "names compare exactly";
    EXPECT_EQ(fonts.FontEntry(0), kTnrEntry);
    EXPECT_EQ(fonts.FontEntry(1),
              "{\\f1\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604020202020204}Arial;}");
    EXPECT_EQ(fonts.FontEntry(2),
              "{\\f2\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}My Font;}");
    // Names are cut to 80 characters, and a lookup with the full 100 must still find the cut
    // entry. It is the fourth font, hence index 3.
    const std::string longName(100, 'x');
    fonts.AddFont(longName);
    EXPECT_EQ(fonts.Name(3), std::string(80, 'x'));
    EXPECT_EQ(fonts.FontIndex(longName), 3);
    // The description has the closing brace but not the opening one: an entry is "{\\f" with the
    // font's number, followed by this text.
    EXPECT_EQ(RTFFontDescription("Symbol"),
              "\\froman\\fcharset2\\fprq2{\\*\\panose 05050102010706020507}Symbol;}");

    // Colours follow the same rule as fonts: the second black adds nothing, so the third colour
    // gets index 2, and one that was not added gives -1.
    TRTFColorTable colors;
    colors.AddColor(clBlack);
    colors.AddColor(clWhite);
    colors.AddColor(clBlack);
    colors.AddColor(RGBColor(1, 2, 3));
    EXPECT_EQ(colors.Count(), 3);
    EXPECT_EQ(colors.ColorEntry(0), "\\red0\\green0\\blue0;");
    EXPECT_EQ(colors.ColorEntry(1), "\\red255\\green255\\blue255;");
    EXPECT_EQ(colors.ColorEntry(2), "\\red1\\green2\\blue3;");
    EXPECT_EQ(colors.ColorIndex(clRed), -1);

    // A colour value keeps red in its lowest byte, while HTML writes red first. So 255 is pure red
    // and becomes FF0000, not 0000FF.
    EXPECT_EQ(HTMLColor(255), "FF0000");
    EXPECT_EQ(HTMLColor(RGBColor(0x12, 0xAB, 0xCD)), "12ABCD");
}

// Adding a font to the state also adds its colour. Black therefore gets 0, blue 1 and red 2, which
// is why Arial's code ends in \\cf2. Sizes are written in half points, so 12 becomes \\fs24.
TEST(RtfTables, FontCodeSelectsFontStylesSizeAndColour)
{
    TRTFState rtf;
    rtf.AddFont(TFont("Times New Roman", 10));
    rtf.Colors.AddColor(clBlue);
    TFont arial("Arial", 12, true);
    arial.Color = clRed;
    rtf.AddFont(arial);
    EXPECT_EQ(RTFFontCode(TFont("Times New Roman", 10), false, rtf),
              "\\f0 \\b0 \\i0 \\ul0 \\strike0 \\fs20 \\cf0");
    EXPECT_EQ(RTFFontCode(arial, false, rtf), "\\f1 \\b \\i0 \\ul0 \\strike0 \\fs24 \\cf2");
    // With false as its second argument RTFFontCode only makes the code. The state's current font
    // stays as it was, though the last code was for Arial.
    EXPECT_EQ(rtf.CurrentFontNumber, 0);
    // Arial is known from above but green was not added, so its index -1 shows up in the code.
    // With true, the state takes this font as its current one.
    TFont all("Arial", 9);
    all.Italic = all.Underline = all.StrikeOut = true;
    all.Color = clGreen;
    EXPECT_EQ(RTFFontCode(all, true, rtf), "\\f1 \\b0 \\i \\ul \\strike \\fs18 \\cf-1");
    EXPECT_EQ(rtf.CurrentFont, all);
    EXPECT_EQ(rtf.CurrentFontNumber, 1);
}

// The smallest document with text fixes the frame of the others: four lines of header, tables and
// document font, then the body, then the closing brace.
TEST(DocumentRtf, OneTextLineMakesSixLines)
{
    THuxContents doc;
    doc.AddText("Hello");
    const TStringList rtf = DocumentRTF(doc);
    const TStringList expected = {"{\\rtf1\\ansi",
                                  std::string("{\\fonttbl ") + kTnrEntry + "}",
                                  "{\\colortbl \\red0\\green0\\blue0;}",
                                  "\\f0 \\b0 \\i0 \\ul0 \\strike0 \\fs20 \\cf0",
                                  "Hello \\par",
                                  "}"};
    EXPECT_EQ(rtf, expected);
    // Lines that end in a control word get a space after them when joined, lines that end in a
    // brace do not. The space ends the control word: text starting with 5 right after \\cf0 would
    // otherwise be read as \\cf05.
    EXPECT_EQ(RTFClipboardText(rtf),
              std::string("{\\rtf1\\ansi {\\fonttbl ") + kTnrEntry +
                  "}{\\colortbl \\red0\\green0\\blue0;}\\f0 \\b0 \\i0 \\ul0 \\strike0 \\fs20 "
                  "\\cf0 Hello \\par }");
}

TEST(DocumentRtf, TableRowsAndCells)
{
    THuxContents doc;
    auto table = std::make_unique<THuxTable>(1, 3);
    // Widths come out in whole pixels of 15 twips: 2.0 cm is 76 pixels or 1140 twips, 1.2 cm is 45
    // pixels or 675. Since \\cellx gives a cell's right edge, the second one is 1140 + 675 = 1815.
    table->SetColWidthCm(0, 2.0);
    table->SetColWidthCm(1, 1.2);
    table->ReadCell(0, 0)->AppendLine("A");
    // A cell of width 0 is left out completely, its text too. Both rows have one in column 2, so
    // each row has two \\cellx and two \\cell; a reader needs these numbers to agree.
    table->ReadCell(0, 2)->Width = 0;
    table->ReadCell(0, 2)->AppendLine("hidden");
    table->HeadingCell(0)->Borders = bdTop | bdLeft;
    // Fill and line colours go into the colour table behind the document's black: silver is 1 and
    // gives \\clcbpat1, red is 2 and gives \\brdrcf2.
    table->HeadingCell(1)->Color = clSilver;
    table->HeadingCell(1)->LineColor = clRed;
    // A cell with its own font is followed by the document font's code before its \\cell, so that
    // the font does not run on into the next cell.
    table->HeadingCell(1)->SetFont(TFont("Arial", 8, true));
    table->HeadingCell(1)->Alignment = caCenter;
    table->HeadingCell(1)->AppendLine("ES");
    table->HeadingCell(2)->Width = 0;
    // The width is in millimetres: 0.5 mm is 28.35 twips, written as \\brdrw28 on all four sides.
    table->ReadCell(0, 1)->LineWidth = 0.5;
    doc.AddObject(std::move(table));
    const TStringList rtf = DocumentRTF(doc);
    // Fonts: the document font, the cell's Arial, then Symbol and Times New Roman.
    EXPECT_EQ(
        rtf[2],
        "{\\colortbl \\red0\\green0\\blue0;\\red192\\green192\\blue192;\\red255\\green0\\blue0;}");
    // Skips the header, the two tables and the document font's code.
    const TStringList body(rtf.begin() + 4, rtf.end());
    const TStringList expected = {
        "{",
        "\\trowd \\trgaph0",
        "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\cellx1140",
        "\\clbrdrt\\brdrs \\brdrcf2\\clbrdrl\\brdrs \\brdrcf2\\clbrdrr\\brdrs "
        "\\brdrcf2\\clbrdrb\\brdrs \\brdrcf2\\clcbpat1\\cellx1815",
        "\\intbl {",
        "\\qr \\cell",
        "\\f1 \\b \\i0 \\ul0 \\strike0 \\fs16 \\cf0 \\qc ES\\f0 \\b0 \\i0 \\ul0 \\strike0 \\fs20 "
        "\\cf0\\cell",
        "}\\row",
        "\\trowd \\trgaph0",
        "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrr\\brdrs\\clbrdrb\\brdrs\\cellx1140",
        // With a line width the border style still comes first: a reader draws nothing
        // for a width alone.
        "\\clbrdrt\\brdrs\\brdrw28\\clbrdrl\\brdrs\\brdrw28\\clbrdrr\\brdrs\\brdrw28\\clbrdrb"
        "\\brdrs\\brdrw28\\cellx1815",
        "\\intbl {",
        "\\qr A\\cell",
        "\\qr \\cell",
        "}\\row",
        "}",
        "}",
    };
    EXPECT_EQ(body, expected);
    EXPECT_EQ(rtf[1].find("Arial"), rtf[1].rfind("Arial")) << "registered once";
}

TEST(DocumentRtf, AnyTextGivesAValidDocumentShowingItAsTyped)
{
    THuxContents doc;
    doc.FontSet(TFont("TimesNewRoman", 14, true));
    doc.AddText("Road {phase 2} \\ A&B");
    doc.FontSet(doc.DefaultFont);
    // Mixes bytes above 127, a tab and text that looks like RTF. If the last part went out
    // unescaped it would end the paragraph and close the document's group early.
    doc.AddText("\xC6r\xF8 \x80 5\t\\par}{");
    auto table = SmallTable();
    table->ReadCell(0, 0)->Lines->front() = "Air {PM10} &alpha";
    table->ReadCell(0, 2)->Lines->front() = "-B & x";
    doc.BlockBegin();
    doc.AddObject(std::move(table));
    doc.AddText(" ");
    doc.BlockEnd();
    const TStringList rtf = DocumentRTF(doc);
    EXPECT_NE(std::find(rtf.begin(), rtf.end(), "Road \\{phase 2\\} \\\\ A&B \\par"), rtf.end());
    // Counts group braces the way a reader does. A backslash makes the loop step over the next
    // character, so "\\{phase 2\\}" leaves the depth alone. If the backslash ends the line,
    // line[i] is the string's terminating null, which passes the test below.
    int depth = 0;
    for (const std::string& line : rtf) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\') {
                ++i;
            } else if (line[i] == '{') {
                ++depth;
            } else if (line[i] == '}') {
                --depth;
                ASSERT_GE(depth, 0) << line;
            }
            // Bytes above 127 have to be written as \\'xx escapes.
            ASSERT_LT(static_cast<unsigned char>(line[i]), 128) << line;
        }
    }
    EXPECT_EQ(depth, 0);

    const std::string text = ReadWithUnrtf(rtf);
    for (const char* shown :
         {"Road {phase 2} \\ A&B", "Physical and chemical components (PC)", "Components",
          "Air {PM10}", "-18", "36", "erosion", "Scores as entered", "\\par}{"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    }
    EXPECT_EQ(text.find("invalid"), std::string::npos) << text;
    // unrtf writes Latin-1.
    EXPECT_NE(text.find("\xC6r\xF8 "), std::string::npos) << text;
}

TEST(Writers, ControlBytesAreLeftOutOrShownAsSpaces)
{
    using namespace std::string_literals;
    // RTF leaves them out (a line break is a space), HTML leaves out what it forbids,
    // the plain text shows a space; a tab is a separator in the text form of a row.
    const struct {
        // The s suffix keeps the text after the null byte. The other control bytes are octal, as
        // an octal escape ends after three digits, while \\x01b would take the b as a digit.
        std::string Text;
        std::string Plain;
        std::string PlainInCell;
        std::string Rtf;
        std::string Html;
    } cases[] = {
        {"Dam\0site"s, "Dam site", "Dam site", "Damsite", "Damsite"},
        {"a\001b\037c\177\f", "a b c  ", "a b c  ", "abc", "abc"},
        {"two\r\nlines", "two  lines", "two  lines", "two  lines", "two\r\nlines"},
        {"tab\there", "tab\there", "tab here", "tab\\tab here", "tab\there"},
        {"undefined \x81\x9D \x80", "undefined \x81\x9D \x80", "undefined \x81\x9D \x80",
         "undefined \\'81\\'9d \\'80", "undefined  \x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Plain);
        THuxContents doc;
        // The same text goes in five places: title, text line, caption, a cell filled as plain
        // lines and a cell filled by AppendLine.
        doc.PrintTitle = c.Text;
        doc.AddText(c.Text);
        auto table = std::make_unique<THuxTable>(1, 2);
        table->CaptionLines = {c.Text};
        table->ReadCell(0, 0)->SetPlainLines({c.Text});
        table->ReadCell(0, 1)->AppendLine(c.Text);
        doc.AddObject(std::move(table));

        const TStringList text = DocumentText(doc);
        // The text line and the caption keep a tab, the cells show it as a space. The title is not
        // part of the text form, and "\t\t" is the row of two empty heading cells.
        const TStringList expected = {c.Plain, c.Plain, "\t\t",
                                      c.PlainInCell + "\t" + c.PlainInCell + "\t"};
        EXPECT_EQ(text, expected);

        const TStringList rtf = DocumentRTF(doc);
        EXPECT_NE(std::find(rtf.begin(), rtf.end(), c.Rtf + " \\par"), rtf.end());
        EXPECT_NE(std::find(rtf.begin(), rtf.end(), "\\qr " + c.Rtf + "\\cell"), rtf.end());
        for (const char b : RTFClipboardText(rtf)) {
            EXPECT_GE(static_cast<unsigned char>(b), 32) << "a raw control byte in the RTF";
        }

        const std::string html = DocumentHTML(doc);
        EXPECT_NE(html.find("<TITLE>" + c.Html + "</TITLE>"), std::string::npos) << html;
        EXPECT_NE(html.find(c.Html + " <br>"), std::string::npos) << html;
        for (const char b : html) {
            const auto u = static_cast<unsigned char>(b);
            EXPECT_TRUE(u >= 32 || u == '\t' || u == '\n' || u == '\r') << int(u);
        }
    }
}

TEST(DocumentRtf, ObjectsWithoutRtfWriteNothing)
{
    THuxContents doc;
    doc.PageBreak();
    doc.BlockBegin();
    doc.BlockEnd();
    doc.MarginLeft(2);
    doc.AddObject(std::make_unique<THuxBaseTable>(2, 2));
    const TStringList rtf = DocumentRTF(doc);
    // The six lines of the one-line document without its text line.
    EXPECT_EQ(rtf.size(), 5u);
}

TEST(DocumentText, TextLinesAndTableRows)
{
    THuxContents doc;
    doc.MarginLeft(2);
    doc.AddText("Option 1: Dam at the upper site");
    doc.BlockBegin();
    doc.AddObject(SmallTable());
    doc.BlockEnd();
    auto grid = std::make_unique<THuxBaseTable>(1, 2);
    grid->ReadCell(0, 0)->AppendLine("A");
    grid->ReadCell(0, 1)->AppendLines({"B", "C"});
    doc.AddObject(std::move(grid));
    doc.AddObject(std::make_unique<THuxFormatText>("not in the text form"));
    // Margins and blocks leave no trace here, and each field, the last one included, is followed
    // by a tab.
    const TStringList expected = {"Option 1: Dam at the upper site",
                                  "Physical and chemical components (PC)",
                                  "Components\tES\tRB\t",
                                  "Air quality\t-18\t-B\t",
                                  "Soil\t36\tD\t",
                                  "erosion\t\t\t",
                                  "Scores as entered",
                                  "A\tB\t",
                                  "\tC\t"};
    EXPECT_EQ(DocumentText(doc), expected);
    EXPECT_EQ(PlainClipboardText({"a\tb\t", ""}), "a\tb\t\r\n\r\n");
}

TEST(DocumentText, CellLines)
{
    THuxCell empty;
    EXPECT_EQ(empty.AsLines(), TStringList{""});
    THuxCell number;
    number.SetValue(1234567.891234);
    number.Decimals = 4;
    // Seven digits before the point leave three of the ten behind it: 1234567.891. The fourth
    // decimal is filled up with a zero instead of the 2 that the value has there.
    EXPECT_EQ(number.AsLines(), TStringList{"1234567.8910"}) << "at most 10 significant digits";
    THuxCell date;
    date.CellType = ctcDate;
    EXPECT_EQ(date.AsLines(), TStringList{""});
    THuxCell picture;
    picture.CellType = ctcPicture;
    EXPECT_TRUE(picture.AsLines().empty());
    THuxCell markup;
    markup.AppendLine("&alpha x");
    EXPECT_EQ(markup.AsLines(), TStringList{"&alpha x"}) << "markup as stored";
}

// Titles and document text are escaped as they stand, while a cell's "&alpha" is markup and
// becomes a Symbol character. An empty cell gets &nbsp, and left alignment writes no ALIGN.
TEST(Html, TextTableAndEscaping)
{
    THuxContents doc;
    doc.PrintTitle = "A&B <report>";
    doc.AddText("Road {phase 2} \\ A&B <x>");
    auto t = std::make_unique<THuxTable>(1, 2);
    t->CaptionLines = {"Cap"};
    t->HeadingCell(0)->AppendLine("H&alpha");
    t->ReadCell(0, 0)->CellType = ctcText;
    t->ReadCell(0, 0)->Lines = TStringList{""};
    t->ReadCell(0, 0)->Alignment = caLeft;
    t->ReadCell(0, 1)->Color = clRed;
    t->ReadCell(0, 1)->SetFont(TFont("Arial", 10, true));
    doc.AddObject(std::move(t));
    const std::string html = DocumentHTML(doc);
    EXPECT_NE(html.find("<TITLE>A&amp;B &lt;report&gt;</TITLE>"), std::string::npos);
    EXPECT_NE(html.find("Road {phase 2} \\ A&amp;B &lt;x&gt; <br>\n"), std::string::npos);
    EXPECT_NE(html.find("<TABLE BORDER=1>\n<CAPTION>\nCap <br></CAPTION>\n"), std::string::npos)
        << html;
    EXPECT_NE(html.find("<TR> \n<TD ALIGN=RIGHT HEIGHT = \"15\" WIDTH = \"50\">H<FONT "
                        "FACE=\"Symbol\">&#945;</FONT> </TD> \n"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<TD HEIGHT = \"15\" WIDTH = \"50\">&nbsp <br></TD> \n"), std::string::npos)
        << html;
    EXPECT_NE(html.find("<TD ALIGN=RIGHT BGCOLOR=\"FF0000\" HEIGHT = \"15\" WIDTH = \"50\">"
                        "<FONT FACE=\"Arial\" ><B>  &nbsp</B></FONT>  </TD> \n"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("</TABLE>\n"), std::string::npos);
}
