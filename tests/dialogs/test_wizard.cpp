// The wizard's paths through the four pages, and an assessment made entirely
// through the dialogs, saved and compared with one built through the model.

#include "dlgtest.h"

#include "dialogs/chklist.h"
#include "dialogs/compdlg.h"
#include "dialogs/compedit.h"
#include "dialogs/eiadesc.h"
#include "dialogs/getcomp.h"
#include "dialogs/matrix.h"
#include "dialogs/optdlg.h"
#include "dialogs/optedit.h"
#include "dialogs/wizard.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace orna;
using namespace orna::test;

namespace
{

// The questions are compared as whole strings, so these must match the program's wording character
// for character, including the prefix for the kind of prompt and the space before the question
// mark.
const QString NotFilledQuestion =
    QStringLiteral("confirm: The ORNA matrix is not filled. Do you want to continue ?");
const QString CancelQuestion =
    QStringLiteral("confirm: Pressing cancel will discard you work. Do you want to continue ?");

/// The main window's side of a run, recorded.
struct TShellLog {
    QStringList Calls;
    // Points to the test's own flag, which the same test hands to RunWizard. Open reads it without
    // a null check, so it has to be set before the wizard runs.
    bool* Running = nullptr;
    // Both hooks are optional and run after the call has been recorded. They let a test do what
    // the main window would do, such as replacing the assessment or writing the file.
    std::function<void()> OnOpen;
    std::function<void()> OnSave;

    // The functions returned hold a pointer to this object, so the log must stay alive and in
    // place for as long as the shell is used.
    TWizardShell Shell()
    {
        TWizardShell shell;
        shell.Open = [this] {
            Calls << (*Running ? QStringLiteral("open (running)") : QStringLiteral("open"));
            if (OnOpen) {
                OnOpen();
            }
        };
        shell.Save = [this] {
            Calls << QStringLiteral("save");
            if (OnSave) {
                OnSave();
            }
        };
        shell.MakeReport = [this] { Calls << QStringLiteral("report"); };
        shell.MarkUnsaved = [this] { Calls << QStringLiteral("unsaved"); };
        return shell;
    }
};

// Two options with every score filled in, so that Finish has no reason to ask about an unfilled
// matrix.
std::unique_ptr<TEIA> Scored()
{
    auto eia = std::make_unique<TEIA>();
    eia->Title = "Dam";
    AddComponent(*AddOption(*eia, "OP1", "North"), ctPC, "PC1", "Water", {2, -1, 2, 2, 3});
    AddComponent(*AddOption(*eia, "OP2", "South"), ctBE, "BE1", "Fish", {1, 1, 1, 1, 1});
    return eia;
}

// The first value goes to column 1, which is A1. A shorter list leaves the remaining criteria
// empty: {"1", "2"} fills A1 and A2 and leaves B1 to B3 unfilled.
void Scores(TMatrixDlg& Dialog, int Row, const QStringList& Values)
{
    for (int c = 0; c < Values.size(); ++c) {
        QLineEdit* editor = EditAt(Dialog, Row, c + 1);
        QVERIFY(editor);
        QTest::keyClicks(editor, Values[c]);
    }
}

} // namespace

// The wizard tests follow one pattern. The answers to prompts and one handler for each expected
// dialog are queued first, in the order in which the dialogs will open, because RunWizard does not
// return until the wizard ends. A page visited twice needs two handlers. Afterwards Done, Stuck,
// Asked and Calls show whether the path was the expected one.
class TestWizard : public QObject
{
    Q_OBJECT

private slots:
    void cancelWithoutAssessmentLeavesAnEmptyOne();
    void backAndNextThroughThePages();
    void cancelOnPageThreeRestoresExactly();
    void finishWithUnfilledMatrixAsksAndGoesToMatrix();
    void matrixCancelAnsweredNoKeepsTheScores();
    void openEIAOnPageOne();
    void finishWithoutOptionsSavesWithoutReport();
    void menuComponentsNeedOptions();
    void endToEndThroughTheDialogs();
};

