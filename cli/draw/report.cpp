// report: the report document of an assessment as text, RTF, PDF or HTML.

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/draw/guiapp.h"

#include "browse/contents.h"
#include "report/export.h"
#include "report/graphs.h"
#include "report/report.h"
#include "sensitivity/sensitivityreport.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace orna::cli {

int CmdReport(const Args& A)
{
    // --sensitivity is a flag, which the option parser does not take.
    Args args = A;
    const auto options = std::find(args.begin(), args.end(), "--");
    const auto flag = std::find(args.begin(), options, "--sensitivity");
    const bool sensitivity = flag != options;
    if (sensitivity) {
        if (std::find(std::next(flag), options, "--sensitivity") != options) {
            return UsageError("option --sensitivity given twice");
        }
        args.erase(flag);
    }
    ParsedArgs p;
    TEIA eia;
    if (const int rc = ParseAndLoad(args, {"--pdf", "--rtf", "--text", "--html"}, "report", p, eia);
        rc != exitOk) {
        return rc;
    }
    if (const int rc = RefuseNotFilled(eia); rc != exitOk) {
        return rc;
    }
    EnsureGuiApplication();
    const std::string path = std::filesystem::absolute(p.Positional[0]).lexically_normal().string();

    // A page's pictures go into its folder, which standard output has not.
    if (p.Get("--html") == "-") {
        return UsageError("--html needs a file: its pictures are written beside it");
    }
    TReportOutputs outputs{p.Output("--text"), p.Output("--rtf"), p.Output("--pdf"),
                           p.Get("--html"), {}};
    if (sensitivity) {
        outputs.AddPages = SensitivityPagesAfterReport(eia);
    }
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
