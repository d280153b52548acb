// The report's export form: the document with a histogram after each option, written as
// HTML with GIF pictures and as PDF, by the functions and by orna-cli; the files are read
// back with Python's HTML parser, PIL and poppler.

#include "browse/contents.h"
#include "browse/markup.h"
#include "browse/picture.h"
#include "browse/table.h"
#include "model/cp1252.h"
#include "model/eiadef.h"
#include "report/embeddeddrawing.h"
#include "report/export.h"
#include "report/graphs.h"
#include "tests/browse/fixtures.h"
#include "tests/export/drawings.h"
#include "tests/export/exportcheck.h"
#include "tests/support/assessment.h"

#include <nlohmann/json.hpp>

#include <QFile>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

using namespace orna;
using namespace orna::test;
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace
{

// Typed as a user would, with the characters HTML gives a meaning to.
const std::string kTitle = "Dam <north> & \"south\" \xE9tude";
const std::string kOption1 = "Weir <A> & \"B\"";
const std::string kComponent = "Flora & fauna <x> \"y\"";

using orna::test::Comp;

// Option A has PC, BE and SC components, option B has EO and PC. Tests depend on this: A must lack
// EO for the colour check, the two graphs must differ, and the number of components decides how
// many tables the document test expects.
void Fill(TEIA& Eia)
{
    Eia.Title = kTitle;
    auto* a = new TOption;
    a->Title = kOption1;
    a->Code = "A";
    a->Components.AddSorted(Comp(ctPC, "PC1", "Water", {2, -1, 2, 2, 3}));
    a->Components.AddSorted(Comp(ctBE, "BE1", kComponent, {4, 3, 3, 3, 3}));
    a->Components.AddSorted(Comp(ctSC, "SC1", "Homes", {3, -3, 3, 3, 3}));
    Eia.Options.Add(a);
    auto* b = new TOption;
    b->Title = "No dam";
    b->Code = "B";
    b->Components.AddSorted(Comp(ctEO, "EO1", "Cost", {1, 1, 1, 1, 1}));
    b->Components.AddSorted(Comp(ctPC, "PC1", "Water", {1, 2, 1, 2, 1}));
    Eia.Options.Add(b);
}

/// What html_check.py read from a page.
json ReadPage(const fs::path& Page, const fs::path& PixelDir)
{
    const QString& python = PythonWithPil();
    if (python.isEmpty()) {
        ADD_FAILURE() << "no python3 with PIL: install Debian's python3-pil";
        return {};
    }
    // The script gets the page and a folder. For each picture it leaves the decoded pixels there
    // as 0.rgb, 1.rgb and so on, in the order of the page's images, which the tests then compare
    // with freshly drawn graphs.
    const TRun run = RunProgram(python, {ORNA_HTML_CHECK, QString::fromStdString(Page.string()),
                                         QString::fromStdString(PixelDir.string())});
    EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
    // With exceptions turned off, output that is not JSON gives a discarded value, for which
    // is_object() is false.
    return json::parse(run.Out.toStdString(), nullptr, false);
}

// Three bytes a pixel, row by row from the top and without padding between rows, to match the
// script's .rgb files. A 699 x 945 picture gives 699 * 945 * 3 = 1981665 bytes.
QByteArray RgbBytes(const QImage& Image)
{
    QByteArray out;
    for (int y = 0; y < Image.height(); ++y) {
        for (int x = 0; x < Image.width(); ++x) {
            const QRgb p = Image.pixel(x, y);
            out.append(static_cast<char>(qRed(p)));
            out.append(static_cast<char>(qGreen(p)));
            out.append(static_cast<char>(qBlue(p)));
        }
    }
    return out;
}

// The text has to lie within a single entry of "texts"; one that is split over two entries is not
// found. Model text with letters beyond ASCII must be converted from Windows-1252 before it is
// passed in.
bool HasText(const json& Page, const std::string& Utf8)
{
    for (const auto& t : Page["texts"]) {
        if (t.get<std::string>().find(Utf8) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Gives each test a filled assessment and a temporary folder that is removed with the fixture. The
// script's pixel files go to a subfolder, so that counting the files in Folder counts only what an
// export, or the test itself, put there.
class Export : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Fill(Eia);
        Folder = fs::path(Dir.path().toStdString());
        fs::create_directories(Folder / "pixels");
        // The counter is global and outlives a test. Without the reset the expected names,
        // repo0.gif and up, would depend on which tests ran earlier in the same process.
        GifCounter = 0;
    }
    QTemporaryDir Dir;
    fs::path Folder;
    TEIA Eia;
};

// Counts regular files directly in the folder; subfolders such as "pixels" and their contents add
// nothing.
std::size_t FileCount(const fs::path& Folder)
{
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(Folder)) {
        n += entry.is_regular_file() ? 1 : 0;
    }
    return n;
}

} // namespace

