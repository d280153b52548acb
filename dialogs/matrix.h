#pragma once

#include "dialogs/pagedlg.h"

#include <QPointer>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace orna
{

/**
 * The scoring matrix: the options on the left, the components of the chosen option
 * in a grid with one column per criterion, and the meaning of the criterion at the
 * cursor below it. Page 4 of the wizard.
 */
class TMatrixDlg : public TPageDialog
{
    Q_OBJECT

public:
    explicit TMatrixDlg(TEIA& EIA, QWidget* Parent = nullptr);

    /// The option the grid shows, or none.
    TOption* CurrentOption = nullptr;

    /// Copies the grid into CurrentOption's scores; false (after a message) when a cell
    /// cannot be read as a number, and then nothing is stored.
    bool StoreGrid();
    void FillGrid();
    void ShowCriterion(int Column);

    /// Whether a cell of criterion Column may hold Text while it is typed.
    static bool CellTextAccepted(const QString& Text, int Column);

    QListWidget* lbOptions;
    QTableWidget* sgMatrix;
    QFrame* bvCriterion;
    QLabel* lb[8];
    QPushButton* btnHelp;
    QPushButton* btnCancel;
    QPushButton* btnBack;
    QPushButton* btnNext;
    QPushButton* btnFinish;

protected:
    void Prepare() override;
    void Activated() override;
    /// In the wizard, Cancel keeps what the grid holds: answered No, the page comes back
    /// with it.
    void Store() override;
    bool HoldsChanges() const override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    friend class TScoreDelegate;
    void OptionClicked(int Row);
    void CellChanged(int Row, int Column);
    /// The check on every keystroke in the cell editor.
    void CheckEditor(QLineEdit* Editor, int Row, int Column);
    void EnterPressed();
    /// Escape in the cell editor: puts back the score the cell had when the cursor came
    /// to it. False when there is nothing to take back, and Escape goes to the dialog.
    bool TakeBackCell(QLineEdit* Editor);
    void MoveCursor(int Row, int Column);
    /// Opens the editor on the current cell. Arriving at a cell selects its score, so that
    /// typing replaces it; once the cell has been typed into (a refused keystroke too), the
    /// editor comes back with the caret after the text.
    void EditCurrent();
    void LeaveGrid(bool Forward);
    void LayoutBody();
    int m_optionRow = -1;
    /// The current cell has been typed into since the cursor arrived.
    bool m_typing = false;
    /// The open cell editor, if any.
    QPointer<QLineEdit> m_editor;
    /// The current cell and its text when the cursor came to it.
    int m_arrivalRow = -1;
    int m_arrivalColumn = -1;
    QString m_arrivalText;
    /// A score stored into the assessment differed from what it held.
    bool m_stored = false;
};

} // namespace orna
