/*
 * Edits the scores of one option at a time in a grid whose columns 1 to 5 are criteria 1 to 5.
 * Choosing another option stores the grid into the previous one and then refills it; Back and
 * Finish store too, and stay on the page when a cell cannot be read. While a cell is edited,
 * CheckEditor copies the accepted text into the grid item, so storing and comparing read the items
 * and need not close the editor. The editor is often opened through a queued call, because focus
 * and current-cell changes arrive while the table is still handling them.
 */
#include "dialogs/matrix.h"

#include "platform/prompt.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace orna
{

namespace
{
constexpr int FirstColWidth = 240;
constexpr int ScoreColWidth = 40;
constexpr int RowHeight = 20;
// The columns take 240 + 5 * 40 = 440 pixels, so the narrow grid has 8 to spare for its frame; the
// wide one adds 16 for the vertical scroll bar.
constexpr int NarrowGrid = 448;
constexpr int WideGrid = 464;

/// A whole number with an optional sign, nothing else.
bool ReadInteger(const QString& Text, int& Value)
{
    // At most ten characters, sign included, keep v far inside long long; the 32-bit check at the
    // end then refuses a value such as 9999999999.
    if (Text.isEmpty() || Text.size() > 10) {
        return false;
    }
    // A sign moves the start to 1: "-12" builds 1, then 12, and is negated at the end. A sign with
    // nothing after it is refused.
    qsizetype i = Text[0] == QLatin1Char('-') || Text[0] == QLatin1Char('+') ? 1 : 0;
    if (i == Text.size()) {
        return false;
    }
    long long v = 0;
    for (; i < Text.size(); ++i) {
        if (Text[i] < QLatin1Char('0') || Text[i] > QLatin1Char('9')) {
            return false;
        }
        v = v * 10 + (Text[i].unicode() - '0');
    }
    if (Text[0] == QLatin1Char('-')) {
        v = -v;
    }
    if (v < INT32_MIN || v > INT32_MAX) {
        return false;
    }
    Value = static_cast<int>(v);
    return true;
}

/// What a cell shows of a score: nothing for one not entered.
QString ScoreText(int Score)
{
    return Score == NotFilled ? QString() : QString::number(Score);
}
} // namespace

/**
 * The in-place editor of the score cells: the text is checked as it is typed, and
 * Enter and the arrow keys move the cursor as in a spreadsheet.
 */
class TScoreDelegate : public QStyledItemDelegate
{
public:
    explicit TScoreDelegate(TMatrixDlg* Dialog) : QStyledItemDelegate(Dialog), m_dialog(Dialog) {}

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&,
                          const QModelIndex& Index) const override
    {
        auto* editor = new QLineEdit(Parent);
        editor->setObjectName(QStringLiteral("ScoreEditor"));
        editor->setFrame(false);
        editor->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The editor covers its cell; the border in the highlight colour shows which cell is
        // current.
        editor->setStyleSheet(
            QStringLiteral("QLineEdit { border: 2px solid palette(highlight); padding: 0px; }"));
        const int row = Index.row();
        const int column = Index.column();
        // textEdited comes only from the user's typing or pasting, not from setText, so the
        // corrections made in CheckEditor and TakeBackCell do not call the check again. Row and
        // column are captured by value and stay those of the cell the editor was opened for.
        QObject::connect(editor, &QLineEdit::textEdited, m_dialog, [this, editor, row, column] {
            m_dialog->CheckEditor(editor, row, column);
        });
        m_dialog->m_editor = editor;
        return editor;
    }

    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override
    {
        auto* edit = static_cast<QLineEdit*>(Editor);
        const QString text = Index.data(Qt::EditRole).toString();
        // Each keystroke is written to the cell, and that change makes the view call this again
        // for the open editor. Setting the same text would throw the caret to the end: typing 1 in
        // front of 2 has to leave it between the two digits.
        if (edit->text() != text) {
            edit->setText(text);
        }
    }

    void setModelData(QWidget* Editor, QAbstractItemModel* Model,
                      const QModelIndex& Index) const override
    {
        Model->setData(Index, static_cast<QLineEdit*>(Editor)->text(), Qt::EditRole);
    }

protected:
    // The view installs its delegate as event filter on the editor, so keys come here before the
    // line edit sees them. Returning true ends the key here; what falls through to the base class
    // gets the usual delegate handling.
    bool eventFilter(QObject* Object, QEvent* Event) override
    {
        auto* editor = qobject_cast<QLineEdit*>(Object);
        if (editor && Event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(Event);
            if (key->modifiers() & Qt::AltModifier) {
                // An Alt letter is a button's accelerator; one whose button is disabled
                // (Next) must not type its letter into the score.
                key->ignore();
                return true;
            }
            QTableWidget* grid = m_dialog->sgMatrix;
            const int row = grid->currentRow();
            const int column = grid->currentColumn();
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                m_dialog->EnterPressed();
                return true;
            case Qt::Key_Up:
                m_dialog->MoveCursor(row - 1, column);
                return true;
            case Qt::Key_Down:
                m_dialog->MoveCursor(row + 1, column);
                return true;
            case Qt::Key_Left:
                // Left changes cell only from the very start of the text with nothing selected;
                // otherwise it moves the caret within the score. Right mirrors this at the end of
                // the text.
                if (editor->cursorPosition() == 0 && !editor->hasSelectedText()) {
                    m_dialog->MoveCursor(row, column - 1);
                    return true;
                }
                break;
            case Qt::Key_Right:
                if (editor->cursorPosition() == editor->text().size() &&
                    !editor->hasSelectedText()) {
                    m_dialog->MoveCursor(row, column + 1);
                    return true;
                }
                break;
            // The base delegate would answer Tab by opening the editor of a neighbouring cell;
            // here Tab and Backtab leave the grid altogether.
            case Qt::Key_Tab:
                m_dialog->LeaveGrid(true);
                return true;
            case Qt::Key_Backtab:
                m_dialog->LeaveGrid(false);
                return true;
            // The result is returned directly, not passed on to the base delegate, which would use
            // up the key by closing the editor.
            case Qt::Key_Escape:
                // As in a spreadsheet: the first Escape takes back the cell's edit, the
                // next is the dialog's.
                return m_dialog->TakeBackCell(editor);
            default:
                break;
            }
        }
        return QStyledItemDelegate::eventFilter(Object, Event);
    }

