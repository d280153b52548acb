/*
 * Builds a fixed-size dialog with the program's icon, name and description beside a logo, and an
 * OK button that accepts it. The constructor leaves the version text and the logo picture empty;
 * showEvent fills in both, because the logo is recoloured to match the panel's palette at that
 * moment.
 */
#include "app/about.h"

#include "app/icons.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orna
{

TAboutBox::TAboutBox(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("ORNA"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel = frame;

    ProgramIcon = new QLabel(frame);
    ProgramIcon->setPixmap(AppIcon().pixmap(32, 32));
    ProductName = new QLabel(QStringLiteral("ORNA"), frame);
    QFont big = ProductName->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.8);
    ProductName->setFont(big);
    Version = new QLabel(frame);
    Comments =
        new QLabel(QStringLiteral("Environmental impact assessment with a scoring matrix"), frame);
    Comments->setWordWrap(true);
    Maker = new QLabel(QStringLiteral("The Orna project"), frame);
    Logo = new QLabel(frame);
    Logo->setFixedSize(96, 96);

    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(14, 14, 14, 14);
    grid->setHorizontalSpacing(14);
    grid->addWidget(ProgramIcon, 0, 0, Qt::AlignTop);
    grid->addWidget(ProductName, 0, 1);
    grid->addWidget(Version, 1, 1);
    grid->addWidget(Comments, 2, 1);
    grid->addWidget(Maker, 3, 1);
    // Spans all four text rows, so the logo stands beside the whole block and does not stretch the
    // first row.
    grid->addWidget(Logo, 0, 2, 4, 1, Qt::AlignCenter);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);
    frame->setMinimumWidth(380);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutBox::showEvent(QShowEvent* Event)
{
    // The logo's silver background takes the colour of the panel behind it.
    QImage logo = LogoImage();
    const QColor panel = Panel->palette().color(Panel->backgroundRole());
    // Two fills are needed because the logo's ring parts the silver: (1, 1) lies outside it, while
    // (50, 50) lies in the open middle cell of the matrix, from where the fill spreads through the
    // gaps between the cells.
    FloodFill(logo, QPoint(1, 1), panel);
    FloodFill(logo, QPoint(50, 50), panel);
    Logo->setPixmap(QPixmap::fromImage(logo));
    Version->setText(QStringLiteral("Version Basic"));
    QDialog::showEvent(Event);
}

} // namespace orna
