// The forms one report run writes, and the documents it builds for them.

#include "browse/contents.h"
#include "model/eiadef.h"
#include "model/filer.h"
#include "report/export.h"
#include "report/report.h"
#include "tests/model/savecheck.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace orna;

namespace
{

// Makes an EIA whose one option has a PC and an SC component, both fully scored. Scores are
// numbered from 1; the second is -1 and the others 2, so each component comes to 2 * -1 * (2 + 2 +
// 2) = -12.
std::unique_ptr<TEIA> OneScoredOption()
{
    auto eia = std::make_unique<TEIA>();
    auto* option = new TOption;
    option->Code = "OP1";
    option->Title = "North bank";
    for (auto [type, code] : {std::pair{ctPC, "PC1"}, std::pair{ctSC, "SC1"}}) {
        auto* c = new TComponent(type);
        c->Code = code;
        c->Title = std::string("Component ") + code;
        for (int k = 1; k <= 5; ++k) {
            c->Scores[k] = k == 2 ? -1 : 2;
        }
        option->Components.AddSorted(c);
    }
    eia->Options.Add(option);
    return eia;
}

// The counters run on from test to test, so only their growth says what one run built. Before has
// to be a copy taken ahead of the run: a reference would follow the counters and give zeros.
std::tuple<int, int, int> Since(const TDocumentBuilds& Before)
{
    const TDocumentBuilds& now = DocumentBuilds();
    return {now.Report - Before.Report, now.ExportDrawings - Before.ExportDrawings,
            now.ExportPictures - Before.ExportPictures};
}

} // namespace

TEST(ReportOutputs, EachFormBuildsOnlyTheDocumentItTakes)
{
    const auto eia = OneScoredOption();
    struct Case {
        const char* forms;
        std::vector<std::string> files;
        std::tuple<int, int, int> builds; // report, export with drawings, with pictures
    };
    // Text and RTF share one report document, while PDF and HTML each take an export document of
    // their own; "trph" therefore makes three builds for four forms.
    const Case cases[] = {
        {"t", {"r.txt"}, {1, 0, 0}},
        {"r", {"r.rtf"}, {1, 0, 0}},
        {"tr", {"r.rtf", "r.txt"}, {1, 0, 0}},
        {"p", {"r.pdf"}, {0, 1, 0}},
        {"h", {"gif", "gif", "r.html"}, {0, 0, 1}},
        {"ph", {"gif", "gif", "r.html", "r.pdf"}, {0, 1, 1}},
        {"trph", {"gif", "gif", "r.html", "r.pdf", "r.rtf", "r.txt"}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forms);
        // A new folder for each case keeps the files of the case before out of the list of names.
        savecheck::Folder folder;
        const std::string forms = c.forms;
        // A form whose letter is not in the case gets no path, and a form without a path is
        // neither built nor written.
        auto path = [&](char form, const char* name) {
            return forms.find(form) == std::string::npos ? std::nullopt
                                                         : std::optional((folder / name).string());
        };
        const TReportOutputs outputs{
            path('t', "r.txt"), path('r', "r.rtf"), path('p', "r.pdf"), path('h', "r.html"), {}};
        const TDocumentBuilds before = DocumentBuilds();
        const TResult written = WriteReportOutputs(*eia, "/x/plan.orn", outputs, gtColor);
        ASSERT_TRUE(written.Ok()) << written.Message();
        EXPECT_EQ(Since(before), c.builds);
        // The histogram and the summary; the pictures' numbers go on from run to run.
        std::vector<std::string> names = folder.Names();
        // A picture's number depends on the runs before it, so each picture is compared as plain
        // "gif". The names keep their places in the list, which is why the expected lists have the
        // pictures first.
        for (std::string& name : names) {
            name = name.ends_with(".gif") ? "gif" : name;
        }
        EXPECT_EQ(names, c.files);
    }
}

TEST(ReportOutputs, TextAndRtfAreTheReportDocumentsClipboardForms)
{
    const auto eia = OneScoredOption();
    savecheck::Folder folder;
    ASSERT_TRUE(WriteReportOutputs(
                    *eia, "/x/plan.orn",
                    {(folder / "r.txt").string(), (folder / "r.rtf").string(), {}, {}, {}}, gtColor)
                    .Ok());
    // Built a second time from the same EIA, to have something to compare the text file with, byte
    // for byte.
    const auto document = BuildReportDocument(*eia, "/x/plan.orn");
    std::string text, rtf;
    ReadWholeFile((folder / "r.txt").string(), text);
    ReadWholeFile((folder / "r.rtf").string(), rtf);
    EXPECT_EQ(text, ReportPlainText(*document));
    EXPECT_NE(text.find("North bank\r\n"), std::string::npos);
    // A search backwards from position 0 can match only at the very start, so this asks whether
    // the file begins as RTF.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(rtf.find('\0'), std::string::npos);
}

TEST(ReportOutputs, AFormThatCannotBeWrittenStopsTheRun)
{
    const auto eia = OneScoredOption();
    savecheck::Folder folder;
    // The folder "no" is never made, so the RTF file cannot be opened, while the text file beside
    // it can.
    const std::string missing = (folder / "no" / "r.rtf").string();
    const TDocumentBuilds before = DocumentBuilds();
    const TResult written = WriteReportOutputs(*eia, "/x/plan.orn",
                                               {(folder / "r.txt").string(),
                                                missing,
                                                (folder / "r.pdf").string(),
                                                (folder / "r.html").string(),
                                                {}},
                                               gtColor);
    EXPECT_FALSE(written.Ok());
    EXPECT_EQ(written.Message().rfind("Cannot write " + missing + ": ", 0), 0u)
        << written.Message();
    // The text before it is written; nothing after it is built or written.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"r.txt"}));
    // The one build is the report document made for the text; the run ended before PDF or HTML
    // could ask for theirs.
    EXPECT_EQ(Since(before), std::make_tuple(1, 0, 0));
}