private:
    TMatrixDlg* m_dialog;
};

TMatrixDlg::TMatrixDlg(TEIA& EIA, QWidget* Parent) : TPageDialog(EIA, 700, 689, 394, Parent)
{
    setWindowTitle(QStringLiteral("ORNA analysis"));

    auto* optionLabel = new QLabel(QStringLiteral("Option"), this);
    optionLabel->setObjectName(QStringLiteral("lbOptionLabel"));
    lbOptions = new QListWidget(this);
    lbOptions->setObjectName(QStringLiteral("lbOptions"));
    lbOptions->setSelectionMode(QAbstractItemView::SingleSelection);
    optionLabel->setBuddy(lbOptions);

    sgMatrix = new QTableWidget(this);
    sgMatrix->setObjectName(QStringLiteral("sgMatrix"));
    sgMatrix->setColumnCount(6);
    sgMatrix->setRowCount(1);
    sgMatrix->verticalHeader()->hide();
    sgMatrix->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgMatrix->verticalHeader()->setDefaultSectionSize(RowHeight);
    sgMatrix->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgMatrix->horizontalHeader()->setHighlightSections(false);
    sgMatrix->horizontalHeader()->setSectionsClickable(false);
    sgMatrix->horizontalHeader()->setStretchLastSection(false);
    // The fixed column widths fit in either grid width, so there is nothing to scroll sideways.
    sgMatrix->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgMatrix->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sgMatrix->setSelectionMode(QAbstractItemView::SingleSelection);
    sgMatrix->setSelectionBehavior(QAbstractItemView::SelectItems);
    sgMatrix->setEditTriggers(QAbstractItemView::AllEditTriggers);
    sgMatrix->setTabKeyNavigation(false);
    sgMatrix->setShowGrid(true);
    sgMatrix->setWordWrap(false);
    // A view does not take ownership of its delegate; the dialog, passed as parent, deletes it.
    sgMatrix->setItemDelegate(new TScoreDelegate(this));
    sgMatrix->installEventFilter(this);

    bvCriterion = new QFrame(this);
    bvCriterion->setObjectName(QStringLiteral("bvCriterion"));
    bvCriterion->setFrameShape(QFrame::StyledPanel);
    bvCriterion->setFrameShadow(QFrame::Sunken);
    // lb[0] is the heading on the left and lb[1] to lb[7] are the lines beside it; the object
    // names count from 1, so lb[0] is called "lb1".
    for (int i = 0; i < 8; ++i) {
        lb[i] = new QLabel(bvCriterion);
        lb[i]->setObjectName(QStringLiteral("lb%1").arg(i + 1));
        lb[i]->setTextFormat(Qt::PlainText);
    }
    lb[0]->setWordWrap(true);
    lb[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    btnHelp = MakeButton(QStringLiteral("&Help"), "btnHelp", this);
    btnCancel = MakeButton(QStringLiteral("&Cancel"), "btnCancel", this);
    btnBack = MakeButton(QStringLiteral("&Back"), "btnBack", this);
    btnNext = MakeButton(QStringLiteral("&Next"), "btnNext", this);
    btnFinish = MakeButton(QStringLiteral("&Finish"), "btnFinish", this);
    QWidget* bar = MakeButtonBar(this, {btnHelp, btnCancel, btnBack, btnNext}, btnFinish);
    bar->setGeometry(0, height() - 42, width(), 42);
    btnNext->setEnabled(false);

    optionLabel->setGeometry(8, 6, 200, 18);
    lbOptions->setGeometry(8, 26, 200, height() - 42 - 26 - 6);
    // LayoutBody reads the grid's row count and places the frame and all eight labels, so these
    // must exist by now.
    LayoutBody();

    connect(lbOptions, &QListWidget::currentRowChanged, this, &TMatrixDlg::OptionClicked);
    connect(sgMatrix, &QTableWidget::currentCellChanged, this,
            [this](int Row, int Column, int, int) { CellChanged(Row, Column); });
    // Finish and Back leave only once StoreGrid has succeeded; after a refused cell the page stays
    // open with the cursor on that cell.
    connect(btnFinish, &QPushButton::clicked, this, [this] {
        if (StoreGrid()) {
            Leave(resFinish);
        }
    });
    connect(btnBack, &QPushButton::clicked, this, [this] {
        // Back keeps what was typed for the option on display, as switching options does.
        if (StoreGrid()) {
            Leave(resBack);
        }
    });
    // Cancel does not go through StoreGrid, so an unreadable cell cannot hold it up; Store does
    // the lenient copying.
    connect(btnCancel, &QPushButton::clicked, this, [this] { Leave(resCancel); });
    connect(btnHelp, &QPushButton::clicked, this, &TPageDialog::Help);

    QWidget* order[] = {lbOptions, sgMatrix, btnHelp, btnCancel, btnBack, btnNext, btnFinish};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    btnFinish->setDefault(true);
}

// Run again after each FillGrid, because the row count decides the grid's width, and with it the
// width of the frame and the room for the label texts.
void TMatrixDlg::LayoutBody()
{
    const int left = 8 + 200 + 10;
    // The height below has room for six rows, so the seventh brings the vertical scroll bar and
    // needs the wide grid.
    const int gridWidth = sgMatrix->rowCount() >= 7 ? WideGrid : NarrowGrid;
    const int header = sgMatrix->horizontalHeader()->sizeHint().height();
    const int gridHeight = header + 6 * RowHeight + 2 * sgMatrix->frameWidth() + 4;
    sgMatrix->setGeometry(left, 26, gridWidth, gridHeight);
    const int bevelTop = 26 + gridHeight + 6;
    const int bevelHeight = height() - 42 - 6 - bevelTop;
    bvCriterion->setGeometry(left, bevelTop, gridWidth, bevelHeight);
    const int headingWidth = 112;
    const int lineHeight = (bevelHeight - 8) / 7;
    // In the narrow grid a line is 448 - 112 - 18 = 318 pixels wide, in the wide one 334.
    const int lineWidth = gridWidth - headingWidth - 18;
    lb[0]->setGeometry(6, 4, headingWidth, bevelHeight - 8);
    for (int i = 1; i < 8; ++i) {
        lb[i]->setGeometry(6 + headingWidth + 6, 4 + (i - 1) * lineHeight, lineWidth, lineHeight);
    }
    // The longest scale line must show in full whatever the desktop's font: the
    // labels take the largest size, up to the dialog's own, at which every line fits.
    QFont font = this->font();
    auto widest = [&font] {
        const QFontMetricsF metrics(font);
        qreal width = 0;
        // All five criteria are measured, not just the one on display, so the text size stays the
        // same as the cursor moves between columns.
        for (int criterion = 1; criterion <= 5; ++criterion) {
            TStrings lines;
            CriterionTexts(criterion, lines);
            for (std::size_t i = 1; i < lines.size(); ++i) {
                width = std::max(width,
                                 metrics.horizontalAdvance(QString::fromLatin1(lines[i].c_str())));
            }
        }
        return width + 4;
    };
    // Each call starts again from the dialog's own font, so labels shrunk for the narrow grid can
    // grow back in the wide one. Shrinking goes in quarter points and stops at 6, even if a line
    // is still too wide.
    while (widest() > lineWidth && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
    }
    for (QLabel* label : lb) {
        label->setFont(font);
    }
}

void TMatrixDlg::Prepare()
{
    // With no current option, FillGrid shows its blank, disabled grid, and the first choice of an
    // option has nothing to store beforehand.
    CurrentOption = nullptr;
    btnNext->setVisible(WizardMode);
    btnBack->setVisible(WizardMode);
    QStringList heading{QStringLiteral("Component")};
    for (int c = 1; c <= 5; ++c) {
        heading << QString::fromLatin1(CriterionNames[static_cast<std::size_t>(c)]);
    }
    sgMatrix->setHorizontalHeaderLabels(heading);
    sgMatrix->setColumnWidth(0, FirstColWidth);
    for (int c = 1; c <= 5; ++c) {
        sgMatrix->setColumnWidth(c, ScoreColWidth);
    }
    {
        // Clearing and filling the list may change its current row; the blocker keeps that from
        // reaching OptionClicked while the list is half built.
        const QSignalBlocker block(lbOptions);
        lbOptions->clear();
        for (int i = 0; i < EIA().Options.Count(); ++i) {
            const TOption* option = EIA().Options.Items(i);
            lbOptions->addItem(EntryText(option->Code.view(), option->Title.view()));
        }
    }
    FillGrid();
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        move(area.center() - rect().center());
    }
}