void TestWizard::cancelWithoutAssessmentLeavesAnEmptyOne()
{
    TScriptedPrompts prompts;
    const TPromptGuard guard(&prompts);
    // The answer 1 is Yes and 0 is No, taken in the order in which the questions come.
    prompts.Answers = {1};
    std::unique_ptr<TEIA> eia;
    bool running = false;
    TShellLog log;
    log.Running = &running;
    TModalScript script;
    script.On<TEIADescDlg>([&](TEIADescDlg& d) {
        // The flag must be set while a page is open and cleared again once RunWizard has returned.
        QVERIFY(running);
        QVERIFY(d.btnBack->isVisible() && !d.btnBack->isEnabled());
        QVERIFY(d.btnOpenEIA->isVisible() && d.btnNext->isVisible());
        TypeInto(d.edTitle, QStringLiteral("Thrown away"));
        Click(d.btnCancel);
    });
    QCOMPARE(RunWizard(nullptr, eia, running, log.Shell()), int(resCancel));
    // A null pointer is filled even when the run is cancelled: the caller gets an empty
    // assessment, without the title that was typed.
    QVERIFY(eia);
    QVERIFY(eia->Title.empty());
    QVERIFY(!running);
    QCOMPARE(prompts.Asked, QStringList{CancelQuestion});
    // Cancel makes no call to the main window at all, so nothing is marked unsaved and nothing is
    // written.
    QVERIFY(log.Calls.isEmpty());
    QVERIFY(script.Done() && script.Stuck.isEmpty());
}

void TestWizard::backAndNextThroughThePages()
{
    TScriptedPrompts prompts;
    const TPromptGuard guard(&prompts);
    auto eia = Scored();
    bool running = false;
    TShellLog log;
    log.Running = &running;
    TModalScript script;
    // The path is pages 1, 2, 3, 4, back through 3 and 2 to 1, then forward to 4 again: ten visits
    // and ten handlers.
    script.On<TEIADescDlg>([](TEIADescDlg& d) { Click(d.btnNext); });
    script.On<TOptionDlg>([](TOptionDlg& d) {
        QVERIFY(d.btnBack->isVisible() && d.btnNext->isEnabled());
        d.lbNames->setCurrentRow(1);
        Click(d.btnNext);
    });
    script.On<TCompForm>([](TCompForm& f) {
        // Page 3 starts on the option page 2 left selected.
        QCOMPARE(f.cbName->currentText(), QStringLiteral("South"));
        Click(f.btnNext);
    });
    script.On<TMatrixDlg>([](TMatrixDlg& d) {
        QVERIFY(d.btnBack->isVisible() && !d.btnNext->isEnabled());
        Click(d.btnBack);
    });
    script.On<TCompForm>([](TCompForm& f) { Click(f.btnBack); });
    script.On<TOptionDlg>([](TOptionDlg& d) { Click(d.btnBack); });
    script.On<TEIADescDlg>([](TEIADescDlg& d) { Click(d.btnNext); });
    script.On<TOptionDlg>([](TOptionDlg& d) {
        // The second time round the other option is chosen, so page 3 has to follow the new
        // selection and not remember South.
        d.lbNames->setCurrentRow(0);
        Click(d.btnNext);
    });
    script.On<TCompForm>([](TCompForm& f) {
        QCOMPARE(f.cbName->currentText(), QStringLiteral("North"));
        Click(f.btnNext);
    });
    script.On<TMatrixDlg>([](TMatrixDlg& d) { Click(d.btnFinish); });
    QCOMPARE(RunWizard(nullptr, eia, running, log.Shell()), int(resFinish));
    QVERIFY2(script.Done(), qPrintable(script.Pending()));
    QVERIFY(script.Stuck.isEmpty());
    QVERIFY(prompts.Asked.isEmpty());
    // The order counts: the change is marked before it is saved, and the report comes last. The
    // extra parentheses keep the commas in the list from splitting the macro's arguments.
    QCOMPARE(log.Calls, (QStringList{"unsaved", "save", "report"}));
    QVERIFY(!running);
}

