#pragma once

#include "dialogs/pagedlg.h"

#include <memory>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace orna
{

class TTextToolBar;

/**
 * Edits one component or, in new mode, creates one component after another: "Save
 * component" places it in Option's list with AddSorted and leaves the dialog open.
 */
class TEditCompDlg : public TPageDialog
{
    Q_OBJECT

public:
    explicit TEditCompDlg(TEIA& EIA, QWidget* Parent = nullptr);
    ~TEditCompDlg() override;

    bool EditMode = false;
    /// The option whose list receives new components.
    TOption* Option = nullptr;
    /// The component edited (edit mode); in new mode the pending one, not yet added.
    TComponent* Component = nullptr;
    /// Where the caller wants the window's top edge on the screen; -1 leaves it centred.
    int Top = -1;

    /// The type's code and one more than the option's components of that type.
    QString DefaultCode() const;
    void StoreFields();
    /// The type chosen in the radio group.
    TCompType SelectedType() const;

    TTextToolBar* ToolBar;
    QLineEdit* edTitle;
    QLineEdit* edCode;
    QPlainTextEdit* mmDescription;
    QGroupBox* rgType;
    QRadioButton* rbType[4];
    QPushButton* btnHelp;
    QPushButton* btnClose;
    QPushButton* btnSave;

    void setVisible(bool Visible) override;

protected:
    void Prepare() override;
    void Store() override;
    bool HoldsChanges() const override;

private:
    void TypeChosen();
    void Save();
    void NewPending(TCompType Type);
    void SelectType(int Type);
    QButtonGroup* m_types;
    std::unique_ptr<TComponent> m_pending;
    /// The fields as filled for the component on show, or cleared for the next new one.
    TFieldsShown m_shown;
    int m_shownType = -1;
};

} // namespace orna
