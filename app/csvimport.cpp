// File > Import from CSV: a new, untitled assessment from a scores table.

#include "app/mainform.h"
#include "app/ornaglob.h"
#include "app/statbar.h"

#include "interchange/csv.h"
#include "model/filer.h"
#include "platform/prompt.h"
#include "platform/text.h"

#include <QFileInfo>

namespace orna
{

void TMainForm::FileImportCsv()
{
    if (CurrentEIA && !EIASaved &&
        !Prompts().Confirm(
            this, QStringLiteral("EIA is not saved. Do you want to import a new EIA?"), true)) {
        return;
    }
    const QString folder =
        CurrentFileName.isEmpty() ? QString() : QFileInfo(CurrentFileName).absolutePath();
    const QString path =
        Prompts().OpenFileName(this, QStringLiteral("Import EIA from CSV"),
                               QStringLiteral("CSV (*.csv);;All files (*)"), folder);
    if (path.isEmpty()) {
        return;
    }
    // Whatever goes wrong leaves the open assessment, its file and its state as they were.
    const QString name = QFileInfo(path).fileName();
    std::string bytes;
    std::string fault;
    if (!ReadWholeFile(ToFileName(path), bytes, &fault)) {
        Prompts().Error(this, fault.empty() ? QStringLiteral("Cannot read ") + name
                                            : QString::fromStdString(fault));
        return;
    }
    auto eia = std::make_unique<TEIA>();
    if (const TResult read = ReadScoresCsv(bytes, *eia, name.toStdString()); !read) {
        Prompts().Error(this, QString::fromStdString(read.Message()));
        return;
    }
    // The import is new work: it has no file of its own, so Save asks for a name and
    // leaving the program asks about it.
    CloseChildWindows();
    CurrentEIA = std::move(eia);
    CurrentFileName.clear();
    EIASaved = false;
    m_statusBar->SetPanelText(3, QString());
    int components = 0;
    for (int i = 0; i < CurrentEIA->Options.Count(); ++i) {
        components += CurrentEIA->Options.Items(i)->Components.Count();
    }
    m_statusBar->ShowHint(QStringLiteral("Imported %1 options and %2 components from %3")
                              .arg(CurrentEIA->Options.Count())
                              .arg(components)
                              .arg(name));
    UpdateMenus();
    if (UseWizard && !WizardRunning) {
        EIAWizard();
    }
}

} // namespace orna
