#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace orna
{

/**
 * Asks for the colouring of the graphs. The index of the chosen item is the graph type
 * (0 Color, 1 Greyscale, 2 Patch, 3 All black); however the dialog is left, the
 * selection counts.
 */
class TSelectGraphTypeDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TSelectGraphTypeDlg(QWidget* Parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int Index);

    QGroupBox* rgGraphType = nullptr;
    QButtonGroup* Items = nullptr;
    QPushButton* OKBtn = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

} // namespace orna
