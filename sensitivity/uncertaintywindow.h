#pragma once

#include "browse/bform.h"
#include "report/export.h"
#include "sensitivity/uncertainty.h"

#include <QIcon>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace orna
{

class TEIA;

/**
 * The uncertainty window: the uncertainty pages of the open assessment, with the spread,
 * runs and seed they were made with and the panel files beside it above them. It prints,
 * copies and exports as the report window does, and follows the open assessment: Follow
 * rebuilds it for an edited or replaced assessment, or closes it when the assessment is
 * gone, not fully scored, or no longer matches the panel.
 */
class TUncertaintyForm : public THuxBrowseForm
{
    Q_OBJECT

public:
    explicit TUncertaintyForm(QWidget* Parent = nullptr);
    ~TUncertaintyForm() override;

    /// Shows the pages of Eia (fully scored); the footer names FileName.
    void ShowFor(const TEIA& Eia, const std::string& FileName);
    /// Called whenever the open assessment may have changed; Eia is null when none is open.
    void Follow(const TEIA* Eia, const std::string& FileName);

    /// Loads a panel file and checks it against the assessment; a refusal is shown in a
    /// message box and leaves the list as it was. The pages are made again on success.
    bool AddPanelFile(const QString& Path);
    void RemovePanelFile(int Row);
    /// Makes the pages again with the settings shown; false (with a message) for a seed
    /// that is not a whole number.
    bool Rebuild();

    /// The files of the panel in order, the open assessment first.
    std::vector<const TEIA*> Panel() const;
    QStringList PanelFiles() const { return m_paths; }
    /// The settings the pages were last made with.
    const TUncertaintySettings& Settings() const { return m_settings; }
    /// The pages as the export puts them after the report.
    TAddPages PagesAfterReport() const;

    QSpinBox* SpreadBox = nullptr;
    QSpinBox* RunsBox = nullptr;
    QLineEdit* SeedEdit = nullptr;
    QListWidget* PanelList = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* RemoveButton = nullptr;
    QPushButton* UpdateButton = nullptr;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void AskForPanelFiles();
    bool ReadSettings();

    QWidget* m_controls = nullptr;
    const TEIA* m_eia = nullptr;
    /// What the file's bytes of the assessment shown hash to, so an edit is seen.
    std::size_t m_bytesHash = 0;
    std::string m_fileName;
    std::vector<std::unique_ptr<TEIA>> m_panel;
    QStringList m_paths;
    TUncertaintySettings m_settings;
};

/**
 * Shows the uncertainty window for Eia, which must be fully scored, registered in the
 * window list as UncertaintyCaption. Owner is the main window.
 */
TUncertaintyForm* ShowUncertainty(const TEIA& Eia, const std::string& FileName, QWidget* Owner,
                                  const QIcon& Icon = {});

/**
 * Reads Path as a panel file of First (named FirstName); null with the refusal in Error
 * (the reader's message, or the first difference naming both files, the option and the
 * component).
 */
std::unique_ptr<TEIA> ReadPanelFile(const TEIA& First, const std::string& FirstName,
                                    const QString& Path, std::string& Error);

} // namespace orna
