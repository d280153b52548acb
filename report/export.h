#pragma once

#include "model/barcolors.h"
#include "model/result.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orna
{

class TDrawWindow;
class TEIA;
class THuxBrowseObject;
class TGraphWindow;
class THuxContents;
class TOption;

/// How the export document carries each option's histogram.
enum TExportGraphs {
    egDrawings, ///< embedded drawings, for paper and PDF
    egPictures  ///< pictures of the drawings, for HTML, where they become GIF files
};

/// The histogram of an option as the export embeds it: fitted to the area its panels
/// use, so it prints at true size within the page width.
std::unique_ptr<TGraphWindow> MakeEmbeddedHistogram(const TOption& Option, TGraphType GraphType);

/// The option summary pages of Eia as the export embeds them: the graphs of the summary
/// windows, moved to the left so that they fit the histogram's area.
std::vector<std::unique_ptr<TGraphWindow>> MakeEmbeddedSummaries(const TEIA& Eia,
                                                                 TGraphType GraphType);

/// The histogram of an option as a document object: an embedded drawing, or a picture of it.
std::unique_ptr<THuxBrowseObject> HistogramObject(const TOption& Option, TGraphType GraphType,
                                                  TExportGraphs Graphs);
/// The option summary pages of Eia as document objects, in page order.
std::vector<std::unique_ptr<THuxBrowseObject>> SummaryObjects(const TEIA& Eia, TGraphType GraphType,
                                                              TExportGraphs Graphs);

/**
 * The export form of the report of Eia: the report document (page set-up, every
 * option's tables and summary, page breaks between options) with each option's
 * histogram after its tables, and after the last option the option summaries, a page
 * each, as the summary windows show them. The footer names FileName; the title is Eia's.
 */
std::unique_ptr<THuxContents> BuildExportDocument(const TEIA& Eia, const std::string& FileName,
                                                  TGraphType GraphType = gtColor,
                                                  TExportGraphs Graphs = egDrawings);

/// A drawing painted at its print size on the screen, on its background and without
/// smoothed text, so that the picture keeps the few colours of the drawing.
QImage DrawingBitmap(TDrawWindow& Drawing);
/// The same painted in Reuse (made anew only when its size is not the drawing's), which
/// it returns a shallow copy of.
QImage DrawingBitmap(TDrawWindow& Drawing, QImage& Reuse);

/**
 * Writes a bitmap as a GIF file, the HTML writer's GIF writer: transparency is put on
 * white, a bitmap of more than 256 colours is reduced to 256, a one-colour bitmap gets a
 * second (unused) entry. Throws std::runtime_error naming the file when it cannot be
 * written; an old file of that name is then left as it was.
 */
void WriteGifPicture(const QImage& Bitmap, const std::string& FileName);

/// The bytes of the GIF file WriteGifPicture writes; throws std::runtime_error when the
/// bitmap cannot be one.
std::string GifPictureBytes(const QImage& Bitmap);

/**
 * Writes Document as the HTML file HtmlPath with its pictures as GIF files beside it,
 * named after the HTML file. Fails naming the file when the HTML file or a picture cannot
 * be written; the HTML file is then not written.
 */
TResult WriteHTMLFile(THuxContents& Document, const std::string& HtmlPath);

/// Writes Document as a PDF file through the printing adaptor.
TResult WritePDFFile(THuxContents& Document, const std::string& PdfPath);

/// Pages a caller appends to a report document after the report's own.
using TAddPages = std::function<void(THuxContents&)>;

/**
 * The export form of the report of Eia (fully scored), with AddPages' pages after it if
 * given, written as HTML with GIF pictures (egPictures) or as PDF with drawings.
 */
TResult ExportReport(const TEIA& Eia, const std::string& FileName, const std::string& OutPath,
                     TGraphType GraphType, TExportGraphs Graphs, const TAddPages& AddPages);

/// The export commands: the report of Eia (fully scored) as HTML with its histograms as
/// GIF pictures, or as PDF with them as drawings. The footer names FileName.
TResult ExportReportHTML(const TEIA& Eia, const std::string& FileName, const std::string& HtmlPath,
                         TGraphType GraphType);
TResult ExportReportPDF(const TEIA& Eia, const std::string& FileName, const std::string& PdfPath,
                        TGraphType GraphType);

/// The plain text of Document as the clipboard gets it, in UTF-8 with CR LF line ends.
std::string ReportPlainText(THuxContents& Document);

/// Where one run writes each form of the report; a form without a path is not written.
struct TReportOutputs {
    std::optional<std::string> Text; ///< ReportPlainText of the report document
    std::optional<std::string> Rtf;  ///< the report document's RTF, as the clipboard gets it
    std::optional<std::string> Pdf;  ///< the export form with drawings
    std::optional<std::string> Html; ///< the export form with GIF pictures beside it
    TAddPages AddPages;              ///< appended to every form's document when set
};

/**
 * Writes the forms of the report of Eia (fully scored) that Outputs names, in the order
 * text, RTF, PDF, HTML, and builds only the documents they take: the report document once
 * for the text and the RTF, each export document for its own form. The footer names
 * FileName. Fails at the first form that cannot be written; the forms after it are not
 * written.
 */
TResult WriteReportOutputs(const TEIA& Eia, const std::string& FileName,
                           const TReportOutputs& Outputs, TGraphType GraphType);

} // namespace orna