TEST_F(Export, DocumentHasEachHistogramAfterItsOptionsTables)
{
    for (const TExportGraphs graphs : {egDrawings, egPictures}) {
        auto doc = BuildExportDocument(Eia, "/data/dam.orn", gtColor, graphs);
        // The document keeps the title in the model's Windows-1252 bytes, so it is compared here
        // without conversion.
        EXPECT_EQ(doc->PrintTitle, kTitle);
        // Object kinds in order, format records left out but page breaks kept.
        std::vector<std::string> kinds;
        // Next() takes no argument, so the position is kept by the document itself: a second walk
        // over doc inside this loop would disturb it.
        for (THuxBrowseObject* o = doc->First(); o; o = doc->Next()) {
            if (auto* f = dynamic_cast<THuxFormat*>(o)) {
                if (f->Kind == fkPageBreak) {
                    kinds.push_back("break");
                }
            } else if (auto* t = dynamic_cast<THuxTable*>(o)) {
                // A summary of scores is a table like the others and is told apart by its first
                // caption line alone. A table without any caption would make at() throw and so
                // fail the test.
                kinds.push_back(t->CaptionLines.at(0) == "Summary of scores" ? "summary" : "table");
            } else if (auto* d = dynamic_cast<THuxDrawWindow*>(o)) {
                kinds.push_back("drawing");
                EXPECT_DOUBLE_EQ(d->PrintWidthCm(), 18.5);
                EXPECT_DOUBLE_EQ(d->PrintHeightCm(), 25);
            } else if (auto* p = dynamic_cast<THuxPicture*>(o)) {
                kinds.push_back("picture");
                EXPECT_DOUBLE_EQ(p->ImageWidth, 18.5);
                EXPECT_DOUBLE_EQ(p->ImageHeight, 25);
                // At the screen's 96 pixels per inch the picture's pixels are its HTML size;
                // they are painted when the HTML is written, not held by the document.
                EXPECT_TRUE(p->Picture.BitmapEmpty());
                // 18.5 / 2.54 * 96 = 699.2 and 25 / 2.54 * 96 = 944.9, rounded to 699 and 945.
                EXPECT_EQ(p->HTMLBitmap().size(), QSize(699, 945));
            }
        }
        // The expected list has one "table" for each component, three for the first option and two
        // for the second. Breaks stand only between the parts: none opens the document and none
        // follows the last graph.
        const std::string graph = graphs == egDrawings ? "drawing" : "picture";
        // The option summaries follow the last option, as the graph windows show them.
        EXPECT_EQ(kinds,
                  (std::vector<std::string>{"table", "table", "table", "summary", graph, "break",
                                            "table", "table", "summary", graph, "break", graph}));
    }
    // Without an assessment title the page is called after the report.
    TEIA untitled;
    EXPECT_EQ(BuildExportDocument(untitled, "x.orn")->PrintTitle, "ORNA report");
}

