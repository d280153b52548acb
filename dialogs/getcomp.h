#pragma once

#include "dialogs/pagedlg.h"

#include <utility>
#include <vector>

class QPushButton;

namespace orna
{

class TCheckList;

/**
 * The components of every other option, with check marks; Finish appends unscored
 * copies of the checked ones to TargetOption (the caller sorts afterwards).
 */
class TGetCompDlg : public TPageDialog
{
    Q_OBJECT

public:
    explicit TGetCompDlg(TEIA& EIA, QWidget* Parent = nullptr);

    TOption* TargetOption = nullptr;

    /// Lists the components of all other options, each with State.
    void SetAllComp(int State);

    TCheckList* clComp;
    QPushButton* btnCancel;
    QPushButton* btnFirst;
    QPushButton* btnFinish;

protected:
    void Prepare() override;

private:
    void List(int CheckedOption);
    void Finish();
    /// (option position, component position) of every entry, by entry; the entry's tag
    /// is its index here, so any number of components is told apart.
    std::vector<std::pair<int, int>> m_sources;
};

} // namespace orna
