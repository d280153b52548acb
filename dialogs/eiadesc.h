#pragma once

#include "dialogs/pagedlg.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orna
{

class TTextToolBar;

/**
 * The assessment's title, code and description; page 1 of the wizard, where it also
 * offers to open another assessment file ("Open EIA").
 */
class TEIADescDlg : public TPageDialog
{
    Q_OBJECT

public:
    explicit TEIADescDlg(TEIA& EIA, QWidget* Parent = nullptr);

    TTextToolBar* ToolBar;
    QPushButton* btnOpenEIA;
    QLineEdit* edTitle;
    QLineEdit* edCode;
    QPlainTextEdit* mmDescription;
    QPushButton* btnHelp;
    QPushButton* btnCancel;
    QPushButton* btnBack;
    QPushButton* btnNext;
    QPushButton* btnFinish;

protected:
    void Prepare() override;
    void Store() override;
    bool HoldsChanges() const override;

private:
    TFieldsShown m_shown;
};

} // namespace orna