TEST_F(Export, SummaryPagesAreTheSummaryWindowsWithinThePage)
{
    // Seven options: two summary pages, the second with one panel.
    for (int k = 3; k <= 7; ++k) {
        // Five more options join the two from Fill.
        auto* option = new TOption;
        option->Title = "Option " + std::to_string(k);
        option->Code = "O" + std::to_string(k);
        option->Components.AddSorted(Comp(ctBE, "BE1", "Birds", {2, -1, 2, 2, 2}));
        Eia.Options.Add(option);
    }
    auto doc = BuildExportDocument(Eia, "x.orn", gtPatch, egDrawings);
    std::vector<std::string> captions;
    std::vector<THuxDrawWindow*> summaries;
    // Tells whether the object just before the current one was a page break. It is updated at the
    // end of each round, after the drawing has been checked; moving the update up would make it
    // describe the drawing itself.
    bool afterBreak = false;
    for (THuxBrowseObject* o = doc->First(); o; o = doc->Next()) {
        if (auto* d = dynamic_cast<THuxDrawWindow*>(o)) {
            captions.push_back(DrawingCaption(*d->Drawing).toStdString());
            if (captions.back().starts_with("Option summary")) {
                EXPECT_TRUE(afterBreak) << "each summary on a page of its own";
                summaries.push_back(d);
            }
        }
        auto* f = dynamic_cast<THuxFormat*>(o);
        afterBreak = f && f->Kind == fkPageBreak;
    }
    // Seven histograms and two summaries. This has to stop the test on a mismatch, because the
    // fixed indexes below would otherwise run past the end.
    ASSERT_EQ(captions.size(), 9u);
    EXPECT_EQ(captions[6], "Option 7 (graph)");
    EXPECT_EQ(captions[7], "Option summary [1/2]");
    EXPECT_EQ(captions[8], "Option summary [2/2]");
    EXPECT_EQ(doc->Last(), summaries.back()) << "the document ends with the summaries";

    // The very objects the summary windows draw, moved left so that the legend stays on
    // the paper beside the report's margin.
    const auto windows = SummaryWindowExtents(Eia, gtPatch);
    // Also a precondition: windows and summaries are indexed in step from here on, as are their
    // objects after the next size check.
    ASSERT_EQ(windows.size(), summaries.size());
    for (std::size_t page = 0; page < summaries.size(); ++page) {
        EXPECT_DOUBLE_EQ(summaries[page]->PrintWidthCm(), 18.5);
        EXPECT_DOUBLE_EQ(summaries[page]->PrintHeightCm(), 25);
        const auto embedded = ObjectExtents(*summaries[page]->Drawing);
        ASSERT_EQ(embedded.size(), windows[page].size()) << "page " << page;
        // Collects the largest right edge on the page. The two bounds after the loop hold it
        // between 18.0 and 18.5 cm: beyond that the legend would leave the drawing, and short of
        // it the legend would be missing.
        double right = 0;
        for (std::size_t i = 0; i < embedded.size(); ++i) {
            // An object at 3.0 cm in the window must lie between 1.95 and 2.05 cm here. Only x is
            // shifted; y is compared as it is.
            EXPECT_NEAR(embedded[i].MinX, windows[page][i].MinX - 1.0, 0.05) << page << "/" << i;
            EXPECT_NEAR(embedded[i].MinY, windows[page][i].MinY, 0.05) << page << "/" << i;
            EXPECT_GE(embedded[i].MinX, 0.0) << page << "/" << i;
            right = std::max(right, embedded[i].MaxX);
        }
        EXPECT_LE(right, 18.5) << "page " << page;
        EXPECT_GT(right, 18.0) << "page " << page << " has its legend";
    }
}

