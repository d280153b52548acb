// The description, option and component dialogs, the check list and the text tool
// bar, driven on the real widgets.

#include "dlgtest.h"

#include "browse/contents.h"
#include "browse/huxprint.h"
#include "dialogs/chklist.h"
#include "dialogs/compdlg.h"
#include "dialogs/compedit.h"
#include "dialogs/eiadesc.h"
#include "dialogs/getcomp.h"
#include "dialogs/optdlg.h"
#include "dialogs/optedit.h"
#include "dialogs/texttool.h"
#include "dialogs/wizard.h"

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QListWidget>
#include <QMainWindow>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRadioButton>
#include <QSet>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <map>

using namespace orna;
using namespace orna::test;

namespace
{

QStringList Entries(const QListWidget* List)
{
    QStringList out;
    for (int i = 0; i < List->count(); ++i) {
        out << List->item(i)->text();
    }
    return out;
}

/// A click on the button's mark, where a user clicks.
void ClickRadio(QRadioButton* Button)
{
    QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(8, Button->height() / 2));
}

// Writes the bytes unchanged, line ends and zero bytes included, since the file is not opened in
// text mode. The QFile closes when the function returns, so the path can go straight to a reader.
QString WriteFile(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Bytes)
{
    const QString path = Dir.filePath(Name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(Bytes);
    return path;
}

/// A dialog of the menu and what a user does in it that Cancel would throw away.
struct TLeaving {
    // Gives back a dialog that is not shown yet, with the mode and option it needs already set. It
    // works on the assessment passed in, which therefore has to outlive it.
    std::function<std::unique_ptr<TPageDialog>(TEIA&)> Make;
    std::function<void(TPageDialog&)> Change;
};

// The dialogs the leaving test goes through, keyed by the name that also labels the test rows. An
// entry added here gets its Escape row and its close row without further code; its Change must
// leave the dialog holding work that can be lost.
const std::map<QString, TLeaving>& Leavings()
{
    static const std::map<QString, TLeaving> table = {
        {"description",
         {[](TEIA& E) { return std::make_unique<TEIADescDlg>(E); },
          [](TPageDialog& D) {
              TypeInto(static_cast<TEIADescDlg&>(D).mmDescription, QStringLiteral("typed"));
          }}},
        {"option list",
         {[](TEIA& E) { return std::make_unique<TOptionDlg>(E); },
          [](TPageDialog& D) { Click(static_cast<TOptionDlg&>(D).btnDelete); }}},
        {"option editor",
         {[](TEIA& E) {
              auto d = std::make_unique<TEditOptionDlg>(E);
              d->EditMode = true;
              d->Option = E.Options.Items(0);
              return d;
          },
          [](TPageDialog& D) {
              TypeInto(static_cast<TEditOptionDlg&>(D).edCode, QStringLiteral("X1"));
          }}},
        {"component list",
         {[](TEIA& E) { return std::make_unique<TCompForm>(E); },
          [](TPageDialog& D) {
              auto& f = static_cast<TCompForm&>(D);
              // Click insists on an enabled button, so a row is chosen first to give Delete
              // something to act on.
              f.lbPC->setCurrentRow(0);
              Click(f.btnDelete);
          }}},
        {"new component",
         {[](TEIA& E) {
              auto d = std::make_unique<TEditCompDlg>(E);
              d->Option = E.Options.Items(0);
              return d;
          },
          [](TPageDialog& D) {
              auto& d = static_cast<TEditCompDlg&>(D);
              ClickRadio(d.rbType[ctEO]); // the proposed code follows; that alone is no work
              QVERIFY(!d.edCode->text().isEmpty());
              TypeInto(d.edTitle, QStringLiteral("Noise"));
          }}},
        {"matrix",
         {[](TEIA& E) { return std::make_unique<TMatrixDlg>(E); },
          [](TPageDialog& D) {
              auto& m = static_cast<TMatrixDlg&>(D);
              // The 3 goes into the cell at row 0, column 1. Return takes it and opens the editor
              // of the next cell, which is why the cursor must then be in column 2.
              QTest::keyClicks(EditAt(m, 0, 1), QStringLiteral("3"));
              QTest::keyClick(OpenEditor(m), Qt::Key_Return);
              QVERIFY(OpenEditor(m) && m.sgMatrix->currentColumn() == 2);
          }}},
    };
    return table;
}

} // namespace

class TestEditors : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test. An empty clipboard is the start pasteFollowsClipboard
    // counts on when it expects a disabled Paste button, and it keeps one test's copied text out
    // of the next.
    void init() { QGuiApplication::clipboard()->clear(); }

    // Description dialog

    void descriptionButtonsByMode();
    void descriptionStoresOnFinishAndCancelRestores();
    void fieldsRefuseCharactersTheFileCannotHold();
    void pasteFollowsClipboard();
    void helpOpensTheDialogsTopic();
    void tabOrderFollowsTheForm();
    void buttonAccelerators();
    void escapeAndCloseAskOnlyWhenWorkWouldBeLost_data();
    void escapeAndCloseAskOnlyWhenWorkWouldBeLost();

    // Text files and printing

    void loadTextFileAppends();
    void readTextFileRefusals_data();
    void readTextFileRefusals();
    void descriptionDocumentOfEmptyDescription();
    void descriptionPrintShowsTypedTextAsTyped();
    void printButtonOpensPreview();

    // Options

    void optionListOnEmptyAssessmentInsertsAtOnce();
    void optionEditModeSavesOrLeaves();
    void optionDeleteSelectionRules();

    // Components

    void componentDefaultCodesAndSortedInsert();
    void componentTypeChangeMovesBoxNotPlace();
    void componentListOpensEditorOnEmptyOption();
    void editorPlacedBelowOptionDropDown();
    void getComponentsCopiesUnscored();
    void getComponentsBeyondTenThousand();

    // Check list

    void checkListToggles();
    void checkListDrawsMarks();
};

// Runs the same page once from the menu and once as a wizard page, checking which buttons show,
// the fixed measurements and what Enter does. Open EIA is then tried through exec, as its result
// ends the modal loop.
void TestEditors::descriptionButtonsByMode()
{
    TEIA eia;
    for (const bool wizard : {false, true}) {
        TEIADescDlg dialog(eia);
        dialog.WizardMode = wizard;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(604, 411));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("EIA"));
        QCOMPARE(dialog.btnNext->isVisible(), wizard);
        QCOMPARE(dialog.btnBack->isVisible(), wizard);
        QCOMPARE(dialog.btnOpenEIA->isVisible(), wizard);
        QVERIFY(!dialog.btnBack->isEnabled());
        QWidget* bar = dialog.btnFinish->parentWidget();
        QCOMPARE(bar->height(), 42);
        // QRect::right is left + width - 1, so adding 1 gives the true edge: the button must end
        // 10 pixels short of the bar.
        QCOMPARE(dialog.btnFinish->geometry().right() + 1, bar->width() - 10);
        QCOMPARE(dialog.ToolBar->height(), 33);
        QCOMPARE(dialog.ToolBar->PrintButton->size(), QSize(25, 25));
        QCOMPARE(dialog.ToolBar->PrintButton->toolTip(), QStringLiteral("Print"));
        QCOMPARE(dialog.ToolBar->CopyButton->statusTip(),
                 QStringLiteral(" Copy marked section to clipboard"));
        QCOMPARE(QApplication::focusWidget(), dialog.edTitle);
        // Enter in a field presses Next in the wizard and Finish from the menu.
        QTest::keyClick(dialog.edTitle, Qt::Key_Return);
        // Enter closes the page either way; the mode decides whether PageResult says Next or
        // Finish.
        QCOMPARE(dialog.PageResult, wizard ? int(resNext) : int(resFinish));
        QVERIFY(!dialog.isVisible());
    }
    {
        TEIADescDlg dialog(eia);
        dialog.WizardMode = true;
        TModalScript script;
        script.On<TEIADescDlg>([](TEIADescDlg& d) { Click(d.btnOpenEIA); });
        QCOMPARE(dialog.exec(), int(resOpen));
    }
}