void TMatrixDlg::Activated()
{
    // The row change reaches OptionClicked, which loads the first option into the grid and opens
    // its first score.
    if (lbOptions->count() > 0) {
        lbOptions->setCurrentRow(0);
    }
}

// The order matters: the old option is stored while CurrentOption still points to it and the grid
// still holds its rows. Only then do m_optionRow and CurrentOption change, and FillGrid overwrites
// the cells.
void TMatrixDlg::OptionClicked(int Row)
{
    if (Row < 0 || Row >= EIA().Options.Count()) {
        return;
    }
    // Choosing the option already on display must not refill the grid, which would discard typed
    // scores not yet stored.
    if (CurrentOption && EIA().Options.Items(Row) == CurrentOption) {
        return;
    }
    if (CurrentOption && !StoreGrid()) {
        // The option on display keeps the cell that could not be stored.
        const QSignalBlocker block(lbOptions);
        lbOptions->setCurrentRow(m_optionRow);
        EditCurrent();
        return;
    }
    m_optionRow = Row;
    CurrentOption = EIA().Options.Items(Row);
    FillGrid();
    if (sgMatrix->isEnabled()) {
        // FillGrid left no current cell, so this counts as a change even if the cursor was on the
        // same cell before, and CellChanged records the new option's text for Escape.
        sgMatrix->setCurrentCell(0, 1);
        sgMatrix->setFocus();
        EditCurrent();
    }
}

