// EIA -> Uncertainty... and EIA -> Panel consensus...: the analysis room's window and the
// consensus of a panel of assessors' files.

#include "app/icons.h"
#include "app/mainform.h"
#include "app/ornaglob.h"
#include "app/statbar.h"

#include "platform/prompt.h"
#include "platform/text.h"
#include "sensitivity/panel.h"
#include "sensitivity/uncertaintywindow.h"

#include <QFileInfo>

namespace orna
{

void TMainForm::EIAUncertainty()
{
    if (!CurrentEIA) {
        return;
    }
    if (!CurrentEIA->MatrixFilled()) {
        // The report's own notice, shown as the report shows it.
        EIAMakeReport();
        return;
    }
    if (m_uncertainty) {
        BringToFront(m_uncertainty);
        return;
    }
    try {
        m_uncertainty =
            ShowUncertainty(*CurrentEIA, FromQStringLossy(CurrentFileName), this, AppIcon());
    } catch (const std::exception& error) {
        Prompts().Error(this, QString::fromLocal8Bit(error.what()));
    }
}

void TMainForm::EIAPanelConsensus()
{
    if (!CurrentEIA) {
        return;
    }
    const QStringList files = Prompts().OpenFileNames(
        this, QStringLiteral("Panel consensus: the other assessors' files"),
        QStringLiteral("ORNA files (*.orn);;All files (*)"),
        CurrentFileName.isEmpty() ? QString() : QFileInfo(CurrentFileName).absolutePath());
    if (files.isEmpty()) {
        return;
    }
    std::vector<std::unique_ptr<TEIA>> others;
    std::vector<const TEIA*> panel{CurrentEIA.get()};
    for (const QString& file : files) {
        std::string error;
        std::unique_ptr<TEIA> eia =
            ReadPanelFile(*CurrentEIA, FromQStringLossy(CurrentFileName), file, error);
        if (!eia) {
            if (!error.empty()) {
                Prompts().Error(this, QString::fromStdString(error));
            }
            return;
        }
        panel.push_back(eia.get());
        others.push_back(std::move(eia));
    }
    auto consensus = std::make_unique<TEIA>();
    PanelConsensus(panel, *consensus);
    if (!MayOpenAnother()) {
        return;
    }
    // New work with no file of its own: Save asks for a name.
    CurrentEIA = std::move(consensus);
    CurrentFileName.clear();
    EIASaved = false;
    m_statusBar->SetPanelText(3, QString());
    m_statusBar->ShowHint(QStringLiteral("The consensus of %1 assessors' files").arg(panel.size()));
    UpdateMenus();
}

} // namespace orna