// Follows one assessment through three runs of RunEditDialog: cancelled, finished with over-long
// input, and finished untouched. The script's steps are queued before each run, because the call
// blocks until the dialog is gone.
void TestEditors::descriptionStoresOnFinishAndCancelRestores()
{
    auto eia = std::make_unique<TEIA>();
    eia->Title = "Dam";
    eia->Code = "D1";
    eia->Description = {"first", "", "third"};
    AddComponent(*AddOption(*eia, "OP1", "North"), ctPC, "PC1", "Water", {1, 2, 3, 2, 1});
    // The saved bytes take in the option, its component and the scores, so the comparison after
    // Cancel covers the whole assessment and not just the fields typed into.
    const std::string before = eia->SaveToBytes();

    // Cancel from the menu: the dialog stores while closing, the copy is put back.
    TModalScript script;
    script.On<TEIADescDlg>([](TEIADescDlg& d) {
        QCOMPARE(d.edTitle->text(), QStringLiteral("Dam"));
        QCOMPARE(d.mmDescription->toPlainText(), QStringLiteral("first\n\nthird"));
        TypeInto(d.edTitle, QStringLiteral("Changed"));
        TypeInto(d.mmDescription, QStringLiteral("other"));
        Click(d.btnCancel);
    });
    QVERIFY(!RunEditDialog(edDescription, nullptr, eia));
    QCOMPARE(eia->SaveToBytes(), before);

    script.On<TEIADescDlg>([](TEIADescDlg& d) {
        QCOMPARE(d.edTitle->maxLength(), 150);
        QCOMPARE(d.edCode->maxLength(), 8);
        // Both fields cut off what goes past their limit: 160 characters become 150, and the nine
        // of "CODE12345" become the eight of "CODE1234".
        TypeInto(d.edTitle, QString(160, QLatin1Char('t')));
        TypeInto(d.edCode, QStringLiteral("CODE12345"));
        // A line break at the end counts as one more, empty line, so this text is stored as the
        // three lines "one", "two" and "".
        TypeInto(d.mmDescription, QStringLiteral("one\ntwo\n"));
        Click(d.btnFinish);
    });
    QVERIFY(RunEditDialog(edDescription, nullptr, eia));
    QCOMPARE(eia->Title.str(), std::string(150, 't'));
    QCOMPARE(eia->Code.str(), std::string("CODE1234"));
    QCOMPARE(eia->Description, (TStrings{"one", "two", ""}));
    QCOMPARE(eia->Options.Count(), 1);

    // Finish without a change keeps every line as it was, blank ones included.
    eia->Description = {"a\xA0"
                        "b",
                        "", ""};
    // Byte A0 is a non-breaking space, which QPlainTextEdit::toPlainText hands back as an ordinary
    // space. An untouched description therefore must not come back changed by its trip through the
    // memo.
    script.On<TEIADescDlg>([](TEIADescDlg& d) { Click(d.btnFinish); });
    QVERIFY(RunEditDialog(edDescription, nullptr, eia));
    // The literal is split after \xA0 because a hex escape takes in every hex digit that follows,
    // and "b" is one.
    QCOMPARE(eia->Description, (TStrings{"a\xA0"
                                         "b",
                                         "", ""}));
    QVERIFY(script.Stuck.isEmpty());
}

