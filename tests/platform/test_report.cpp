/*
 * Drives TReport on a QPdfWriter and checks it from three sides: its own quantities in
 * centimetres, the trace of what was placed where, and the finished PDF as pdfinfo and pdftotext
 * read it. A document runs from BeginDoc, which opens page 1, through NewPage to EndDoc, and the
 * footer, new page and header handlers are called with the report on the way. Several reports can
 * share one writer while a TPrintJob on it is alive.
 */
#include "platform/report.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orna;

namespace
{
// Waits up to 30 seconds. A tool that cannot be started yields an empty string, so a check that
// looks for text in the result fails.
QString RunTool(const QString& Tool, const QStringList& Args)
{
    QProcess p;
    p.start(Tool, Args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

TEST(Report, PageQuantitiesInCentimetres)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    TReport report(pdf);
    EXPECT_NEAR(report.PageWidth(), 21.0, 1e-6);
    EXPECT_NEAR(report.PageHeight(), 29.7, 1e-6);
    EXPECT_NEAR(report.PrintableBottom(), 28.7, 1e-6);
    const double lh = report.LineHeight();
    EXPECT_GT(lh, 0.35);
    EXPECT_LT(lh, 0.5);

    // Only whole lines count: with room for 3.5 lines LinesLeft is 3, with half a line it is 0,
    // and below the printable bottom it stays at 0 instead of going negative.
    report.SetYPos(report.PrintableBottom() - 3.5 * lh);
    EXPECT_EQ(report.LinesLeft(), 3);
    report.SetYPos(report.PrintableBottom() - 0.5 * lh);
    EXPECT_EQ(report.LinesLeft(), 0);
    report.SetYPos(report.PrintableBottom() + 1);
    EXPECT_EQ(report.LinesLeft(), 0);

    report.SetFont(TFont("Arial", 20, true));
    EXPECT_GT(report.LineHeight(), 1.8 * lh);
    EXPECT_EQ(report.Font(), TFont("Arial", 20, true));
    // Font and pen are both changed after the save, so the restore has to bring back the two of
    // them, not just the last one set.
    report.SaveState();
    report.SetFont(TFont("Arial", 8));
    report.SetPen({clRed, 3, psDot});
    report.RestoreState();
    EXPECT_EQ(report.Font(), TFont("Arial", 20, true));
    EXPECT_EQ(report.Pen(), TPen());

    report.SetOrientation(roLandscape);
    EXPECT_NEAR(report.PageWidth(), 29.7, 1e-6);
    EXPECT_EQ(report.Orientation(), roLandscape);
}

TEST(Report, TextGoesOnTheBaselineAndMovesRight)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    TReport report(pdf);
    // The trace is switched on before BeginDoc so that entry 0 is the first page and the texts
    // start at entry 1.
    report.EnableTrace();
    report.BeginDoc();
    report.GotoXY(2.0, 5.0);
    report.Print("Alpha");
    const double w = report.TextWidth("Alpha");
    EXPECT_NEAR(report.XPos(), 2.0 + w, 1e-9);
    report.Print("Beta");
    report.PrintRight("Right", 15.0);
    report.PrintCenter("Mid", 10.0);
    report.EndDoc();
    const auto& t = report.Trace();
    ASSERT_EQ(t.size(), 5u); // new page + four texts
    EXPECT_EQ(t[0].Kind, TReportTrace::rtNewPage);
    EXPECT_NEAR(t[1].X, 2.0, 1e-9);
    EXPECT_NEAR(t[1].Y, 5.0, 1e-9);
    EXPECT_NEAR(t[2].X, 2.0 + w, 1e-9);
    // The trace keeps a text's left edge, so the right edge is X plus the width, and the centre is
    // X plus half of it.
    EXPECT_NEAR(t[3].X + report.TextWidth("Right"), 15.0, 1e-9);
    EXPECT_NEAR(t[4].X + report.TextWidth("Mid") / 2, 10.0, 1e-9);
    EXPECT_GT(buffer.size(), 500);
}

TEST(Report, PagesRunFooterNewPageAndHeaderHandlersInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    std::vector<std::string> log;
    {
        // Writer and report live in an inner block, so the file is finished and closed before the
        // tools below read it.
        QPdfWriter pdf(path);
        TReport report(pdf);
        report.SetMarginTop(2.5);
        report.OnPrintHeader = [&](TReport& R) {
            log.push_back("header" + std::to_string(R.CurrentPage()));
            R.GotoXY(R.MarginLeft(), R.MarginTop());
            R.Print("Header line");
        };
        report.OnNewPage = [&](TReport& R) {
            log.push_back("new" + std::to_string(R.CurrentPage()));
        };
        report.OnPrintFooter = [&](TReport& R) {
            log.push_back("footer" + std::to_string(R.CurrentPage()));
        };
        report.BeginDoc();
        report.GotoXY(2, 10);
        report.Print("First page body");
        report.NewPage();
        EXPECT_EQ(report.CurrentPage(), 2);
        report.Print("Second page body");
        report.EndDoc();
    }
    // NewPage runs the footer while the old page is still the current one, and only then come the
    // next page's two handlers; EndDoc gives the last page its footer.
    const std::vector<std::string> expected = {"new1", "header1", "footer1",
                                               "new2", "header2", "footer2"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(
        RunTool(QStringLiteral("pdfinfo"), {path}).contains(QRegularExpression("Pages:\\s+2")));
    const QString text = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("First page body")));
    EXPECT_TRUE(text.contains(QStringLiteral("Second page body")));
    EXPECT_EQ(text.count(QStringLiteral("Header line")), 2);
}

