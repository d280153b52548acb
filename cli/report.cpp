// report: the report document of an assessment as text, RTF, PDF or HTML.

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/guiapp.h"

#include "browse/contents.h"
#include "report/export.h"
#include "report/graphs.h"
#include "report/report.h"

#include <filesystem>
#include <iostream>

namespace orna::cli {

int CmdReport(const Args& A)
{
    ParsedArgs p;
    TEIA eia;
    if (const int rc = ParseAndLoad(A, {"--pdf", "--rtf", "--text", "--html"}, "report", p, eia);
        rc != exitOk) {
        return rc;
    }
    if (!eia.MatrixFilled()) {
        std::cerr << "The ORNA matrix is not filled\n";
        return exitNotFilled;
    }
    EnsureGuiApplication();
    const std::string path = std::filesystem::absolute(p.Positional[0]).lexically_normal().string();

    const TReportOutputs outputs{p.Get("--text"), p.Get("--rtf"), p.Get("--pdf"), p.Get("--html")};
    if (!outputs.Text && !outputs.Rtf && !outputs.Pdf && !outputs.Html) {
        std::cout << ReportPlainText(*BuildReportDocument(eia, path));
        return exitOk;
    }
    // Each form builds only the document it takes: paper and HTML get the export form,
    // with each option's histogram after its tables.
    std::string error;
    if (!WriteReportOutputs(eia, path, outputs, gtColor, error)) {
        std::cerr << error << "\n";
        return exitBadInput;
    }
    return exitOk;
}

} // namespace orna::cli