// Sends characters the file's one-byte code page lacks into a line edit and a memo, by key, by
// input method, by paste and by a call that inserts text. What fits must arrive in every case.
// Typing reports a refusal in the status bar, while a paste or inserted block reports it in a box.
void TestEditors::fieldsRefuseCharactersTheFileCannotHold()
{
    TScriptedPrompts prompts;
    // While the guard lives, questions and messages go to the scripted prompts, which record them
    // in Asked; no real box opens.
    const TPromptGuard guard(&prompts);
    TEIA eia;
    QMainWindow main;
    // QMainWindow creates its status bar on the first call, and the refusal messages need one to
    // appear in.
    main.statusBar();
    main.show();
    TEIADescDlg dialog(eia, &main);
    dialog.show();
    dialog.activateWindow();
    // The fields get their key events through the focus, which depends on the window being active.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    const QString refusedLast = SingleByteRefusal(QStringLiteral("\u2713"));
    QVERIFY(refusedLast.startsWith(QStringLiteral("The character \"\u2713\" (U+2713)")));

    // Typed: each refused key goes with a beep and a line in the status bar, no box, and
    // every other key reaches the field.
    for (QWidget* field :
         {static_cast<QWidget*>(dialog.edTitle), static_cast<QWidget*>(dialog.mmDescription)}) {
        main.statusBar()->clearMessage();
        field->setFocus();
        // Of the 12 keys three are refused, the first, the fourth and the check mark. The spaces
        // on either side of the check mark both stay, which is why the expected text has two
        // spaces before "test".
        for (const QChar c : QStringLiteral("\u0141\u00F3d\u017A \u2713 test")) {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        // An input method can commit several characters at once. The euro sign exists in the code
        // page and stays; the character after it is dropped, and its refusal is then the last
        // message in the status bar.
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("\u20AC\u4E2D"));
        QApplication::sendEvent(field, &composed);
        QTest::qWait(50);
        const QString text =
            field == dialog.edTitle ? dialog.edTitle->text() : dialog.mmDescription->toPlainText();
        QCOMPARE(text, QStringLiteral("\u00F3d  test\u20AC"));
        QCOMPARE(main.statusBar()->currentMessage(), SingleByteRefusal(QStringLiteral("\u4E2D")));
        QVERIFY(prompts.Asked.isEmpty());
    }

    // Pasted: one box for the whole paste, naming what it left out.
    const QString box = QStringLiteral(
        "error: The characters \"\u0141\" (U+0141), \"\u017A\" (U+017A) and \"\u2713\" (U+2713) "
        "cannot be stored in an ORNA file and were not entered.");
    // The refused letter U+0141 stands in the paste twice but is named once in the box. What is
    // left is a space, two letters and a space, added to the text already there.
    QGuiApplication::clipboard()->setText(QStringLiteral(" \u0141\u00F3d\u017A \u2713\u0141"));
    dialog.edTitle->setFocus();
    // Moves the cursor to the end without selecting, so that the paste adds to the text and does
    // not replace it.
    dialog.edTitle->end(false);
    QTest::keyClick(dialog.edTitle, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(WaitFor([&] { return prompts.Asked.size() == 1; }));
    QCOMPARE(prompts.Asked.last(), box);
    QCOMPARE(dialog.edTitle->text(), QStringLiteral("\u00F3d  test\u20AC \u00F3d "));
    dialog.mmDescription->setFocus();
    QVERIFY(WaitFor([&] { return dialog.ToolBar->PasteButton->isEnabled(); }));
    QTest::mouseClick(dialog.ToolBar->PasteButton, Qt::LeftButton);
    QVERIFY(WaitFor([&] { return prompts.Asked.size() == 2; }));
    QCOMPARE(prompts.Asked.last(), box);
    QCOMPARE(dialog.mmDescription->toPlainText(), QStringLiteral("\u00F3d  test\u20AC \u00F3d "));

    dialog.mmDescription->setFocus();
    dialog.mmDescription->selectAll();
    // Text inserted by a call passes the same filter as a paste: the line break and the second
    // line survive, and the one refused character brings up a third box.
    dialog.mmDescription->insertPlainText(QStringLiteral("line \u20AC\u4E2D\nnext"));
    QVERIFY(WaitFor([&] { return prompts.Asked.size() == 3; }));
    QCOMPARE(dialog.mmDescription->toPlainText(), QStringLiteral("line \u20AC\nnext"));
    dialog.btnFinish->click();
    // The model holds one byte per character: F3 for the accented letter and 80 for the euro sign.
    // The literals are split because the "d" after \xF3 would be read as part of the escape.
    QCOMPARE(eia.Title.str(), std::string("\xF3"
                                          "d  test\x80 \xF3"
                                          "d "));
    QCOMPARE(eia.Description, (TStrings{"line \x80", "next"}));
}

// The Paste button has to follow the clipboard, also when the change comes from outside the
// dialog. The waits are needed because the clipboard's change may reach the button after the call
// that made it.
void TestEditors::pasteFollowsClipboard()
{
    TEIA eia;
    TEIADescDlg dialog(eia);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!dialog.ToolBar->PasteButton->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
    QVERIFY(WaitFor([&] { return dialog.ToolBar->PasteButton->isEnabled(); }));

    // The memo holds "keep", a line break at position 4, then "old text" from position 5.
    // Selecting 5 to 8 marks "old", so the paste gives "from elsewhere text" on the second line.
    SetMemoLines(*dialog.mmDescription, {"keep", "old text"});
    QTextCursor cursor = dialog.mmDescription->textCursor();
    cursor.setPosition(5);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    dialog.mmDescription->setTextCursor(cursor);
    QTest::mouseClick(dialog.ToolBar->PasteButton, Qt::LeftButton);
    QCOMPARE(dialog.mmDescription->toPlainText(), QStringLiteral("keep\nfrom elsewhere text"));

    // Positions 0 to 4 mark "keep", which Copy must put on the clipboard without the line break.
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    dialog.mmDescription->setTextCursor(cursor);
    QTest::mouseClick(dialog.ToolBar->CopyButton, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("keep"));

    QGuiApplication::clipboard()->clear();
    QVERIFY(WaitFor([&] { return !dialog.ToolBar->PasteButton->isEnabled(); }));
}

// Presses the Help button and then F1 in five dialogs and compares the topic each reports. The
// dialogs are not shown: QPushButton::click works on a hidden button, and the key event is sent
// straight to the dialog.
void TestEditors::helpOpensTheDialogsTopic()
{
    THelpRecorder help;
    TEIA eia;
    TEIADescDlg desc(eia);
    TOptionDlg options(eia);
    TEditOptionDlg option(eia);
    TCompForm components(eia);
    TEditCompDlg component(eia);
    const std::pair<TPageDialog*, int> dialogs[] = {
        {&desc, 200}, {&option, 300}, {&options, 400}, {&component, 500}, {&components, 600}};
    for (const auto& [dialog, context] : dialogs) {
        QPushButton* helpButton = dialog->findChild<QPushButton*>(QStringLiteral("btnHelp"));
        QVERIFY(helpButton);
        helpButton->click();
        QCOMPARE(help.Contexts.back(), context);
        QTest::keyClick(dialog, Qt::Key_F1);
        QCOMPARE(help.Contexts.back(), context);
    }
    // Five dialogs with two requests each make 10. The count matters, since comparing the last
    // topic alone would also pass if F1 had asked for nothing.
    QCOMPARE(help.Contexts.size(), std::size_t(10));
}

// Two rows for each entry of Leavings, one leaving by Escape and one by closing the window: six
// dialogs give 12 rows.
void TestEditors::escapeAndCloseAskOnlyWhenWorkWouldBeLost_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("escape");
    for (const auto& [name, leaving] : Leavings()) {
        QTest::newRow(qPrintable(name + " escape")) << name << true;
        QTest::newRow(qPrintable(name + " close")) << name << false;
    }
}

// Leaves each dialog three times: untouched, with work done, and with work done as a wizard page.
// Only the second may ask. The dialogs are fresh each time, so no change is carried from one part
// to the next.
void TestEditors::escapeAndCloseAskOnlyWhenWorkWouldBeLost()
{
    QFETCH(QString, dialog);
    QFETCH(bool, escape);
    const TLeaving& leaving = Leavings().at(dialog);
    const QString question =
        QStringLiteral("confirm: Pressing cancel will discard you work. Do you want to continue ?");
    TScriptedPrompts prompts;
    const TPromptGuard guard(&prompts);
    // Each dialog gets an assessment of its own: the lists change it in place.
    std::vector<std::unique_ptr<TEIA>> assessments;
    // The vector holds pointers, so an assessment stays where it is when the vector grows and the
    // dialog's reference to it remains good. The vector is declared before the dialogs and is
    // therefore destroyed after them.
    auto make = [&] {
        auto& eia = *assessments.emplace_back(std::make_unique<TEIA>());
        TOption* option = AddOption(eia, "OP1", "North");
        AddComponent(*option, ctPC, "PC1", "Air");
        AddComponent(*option, ctSC, "SC1", "Jobs");
        return leaving.Make(eia);
    };
    auto leave = [escape](TPageDialog& D) {
        if (escape) {
            // The key goes to the widget with the focus, as a real one would, so a field or cell
            // editor has to let Escape through to its dialog.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            D.close();
        }
    };
    auto open = [&](TPageDialog& D) {
        D.show();
        D.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&D));
        // The matrix picks its first option once it has opened.
        QTest::qWait(50);
    };

    // Nothing done: the dialog goes at once.
    {
        std::unique_ptr<TPageDialog> d = make();
        open(*d);
        QVERIFY(QApplication::focusWidget());
        leave(*d);
        QVERIFY(WaitFor([&] { return !d->isVisible(); }));
        QVERIFY(prompts.Asked.isEmpty());
        QCOMPARE(d->PageResult, int(resCancel));
    }
    // Work done: asked, No by default keeps it, Yes lets the dialog go.
    std::unique_ptr<TPageDialog> d = make();
    open(*d);
    leaving.Change(*d);
    // Answer 0 is No and 1 is Yes. Each leave after a change must put exactly one question.
    prompts.Answers = {0};
    leave(*d);
    QCOMPARE(prompts.Asked, QStringList{question});
    // Gives a close that was put off to the event loop time to happen, so that the dialog still
    // being visible means something.
    QTest::qWait(50);
    QVERIFY(d->isVisible());
    prompts.Answers = {1};
    leave(*d);
    QCOMPARE(prompts.Asked, (QStringList{question, question}));
    QVERIFY(WaitFor([&] { return !d->isVisible(); }));
    QCOMPARE(d->PageResult, int(resCancel));
    // No question was put without an answer waiting for it, so the results above come from the
    // answers given here.
    QCOMPARE(prompts.Unanswered, 0);

    // In the wizard Escape is its Cancel, which the wizard asks about itself.
    std::unique_ptr<TPageDialog> page = make();
    page->WizardMode = true;
    open(*page);
    leaving.Change(*page);
    leave(*page);
    QVERIFY(WaitFor([&] { return !page->isVisible(); }));
    // Still the two questions from before: as a wizard page the dialog closes without asking, even
    // though it holds a change.
    QCOMPARE(prompts.Asked.size(), 2);
}