void TestWizard::cancelOnPageThreeRestoresExactly()
{
    TScriptedPrompts prompts;
    const TPromptGuard guard(&prompts);
    // No to the first Cancel, which brings the page back, and Yes to the second, which ends the
    // wizard.
    prompts.Answers = {0, 1};
    auto eia = std::make_unique<TEIA>();
    eia->Title = "Road";
    eia->Description = {"before"};
    const std::string before = eia->SaveToBytes();
    bool running = false;
    TShellLog log;
    log.Running = &running;
    TModalScript script;
    script.On<TEIADescDlg>([](TEIADescDlg& d) {
        TypeInto(d.mmDescription, QStringLiteral("after"));
        Click(d.btnNext);
    });
    // The assessment has no options, so page 2 opens its editor at once. That editor lies on top
    // and must be closed before the page's own handler can click Next, hence the order of the two
    // handlers. Page 3 does the same with its component editor.
    script.On<TEditOptionDlg>([](TEditOptionDlg& d) {
        TypeInto(d.edTitle, QStringLiteral("Bypass"));
        Click(d.btnSave);
        Click(d.btnClose);
    });
    script.On<TOptionDlg>([](TOptionDlg& d) { Click(d.btnNext); });
    script.On<TEditCompDlg>([](TEditCompDlg& d) {
        TypeInto(d.edTitle, QStringLiteral("Noise"));
        Click(d.btnSave);
        Click(d.btnClose);
    });
    script.On<TCompForm>([](TCompForm& f) { Click(f.btnCancel); });
    // Answered No: the same page again, with the edits still there.
    script.On<TCompForm>([](TCompForm& f) {
        QCOMPARE(f.lbPC->count(), 1);
        Click(f.btnCancel);
    });
    QCOMPARE(RunWizard(nullptr, eia, running, log.Shell()), int(resCancel));
    QVERIFY(script.Done() && script.Stuck.isEmpty());
    QCOMPARE(prompts.Asked, (QStringList{CancelQuestion, CancelQuestion}));
    // Three pages were edited by now: the description, a new option and a new component. Comparing
    // the saved bytes covers all of them at once.
    QCOMPARE(eia->SaveToBytes(), before);
    QVERIFY(log.Calls.isEmpty());
}

void TestWizard::finishWithUnfilledMatrixAsksAndGoesToMatrix()
{
    TScriptedPrompts prompts;
    const TPromptGuard guard(&prompts);
    // No on page 1 does not finish but leads to the matrix, so that the scores can be entered. The
    // Yes answers the second question, asked on Finish there because B1 to B3 are still empty.
    prompts.Answers = {0, 1};
    auto eia = std::make_unique<TEIA>();
    AddComponent(*AddOption(*eia, "OP1", "North"), ctPC, "PC1", "Water");
    bool running = false;
    TShellLog log;
    log.Running = &running;
    TModalScript script;
    script.On<TEIADescDlg>([](TEIADescDlg& d) { Click(d.btnFinish); });
    script.On<TMatrixDlg>([](TMatrixDlg& d) {
        // The handler may start before activation has picked the first option, and until then
        // there are no rows to type into.
        QVERIFY(WaitFor([&] { return d.CurrentOption != nullptr; }));
        Scores(d, 0, {"1", "2"});
        Click(d.btnFinish);
    });
    QCOMPARE(RunWizard(nullptr, eia, running, log.Shell()), int(resFinish));
    QVERIFY(script.Done() && script.Stuck.isEmpty());
    QCOMPARE(prompts.Asked, (QStringList{NotFilledQuestion, NotFilledQuestion}));
    QCOMPARE(log.Calls, (QStringList{"unsaved", "save", "report"}));
    // Finishing with a partly filled matrix still keeps the scores that were typed.
    QCOMPARE(eia->Options.Items(0)->Components.Items(0)->Scores[2], 2);
}

