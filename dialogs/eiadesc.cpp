/*
 * Edits the title, code and description of the EIA object itself, either alone or as a page of the
 * wizard. Prepare copies the values into the fields and keeps a snapshot, HoldsChanges compares
 * the fields with it, and Store writes them back. The buttons only call Leave with differing
 * results, so the model is untouched while the user types.
 */
#include "dialogs/eiadesc.h"

#include "dialogs/texttool.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace orna
{

TEIADescDlg::TEIADescDlg(TEIA& EIA, QWidget* Parent) : TPageDialog(EIA, 200, 604, 411, Parent)
{
    setWindowTitle(QStringLiteral("EIA"));

    MakeDescriptionFields(this, edTitle, edCode, mmDescription);

    ToolBar = new TTextToolBar(mmDescription, this);
    btnOpenEIA = MakeButton(QStringLiteral("&Open EIA"), "btnOpenEIA", ToolBar);
    // The spacing becomes layout item 4, so the button goes in at 5, right after it. Both
    // positions depend on the order in which the toolbar lays out its own items, and the cast
    // requires that its layout is a QBoxLayout.
    static_cast<QBoxLayout*>(ToolBar->layout())->insertSpacing(4, 12);
    static_cast<QBoxLayout*>(ToolBar->layout())->insertWidget(5, btnOpenEIA);
    ToolBar->OnPrint = [this] {
        PrintDescription(this, "Title", ModelText(edTitle->text()), "Code",
                         MemoLines(*mmDescription), "Description of EIA",
                         ModelText(edCode->text()));
    };

    btnHelp = MakeButton(QStringLiteral("&Help"), "btnHelp", this);
    btnCancel = MakeButton(QStringLiteral("&Cancel"), "btnCancel", this);
    btnBack = MakeButton(QStringLiteral("&Back"), "btnBack", this);
    btnNext = MakeButton(QStringLiteral("&Next"), "btnNext", this);
    btnFinish = MakeButton(QStringLiteral("&Finish"), "btnFinish", this);
    QWidget* bar = MakeButtonBar(this, {btnHelp, btnCancel, btnBack, btnNext}, btnFinish);

    QGridLayout* fields =
        TitleCodeGrid(this, QStringLiteral("Title"), edTitle, QStringLiteral("Code"), edCode);
    AddDescriptionRows(fields, QStringLiteral("Description of EIA"), mmDescription, this, 2);
    StackPage(this, ToolBar, fields, bar);

    // Back is shown in the wizard but can't be pressed on this page.
    btnBack->setEnabled(false);
    connect(btnFinish, &QPushButton::clicked, this, [this] { Leave(resFinish); });
    connect(btnNext, &QPushButton::clicked, this, [this] { Leave(resNext); });
    connect(btnBack, &QPushButton::clicked, this, [this] { Leave(resBack); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Leave(resCancel); });
    connect(btnOpenEIA, &QPushButton::clicked, this, [this] { Leave(resOpen); });
    connect(btnHelp, &QPushButton::clicked, this, &TPageDialog::Help);

    // The toolbar's buttons come last, so tabbing goes from the fields to the bottom bar first.
    QWidget* order[] = {edTitle,
                        edCode,
                        mmDescription,
                        btnHelp,
                        btnCancel,
                        btnBack,
                        btnNext,
                        btnFinish,
                        ToolBar->PrintButton,
                        ToolBar->OpenButton,
                        ToolBar->CopyButton,
                        ToolBar->PasteButton,
                        btnOpenEIA};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void TEIADescDlg::Prepare()
{
    edTitle->setText(FieldText(EIA().Title.view()));
    edCode->setText(FieldText(EIA().Code.view()));
    SetMemoLines(*mmDescription, EIA().Description);
    // The snapshot is read back from the widgets, not from the model, so a difference made by
    // converting the text for display does not pass for an edit.
    m_shown = FieldsShown(*edTitle, *edCode, *mmDescription);
    // WizardMode has to be set before this runs. Outside the wizard only Help, Cancel and Finish
    // remain, and Finish becomes the default button in place of Next.
    btnNext->setVisible(WizardMode);
    btnBack->setVisible(WizardMode);
    btnOpenEIA->setVisible(WizardMode);
    (WizardMode ? btnNext : btnFinish)->setDefault(true);
    edTitle->setFocus();
}

bool TEIADescDlg::HoldsChanges() const
{
    return FieldsShown(*edTitle, *edCode, *mmDescription) != m_shown;
}

// Writes the three fields whether or not they changed, and does not look at PageResult, so calling
// it is itself the decision to keep them.
void TEIADescDlg::Store()
{
    EIA().Title = ModelText(edTitle->text());
    EIA().Code = ModelText(edCode->text());
    EIA().Description = MemoLines(*mmDescription);
}

} // namespace orna
