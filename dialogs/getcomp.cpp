/*
 * Lets the user copy components from other options into TargetOption. Prepare fills the check list
 * through SetAllComp, which records the option and component positions of each entry in m_sources;
 * Finish follows the tag of each checked entry back through that table and adds a copy of the
 * component. TargetOption has to be set before Prepare runs, since it decides which option is left
 * out. The positions are plain indexes, so they hold only while the options and their components
 * keep their order.
 */
#include "dialogs/getcomp.h"

#include "dialogs/chklist.h"
#include "platform/text.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orna
{

TGetCompDlg::TGetCompDlg(TEIA& EIA, QWidget* Parent) : TPageDialog(EIA, 0, 423, 273, Parent)
{
    setWindowTitle(QStringLiteral("Get component"));
    clComp = new TCheckList(this);
    clComp->setObjectName(QStringLiteral("clComp"));
    clComp->CheckType = ctCheck;
    auto* label = new QLabel(QStringLiteral("Select components by double-clicking:"), this);
    label->setBuddy(clComp);

    btnCancel = MakeButton(QStringLiteral("&Cancel"), "btnCancel", this);
    btnFirst = MakeButton(QStringLiteral("&Select first option"), "btnFirst", this);
    btnFinish = MakeButton(QStringLiteral("&Finish"), "btnFinish", this);
    QWidget* bar = MakeButtonBar(this, {btnCancel, btnFirst}, btnFinish);
    btnFinish->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 0);
    body->setSpacing(3);
    body->addWidget(label);
    body->addWidget(clComp, 1);
    layout->addLayout(body, 1);
    layout->addWidget(bar);

    connect(btnCancel, &QPushButton::clicked, this, [this] { Leave(resCancel); });
    connect(btnFirst, &QPushButton::clicked, this, [this] { List(0); });
    connect(btnFinish, &QPushButton::clicked, this, &TGetCompDlg::Finish);
    setTabOrder(clComp, btnCancel);
    setTabOrder(btnCancel, btnFirst);
    setTabOrder(btnFirst, btnFinish);
}

void TGetCompDlg::Prepare()
{
    SetAllComp(0);
    clComp->setFocus();
    if (clComp->count() > 0) {
        clComp->setCurrentRow(0);
    }
}

// The tag is the size of m_sources before the new pair goes in, so it equals that pair's index.
// With option 1 as the target and two components in option 0, the first component of option 2 gets
// tag 2 and the pair (2, 0).
void TGetCompDlg::SetAllComp(int State)
{
    clComp->ClearItems();
    m_sources.clear();
    const TOptionList& options = EIA().Options;
    for (int o = 0; o < options.Count(); ++o) {
        const TOption* option = options.Items(o);
        if (option == TargetOption) {
            continue;
        }
        const QString prefix = ToQString(option->Code.view()) + QStringLiteral(" - ");
        for (int c = 0; c < option->Components.Count(); ++c) {
            const TComponent* component = option->Components.Items(c);
            clComp->AddItemTag(prefix + ToQString(component->Code.view()) + QLatin1Char(':') +
                                   ToQString(component->Title.view()),
                               State, static_cast<std::int32_t>(m_sources.size()));
            m_sources.emplace_back(o, c);
        }
    }
}

// Rebuilding the list first drops marks set by hand, so only entries of CheckedOption end up
// checked.
void TGetCompDlg::List(int CheckedOption)
{
    SetAllComp(0);
    for (int i = 0; i < clComp->count(); ++i) {
        if (m_sources[static_cast<std::size_t>(i)].first == CheckedOption) {
            clComp->SetItemState(i, 1);
        }
    }
}

// With no TargetOption nothing is copied, and the dialog still leaves with resFinish.
void TGetCompDlg::Finish()
{
    if (TargetOption) {
        for (int i = 0; i < clComp->count(); ++i) {
            if (clComp->ItemState(i) != 1) {
                continue;
            }
            const auto [o, c] = m_sources[static_cast<std::size_t>(clComp->ItemTag(i))];
            const TComponent* source = EIA().Options.Items(o)->Components.Items(c);
            auto* copy = new TComponent;
            copy->Assign(*source);
            // Scores are numbered from 1; the copy starts unscored whatever Assign brought over.
            for (int s = 1; s <= TScores::Count; ++s) {
                copy->Scores[s] = NotFilled;
            }
            TargetOption->Components.Add(copy);
        }
    }
    Leave(resFinish);
}

} // namespace orna
