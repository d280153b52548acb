// The scoring matrix on the real grid: the check while typing, Enter, storing,
// switching options, sizes and the criterion texts.

#include "dlgtest.h"

#include "dialogs/matrix.h"
#include "dialogs/wizard.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QTableWidget>

using namespace orna;
using namespace orna::test;

namespace
{

/// One option per entry, each with that many unscored components.
std::unique_ptr<TEIA> Assessment(const std::vector<int>& Counts)
{
    auto eia = std::make_unique<TEIA>();
    for (std::size_t o = 0; o < Counts.size(); ++o) {
        // Codes count from 1 and component numbers restart for each option: Counts {2, 1} gives
        // OP1 with PC1 and PC2, then OP2 with its own PC1.
        TOption* option =
            AddOption(*eia, "OP" + std::to_string(o + 1), "Option " + std::to_string(o + 1));
        for (int c = 1; c <= Counts[o]; ++c) {
            AddComponent(*option, ctPC, "PC" + std::to_string(c), "Component " + std::to_string(c));
        }
    }
    return eia;
}

// Reads the table item, not the open editor, so a match shows that typed text has reached the
// grid. A missing item and an item without text both come back as an empty string; a comparison
// with "" cannot tell them apart.
QString Cell(const TMatrixDlg& Dialog, int Row, int Column)
{
    const QTableWidgetItem* item = Dialog.sgMatrix->item(Row, Column);
    return item ? item->text() : QString();
}

/// Shows the dialog and waits until its activation has picked the first option.
bool Open(TMatrixDlg& Dialog)
{
    Dialog.show();
    Dialog.activateWindow();
    // The window has to be active before the wait for CurrentOption makes sense, since activation
    // is what sets it. Either wait can run out, and then the result is false, which is why callers
    // wrap Open in QVERIFY.
    return QTest::qWaitForWindowActive(&Dialog) &&
           WaitFor([&] { return Dialog.CurrentOption != nullptr; }, 2000);
}

} // namespace

// Qt Test runs each private slot as a test of its own, except those ending in _data, which fill
// the table for the slot of the same name. The class has no fields: every test builds its own
// assessment and dialog, so none depends on another having run.
class TestMatrix : public QObject
{
    Q_OBJECT

private slots:
    void withoutOptions();
    void rangeCheckWhileTyping_data();
    void rangeCheckWhileTyping();
    void realMessageBoxKeepsTheCellChecked_data();
    void realMessageBoxKeepsTheCellChecked();
    void typingReplacesTheCurrentScore();
    void currentCellIsMarked();
    void loneMinusIsRefusedOnStore();
    void enterMovesTheCursor();
    void gridWidthFollowsRows();
    void criterionTexts();
    void scoresSurviveSwitchingAndCancelRestores();
    void keyboardLeavesAndCancels();
    void backKeepsWhatWasTyped();
    void acceleratorsFromTheCellEditor();
};

void TestMatrix::withoutOptions()
{
    auto eia = std::make_unique<TEIA>();
    // Finish counts as success even with nothing to score, so the bytes from before the run are
    // what shows that the assessment was left alone.
    const std::string before = eia->SaveToBytes();
    TModalScript script;
    // The handler is queued before RunEditDialog is called, because that call does not return
    // until the dialog is closed, here by the click on Finish at the end of the handler.
    script.On<TMatrixDlg>([](TMatrixDlg& d) {
        QCOMPARE(d.size(), QSize(689, 394));
        QCOMPARE(d.windowTitle(), QStringLiteral("ORNA analysis"));
        QCOMPARE(d.lbOptions->count(), 0);
        QCOMPARE(d.sgMatrix->rowCount(), 1);
        QCOMPARE(d.sgMatrix->columnCount(), 6);
        QVERIFY(!d.sgMatrix->isEnabled());
        for (int c = 0; c < 6; ++c) {
            QVERIFY(Cell(d, 0, c).isEmpty());
        }
        QCOMPARE(d.sgMatrix->horizontalHeaderItem(0)->text(), QStringLiteral("Component"));
        QCOMPARE(d.sgMatrix->horizontalHeaderItem(5)->text(), QStringLiteral("B3"));
        QCOMPARE(d.sgMatrix->columnWidth(0), 240);
        QCOMPARE(d.sgMatrix->columnWidth(3), 40);
        for (QLabel* label : d.lb) {
            QVERIFY(label->text().isEmpty());
        }
        // Outside the wizard both page buttons are hidden. backKeepsWhatWasTyped sets WizardMode
        // and finds them visible.
        QVERIFY(!d.btnNext->isVisible() && !d.btnBack->isVisible());
        Click(d.btnFinish);
    });
    QVERIFY(RunEditDialog(edMatrix, nullptr, eia));
    QCOMPARE(eia->SaveToBytes(), before);
    QVERIFY(script.Done());
}

