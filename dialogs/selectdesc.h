#pragma once

#include "report/desclist.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace orna
{

class TCheckList;
class TEIA;
class THuxBrowseForm;

/// Asks which descriptions to list ("Select descriptions").
class TSelectDesc : public QDialog
{
    Q_OBJECT

public:
    explicit TSelectDesc(const TEIA& EIA, QWidget* Parent = nullptr);

    TDescriptionChoice Choice() const;

    QCheckBox* cbOptionList;
    QCheckBox* cbCompList;
    QGroupBox* GroupBox;
    QLabel* Label1;
    TCheckList* clOptions;
    QCheckBox* cbOptionsDesc;
    QPushButton* btnFinish;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void cbCompListClick();
    const TEIA& m_eia;
    bool m_filled = false;
};

/**
 * "&Show list": asks which descriptions to list and opens them in the "Descriptions"
 * window. Returns that window, or none when the question was cancelled.
 */
THuxBrowseForm* ShowDescriptionList(const TEIA& EIA, const std::string& FileName, QWidget* Owner);

} // namespace orna