TEST_F(Export, HtmlParsesShowsTextAsTypedAndNamesItsGifs)
{
    const fs::path page = Folder / "report.html";
    const TResult exported = ExportReportHTML(Eia, "/data/dam.orn", page.string(), gtColor);
    ASSERT_TRUE(exported.Ok()) << exported.Message();
    const json shown = ReadPage(page, Folder / "pixels");
    // Looking up a key in anything but an object throws, so a page that could not be read has to
    // end the test here.
    ASSERT_TRUE(shown.is_object());
    EXPECT_TRUE(shown["problems"].empty()) << shown["problems"].dump();
    // The page is UTF-8: the title's single byte E9 arrives as the two bytes C3 A9.
    EXPECT_EQ(shown["title"], Cp1252ToUtf8(kTitle));
    EXPECT_TRUE(HasText(shown, kOption1));
    EXPECT_TRUE(HasText(shown, kComponent));
    EXPECT_TRUE(HasText(shown, "Summary of scores"));

    // Each option's histogram, then the option summary.
    const auto& images = shown["images"];
    ASSERT_EQ(images.size(), 3u);
    // Filled in the order of the page, histograms at 0 and 1 and the summary at 2, so that
    // images[i] belongs to expected[i].
    std::vector<QImage> expected;
    for (int k = 0; k < 2; ++k) {
        expected.push_back(HistogramBitmap(*Eia.Options.Items(k), gtColor));
    }
    expected.push_back(SummaryBitmap(Eia, 0, gtColor));
    // If the graphs were equal, pictures in the wrong order could not be noticed.
    ASSERT_NE(expected[0], expected[1]) << "the two options draw different graphs";
    for (std::size_t i = 0; i < images.size(); ++i) {
        const json& img = images[i];
        // The name is the first four letters of the page's own name, "report", followed by a
        // running number.
        EXPECT_EQ(img["attrs"]["src"], "repo" + std::to_string(i) + ".gif");
        ASSERT_TRUE(img["exists"].get<bool>()) << img.dump();
        EXPECT_EQ(img["format"], "GIF");
        // The size comes from the decoded GIF as numbers, while the width and height attributes
        // below are text from the HTML; both have to agree with the drawing.
        EXPECT_EQ(img["size"], json::array({699, 945}));
        EXPECT_EQ(img["attrs"]["width"], "699");
        EXPECT_EQ(img["attrs"]["height"], "945");
        QFile rgb(
            QString::fromStdString((Folder / "pixels" / (std::to_string(i) + ".rgb")).string()));
        ASSERT_TRUE(rgb.open(QIODevice::ReadOnly));
        const QByteArray decoded = rgb.readAll();
        EXPECT_TRUE(decoded == RgbBytes(expected[i])) << "picture " << i << " is its graph";
        for (std::size_t j = 0; j < expected.size(); ++j) {
            // The case j == i passes without a comparison. For picture 1 this compares with graphs
            // 0 and 2, so a picture stored under another one's name is caught.
            EXPECT_TRUE(j == i || decoded != RgbBytes(expected[j])) << i << " is not " << j;
        }
    }
    // The graphs are in colour: the PC bars of the first option are there, and the
    // summary's legend shows every type, EO too, which the first option lacks.
    const QColor pc = BarStyle(gtColor, 1).Color;
    const QColor eo = BarStyle(gtColor, 4).Color;
    // The empty area stands for the whole picture, and tolerance 0 counts exact matches only. A
    // wider tolerance could let a similar colour spoil the zero expected for EO in the next check.
    EXPECT_GT(CountNear(expected[0], pc.rgb(), {}, 0), 100);
    EXPECT_EQ(CountNear(expected[0], eo.rgb(), {}, 0), 0);
    EXPECT_GT(CountNear(expected[2], eo.rgb(), {}, 0), 100);
    EXPECT_EQ(FileCount(Folder), 4u) << "the page and its three pictures";
}

TEST_F(Export, TenThousandGifNamesTakenLeaveThePicturesOut)
{
    // Empty files are enough, since it is the names repo0.gif to repo9999.gif that have to be
    // taken.
    for (int i = 0; i < 10000; ++i) {
        std::ofstream(Folder / ("repo" + std::to_string(i) + ".gif"));
    }
    // Has to exist before the export starts, so that the messages are collected in Errors.
    TMessageCapture messages;
    const fs::path page = Folder / "report.html";
    const TResult exported = ExportReportHTML(Eia, "/data/dam.orn", page.string(), gtColor);
    ASSERT_TRUE(exported.Ok()) << exported.Message();
    const std::string message =
        "Unable to create gif files. Please delete some files called \"repoXXXX.gif";
    // One message for each picture left out: two histograms and one summary. The export as a whole
    // still counts as a success.
    EXPECT_EQ(messages.Errors, (std::vector<std::string>{message, message, message}));
    const json shown = ReadPage(page, Folder / "pixels");
    EXPECT_TRUE(shown["images"].empty());
    EXPECT_TRUE(HasText(shown, kOption1)) << "the rest of the page is there";
    // The 10000 files made above and the page, with no picture added.
    EXPECT_EQ(FileCount(Folder), 10001u);
}

TEST_F(Export, HtmlThatCannotBeWrittenLeavesNothing)
{
    // Two different refusals: a target whose folder is missing, and a target that is itself a
    // folder. Both messages name the full path.
    const fs::path missing = Folder / "no" / "report.html";
    EXPECT_EQ(ExportReportHTML(Eia, "x.orn", missing.string(), gtColor).Message(),
              "Cannot write " + missing.string() + ": the folder does not exist");
    EXPECT_EQ(ExportReportHTML(Eia, "x.orn", (Folder / "pixels").string(), gtColor).Message(),
              "Cannot write " + (Folder / "pixels").string() + ": it is a folder");
    EXPECT_EQ(FileCount(Folder), 0u);
    // An unchanged counter shows that the export gave up before it used a number for a picture.
    EXPECT_EQ(GifCounter, 0);
}