// Each row gives the grid column (1 to 5 for A1, A2, B1, B2, B3), the keys, the text that must be
// left in the cell and the message expected. An empty message means that no key may be refused.
void TestMatrix::rangeCheckWhileTyping_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("message");
    const QString none;
    QTest::newRow("A1 5") << 1 << "5"
                          << ""
                          << "You can only use numbers between 0 and 4";
    // The check works key by key: 1 is within 0 to 4 and stays, the 2 would make 12 and is
    // refused, so the cell is left with 1 and not emptied.
    QTest::newRow("A1 12") << 1 << "12"
                           << "1"
                           << "You can only use numbers between 0 and 4";
    QTest::newRow("A1 4") << 1 << "4"
                          << "4" << none;
    // The minus has to pass as the start of a negative number. The 4 would then make -4, below -3,
    // and only that key is dropped.
    QTest::newRow("A2 -4") << 2 << "-4"
                           << "-"
                           << "You can only use numbers between -3 and 3";
    QTest::newRow("A2 -3") << 2 << "-3"
                           << "-3" << none;
    // The plus is refused with a message and the 2 after it is accepted, so the cell ends at 2
    // with exactly one message.
    QTest::newRow("A2 +2") << 2 << "+2"
                           << "2"
                           << "You can only use numbers between -3 and 3";
    QTest::newRow("B1 0") << 3 << "0"
                          << ""
                          << "You can only use numbers between 1 and 3";
    QTest::newRow("B3 x") << 5 << "x"
                          << ""
                          << "You can only use numbers between 1 and 3";
    // A lone minus raises no message while typing. loneMinusIsRefusedOnStore covers the moment
    // when it has to become a number.
    QTest::newRow("B2 -") << 4 << "-"
                          << "-" << none;
}

void TestMatrix::rangeCheckWhileTyping()
{
    QFETCH(int, column);
    QFETCH(QString, keys);
    QFETCH(QString, left);
    QFETCH(QString, message);
    TScriptedPrompts prompts;
    // With the guard in place messages are recorded in prompts.Asked instead of opening a box, so
    // the keys can be sent without a pause. The next test does the same with the real box.
    const TPromptGuard guard(&prompts);
    auto eia = Assessment({1});
    TMatrixDlg dialog(*eia);
    QVERIFY(Open(dialog));
    QLineEdit* editor = EditAt(dialog, 0, column);
    QVERIFY(editor);
    QTest::keyClicks(editor, keys);
    // The editor and the table item are compared separately: a refused key must be gone from both,
    // or the grid would store something other than what is on display.
    QCOMPARE(editor->text(), left);
    QCOMPARE(Cell(dialog, 0, column), left);
    const QStringList expected =
        message.isEmpty() ? QStringList() : QStringList{"error: " + message};
    // The message may arrive after the key has been handled, hence the wait. For rows without a
    // message the condition holds at once, as 0 >= 0, so the fixed pause after it is what gives an
    // unwanted or second message time to show up.
    WaitFor([&] { return prompts.Asked.size() >= expected.size(); }, 500);
    QTest::qWait(30);
    QCOMPARE(prompts.Asked, expected);
}

// After the message, kept is the text left in the cell, more is what is typed next, and stored is
// the score after Finish. In the second row "-" is kept, "1" follows, the cell reads "-1" and the
// score is -1.
void TestMatrix::realMessageBoxKeepsTheCellChecked_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("more");
    QTest::addColumn<int>("stored");
    QTest::newRow("A1 12") << 1 << "12"
                           << "You can only use numbers between 0 and 4"
                           << "1"
                           << "" << 1;
    // The sign that is kept must not be replaced by the next digit.
    QTest::newRow("A2 -4 then 1") << 2 << "-4"
                                  << "You can only use numbers between -3 and 3"
                                  << "-"
                                  << "1" << -1;
}

