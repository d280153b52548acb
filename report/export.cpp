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
                                                  int GraphType, TExportGraphs Graphs)
{
    ++(Graphs == egPictures ? DocumentBuilds().ExportPictures : DocumentBuilds().ExportDrawings);
    auto document = std::make_unique<THuxContents>();
    SetupReportPage(*document, FileName);
    document->PrintTitle = Eia.Title.str().empty() ? std::string("ORNA report") : Eia.Title.str();
    // The loop of AddOptionReports, with the histogram after each option's tables.
    const int n = Eia.Options.Count();
    for (int i = 0; i < n; ++i) {
        const TOption& option = *Eia.Options.Items(i);
        TOptionReport report(option);
        report.AddTables(*document);
        report.AddSummary(*document);
        document->AddObject(HistogramObject(option, GraphType, Graphs));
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

bool WriteHTMLFile(THuxContents& Document, const std::string& HtmlPath, std::string& Error)
{
    namespace fs = std::filesystem;
    // Through a link the pictures go beside the file it names, where the page finds them.
    const fs::path target(SaveTarget(HtmlPath));
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    // Checked first, so no picture file is written for an HTML file that cannot be.
    if (target.filename().empty() || fs::is_directory(target, ec)) {
        Error = "Cannot write " + HtmlPath + ": it is a folder";
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        Error = "Cannot write " + HtmlPath + ": the folder does not exist";
        return false;
    }
    // The pictures wait under temporary names until the page is written: an export
    // that fails or is killed leaves no picture the page does not show, and the next
    // export removes what a killed one left.
    const std::string base = GifBaseName(target.filename().string());
    RemoveLeftoverSaves(folder.string(), [&base](std::string_view Name) {
        return Name.starts_with(base) && Name.ends_with(".gif") &&
               Name.size() > base.size() + 4 &&
               Name.substr(base.size(), Name.size() - base.size() - 4)
                       .find_first_not_of("0123456789") == std::string_view::npos;
    });
    std::vector<TStagedFile> pictures;
    THTMLWriter html(target.string());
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
        Error = e.what();
        return false;
    }
    if (const std::error_code saved = SaveFileAtomically(target.string(), html.Text())) {
        Error = "Cannot write " + HtmlPath + ": " + saved.message();
        return false;
    }
    for (TStagedFile& picture : pictures) {
        if (const std::error_code ec = picture.Commit()) {
            Error = "Cannot write the pictures of " + HtmlPath + ": " + ec.message();
            return false;
        }
    }
    return true;
}

bool WritePDFFile(THuxContents& Document, const std::string& PdfPath, std::string& Error)
{
    THuxPrinter printer;
    printer.Document = &Document;
    // The file's title is the whole assessment title, not the print job's short one.
    if (!printer.WritePdf(FromFileName(PdfPath), ToQString(Document.PrintTitle))) {
        Error = "Cannot write " + PdfPath + ": " + printer.ErrorString.toStdString();
        return false;
    }
    return true;
}

std::string ReportPlainText(THuxContents& Document)
{
    return Cp1252ToUtf8(PlainClipboardText(DocumentText(Document)));
}

bool WriteReportOutputs(const TEIA& Eia, const std::string& FileName, const TReportOutputs& Outputs,
                        int GraphType, std::string& Error)
{
    // The text and the RTF share the report document; paper and HTML have their own.
    std::unique_ptr<THuxContents> report;
    auto write = [&](const std::optional<std::string>& Path, auto Form) {
        if (!Path) {
            return true;
        }
        if (!report) {
            report = BuildReportDocument(Eia, FileName);
            if (Outputs.AddPages) {
                Outputs.AddPages(*report);
            }
        }
        if (const std::error_code ec = SaveFileAtomically(*Path, Form(*report))) {
            Error = "Cannot write " + *Path + ": " + ec.message();
            return false;
        }
        return true;
    };
    const bool written =
        write(Outputs.Text, ReportPlainText) && write(Outputs.Rtf, [](THuxContents& Document) {
            return RTFClipboardText(DocumentRTF(Document));
        });
    // Not held while the export documents are built.
    report.reset();
    return written &&
           (!Outputs.Pdf ||
            ExportReport(Eia, FileName, *Outputs.Pdf, GraphType, egDrawings, Outputs.AddPages, Error)) &&
           (!Outputs.Html ||
            ExportReport(Eia, FileName, *Outputs.Html, GraphType, egPictures, Outputs.AddPages, Error));
}

bool ExportReport(const TEIA& Eia, const std::string& FileName, const std::string& OutPath,
                  int GraphType, TExportGraphs Graphs, const TAddPages& AddPages,
                  std::string& Error)
{
    const std::unique_ptr<THuxContents> document =
        BuildExportDocument(Eia, FileName, GraphType, Graphs);
    if (AddPages) {
        AddPages(*document);
    }
    return Graphs == egPictures ? WriteHTMLFile(*document, OutPath, Error)
                                : WritePDFFile(*document, OutPath, Error);
}

bool ExportReportHTML(const TEIA& Eia, const std::string& FileName, const std::string& HtmlPath,
                      int GraphType, std::string& Error)
{
    return ExportReport(Eia, FileName, HtmlPath, GraphType, egPictures, {}, Error);
}

bool ExportReportPDF(const TEIA& Eia, const std::string& FileName, const std::string& PdfPath,
                     int GraphType, std::string& Error)
{
    return ExportReport(Eia, FileName, PdfPath, GraphType, egDrawings, {}, Error);
}

} // namespace orna
