/*
 * Shows the assessment's options in a list and lets the user add, edit and delete them, as a
 * wizard page or on its own. The list copies EIA().Options in the same order, so a row number
 * doubles as an index into that collection; whatever changes the options must call FillList before
 * a row is used again. Insert and edit run a TEditOptionDlg on top, and m_changed gathers the
 * outcome for the question the base class asks before discarding work. The buttons that close the
 * dialog go through Leave, which ends in Store and so records the selection.
 */
#include "dialogs/optdlg.h"

#include "dialogs/optedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orna
{

TOptionDlg::TOptionDlg(TEIA& EIA, QWidget* Parent) : TPageDialog(EIA, 400, 599, 308, Parent)
{
    setWindowTitle(QStringLiteral("Options list"));

    lbNames = new QListWidget(this);
    lbNames->setObjectName(QStringLiteral("lbNames"));
    lbNames->setSelectionMode(QAbstractItemView::SingleSelection);
    lbNames->setUniformItemSizes(true);
    auto* label = new QLabel(QStringLiteral("Option title"), this);
    label->setBuddy(lbNames);

    btnInsert = MakeButton(QStringLiteral("&Insert option"), "btnInsert", this);
    btnEdit = MakeButton(QStringLiteral("&Edit option"), "btnEdit", this);
    btnDelete = MakeButton(QStringLiteral("&Delete option"), "btnDelete", this);
    for (QPushButton* button : {btnInsert, btnEdit, btnDelete}) {
        button->setMinimumWidth(110);
    }

    btnHelp = MakeButton(QStringLiteral("&Help"), "btnHelp", this);
    btnCancel = MakeButton(QStringLiteral("&Cancel"), "btnCancel", this);
    btnBack = MakeButton(QStringLiteral("&Return to description"), "btnBack", this);
    btnNext = MakeButton(QStringLiteral("&Next"), "btnNext", this);
    btnFinish = MakeButton(QStringLiteral("&Finish"), "btnFinish", this);
    QWidget* bar = MakeButtonBar(this, {btnHelp, btnCancel, btnBack, btnNext}, btnFinish);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(8, 8, 8, 4);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(3);
    grid->addWidget(label, 0, 0);
    grid->addWidget(lbNames, 1, 0);
    auto* side = new QVBoxLayout;
    side->setSpacing(8);
    side->addWidget(btnInsert);
    side->addWidget(btnEdit);
    side->addWidget(btnDelete);
    side->addStretch(1);
    grid->addLayout(side, 1, 1);
    grid->setColumnStretch(0, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(grid, 1);
    layout->addWidget(bar);

    connect(lbNames, &QListWidget::itemSelectionChanged, this, &TOptionDlg::UpdateButtons);
    connect(lbNames, &QListWidget::itemDoubleClicked, this, [this] { EditOption(); });
    // Without this filter, Return on a selected entry would press Finish, which Prepare makes the
    // default button.
    ActivateOnEnter(lbNames, [this] { EditOption(); });
    connect(btnInsert, &QPushButton::clicked, this, &TOptionDlg::InsertOption);
    connect(btnEdit, &QPushButton::clicked, this, &TOptionDlg::EditOption);
    connect(btnDelete, &QPushButton::clicked, this, &TOptionDlg::DeleteOption);
    connect(btnFinish, &QPushButton::clicked, this, [this] { Leave(resFinish); });
    connect(btnNext, &QPushButton::clicked, this, [this] { Leave(resNext); });
    connect(btnBack, &QPushButton::clicked, this, [this] { Leave(resBack); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Leave(resCancel); });
    connect(btnHelp, &QPushButton::clicked, this, &TPageDialog::Help);

    QWidget* order[] = {lbNames,   btnInsert, btnEdit, btnDelete, btnHelp,
                        btnCancel, btnBack,   btnNext, btnFinish};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

int TOptionDlg::Selected() const
{
    // Single selection mode allows one item at most, so the first is the whole selection.
    const QList<QListWidgetItem*> items = lbNames->selectedItems();
    return items.isEmpty() ? -1 : lbNames->row(items.first());
}

void TOptionDlg::FillList()
{
    // Read before clear(), which drops the selection. What is kept is the position, not the
    // option: after row 1 of three is deleted, row 1 shows the former row 2, and after the last
    // row is deleted nothing is selected.
    const int remembered = Selected();
    // Silences itemSelectionChanged during the refill, so UpdateButtons has to be called by hand
    // afterwards.
    const QSignalBlocker block(lbNames);
    lbNames->clear();
    const TOptionList& options = EIA().Options;
    for (int i = 0; i < options.Count(); ++i) {
        const TOption* option = options.Items(i);
        lbNames->addItem(EntryText(option->Code.view(), option->Title.view()));
    }
    if (remembered != -1 && remembered < lbNames->count()) {
        lbNames->setCurrentRow(remembered);
        UpdateButtons();
    }
}

void TOptionDlg::UpdateButtons()
{
    const bool selected = Selected() >= 0;
    btnEdit->setEnabled(selected);
    btnDelete->setEnabled(selected);
    btnNext->setEnabled(lbNames->count() > 0);
}

void TOptionDlg::Prepare()
{
    btnBack->setVisible(WizardMode);
    btnNext->setVisible(WizardMode);
    FillList();
    // Needed besides FillList, which updates the buttons only when it restores a selection.
    UpdateButtons();
    btnFinish->setDefault(true);
    lbNames->setFocus();
}

void TOptionDlg::Activated()
{
    if (lbNames->count() == 0) {
        InsertOption();
    } else {
        lbNames->setCurrentRow(0);
        UpdateButtons();
    }
}

void TOptionDlg::InsertOption()
{
    TEditOptionDlg editor(EIA(), this);
    editor.EditMode = false;
    const int before = EIA().Options.Count();
    editor.exec();
    // The editor's PageResult cannot tell: in new mode saving leaves it open, and it closes with
    // resCancel. The count can: 2 options before and 4 after means two were added.
    m_changed = m_changed || EIA().Options.Count() != before;
    FillList();
    UpdateButtons();
    lbNames->setFocus();
}

void TOptionDlg::EditOption()
{
    const int index = Selected();
    if (index < 0) {
        return;
    }
    TEditOptionDlg editor(EIA(), this);
    editor.EditMode = true;
    editor.Option = EIA().Options.Items(index);
    editor.exec();
    // In edit mode a save closes the editor with resSave, while the count stays the same. Once
    // true, the flag stays true.
    m_changed = m_changed || editor.PageResult == resSave;
    FillList();
    UpdateButtons();
    lbNames->setFocus();
}

void TOptionDlg::DeleteOption()
{
    const int index = Selected();
    if (index < 0) {
        return;
    }
    EIA().Options.Remove(index);
    m_changed = true;
    FillList();
    UpdateButtons();
}

void TOptionDlg::Store()
{
    // Taken at every close, cancel included.
    SelectedOption = Selected();
}

} // namespace orna