void TMatrixDlg::FillGrid()
{
    const QSignalBlocker block(sgMatrix);
    // Clears the cursor with the table's signals blocked, so CellChanged does not run for cells
    // that are about to be replaced.
    sgMatrix->setCurrentCell(-1, -1);
    m_typing = false;
    const int count = CurrentOption ? CurrentOption->Components.Count() : 0;
    if (count > 0) {
        sgMatrix->setEnabled(true);
        ShowCriterion(1);
        sgMatrix->setRowCount(count);
        for (int r = 0; r < count; ++r) {
            const TComponent* component = CurrentOption->Components.Items(r);
            auto* name =
                new QTableWidgetItem(EntryText(component->Code.view(), component->Title.view()));
            // The name can be neither selected nor edited; StoreGrid does not read this column.
            name->setFlags(Qt::ItemIsEnabled);
            sgMatrix->setItem(r, 0, name);
            for (int c = 1; c <= 5; ++c) {
                auto* cell = new QTableWidgetItem(ScoreText(component->Scores[c]));
                cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
                sgMatrix->setItem(r, c, cell);
            }
        }
    } else {
        // With no option, or one without components, a single blank row keeps the grid's shape.
        // The disabled state is what tells the storing and comparing methods that this row stands
        // for no component.
        sgMatrix->setRowCount(1);
        for (int c = 0; c <= 5; ++c) {
            auto* cell = new QTableWidgetItem(QString());
            cell->setFlags(c == 0 ? Qt::ItemIsEnabled
                                  : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            sgMatrix->setItem(0, c, cell);
        }
        sgMatrix->setEnabled(false);
    }
    // Comes last, since it needs the final row count.
    LayoutBody();
}

// Works in two passes: the first reads every cell into rows, the second writes the scores. An
// unreadable cell in the last row therefore leaves the scores of the rows above it untouched as
// well.
bool TMatrixDlg::StoreGrid()
{
    if (!CurrentOption) {
        return true;
    }
    const int count = std::min(CurrentOption->Components.Count(), sgMatrix->rowCount());
    if (!sgMatrix->isEnabled()) {
        return true;
    }
    // Six places per row let the index match the criterion number, 1 to 5; place 0 is not used.
    std::vector<std::array<int, 6>> rows(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        for (int c = 1; c <= 5; ++c) {
            const QTableWidgetItem* cell = sgMatrix->item(r, c);
            const QString text = cell ? cell->text() : QString();
            int value = NotFilled;
            // An empty cell is valid and keeps NotFilled. A lone "-", which may stand in a cell
            // while typing, is refused here.
            if (!text.isEmpty() && !ReadInteger(text, value)) {
                // The message may let other events run, and the dialog could be destroyed
                // meanwhile; the guarded pointer tells whether it still exists before the editor
                // is reopened.
                QPointer<TMatrixDlg> self(this);
                sgMatrix->setCurrentCell(r, c);
                Prompts().Error(this,
                                QStringLiteral("'%1' is not a valid integer value").arg(text));
                if (self) {
                    EditCurrent();
                }
                return false;
            }
            rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = value;
        }
    }
    for (int r = 0; r < count; ++r) {
        TComponent* component = CurrentOption->Components.Items(r);
        for (int c = 1; c <= 5; ++c) {
            const int value = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            // Once true, the flag stays true, even if a later store puts the earlier score back.
            m_stored = m_stored || component->Scores[c] != value;
            component->Scores[c] = value;
        }
    }
    return true;
}

// Acts only on a wizard's Cancel; for Finish and Back the button handlers have already called
// StoreGrid.
void TMatrixDlg::Store()
{
    if (!WizardMode || PageResult != resCancel || !CurrentOption || !sgMatrix->isEnabled()) {
        return;
    }
    // What cannot be read (a lone "-") is left out rather than stopping the Cancel.
    const int count = std::min(CurrentOption->Components.Count(), sgMatrix->rowCount());
    for (int r = 0; r < count; ++r) {
        TComponent* component = CurrentOption->Components.Items(r);
        for (int c = 1; c <= 5; ++c) {
            const QTableWidgetItem* cell = sgMatrix->item(r, c);
            const QString text = cell ? cell->text() : QString();
            int value = NotFilled;
            // The length of the text decides first: empty clears the score to NotFilled, a number
            // replaces it, and anything else leaves the component's score as it was.
            if (text.isEmpty() || ReadInteger(text, value)) {
                component->Scores[c] = value;
            }
        }
    }
}

// Two sources count as changes: scores already stored, which the grid can no longer show after a
// switch of option, and cells on display that differ from their component.
bool TMatrixDlg::HoldsChanges() const
{
    if (m_stored) {
        return true;
    }
    if (!CurrentOption || !sgMatrix->isEnabled()) {
        return false;
    }
    const int count = std::min(CurrentOption->Components.Count(), sgMatrix->rowCount());
    for (int r = 0; r < count; ++r) {
        const TComponent* component = CurrentOption->Components.Items(r);
        for (int c = 1; c <= 5; ++c) {
            const QTableWidgetItem* cell = sgMatrix->item(r, c);
            // Texts are compared, not numbers, so a lone "-" counts as a change too. ScoreText
            // also filled the cells, so an untouched grid compares equal.
            if ((cell ? cell->text() : QString()) != ScoreText(component->Scores[c])) {
                return true;
            }
        }
    }
    return false;
}

bool TMatrixDlg::TakeBackCell(QLineEdit* Editor)
{
    const int row = sgMatrix->currentRow();
    const int column = sgMatrix->currentColumn();
    // The remembered text belongs to one cell only. If the cursor came to a cell holding 3 and 1
    // was typed over it, the first Escape puts back 3; the next finds the texts equal and returns
    // false.
    if (row != m_arrivalRow || column != m_arrivalColumn || Editor->text() == m_arrivalText) {
        return false;
    }
    Editor->setText(m_arrivalText);
    // setText on the editor does not emit textEdited, so CheckEditor will not update the cell; it
    // is written here.
    if (QTableWidgetItem* cell = sgMatrix->item(row, column)) {
        cell->setText(m_arrivalText);
    }
    m_typing = false;
    Editor->selectAll();
    return true;
}

void TMatrixDlg::ShowCriterion(int Column)
{
    // All labels are emptied first, as a criterion with fewer lines would otherwise leave some of
    // the previous one's standing.
    for (QLabel* label : lb) {
        label->clear();
        label->setToolTip(QString());
    }
    TStrings lines;
    CriterionTexts(Column, lines);
    for (std::size_t i = 0; i < lines.size() && i < 8; ++i) {
        lb[i]->setText(QString::fromLatin1(lines[i].c_str()));
        lb[i]->setToolTip(lb[i]->text());
    }
}

bool TMatrixDlg::CellTextAccepted(const QString& Text, int Column)
{
    // A lone minus is let through in every column, whatever its range, because a negative number
    // has to start with it.
    if (Text.isEmpty() || Text == QLatin1String("-")) {
        return true;
    }
    int low = 0;
    int high = 0;
    CriterionRange(Column, low, high);
    int value = 0;
    return ReadInteger(Text, value) && value >= low && value <= high;
}

// Runs after each edit by the user. Accepted text goes straight into the cell; refused text is cut
// back from the end until it is acceptable, and a message gives the range. With a range of 0 to 4,
// typing 7 after 1 makes "17", which is cut to "1".
void TMatrixDlg::CheckEditor(QLineEdit* Editor, int Row, int Column)
{
    // Set before the check, so that after a refused key EditCurrent puts the caret behind the
    // remaining text and does not select it.
    m_typing = true;
    QString text = Editor->text();
    if (CellTextAccepted(text, Column)) {
        if (QTableWidgetItem* cell = sgMatrix->item(Row, Column)) {
            cell->setText(text);
        }
        return;
    }
    // The last character goes, and more if a paste left the rest invalid too.
    do {
        // The loop is sure to end, because an empty text is accepted.
        text.chop(1);
    } while (!CellTextAccepted(text, Column));
    Editor->setText(text);
    if (QTableWidgetItem* cell = sgMatrix->item(Row, Column)) {
        cell->setText(text);
    }
    int low = 0;
    int high = 0;
    CriterionRange(Column, low, high);
    // The box comes once the key has been handled: it takes the focus, which closes the
    // editor, and the editor must not go while its own key handler still runs.
    const QString message =
        QStringLiteral("You can only use numbers between %1 and %2").arg(low).arg(high);
    QPointer<TMatrixDlg> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, message] {
            if (self) {
                Prompts().Error(self, message);
            }
            // Checked a second time, since the dialog can go away while the message is open.
            if (self) {
                self->EditCurrent();
            }
        },
        Qt::QueuedConnection);
}