TEST_F(Export, PdfHasTheTablesThenTheHistogramOfEachOptionThenTheSummary)
{
    const fs::path pdf = Folder / "report.pdf";
    const TResult exported = ExportReportPDF(Eia, "/data/dam.orn", pdf.string(), gtColor);
    ASSERT_TRUE(exported.Ok()) << exported.Message();
    // 40 pixels per inch is coarse but enough for finding coloured areas, and keeps five pages
    // quick to scan.
    const std::vector<QImage> pages = RenderPdf(QString::fromStdString(pdf.string()), 40);
    ASSERT_EQ(pages.size(), 5u) << "tables and histogram of each of the two options, summary";
    // Pixels per centimetre, about 15.75; it turns the limits in cm below into pixels of the
    // rendered page.
    const double dpc = 40 / 2.54;
    const QColor pc = BarStyle(gtColor, 1).Color;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const QImage& p = pages[i];
        // Counted from 0, pages 0 and 2 hold tables, 1 and 3 the histograms, and 4 the summary,
        // which follows a histogram directly and so breaks the odd and even pattern.
        const bool graph = i % 2 == 1 || i == 4;
        // Uses the default tolerance of 40, as rendering at this size blends edges with their
        // surroundings. The check works both ways: table pages must stay at 20 such pixels or
        // fewer.
        EXPECT_EQ(CountNear(p, pc.rgb()) > 20, graph) << "page " << i + 1;
        if (graph) {
            // True size, inside the paper and above the footer.
            const QRect bars = [&] {
                // Starts as a null rectangle, which the first union replaces, so the corner of the
                // page is not drawn into the box. On a page without colour it stays null, and its
                // top of 0 then fails the check on the upper limit.
                QRect box;
                for (int y = 0; y < p.height(); ++y) {
                    for (int x = 0; x < p.width(); ++x) {
                        const QRgb c = p.pixel(x, y);
                        // The spread between the strongest and weakest channel separates colour
                        // from black, grey and white. A pixel of (200, 50, 50) has a spread of 150
                        // and counts; (120, 120, 120) has 0 and does not, so black text and lines
                        // leave the box alone.
                        if (std::max({qRed(c), qGreen(c), qBlue(c)}) -
                                std::min({qRed(c), qGreen(c), qBlue(c)}) >
                            100) {
                            box |= QRect(x, y, 1, 1);
                        }
                    }
                }
                return box;
            }();
            // The summary's legend, the rightmost part, ends 0.8 cm before the paper's edge.
            EXPECT_LT(bars.right(), (i == 4 ? 20.3 : 20.0) * dpc) << "page " << i + 1;
            // 28.2 cm is about 444 pixels down the page.
            EXPECT_LT(bars.bottom(), 28.2 * dpc) << "page " << i + 1;
            // The summary's legend stands level with its title, above the panels.
            EXPECT_GT(bars.top(), (i == 4 ? 4.0 : 5.0) * dpc) << "page " << i + 1;
        }
    }
    // The final "-" sends the text to standard output instead of a file.
    const TRun text =
        RunProgram("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
    ASSERT_EQ(text.Code, 0);
    const std::string shown = text.Out.toStdString();
    for (const char* part : {"Summary of scores", "Flora & fauna <x>", "PC", "EO", "-E"}) {
        EXPECT_NE(shown.find(part), std::string::npos) << part;
    }
    // pdftotext counts pages from 1, so page 5 is pages[4] above. Reading it alone shows that the
    // summary graphs do not share their page with a table of scores.
    const TRun last =
        RunProgram("pdftotext", {"-f", "5", "-l", "5", QString::fromStdString(pdf.string()), "-"});
    ASSERT_EQ(last.Code, 0);
    EXPECT_TRUE(last.Out.contains("Option summary")) << last.Out.toStdString();
    EXPECT_FALSE(last.Out.contains("Summary of scores"));
}

TEST_F(Export, PdfTitleIsTheWholeAssessmentTitleInAFolderWithLettersBeyondAscii)
{
    // Model text is Windows-1252 (0xF8 is the letter o-slash, 0x96 a dash); the path is
    // the system's UTF-8.
    Eia.Title = "Harbour extension at S\xF8"
                "by \x96 phase two of the quay works";
    const fs::path folder = Folder / fs::u8path("\xC3\xA6\xC3\xB8\xC3\xA5");
    fs::create_directory(folder);
    const fs::path pdf = folder / "report.pdf";
    const TResult exported = ExportReportPDF(Eia, "/data/dam.orn", pdf.string(), gtColor);
    ASSERT_TRUE(exported.Ok()) << exported.Message();
    // The path is held in the system's encoding, and decodeName turns it into a QString
    // accordingly.
    const TRun info =
        RunProgram("pdfinfo", {QFile::decodeName(QByteArray::fromStdString(pdf.string()))});
    ASSERT_EQ(info.Code, 0) << info.Err.toStdString();
    // Stays empty if pdfinfo prints no title line, and the comparison below then fails.
    QString title;
    for (const QString& line : QString::fromUtf8(info.Out).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Title:"))) {
            // Skips the six characters of "Title:" and the blanks that pad the column.
            title = line.mid(6).trimmed();
        }
    }
    EXPECT_EQ(title.toStdString(),
              "Harbour extension at S\u00f8by \u2013 phase two of the quay works");
}

