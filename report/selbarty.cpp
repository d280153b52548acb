/*
 * Lets the user pick one of four graph types from radio buttons and confirm with OK. The choice
 * passes in and out as a button index, which the constructor sets to 0.
 */
#include "report/selbarty.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orna {

TSelectGraphTypeDlg::TSelectGraphTypeDlg(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Select graph type"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    rgGraphType = new QGroupBox(QStringLiteral("Select graph type"), this);
    Items = new QButtonGroup(this);
    auto* column = new QVBoxLayout(rgGraphType);
    const char* const names[] = {"Color", "Greyscale", "Patch", "All black"};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(QString::fromLatin1(names[i]), rgGraphType);
        // The id is the position in names, so ItemIndex and SetItemIndex count from 0 (Color) to 3
        // (All black); reordering names changes what an index means.
        Items->addButton(button, i);
        column->addWidget(button);
    }
    // Has to follow the loop, as SetItemIndex ignores an id that is not in the group yet.
    SetItemIndex(0);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgGraphType);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TSelectGraphTypeDlg::ItemIndex() const { return Items->checkedId(); }

void TSelectGraphTypeDlg::SetItemIndex(int Index)
{
    if (QAbstractButton* button = Items->button(Index)) {
        button->setChecked(true);
    }
}

} // namespace orna
