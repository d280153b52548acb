/*
 * Asks which description lists to make and opens the result in a "Descriptions" child window.
 * ShowDescriptionList runs the dialog, takes its state as a TDescriptionChoice, has
 * DescriptionListDocument build a document from it and hands that document to a THuxBrowser. The
 * option rows are filled in at the first show, so a choice read from a dialog that was never shown
 * holds no options.
 */
#include "dialogs/selectdesc.h"

#include "browse/browser.h"
#include "browse/contents.h"
#include "dialogs/chklist.h"
#include "model/eiadef.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orna
{

// The dialog keeps a reference to EIA, not a copy, and reads it when first shown, so the
// assessment must outlive the dialog.
TSelectDesc::TSelectDesc(const TEIA& EIA, QWidget* Parent) : QDialog(Parent), m_eia(EIA)
{
    setWindowTitle(QStringLiteral("Select descriptions"));
    cbOptionList = new QCheckBox(QStringLiteral("Make option list"), this);
    cbOptionList->setObjectName(QStringLiteral("cbOptionList"));
    cbCompList = new QCheckBox(QStringLiteral("Make component lists"), this);
    cbCompList->setObjectName(QStringLiteral("cbCompList"));
    GroupBox = new QGroupBox(QStringLiteral("Component descriptions"), this);
    GroupBox->setObjectName(QStringLiteral("GroupBox"));
    Label1 = new QLabel(QStringLiteral("Select options"), GroupBox);
    clOptions = new TCheckList(GroupBox);
    clOptions->setObjectName(QStringLiteral("clOptions"));
    clOptions->CheckType = ctCheck;
    clOptions->ReadOnly = false;
    Label1->setBuddy(clOptions);
    cbOptionsDesc = new QCheckBox(QStringLiteral("Show option names"), GroupBox);
    cbOptionsDesc->setObjectName(QStringLiteral("cbOptionsDesc"));
    // Set before the signal is connected below; the ticked cbCompList matches GroupBox, which
    // starts enabled.
    for (QCheckBox* box : {cbOptionList, cbCompList, cbOptionsDesc}) {
        box->setChecked(true);
    }

    btnFinish = new QPushButton(QStringLiteral("&Finish"), this);
    btnFinish->setObjectName(QStringLiteral("btnFinish"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* button : {btnFinish, btnCancel}) {
        button->setMinimumSize(75, 25);
    }
    btnFinish->setDefault(true);

    auto* group = new QVBoxLayout(GroupBox);
    group->setSpacing(4);
    group->addWidget(Label1);
    group->addWidget(clOptions, 1);
    group->addWidget(cbOptionsDesc);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnFinish);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(cbOptionList);
    layout->addWidget(cbCompList);
    layout->addWidget(GroupBox, 1);
    layout->addLayout(buttons);

    // The clicked signal comes from the user's action, not from setChecked, so ticking cbCompList
    // in code does not enable or disable the group.
    connect(cbCompList, &QCheckBox::clicked, this, &TSelectDesc::cbCompListClick);
    connect(btnFinish, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(360, 360);
}

void TSelectDesc::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Filled once: activation comes again after every message box over the dialog.
    if (m_filled) {
        return;
    }
    m_filled = true;
    for (int i = 0; i < m_eia.Options.Count(); ++i) {
        const TOption* option = m_eia.Options.Items(i);
        // The state 1 means ticked, the value Choice() tests for. Rows are added in the order of
        // the assessment's options, which lets a row number stand for an option.
        clOptions->AddItem(ToQString(option->Code.view()) + QStringLiteral(" - ") +
                               ToQString(option->Title.view()),
                           1);
    }
    if (clOptions->count() > 0) {
        clOptions->setCurrentRow(0);
    }
}

void TSelectDesc::cbCompListClick()
{
    GroupBox->setEnabled(cbCompList->isChecked());
}

TDescriptionChoice TSelectDesc::Choice() const
{
    TDescriptionChoice choice;
    choice.OptionList = cbOptionList->isChecked();
    choice.ComponentLists = cbCompList->isChecked();
    choice.OptionNames = cbOptionsDesc->isChecked();
    // One flag for each row, in option order: with three options and the second unticked, Options
    // holds true, false, true. The rows are read even while GroupBox is disabled, so
    // ComponentLists has to be looked at as well.
    for (int i = 0; i < clOptions->count(); ++i) {
        choice.Options.push_back(clOptions->ItemState(i) == 1);
    }
    return choice;
}

THuxBrowseForm* ShowDescriptionList(const TEIA& EIA, const std::string& FileName, QWidget* Owner)
{
    TDescriptionChoice choice;
    {
        // The inner block destroys the dialog before the browser window opens; only the choice
        // outlives it.
        TSelectDesc dialog(EIA, Owner);
        if (dialog.exec() != QDialog::Accepted) {
            return nullptr;
        }
        choice = dialog.Choice();
    }
    std::unique_ptr<THuxContents> document = DescriptionListDocument(EIA, choice, FileName);
    auto* browser = new THuxBrowser(Owner);
    browser->FormStyle = fsMDIChild;
    browser->Caption = QStringLiteral("Descriptions");
    browser->OkButton = false;
    browser->PrintButton = false;
    browser->Maximized = true;
    THuxBrowseForm* form = browser->ShowDocument(std::move(document));
    RegisterActiveChild(QStringLiteral("Descriptions"));
    return form;
}

} // namespace orna