void TestEditors::tabOrderFollowsTheForm()
{
    TEIA eia;
    TOption* option = AddOption(eia, "OP1", "North");
    TComponent* component = AddComponent(*option, ctPC, "PC1", "Air");
    // Shows the dialog, notes the object name of the focused widget, and presses Tab, once for
    // each step. The first name is therefore where the focus starts. If the window does not become
    // active the result is "not active", which fails the comparison with a readable reason.
    auto walk = [](QDialog& Dialog, int Steps) {
        Dialog.show();
        Dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&Dialog)) {
            return QStringList{QStringLiteral("not active")};
        }
        // Lets the work queued by the dialog's opening run first, since it can still move the
        // focus.
        QTest::qWait(30);
        QStringList names;
        for (int i = 0; i < Steps; ++i) {
            QWidget* focus = QApplication::focusWidget();
            names << (focus ? focus->objectName() : QStringLiteral("-"));
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        Dialog.reject();
        return names;
    };
    {
        TEIADescDlg dialog(eia);
        dialog.WizardMode = true;
        // btnBack is missing from the walk because it is disabled on this page, and Tab passes
        // over disabled widgets. The tool bar's Print button comes after the bar's buttons.
        QCOMPARE(walk(dialog, 8), (QStringList{"edTitle", "edCode", "mmDescription", "btnHelp",
                                               "btnCancel", "btnNext", "btnFinish", "btnPrint"}));
    }
    {
        TEditCompDlg dialog(eia);
        // Mode, option and component must be set before the dialog is shown, which is when it
        // fills its fields. The type buttons count as one stop for Tab; the arrow keys move
        // between them.
        dialog.EditMode = true;
        dialog.Option = option;
        dialog.Component = component;
        QCOMPARE(walk(dialog, 7), (QStringList{"edTitle", "edCode", "mmDescription", "rbType0",
                                               "btnHelp", "btnClose", "btnSave"}));
    }
    {
        // The option already has a component. With an empty one the form would open the component
        // editor at once, and the walk would start there.
        TCompForm dialog(eia);
        QCOMPARE(walk(dialog, 8), (QStringList{"cbName", "edOptionCode", "lbPC", "lbSC", "lbBE",
                                               "lbEO", "btnInsert", "btnGet"}));
    }
}

// Checks first that no two visible buttons of a dialog share a letter, then that such a letter
// works while a text field has the focus.
void TestEditors::buttonAccelerators()
{
    // One option with one component keeps the option and component lists from opening their
    // editors over themselves when shown.
    TEIA eia;
    TOption* option = AddOption(eia, "OP1", "North");
    AddComponent(*option, ctPC, "PC1", "Air");
    TEIADescDlg desc(eia);
    TOptionDlg options(eia);
    TEditOptionDlg optionEditor(eia);
    TCompForm components(eia);
    TEditCompDlg componentEditor(eia);
    TGetCompDlg getComponents(eia);
    TMatrixDlg matrix(eia);
    TPageDialog* dialogs[] = {
        &desc, &options, &optionEditor, &components, &componentEditor, &getComponents, &matrix};
    // Every button of the bars has its own letter within its dialog.
    for (TPageDialog* dialog : dialogs) {
        // Wizard mode is the stricter case, as it adds buttons such as Next and Back that need
        // letters too.
        dialog->WizardMode = true;
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QSet<QKeySequence> letters;
        int buttons = 0;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            // Hidden buttons take no keys, so they may share a letter with a visible one.
            if (!button->isVisible()) {
                continue;
            }
            ++buttons;
            // QKeySequence::mnemonic turns the letter after "&" into an Alt key combination and is
            // empty when the text has none, so the check below also catches a button without a
            // letter.
            const QKeySequence letter = QKeySequence::mnemonic(button->text());
            QVERIFY2(!letter.isEmpty(), qPrintable(button->text()));
            QVERIFY2(!letters.contains(letter), qPrintable(button->text()));
            letters.insert(letter);
        }
        // Without a lower bound the loop would also pass for a dialog in which no button was
        // found.
        QVERIFY(buttons >= 3);
        dialog->reject();
    }
    // Alt with the letter presses the button even from a field that takes typing.
    TEIADescDlg dialog(eia);
    dialog.WizardMode = true;
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    TypeInto(dialog.edCode, QStringLiteral("AB"));
    QTest::keyClick(dialog.edCode, Qt::Key_N, Qt::AltModifier);
    // The "N" must not end up in the field: Alt+N belongs to the Next button.
    QCOMPARE(dialog.edCode->text(), QStringLiteral("AB"));
    // The button is pressed as if clicked, a moment later.
    QVERIFY(WaitFor([&] { return !dialog.isVisible(); }, 1000));
    QCOMPARE(dialog.PageResult, int(resNext));
    // Next stores the page while closing, so the code typed before the key press is already in the
    // assessment.
    QCOMPARE(eia.Code.view(), std::string_view("AB"));
}

void TestEditors::loadTextFileAppends()
{
    QTemporaryDir dir;
    TScriptedPrompts prompts;
    const TPromptGuard guard(&prompts);
    QPlainTextEdit memo;
    SetMemoLines(memo, {"one", "two"});
    // The line ends are mixed on purpose. Both kinds separate lines, and the one at the end of the
    // file adds no empty line, so exactly "a", "b" and "c" follow the two lines already there.
    prompts.FileNames.push_back(WriteFile(dir, "three.txt", "a\r\nb\nc\r\n"));
    LoadTextFile(nullptr, memo);
    QCOMPARE(MemoLines(memo), (TStrings{"one", "two", "a", "b", "c"}));
    QCOMPARE(prompts.Asked, QStringList{QStringLiteral("open: Open txt file")});

    // UTF-8 and Windows-1252 files both give the characters that were meant.
    prompts.FileNames.push_back(WriteFile(dir, "utf8.txt",
                                          "\xEF\xBB\xBF"
                                          "Caf\xC3\xA9 \xE2\x82\xAC"));
    // The same text as in the file before, but with one byte per character and no mark at the
    // start. Both loads have to end in the same bytes, E9 for the accented letter and 80 for the
    // euro sign.
    prompts.FileNames.push_back(WriteFile(dir, "ansi.txt", "Caf\xE9 \x80"));
    LoadTextFile(nullptr, memo);
    LoadTextFile(nullptr, memo);
    TStrings lines = MemoLines(memo);
    // Five lines from before plus one from each file.
    QCOMPARE(lines.size(), std::size_t(7));
    QCOMPARE(lines[5], std::string("Caf\xE9 \x80"));
    QCOMPARE(lines[6], std::string("Caf\xE9 \x80"));

    // A refused file leaves the memo as it was, with one message.
    prompts.Asked.clear();
    // The length is given because a plain C string would end at the zero byte, the very byte that
    // makes this file not a text.
    prompts.FileNames.push_back(WriteFile(dir, "bin.txt", QByteArray("ab\0cd", 5)));
    LoadTextFile(nullptr, memo);
    QCOMPARE(MemoLines(memo), lines);
    // Two entries: the file picker and the message that refuses the file.
    QCOMPARE(prompts.Asked.size(), 2);
    QVERIFY(prompts.Asked[1].contains(QStringLiteral("not a plain text file")));

    // Cancelling the picker changes nothing and says nothing.
    LoadTextFile(nullptr, memo);
    // With no file name left in the script the picker counts as cancelled. It adds its own entry,
    // the third, and no message follows.
    QCOMPARE(MemoLines(memo), lines);
    QCOMPARE(prompts.Asked.size(), 3);
}

