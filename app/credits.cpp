/*
 * Lays out plain dialogs of a heading, a block of rich text and an OK button, and uses that layout
 * for the credits. BuildTextDialog works on a dialog the caller has made and titled; the widgets
 * it adds become children of that dialog and are deleted with it.
 */
#include "app/credits.h"

#include "app/icons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orna
{

void BuildTextDialog(QDialog& Dialog, const QString& Heading, const QString& Html)
{
    Dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(&Dialog);
    layout->setContentsMargins(24, 20, 24, 14);
    layout->setSpacing(12);
    // An empty heading adds no label at all, so the text then starts at the top without a gap.
    if (!Heading.isEmpty()) {
        auto* heading = new QLabel(Heading, &Dialog);
        heading->setObjectName(QStringLiteral("Heading"));
        QFont f = heading->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.3);
        heading->setFont(f);
        heading->setAlignment(Qt::AlignCenter);
        layout->addWidget(heading);
    }
    auto* text = new QLabel(Html, &Dialog);
    text->setObjectName(QStringLiteral("Text"));
    // Set outright, so that Qt does not guess from the content whether Html is markup.
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    // The fixed width settles where the words wrap, and with that the height the dialog takes.
    text->setFixedWidth(420);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &Dialog);
    buttons->setCenterButtons(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TCreditsForm::TCreditsForm(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Credits"));
    setWindowIcon(AppIcon());
    BuildTextDialog(
        *this, QStringLiteral("ORNA Basic"),
        QStringLiteral("<p><b>The assessment method</b><br>"
                       "The Orna scoring method: every environmental component an option "
                       "affects is scored on five criteria, and its environmental score "
                       "places it in one of eleven range bands.</p>"
                       "<p><b>Software</b><br>The Orna developers</p>"
                       "<p><b>Made by</b><br>The Orna project<br>"
                       "Free software for environmental impact assessment</p>"));
}

} // namespace orna
