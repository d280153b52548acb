#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace orna
{

class TCheckList;
class TEIA;
class THuxContents;
class THuxBrowseForm;

/// Which descriptions the list shows.
struct TDescriptionChoice {
    bool OptionList = true;
    bool ComponentLists = true;
    /// Each chosen option's title above its components.
    bool OptionNames = true;
    /// By option position: the options whose components are listed.
    std::vector<bool> Options;
};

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

/// The description document for a choice, set up as a report page naming FileName.
std::unique_ptr<THuxContents> DescriptionListDocument(const TEIA& EIA,
                                                      const TDescriptionChoice& Choice,
                                                      const std::string& FileName);

/**
 * "&Show list": asks which descriptions to list and opens them in the "Descriptions"
 * window. Returns that window, or none when the question was cancelled.
 */
THuxBrowseForm* ShowDescriptionList(const TEIA& EIA, const std::string& FileName, QWidget* Owner);

} // namespace orna
