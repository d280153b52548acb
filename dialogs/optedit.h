#pragma once

#include "dialogs/pagedlg.h"

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orna
{

class TTextToolBar;

/**
 * Edits one option or, in new mode, creates one option after another: "Save option"
 * adds the option and leaves the dialog open for the next.
 */
class TEditOptionDlg : public TPageDialog
{
    Q_OBJECT

public:
    explicit TEditOptionDlg(TEIA& EIA, QWidget* Parent = nullptr);
    ~TEditOptionDlg() override;

    /// True to edit Option, false to create new options.
    bool EditMode = false;
    /// The option edited (edit mode); in new mode the pending option, not yet added.
    TOption* Option = nullptr;

    /// "OP" and one more than the number of options.
    QString DefaultCode() const;
    void StoreFields();

    TTextToolBar* ToolBar;
    QLineEdit* edTitle;
    QLineEdit* edCode;
    QPlainTextEdit* mmDescription;
    QPushButton* btnHelp;
    QPushButton* btnClose;
    QPushButton* btnSave;

protected:
    void Prepare() override;
    void Store() override;
    bool HoldsChanges() const override;

private:
    void Save();
    void NewPending();
    std::unique_ptr<TOption> m_pending;
    /// The fields as filled for the option on show, or cleared for the next new one.
    TFieldsShown m_shown;
};

} // namespace orna