// Each row gives the bytes of a file, the status expected and a part of the message. The rows
// cover refusals, apart from the empty file, which is read without complaint and yields no lines.
void TestEditors::readTextFileRefusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QByteArray() << int(TTextFileLines::tfOk) << QString();
    // The size is spelled out because the text holds zero bytes, at which a C string would end.
    QTest::newRow("utf16") << QByteArray("\xFF\xFEh\0i\0", 6) << int(TTextFileLines::tfNotText)
                           << QStringLiteral("not a plain text file");
    QTest::newRow("binary") << QByteArray("text\x01\x02") << int(TTextFileLines::tfNotText)
                            << QStringLiteral("not a plain text file");
    // The message has to lead the user to the place: the three bytes after "ok " are one character
    // in UTF-8, U+4E2D, and stand on the second line.
    QTest::newRow("not in the code page")
        << QByteArray("fine\nok \xE4\xB8\xAD\n") << int(TTextFileLines::tfBadCharacter)
        << QStringLiteral("Line 2 of the file \"f.txt\" holds a character (U+4E2D)");
    QTest::newRow("too large") << QByteArray(2 * 1024 * 1024, 'x')
                               << int(TTextFileLines::tfTooLarge) << QStringLiteral("too large");
}

void TestEditors::readTextFileRefusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const TTextFileLines read = ReadTextFileLines(WriteFile(dir, "f.txt", bytes));
    QCOMPARE(int(read.Status), status);
    // Holds for every row: a refused file hands over no lines, not even the good ones before the
    // bad spot, and the empty file has none.
    QVERIFY(read.Lines.isEmpty());
    QVERIFY2(read.Message.contains(message), qPrintable(read.Message));

    // Only plain files are read: a folder (like a device or a pipe) is refused.
    QCOMPARE(int(ReadTextFileLines(dir.path()).Status), int(TTextFileLines::tfNotRegular));
}

// Prints a description without any lines and looks at the printer's trace instead of the PDF,
// which is made just to have a device to draw on.
void TestEditors::descriptionDocumentOfEmptyDescription()
{
    const std::unique_ptr<THuxContents> document =
        DescriptionDocument("Title", "Dam", "Code", {}, "Description of EIA", "D1");
    QCOMPARE(document->Count(), std::size_t(4));
    THuxPrinter printer;
    // The printer gets a plain pointer, so the document has to stay alive until printing is over.
    printer.Document = document.get();
    // Must be set before PrintOn, because the trace read below is collected while printing.
    printer.KeepTrace = true;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    QVERIFY(printer.PrintOn(pdf));
    QStringList texts;
    for (const TReportTrace& t : printer.Trace) {
        if (t.Kind == TReportTrace::rtText && !t.Text.empty()) {
            texts << QString::fromStdString(t.Text) + (t.Font.Bold ? "/b" : "");
        }
    }
    // Labels are bold and get a colon, with two spaces before the value that follows on the same
    // row. The heading of the description is printed even though no text comes after it.
    QCOMPARE(texts, (QStringList{"Title:  /b", "Dam", "Code:  /b", "D1", "Description of EIA:/b"}));
    // The table has no frame lines.
    for (const TReportTrace& t : printer.Trace) {
        QVERIFY(t.Kind != TReportTrace::rtLine);
    }
}

void TestEditors::descriptionPrintShowsTypedTextAsTyped()
{
    // An "&" in a typed title or code is text, not markup, on the printed page.
    const std::unique_ptr<THuxContents> document = DescriptionDocument(
        "Title", "Flora & fauna", "Code", {"Trip to &Fontainebleau"}, "Description", "A&B");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("description.pdf"));
    THuxPrinter printer;
    printer.Document = document.get();
    QVERIFY(printer.WritePdf(path));
    // Reads the text back with the pdftotext program, which has to be installed where the test
    // runs; if it cannot start, waitForFinished returns false and the test fails there.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* shown : {"Flora & fauna", "A&B", "Trip to &Fontainebleau"}) {
        QVERIFY2(text.contains(QString::fromLatin1(shown)), qPrintable(text));
    }
    // None of the texts put in holds a question mark, so one in the output would stand for a
    // character lost on the way.
    QVERIFY2(!text.contains(QLatin1Char('?')), qPrintable(text));
}

void TestEditors::printButtonOpensPreview()
{
    TEIA eia;
    auto* option = AddOption(eia, "OP1", "North");
    TEditOptionDlg dialog(eia);
    dialog.EditMode = true;
    dialog.Option = option;
    TModalScript script;
    // This click does not return before the preview has closed. The script runs its steps from the
    // event queue, so its timer keeps going and the second step can reach the preview while the
    // first is still running.
    script.On<TEditOptionDlg>([](TEditOptionDlg& d) { d.ToolBar->PrintButton->click(); });
    script.On<QPrintPreviewDialog>([](QPrintPreviewDialog& preview) { preview.reject(); });
    script.On<TEditOptionDlg>([](TEditOptionDlg& d) { Click(d.btnClose); });
    dialog.exec();
    // Seen is filled when a step is taken, so the order shows the preview opening over the editor
    // and the editor coming back afterwards. Class names carry their namespace, which Qt's own
    // dialog does not have.
    QCOMPARE(script.Seen,
             (QStringList{"orna::TEditOptionDlg", "QPrintPreviewDialog", "orna::TEditOptionDlg"}));
}

// With no options to show, the list opens the option editor by itself, so the script's first step
// is for the editor although the test runs the list.
void TestEditors::optionListOnEmptyAssessmentInsertsAtOnce()
{
    TEIA eia;
    TOptionDlg dialog(eia);
    dialog.WizardMode = true;
    TModalScript script;
    script.On<TEditOptionDlg>([&](TEditOptionDlg& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("New option"));
        QCOMPARE(d.edCode->text(), QStringLiteral("OP1"));
        // The outer dialog is still open beneath the editor; its Next stays disabled as long as
        // there is no option.
        QVERIFY(!dialog.btnNext->isEnabled());
        TypeInto(d.edTitle, QStringLiteral("North"));
        TypeInto(d.mmDescription, QStringLiteral("north bank"));
        Click(d.btnSave);
        // For new options Save keeps the editor open, proposes the next code and empties the other
        // fields, ready for another entry.
        QCOMPARE(d.edCode->text(), QStringLiteral("OP2"));
        QVERIFY(d.edTitle->text().isEmpty());
        QVERIFY(d.mmDescription->toPlainText().isEmpty());
        TypeInto(d.edTitle, QStringLiteral("South"));
        QTest::keyClick(d.edTitle, Qt::Key_Return); // Enter saves, as the button does
        // Close drops what was typed after the last save, so two options remain, not three.
        TypeInto(d.edTitle, QStringLiteral("typed, never saved"));
        Click(d.btnClose);
    });
    script.On<TOptionDlg>([](TOptionDlg& d) {
        QCOMPARE(Entries(d.lbNames), (QStringList{"OP1: North", "OP2: South"}));
        QVERIFY(d.btnNext->isEnabled());
        Click(d.btnNext);
    });
    QCOMPARE(dialog.exec(), int(resNext));
    QVERIFY(script.Done());
    QCOMPARE(eia.Options.Count(), 2);
    QCOMPARE(eia.Options.Items(0)->Description, TStrings{"north bank"});
    QCOMPARE(eia.Options.Items(1)->Code.str(), std::string("OP2"));
    QCOMPARE(dialog.SelectedOption, -1);
}

