#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace orna
{

/// The program's settings; OK sets UseWizard, which is written to the settings file at exit.
class TSettingsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TSettingsDlg(QWidget* Parent = nullptr);

    void accept() override;

    QCheckBox* cbUseWizard = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

} // namespace orna
