/*
 * Edits the title, code and description of an option already in the assessment, or of a run of new
 * ones. The caller sets EditMode, and in edit mode Option, before exec(), because Prepare reads
 * both when the dialog is first shown. StoreFields copies the fields into the option, so until a
 * save the option keeps its old values. Saving an existing option closes the dialog and Store does
 * the copying; saving a new one adds it to Options and starts the next, so that mode ends with a
 * cancel.
 */
#include "dialogs/optedit.h"

#include "dialogs/texttool.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orna
{

TEditOptionDlg::TEditOptionDlg(TEIA& EIA, QWidget* Parent) : TPageDialog(EIA, 300, 577, 364, Parent)
{
    MakeDescriptionFields(this, edTitle, edCode, mmDescription);

    ToolBar = new TTextToolBar(mmDescription, this);
    ToolBar->OnPrint = [this] {
        PrintDescription(this, "Option title", ModelText(edTitle->text()), "Option code",
                         MemoLines(*mmDescription), "Description", ModelText(edCode->text()));
    };

    btnHelp = MakeButton(QStringLiteral("&Help"), "btnHelp", this);
    btnClose = MakeButton(QStringLiteral("&Go to optionlist"), "btnClose", this);
    btnSave = MakeButton(QStringLiteral("&Save option"), "btnSave", this);
    QWidget* bar = MakeButtonBar(this, {btnHelp, btnClose}, btnSave);
    btnSave->setDefault(true);

    QGridLayout* fields = TitleCodeGrid(this, QStringLiteral("Option title"), edTitle,
                                        QStringLiteral("Option code"), edCode);
    AddDescriptionRows(fields, QStringLiteral("Description"), mmDescription, this, 2);
    StackPage(this, ToolBar, fields, bar);

    connect(btnSave, &QPushButton::clicked, this, &TEditOptionDlg::Save);
    // Leaves directly and so skips the question that reject asks about unsaved text.
    connect(btnClose, &QPushButton::clicked, this, [this] { Leave(resCancel); });
    connect(btnHelp, &QPushButton::clicked, this, &TPageDialog::Help);

    QWidget* order[] = {edTitle,
                        edCode,
                        mmDescription,
                        btnHelp,
                        btnClose,
                        btnSave,
                        ToolBar->PrintButton,
                        ToolBar->OpenButton,
                        ToolBar->CopyButton,
                        ToolBar->PasteButton};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

TEditOptionDlg::~TEditOptionDlg() = default;

QString TEditOptionDlg::DefaultCode() const
{
    // With 3 options this gives "OP4", cut to the length a code may have.
    return (QStringLiteral("OP") + QString::number(EIA().Options.Count() + 1))
        .left(static_cast<int>(TCode::MaxLength));
}

void TEditOptionDlg::StoreFields()
{
    if (!Option) {
        return;
    }
    Option->Title = ModelText(edTitle->text());
    Option->Code = ModelText(edCode->text());
    Option->Description = MemoLines(*mmDescription);
}

void TEditOptionDlg::NewPending()
{
    m_pending = std::make_unique<TOption>();
    // Option is a plain pointer to what m_pending owns and must be set anew whenever m_pending
    // changes.
    Option = m_pending.get();
    Option->Code = ModelText(DefaultCode());
}

void TEditOptionDlg::Prepare()
{
    if (EditMode) {
        setWindowTitle(QStringLiteral("Edit option"));
    } else {
        setWindowTitle(QStringLiteral("New option"));
        NewPending();
    }
    if (Option) {
        edTitle->setText(FieldText(Option->Title.view()));
        edCode->setText(FieldText(Option->Code.view()));
        SetMemoLines(*mmDescription, Option->Description);
    }
    // Taken after filling, so the suggested code of a new option does not count as a change.
    m_shown = FieldsShown(*edTitle, *edCode, *mmDescription);
    edTitle->setFocus();
}

void TEditOptionDlg::Save()
{
    if (EditMode) {
        Leave(resSave);
        return;
    }
    StoreFields();
    // Must follow StoreFields, which writes through Option into the pending object. NewPending
    // then points Option at a fresh object, or the next save would overwrite the option just
    // added. It runs after Add so that the suggested number moves on, from OP3 to OP4 say.
    EIA().Options.Add(m_pending.release());
    NewPending();
    edTitle->clear();
    edCode->setText(DefaultCode());
    mmDescription->clear();
    m_shown = FieldsShown(*edTitle, *edCode, *mmDescription);
    edTitle->setFocus();
}

bool TEditOptionDlg::HoldsChanges() const
{
    return FieldsShown(*edTitle, *edCode, *mmDescription) != m_shown;
}

void TEditOptionDlg::Store()
{
    // The first branch serves edit mode, as saving a new option does not call Leave. A cancelled
    // edit takes neither branch and leaves the option untouched.
    if (PageResult != resCancel) {
        StoreFields();
    } else if (!EditMode) {
        // The pending option was never added.
        m_pending.reset();
        Option = nullptr;
    }
}

} // namespace orna
