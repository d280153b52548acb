/*
 * Edits the title, code, type and description of a component, either an existing one or a series
 * of new ones. In edit mode, saving leaves the dialog and Store writes the fields into Component.
 * In new mode, Save fills the pending component, passes it to the option's list and starts
 * another, while the dialog stays open. The caller sets EditMode, Option, Component and Top before
 * showing it. The fields as last filled or cleared are kept in m_shown and m_shownType, and
 * HoldsChanges compares against them.
 */
#include "dialogs/compedit.h"

#include "dialogs/texttool.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace orna
{

TEditCompDlg::TEditCompDlg(TEIA& EIA, QWidget* Parent) : TPageDialog(EIA, 500, 611, 389, Parent)
{
    MakeDescriptionFields(this, edTitle, edCode, mmDescription);

    rgType = new QGroupBox(QStringLiteral("Type"), this);
    rgType->setObjectName(QStringLiteral("rgType"));
    m_types = new QButtonGroup(this);
    auto* typeLayout = new QVBoxLayout(rgType);
    typeLayout->setSpacing(4);
    for (int t = 0; t < 4; ++t) {
        rbType[t] = new QRadioButton(
            QString::fromLatin1(CompTypeCodes[static_cast<std::size_t>(t)]), rgType);
        rbType[t]->setObjectName(QStringLiteral("rbType%1").arg(t));
        // The button's id is its type number, so checkedId converts directly to TCompType and also
        // indexes CompTypeCodes.
        m_types->addButton(rbType[t], t);
        typeLayout->addWidget(rbType[t]);
    }
    typeLayout->addStretch(1);

    ToolBar = new TTextToolBar(mmDescription, this);
    // The fields are read when printing starts, so the printout has what is on screen, saved or
    // not.
    ToolBar->OnPrint = [this] {
        PrintDescription(this, "Component title", ModelText(edTitle->text()), "Component code",
                         MemoLines(*mmDescription), "Description", ModelText(edCode->text()));
    };

    btnHelp = MakeButton(QStringLiteral("&Help"), "btnHelp", this);
    btnClose = MakeButton(QStringLiteral("&Go to componentlist"), "btnClose", this);
    btnSave = MakeButton(QStringLiteral("&Save component"), "btnSave", this);
    QWidget* bar = MakeButtonBar(this, {btnHelp, btnClose}, btnSave);
    btnSave->setDefault(true);

    QGridLayout* fields = TitleCodeGrid(this, QStringLiteral("Component title"), edTitle,
                                        QStringLiteral("Component code"), edCode);
    AddDescriptionRows(fields, QStringLiteral("Description"), mmDescription, this, 1);
    fields->addWidget(rgType, 4, 1, Qt::AlignTop);
    StackPage(this, ToolBar, fields, bar);

    // The signal comes for the button switched off as well as the one switched on; reacting to the
    // latter alone runs TypeChosen once per change.
    connect(m_types, &QButtonGroup::idToggled, this, [this](int, bool Checked) {
        if (Checked) {
            TypeChosen();
        }
    });
    connect(btnSave, &QPushButton::clicked, this, &TEditCompDlg::Save);
    // Closing counts as a cancel: Store then leaves an edited component alone and drops a pending
    // one.
    connect(btnClose, &QPushButton::clicked, this, [this] { Leave(resCancel); });
    connect(btnHelp, &QPushButton::clicked, this, &TPageDialog::Help);

    QWidget* order[] = {edTitle,
                        edCode,
                        mmDescription,
                        rbType[0],
                        rbType[1],
                        rbType[2],
                        rbType[3],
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

TEditCompDlg::~TEditCompDlg() = default;

TCompType TEditCompDlg::SelectedType() const
{
    const int id = m_types->checkedId();
    // With no button checked the id is -1, and the first type stands in.
    return static_cast<TCompType>(id >= 0 && id < 4 ? id : 0);
}

// With two components of the chosen type in the option, the number is 3; without an option it is
// 1. The result is cut to the longest code a TCode holds.
QString TEditCompDlg::DefaultCode() const
{
    const TCompType type = SelectedType();
    int count = 0;
    if (Option) {
        for (int i = 0; i < Option->Components.Count(); ++i) {
            count += Option->Components.Items(i)->CompType == type ? 1 : 0;
        }
    }
    return (QString::fromLatin1(CompTypeCodes[type]) + QString::number(count + 1))
        .left(static_cast<int>(TCode::MaxLength));
}

void TEditCompDlg::StoreFields()
{
    if (!Component) {
        return;
    }
    Component->Title = ModelText(edTitle->text());
    Component->Code = ModelText(edCode->text());
    // A type the radio group does not know (from a damaged file) is kept as it is.
    if (m_types->checkedId() >= 0) {
        Component->CompType = SelectedType();
    }
    Component->Description = MemoLines(*mmDescription);
}

void TEditCompDlg::NewPending(TCompType Type)
{
    // m_pending owns the new component and Component only points at it. A component still held
    // there is destroyed by the assignment, so one that went into a list must have been released
    // before.
    m_pending = std::make_unique<TComponent>(Type);
    Component = m_pending.get();
}

void TEditCompDlg::SelectType(int Type)
{
    {
        // Signals are blocked so that TypeChosen runs exactly once, from the call at the end, even
        // if the button was already checked.
        const QSignalBlocker block(m_types);
        if (Type >= 0 && Type < 4) {
            rbType[Type]->setChecked(true);
        } else {
            // An exclusive group refuses to uncheck its last button, so exclusivity is lifted
            // while all are cleared.
            m_types->setExclusive(false);
            for (QRadioButton* button : rbType) {
                button->setChecked(false);
            }
            m_types->setExclusive(true);
        }
    }
    TypeChosen();
}

void TEditCompDlg::TypeChosen()
{
    if (!EditMode) {
        // In new mode, picking a type replaces whatever is in the code field, typed text included.
        edCode->setText(DefaultCode());
    }
}

void TEditCompDlg::setVisible(bool Visible)
{
    // Placed before the window exists, a position is the frame's: the window manager puts
    // the title bar, not the client area, below the drop-down. Placed later, Qt would
    // take it for the client area's, as the frame is not known yet.
    if (Visible && !isVisible() && Top >= 0) {
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->geometry() : QRect();
        // Halves round to even, as everywhere in the program.
        const int left =
            static_cast<int>(std::nearbyint((area.width() - width()) / 2.0)) + area.left();
        move(left, Top);
    }
    TPageDialog::setVisible(Visible);
}

void TEditCompDlg::Prepare()
{
    if (EditMode) {
        setWindowTitle(QStringLiteral("Edit component"));
    } else {
        setWindowTitle(QStringLiteral("New component"));
        NewPending(ctPC);
    }
    if (Component) {
        edTitle->setText(FieldText(Component->Title.view()));
        edCode->setText(FieldText(Component->Code.view()));
        // Comes after the code field is filled, because in new mode it puts the default code over
        // the pending component's own.
        SelectType(Component->CompType);
        SetMemoLines(*mmDescription, Component->Description);
    }
    // Taken once the fields are filled, so filling them does not count as a change.
    m_shown = FieldsShown(*edTitle, *edCode, *mmDescription);
    m_shownType = m_types->checkedId();
    edTitle->setFocus();
}

void TEditCompDlg::Save()
{
    if (EditMode) {
        Leave(resSave);
        return;
    }
    StoreFields();
    if (Option) {
        // The list takes over the pointer that m_pending gives up.
        Option->Components.AddSorted(m_pending.release());
    }
    // Component still points at the listed component here; without a fresh one, the next save
    // would overwrite it. The chosen type carries over to the next component.
    NewPending(SelectedType());
    edTitle->clear();
    edCode->clear();
    // Runs after the component was added, so the count includes it: saving a third of one type
    // suggests number 4 next.
    TypeChosen();
    mmDescription->clear();
    m_shown = FieldsShown(*edTitle, *edCode, *mmDescription);
    m_shownType = m_types->checkedId();
    edTitle->setFocus();
}

// In new mode a type change alone is no change: the code then equals the new default and is
// treated as the one first shown. In edit mode the type counts by itself.
bool TEditCompDlg::HoldsChanges() const
{
    TFieldsShown now = FieldsShown(*edTitle, *edCode, *mmDescription);
    if (!EditMode && now.Code == DefaultCode()) {
        // A new component's code follows its type until one is typed.
        now.Code = m_shown.Code;
    }
    return now != m_shown || (EditMode && m_types->checkedId() != m_shownType);
}

void TEditCompDlg::Store()
{
    if (PageResult != resCancel) {
        // Type and code are copied before StoreFields overwrites them, to tell afterwards whether
        // either changed. A new title or description alone does not mark the list as unsorted.
        const TCompType before = Component ? Component->CompType : ctPC;
        const std::string code = Component ? Component->Code.str() : std::string();
        StoreFields();
        // An edited component stays where it is; the list may now be out of order.
        if (Option && Component &&
            (Component->CompType != before || Component->Code.str() != code)) {
            Option->Components.MarkUnsorted();
        }
    } else if (!EditMode) {
        m_pending.reset();
        Component = nullptr;
    }
}

} // namespace orna
