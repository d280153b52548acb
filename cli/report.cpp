// report: the report document of an assessment as text, RTF, PDF or HTML.

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/guiapp.h"

#include "browse/contents.h"
#include "browse/huxprint.h"
#include "browse/writers.h"
#include "model/cp1252.h"
#include "report/export.h"
#include "report/graphs.h"
#include "report/report.h"
#include "sensitivity/sensitivityreport.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace orna::cli {

// Loads one assessment, refuses it if its matrix has gaps, then writes each output asked for in
// turn: text, RTF, PDF, HTML. The first failure ends the command, and outputs already written
// stay.
int CmdReport(const Args& A)
{
    // --sensitivity is a flag, which the option parser does not take.
    Args args = A;
    const auto flag = std::find(args.begin(), args.end(), "--sensitivity");
    const bool sensitivity = flag != args.end();
    if (sensitivity) {
        // One occurrence is removed, so a second search that still finds the flag means it was
        // given twice.
        args.erase(flag);
        if (std::find(args.begin(), args.end(), "--sensitivity") != args.end()) {
            return UsageError("option --sensitivity given twice");
        }
    }
    ParsedArgs p;
    TEIA eia;
    if (const int rc = ParseAndLoad(args, {"--pdf", "--rtf", "--text", "--html"}, "report", p, eia);
        rc != exitOk) {
        return rc;
    }
    if (!eia.MatrixFilled()) {
        std::cerr << "The ORNA matrix is not filled\n";
        return exitNotFilled;
    }
    EnsureGuiApplication();
    // The path is made absolute and tidied, so "x/../dam.orn" run in /work becomes
    // "/work/dam.orn".
    const std::string path = std::filesystem::absolute(p.Positional[0]).lexically_normal().string();
    std::unique_ptr<THuxContents> document = BuildReportDocument(eia, path);
    // The pages must be added before any text or RTF is taken from the document.
    if (sensitivity) {
        AddSensitivityPages(eia, *document, true);
    }

    const auto text = p.Get("--text");
    const auto rtf = p.Get("--rtf");
    const auto pdf = p.Get("--pdf");
    const auto html = p.Get("--html");
    // With no output option the text goes to stdout.
    if (!text && !rtf && !pdf && !html) {
        std::cout << Cp1252ToUtf8(PlainClipboardText(DocumentText(*document)));
        return exitOk;
    }
    // Text is converted from code page 1252 to UTF-8 on its way out, while the RTF below is
    // written unconverted.
    if (text && !WriteOutput(*text, Cp1252ToUtf8(PlainClipboardText(DocumentText(*document))))) {
        return exitBadInput;
    }
    if (rtf && !WriteOutput(*rtf, RTFClipboardText(DocumentRTF(*document)))) {
        return exitBadInput;
    }
    // Paper and HTML get the export form: each option's histogram after its tables.
    std::string error;
    // The exports start from the assessment, not from the document built above, so sensitivity has
    // to be chosen again here. The bool before error is false for PDF and true for HTML.
    if (pdf && !(sensitivity ? ExportReportWithSensitivity(eia, path, *pdf, gtColor, false, error)
                             : ExportReportPDF(eia, path, *pdf, gtColor, error))) {
        std::cerr << error << "\n";
        return exitBadInput;
    }
    if (html && !(sensitivity ? ExportReportWithSensitivity(eia, path, *html, gtColor, true, error)
                              : ExportReportHTML(eia, path, *html, gtColor, error))) {
        std::cerr << error << "\n";
        return exitBadInput;
    }
    return exitOk;
}

} // namespace orna::cli
