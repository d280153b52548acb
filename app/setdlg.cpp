/*
 * A small dialog around the shared UseWizard flag. The constructor copies the flag into the check
 * box, and accept() alone copies it back, so Cancel, Escape or closing the window leaves the
 * setting as it was.
 */
#include "app/setdlg.h"

#include "app/ornaglob.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orna
{

TSettingsDlg::TSettingsDlg(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Settings"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    cbUseWizard = new QCheckBox(QStringLiteral("Use EIA wizard as default"), this);
    cbUseWizard->setChecked(UseWizard);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    connect(OKBtn, &QPushButton::clicked, this, &TSettingsDlg::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 12);
    layout->addWidget(cbUseWizard);
    layout->addSpacing(14);
    layout->addLayout(buttons);
    // The window keeps the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The flag is stored before the base call closes the dialog, so code that waited for the result
// already sees the new value.
void TSettingsDlg::accept()
{
    UseWizard = cbUseWizard->isChecked();
    QDialog::accept();
}

} // namespace orna