// Notes where the cursor arrived and what the cell held, which TakeBackCell relies on, then has
// the editor opened.
void TMatrixDlg::CellChanged(int Row, int Column)
{
    // There is no current cell, so nothing is recorded.
    if (Row < 0 || Column < 0) {
        return;
    }
    if (Column == 0) {
        // The component column is fixed; the cursor stays in the scores.
        QMetaObject::invokeMethod(
            this, [this, Row] { MoveCursor(Row, 1); }, Qt::QueuedConnection);
        return;
    }
    ShowCriterion(Column);
    m_typing = false;
    m_arrivalRow = Row;
    m_arrivalColumn = Column;
    const QTableWidgetItem* cell = sgMatrix->item(Row, Column);
    m_arrivalText = cell ? cell->text() : QString();
    // Queued, so the editor opens after the table has finished changing its current cell.
    // MoveCursor may have opened it by then, and the call only settles focus and selection.
    QMetaObject::invokeMethod(
        this, [this] { EditCurrent(); }, Qt::QueuedConnection);
}

void TMatrixDlg::EditCurrent()
{
    // While the dialog is hidden, or the grid is the blank one, no editor is opened.
    if (!sgMatrix->isEnabled() || !isVisible()) {
        return;
    }
    const QModelIndex index = sgMatrix->currentIndex();
    if (m_editor && m_editor->isVisible()) {
        // An editor opened before the window had the focus leaves it with the grid.
        if (sgMatrix->hasFocus()) {
            m_editor->setFocus();
        }
    } else if (index.isValid() && index.column() >= 1) {
        sgMatrix->edit(index);
    }
    // A new editor has its text selected, but the focus moving between grid and editor as
    // the cursor arrives can clear that again (it does under X11): it is set last, here.
    if (m_editor && m_editor->isVisible()) {
        // After typing, selecting the text would let the next key replace the whole score, so only
        // the caret goes to the end.
        if (m_typing) {
            m_editor->end(false);
        } else {
            m_editor->selectAll();
        }
    }
}

