/*
 * Shows the components of one option in four list boxes, split by type, and lets the user insert,
 * edit, delete or copy them. Changes go straight into the option's own list; m_changed remembers
 * that there were any, for HoldsChanges. At most one box has a selection at a time, and
 * SelectedIndex turns it into a position in the option's list. Each change is followed by
 * FillLists and then UpdateButtons, in that order, because refilling drops the selection without a
 * signal.
 */
#include "dialogs/compdlg.h"

#include "dialogs/compedit.h"
#include "dialogs/getcomp.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orna
{

// Builds the widgets and their wiring only; the option's data is filled in by Prepare, after the
// caller has had the chance to set CurrentOption.
TCompForm::TCompForm(TEIA& EIA, QWidget* Parent) : TPageDialog(EIA, 600, 627, 443, Parent)
{
    setWindowTitle(QStringLiteral("Component list"));

    cbName = new QComboBox(this);
    cbName->setObjectName(QStringLiteral("cbName"));
    // The drop-down is sized for 20 characters rather than for its longest title, so a long title
    // can't widen the dialog.
    cbName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbName->setMinimumContentsLength(20);
    edCode = new QLineEdit(this);
    edCode->setObjectName(QStringLiteral("edOptionCode"));
    edCode->setReadOnly(true);
    auto* nameLabel = new QLabel(QStringLiteral("Option title"), this);
    nameLabel->setBuddy(cbName);
    auto* codeLabel = new QLabel(QStringLiteral("Option code"), this);
    codeLabel->setBuddy(edCode);

    auto makeBox = [this](const char* Name) {
        auto* box = new QListWidget(this);
        box->setObjectName(QString::fromLatin1(Name));
        box->setSelectionMode(QAbstractItemView::SingleSelection);
        box->setUniformItemSizes(true);
        return box;
    };
    lbPC = makeBox("lbPC");
    lbSC = makeBox("lbSC");
    lbBE = makeBox("lbBE");
    lbEO = makeBox("lbEO");

    btnInsert = MakeButton(QStringLiteral("&Insert component"), "btnInsert", this);
    btnEdit = MakeButton(QStringLiteral("&Edit component"), "btnEdit", this);
    btnDelete = MakeButton(QStringLiteral("&Delete component"), "btnDelete", this);
    btnGet = MakeButton(QStringLiteral("&Get components"), "btnGet", this);

    btnHelp = MakeButton(QStringLiteral("&Help"), "btnHelp", this);
    btnCancel = MakeButton(QStringLiteral("&Cancel"), "btnCancel", this);
    btnBack = MakeButton(QStringLiteral("&Return to optionlist"), "btnBack", this);
    btnNext = MakeButton(QStringLiteral("&Next"), "btnNext", this);
    btnFinish = MakeButton(QStringLiteral("&Finish"), "btnFinish", this);
    QWidget* bar = MakeButtonBar(this, {btnHelp, btnCancel, btnBack, btnNext}, btnFinish);

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(10);
    top->setVerticalSpacing(3);
    top->addWidget(nameLabel, 0, 0);
    top->addWidget(codeLabel, 0, 1);
    top->addWidget(cbName, 1, 0);
    top->addWidget(edCode, 1, 1);
    top->setColumnStretch(0, 3);
    top->setColumnStretch(1, 1);

    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(10);
    boxes->setVerticalSpacing(3);
    auto addBox = [&](QListWidget* Box, const char* Code, int Row, int Col) {
        auto* label = new QLabel(QString::fromLatin1(Code), this);
        label->setBuddy(Box);
        // Each box takes two grid rows, its label above it: Row 1 puts the label in grid row 2 and
        // the box in grid row 3.
        boxes->addWidget(label, Row * 2, Col);
        boxes->addWidget(Box, Row * 2 + 1, Col);
    };
    addBox(lbPC, "PC", 0, 0);
    addBox(lbSC, "SC", 0, 1);
    addBox(lbBE, "BE", 1, 0);
    addBox(lbEO, "EO", 1, 1);
    // Grid row 2 holds the labels of the lower pair, so this keeps a gap between the upper and
    // lower boxes.
    boxes->setRowMinimumHeight(2, 18);

    auto* side = new QVBoxLayout;
    side->setSpacing(8);
    side->addSpacing(18);
    for (QPushButton* button : {btnInsert, btnEdit, btnDelete, btnGet}) {
        button->setMinimumWidth(130);
        side->addWidget(button);
    }
    side->addStretch(1);

    auto* body = new QGridLayout;
    body->setContentsMargins(8, 8, 8, 4);
    body->setHorizontalSpacing(12);
    body->setVerticalSpacing(8);
    body->addLayout(top, 0, 0, 1, 2);
    body->addLayout(boxes, 1, 0);
    body->addLayout(side, 1, 1);
    body->setRowStretch(1, 1);
    body->setColumnStretch(0, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(body, 1);
    layout->addWidget(bar);

    // The activated signal comes only from a choice by the user, so filling the drop-down in
    // Prepare does not run ChooseOption.
    connect(cbName, &QComboBox::activated, this, &TCompForm::ChooseOption);
    for (QListWidget* box : {lbPC, lbSC, lbBE, lbEO}) {
        // One handler serves the four boxes; the captured pointer tells it which one changed.
        connect(box, &QListWidget::itemSelectionChanged, this, [this, box] { BoxSelected(box); });
        connect(box, &QListWidget::itemDoubleClicked, this, [this] { EditComponent(); });
        ActivateOnEnter(box, [this] { EditComponent(); });
    }
    connect(btnInsert, &QPushButton::clicked, this, &TCompForm::InsertComponent);
    connect(btnEdit, &QPushButton::clicked, this, &TCompForm::EditComponent);
    connect(btnDelete, &QPushButton::clicked, this, &TCompForm::DeleteComponent);
    connect(btnGet, &QPushButton::clicked, this, &TCompForm::GetComponents);
    connect(btnFinish, &QPushButton::clicked, this, [this] { Leave(resFinish); });
    connect(btnNext, &QPushButton::clicked, this, [this] { Leave(resNext); });
    connect(btnBack, &QPushButton::clicked, this, [this] { Leave(resBack); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Leave(resCancel); });
    connect(btnHelp, &QPushButton::clicked, this, &TPageDialog::Help);

    QWidget* order[] = {cbName,    edCode, lbPC,    lbSC,      lbBE,    lbEO,    btnInsert, btnEdit,
                        btnDelete, btnGet, btnHelp, btnCancel, btnBack, btnNext, btnFinish};
    // Each call links one neighbouring pair, so the array order is the tab order.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

QListWidget* TCompForm::Box(int Type) const
{
    switch (Type) {
    case ctPC:
        return lbPC;
    case ctBE:
        return lbBE;
    case ctSC:
        return lbSC;
    case ctEO:
        return lbEO;
    default:
        // A component of an unknown type has no box. FillLists leaves it out, though it stays in
        // the option's list.
        return nullptr;
    }
}

void TCompForm::Prepare()
{
    btnNext->setVisible(WizardMode);
    btnBack->setVisible(WizardMode);
    const TOptionList& options = EIA().Options;
    // Falls back to the first option when the caller chose none. With no options at all,
    // CurrentOption stays null, which the other methods check for.
    if (!CurrentOption && options.Count() > 0) {
        CurrentOption = options.Items(0);
    }
    int current = -1;
    for (int i = 0; i < options.Count(); ++i) {
        // Entries go in by list position, since ChooseOption uses the drop-down's index directly
        // as an index into Options.
        cbName->addItem(FieldText(options.Items(i)->Title.view()));
        if (options.Items(i) == CurrentOption) {
            current = i;
        }
    }
    // Adding the first entry to an empty drop-down makes it current by itself, so the index is set
    // explicitly, to -1 if CurrentOption was not found.
    cbName->setCurrentIndex(current);
    edCode->setText(CurrentOption ? FieldText(CurrentOption->Code.view()) : QString());
    FillLists();
    UpdateButtons();
    btnFinish->setDefault(true);
    cbName->setFocus();
}

void TCompForm::Activated()
{
    // An option without components opens the editor for a new one at once.
    if (CurrentOption && CurrentOption->Components.Count() == 0) {
        InsertComponent();
    }
}

void TCompForm::ChooseOption(int Index)
{
    if (Index < 0 || Index >= EIA().Options.Count()) {
        return;
    }
    // Nothing has to be saved when switching, because edits to the previous option are already in
    // its list.
    CurrentOption = EIA().Options.Items(Index);
    edCode->setText(FieldText(CurrentOption->Code.view()));
    FillLists();
    UpdateButtons();
}

void TCompForm::FillLists()
{
    for (QListWidget* box : {lbPC, lbSC, lbBE, lbEO}) {
        // With signals blocked, clearing does not call BoxSelected for a half-filled dialog.
        // Callers therefore have to update the buttons themselves.
        const QSignalBlocker block(box);
        box->clear();
    }
    if (!CurrentOption) {
        return;
    }
    const TCompList& list = CurrentOption->Components;
    // Rows are appended in list order, and SelectedIndex depends on that to find its way back.
    for (int i = 0; i < list.Count(); ++i) {
        const TComponent* component = list.Items(i);
        if (QListWidget* box = Box(component->CompType)) {
            const QSignalBlocker block(box);
            box->addItem(EntryText(component->Code.view(), component->Title.view()));
        }
    }
}

void TCompForm::UpdateButtons()
{
    const bool selected = SelectedIndex() >= 0;
    btnEdit->setEnabled(selected);
    btnDelete->setEnabled(selected);
    btnInsert->setEnabled(CurrentOption != nullptr);
    btnGet->setEnabled(CurrentOption != nullptr);
}

void TCompForm::BoxSelected(QListWidget* Selected)
{
    // An empty selection only updates the buttons; clearing the others then would wipe a selection
    // just made elsewhere.
    if (!Selected->selectedItems().isEmpty()) {
        for (QListWidget* box : {lbPC, lbSC, lbBE, lbEO}) {
            if (box != Selected) {
                // Without the blocker, clearing another box would signal and come back into this
                // method.
                const QSignalBlocker block(box);
                box->clearSelection();
                box->setCurrentRow(-1);
                box->viewport()->update();
            }
        }
    }
    UpdateButtons();
}

// A row number counts only components of the box's type, so it has to be translated. With the
// types PC, SC, BE, SC, row 1 of the SC box skips the SC at position 1 and returns 3.
int TCompForm::SelectedIndex() const
{
    if (!CurrentOption) {
        return -1;
    }
    for (QListWidget* box : {lbPC, lbSC, lbEO, lbBE}) {
        const QList<QListWidgetItem*> items = box->selectedItems();
        if (items.isEmpty()) {
            continue;
        }
        const int type = box == lbPC ? ctPC : box == lbSC ? ctSC : box == lbEO ? ctEO : ctBE;
        int wanted = box->row(items.first());
        const TCompList& list = CurrentOption->Components;
        for (int i = 0; i < list.Count(); ++i) {
            // The type test comes first, so wanted counts down only on components of the right
            // type.
            if (list.Items(i)->CompType == type && wanted-- == 0) {
                return i;
            }
        }
        return -1;
    }
    return -1;
}

int TCompForm::EditorTop() const
{
    // Screen coordinates, two pixels below the drop-down's bottom edge, as the editor is a window
    // of its own.
    return cbName->mapToGlobal(QPoint(0, cbName->height())).y() + 2;
}

void TCompForm::InsertComponent()
{
    if (!CurrentOption) {
        return;
    }
    TEditCompDlg editor(EIA(), this);
    // These fields must be set before exec, because the editor positions and fills itself from
    // them.
    editor.EditMode = false;
    editor.Option = CurrentOption;
    editor.Top = EditorTop();
    const int before = CurrentOption->Components.Count();
    editor.exec();
    // The editor can add several components before it closes, and in new mode it only adds, so
    // comparing the counts is enough to notice.
    m_changed = m_changed || CurrentOption->Components.Count() != before;
    FillLists();
    UpdateButtons();
}

void TCompForm::EditComponent()
{
    const int index = SelectedIndex();
    if (index < 0) {
        return;
    }
    TEditCompDlg editor(EIA(), this);
    editor.EditMode = true;
    editor.Option = CurrentOption;
    // The editor works on the listed component itself, not on a copy, so nothing is put back into
    // the list afterwards.
    editor.Component = CurrentOption->Components.Items(index);
    editor.Top = EditorTop();
    editor.exec();
    // Counts are no help here, as an edit leaves them alike; the editor's result tells whether it
    // was saved.
    m_changed = m_changed || editor.PageResult == resSave;
    FillLists();
    UpdateButtons();
}

void TCompForm::DeleteComponent()
{
    const int index = SelectedIndex();
    if (index < 0) {
        return;
    }
    CurrentOption->Components.Remove(index);
    m_changed = true;
    // The refill leaves nothing selected, so Edit and Delete are disabled until another entry is
    // picked.
    FillLists();
    UpdateButtons();
}

void TCompForm::GetComponents()
{
    if (!CurrentOption) {
        return;
    }
    TGetCompDlg dialog(EIA(), this);
    dialog.TargetOption = CurrentOption;
    const int before = CurrentOption->Components.Count();
    dialog.exec();
    m_changed = m_changed || CurrentOption->Components.Count() != before;
    // Sorting comes before the refill, so that the boxes show the new order and their rows match
    // it.
    CurrentOption->Components.Sort();
    FillLists();
    UpdateButtons();
}

} // namespace orna