// Goes back and forth between the list and its editor: the first visit is left with Close, the
// second with Save. Each list step is queued separately, because the list becomes the active modal
// window again after each visit.
void TestEditors::optionEditModeSavesOrLeaves()
{
    TEIA eia;
    TOption* north = AddOption(eia, "OP1", "North");
    AddOption(eia, "OP2", "South");
    TOptionDlg dialog(eia);
    TModalScript script;
    script.On<TOptionDlg>([](TOptionDlg& d) {
        QVERIFY(!d.btnNext->isVisible() && !d.btnBack->isVisible());
        QCOMPARE(d.lbNames->currentRow(), 0);
        QVERIFY(d.btnEdit->isEnabled());
        // Enter on the entry edits it.
        d.lbNames->setFocus();
        QTest::keyClick(d.lbNames, Qt::Key_Return);
    });
    script.On<TEditOptionDlg>([](TEditOptionDlg& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Edit option"));
        TypeInto(d.edTitle, QStringLiteral("Not kept"));
        Click(d.btnClose);
    });
    script.On<TOptionDlg>([](TOptionDlg& d) { Click(d.btnEdit); });
    script.On<TEditOptionDlg>([](TEditOptionDlg& d) {
        TypeInto(d.edTitle, QStringLiteral("North bank"));
        TypeInto(d.edCode, QStringLiteral("N1"));
        TypeInto(d.mmDescription, QStringLiteral("x\ny"));
        // Unlike for a new option, Save here also closes the editor, so the next step already
        // finds the list.
        Click(d.btnSave);
    });
    script.On<TOptionDlg>([](TOptionDlg& d) {
        QCOMPARE(Entries(d.lbNames), (QStringList{"N1: North bank", "OP2: South"}));
        QCOMPARE(d.lbNames->currentRow(), 0);
        Click(d.btnFinish);
    });
    QCOMPARE(dialog.exec(), int(resFinish));
    QVERIFY(script.Done());
    // The pointer taken before the edit still leads to the new values: the option is changed in
    // place and not replaced.
    QCOMPARE(north->Title.str(), std::string("North bank"));
    QCOMPARE(north->Description, (TStrings{"x", "y"}));
    QCOMPARE(dialog.SelectedOption, 0);
}

// Fixes where the selection goes when options are deleted, and which buttons that leaves usable.
void TestEditors::optionDeleteSelectionRules()
{
    TEIA eia;
    for (const char* code : {"OP1", "OP2", "OP3"}) {
        AddOption(eia, code, std::string("T") + code);
    }
    TOptionDlg dialog(eia);
    dialog.WizardMode = true;
    TModalScript script;
    script.On<TOptionDlg>([&](TOptionDlg& d) {
        // Deleting row 1 of three moves OP3 up into that row, and it becomes the selected entry.
        // Deleting row 1 again removes the last entry; no entry follows it, so nothing is selected
        // and Edit and Delete go grey.
        d.lbNames->setCurrentRow(1);
        Click(d.btnDelete);
        QCOMPARE(Entries(d.lbNames), (QStringList{"OP1: TOP1", "OP3: TOP3"}));
        QCOMPARE(d.lbNames->selectedItems().size(), 1);
        QCOMPARE(d.lbNames->currentRow(), 1);
        Click(d.btnDelete);
        QVERIFY(d.lbNames->selectedItems().isEmpty());
        QVERIFY(!d.btnEdit->isEnabled() && !d.btnDelete->isEnabled());
        // The proposed code counts options, not codes: OP1 is left, so OP2 again.
        d.lbNames->setCurrentRow(0);
        Click(d.btnInsert);
    });
    script.On<TEditOptionDlg>([](TEditOptionDlg& d) {
        QCOMPARE(d.edCode->text(), QStringLiteral("OP2"));
        Click(d.btnClose);
    });
    script.On<TOptionDlg>([](TOptionDlg& d) {
        d.lbNames->setCurrentRow(0);
        Click(d.btnDelete);
        // Removing the final option takes Next away but does not open the editor, which happens
        // when the list is opened empty. Back still works.
        QVERIFY(!d.btnNext->isEnabled());
        Click(d.btnBack);
    });
    QCOMPARE(dialog.exec(), int(resBack));
    QVERIFY(script.Done());
    QCOMPARE(eia.Options.Count(), 0);
}

// Shows how a new component gets its code and its place: the code is the type's letters and the
// number of components of that type plus one, and saving inserts it in sorted order.
void TestEditors::componentDefaultCodesAndSortedInsert()
{
    TEIA eia;
    TOption* option = AddOption(eia, "OP1", "North");
    AddComponent(*option, ctPC, "PC1", "Air");
    AddComponent(*option, ctPC, "PC2", "Soil");
    TCompForm form(eia);
    TModalScript script;
    script.On<TCompForm>([](TCompForm& f) {
        QCOMPARE(f.size(), QSize(627, 443));
        QCOMPARE(Entries(f.lbPC), (QStringList{"PC1: Air", "PC2: Soil"}));
        Click(f.btnInsert);
    });
    script.On<TEditCompDlg>([](TEditCompDlg& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("New component"));
        QCOMPARE(d.edCode->text(), QStringLiteral("PC3"));
        ClickRadio(d.rbType[ctEO]);
        // There are two PC components, hence PC3, but none of type EO, hence EO1. While the
        // proposed code is untouched it follows the chosen type.
        QCOMPARE(d.edCode->text(), QStringLiteral("EO1"));
        // The type buttons work from the keyboard: up goes back to SC.
        d.rbType[ctEO]->setFocus();
        QTest::keyClick(d.rbType[ctEO], Qt::Key_Up);
        QCOMPARE(d.SelectedType(), ctSC);
        QCOMPARE(d.edCode->text(), QStringLiteral("SC1"));
        ClickRadio(d.rbType[ctPC]);
        TypeInto(d.edCode, QStringLiteral("PC10"));
        TypeInto(d.edTitle, QStringLiteral("Noise"));
        Click(d.btnSave);
        // After PC10 is saved there are three PC components, so the proposal is PC4: the count
        // decides, not the highest number in use.
        QCOMPARE(d.edCode->text(), QStringLiteral("PC4"));
        // A code already in use is accepted. The new component goes behind the one that has it.
        TypeInto(d.edCode, QStringLiteral("PC2"));
        TypeInto(d.edTitle, QStringLiteral("Dust"));
        Click(d.btnSave);
        Click(d.btnClose);
    });
    script.On<TCompForm>([](TCompForm& f) {
        // Numbers in codes are compared as numbers: PC10 comes after PC2, where plain text order
        // would put it before.
        QCOMPARE(Entries(f.lbPC),
                 (QStringList{"PC1: Air", "PC2: Soil", "PC2: Dust", "PC10: Noise"}));
        Click(f.btnFinish);
    });
    QCOMPARE(form.exec(), int(resFinish));
    QVERIFY(script.Done());
    QCOMPARE(option->Components.Count(), 4);
    QCOMPARE(option->Components.Items(3)->Code.str(), std::string("PC10"));
}