// On an edge the cursor stays where it is: with three rows, Down from row 2 asks for row 3 and is
// clamped to 2, and Left from column 1 stays in 1. No cell change is signalled then, so
// EditCurrent is called here as well.
void TMatrixDlg::MoveCursor(int Row, int Column)
{
    const int rows = sgMatrix->rowCount();
    if (!sgMatrix->isEnabled() || rows == 0) {
        return;
    }
    Row = std::clamp(Row, 0, rows - 1);
    Column = std::clamp(Column, 1, 5);
    sgMatrix->setCurrentCell(Row, Column);
    EditCurrent();
}

// Goes through the scores row by row and wraps at the end: with three rows, row 2, column 5 leads
// to row 0, column 1. With no current cell the row is -1, which gives row 0, column 1 too.
void TMatrixDlg::EnterPressed()
{
    const int row = sgMatrix->currentRow();
    const int column = sgMatrix->currentColumn();
    if (column >= 1 && column <= 4) {
        MoveCursor(row, column + 1);
    } else {
        MoveCursor(row + 1 < sgMatrix->rowCount() ? row + 1 : 0, 1);
    }
}

bool TMatrixDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == sgMatrix) {
        if (Event->type() == QEvent::FocusIn) {
            // Queued so that the focus change is complete before an editor takes the focus over
            // from the grid. A grid without a current cell starts at its first score.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!sgMatrix->currentIndex().isValid() && sgMatrix->rowCount() > 0) {
                        MoveCursor(0, 1);
                    } else {
                        EditCurrent();
                    }
                },
                Qt::QueuedConnection);
        } else if (Event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(Event);
            // Without an open editor Enter still moves the cursor and never finishes the dialog.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                EnterPressed();
                return true;
            }
        }
    }
    return TPageDialog::eventFilter(Watched, Event);
}

// Moves to the grid's neighbours in the tab order set by the constructor: Help going forward, the
// option list going back.
void TMatrixDlg::LeaveGrid(bool Forward)
{
    QWidget* target = Forward ? static_cast<QWidget*>(btnHelp) : static_cast<QWidget*>(lbOptions);
    target->setFocus(Forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

} // namespace orna
