#pragma once

#include "platform/graphics.h"
#include "platform/report.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace orna
{

class THuxContents;

/**
 * Qt's print preview, maximised, over the printer Print setup chose, with Paint drawing
 * the pages; its Print prints them on that printer. What Paint throws is shown once the
 * preview has closed.
 */
void PreviewPages(QWidget* Parent, const std::function<void(QPrinter&)>& Paint);

/// Print quality chosen from the printer's resolution.
enum TPrintQuality { pqDraft, pqLow, pqMedium, pqHigh };

/**
 * Prints a document on pages: before the job it sets the page counter, quality,
 * orientation and title; every page gets the background, the header lines, the page
 * number and the footer; the body prints every object in turn, asking each whether
 * it fits, with at most one page break per object. Lengths are centimetres.
 */
class THuxPrinter
{
public:
    THuxPrinter();

    /// Prints Document on the printer Print setup chose. False (and ErrorString) on failure.
    bool PrintContents();
    /// Shows Document in a maximised print preview of that printer, which can print it.
    void PreviewContents(QWidget* Parent = nullptr);
    /// Writes Document as a PDF file; the previous file stays if writing fails. The
    /// file's title is Title, or the print job's title without one.
    bool WritePdf(const QString& FileName, const QString& Title = {});
    /// Prints Document on any paged device (a PDF writer, a printer).
    bool PrintOn(QPagedPaintDevice& Device);

    // The four handlers the report runs.
    void OnBeforePrint(TReport& Report);
    void OnPrint(TReport& Report);
    void OnPrintHeader(TReport& Report);
    void OnPrintFooter(TReport& Report);

    /// The page-number text for a page (Total -99: the count is not known).
    std::string PageNumberText(int Page, int Total) const;

    int CurrentPage() const { return PageCounter + 1; }
    int PrintedPages() const { return m_printedPages; }

    /// The document to print; set before every run, not owned.
    THuxContents* Document = nullptr;
    int PageCounter = 0;
    /// Total page count for the page numbers; -99 counts the pages first.
    int TotalPages = -99;
    TFont Font = TFont("TimesNewRoman", 12);
    double MarginLeft = 1.0;
    double MarginRight = 1.0;
    double MarginTop = 2.0;
    double MarginBottom = 1.0;
    TPrintQuality Quality = pqMedium;
    std::string Title;
    QString ErrorString;

    /// Keep what the last run placed where (tests look at it).
    bool KeepTrace = false;
    std::vector<TReportTrace> Trace;

private:
    bool Run(QPagedPaintDevice& Device, int Total, int* PageCount);
    int m_printedPages = 0;
    int m_total = -99;
    double m_bodyStart = 0;
};

} // namespace orna
