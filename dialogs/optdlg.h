#pragma once

#include "dialogs/pagedlg.h"

class QListWidget;
class QPushButton;

namespace orna
{

/// The options of the assessment, with insert, edit and delete; page 2 of the wizard.
class TOptionDlg : public TPageDialog
{
    Q_OBJECT

public:
    explicit TOptionDlg(TEIA& EIA, QWidget* Parent = nullptr);

    /// The list position selected when the dialog closed, -1 for none.
    int SelectedOption = -1;

    /// Refills the list, keeping the selected position where it still exists.
    void FillList();
    void UpdateButtons();

    QListWidget* lbNames;
    QPushButton* btnInsert;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    QPushButton* btnHelp;
    QPushButton* btnCancel;
    QPushButton* btnBack;
    QPushButton* btnNext;
    QPushButton* btnFinish;

public slots:
    void InsertOption();
    void EditOption();
    void DeleteOption();

protected:
    void Prepare() override;
    void Activated() override;
    void Store() override;
    bool HoldsChanges() const override { return m_changed; }

private:
    int Selected() const;
    /// An option was added, saved or deleted since the dialog opened.
    bool m_changed = false;
};

} // namespace orna
