#include "dialogs/selbarty.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orna
{

namespace
{

/// The width a window must have for the frame to show its whole caption.
int CaptionWidth(const QWidget& Window)
{
    // The program sets no display name, so the frame shows the title as it is.
    const QString caption = Window.windowTitle();
    // Window managers mostly set captions in bold; the frame puts an icon and three
    // buttons, each about a title bar high, beside it.
    QFont font = Window.font();
    font.setBold(true);
    const int bar = Window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &Window);
    return QFontMetrics(font).horizontalAdvance(caption) + 5 * bar;
}

} // namespace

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
        Items->addButton(button, i);
        column->addWidget(button);
        button->installEventFilter(this);
    }
    SetItemIndex(0);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    // The dialog is small, and the window frame would cut its caption short: the group
    // takes the width the caption needs.
    auto* layout = new QVBoxLayout(this);
    const QMargins margins = layout->contentsMargins();
    rgGraphType->setMinimumWidth(CaptionWidth(*this) - margins.left() - margins.right());
    layout->addWidget(rgGraphType);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TSelectGraphTypeDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    // GTK desktops let a focused button take Return as a press; on a choice of the graph
    // type Return is the dialog's OK, as it is elsewhere.
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

int TSelectGraphTypeDlg::ItemIndex() const
{
    return Items->checkedId();
}

void TSelectGraphTypeDlg::SetItemIndex(int Index)
{
    if (QAbstractButton* button = Items->button(Index)) {
        button->setChecked(true);
    }
}

} // namespace orna