void TestWizard::matrixCancelAnsweredNoKeepsTheScores()
{
    TScriptedPrompts prompts;
    const TPromptGuard guard(&prompts);
    // No to the unfilled matrix on page 1, No to discarding the work on the matrix page, and Yes
    // to the unfilled matrix at the end.
    prompts.Answers = {0, 0, 1};
    auto eia = std::make_unique<TEIA>();
    AddComponent(*AddOption(*eia, "OP1", "North"), ctPC, "PC1", "Water");
    bool running = false;
    TShellLog log;
    log.Running = &running;
    TModalScript script;
    script.On<TEIADescDlg>([](TEIADescDlg& d) { Click(d.btnFinish); });
    script.On<TMatrixDlg>([](TMatrixDlg& d) {
        QVERIFY(WaitFor([&] { return d.CurrentOption != nullptr; }));
        Scores(d, 0, {"1", "2"});
        // The first Escape takes back A2, the second is the page's Cancel.
        QTest::keyClick(OpenEditor(d), Qt::Key_Escape);
        QVERIFY(d.isVisible());
        QTest::keyClick(OpenEditor(d), Qt::Key_Escape);
    });
    // The No opens the matrix page a second time, so a second handler is needed. The 1 in A1 must
    // have survived the cancelled Cancel, while A2 is empty because the first Escape took its 2
    // back.
    script.On<TMatrixDlg>([](TMatrixDlg& d) {
        QVERIFY(WaitFor([&] { return d.CurrentOption != nullptr; }));
        QCOMPARE(d.sgMatrix->item(0, 1)->text(), QStringLiteral("1"));
        QVERIFY(d.sgMatrix->item(0, 2)->text().isEmpty());
        Click(d.btnFinish);
    });
    QCOMPARE(RunWizard(nullptr, eia, running, log.Shell()), int(resFinish));
    QVERIFY(script.Done() && script.Stuck.isEmpty());
    QCOMPARE(prompts.Asked, (QStringList{NotFilledQuestion, CancelQuestion, NotFilledQuestion}));
    QCOMPARE(eia->Options.Items(0)->Components.Items(0)->Scores[1], 1);
    // The score taken back with Escape is unfilled again and has not become 0.
    QCOMPARE(eia->Options.Items(0)->Components.Items(0)->Scores[2], NotFilled);
}

void TestWizard::openEIAOnPageOne()
{
    TScriptedPrompts prompts;
    const TPromptGuard guard(&prompts);
    prompts.Answers = {1};
    auto eia = Scored();
    const std::string before = eia->SaveToBytes();
    bool running = false;
    TShellLog log;
    log.Running = &running;
    // Replaces the very pointer that RunWizard was given, as opening a file would. The wizard
    // therefore has to read the assessment again after Open, which the title on the next page 1
    // shows.
    log.OnOpen = [&] {
        eia = std::make_unique<TEIA>();
        eia->Title = "Opened";
    };
    TModalScript script;
    script.On<TEIADescDlg>([](TEIADescDlg& d) { Click(d.btnOpenEIA); });
    script.On<TEIADescDlg>([](TEIADescDlg& d) {
        QCOMPARE(d.edTitle->text(), QStringLiteral("Opened"));
        Click(d.btnCancel);
    });
    QCOMPARE(RunWizard(nullptr, eia, running, log.Shell()), int(resCancel));
    QVERIFY(script.Done() && script.Stuck.isEmpty());
    // Open ran while the wizard was running, so it starts no second one; Cancel puts
    // back what was open when the wizard started.
    QCOMPARE(log.Calls, QStringList{"open (running)"});
    QCOMPARE(eia->SaveToBytes(), before);
}

void TestWizard::finishWithoutOptionsSavesWithoutReport()
{
    TScriptedPrompts prompts;
    const TPromptGuard guard(&prompts);
    // Starting without an assessment also works for Finish: the wizard makes one, and what was
    // typed on page 1 ends up in it.
    std::unique_ptr<TEIA> eia;
    bool running = false;
    TShellLog log;
    log.Running = &running;
    TModalScript script;
    script.On<TEIADescDlg>([](TEIADescDlg& d) {
        TypeInto(d.edTitle, QStringLiteral("Kept"));
        Click(d.btnFinish);
    });
    QCOMPARE(RunWizard(nullptr, eia, running, log.Shell()), int(resFinish));
    // Without options there is no matrix to fill, so the question about it is not asked, and the
    // report is left out as well.
    QVERIFY(prompts.Asked.isEmpty());
    QCOMPARE(log.Calls, (QStringList{"unsaved", "save"}));
    QCOMPARE(eia->Title.str(), std::string("Kept"));
}