// Changing a component's type moves its entry to another box but leaves its position in the
// option's list alone, so SelectedIndex has to keep finding the right component even when the
// boxes and the list disagree.
void TestEditors::componentTypeChangeMovesBoxNotPlace()
{
    TEIA eia;
    TOption* option = AddOption(eia, "OP1", "North");
    AddComponent(*option, ctPC, "PC1", "Air");
    TComponent* soil = AddComponent(*option, ctPC, "PC2", "Soil");
    AddComponent(*option, ctBE, "BE1", "Fish");
    AddComponent(*option, ctSC, "SC1", "Homes");
    TCompForm form(eia);
    TModalScript script;
    script.On<TCompForm>([](TCompForm& f) {
        f.lbPC->setCurrentRow(1);
        QVERIFY(f.btnEdit->isEnabled());
        // Choosing in another box clears this one; the edit is of the SC entry.
        f.lbSC->setCurrentRow(0);
        QVERIFY(f.lbPC->selectedItems().isEmpty());
        // SelectedIndex is a position in the option's whole list, not in a box. The list is PC1,
        // PC2, BE1, SC1, so the only SC entry is 3 and the second PC entry is 1.
        QCOMPARE(f.SelectedIndex(), 3);
        f.lbPC->setCurrentRow(1);
        QCOMPARE(f.SelectedIndex(), 1);
        // visualItemRect gives viewport coordinates, so the click has to be sent to the viewport
        // and not to the list itself.
        DoubleClick(f.lbPC->viewport(), f.lbPC->visualItemRect(f.lbPC->item(1)).center());
    });
    script.On<TEditCompDlg>([](TEditCompDlg& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Edit component"));
        QCOMPARE(d.edTitle->text(), QStringLiteral("Soil"));
        ClickRadio(d.rbType[ctSC]);
        // In edit mode the code stays until the dialog stores.
        QCOMPARE(d.edCode->text(), QStringLiteral("PC2"));
        Click(d.btnSave);
    });
    script.On<TCompForm>([](TCompForm& f) {
        QCOMPARE(Entries(f.lbPC), QStringList{"PC1: Air"});
        // PC2 stands at position 1 of the option's list and SC1 at 3, so PC2 comes first in the SC
        // box as well.
        QCOMPARE(Entries(f.lbSC), (QStringList{"PC2: Soil", "SC1: Homes"}));
        QCOMPARE(Entries(f.lbBE), QStringList{"BE1: Fish"});
        // Its entry in the SC box still points at it.
        f.lbSC->setCurrentRow(0);
        QCOMPARE(f.SelectedIndex(), 1);
        Click(f.btnDelete);
        QCOMPARE(Entries(f.lbSC), QStringList{"SC1: Homes"});
        Click(f.btnCancel);
    });
    QCOMPARE(form.exec(), int(resCancel));
    QVERIFY2(script.Done(), qPrintable(script.Seen.join(",") + " pending " + script.Pending()));
    // The form deletes from the assessment directly and its own Cancel brings nothing back.
    // Undoing is left to the caller, as RunEditDialog does with its copy.
    QCOMPARE(option->Components.Count(), 3);
    for (int i = 0; i < option->Components.Count(); ++i) {
        // Compares addresses and nothing more, because the component behind this pointer has been
        // deleted.
        QVERIFY(option->Components.Items(i) != soil);
    }
}

void TestEditors::componentListOpensEditorOnEmptyOption()
{
    TEIA eia;
    AddComponent(*AddOption(eia, "OP1", "North"), ctPC, "PC1", "Air");
    TOption* south = AddOption(eia, "OP2", "South");
    TCompForm form(eia);
    // The option must be chosen before the form opens. South has no components, so the editor
    // comes up first, and it has to work on South, not on the first option.
    form.CurrentOption = south;
    form.WizardMode = true;
    TModalScript script;
    script.On<TEditCompDlg>([&](TEditCompDlg& d) {
        QCOMPARE(d.Option, south);
        QCOMPARE(d.edCode->text(), QStringLiteral("PC1"));
        Click(d.btnClose);
    });
    script.On<TCompForm>([](TCompForm& f) {
        QCOMPARE(f.cbName->currentText(), QStringLiteral("South"));
        QCOMPARE(f.edCode->text(), QStringLiteral("OP2"));
        QVERIFY(f.btnNext->isVisible() && f.btnBack->isVisible());
        // Another option from the keyboard shows its components.
        f.cbName->setFocus();
        // Up moves the drop-down from South to North; the code field and the boxes must follow
        // without a further key.
        QTest::keyClick(f.cbName, Qt::Key_Up);
        QCOMPARE(f.edCode->text(), QStringLiteral("OP1"));
        QCOMPARE(Entries(f.lbPC), QStringList{"PC1: Air"});
        Click(f.btnBack);
    });
    QCOMPARE(form.exec(), int(resBack));
    QVERIFY(script.Done());
}

void TestEditors::editorPlacedBelowOptionDropDown()
{
    TEIA eia;
    AddOption(eia, "OP1", "North");
    TCompForm form(eia);
    int expectedTop = 0;
    QPoint placed;
    TModalScript script;
    script.On<TEditCompDlg>([&](TEditCompDlg& d) {
        // The drop-down's place on the screen is known once the form is shown, so both positions
        // are taken inside the step while the two windows are open. The editor's top belongs 2
        // pixels below the drop-down.
        expectedTop = form.cbName->mapToGlobal(QPoint(0, form.cbName->height())).y() + 2;
        placed = d.pos();
        Click(d.btnClose);
    });
    script.On<TCompForm>([](TCompForm& f) { f.reject(); });
    form.exec();
    QCOMPARE(placed.y(), expectedTop);
    // Centred on the screen, a half pixel rounded to even.
    const QRect screen = form.screen()->geometry();
    // 611 is the editor's width in this sum. On a screen 1920 wide, 1309 pixels are free and half
    // is 654.5, which goes to the even 654. On one 1366 wide, 755 are free and 377.5 goes to 378.
    const int room = screen.width() - 611;
    const int half = room / 2 + ((room % 2 != 0 && (room / 2) % 2 != 0) ? 1 : 0);
    QCOMPARE(placed.x(), screen.left() + half);
}

// Copies components from other options into South, first with nothing checked and then with a
// selection. Copies must arrive sorted and without scores, and their sources must keep theirs.
void TestEditors::getComponentsCopiesUnscored()
{
    TEIA eia;
    TOption* north = AddOption(eia, "OP1", "North");
    AddComponent(*north, ctSC, "SC1", "Homes", {2, -1, 2, 2, 3});
    AddComponent(*north, ctPC, "PC1", "Air", {1, 1, 1, 1, 1});
    TOption* south = AddOption(eia, "OP2", "South");
    AddComponent(*south, ctPC, "PC2", "Soil", {3, 3, 3, 3, 3});
    TOption* west = AddOption(eia, "OP3", "West");
    AddComponent(*west, ctBE, "BE1", "Fish", {4, 3, 3, 3, 3});
    // Saved to prove that finishing with nothing checked leaves the whole assessment untouched.
    const std::string before = eia.SaveToBytes();

    TCompForm form(eia);
    form.CurrentOption = south;
    TModalScript script;
    // Nothing checked: the option is unchanged.
    script.On<TCompForm>([](TCompForm& f) { Click(f.btnGet); });
    script.On<TGetCompDlg>([](TGetCompDlg& d) {
        // The list offers the components of the other options, not those of South. SC1 was added
        // to North before PC1, but sorted insertion puts PC1 first.
        QCOMPARE(Entries(d.clComp),
                 (QStringList{"OP1 - PC1:Air", "OP1 - SC1:Homes", "OP3 - BE1:Fish"}));
        Click(d.btnFinish);
    });
    script.On<TCompForm>([&](TCompForm& f) {
        QCOMPARE(eia.SaveToBytes(), before);
        Click(f.btnGet);
    });
    script.On<TGetCompDlg>([](TGetCompDlg& d) {
        // Checks the entries of the first option listed: both of OP1 go to 1, the one of OP3 stays
        // 0.
        Click(d.btnFirst);
        QCOMPARE(d.clComp->ItemState(0), 1);
        QCOMPARE(d.clComp->ItemState(1), 1);
        QCOMPARE(d.clComp->ItemState(2), 0);
        // Space steps the current entry from the keyboard: SC1 off, BE1 on.
        d.clComp->setFocus();
        d.clComp->setCurrentRow(1);
        QTest::keyClick(d.clComp, Qt::Key_Space);
        d.clComp->setCurrentRow(2);
        QTest::keyClick(d.clComp, Qt::Key_Space);
        // Return accepts with rows 0 and 2 checked, so PC1 and BE1 are copied.
        QTest::keyClick(d.clComp, Qt::Key_Return);
    });
    script.On<TCompForm>([](TCompForm& f) {
        QCOMPARE(Entries(f.lbPC), (QStringList{"PC1: Air", "PC2: Soil"}));
        QCOMPARE(Entries(f.lbBE), QStringList{"BE1: Fish"});
        Click(f.btnFinish);
    });
    form.exec();
    QVERIFY(script.Done());
    QCOMPARE(south->Components.Count(), 3);
    QVERIFY(south->Components.KnownSorted());
    const TComponent* air = south->Components.Items(0);
    const TComponent* fish = south->Components.Items(2);
    QCOMPARE(air->Title.str(), std::string("Air"));
    QCOMPARE(fish->Title.str(), std::string("Fish"));
    for (int s = 1; s <= 5; ++s) {
        // The sources have scores in these places, so NotFilled shows that the copies start
        // unscored.
        QCOMPARE(air->Scores[s], NotFilled);
        QCOMPARE(fish->Scores[s], NotFilled);
    }
    // South's own component keeps its scores, and the two originals are read again to show that
    // they were not cleared along with the copies.
    QCOMPARE(south->Components.Items(1)->Scores[1], 3);
    QCOMPARE(west->Components.Items(0)->Scores[1], 4);
    QCOMPARE(north->Components.Items(0)->Scores[1], 1);
}