TEST(Report, ReportsInARunningJobShareItsFileEachFromANewPage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.pdf"));
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    std::vector<int> headerPages;
    auto print = [&](const std::vector<std::string>& Pages) {
        TReport report(pdf);
        report.OnPrintHeader = [&](TReport& R) { headerPages.push_back(R.CurrentPage()); };
        report.BeginDoc();
        for (std::size_t i = 0; i < Pages.size(); ++i) {
            // BeginDoc has already opened the first page, so NewPage is needed only from the
            // second text on; calling it for the first would add a page.
            if (i > 0) {
                report.NewPage();
            }
            report.Print(Pages[i]);
        }
        report.EndDoc();
    };
    {
        // The job counts as running on this writer until the block ends. Two pages and then one
        // make a file of three.
        TPrintJob job(pdf);
        ASSERT_TRUE(job.IsActive());
        EXPECT_EQ(TPrintJob::Running(pdf), &job);
        print({"first report, page one", "first report, page two"});
        print({"second report"});
    }
    EXPECT_EQ(TPrintJob::Running(pdf), nullptr);
    // Each report numbers its own pages from 1.
    EXPECT_EQ(headerPages, (std::vector<int>{1, 2, 1}));
    EXPECT_TRUE(
        RunTool(QStringLiteral("pdfinfo"), {path}).contains(QRegularExpression("Pages:\\s+3\\b")));
    const QString last =
        RunTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-f"), QStringLiteral("3"), path, QStringLiteral("-")});
    EXPECT_TRUE(last.contains(QStringLiteral("second report")));
    EXPECT_FALSE(last.contains(QStringLiteral("page two")));
}

TEST(Report, HomeIsTheTopOfTheBody)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    TReport report(pdf);
    report.SetMarginLeft(2.0);
    // The header moves the top of the body to 4 cm, and Home goes there and to the left margin of
    // 2 cm.
    report.OnPrintHeader = [](TReport& R) { R.SetSectionTop(4.0); };
    report.BeginDoc();
    report.NewPage();
    report.Home();
    EXPECT_DOUBLE_EQ(report.XPos(), 2.0);
    EXPECT_DOUBLE_EQ(report.YPos(), 4.0);
    report.EndDoc();
}