#ifdef ORNA_CLI
// Runs the built program, whose path is ORNA_CLI, on a saved copy of the assessment and holds its
// files against graphs drawn in this process. That covers saving and loading the assessment as
// well as the command itself.
TEST_F(Export, CliWritesTheSameHtmlAndPdf)
{
    const fs::path orn = Folder / "small.orn";
    bool failed = false;
    Eia.SaveToFile(orn.string(), failed);
    ASSERT_FALSE(failed);
    // A folder of its own, so that the count at the end sees the command's files but not
    // small.orn.
    const fs::path out = Folder / "out";
    fs::create_directories(out);
    const QString page = QString::fromStdString((out / "small.html").string());
    const QString pdf = QString::fromStdString((out / "small.pdf").string());
    const TRun run = RunProgram(
        ORNA_CLI, {"report", QString::fromStdString(orn.string()), "--html", page, "--pdf", pdf});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    // Success is silent: nothing may appear on standard output.
    EXPECT_TRUE(run.Out.isEmpty());

    const json shown = ReadPage(out / "small.html", Folder / "pixels");
    EXPECT_TRUE(shown["problems"].empty()) << shown["problems"].dump();
    EXPECT_EQ(shown["title"], Cp1252ToUtf8(kTitle));
    ASSERT_EQ(shown["images"].size(), 3u);
    // "small" is cut to four letters, and the summary takes the number after the two histograms.
    EXPECT_EQ(shown["images"][2]["attrs"]["src"], "smal2.gif");
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(shown["images"][i]["attrs"]["src"], "smal" + std::to_string(i) + ".gif");
        EXPECT_TRUE(shown["images"][i]["exists"].get<bool>());
        QFile rgb(
            QString::fromStdString((Folder / "pixels" / (std::to_string(i) + ".rgb")).string()));
        ASSERT_TRUE(rgb.open(QIODevice::ReadOnly));
        EXPECT_TRUE(rgb.readAll() ==
                    RgbBytes(HistogramBitmap(*Eia.Options.Items(static_cast<int>(i)), gtColor)));
    }
    QFile summary(QString::fromStdString((Folder / "pixels" / "2.rgb").string()));
    ASSERT_TRUE(summary.open(QIODevice::ReadOnly));
    EXPECT_TRUE(summary.readAll() == RgbBytes(SummaryBitmap(Eia, 0, gtColor)));
    // Only the number of pages matters here, so the lowest useful resolution will do.
    EXPECT_EQ(RenderPdf(pdf, 10).size(), 5u);

    // A second run leaves the first run's pictures and names its own after them.
    ASSERT_EQ(
        RunProgram(ORNA_CLI, {"report", QString::fromStdString(orn.string()), "--html", page}).Code,
        0);
    const json again = ReadPage(out / "small.html", Folder / "pixels");
    ASSERT_EQ(again["images"].size(), 3u);
    // The new process starts without any memory of the first, so it is the files smal0.gif to
    // smal2.gif on disk that push the numbering to 3.
    EXPECT_EQ(again["images"][0]["attrs"]["src"], "smal3.gif");
    // small.html, written over in place, small.pdf from the first run, and three pictures from
    // each run: 1 + 1 + 6 = 8.
    EXPECT_EQ(FileCount(out), 8u);

    const TRun bad =
        RunProgram(ORNA_CLI, {"report", QString::fromStdString(orn.string()), "--html",
                              QString::fromStdString((Folder / "no" / "x.html").string())});
    // A page that cannot be written has to reach the shell as exit code 1, with the reason on
    // standard error.
    EXPECT_EQ(bad.Code, 1);
    EXPECT_NE(bad.Err.indexOf("Cannot write"), -1) << bad.Err.toStdString();
}
#endif