void TestMatrix::realMessageBoxKeepsTheCellChecked()
{
    // The real box takes the focus from the cell editor; what it stores must be the
    // checked text, not what was typed, and typing goes on after the text kept.
    QFETCH(int, column);
    QFETCH(QString, keys);
    QFETCH(QString, message);
    QFETCH(QString, kept);
    QFETCH(QString, more);
    QFETCH(int, stored);
    auto eia = Assessment({1});
    TMatrixDlg dialog(*eia);
    QVERIFY(Open(dialog));
    QLineEdit* editor = EditAt(dialog, 0, column);
    QVERIFY(editor);
    // No prompt guard is installed here, so a real QMessageBox opens. Its handler has to be queued
    // before the keys are sent, because the box appears while they are being handled.
    TModalScript script;
    QString shown;
    script.On<QMessageBox>([&](QMessageBox& box) {
        shown = box.text();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    QTest::keyClicks(editor, keys);
    // It is not enough that the handler has run: the box must also have stopped being the active
    // modal widget and the dialog must have taken that place again, or the focus checks below
    // would start too early.
    QVERIFY(WaitFor([&] {
        QWidget* modal = QApplication::activeModalWidget();
        return script.Done() && modal && !modal->inherits("QMessageBox");
    }));
    QCOMPARE(shown, message);
    QCOMPARE(Cell(dialog, 0, column), kept);
    // The window manager gives the focus back to the dialog.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The editor is fetched again instead of reusing the old pointer, because the box took the
    // focus from the earlier one in the meantime.
    editor = OpenEditor(dialog);
    QVERIFY(editor);
    QVERIFY(WaitFor([&] { return editor->hasFocus(); }));
    QCOMPARE(editor->text(), kept);
    // A selection would be replaced by the next key: with "-" selected, typing 1 would give 1
    // instead of -1. So nothing may be selected and the text cursor must stand behind the kept
    // text.
    QVERIFY(!editor->hasSelectedText());
    QCOMPARE(editor->cursorPosition(), kept.size());
    QTest::keyClicks(QApplication::focusWidget(), more);
    QCOMPARE(Cell(dialog, 0, column), kept + more);
    Click(dialog.btnFinish);
    QCOMPARE(eia->Options.Items(0)->Components.Items(0)->Scores[column], stored);
}

void TestMatrix::typingReplacesTheCurrentScore()
{
    // As in a spreadsheet: whatever brought the cursor to a cell, typing replaces its score.
    TScriptedPrompts prompts;
    const TPromptGuard guard(&prompts);
    auto eia = std::make_unique<TEIA>();
    TOption* option = AddOption(*eia, "OP1", "Option 1");
    // The cells visited below are given scores beforehand. In an empty cell, replacing and
    // appending would look the same and the test would show nothing.
    AddComponent(*option, ctPC, "PC1", "Component 1", {2, -1, 3, 2, 1});
    AddComponent(*option, ctPC, "PC2", "Component 2", {1, 2});
    TMatrixDlg dialog(*eia);
    QVERIFY(Open(dialog));
    // Checks that the cell's whole text is selected before typing, since that selection is what
    // makes the first key replace the score. A failed check returns from the lambda alone, though
    // Qt Test still records the failure.
    auto typed = [&](const QString& Keys) {
        QLineEdit* editor = OpenEditor(dialog);
        QVERIFY(editor);
        QVERIFY(WaitFor([&] { return editor->hasFocus(); }));
        QCOMPARE(editor->selectedText(), editor->text());
        QTest::keyClicks(QApplication::focusWidget(), Keys);
    };
    typed(QStringLiteral("4")); // where the dialog opened
    QCOMPARE(Cell(dialog, 0, 1), QStringLiteral("4"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    typed(QStringLiteral("3"));
    QCOMPARE(Cell(dialog, 0, 2), QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    typed(QStringLiteral("-2"));
    QCOMPARE(Cell(dialog, 1, 2), QStringLiteral("-2"));
    // Home first puts the text cursor in front of -2, so that Left then leaves for the cell on the
    // left instead of stepping through the text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    typed(QStringLiteral("3"));
    QCOMPARE(Cell(dialog, 1, 1), QStringLiteral("3"));
    // visualRect gives viewport coordinates, so the click has to be sent to the viewport and not
    // to the table widget around it.
    const QRect b1 = dialog.sgMatrix->visualRect(dialog.sgMatrix->model()->index(0, 3));
    QTest::mouseClick(dialog.sgMatrix->viewport(), Qt::LeftButton, {}, b1.center());
    QVERIFY(WaitFor([&] { return dialog.sgMatrix->currentColumn() == 3; }));
    typed(QStringLiteral("1"));
    QCOMPARE(Cell(dialog, 0, 3), QStringLiteral("1"));
    // Appending would have been noticed here as well: 4 typed behind the old 2 in A1 makes 24,
    // which is out of range and would have raised a message.
    QCOMPARE(prompts.Asked, QStringList());
    Click(dialog.btnFinish);
    const TComponent* first = eia->Options.Items(0)->Components.Items(0);
    QCOMPARE(first->Scores[1], 4);
    QCOMPARE(first->Scores[2], 3);
    QCOMPARE(first->Scores[3], 1);
    QCOMPARE(eia->Options.Items(0)->Components.Items(1)->Scores[2], -2);
}

void TestMatrix::currentCellIsMarked()
{
    // Two empty cells look alike unless the current one is marked in the highlight colour.
    auto eia = Assessment({2});
    TMatrixDlg dialog(*eia);
    QVERIFY(Open(dialog));
    QVERIFY(OpenEditor(dialog));
    const QColor highlight = dialog.sgMatrix->palette().color(QPalette::Highlight);
    // Grabs the cell as it is painted, including an editor open in it, and counts the pixels in
    // exactly the highlight colour. The threshold is the cell's width, as many pixels as one line
    // across it, so a few stray ones do not pass for a mark.
    auto marked = [&](int Row, int Column) {
        const QRect cell =
            dialog.sgMatrix->visualRect(dialog.sgMatrix->model()->index(Row, Column));
        const QImage image = dialog.sgMatrix->viewport()->grab(cell).toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += image.pixelColor(x, y) == highlight ? 1 : 0;
            }
        }
        return count >= cell.width();
    };
    QVERIFY(marked(0, 1));
    // The neighbours below and to the right are checked too, since a mark that covered a whole row
    // or column would also pass the first check.
    QVERIFY(!marked(1, 1));
    QVERIFY(!marked(0, 2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Moving on closes one editor and opens another, which may take a few events, so opening the
    // editor and looking at the pixels are repeated until both succeed.
    QVERIFY(WaitFor([&] { return OpenEditor(dialog) && marked(1, 1); }));
    QVERIFY(!marked(0, 1));
    dialog.reject();
}

void TestMatrix::loneMinusIsRefusedOnStore()
{
    TScriptedPrompts prompts;
    const TPromptGuard guard(&prompts);
    // The second option is there just to have something to switch to while the first holds text
    // that cannot be stored.
    auto eia = Assessment({1, 1});
    TMatrixDlg dialog(*eia);
    QVERIFY(Open(dialog));
    QTest::keyClicks(EditAt(dialog, 0, 2), QStringLiteral("-"));

    // Finish is abandoned and the dialog stays.
    Click(dialog.btnFinish);
    QCOMPARE(prompts.Asked, QStringList{"error: '-' is not a valid integer value"});
    QVERIFY(dialog.isVisible());
    // PageResult must still read resCancel. Had the refused Finish left resFinish there, closing
    // the dialog later would look like a successful Finish.
    QCOMPARE(dialog.PageResult, int(resCancel));

    // Switching options is abandoned too: the same option stays on display.
    dialog.lbOptions->setCurrentRow(1);
    // One message from Finish and one from the switch make two. Putting the list back on row 0
    // must not try to store again, or there would be a third.
    QCOMPARE(prompts.Asked.size(), 2);
    QCOMPARE(dialog.lbOptions->currentRow(), 0);
    QCOMPARE(dialog.CurrentOption, eia->Options.Items(0));
    QCOMPARE(Cell(dialog, 0, 2), QStringLiteral("-"));

    QLineEdit* editor = EditAt(dialog, 0, 2);
    QVERIFY(editor);
    // Drops any selection and goes behind the minus, so that the 2 completes it to -2. With the
    // text selected the 2 would replace it.
    editor->end(false);
    QTest::keyClicks(editor, QStringLiteral("2"));
    QTest::keyClicks(EditAt(dialog, 0, 1), QStringLiteral("3"));
    Click(dialog.btnFinish);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.PageResult, int(resFinish));
    const TComponent* c = eia->Options.Items(0)->Components.Items(0);
    QCOMPARE(c->Scores[1], 3);
    QCOMPARE(c->Scores[2], -2);
    // A cell that was left empty is stored as NotFilled and not as 0, because 0 is a valid score
    // in the A columns.
    QCOMPARE(c->Scores[3], NotFilled);
}

void TestMatrix::enterMovesTheCursor()
{
    auto eia = Assessment({3});
    TMatrixDlg dialog(*eia);
    QVERIFY(Open(dialog));
    // On show the cursor is on A1 of the first component, with the editor open.
    QCOMPARE(dialog.sgMatrix->currentRow(), 0);
    QCOMPARE(dialog.sgMatrix->currentColumn(), 1);
    QLineEdit* editor = OpenEditor(dialog);
    QVERIFY(editor);
    // Five Returns from A1 of the first row: through A2, B1, B2 and B3, then to A1 of the second
    // row, skipping column 0, which holds the component's name.
    const std::vector<std::pair<int, int>> path = {{0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 1}};
    for (const auto& [row, column] : path) {
        QTest::keyClick(OpenEditor(dialog), Qt::Key_Return);
        QCOMPARE(dialog.sgMatrix->currentRow(), row);
        QCOMPARE(dialog.sgMatrix->currentColumn(), column);
    }
    // B3 of the last row goes to A1 of the first.
    QTest::keyClick(EditAt(dialog, 2, 5), Qt::Key_Return);
    QCOMPARE(dialog.sgMatrix->currentRow(), 0);
    QCOMPARE(dialog.sgMatrix->currentColumn(), 1);
    // Return belongs to the grid. If it also reached a default button, the dialog would have
    // closed on the way.
    QVERIFY(dialog.isVisible());
    // The arrow keys move between the cells; the component column is never current.
    QTest::keyClick(OpenEditor(dialog), Qt::Key_Down);
    QCOMPARE(dialog.sgMatrix->currentRow(), 1);
    // Column 1 is the leftmost cell that can be current, so Left has no effect there.
    QTest::keyClick(OpenEditor(dialog), Qt::Key_Left);
    QCOMPARE(dialog.sgMatrix->currentColumn(), 1);
    // Making column 0 current from code is corrected to column 1 of the same row. The correction
    // may follow a little later, hence the wait.
    dialog.sgMatrix->setCurrentCell(2, 0);
    QVERIFY(WaitFor([&] { return dialog.sgMatrix->currentColumn() == 1; }));
    QCOMPARE(dialog.sgMatrix->currentRow(), 2);
    dialog.reject();
}

void TestMatrix::gridWidthFollowsRows()
{
    // The component column takes 240 and five score columns of 40 take 200, together 440. Six rows
    // fit without a scroll bar in a width of 448; the seventh brings the bar, and the grid grows
    // by 16 to 464 to make room for it.
    for (const auto& [count, width] : {std::pair{6, 448}, std::pair{7, 464}}) {
        auto eia = Assessment({count});
        TMatrixDlg dialog(*eia);
        QVERIFY(Open(dialog));
        QCOMPARE(dialog.sgMatrix->rowCount(), count);
        QCOMPARE(dialog.sgMatrix->width(), width);
        QCOMPARE(dialog.bvCriterion->width(), width);
        // The five score columns stay in view, with room for the scroll bar when needed.
        QVERIFY(dialog.sgMatrix->viewport()->width() >= 440);
        QCOMPARE(dialog.sgMatrix->verticalScrollBar()->isVisible(), count >= 7);
        // arg replaces both places marked %1, so with 7 rows the last one must read "PC7:
        // Component 7".
        QCOMPARE(Cell(dialog, count - 1, 0), QStringLiteral("PC%1: Component %1").arg(count));
        dialog.reject();
    }
}

void TestMatrix::criterionTexts()
{
    auto eia = Assessment({1});
    TMatrixDlg dialog(*eia);
    QVERIFY(Open(dialog));
    // Counts the labels in use, which is one heading and one line for each allowed score: 0 to 4
    // gives 6, -3 to 3 gives 8, and 1 to 3 gives 4. Going from 8 to 4 also shows that lines left
    // over from the previous criterion are cleared.
    auto filled = [&] {
        int n = 0;
        for (QLabel* label : dialog.lb) {
            n += label->text().isEmpty() ? 0 : 1;
        }
        return n;
    };
    QCOMPARE(dialog.lb[0]->text(), QStringLiteral("Importance of condition:"));
    QCOMPARE(filled(), 6);
    // Moving to a cell is enough to change the texts; nothing has to be typed.
    EditAt(dialog, 0, 2);
    QCOMPARE(filled(), 8);
    QCOMPARE(dialog.lb[7]->text(), QStringLiteral("-3 = major dis-benefit or change"));
    EditAt(dialog, 0, 3);
    QCOMPARE(filled(), 4);
    QCOMPARE(dialog.lb[0]->text(), QStringLiteral("Permanence:"));
    QCOMPARE(dialog.lb[3]->text(), QStringLiteral("3 = Permanent"));
    // Every scale line shows in full.
    for (int column = 1; column <= 5; ++column) {
        EditAt(dialog, 0, column);
        // Starts at 1 because lb[0] is the heading. The text's width in the label's own font is
        // compared with the label, so a longer text or another font shows up as a failure naming
        // that text.
        for (int i = 1; i < 8; ++i) {
            QLabel* label = dialog.lb[i];
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->text()));
        }
    }
    dialog.reject();
}

void TestMatrix::scoresSurviveSwitchingAndCancelRestores()
{
    auto eia = Assessment({2, 1});
    eia->Options.Items(0)->Components.Items(1)->Scores[4] = 2;
    const std::string before = eia->SaveToBytes();
    // Cancel comes first on purpose: both runs use the same assessment, and the second expects the
    // same starting scores, which holds only if the first put everything back.
    for (const bool finish : {false, true}) {
        TModalScript script;
        script.On<TMatrixDlg>([finish](TMatrixDlg& d) {
            QCOMPARE(Cell(d, 1, 4), QStringLiteral("2"));
            QTest::keyClicks(EditAt(d, 0, 1), QStringLiteral("3"));
            QTest::keyClicks(EditAt(d, 1, 2), QStringLiteral("-2"));
            // Switching stores what was typed for the first option before the grid is filled for
            // the second, and switching back reads it again. Without that store the 3 and the -2
            // would be lost here.
            d.lbOptions->setCurrentRow(1);
            QCOMPARE(d.sgMatrix->rowCount(), 1);
            QVERIFY(Cell(d, 0, 1).isEmpty());
            QTest::keyClicks(EditAt(d, 0, 5), QStringLiteral("1"));
            d.lbOptions->setCurrentRow(0);
            QCOMPARE(Cell(d, 0, 1), QStringLiteral("3"));
            QCOMPARE(Cell(d, 1, 2), QStringLiteral("-2"));
            Click(finish ? d.btnFinish : d.btnCancel);
        });
        // RunEditDialog reports true for Finish and false for Cancel, so the flag doubles as the
        // expected result.
        QCOMPARE(RunEditDialog(edMatrix, nullptr, eia), finish);
        QVERIFY(script.Done());
        if (!finish) {
            QCOMPARE(eia->SaveToBytes(), before);
        }
    }
    QCOMPARE(eia->Options.Items(0)->Components.Items(0)->Scores[1], 3);
    QCOMPARE(eia->Options.Items(0)->Components.Items(1)->Scores[2], -2);
    QCOMPARE(eia->Options.Items(0)->Components.Items(1)->Scores[4], 2);
    QCOMPARE(eia->Options.Items(1)->Components.Items(0)->Scores[5], 1);
}

void TestMatrix::keyboardLeavesAndCancels()
{
    auto eia = Assessment({1});
    TMatrixDlg dialog(*eia);
    QVERIFY(Open(dialog));
    QLineEdit* editor = OpenEditor(dialog);
    QVERIFY(editor);
    QVERIFY(WaitFor([&] { return editor->hasFocus(); }));
    // Tab leaves the grid for the next control instead of moving from cell to cell; Return and the
    // arrow keys do that.
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog.btnHelp);
    QTest::keyClick(dialog.btnHelp, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), dialog.sgMatrix);
    editor = OpenEditor(dialog);
    QVERIFY(editor);
    // As in a spreadsheet, Escape first takes back the cell's edit, here and after a move
    // back to a cell whose stored score was typed over; the next Escape is the dialog's.
    eia->Options.Items(0)->Components.Items(0)->Scores[2] = -1;
    // The score was written straight into the model after the grid had been filled, so the grid
    // must be filled again to show it.
    dialog.FillGrid();
    // The 2 goes into A1, Return moves to A2, and the 3 replaces the stored -1. Escape must then
    // bring back -1 in A2 and leave the 2 in A1 alone.
    QTest::keyClicks(EditAt(dialog, 0, 1), QStringLiteral("2"));
    QTest::keyClick(OpenEditor(dialog), Qt::Key_Return);
    QTest::keyClicks(OpenEditor(dialog), QStringLiteral("3"));
    QCOMPARE(Cell(dialog, 0, 2), QStringLiteral("3"));
    QTest::keyClick(OpenEditor(dialog), Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QCOMPARE(OpenEditor(dialog)->text(), QStringLiteral("-1"));
    QCOMPARE(Cell(dialog, 0, 2), QStringLiteral("-1"));
    QCOMPARE(Cell(dialog, 0, 1), QStringLiteral("2"));
    // Typing goes on from the cell's own score again.
    QTest::keyClicks(OpenEditor(dialog), QStringLiteral("1"));
    QCOMPARE(Cell(dialog, 0, 2), QStringLiteral("1"));
    QTest::keyClick(OpenEditor(dialog), Qt::Key_Escape);
    QCOMPARE(Cell(dialog, 0, 2), QStringLiteral("-1"));
    // A1 still holds what was typed: the dialog asks, and No keeps it open.
    TScriptedPrompts prompts;
    const TPromptGuard guard(&prompts);
    QTest::keyClick(OpenEditor(dialog), Qt::Key_Escape);
    QCOMPARE(prompts.Asked.size(), 1);
    QVERIFY(dialog.isVisible());
    QCOMPARE(Cell(dialog, 0, 1), QStringLiteral("2"));
    // The first question found no answer in the list and counted as No. The 1 answers Yes, so this
    // Escape closes the dialog.
    prompts.Answers = {1};
    QTest::keyClick(OpenEditor(dialog), Qt::Key_Escape);
    QVERIFY(WaitFor([&] { return !dialog.isVisible(); }));
    QCOMPARE(dialog.PageResult, int(resCancel));
}

void TestMatrix::backKeepsWhatWasTyped()
{
    auto eia = Assessment({1});
    TMatrixDlg dialog(*eia);
    // Has to be set before Open shows the dialog, as the visibility of Back and Next is checked
    // right after that.
    dialog.WizardMode = true;
    QVERIFY(Open(dialog));
    QVERIFY(dialog.btnBack->isVisible());
    QVERIFY(dialog.btnNext->isVisible() && !dialog.btnNext->isEnabled());
    QTest::keyClicks(EditAt(dialog, 0, 3), QStringLiteral("2"));
    Click(dialog.btnBack);
    QCOMPARE(dialog.PageResult, int(resBack));
    // Back stores the typed score just as Finish does; the grid is not thrown away when the page
    // is left.
    QCOMPARE(eia->Options.Items(0)->Components.Items(0)->Scores[3], 2);
}

void TestMatrix::acceleratorsFromTheCellEditor()
{
    TScriptedPrompts prompts;
    const TPromptGuard guard(&prompts);
    // One run for Alt+F and one for Alt+B, each with a fresh assessment and dialog because the key
    // closes the page. The results are cast to int to match the type that QCOMPARE compares them
    // with.
    for (const auto& [key, result] :
         {std::pair{Qt::Key_F, int(resFinish)}, std::pair{Qt::Key_B, int(resBack)}}) {
        auto eia = Assessment({1});
        TMatrixDlg dialog(*eia);
        dialog.WizardMode = true;
        QVERIFY(Open(dialog));
        QLineEdit* editor = EditAt(dialog, 0, 3);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("2"));
        // Next is disabled on this page: its letter types nothing either.
        QTest::keyClick(editor, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(Cell(dialog, 0, 3), QStringLiteral("2"));
        QVERIFY(dialog.isVisible());
        QTest::keyClick(editor, key, Qt::AltModifier);
        QCOMPARE(Cell(dialog, 0, 3), QStringLiteral("2"));
        QVERIFY(WaitFor([&] { return !dialog.isVisible(); }, 1000));
        QCOMPARE(dialog.PageResult, result);
        QCOMPARE(eia->Options.Items(0)->Components.Items(0)->Scores[3], 2);
    }
    // Checked once for both runs: a letter that had slipped into the cell would have been refused
    // as a score and left a message here.
    QCOMPARE(prompts.Asked, QStringList());
}

// Supplies main with a QApplication and runs the slots. The moc file is included below it because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestMatrix)
#include "test_matrix.moc"
