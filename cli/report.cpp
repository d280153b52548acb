// report: the report document of an assessment as text, RTF, PDF or HTML.

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/guiapp.h"

#include "browse/contents.h"
#include "browse/huxprint.h"
#include "browse/writers.h"
#include "model/cp1252.h"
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
    if (p.Get("--html")) {
        return UsageError("--html is not available in this build");
    }
    if (!eia.MatrixFilled()) {
        std::cerr << "The ORNA matrix is not filled\n";
        return exitNotFilled;
    }
    EnsureGuiApplication();
    const std::string path = std::filesystem::absolute(p.Positional[0]).lexically_normal().string();
    std::unique_ptr<THuxContents> document = BuildReportDocument(eia, path);

    const auto text = p.Get("--text");
    const auto rtf = p.Get("--rtf");
    const auto pdf = p.Get("--pdf");
    if (!text && !rtf && !pdf) {
        std::cout << Cp1252ToUtf8(PlainClipboardText(DocumentText(*document)));
        return exitOk;
    }
    if (text && !WriteOutput(*text, Cp1252ToUtf8(PlainClipboardText(DocumentText(*document))))) {
        return exitBadInput;
    }
    if (rtf && !WriteOutput(*rtf, RTFClipboardText(DocumentRTF(*document)))) {
        return exitBadInput;
    }
    if (pdf) {
        THuxPrinter printer;
        printer.Document = document.get();
        if (!printer.WritePdf(QString::fromStdString(*pdf))) {
            std::cerr << "Cannot write " << *pdf << ": " << printer.ErrorString.toStdString() << "\n";
            return exitBadInput;
        }
    }
    return exitOk;
}

} // namespace orna::cli