void TestWizard::menuComponentsNeedOptions()
{
    TScriptedPrompts prompts;
    const TPromptGuard guard(&prompts);
    auto eia = std::make_unique<TEIA>();
    // No script is queued: the call must return false after the message, without opening the page.
    QVERIFY(!RunEditDialog(edComponents, nullptr, eia));
    QCOMPARE(prompts.Asked, QStringList{"info: Options must be designed before components"});
    std::unique_ptr<TEIA> none;
    // Without an assessment the call fails and leaves the pointer null, whereas RunWizard creates
    // one.
    QVERIFY(!RunEditDialog(edOptions, nullptr, none));
    QVERIFY(!none);
}

void TestWizard::endToEndThroughTheDialogs()
{
    // The directory and the file in it are deleted when this object goes out of scope, so the file
    // has to be read back before the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("made.orn"));
    TScriptedPrompts prompts;
    const TPromptGuard guard(&prompts);
    std::unique_ptr<TEIA> eia;
    bool running = false;
    TShellLog log;
    log.Running = &running;
    log.OnSave = [&] {
        // Starts as true so that a save which did not touch the flag would count as failed.
        bool error = true;
        eia->SaveToFile(path.toStdString(), error);
        QVERIFY(!error);
    };

    TModalScript script;
    script.On<TEIADescDlg>([](TEIADescDlg& d) {
        TypeInto(d.edTitle, QStringLiteral("Dam on the river"));
        TypeInto(d.edCode, QStringLiteral("DAM"));
        // The line break must come out as two description lines, as the expected model below has
        // them.
        TypeInto(d.mmDescription, QStringLiteral("A dam of 40 m.\nTwo sites."));
        Click(d.btnNext);
    });
    // Page 2 opens the option editor at once.
    script.On<TEditOptionDlg>([](TEditOptionDlg& d) {
        TypeInto(d.edTitle, QStringLiteral("North site"));
        TypeInto(d.mmDescription, QStringLiteral("Upstream of the town"));
        Click(d.btnSave);
        // The editor stays open after Save and is ready for the next option. No code is typed for
        // either; they must become OP1 and OP2 by themselves.
        TypeInto(d.edTitle, QStringLiteral("South site"));
        Click(d.btnSave);
        Click(d.btnClose);
    });
    script.On<TOptionDlg>([](TOptionDlg& d) {
        d.lbNames->setCurrentRow(0);
        Click(d.btnNext);
    });
    // Page 3, North: the component editor opens at once.
    script.On<TEditCompDlg>([](TEditCompDlg& d) {
        TypeInto(d.edTitle, QStringLiteral("Water quality"));
        TypeInto(d.mmDescription, QStringLiteral("Oxygen and silt"));
        Click(d.btnSave);
        // A radio button reacts on its indicator and text, and the middle of a wide one can lie
        // beyond both. The click is therefore aimed 8 pixels from the left edge at half height.
        QTest::mouseClick(d.rbType[ctBE], Qt::LeftButton, {},
                          QPoint(8, d.rbType[ctBE]->height() / 2));
        TypeInto(d.edTitle, QStringLiteral("Fish"));
        Click(d.btnSave);
        QTest::mouseClick(d.rbType[ctSC], Qt::LeftButton, {},
                          QPoint(8, d.rbType[ctSC]->height() / 2));
        TypeInto(d.edTitle, QStringLiteral("Villages"));
        Click(d.btnSave);
        Click(d.btnClose);
    });
    script.On<TCompForm>([](TCompForm& f) {
        f.cbName->setFocus();
        // Goes from North, which page 2 left selected, to South. The code field must follow with
        // OP2, or Jobs would be inserted into the wrong option.
        QTest::keyClick(f.cbName, Qt::Key_Down);
        QCOMPARE(f.edCode->text(), QStringLiteral("OP2"));
        Click(f.btnInsert);
    });
    script.On<TEditCompDlg>([](TEditCompDlg& d) {
        QTest::mouseClick(d.rbType[ctEO], Qt::LeftButton, {},
                          QPoint(8, d.rbType[ctEO]->height() / 2));
        TypeInto(d.edTitle, QStringLiteral("Jobs"));
        Click(d.btnSave);
        Click(d.btnClose);
    });
    script.On<TCompForm>([](TCompForm& f) { Click(f.btnGet); });
    script.On<TGetCompDlg>([](TGetCompDlg& d) {
        // Ticks the first two components on offer, Water quality and Fish. Villages stays unticked
        // and must be missing from South at the end.
        d.clComp->setCurrentRow(0);
        d.clComp->ToggleItem();
        d.clComp->setCurrentRow(1);
        d.clComp->ToggleItem();
        Click(d.btnFinish);
    });
    script.On<TCompForm>([](TCompForm& f) {
        QCOMPARE(f.lbPC->item(0)->text(), QStringLiteral("PC1: Water quality"));
        QCOMPARE(f.lbEO->item(0)->text(), QStringLiteral("EO1: Jobs"));
        Click(f.btnNext);
    });
    script.On<TMatrixDlg>([](TMatrixDlg& d) {
        QVERIFY(WaitFor([&] { return d.CurrentOption != nullptr; }));
        Scores(d, 0, {"3", "-2", "3", "2", "2"});
        Scores(d, 1, {"2", "-3", "3", "3", "3"});
        Scores(d, 2, {"1", "1", "2", "2", "1"});
        // The switch stores North's scores. South's rows are then PC1, BE1 and EO1, ordered by
        // type, although Jobs was added first; the third line of values belongs to Jobs.
        d.lbOptions->setCurrentRow(1);
        Scores(d, 0, {"3", "-1", "2", "2", "2"});
        Scores(d, 1, {"2", "0", "1", "1", "1"});
        Scores(d, 2, {"4", "3", "3", "2", "3"});
        Click(d.btnFinish);
    });
    QCOMPARE(RunWizard(nullptr, eia, running, log.Shell()), int(resFinish));
    QVERIFY2(script.Done(), qPrintable(script.Seen.join(",") + " pending " + script.Pending()));
    QVERIFY(script.Stuck.isEmpty());
    QVERIFY2(prompts.Asked.isEmpty(), qPrintable(prompts.Asked.join("|")));
    QCOMPARE(log.Calls, (QStringList{"unsaved", "save", "report"}));

    // Built through the model without any dialog, so it gives an independent result to compare
    // with.
    TEIA expected;
    expected.Title = "Dam on the river";
    expected.Code = "DAM";
    expected.Description = {"A dam of 40 m.", "Two sites."};
    TOption* north = AddOption(expected, "OP1", "North site");
    north->Description = {"Upstream of the town"};
    AddComponent(*north, ctPC, "PC1", "Water quality", {3, -2, 3, 2, 2})->Description = {
        "Oxygen and silt"};
    AddComponent(*north, ctBE, "BE1", "Fish", {2, -3, 3, 3, 3});
    AddComponent(*north, ctSC, "SC1", "Villages", {1, 1, 2, 2, 1});
    TOption* south = AddOption(expected, "OP2", "South site");
    // Added in the order in which the dialogs did it, Jobs first and then the two fetched
    // components. The fetched Water quality must bring its description along.
    AddComponent(*south, ctEO, "EO1", "Jobs", {4, 3, 3, 2, 3});
    AddComponent(*south, ctPC, "PC1", "Water quality", {3, -1, 2, 2, 2})->Description = {
        "Oxygen and silt"};
    AddComponent(*south, ctBE, "BE1", "Fish", {2, 0, 1, 1, 1});

    QFile file(path);
    // Opened without the text flag, so line endings are not converted and the bytes are compared
    // as they were written.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    const std::string built = expected.SaveToBytes();
    // The size is passed explicitly because a QByteArray made from the pointer alone would stop at
    // the first zero byte.
    QCOMPARE(saved, QByteArray(built.data(), static_cast<qsizetype>(built.size())));
}

QTEST_MAIN(TestWizard)
#include "test_wizard.moc"
