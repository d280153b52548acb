#pragma once

#include "dialogs/pagedlg.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orna
{

/**
 * The components of one option in four boxes, one per type, with insert, edit, delete
 * and copy-in from other options; page 3 of the wizard.
 */
class TCompForm : public TPageDialog
{
    Q_OBJECT

public:
    explicit TCompForm(TEIA& EIA, QWidget* Parent = nullptr);

    /// The option on display; none starts on the first option.
    TOption* CurrentOption = nullptr;

    void FillLists();
    void UpdateButtons();
    /// The selected entry's position in CurrentOption's list, or -1.
    int SelectedIndex() const;
    /// The box that lists components of a type.
    QListWidget* Box(int Type) const;

    QComboBox* cbName;
    QLineEdit* edCode;
    QListWidget* lbPC;
    QListWidget* lbSC;
    QListWidget* lbBE;
    QListWidget* lbEO;
    QPushButton* btnInsert;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    QPushButton* btnGet;
    QPushButton* btnHelp;
    QPushButton* btnCancel;
    QPushButton* btnBack;
    QPushButton* btnNext;
    QPushButton* btnFinish;

public slots:
    void InsertComponent();
    void EditComponent();
    void DeleteComponent();
    void GetComponents();

protected:
    void Prepare() override;
    void Activated() override;
    bool HoldsChanges() const override { return m_changed; }

private:
    void ChooseOption(int Index);
    void BoxSelected(QListWidget* Box);
    /// Where the component editor's top goes: just below the option drop-down.
    int EditorTop() const;
    /// A component was added, saved or deleted since the dialog opened.
    bool m_changed = false;
};

} // namespace orna
