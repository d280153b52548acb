/*
 * Turns an assessment into child windows of the main window. A document is filled first and handed
 * over to a browse window, while the option reports built alongside it stay with MakeReport, which
 * draws the histograms and summaries from them afterwards. A second entry point shows a short
 * notice in the same kind of window.
 */
#include "app/makereport.h"

#include "app/fgraph.h"
#include "browse/browser.h"
#include "browse/contents.h"
#include "dialogs/selbarty.h"
#include "model/eiadef.h"
#include "model/shell.h"
#include "report/report.h"

#include <memory>
#include <vector>

namespace orna
{

namespace
{

/// Shows Document in an "ORNA report" child window of Owner.
void ShowReportWindow(std::unique_ptr<THuxContents> Document, QWidget* Owner, const QIcon& Icon)
{
    auto* browser = new THuxBrowser(Owner);
    browser->FormStyle = fsMDIChild;
    browser->OkButton = false;
    browser->PrintButton = false;
    browser->Caption = QStringLiteral("ORNA report");
    browser->Icon = Icon;
    browser->ShowDocument(std::move(Document));
    RegisterActiveChild(QStringLiteral("ORNA report"));
}

} // namespace

void MakeReport(const TEIA& EIA, const std::string& FileName, QWidget* Owner, const QIcon& Icon)
{
    auto document = std::make_unique<THuxContents>();
    SetupReportPage(*document, FileName);

    // With 4 options the gauge gets 9 steps; the loop below takes one per report and the summaries
    // take the last.
    ProgressStart(2 * EIA.Options.Count() + 1);
    // The gauge goes away however the run ends.
    struct TProgressGuard {
        ~TProgressGuard() { ProgressEnd(); }
    } progress;

    std::vector<std::unique_ptr<TOptionReport>> reports;
    AddOptionReports(EIA, *document, reports, true);

    // The move leaves document null, so all text must be in it by now.
    ShowReportWindow(std::move(document), Owner, Icon);

    TSelectGraphTypeDlg dialog(Owner);
    dialog.exec();
    // The result of exec is not looked at: histograms follow however the dialog ends, and a
    // negative index becomes graph type 0.
    const auto graphType = static_cast<TGraphType>(dialog.ItemIndex() < 0 ? 0 : dialog.ItemIndex());
    for (const std::unique_ptr<TOptionReport>& report : reports) {
        ShowHistogram(*report, graphType, Owner);
        ProgressStep();
    }

    ShowOptionSummaries(EIA, reports, Owner);
    ProgressStep();
}

void ShowNotFilledNotice(const TEIA& EIA, QWidget* Owner, const QIcon& Icon)
{
    auto document = std::make_unique<THuxContents>();
    document->AddText("The ORNA matrix is not filled");
    document->AddText("Press EIA|Wizard in then menu to edit the EIA");
    document->AddText(NotFilledDetail(EIA));
    ShowReportWindow(std::move(document), Owner, Icon);
}

} // namespace orna
