/*
 * Turns a document into pages on a paged device. PrintContents, WritePdf and PreviewContents
 * choose the device and lead to PrintOn, which may lay the document out once on a scratch PDF to
 * learn the page count and then prints it through Run. Run ties the report to the handlers:
 * OnBeforePrint must come before BeginDoc, OnPrint walks the body, and OnPrintHeader leaves in
 * m_bodyStart the height at which OnPrint resumes after a page break. The page counters are shared
 * by both runs, so PrintOn puts them back after the counting one.
 */
#include "browse/huxprint.h"

#include "browse/browser.h"
#include "browse/contents.h"
#include "platform/devicesave.h"
#include "platform/metrics.h"
#include "platform/prompt.h"
#include "platform/text.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <cstdio>

namespace orna
{

THuxPrinter::THuxPrinter() = default;

// Page is the number to show, with FirstPageNumber already worked in; Total is used as it comes.
// With the default texts page 2 of 5 reads "Side 2", "Side 2 af 5", "2 " or "2/5", in the order of
// the cases. A format outside these four gives an empty string.
std::string THuxPrinter::PageNumberText(int Page, int Total) const
{
    const THuxContents& d = *Document;
    const std::string total = std::to_string(Total);
    switch (d.PageNumberFormat) {
    case pnfSideNr:
        return d.PageNrText1 + " " + std::to_string(Page);
    case pnfSideNrAfAntal:
        return d.PageNrText1 + " " + std::to_string(Page) + " " + d.PageNrText2 + " " + total;
    case pnfNr:
        return std::to_string(Page) + " ";
    case pnfNrAfAntal:
        return std::to_string(Page) + "/" + total;
    }
    return {};
}

void THuxPrinter::OnBeforePrint(TReport& Report)
{
    // One below the first number, because OnPrintHeader counts up before it shows the number: with
    // FirstPageNumber 1 this is 0 and the first page shows 1.
    PageCounter = Document->FirstPageNumber - 1;
    int dpi = Report.Device().logicalDpiX();
    if (auto* printer = dynamic_cast<QPrinter*>(&Report.Device())) {
        dpi = printer->resolution();
    }
    // Only exact resolutions count: 300 and 1200 dpi both end as pqMedium.
    switch (dpi) {
    case 75:
        Quality = pqDraft;
        break;
    case 150:
        Quality = pqLow;
        break;
    case 600:
        Quality = pqHigh;
        break;
    default:
        Quality = pqMedium;
        break;
    }
    bool landscape = false;
    switch (Document->PrintOrientation) {
    case proFollowPrinter:
        landscape = Report.Device().pageLayout().orientation() == QPageLayout::Landscape;
        break;
    case proLandscape:
        landscape = true;
        break;
    default:
        break;
    }
    Report.SetOrientation(landscape ? roLandscape : roPortrait);
    Title = Document->PrintTitle.substr(0, 31);
    Report.Title = Title;
}

void THuxPrinter::OnPrint(TReport& Report)
{
    THuxContents& doc = *Document;
    // The footer is measured while its own font is in force; the default font follows because the
    // body starts in it unless a FontSet comes first.
    SetReportFont(Report, doc.PageFooterFont);
    FooterHeight = LinesHeightCm(Report, doc.PageFooter);
    SetReportFont(Report, doc.DefaultFont);
    for (THuxBrowseObject* object = doc.First(); object; object = doc.Next()) {
        if (!object->FitsOnPage(Report, doc)) {
            Report.NewPage();
            Report.GotoXY(Report.MarginLeft(), m_bodyStart);
            // Asked again for the record; it prints on this page whatever it answers.
            object->FitsOnPage(Report, doc);
        }
        object->Print(Report);
    }
}

void THuxPrinter::OnPrintHeader(TReport& Report)
{
    THuxContents& doc = *Document;
    Report.SaveState();
    SetReportFont(Report, doc.PageHeaderFont);
    // The background goes down first so that the header, and later the body, are drawn over it.
    // Pixels become centimetres at the screen's scale, so the image keeps its screen size unless
    // it is stretched.
    if (!doc.BackGround.isNull()) {
        const double w = doc.BackGround.width() / ScreenPixelsPerCm;
        const double h = doc.BackGround.height() / ScreenPixelsPerCm;
        if (doc.BackGroundStretch) {
            Report.StretchDraw(Report.MarginLeft(), Report.MarginTop(),
                               Report.PageWidth() - Report.MarginRight(),
                               Report.PageHeight() - Report.MarginBottom(), doc.BackGround);
        } else if (doc.BackGroundCenter) {
            // Centred on the whole sheet, margins included: a 5 cm wide image on a 21 cm page runs
            // from 8 to 13.
            const double x = (Report.PageWidth() - w) / 2;
            const double y = (Report.PageHeight() - h) / 2;
            Report.StretchDraw(x, y, x + w, y + h, doc.BackGround);
        } else {
            Report.StretchDraw(Report.MarginLeft(), Report.MarginTop(), Report.MarginLeft() + w,
                               Report.MarginTop() + h, doc.BackGround);
        }
    }
    if (doc.InitialLeftMargin != MarginNotSet) {
        Report.SetMarginLeft(doc.InitialLeftMargin);
    }
    if (doc.InitialTopMargin != MarginNotSet) {
        Report.SetMarginTop(doc.InitialTopMargin);
    }
    const double headerHeight = LinesHeightCm(Report, doc.PageHeader);
    const double lh = Report.LineHeight();
    PrintLines(Report, doc.PageHeader, Report.MarginTop(), Report.MarginLeft());
    Report.GotoXY(Report.MarginLeft(), Report.MarginTop() + 0.5);
    ++PageCounter;
    ++m_printedPages;
    if (doc.PageNumbers) {
        SetReportFont(Report, doc.PageNumberFont);
        const bool centre =
            doc.PageNumberPosition == pnpTopCenter || doc.PageNumberPosition == pnpBottomCenter;
        const bool top =
            doc.PageNumberPosition == pnpTopRight || doc.PageNumberPosition == pnpTopCenter;
        double x = Report.PageWidth() - Report.MarginRight() - 1.0;
        if (centre) {
            x /= 2;
        }
        Report.SetYPos(top ? Report.MarginTop() : Report.PageHeight() - Report.MarginBottom());
        const std::string text = PageNumberText(PageCounter, m_total);
        if (centre) {
            Report.PrintCenter(text, x);
        } else {
            Report.PrintRight(text, x);
        }
    }
    // Both heights use the line height of the header font. With a top margin of 2, 1 cm of header
    // and lines of 0.5 the section top is 3.1 and the body starts at 3.5.
    Report.SetSectionTop(Report.MarginTop() + headerHeight + 0.2 * lh);
    m_bodyStart = Report.MarginTop() + headerHeight + lh;
    Report.GotoXY(Report.MarginLeft(), m_bodyStart);
    Report.RestoreState();
}

void THuxPrinter::OnPrintFooter(TReport& Report)
{
    THuxContents& doc = *Document;
    Report.SaveState();
    SetReportFont(Report, doc.PageFooterFont);
    const double bottom = Report.PrintableBottom();
    // Counted up from the printable bottom: with the bottom at 28.7 and 1 cm of footer the lines
    // start at 27.7.
    PrintLines(Report, doc.PageFooter, bottom - LinesHeightCm(Report, doc.PageFooter),
               Report.MarginLeft());
    Report.RestoreState();
}

bool THuxPrinter::Run(QPagedPaintDevice& Device, int Total, int* PageCount)
{
    m_total = Total;
    TReport report(Device);
    report.SetMarginLeft(MarginLeft);
    report.SetMarginRight(MarginRight);
    report.SetMarginTop(MarginTop);
    report.SetMarginBottom(MarginBottom);
    report.EnableTrace(KeepTrace && !PageCount);
    report.OnPrintHeader = [this](TReport& R) { OnPrintHeader(R); };
    report.OnPrintFooter = [this](TReport& R) { OnPrintFooter(R); };
    // Must precede BeginDoc: the orientation and the title have to be set before the device starts
    // its job.
    OnBeforePrint(report);
    if (auto* pdf = dynamic_cast<QPdfWriter*>(&Device)) {
        if (pdf->title().isEmpty()) {
            pdf->setTitle(ToQString(Title));
        }
    } else if (auto* printer = dynamic_cast<QPrinter*>(&Device);
               printer && printer->printerState() != QPrinter::Active) {
        // A job that other prints share keeps the name it started with.
        printer->setDocName(ToQString(Title));
    }
    // The body walks the document with its one cursor; the caller's place is kept.
    THuxBrowseObject* saved = Document->Current();
    report.BeginDoc();
    if (!report.Painter().isActive()) {
        ErrorString = QStringLiteral("The printer could not be started");
        return false;
    }
    OnPrint(report);
    report.EndDoc();
    // The empty body is intended: stepping is the point, and it stops with the cursor on the
    // object that was current before the run. With no current object it walks until Next returns
    // none.
    for (THuxBrowseObject* o = Document->First(); o && o != saved; o = Document->Next()) {
    }
    if (PageCount) {
        *PageCount = report.CurrentPage();
    }
    if (KeepTrace && !PageCount) {
        Trace = report.Trace();
    }
    return true;
}

bool THuxPrinter::PrintOn(QPagedPaintDevice& Device)
{
    if (!Document) {
        return false;
    }
    int total = TotalPages;
    // Counting costs a whole extra run, so it is made only when a total will be shown and the
    // caller gave none in TotalPages.
    const bool needsCount = Document->PageNumbers && TotalPages == -99 &&
                            (Document->PageNumberFormat == pnfSideNrAfAntal ||
                             Document->PageNumberFormat == pnfNrAfAntal);
    if (needsCount) {
        // A first run on a scratch device counts the pages the totals show.
        QBuffer scratch;
        scratch.open(QIODevice::WriteOnly);
        QPdfWriter counter(&scratch);
        // Same resolution and page layout as the real device, so that text is measured and pages
        // are cut alike in both runs.
        counter.setResolution(Device.logicalDpiX());
        counter.setPageLayout(Device.pageLayout());
        const int counterBefore = PageCounter;
        const int printedBefore = m_printedPages;
        if (!Run(counter, -99, &total)) {
            return false;
        }
        // The counting run gave the user no pages, so they are taken out of the counters again.
        PageCounter = counterBefore;
        m_printedPages = printedBefore;
    }
    return Run(Device, total, nullptr);
}

bool THuxPrinter::WritePdf(const QString& FileName, const QString& Title)
{
    // Printing that fails has said why in ErrorString; the file system's reasons come back.
    bool printFailed = false;
    const std::error_code error = SaveThroughDevice(ToFileName(FileName), [&](QIODevice& Out) {
        QPdfWriter pdf(&Out);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(600);
        pdf.setCreator(QStringLiteral("Orna"));
        pdf.setTitle(Title);
        printFailed = !PrintOn(pdf);
        return !printFailed;
    });
    if (error && !printFailed) {
        ErrorString = QString::fromStdString(error.message());
    }
    return !error;
}

bool THuxPrinter::PrintContents()
{
    QPrinter& printer = SystemPrinter();
    if (!PrinterReady(printer)) {
        ErrorString = QStringLiteral("No printer is installed");
        return false;
    }
    return PrintOn(printer);
}

void PreviewPages(QWidget* Parent, const std::function<void(QPrinter&)>& Paint)
{
    // The preview shows, and prints from it, what Print setup chose.
    QPrintPreviewDialog dialog(&SystemPrinter(), Parent);
    QString failure;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&Paint, &failure](QPrinter* P) {
                         // An exception must not leave Qt's paint callback: the preview
                         // stays empty and says why when it closes.
                         try {
                             Paint(*P);
                         } catch (const std::exception& Error) {
                             failure = QString::fromLocal8Bit(Error.what());
                         }
                     });
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    // exec returns when the dialog is closed, so the references to Paint and failure held by the
    // lambda stay valid for every repaint.
    dialog.exec();
    if (!failure.isEmpty()) {
        Prompts().Error(Parent, failure);
    }
}

void THuxPrinter::PreviewContents(QWidget* Parent)
{
    // The dialog may ask for the pages several times; each time is a full PrintOn, with its own
    // counting run when totals are shown.
    PreviewPages(Parent, [this](QPrinter& Printer) { PrintOn(Printer); });
}

} // namespace orna
