// report: the report document of an assessment as text, RTF, PDF or HTML.

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/draw/guiapp.h"

#include "browse/contents.h"
#include "cli/panelfiles.h"
#include "report/export.h"
#include "report/graphs.h"
#include "report/report.h"
#include "sensitivity/sensitivityreport.h"
#include "sensitivity/uncertaintyreport.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace orna::cli
{

// Takes its own flags out of a copy of the arguments, lets ParseAndLoad handle the rest, and
// settles every option before any page is built. The file is loaded before the uncertainty options
// are checked, so an unreadable file is reported ahead of their misuse.
int CmdReport(const Args& A)
{
    // --sensitivity and --uncertainty are flags and --panel takes the files after it,
    // which the option parser does not take; all of them only before "--".
    Args args = A;
    // Searched afresh at each call, because every erase moves "--" and invalidates earlier
    // iterators.
    const auto optionsEnd = [&args] { return std::find(args.begin(), args.end(), "--"); };
    bool sensitivity = false;
    bool uncertainty = false;
    for (const auto& [name, flag] :
         {std::pair{"--sensitivity", &sensitivity}, std::pair{"--uncertainty", &uncertainty}}) {
        // A failed search returns its own end, so a name found only after "--" counts as absent
        // and stays a positional argument.
        const auto at = std::find(args.begin(), optionsEnd(), name);
        if (at != optionsEnd()) {
            *flag = true;
            args.erase(at);
            // The first occurrence is gone by now, so any further match is a repeat.
            if (std::find(args.begin(), optionsEnd(), name) != optionsEnd()) {
                return UsageError(std::string("option ") + name + " given twice");
            }
        }
    }
    std::vector<std::string> panelFiles;
    if (const auto at = std::find(args.begin(), optionsEnd(), "--panel"); at != optionsEnd()) {
        auto end = at + 1;
        // The list ends at the first word of two or more characters starting with '-', "--"
        // included; a lone "-" is taken as a file. From "a.orn --panel b.orn c.orn --seed 7" it
        // takes b.orn and c.orn. The assessment must therefore stand before --panel or after a
        // later option.
        while (end != args.end() && !(end->size() > 1 && (*end)[0] == '-')) {
            ++end;
        }
        panelFiles.assign(at + 1, end);
        args.erase(at, end);
        if (panelFiles.empty()) {
            return UsageError("option --panel needs one or more assessment files");
        }
        if (std::find(args.begin(), optionsEnd(), "--panel") != optionsEnd()) {
            return UsageError("option --panel given twice");
        }
    }
    ParsedArgs p;
    TEIA eia;
    if (const int rc = ParseAndLoad(
            args, {"--pdf", "--rtf", "--text", "--html", "--spread", "--runs", "--seed"}, "report",
            p, eia);
        rc != exitOk) {
        return rc;
    }
    TUncertaintySettings settings;
    if (!uncertainty &&
        (!panelFiles.empty() || p.Get("--spread") || p.Get("--runs") || p.Get("--seed"))) {
        return UsageError("--panel, --spread, --runs and --seed go with --uncertainty");
    }
    // Without --uncertainty the check above has already refused these options, so here they are
    // all absent.
    if (const TResult options = UncertaintyOptions(p, !panelFiles.empty(), settings); !options) {
        return UsageError(options.Message());
    }
    // A page's pictures go into its folder, which standard output has not.
    if (p.Get("--html") == "-") {
        return UsageError("--html needs a file: its pictures are written beside it");
    }
    std::vector<std::unique_ptr<TEIA>> panel;
    if (const int rc = LoadPanelFiles(eia, p.Positional[0], panelFiles, panel); rc != exitOk) {
        return rc;
    }
    if (const int rc = RefuseNotFilled(eia); rc != exitOk) {
        return rc;
    }
    EnsureGuiApplication();
    // Normalizing works on the text alone: run in /data, "x/../a.orn" becomes "/data/a.orn" even
    // if x is a link.
    const std::string path = std::filesystem::absolute(p.Positional[0]).lexically_normal().string();

    TReportOutputs outputs{
        p.Output("--text"), p.Output("--rtf"), p.Output("--pdf"), p.Get("--html"), {}};
    // The sensitivity pages first when both are asked for.
    TAddPages sensitivityPages = sensitivity ? SensitivityPagesAfterReport(eia) : TAddPages();
    TAddPages uncertaintyPages;
    if (uncertainty) {
        // The report's own assessment comes first. The pointers are borrowed from eia and panel,
        // which both live until the command returns.
        std::vector<const TEIA*> files{&eia};
        for (const auto& other : panel) {
            files.push_back(other.get());
        }
        uncertaintyPages = UncertaintyPagesAfterReport(files, settings);
    }
    if (sensitivityPages || uncertaintyPages) {
        // Both callbacks are captured by copy, and the one not asked for is empty and skipped.
        outputs.AddPages = [sensitivityPages, uncertaintyPages](THuxContents& Document) {
            for (const TAddPages& pages : {sensitivityPages, uncertaintyPages}) {
                if (pages) {
                    pages(Document);
                }
            }
        };
    }
    // With no output option the report goes to standard output as plain text, extra pages
    // included.
    if (!outputs.Text && !outputs.Rtf && !outputs.Pdf && !outputs.Html) {
        const std::unique_ptr<THuxContents> document = BuildReportDocument(eia, path);
        if (outputs.AddPages) {
            outputs.AddPages(*document);
        }
        std::cout << ReportPlainText(*document);
        return exitOk;
    }
    // Each form builds only the document it takes: paper and HTML get the export form,
    // with each option's histogram after its tables.
    if (const TResult written = WriteReportOutputs(eia, path, outputs, gtColor); !written) {
        std::cerr << written.Message() << "\n";
        return exitBadInput;
    }
    return exitOk;
}

} // namespace orna::cli