void TestEditors::getComponentsBeyondTenThousand()
{
    // Option and component positions are kept as a pair: with more than 10,000
    // components an option's last ones are still the ones copied.
    TEIA eia;
    TOption* target = AddOption(eia, "OP1", "Target");
    TOption* big = AddOption(eia, "OP2", "Big");
    std::vector<TComponent*> components;
    for (int i = 1; i <= 10003; ++i) {
        auto* c = new TComponent(ctPC);
        c->Code = "PC" + std::to_string(i);
        c->Title = "C" + std::to_string(i);
        components.push_back(c);
    }
    // Hands over the whole batch in one call instead of 10,003 separate sorted inserts.
    big->Components.AddSortedAll(components);
    TGetCompDlg dialog(eia);
    dialog.TargetOption = target;
    TModalScript script;
    script.On<TGetCompDlg>([](TGetCompDlg& d) {
        QCOMPARE(d.clComp->count(), 10003);
        // Rows count from 0, so these are PC10003, PC10001 and PC4. They are toggled from the
        // bottom up, yet arrive in sorted order with PC4 first.
        for (int row : {10002, 10000, 3}) {
            d.clComp->setCurrentRow(row);
            d.clComp->ToggleItem();
        }
        Click(d.btnFinish);
    });
    dialog.exec();
    QCOMPARE(target->Components.Count(), 3);
    QCOMPARE(target->Components.Items(0)->Code.str(), std::string("PC4"));
    QCOMPARE(target->Components.Items(1)->Code.str(), std::string("PC10001"));
    QCOMPARE(target->Components.Items(2)->Code.str(), std::string("PC10003"));
}

// Covers the states an entry steps through, the tags, and the moments OnChange is called, which is
// more often than the state changes.
void TestEditors::checkListToggles()
{
    TCheckList list;
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    int changes = 0;
    list.OnChange = [&] { ++changes; };
    list.AddItemTag(QStringLiteral("a"), 0, 7);
    list.AddItem(QStringLiteral("b"), 1);
    QCOMPARE(list.ItemTag(0), 7);
    QCOMPARE(list.ItemTag(1), 0);
    // Taken after the list is shown, when its layout is settled, in the viewport coordinates that
    // the double clicks below use.
    const QPoint first = list.visualItemRect(list.item(0)).center();
    QCOMPARE(list.visualItemRect(list.item(0)).height(), 16);

    // Nothing selected: no state changes, OnChange all the same.
    list.ToggleItem();
    QCOMPARE(list.ItemState(0), 0);
    QCOMPARE(changes, 1);

    // Each cycle starts and ends at 0, so the second type can begin where the first stopped: a
    // check entry goes 0, 1, 0 and a read/write entry goes 0, 1, 2, 0. One double click is one
    // step, though it sends two presses.
    for (const auto& [type, cycle] : {std::pair{ctCheck, std::vector<int>{1, 0}},
                                      std::pair{ctReadWrite, std::vector<int>{1, 2, 0}}}) {
        list.CheckType = type;
        for (int expected : cycle) {
            DoubleClick(list.viewport(), first);
            QCOMPARE(list.ItemState(0), expected);
        }
    }
    list.ReadOnly = true;
    const int before = changes;
    DoubleClick(list.viewport(), first);
    QCOMPARE(list.ItemState(0), 0);
    // Read-only keeps the state at 0, but OnChange is called all the same, so a handler must not
    // take the call as proof of a change.
    QCOMPARE(changes, before + 1);

    list.ClearItems();
    QCOMPARE(list.count(), 0);
    // Asking for an entry that does not exist gives 0 and does no harm.
    QCOMPARE(list.ItemState(0), 0);
}

// Draws a list with one unchecked and one checked entry into an image and counts dark pixels where
// the mark, the gap and the text belong.
void TestEditors::checkListDrawsMarks()
{
    TCheckList list;
    // Without the focus no focus frame is drawn, which could add dark pixels to the areas counted.
    list.setFocusPolicy(Qt::NoFocus);
    list.resize(200, 80);
    list.AddItem(QStringLiteral("unchecked"), 0);
    list.AddItem(QStringLiteral("checked"), 1);
    std::vector<std::pair<int, QRect>> after;
    list.OnAfterDrawItem = [&](QPainter&, int Index, const QRect& Rect) {
        after.emplace_back(Index, Rect);
    };
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Grabbing paints the viewport, so by now OnAfterDrawItem has been called and the list of
    // rectangles is filled.
    const QImage image = list.viewport()->grab().toImage();
    // Counts pixels with a grey value under 100. Both loops include their end, because
    // QRect::bottom and QRect::right are the last row and column inside the rectangle.
    auto dark = [&](const QRect& R) {
        int n = 0;
        for (int y = R.top(); y <= R.bottom(); ++y) {
            for (int x = R.left(); x <= R.right(); ++x) {
                n += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
            }
        }
        return n;
    };
    const QRect row0 = list.visualItemRect(list.item(0));
    const QRect row1 = list.visualItemRect(list.item(1));
    // The mark has the first 16 by 16 pixels of a row to itself: empty for state 0, with some dark
    // pixels for state 1.
    QCOMPARE(dark(QRect(row0.left(), row0.top(), 16, 16)), 0);
    QVERIFY(dark(QRect(row1.left(), row1.top(), 16, 16)) > 5);
    // The text starts 20 pixels in.
    QCOMPARE(dark(QRect(row0.left() + 16, row0.top(), 3, 16)), 0);
    QVERIFY(dark(QRect(row0.left() + 20, row0.top(), 40, 16)) > 10);
    QVERIFY(!after.empty());
    // The rectangle handed to the callback starts where the text does, so extra drawing does not
    // cover the mark.
    QCOMPARE(after.front().second.left(), row0.left() + 20);
}

QTEST_MAIN(TestEditors)
#include "test_editors.moc"
