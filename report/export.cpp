/*
 * Turns an assessment into report files: plain text, RTF, PDF and HTML with GIF pictures. Text and
 * RTF are made from one shared report document, while PDF and HTML each get an export document
 * that also carries the graphs. WriteReportOutputs runs the forms in turn and stops at the first
 * failure; ExportReport builds one export document, lets the caller append pages, and hands it to
 * the writer that suits its graphs. Failures travel back as TResult, and exceptions thrown while
 * the HTML is being made are converted to it.
 */
#include "report/export.h"

#include "browse/contents.h"
#include "browse/huxprint.h"
#include "browse/picture.h"
#include "browse/writers.h"
#include "model/cp1252.h"
#include "model/eiadef.h"
#include "model/safesave.h"
#include "platform/text.h"
#include "report/report.h"

#include <QFile>

#include <filesystem>
#include <vector>

namespace orna
{

std::unique_ptr<THuxContents> BuildExportDocument(const TEIA& Eia, const std::string& FileName,
                                                  TGraphType GraphType, TExportGraphs Graphs)
{
    // Counts the build under the kind of graphs asked for, so PDF and HTML builds can be told
    // apart.
    ++(Graphs == egPictures ? DocumentBuilds().ExportPictures : DocumentBuilds().ExportDrawings);
    auto document = std::make_unique<THuxContents>();
    SetupReportPage(*document, FileName);
    // WritePDFFile takes the PDF's title from here, so an assessment without a title still gives a
    // named file.
    document->PrintTitle = Eia.Title.str().empty() ? std::string("ORNA report") : Eia.Title.str();
    // The loop of AddOptionReports, with the histogram after each option's tables.
    const int n = Eia.Options.Count();
    for (int i = 0; i < n; ++i) {
        const TOption& option = *Eia.Options.Items(i);
        TOptionReport report(option);
        report.AddTables(*document);
        report.AddSummary(*document);
        document->AddObject(HistogramObject(option, GraphType, Graphs));
        // Breaks go only between options, because each summary below brings its own break before
        // it. With three options there are two breaks here.
        if (i + 1 < n) {
            document->PageBreak();
        }
    }
    for (std::unique_ptr<THuxBrowseObject>& summary : SummaryObjects(Eia, GraphType, Graphs)) {
        document->PageBreak();
        document->AddObject(std::move(summary));
    }
    return document;
}

TResult WriteHTMLFile(THuxContents& Document, const std::string& HtmlPath)
{
    namespace fs = std::filesystem;
    if (WritesToDescriptor(HtmlPath)) {
        return TResult::Failure("Cannot write " + HtmlPath +
                                ": the pictures of a page are written beside it, in a folder");
    }
    // Through a link the pictures go beside the file it names, where the page finds them.
    const fs::path target(SaveTarget(HtmlPath));
    // A bare name such as "page.html" has an empty parent path, which would fail the folder test
    // below; "." stands for the current folder.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    // Checked first, so no picture file is written for an HTML file that cannot be.
    if (target.filename().empty() || fs::is_directory(target, ec)) {
        return TResult::Failure("Cannot write " + HtmlPath + ": it is a folder");
    }
    if (!fs::is_directory(folder, ec)) {
        return TResult::Failure("Cannot write " + HtmlPath + ": the folder does not exist");
    }
    // The pictures wait under temporary names until the page is written: an export
    // that fails or is killed leaves no picture the page does not show, and the next
    // export removes what a killed one left.
    const std::string base = GifBaseName(target.filename().string());
    // Matches only the base name, at least one digit and ".gif". With base "report",
    // "report12.gif" matches, but "report.gif" and "reportA.gif" do not. The size test stands
    // before substr so that the length subtraction cannot wrap below zero.
    RemoveLeftoverSaves(folder.string(), [&base](std::string_view Name) {
        return Name.starts_with(base) && Name.ends_with(".gif") && Name.size() > base.size() + 4 &&
               Name.substr(base.size(), Name.size() - base.size() - 4)
                       .find_first_not_of("0123456789") == std::string_view::npos;
    });
    std::vector<TStagedFile> pictures;
    THTMLWriter html(target.string());
    // The callback returns nothing, so a picture that cannot be staged is reported by throwing;
    // the handler around DocumentHTML turns that into a failed result. The staged files are kept
    // in the vector, which must outlive the page's own save.
    html.GifWriter = [&pictures](const QImage& Bitmap, const std::string& Path) {
        const std::string bytes = GifPictureBytes(Bitmap);
        TStagedFile staged;
        if (const std::error_code ec = StageFile(
                Path, [&bytes](int Fd) { return WriteAll(Fd, bytes); }, staged)) {
            throw std::runtime_error("Cannot write " + Path + ": " + ec.message());
        }
        pictures.push_back(std::move(staged));
    };
    try {
        DocumentHTML(Document, html);
    } catch (const std::exception& e) {
        return TResult::Failure(e.what());
    }
    // The page is saved before any picture is committed, so a failed save returns while the
    // pictures still have their temporary names.
    if (const std::error_code saved = SaveFileAtomically(target.string(), html.Text())) {
        return TResult::Failure("Cannot write " + HtmlPath + ": " + saved.message());
    }
    for (TStagedFile& picture : pictures) {
        if (const std::error_code ec = picture.Commit()) {
            return TResult::Failure("Cannot write the pictures of " + HtmlPath + ": " +
                                    ec.message());
        }
    }
    return {};
}

TResult WritePDFFile(THuxContents& Document, const std::string& PdfPath)
{
    // The printer only borrows the document, through a plain pointer, for the length of this call.
    THuxPrinter printer;
    printer.Document = &Document;
    // The file's title is the whole assessment title, not the print job's short one.
    if (!printer.WritePdf(FromFileName(PdfPath), ToQString(Document.PrintTitle))) {
        return TResult::Failure("Cannot write " + PdfPath + ": " +
                                printer.ErrorString.toStdString());
    }
    return {};
}

std::string ReportPlainText(THuxContents& Document)
{
    // The clipboard form is in code page 1252, so the conversion to UTF-8 has to come last.
    return Cp1252ToUtf8(PlainClipboardText(DocumentText(Document)));
}

TResult WriteReportOutputs(const TEIA& Eia, const std::string& FileName,
                           const TReportOutputs& Outputs, TGraphType GraphType)
{
    // The text and the RTF share the report document; paper and HTML have their own.
    std::unique_ptr<THuxContents> report;
    // Writes one form of the shared document. A missing path counts as success and builds nothing;
    // otherwise the first form that needs the document builds it and later forms reuse it.
    // AddPages runs inside that first build, since running it for each form would append the pages
    // twice when both text and RTF are wanted.
    auto write = [&](const std::optional<std::string>& Path, auto Form) -> TResult {
        if (!Path) {
            return {};
        }
        if (!report) {
            report = BuildReportDocument(Eia, FileName);
            if (Outputs.AddPages) {
                Outputs.AddPages(*report);
            }
        }
        if (const std::error_code ec = SaveFileAtomically(*Path, Form(*report))) {
            return TResult::Failure("Cannot write " + *Path + ": " + ec.message());
        }
        return {};
    };
    if (TResult text = write(Outputs.Text, ReportPlainText); !text) {
        return text;
    }
    if (TResult rtf =
            write(Outputs.Rtf,
                  [](THuxContents& Document) { return RTFClipboardText(DocumentRTF(Document)); });
        !rtf) {
        return rtf;
    }
    // Not held while the export documents are built.
    report.reset();
    if (Outputs.Pdf) {
        if (TResult pdf =
                ExportReport(Eia, FileName, *Outputs.Pdf, GraphType, egDrawings, Outputs.AddPages);
            !pdf) {
            return pdf;
        }
    }
    if (Outputs.Html) {
        return ExportReport(Eia, FileName, *Outputs.Html, GraphType, egPictures, Outputs.AddPages);
    }
    return {};
}

TResult ExportReport(const TEIA& Eia, const std::string& FileName, const std::string& OutPath,
                     TGraphType GraphType, TExportGraphs Graphs, const TAddPages& AddPages)
{
    const std::unique_ptr<THuxContents> document =
        BuildExportDocument(Eia, FileName, GraphType, Graphs);
    if (AddPages) {
        AddPages(*document);
    }
    // Graphs decides both what the document holds and which writer gets it: pictures go to HTML,
    // drawings to PDF.
    return Graphs == egPictures ? WriteHTMLFile(*document, OutPath)
                                : WritePDFFile(*document, OutPath);
}

TResult ExportReportHTML(const TEIA& Eia, const std::string& FileName, const std::string& HtmlPath,
                         TGraphType GraphType)
{
    return ExportReport(Eia, FileName, HtmlPath, GraphType, egPictures, {});
}

TResult ExportReportPDF(const TEIA& Eia, const std::string& FileName, const std::string& PdfPath,
                        TGraphType GraphType)
{
    return ExportReport(Eia, FileName, PdfPath, GraphType, egDrawings, {});
}

} // namespace orna
