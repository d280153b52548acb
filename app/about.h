#pragma once

#include <QDialog>

class QLabel;

namespace orna
{

/// Product name, version, what the program does and who made it.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* Parent = nullptr);

    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Comments = nullptr;
    QLabel* Maker = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* Logo = nullptr;
    QWidget* Panel = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
};

} // namespace orna
