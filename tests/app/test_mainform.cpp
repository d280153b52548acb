// The real main window, driven as a user would: the command line, New/Open/Save/Exit
// with their questions, the report and graph windows and the window list, Print all,
// Copy, the settings written on close, hints and help.

#include "app/fgraph.h"
#include "app/help.h"
#include "app/mainform.h"
#include "app/ornaglob.h"
#include "app/statbar.h"
#include "bench/generate.h"
#include "browse/bform.h"
#include "desktop/recentfiles.h"
#include "dialogs/eiadesc.h"
#include "dialogs/matrix.h"
#include "dialogs/optdlg.h"
#include "dialogs/optedit.h"
#include "dialogs/selbarty.h"
#include "dialogs/texttool.h"
#include "draw/drawobjects.h"
#include "draw/grafcomp.h"
#include "model/eiadef.h"
#include "model/inifile.h"
#include "platform/clipboard.h"
#include "platform/prompt.h"
#include "platform/text.h"
#include "tests/guitest.h"
#include "tests/mainformtest.h"
#include "tests/sanitizers.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orna;

namespace
{

// ORNA_SOURCE_DIR is a string literal, so the compiler joins it to the path after it. The tests
// that save write to names in the session folder m_dir, or work on a copy made there, because many
// tests here count on this example having three options and its own titles.
const QString DamFile = QStringLiteral(ORNA_SOURCE_DIR "/examples/dam.orn");

/// Counts the progress calls and passes them on to the main window's gauge.
class TProgressCount : public TShellHooks
{
public:
    // Taking the address of the object before its body has run works because members are set up in
    // the order they are declared: Starts, Steps and Ends come before m_next, so the counters are
    // ready by the time the hooks are switched over. SetShellHooks returns the hooks that were in
    // place; the destructor puts those back, so counters must be destroyed in the reverse order of
    // their making.
    TProgressCount() : m_next(SetShellHooks(this)) {}
    ~TProgressCount() override { SetShellHooks(m_next); }
    void ProgressStart(int Max) override
    {
        Starts << Max;
        m_next->ProgressStart(Max);
    }
    void ProgressStep() override
    {
        ++Steps;
        m_next->ProgressStep();
    }
    void ProgressEnd() override
    {
        ++Ends;
        m_next->ProgressEnd();
    }
    // Messages pass through uncounted, so an error raised while a counter is in place still
    // reaches the prompts the test reads.
    void ShowError(const std::string& Text) override { m_next->ShowError(Text); }
    void ShowInfo(const std::string& Text) override { m_next->ShowInfo(Text); }
    QList<int> Starts;
    int Steps = 0;
    int Ends = 0;

private:
    // Not owned. It has to outlive this object, which is why a counter is made after the main
    // window is open and goes out of scope before cleanup() ends the session.
    TShellHooks* m_next;
};

/// Answers the graph-type question on the real dialog once it is up.
void AnswerGraphType(int Index)
{
    // The command that asks the question does not return until the dialog closes, so the answer
    // has to be armed before the command is run. The dialog's own event loop then drives this
    // timer, which looks every 10 ms. One call gives one answer: a timer whose dialog does not
    // come goes on waiting and would answer a later one.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, Index] {
        // The cast gives null both when no modal window is up and when it is of another class, so
        // a different dialog is left alone and the timer keeps looking.
        auto* dialog = qobject_cast<TSelectGraphTypeDlg*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        // Stopped before the click, so that the answer is given once. The timer is still inside
        // its own slot, and deleting it directly would destroy the lambda that is running;
        // deleteLater leaves that to the event loop.
        timer->stop();
        timer->deleteLater();
        // Index is the id of a button in the dialog's button group, so 0 picks the first type.
        // Choosing it leaves the dialog open until OK is clicked.
        dialog->Items->button(Index)->click();
        QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
    });
    timer->start();
}

/**
 * Works through modal windows as they come up, one step for each new one: a button's
 * object name clicks it in a dialog; "enter" presses Enter in a message box and "yes"
 * clicks its Yes button. Boxes gets each message box's text, with " (no)" after it when
 * No is its default button.
 */
void Steps(const QStringList& Steps, QStringList* Boxes = nullptr)
{
    // Arm this before the command that opens the first window. Steps needs at least one entry,
    // since the first tick that finds a window reads entry 0, and the list behind Boxes has to
    // live until the last step is done, because the timer keeps the plain pointer.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // The lambda's copies of its captures cannot be changed from inside it, so the position in the
    // list and the last window handled live behind shared pointers and carry over from tick to
    // tick.
    auto next = std::make_shared<int>(0);
    // The QPointer turns null when its window is destroyed. With a plain pointer, a new dialog
    // that happened to get the old one's address would be taken for one already handled, and the
    // steps would stall.
    auto last = std::make_shared<QPointer<QWidget>>();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, Steps, Boxes, next, last] {
        QWidget* modal = QApplication::activeModalWidget();
        // A window that has had its step is passed over until another one has been up. With the
        // steps btnCancel, enter, btnCancel, the page is clicked, then its question; after that
        // the page counts as new again, because the question was the last one handled.
        if (!modal || modal == *last || !modal->isVisible()) {
            return;
        }
        // The index stays in range because the timer is stopped as soon as the count reaches the
        // size of the list.
        const QString step = Steps[*next];
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box && (step == QLatin1String("enter") || step == QLatin1String("yes"))) {
            if (Boxes) {
                *Boxes << box->text() + (box->defaultButton() == box->button(QMessageBox::No)
                                             ? QStringLiteral(" (no)")
                                             : QString());
            }
            *last = modal;
            // Enter goes to the box itself and not to a chosen button, so it takes whatever the
            // default button is. That is how a test finds out what a hasty user would get.
            if (step == QLatin1String("enter")) {
                QTest::keyClick(box, Qt::Key_Return);
            } else {
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            }
        } else if (auto* button = box ? nullptr : modal->findChild<QPushButton*>(step);
                   button && button->isVisible()) {
            *last = modal;
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            // The window does not fit the step: a message box while a button name is due, or a
            // dialog whose button is missing or still hidden. Nothing is counted, and the next
            // tick tries again.
            return;
        }
        // The step is counted after the click or key press has returned. When the last one is done
        // the timer goes, so later dialogs are not touched.
        if (++*next == Steps.size()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

/// Clicks an item of the help window's topic list through the window system, as a
/// mouse would, so that a window blocked by a modal dialog does not get it.
void ClickTopic(THelpWindow& Help, const QString& Title)
{
    // A title that is not in the list, for instance because a search has filtered it out, is left
    // without a click; the caller sees this when the help window's context has not changed.
    const QList<QListWidgetItem*> items = Help.TopicList->findItems(Title, Qt::MatchExactly);
    if (items.isEmpty()) {
        return;
    }
    // visualItemRect is in the coordinates of the list's viewport, while the click below goes to
    // the top-level window, so the point is mapped up to that window first. The window must have
    // been shown, or it has no window handle to click on.
    const QPoint at = Help.TopicList->viewport()->mapTo(
        &Help, Help.TopicList->visualItemRect(items.first()).center());
    QTest::mouseClick(Help.windowHandle(), Qt::LeftButton, {}, at);
}

/// The wizard's own Cancel question on the real message box; the rest from the script.
class TRealWizardCancel : public TPromptService
{
public:
    // Keeps a reference, so the script has to outlive this object. Functions not overridden here
    // keep the behaviour of TPromptService and do not reach the script.
    explicit TRealWizardCancel(TScriptedPrompts& Script) : m_script(Script) {}
    bool Confirm(QWidget* Parent, const QString& Text, bool KeepByDefault) override
    {
        // The choice is made by how the question begins. The qualified call runs the base class's
        // own version, which puts up a message box that Steps can then press; other questions are
        // answered and recorded by the script without a window.
        return Text.startsWith(QLatin1String("Pressing cancel"))
                   ? TPromptService::Confirm(Parent, Text, KeepByDefault)
                   : m_script.Confirm(Parent, Text, KeepByDefault);
    }
    QString OpenFileName(QWidget* Parent, const QString& Title, const QString& Filter,
                         const QString& Folder) override
    {
        return m_script.OpenFileName(Parent, Title, Filter, Folder);
    }

private:
    TScriptedPrompts& m_script;
};

/// The window's title as the X server has it, with whatever Qt added to it.
QString ShownTitle(QWidget& Window)
{
    QProcess xprop;
    // Asks the X server through the xprop program, because windowTitle() returns what was set and
    // not what Qt passed on to the window manager.
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(Window.winId()),
                                          QStringLiteral("_NET_WM_NAME")});
    xprop.waitForFinished(10000);
    // _NET_WM_NAME(UTF8_STRING) = "text"
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    // From _NET_WM_NAME(UTF8_STRING) = "dam.orn - ORNA Basic", the part after the first quote is
    // kept and the closing quote is cut off. The output was trimmed before, or the line end would
    // be cut in place of that quote. Without a quote the whole output is returned, so a failed
    // comparison shows what xprop said.
    const qsizetype quote = out.indexOf(QLatin1Char('"'));
    return quote < 0 ? out : out.mid(quote + 1).chopped(1);
}

/// Clicks a named button of the next modal dialog once it is up; Seen gets its title.
void ClickInNextDialog(const QString& Button, QString* Seen = nullptr)
{
    // Like AnswerGraphType, this must be armed before the command that opens the dialog. It acts
    // once, on the first modal window that has a visible button of that object name, whatever the
    // window's class. The string behind Seen has to live until then.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, Button, Seen] {
        QWidget* dialog = QApplication::activeModalWidget();
        auto* button = dialog ? dialog->findChild<QPushButton*>(Button) : nullptr;
        // A modal window without this button does not use up the click; the timer waits for one
        // that has it. The title is read before the click, since the click may close the dialog.
        if (!button || !button->isVisible()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (Seen) {
            *Seen = dialog->windowTitle();
        }
        QTest::mouseClick(button, Qt::LeftButton);
    });
    timer->start();
}

// The captions from top to bottom, so that a whole window list can be compared in one check, order
// included.
QStringList ListEntries(const QListWidget& List)
{
    QStringList entries;
    for (int i = 0; i < List.count(); ++i) {
        entries << List.item(i)->text();
    }
    return entries;
}

/**
 * Answers the next print dialog on the real widgets: File chosen under "Print to File
 * (PDF)" and OK, or Cancel when File is empty. Title and Ok get the dialog's title and the
 * text of its OK button.
 */
void AnswerPrintDialog(const QString& File, QString* Title = nullptr, QString* Ok = nullptr)
{
    // Drives Qt's own print dialog, not one of the program's. As with the other helpers, it must
    // be armed before the command, and the strings behind Title and Ok must live until the dialog
    // has been answered.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, File, Title, Ok] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (Title) {
            *Title = dialog->windowTitle();
        }
        if (Ok) {
            *Ok = buttons->button(QDialogButtonBox::Ok)->text();
        }
        // The title and the button's text have been taken by now, so they are filled in for a
        // cancelled dialog too.
        if (File.isEmpty()) {
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            return;
        }
        // The object names and the entry's text belong to Qt's dialog. They are looked up by name
        // because Qt has no public access to these widgets, so a Qt that names or translates them
        // differently needs a change here.
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        printers->setCurrentIndex(printers->findText(QStringLiteral("Print to File (PDF)")));
        dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(File);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    timer->start();
}

/// Counts the resize events a widget gets.
class TResizeCount : public QObject
{
public:
    // The filter sees each event before the widget does. Qt drops a filter that is destroyed
    // first, so the counter may go out of scope before the widget it watches.
    explicit TResizeCount(QWidget* Widget) { Widget->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        // The comparison adds 1 for a resize and 0 for anything else. Returning false lets the
        // event go on to the widget, which therefore behaves as it would without the counter.
        Count += Event->type() == QEvent::Resize;
        return false;
    }
};

/// The process's address space in use, from /proc.
rlim_t VirtualSize()
{
    // The kernel writes a line such as "VmSize:   200000 kB". Cutting the seven characters of the
    // label, trimming and taking the part before the space leaves 200000, and the shift by 10
    // turns kilobytes into bytes: 204,800,000. Bytes are what setrlimit takes. Without such a line
    // the result is 0.
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:")) {
            return rlim_t(line.mid(7).trimmed().split(' ').first().toULongLong()) << 10;
        }
    }
    return 0;
}

} // namespace

// Each test opens the window with Open(), giving it the command-line arguments. Questions and file
// dialogs go to m_prompts: Answers holds 1 for yes and 0 for no, FileNames the files to choose,
// and Asked records what came up, prefixed "confirm: ", "open: ", "save: ", "error: " or "info: ".
// Dialogs that are not scripted block the command that opens them, so their answers are armed
// first. Tests set program-wide state such as CurrentEIA and EIASaved directly, and call
// UpdateMenus() where title and menus must follow at once.
class TestMainForm : public TMainFormTest
{
    Q_OBJECT

private:
    /// The dam example's report and graphs, with the graph type answered.
    void MakeDamReport(TGraphType GraphType = gtColor)
    {
        // A failed QVERIFY in here returns from this helper alone, and the calling test goes on.
        // The graph type is the button's index, armed before EIAMakeReport because that call waits
        // in the dialog. Afterwards five windows are open: the report, three option graphs and the
        // option summary.
        Open({DamFile});
        QVERIFY(CurrentEIA);
        AnswerGraphType(GraphType);
        m_form->EIAMakeReport();
    }

    QList<QMdiSubWindow*> SubWindows() const
    {
        // Creation order does not change as windows are activated or raised, so the tests can rely
        // on fixed places after a report on the dam example: 0 is the report, 1 to 3 are the
        // options' graphs and 4 is the summary.
        return m_form->ClientArea()->subWindowList(QMdiArea::CreationOrder);
    }

private slots:
    // QtTest calls init() before and cleanup() after each test function, and for a function with a
    // _data partner once for each row. So no row sees the window, files or prompts of the row
    // before it.
    void init() { StartSession(); }
    void cleanup() { EndSession(); }

    // "loaded" means the file was read, "menu" that the EIA menu and the wizard button can be
    // used. They differ when a file is refused with the wizard on: there is then an empty
    // assessment to work with although nothing was loaded. %1 in a message stands for the full
    // path.
    void commandLine_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("wizard");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<QString>("message");
        QTest::newRow("valid") << "dam" << false << true << true << "";
        QTest::newRow("invalid") << "bad" << false << false << false
                                 << "error: %1 is not a valid ORNA file.";
        QTest::newRow("invalid, wizard on")
            << "bad" << true << false << true << "error: %1 is not a valid ORNA file.";
        QTest::newRow("invalid, letters beyond ASCII in the path")
            << QString::fromUtf8("\u00e6\u00f8\u00e5/bad") << false << false << false
            << "error: %1 is not a valid ORNA file.";
        QTest::newRow("missing") << "missing" << false << false << false
                                 << "error: Cannot open %1: no such file";
        QTest::newRow("folder") << "folder" << false << false << false
                                << "error: Cannot open %1: it is a folder";
        QTest::newRow("pipe") << "pipe" << false << false << false
                              << "error: Cannot open %1: not a regular file";
        QTest::newRow("no access")
            << "locked" << false << false << false << "error: Cannot open %1: permission denied";
        QTest::newRow("none, wizard on") << "" << true << false << true << "";
    }
    void commandLine()
    {
        QFETCH(QString, file);
        QFETCH(bool, wizard);
        QFETCH(bool, loaded);
        QFETCH(bool, menu);
        QFETCH(QString, message);
        // Written before the window is opened, since the settings have to be in place when the
        // program starts up with them.
        if (wizard) {
            WriteAll(Ini(), "[Settings]\nMaximized=0\nUseWizard=1\n");
        }
        QString path;
        if (file == QLatin1String("dam")) {
            // The branches below turn the row's word into a real path and create what the row
            // needs there. An empty word matches none of them and leaves the path empty, which
            // starts the program without an argument.
            path = DamFile;
        } else if (file.endsWith(QLatin1String("bad"))) {
            // The ending is compared, so the row with a folder in its name comes here too; mkpath
            // makes that folder first, as the file could not be written without it.
            path = m_dir->filePath(file + QStringLiteral(".orn"));
            QDir().mkpath(QFileInfo(path).absolutePath());
            WriteAll(path, "this is not an assessment");
        } else if (file == QLatin1String("missing")) {
            path = m_dir->filePath(QStringLiteral("missing.orn"));
        } else if (file == QLatin1String("folder")) {
            path = m_dir->filePath(QStringLiteral("folder.orn"));
            QVERIFY(QDir().mkpath(path));
        } else if (file == QLatin1String("pipe")) {
            path = m_dir->filePath(QStringLiteral("pipe.orn"));
            // Opening a pipe for reading normally blocks until something opens it for writing, and
            // nothing does so here. The program has to look at the file's type before it opens it;
            // if it did not, this row would hang and not fail.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (file == QLatin1String("locked")) {
            // File permissions do not stop the superuser, so the copy would open after all and the
            // row would test nothing.
            if (::geteuid() == 0) {
                QSKIP("the superuser reads every file");
            }
            path = m_dir->filePath(QStringLiteral("locked.orn"));
            QFile::copy(DamFile, path);
            // The owner may write but not read. The file itself is a good assessment, so
            // permission is the one thing that can make the open fail.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        }
        TMainForm& form = Open(path.isEmpty() ? QStringList() : QStringList{path});
        // An assessment exists in two cases: the file was read, or the wizard is on and gave an
        // empty one to start from. The option counts further down tell the two apart, 3 against 0.
        QCOMPARE(CurrentEIA != nullptr, loaded || wizard);
        QCOMPARE(form.EIAMenu->isEnabled(), menu);
        QCOMPARE(form.WizardButton->isEnabled(), menu);
        QCOMPARE(form.StatusBar()->PanelText(3), loaded ? QStringLiteral("dam.orn") : QString());
        QCOMPARE(CurrentFileName, loaded ? QFileInfo(DamFile).absoluteFilePath() : QString());
        if (loaded) {
            QCOMPARE(CurrentEIA->Options.Count(), 3);
        } else if (CurrentEIA) {
            QCOMPARE(CurrentEIA->Options.Count(), 0);
        }
        // The list is compared as a whole, so a second message or an unexpected question fails the
        // row as well.
        QCOMPARE(m_prompts->Asked,
                 message.isEmpty() ? QStringList() : QStringList{message.arg(path)});
        // Just the ending is checked, because what stands before the program's name differs from
        // row to row.
        QVERIFY(form.windowTitle().endsWith(QStringLiteral("ORNA Basic")));
    }

    void newAsksAboutUnsavedWork_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no keeps the assessment") << 0;
        QTest::newRow("yes starts an empty one") << 1;
    }
    void newAsksAboutUnsavedWork()
    {
        QFETCH(int, answer);
        TMainForm& form = Open({DamFile});
        // Setting the flag by hand takes the place of an edit. New looks at this flag and not at
        // whether the content has really changed.
        EIASaved = false;
        // Kept for its address alone. After a "no" the same object must still be in place, not an
        // equal copy; in the "yes" row it is not used again.
        TEIA* before = CurrentEIA.get();
        m_prompts->Answers = {answer};
        form.FileNew();
        QCOMPARE(m_prompts->Asked,
                 QStringList{QStringLiteral(
                     "confirm: EIA is not saved. Do you want to continue making af new EIA ?")});
        if (answer == 0) {
            QCOMPARE(CurrentEIA.get(), before);
            QVERIFY(!EIASaved);
            QCOMPARE(form.StatusBar()->PanelText(3), QStringLiteral("dam.orn"));
        } else {
            QCOMPARE(CurrentEIA->Options.Count(), 0);
            QVERIFY(EIASaved);
            QVERIFY(CurrentFileName.isEmpty());
            QCOMPARE(form.StatusBar()->PanelText(3), QString());
        }
        // A saved assessment is replaced without a question.
        m_prompts->Asked.clear();
        // No answer is scripted for this second New, and an empty Asked proves that none was
        // needed.
        EIASaved = true;
        form.FileNew();
        QVERIFY(m_prompts->Asked.isEmpty());
    }

    void openAsksAboutUnsavedWork_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << 0;
        QTest::newRow("yes") << 1;
    }
    void openAsksAboutUnsavedWork()
    {
        QFETCH(int, answer);
        TMainForm& form = Open();
        // Starts from an assessment that has no file yet, so that the file name and title checked
        // at the end can come from nothing but the open.
        form.FileNew();
        QVERIFY(form.EIAMenu->isEnabled());
        EIASaved = false;
        TEIA* before = CurrentEIA.get();
        m_prompts->Answers = {answer};
        // Set in both rows. In the "no" row it must stay unused: Asked then holds the question
        // alone, which shows that the file dialog did not come up.
        m_prompts->FileNames = {DamFile};
        form.FileOpen();
        if (answer == 0) {
            QCOMPARE(m_prompts->Asked,
                     QStringList{QStringLiteral(
                         "confirm: EIA is not saved. Do you want to open a new EIA?")});
            QCOMPARE(CurrentEIA.get(), before);
            return;
        }
        // The last thing asked is the file dialog, so the unsaved-work question came before it.
        QCOMPARE(m_prompts->Asked.last(), QStringLiteral("open: Get EIA from disk"));
        QCOMPARE(CurrentEIA->Options.Count(), 3);
        QVERIFY(EIASaved);
        QCOMPARE(form.StatusBar()->PanelText(3), QStringLiteral("dam.orn"));
        QCOMPARE(form.windowTitle(), QStringLiteral("dam.orn - ORNA Basic"));
    }

    // The rows fail at different points: content that is not accepted, a real file that stops
    // after 200 bytes, a path with nothing there, and a folder. Empty bytes mean that no file is
    // written. The message for the short file has no %1, and arg() then leaves its text as it is.
    void openFailureKeepsTheCurrentAssessment_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("not an assessment") << "bad.orn" << QByteArray("OrnaFile_001 but not really")
                                           << "error: %1 is not a valid ORNA file.";
        QTest::newRow("cut short")
            << "short.orn" << ReadAll(DamFile).left(200) << "error: Error reading the file";
        QTest::newRow("gone") << "gone.orn" << QByteArray()
                              << "error: Cannot open %1: no such file";
        QTest::newRow("folder") << "folder.orn" << QByteArray()
                                << "error: Cannot open %1: it is a folder";
    }
    void openFailureKeepsTheCurrentAssessment()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        TMainForm& form = Open({DamFile});
        // An edit that exists in memory alone. If a failed open replaced or partly overwrote the
        // assessment, the title would no longer read "Edited".
        CurrentEIA->Title = "Edited";
        EIASaved = false;
        form.UpdateMenus();
        TEIA* before = CurrentEIA.get();
        // A letter beyond ASCII and a space in the name check that the path comes through the open
        // and into the message unharmed.
        const QString path = m_dir->filePath(QString::fromUtf8("S\u00f8by ") + name);
        if (name == QLatin1String("folder.orn")) {
            QVERIFY(QDir().mkpath(path));
        } else if (!bytes.isEmpty()) {
            WriteAll(path, bytes);
        }
        // Yes to losing the unsaved work. The open still has to keep it, because the new file must
        // be read in full before the old assessment is given up.
        m_prompts->Answers = {1};
        m_prompts->FileNames = {path};
        form.FileOpen();
        QCOMPARE(m_prompts->Asked.last(), message.arg(path));
        QCOMPARE(CurrentEIA.get(), before);
        QCOMPARE(CurrentEIA->Title.str(), std::string("Edited"));
        QCOMPARE(CurrentFileName, QFileInfo(DamFile).absoluteFilePath());
        QVERIFY(!EIASaved);
        QCOMPARE(form.StatusBar()->PanelText(3), QStringLiteral("dam.orn"));
        QCOMPARE(form.windowTitle(), QStringLiteral("dam.orn* - ORNA Basic"));
    }

    void importFromCsv_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("csv");
        // The rows are out of order on purpose: OP2 comes first, its SC component stands before
        // its PC component, and another option's row lies between them. The quoted title holds a
        // semicolon and doubled quotes.
        QTest::addColumn<QString>("refusal");
        // As a spreadsheet saves it: semicolons, a byte-order mark, no ES or RB.
        const QByteArray good =
            "\xEF\xBB\xBFoption_code;option_title;component_code;component_title;type;"
            "A1;A2;B1;B2;B3\r\n"
            "OP2;Canal;SC1;\"Farms; \"\"old\"\" and new\";SC;2;-1;2;2;2\r\n"
            "OP1;Weir;PC2;Fish;PC;3;1;2;2;2\r\n"
            "OP2;Canal;PC1;Water;PC;1;1;1;1;1\r\n";
        QTest::newRow("work kept") << 0 << good << QString();
        QTest::newRow("imported") << 1 << good << QString();
        // The header is row 1 and the good data are rows 2 to 4, so the added line is row 5. Its
        // first score is 5, just above the highest value A1 may have. The rows before it are
        // valid, which shows that one bad row refuses the whole file.
        QTest::newRow("refused") << 1 << good + "OP1;Weir;PC3;Silt;PC;5;1;1;1;1\r\n"
                                 << "error: in.csv: row 5, column A1: 5 is out of range 0 to 4";
    }
    void importFromCsv()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, csv);
        QFETCH(QString, refusal);
        TMainForm& form = Open({DamFile});
        EIASaved = false;
        form.UpdateMenus();
        TEIA* before = CurrentEIA.get();
        const QString path = m_dir->filePath(QStringLiteral("in.csv"));
        WriteAll(path, csv);
        m_prompts->Answers = {answer};
        m_prompts->FileNames = {path};
        form.Action(QStringLiteral("FileImportCsvItem"))->trigger();
        QCOMPARE(m_prompts->Asked.first(),
                 QStringLiteral("confirm: EIA is not saved. Do you want to import a new EIA?"));
        // Two ways to end with nothing changed. After a "no" the last entry equals the first,
        // since the file dialog was not reached; after a refusal the last entry names file, row
        // and column.
        if (answer == 0 || !refusal.isEmpty()) {
            QCOMPARE(m_prompts->Asked.last(), answer == 0 ? m_prompts->Asked.first() : refusal);
            QCOMPARE(CurrentEIA.get(), before);
            QCOMPARE(CurrentFileName, QFileInfo(DamFile).absoluteFilePath());
            QCOMPARE(form.windowTitle(), QStringLiteral("dam.orn* - ORNA Basic"));
            return;
        }
        QCOMPARE(m_prompts->Asked.last(), QStringLiteral("open: Import EIA from CSV"));
        // Options in the order they first appear, components in Orna's order.
        QCOMPARE(CurrentEIA->Options.Count(), 2);
        // OP2 is first because it appears first in the file. Its PC1 is listed ahead of SC1
        // although the file has them the other way round. In the title the semicolon inside quotes
        // did not split the field, and each doubled quote became one.
        const TOption& canal = *CurrentEIA->Options.Items(0);
        QCOMPARE(canal.Code.str(), std::string("OP2"));
        QCOMPARE(canal.Components.Count(), 2);
        QCOMPARE(canal.Components.Items(0)->Code.str(), std::string("PC1"));
        QCOMPARE(canal.Components.Items(1)->Title.str(), std::string("Farms; \"old\" and new"));
        QCOMPARE(CurrentEIA->Title.str(), std::string());
        // New work with no file: the title says so, and Save asks for a name.
        QVERIFY(!EIASaved);
        QVERIFY(CurrentFileName.isEmpty());
        QCOMPARE(form.windowTitle(), QStringLiteral("Untitled* - ORNA Basic"));
        // The components counted are SC1 and PC1 of OP2 and PC2 of OP1, which makes three over
        // both options.
        QCOMPARE(form.StatusBar()->PanelText(1),
                 QStringLiteral("Imported 2 options and 3 components from in.csv"));
        QVERIFY(form.EIAMenu->isEnabled());

        // The report has to work on imported data as on a file that was opened, and its graphs
        // follow the options' order, OP2 before OP1.
        AnswerGraphType(0);
        form.EIAMakeReport();
        QCOMPARE(
            ListEntries(*form.lbWindows),
            (QStringList{QStringLiteral("ORNA report"), QStringLiteral("OP2 (histogram)"),
                         QStringLiteral("OP1 (histogram)"), QStringLiteral("Option summary")}));

        const QString target = m_dir->filePath(QStringLiteral("imported.orn"));
        m_prompts->FileNames = {target};
        form.FileSave();
        QCOMPARE(m_prompts->Asked.last(), QStringLiteral("save: Save EIA on disk"));
        QVERIFY(EIASaved);
        QCOMPARE(form.windowTitle(), QStringLiteral("imported.orn - ORNA Basic"));
    }

    void saveWritesTheFileAndFailureKeepsItUnsaved()
    {
        TMainForm& form = Open({DamFile});
        EIASaved = false;
        form.UpdateMenus();
        QCOMPARE(form.windowTitle(), QStringLiteral("dam.orn* - ORNA Basic"));

        const QString target = m_dir->filePath(QStringLiteral("copy.orn"));
        m_prompts->FileNames = {target};
        form.FileSave();
        QCOMPARE(m_prompts->Asked.last(), QStringLiteral("save: Save EIA on disk"));
        // Saving what was read gives back the same bytes. The file was marked unsaved but not
        // edited, so any difference would come from reading or writing.
        QCOMPARE(ReadAll(target), ReadAll(DamFile));
        QVERIFY(EIASaved);
        QCOMPARE(CurrentFileName, target);
        QCOMPARE(form.StatusBar()->PanelText(3), QStringLiteral("copy.orn"));
        QCOMPARE(form.windowTitle(), QStringLiteral("copy.orn - ORNA Basic"));

        // The folder does not exist, so the write fails at once. The file name, the status bar and
        // the unsaved mark must stay as the last good save left them, apart from the flag set
        // here.
        EIASaved = false;
        m_prompts->FileNames = {m_dir->filePath(QStringLiteral("no/such/folder/x.orn"))};
        form.FileSave();
        // The message names the file and gives the system's reason after its own words.
        QCOMPARE(m_prompts->Asked.last(),
                 QStringLiteral("error: Error saving file ") +
                     m_dir->filePath(QStringLiteral("no/such/folder/x.orn")) +
                     QStringLiteral(": No such file or directory"));
        QVERIFY(!EIASaved);
        QCOMPARE(CurrentFileName, target);
        QCOMPARE(form.StatusBar()->PanelText(3), QStringLiteral("copy.orn"));

        // Beyond a file size limit, as on a full disk, the program keeps running with its
        // unsaved work, and no temporary file stays.
        {
            rlimit was = {};
            ::getrlimit(RLIMIT_FSIZE, &was);
            // Just the soft limit is lowered, to 1024 bytes; the hard limit stays, as an ordinary
            // process could not raise it again. The limit covers the whole process and is put back
            // before the checks, because a failed check leaves the function at once. Beyond the
            // limit the system also sends SIGXFSZ, which ends a process that neither ignores nor
            // handles it.
            const rlimit small{1024, was.rlim_max};
            ::setrlimit(RLIMIT_FSIZE, &small);
            const QString big = m_dir->filePath(QStringLiteral("limited.orn"));
            m_prompts->FileNames = {big};
            form.FileSave();
            ::setrlimit(RLIMIT_FSIZE, &was);
            // "File too large" is the system's text for a write past the limit.
            QCOMPARE(m_prompts->Asked.last(), QStringLiteral("error: Error saving file ") + big +
                                                  QStringLiteral(": File too large"));
            QVERIFY(!EIASaved);
            // The pattern has a star on both sides and hidden files are included, so a temporary
            // file with a leading dot or an added ending would be found too.
            QCOMPARE(QDir(m_dir->path())
                         .entryList({QStringLiteral("*limited.orn*")}, QDir::Files | QDir::Hidden),
                     QStringList());
        }

        // A cancelled dialog saves nothing.
        const int asked = int(m_prompts->Asked.size());
        // The scripted file names are used up by now, and the script answers a file dialog without
        // a name as if it had been cancelled. The dialog is still recorded, hence one entry more.
        form.FileSave();
        QCOMPARE(m_prompts->Asked.size(), asked + 1);
        QVERIFY(!EIASaved);
    }

    // Four commands that put another assessment in place of the current one, each by its own path
    // through the main window.
    void replacingTheAssessmentClosesItsWindows_data()
    {
        QTest::addColumn<QString>("how");
        for (const char* how : {"open", "recent", "new", "import"}) {
            QTest::newRow(how) << how;
        }
    }
    void replacingTheAssessmentClosesItsWindows()
    {
        QFETCH(QString, how);
        // A second file with the same content. The windows therefore have to close because the
        // assessment was replaced, not because its figures differ.
        const QString other = m_dir->filePath(QStringLiteral("other.orn"));
        QVERIFY(QFile::copy(DamFile, other));
        const QString csv = m_dir->filePath(QStringLiteral("in.csv"));
        WriteAll(csv,
                 "option_code,option_title,component_code,component_title,type,A1,A2,B1,B2,B3\r\n"
                 "OP1,Weir,PC1,Silt,PC,1,1,1,1,1\r\n");
        // The dam file is unchanged after loading, so none of the four commands asks about unsaved
        // work and no answer is scripted.
        MakeDamReport();
        TMainForm& form = *m_form;
        // Adding the file puts it at the head of the recent files, which is why the "recent"
        // branch can trigger the first entry.
        form.RecentFiles()->Add(other);
        QCOMPARE(SubWindows().size(), 5);
        if (how == QLatin1String("open")) {
            m_prompts->FileNames = {other};
            form.FileOpen();
        } else if (how == QLatin1String("recent")) {
            form.RecentFiles()->Items().first()->trigger();
        } else if (how == QLatin1String("new")) {
            form.FileNew();
        } else {
            m_prompts->FileNames = {csv};
            form.Action(QStringLiteral("FileImportCsvItem"))->trigger();
        }
        // After "open" and "recent" the name is that of the other file, after "new" and "import"
        // there is none. In each case the old name must be gone before the closed windows mean
        // anything.
        QVERIFY(CurrentFileName != QFileInfo(DamFile).absoluteFilePath());
        QCOMPARE(SubWindows().size(), 0);
        QCOMPARE(form.lbWindows->count(), 0);
    }

    void anEditThatChangesTheAssessmentClosesItsWindows()
    {
        MakeDamReport();
        TMainForm& form = *m_form;
        QCOMPARE(SubWindows().size(), 5);
        // Cancelled, or finished without a change: the windows still show the assessment.
        for (const char* button : {"btnCancel", "btnFinish"}) {
            OnDialog<TMatrixDlg>([button](TMatrixDlg& Dialog) {
                QTest::mouseClick(Dialog.findChild<QPushButton*>(QLatin1String(button)),
                                  Qt::LeftButton);
            });
            // Returns when the dialog is closed, so the count below is taken after the edit is
            // over. Finish without a change must keep the windows: what counts is whether the
            // assessment differs, not which button ended the dialog.
            form.EIAMatrix();
            QCOMPARE(SubWindows().size(), 5);
        }
        // One score changed: no window shows, prints or copies the old figures.
        const int before = CurrentEIA->Options.Items(0)->Components.Items(0)->Scores[1];
        OnDialog<TMatrixDlg>([before](TMatrixDlg& Dialog) {
            // Picks a neighbouring score that always differs and stays within 0 to 4: a 2 becomes
            // 3, a 4 becomes 3. Column 1 of the grid's first row belongs to Scores[1] of the first
            // component, as the check after the dialog confirms.
            Dialog.sgMatrix->item(0, 1)->setText(QString::number(before == 4 ? 3 : before + 1));
            QTest::mouseClick(Dialog.btnFinish, Qt::LeftButton);
        });
        form.EIAMatrix();
        QVERIFY(CurrentEIA->Options.Items(0)->Components.Items(0)->Scores[1] != before);
        QCOMPARE(SubWindows().size(), 0);
        QCOMPARE(form.lbWindows->count(), 0);
    }

    void savingUnderAnotherNameClosesTheWindowsThatNameTheOldFile()
    {
        MakeDamReport();
        TMainForm& form = *m_form;
        QCOMPARE(SubWindows().size(), 5);
        // The report's footer names the file: under a new name no window keeps the old one.
        const QString renamed = m_dir->filePath(QStringLiteral("renamed.orn"));
        // The assessment itself does not change here and was already saved. It is the new name
        // alone that makes the open windows out of date.
        m_prompts->FileNames = {renamed};
        form.FileSave();
        QCOMPARE(CurrentFileName, QFileInfo(renamed).absoluteFilePath());
        QCOMPARE(SubWindows().size(), 0);
        // Unanswered counts the questions for which the script had no answer, so 0 shows that
        // nothing was asked beyond the file name.
        QCOMPARE(m_prompts->Unanswered, 0);
    }

    void runningOutOfMemoryNamesItAndKeepsTheWork()
    {
        // Sanitizers reserve huge stretches of address space for their own use, so a limit close
        // to the present size would stop them before the program under test.
        if (ORNA_TEST_SANITIZED) {
            QSKIP("the sanitizers' shadow memory does not fit in an address-space limit");
        }
        TMainForm& form = Open({DamFile});
        // Four options with 30,000 components each. The assessment is made before the limit is
        // set, so that the memory runs out in the report and not here.
        CurrentEIA = orna::bench::GenerateAssessment(4, 30000);
        EIASaved = false;
        // Room for the program as it is, too little for the report of 120,000 components.
        rlimit was = {};
        ::getrlimit(RLIMIT_AS, &was);
        // What the process uses now plus 48 MiB, or 50,331,648 bytes. The limit is on address
        // space, which is why VirtualSize() reads VmSize and not the resident size. The hard limit
        // is kept so that the soft one can be raised again afterwards.
        const rlimit tight{VirtualSize() + (48 << 20), was.rlim_max};
        ::setrlimit(RLIMIT_AS, &tight);
        // The report runs out before it asks for the graph type; were it to ask, the
        // question is closed, and the test fails on the message.
        QTimer::singleShot(5000, &form, [] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialog->close();
            }
        });
        // The limit is lifted right after this call and before the checks, which need memory
        // themselves and may leave the function early.
        form.EIAMakeReport();
        ::setrlimit(RLIMIT_AS, &was);
        QCOMPARE(m_prompts->Asked.last(),
                 QStringLiteral("error: Not enough memory to finish this command. Close other "
                                "windows or programs and try again."));
        QVERIFY(form.isVisible());
        QVERIFY(!EIASaved);
        // The assessment is still the one generated above, with its four options, and not the dam
        // example with three.
        QCOMPARE(CurrentEIA->Options.Count(), 4);
    }

    void exitAsksAboutUnsavedWork()
    {
        MakeDamReport();
        TMainForm& form = *m_form;
        const QStringList entries = ListEntries(*form.lbWindows);
        QCOMPARE(entries.size(), 5);
        EIASaved = false;
        m_prompts->Answers = {0};
        // close() returns false when the window refuses to close. The refusal must come before
        // anything is taken down, which is why the list and the child windows are compared with
        // what was there before.
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        QCOMPARE(ListEntries(*form.lbWindows), entries);
        QCOMPARE(SubWindows().size(), 5);

        m_prompts->Answers = {1};
        QVERIFY(form.close());
        // Both attempts asked the same question: the first "no" does not switch it off for the
        // second.
        QCOMPARE(m_prompts->Asked.count(
                     QStringLiteral("confirm: EIA is not saved. Are you sure you want to exit?")),
                 2);
        // Waits, since the child windows may go away only when the event loop gets to run after
        // the close.
        QTRY_COMPARE(form.lbWindows->count(), 0);
    }

    void reportOfAnUnscoredMatrixIsANotice()
    {
        // The component is given no scores at all. The assessment goes through a file because
        // Open() takes a path, as the command line does.
        auto eia = std::make_unique<TEIA>();
        auto* option = new TOption;
        option->Code = "OP1";
        auto* component = new TComponent(ctBE);
        component->Code = "BE1";
        option->Components.AddSorted(component);
        eia->Options.Add(option);
        const QString path = m_dir->filePath(QStringLiteral("unscored.orn"));
        // Starts as true, so the check passes only if SaveToFile really reports success by
        // clearing it.
        bool error = true;
        eia->SaveToFile(path.toStdString(), error);
        QVERIFY(!error);

        TMainForm& form = Open({path});
        // No answer is armed for the graph type: with scores missing, the notice has to appear
        // without that question.
        form.EIAMakeReport();
        QCOMPARE(ListEntries(*form.lbWindows), QStringList{QStringLiteral("ORNA report")});
        QCOMPARE(SubWindows().size(), 1);
        auto* browse = qobject_cast<THuxBrowseForm*>(SubWindows().first()->widget());
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("ORNA report"));
        QVERIFY(browse->OkButton->isHidden() && browse->PrintButton->isHidden());
        // The notice's text is read through the clipboard, with a carriage return and line feed at
        // each line end. The last line lists all five scores, because none of them was filled in.
        browse->CopyDocument();
        QCOMPARE(
            QGuiApplication::clipboard()->text(),
            QStringLiteral(
                "The ORNA matrix is not filled\r\nPress EIA|Wizard in then menu to edit the EIA\r\n"
                "Option OP1, component BE1 has no score for A1, A2, B1, B2, B3\r\n"));
        QVERIFY(m_prompts->Asked.isEmpty());
    }

    void reportAndGraphWindows()
    {
        Open({DamFile});
        // Made after Open(), so that the hooks it passes calls on to are those of the main window,
        // and destroyed at the end of the test while that window still exists.
        TProgressCount progress;
        AnswerGraphType(2);
        m_form->EIAMakeReport();
        TMainForm& form = *m_form;

        const QStringList expected{QStringLiteral("ORNA report"), QStringLiteral("OP1 (histogram)"),
                                   QStringLiteral("OP2 (histogram)"),
                                   QStringLiteral("OP3 (histogram)"),
                                   QStringLiteral("Option summary")};
        QCOMPARE(ListEntries(*form.lbWindows), expected);
        const QList<QMdiSubWindow*> subs = SubWindows();
        QCOMPARE(subs.size(), 5);
        QVERIFY(qobject_cast<THuxBrowseForm*>(subs[0]->widget()));
        // The window's own title carries the option's title, while its entry in the window list
        // carries the option's code.
        QCOMPARE(subs[1]->widget()->windowTitle(),
                 ToQString(CurrentEIA->Options.Items(0)->Title.view()) +
                     QStringLiteral(" (graph)"));
        QCOMPARE(subs[4]->widget()->windowTitle(), QStringLiteral("Option summary"));

        // The first entry is selected and its window is in front.
        QCOMPARE(form.lbWindows->currentRow(), 0);
        QCOMPARE(form.ClientArea()->activeSubWindow(), subs[0]);

        // 2 x 3 options + 1 steps in one run, and the gauge is gone.
        QCOMPARE(progress.Starts, QList<int>{7});
        QCOMPARE(progress.Steps, 7);
        QCOMPARE(progress.Ends, 1);
        QVERIFY(!form.StatusBar()->Gauge());

        // "Patch" was chosen: BE bars are backward-diagonal hatched.
        auto* graph = qobject_cast<TGraphForm*>(subs[1]->widget());
        QVERIFY(graph);
        bool hatched = false;
        // Looks through the drawing's objects for rectangles with the hatching. One is enough, as
        // it shows that the answer given in the dialog reached the drawing.
        for (int i = 0; i < graph->GraphWnd->ObjectCount(); ++i) {
            if (auto* r = dynamic_cast<TRectangle*>(graph->GraphWnd->Objects(i))) {
                hatched = hatched || r->BrushStyle == bsBDiagonal;
            }
        }
        QVERIFY(hatched);
        // The drawing keeps the window's width and a portrait height.
        QCOMPARE(graph->GraphWnd->width(), graph->viewport()->width());
        // The height is 1.4 times the width, with one pixel allowed for rounding: a viewport 400
        // wide needs a drawing at least 559 high.
        QVERIFY(graph->GraphWnd->height() >= qRound(graph->viewport()->width() * 1.4) - 1);
    }

    void emptyComponentTitlesShowNoError()
    {
        // Such titles wrap to no lines; their rows still take a line, without a message.
        Open({DamFile});
        // Edited in memory after loading, because the report is made from the current assessment
        // and not from the file.
        TComponent& first = *CurrentEIA->Options.Items(0)->Components.Items(0);
        TComponent& second = *CurrentEIA->Options.Items(0)->Components.Items(1);
        first.Title = "";
        second.Title = "";
        AnswerGraphType(0);
        m_form->EIAMakeReport();
        QCOMPARE(m_prompts->Asked, QStringList{});
        QCOMPARE(SubWindows().size(), 5);
    }

    void sevenOptionsGiveTwoSummaryWindows()
    {
        // The options have codes and titles but no components. Nothing is then left unscored, so
        // the report is made in full and not replaced by the notice.
        auto eia = std::make_unique<TEIA>();
        for (int k = 1; k <= 7; ++k) {
            auto* option = new TOption;
            option->Code = "OP" + std::to_string(k);
            option->Title = "Option " + std::to_string(k);
            eia->Options.Add(option);
        }
        const QString path = m_dir->filePath(QStringLiteral("seven.orn"));
        bool error = true;
        eia->SaveToFile(path.toStdString(), error);
        Open({path});
        AnswerGraphType(0);
        m_form->EIAMakeReport();
        const QStringList entries = ListEntries(*m_form->lbWindows);
        // One report, seven graphs and two summaries make ten entries. The summaries come last, so
        // they start at index 8.
        QCOMPARE(entries.size(), 1 + 7 + 2);
        QCOMPARE(entries.mid(8), (QStringList{QStringLiteral("Option summary [1/2]"),
                                              QStringLiteral("Option summary [2/2]")}));
    }

    void windowListFollowsTheWindows()
    {
        MakeDamReport();
        TMainForm& form = *m_form;
        const QList<QMdiSubWindow*> subs = SubWindows();

        // Clicking an entry brings its window to the front.
        QListWidget* list = form.lbWindows;
        // Item views get their mouse events on the viewport, and visualItemRect is in the
        // viewport's coordinates, so the click goes there and not to the list widget.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(2)).center());
        QCOMPARE(form.ClientArea()->activeSubWindow(), subs[2]);

        // Activating a child selects its entry, graph and browse windows alike.
        form.ClientArea()->setActiveSubWindow(subs[4]);
        QCOMPARE(list->currentRow(), 4);
        form.ClientArea()->setActiveSubWindow(subs[0]);
        QCOMPARE(list->currentRow(), 0);

        // Closing a window takes its entry away.
        subs[1]->close();
        QCOMPARE(
            ListEntries(*list),
            (QStringList{QStringLiteral("ORNA report"), QStringLiteral("OP2 (histogram)"),
                         QStringLiteral("OP3 (histogram)"), QStringLiteral("Option summary")}));
        subs[0]->close();
        // Three of five entries are left, and the remaining ones move up without changing their
        // order.
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QStringLiteral("OP2 (histogram)"));

        form.WindowCloseAll();
        QTRY_COMPARE(form.ClientArea()->subWindowList().size(), 0);
        QCOMPARE(list->count(), 0);
        // Another report closes what is open first.
        AnswerGraphType(0);
        // Run twice, each time with its own answer, since each report asks for the graph type. If
        // the second run did not close the first one's windows, ten would be open and not five.
        form.EIAMakeReport();
        AnswerGraphType(0);
        form.EIAMakeReport();
        QCOMPARE(list->count(), 5);
        QCOMPARE(form.ClientArea()->subWindowList().size(), 5);
    }

    void windowListClickBringsTheSelectedWindowForward_data()
    {
        QTest::addColumn<bool>("minimized");
        QTest::newRow("behind another window") << false;
        QTest::newRow("minimized") << true;
    }
    void windowListClickBringsTheSelectedWindowForward()
    {
        QFETCH(bool, minimized);
        MakeDamReport();
        TMainForm& form = *m_form;
        const QList<QMdiSubWindow*> subs = SubWindows();
        QListWidget* list = form.lbWindows;
        const QPoint entry = list->visualItemRect(list->item(2)).center();
        // The first click selects the entry and brings its window forward. The case under test is
        // the second click, on an entry that is already selected.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
        QCOMPARE(form.ClientArea()->activeSubWindow(), subs[2]);
        if (minimized) {
            // Once minimized, the window has to be restored as well as raised, which the check on
            // isMinimized() further down covers.
            subs[2]->showMinimized();
        } else {
            // Raised, not activated: the entry stays selected, its window is behind.
            subs[3]->raise();
            QCOMPARE(list->currentRow(), 2);
        }
        // The selected row does not change here, so the list sends no signal about a new current
        // row. The window must come forward because of the click itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
        QCOMPARE(form.ClientArea()->activeSubWindow(), subs[2]);
        // In stacking order the last window is the one on top.
        QCOMPARE(form.ClientArea()->subWindowList(QMdiArea::StackingOrder).last(), subs[2]);
        QVERIFY(!subs[2]->isMinimized());
        QCOMPARE(list->currentRow(), 2);
    }

    void windowListFitsItsEntries()
    {
        TMainForm& form = Open();
        QListWidget* list = form.lbWindows;
        // The narrowest the list gets. It grows from here for a longer caption and must come back
        // to this width once that caption is gone.
        QCOMPARE(list->width(), 125);
        // The longest caption a graph window gets: an eight-character code.
        const QString caption = QStringLiteral("WWWWWWWW (histogram)");
        // A bare widget is enough, since the list needs just a caption and a window to connect it
        // with. It is taken off the list again before it goes out of scope.
        QWidget window;
        form.RegisterWindow(caption, &window);
        QVERIFY(list->width() > 125);
        // The text has to fit inside the item's own rectangle and not merely the list's width,
        // which also includes the frame.
        QVERIFY2(list->fontMetrics().horizontalAdvance(caption) <=
                     list->visualItemRect(list->item(0)).width(),
                 qPrintable(QString::number(list->width())));
        QCOMPARE(list->item(0)->toolTip(), caption);
        form.UnregisterWindow(&window);
        QCOMPARE(list->width(), 125);
    }

    void ctrlF4ClosesTheActiveChild()
    {
        MakeDamReport();
        TMainForm& form = *m_form;
        const QList<QMdiSubWindow*> subs = SubWindows();
        form.ClientArea()->setActiveSubWindow(subs[1]);
        form.activateWindow();
        // Key combinations of the main window work while it is the active window, so the test
        // waits for that before it sends the key.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(subs[1]->widget(), Qt::Key_F4, Qt::ControlModifier);
        QTRY_COMPARE(SubWindows().size(), 4);
        // subs[1] may have been deleted by now. It is compared as an address and not used as a
        // window.
        QVERIFY(!SubWindows().contains(subs[1]));
        QVERIFY(!ListEntries(*form.lbWindows).contains(QStringLiteral("OP1 (histogram)")));
    }

    void childWindowsOpenAtASizeThatShowsThem_data()
    {
        QTest::addColumn<int>("frameWidth");
        QTest::newRow("the graphs open over the report") << 1000;
        QTest::newRow("the graphs open beside the report") << 1500;
    }
    void childWindowsOpenAtASizeThatShowsThem()
    {
        QFETCH(int, frameWidth);
        Open({DamFile});
        // A resize may take effect only after the window system has answered, and the windows'
        // places depend on the client area, so the width is waited for before the report is made.
        m_form->resize(frameWidth, 720);
        QTRY_COMPARE(m_form->width(), frameWidth);
        AnswerGraphType(0);
        m_form->EIAMakeReport();
        TMainForm& form = *m_form;
        const QList<QMdiSubWindow*> subs = SubWindows();
        // Child windows are placed relative to the client area's viewport, so a rectangle of its
        // size starting at 0,0 can be compared with their geometry directly.
        const QRect area(QPoint(0, 0), form.ClientArea()->viewport()->size());
        auto* report = qobject_cast<THuxBrowseForm*>(subs[0]->widget());
        // The report shows all of its columns and much of its length.
        QVERIFY2(
            report->width() >= report->DocWidth + 1,
            qPrintable(QStringLiteral("%1 < %2").arg(report->width()).arg(report->DocWidth + 1)));
        QVERIFY(report->height() >= area.height() / 2);
        QList<QPoint> places;
        for (QMdiSubWindow* sub : subs) {
            QVERIFY(area.contains(sub->geometry()));
            // No two windows may start at the same point, or one of them could hide the other
            // completely.
            QVERIFY(!places.contains(sub->pos()));
            places << sub->pos();
            if (qobject_cast<TGraphForm*>(sub->widget())) {
                // A portrait page, as high as there is room for.
                QVERIFY(sub->widget()->height() >= area.height() * 3 / 4);
                QVERIFY(sub->widget()->height() > sub->widget()->width());
            }
        }
        // Each window opened later leaves the title bars of those before it in view; with
        // room beside the report, the report in front hides none of the graphs' either.
        for (int i = 0; i < subs.size(); ++i) {
            // A point 5 pixels in from the frame's top left corner lies on the title bar. A window
            // whose title bar can be seen can also be clicked to bring it forward.
            const QPoint title = subs[i]->pos() + QPoint(5, 5);
            for (int other = 0; other < subs.size(); ++other) {
                // Says which windows may lie over window i: those opened after it, and in the wide
                // frame also the report, which is in front at the end. For i = 2 that gives
                // windows 3 and 4 at a width of 1000, and 0, 3 and 4 at 1500.
                const bool above = other > i || (other == 0 && frameWidth > 1000);
                if (other != i && above) {
                    QVERIFY2(!subs[other]->geometry().contains(title),
                             qPrintable(subs[i]->windowTitle() + QStringLiteral(" under ") +
                                        subs[other]->windowTitle()));
                }
            }
        }

        // Cascaded, the window in front stays in front and every title bar shows.
        form.ClientArea()->setActiveSubWindow(subs[0]);
        form.Action(QStringLiteral("WindowCascadeItem"))->trigger();
        // Read from bottom to top, so each window is checked below against those that come after
        // it in this list.
        const QList<QMdiSubWindow*> stack =
            form.ClientArea()->subWindowList(QMdiArea::StackingOrder);
        QCOMPARE(stack.size(), 5);
        QCOMPARE(stack.last(), subs[0]);
        QCOMPARE(form.ClientArea()->activeSubWindow(), subs[0]);
        for (int i = 0; i < stack.size(); ++i) {
            const QPoint title = stack[i]->pos() + QPoint(5, 5);
            for (int above = i + 1; above < stack.size(); ++above) {
                QVERIFY2(!stack[above]->geometry().contains(title),
                         qPrintable(stack[i]->windowTitle() + QStringLiteral(" under ") +
                                    stack[above]->windowTitle()));
            }
        }
    }

    void graphWindowSettlesAtEverySize()
    {
        MakeDamReport();
        QMdiSubWindow* sub = SubWindows()[1];
        auto* graph = qobject_cast<TGraphForm*>(sub->widget());
        QVERIFY(graph);
        // The size of the title bar and borders. Adding it to the size asked for gives the graph
        // inside exactly the width and height of the round.
        const QSize frame = sub->size() - graph->size();
        TResizeCount drawing(graph->GraphWnd);
        // For a width of 300 the drawing is 420 high, so the heights tried run from 380 to 430;
        // for 421 it is 589, which gives 549 to 599.
        for (int width : {300, 421}) {
            const int portrait = qRound(width * 1.4);
            // Across the heights where the scroll bar's width decides whether it is needed.
            for (int height = portrait - 40; height <= portrait + 10; ++height) {
                // The difficult case is a height just under the portrait height. Take 300 x 415
                // and a scroll bar 15 wide: with the bar, 285 x 1.4 = 399 fits and the bar seems
                // needless; without it, 420 does not fit and the bar is needed again. A layout
                // that followed both answers would switch back and forth for ever.
                sub->resize(QSize(width, height) + frame);
                drawing.Count = 0;
                QCoreApplication::processEvents();
                // At most two resizes are accepted for one change of size. The five further rounds
                // of events must then add none, which is what shows that the layout has come to
                // rest.
                const int settling = drawing.Count;
                for (int round = 0; round < 5; ++round) {
                    QCoreApplication::processEvents();
                }
                const QString at = QStringLiteral("%1 x %2").arg(width).arg(height);
                QVERIFY2(settling <= 2,
                         qPrintable(at + QStringLiteral(": %1 resizes").arg(settling)));
                QVERIFY2(drawing.Count == settling,
                         qPrintable(at + QStringLiteral(": still resizing")));
                const int client = graph->viewport()->width();
                QCOMPARE(graph->GraphWnd->width(), client);
                // The drawing fills the viewport even when its portrait height is smaller. In the
                // 300 x 415 case with a 15 wide bar that is the larger of 415 and 399, so 415.
                QCOMPARE(graph->GraphWnd->height(),
                         std::max(graph->viewport()->height(), qRound(client * 1.4)));
                // Whether the bar shows is decided from the full width, as if there were no bar:
                // 420 > 415 shows it, 420 > 420 does not. This gives one fixed answer for each
                // size.
                QCOMPARE(graph->verticalScrollBar()->isVisible(), qRound(width * 1.4) > height);
            }
        }
    }

    void printAllPutsEveryWindowIntoOneFile()
    {
        MakeDamReport();
        TMainForm& form = *m_form;
        const QList<QMdiSubWindow*> subs = SubWindows();
        SystemPrinter().setOutputFormat(QPrinter::PdfFormat);

        // The report alone, for its page count.
        const QString alone = m_dir->filePath(QStringLiteral("report.pdf"));
        SystemPrinter().setOutputFileName(alone);
        // When the printer is set to print into a file, the program asks for the name again, so
        // the script needs one for each print.
        m_prompts->FileNames = {alone};
        form.ClientArea()->setActiveSubWindow(subs[0]);
        form.FilePrint();
        const int reportPages = PdfPages(alone);
        QVERIFY(reportPages >= 3);

        // Puts windows 3, 0 and 2 last in the order of activation. Windows 1 and 4 are not
        // activated here and so are printed ahead of them.
        form.ClientArea()->setActiveSubWindow(subs[3]);
        form.ClientArea()->setActiveSubWindow(subs[0]);
        form.ClientArea()->setActiveSubWindow(subs[2]);
        const QString all = m_dir->filePath(QStringLiteral("all.pdf"));
        m_prompts->FileNames = {all};
        QList<QWidget*> order;
        QStringList panel;
        // The panel's text is taken while each window is being printed, as the closing message has
        // replaced it by the time the command returns.
        connect(&form, &TMainForm::PrintingWindow, this, [&](QWidget* Window) {
            order << Window;
            panel << form.StatusBar()->PanelText(1);
        });
        form.WindowPrintAll();
        // Least recently activated first, the active window last.
        QCOMPARE(order, (QList<QWidget*>{subs[1]->widget(), subs[4]->widget(), subs[3]->widget(),
                                         subs[0]->widget(), subs[2]->widget()}));
        QCOMPARE(panel.first(), QStringLiteral(" **** Printing ****"));
        QCOMPARE(form.StatusBar()->PanelText(1), QStringLiteral("Printed to ") + all);
        // Printing into a file, each print asks for it, proposing the assessment's name.
        QCOMPARE(m_prompts->Asked, (QStringList{QStringLiteral("save: Print to file"),
                                                QStringLiteral("save: Print to file")}));
        QCOMPARE(m_prompts->Proposed,
                 QFileInfo(DamFile).absolutePath() + QStringLiteral("/dam.pdf"));

        // Every window's pages in the one file, in that order.
        QCOMPARE(PdfPages(all), 4 + reportPages);
        auto title = [](int Option) {
            return ToQString(CurrentEIA->Options.Items(Option)->Title.view());
        };
        QVERIFY(PdfText(all, 1).contains(title(0)));
        QVERIFY(PdfText(all, 2).contains(QStringLiteral("Option summary")));
        QVERIFY(PdfText(all, 3).contains(title(2)));
        for (int page = 4; page < 4 + reportPages; ++page) {
            QVERIFY2(PdfText(all, page).contains(QStringLiteral("ORNA - Orna Scoring Method")),
                     qPrintable(QString::number(page)));
        }
        QVERIFY(PdfText(all, 4).contains(QStringLiteral("Summary of scores")));
        QVERIFY(PdfText(all, 4 + reportPages).contains(title(1)));

        // Print prints the active window alone; a cancelled question prints nothing.
        order.clear();
        // No file name is left in the script, so the question counts as cancelled. The file from
        // Print all must still have its full page count.
        form.FilePrint();
        QVERIFY(order.isEmpty());
        QCOMPARE(PdfPages(all), 4 + reportPages);
        m_prompts->FileNames = {all};
        form.FilePrint();
        QCOMPARE(order, QList<QWidget*>{subs[2]->widget()});
        // The same file is written anew and not added to, so one page is left of the longer
        // document.
        QCOMPARE(PdfPages(all), 1);
    }

    void printWithoutAPrinterAsksWhere_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<int>("window");
        // "window" is the place in creation order of the window that is active when the command
        // runs: 0 for the report, 1 for the first graph.
        QTest::newRow("print a graph, cancelled") << false << false << 1;
        QTest::newRow("print a graph into a file") << false << true << 1;
        QTest::newRow("print the report into a file") << false << true << 0;
        QTest::newRow("print all, cancelled") << true << false << 0;
        QTest::newRow("print all into a file") << true << true << 0;
    }
    void printWithoutAPrinterAsksWhere()
    {
        QFETCH(bool, all);
        QFETCH(bool, chosen);
        QFETCH(int, window);
        MakeDamReport();
        TMainForm& form = *m_form;
        form.ClientArea()->setActiveSubWindow(SubWindows()[window]);
        // Nowhere to print to: no printer, no file.
        SystemPrinter().setOutputFormat(QPrinter::PdfFormat);
        SystemPrinter().setOutputFileName(QString());
        QVERIFY(!PrinterReady(SystemPrinter()));

        const QString file = m_dir->filePath(QStringLiteral("chosen.pdf"));
        QString title;
        // An empty name makes the helper press Cancel. The title is checked afterwards, so a
        // dialog that did not come up fails the test too.
        AnswerPrintDialog(chosen ? file : QString(), &title);
        int printed = 0;
        connect(&form, &TMainForm::PrintingWindow, this, [&printed] { ++printed; });
        if (all) {
            form.Action(QStringLiteral("WindowPrintAllItem"))->trigger();
        } else {
            form.Action(QStringLiteral("FilePrintItem"))->trigger();
        }
        QCOMPARE(title, QStringLiteral("Print"));
        // The destination is asked for in the print dialog alone; the scripted file question used
        // in the test before must not come on top of it.
        QVERIFY(m_prompts->Asked.isEmpty());
        QCOMPARE(QFileInfo::exists(file), chosen);
        if (!chosen) {
            // For a single window the signal may be sent before the dialog is answered, so one is
            // allowed. Print all has to have its answer before it starts on the first window.
            QVERIFY(printed <= (all ? 0 : 1));
            return;
        }
        QCOMPARE(printed, all ? 5 : 1);
        // The file chosen stays set in the shared printer after the command has ended.
        QCOMPARE(SystemPrinter().outputFileName(), file);
        const int pages = PdfPages(file);
        if (all) {
            // Four graphs with a page each and a report of at least three pages.
            QVERIFY(pages >= 7);
        } else if (window == 0) {
            QVERIFY(pages >= 3);
            QVERIFY(PdfText(file).contains(QStringLiteral("Summary of scores")));
        } else {
            QCOMPARE(pages, 1);
            QVERIFY(PdfText(file).contains(ToQString(CurrentEIA->Options.Items(0)->Title.view())));
        }
    }

    void printSetupChoosesWhereCtrlPPrints()
    {
        MakeDamReport();
        TMainForm& form = *m_form;
        SystemPrinter().setOutputFormat(QPrinter::PdfFormat);
        SystemPrinter().setOutputFileName(QString());
        const QString file = m_dir->filePath(QStringLiteral("setup.pdf"));
        QString title;
        QString ok;
        AnswerPrintDialog(file, &title, &ok);
        form.Action(QStringLiteral("PrintSetupButton"))->trigger();
        QCOMPARE(title, QStringLiteral("Print Setup"));
        // The same dialog as for printing, but its button has to say OK, since pressing it here
        // does not start a print.
        QCOMPARE(ok, QStringLiteral("OK"));
        // Setting up prints nothing; Ctrl+P then prints there without asking.
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(SystemPrinter().outputFileName(), file);
        form.ClientArea()->setActiveSubWindow(SubWindows()[1]);
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Sent to the graph inside the child window, as a user working there would press it. One
        // page shows that the active window alone was printed.
        QTest::keyClick(SubWindows()[1]->widget(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(PdfPages(file), 1);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void copyPutsTheActiveWindowOnTheClipboard()
    {
        MakeDamReport();
        TMainForm& form = *m_form;
        const QList<QMdiSubWindow*> subs = SubWindows();
        form.ClientArea()->setActiveSubWindow(subs[0]);
        // Emptied first, so that text left by an earlier copy cannot satisfy the checks.
        QGuiApplication::clipboard()->clear();
        form.Action(QStringLiteral("CopyButton"))->trigger();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->text().contains(QStringLiteral("Summary of scores")));
        // A tab in the plain text means that the report's columns stay apart when it is pasted as
        // text.
        QVERIFY(data->text().contains(QLatin1Char('\t')));
        QVERIFY(data->data(QString::fromLatin1(RichTextFormatName)).startsWith("{\\rtf"));

        form.ClientArea()->setActiveSubWindow(subs[1]);
        form.FileCopy();
        data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasFormat(QStringLiteral("image/svg+xml")));
        QVERIFY(data->hasImage());

        // After a print the copy is still the picture the screen shows, not the printer's.
        const QSize shown = qvariant_cast<QImage>(data->imageData()).size();
        const QString pdf = m_dir->filePath(QStringLiteral("graph.pdf"));
        SystemPrinter().setOutputFormat(QPrinter::PdfFormat);
        SystemPrinter().setOutputFileName(pdf);
        m_prompts->FileNames = {pdf};
        form.FilePrint();
        // A small lower limit that tells a file with content from an empty one.
        QVERIFY(QFileInfo(pdf).size() > 500);
        form.FileCopy();
        data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(qvariant_cast<QImage>(data->imageData()).size(), shown);
        // The vector copy must have the same size as the image: for an image of 400 x 560 the text
        // looked for is viewBox="0 0 400 560".
        const QString viewBox =
            QStringLiteral(R"(viewBox="0 0 %1 %2")").arg(shown.width()).arg(shown.height());
        QVERIFY(data->data(QStringLiteral("image/svg+xml")).contains(viewBox.toLatin1()));
    }

    void aGraphThatCannotBeDrawnIsReportedNotFatal()
    {
        MakeDamReport();
        TMainForm& form = *m_form;
        const QList<QMdiSubWindow*> subs = SubWindows();
        auto* graph = qobject_cast<TGraphForm*>(subs[1]->widget());
        QVERIFY(graph);
        form.ClientArea()->setActiveSubWindow(subs[1]);
        m_prompts->Asked.clear();
        // A thick inside-frame line raises as it is drawn, on the screen and on paper.
        graph->GraphWnd->AddLine(psInsideFrame, Qt::black, 1, 1, 5, 1, 0.3);
        // Painted twice, yet a single message is expected: an error that comes up in each repaint
        // must not be shown each time. It is waited for, since it may be shown after the painting
        // is over.
        graph->GraphWnd->repaint();
        graph->GraphWnd->repaint();
        QTRY_COMPARE(m_prompts->Asked, QStringList{"error: Wrong PenStyle in LineThick"});
        SystemPrinter().setOutputFormat(QPrinter::PdfFormat);
        SystemPrinter().setOutputFileName(m_dir->filePath(QStringLiteral("graph.pdf")));
        m_prompts->FileNames = {m_dir->filePath(QStringLiteral("graph.pdf"))};
        form.FilePrint();
        // The one message from the screen, the question for the file name, and the error raised
        // while printing.
        QCOMPARE(m_prompts->Asked.size(), 3);
        QCOMPARE(m_prompts->Asked.last(), QStringLiteral("error: Wrong PenStyle in LineThick"));
        // The failed print must not leave a message that it was printed, nor the one shown while
        // it runs.
        QCOMPARE(form.StatusBar()->PanelText(1), QString());
        QVERIFY(graph->isVisible());
    }

    void settingsAreWrittenOnClose_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("normal") << false;
        QTest::newRow("maximized") << true;
    }
    void settingsAreWrittenOnClose()
    {
        QFETCH(bool, maximized);
        TMainForm& form = Open();
        if (maximized) {
            form.showMaximized();
            // Maximizing is up to the window manager and takes effect later, so the state is
            // waited for before the window is closed.
            QTRY_VERIFY(form.isMaximized());
        } else {
            form.setGeometry(33, 44, 900, 650);
        }
        UseWizard = true;
        QVERIFY(form.close());
        const TIniFile ini(ReadAll(Ini()).toStdString());
        // The default of -1 is not a value the program is expected to write, so a key missing from
        // the file fails the check.
        QCOMPARE(ini.ReadInteger("Settings", "Maximized", -1), maximized ? 1 : 0);
        QCOMPARE(ini.ReadInteger("Settings", "UseWizard", -1), 1);
        // The client area's place, which a start restores exactly.
        QCOMPARE(ini.ReadInteger("Settings", "MainLeft", -1), maximized ? 10 : form.geometry().x());
        QCOMPARE(ini.ReadInteger("Settings", "MainTop", -1), maximized ? 20 : form.geometry().y());
        // For a maximized window the expected figures are those of its normal size, not of the
        // screen. Otherwise leaving the maximized state after the next start would have no smaller
        // size to go back to.
        QCOMPARE(ini.ReadInteger("Settings", "MainWidth", -1), maximized ? 1000 : 900);
        QCOMPARE(ini.ReadInteger("Settings", "MainHeight", -1), maximized ? 720 : 650);
        UseWizard = false;
    }

    void menusHintsAndShortcuts()
    {
        TMainForm& form = Open();
        QVERIFY(!form.EIAMenu->isEnabled());
        QVERIFY(!form.WizardButton->isEnabled());
        form.Action(QStringLiteral("FileNewItem"))->trigger();
        QVERIFY(form.EIAMenu->isEnabled());
        QVERIFY(form.WizardButton->isEnabled());

        // Compared letter by letter with what the program shows, so the spelling here has to match
        // that of the program and not that of a dictionary.
        const struct {
            const char* Name;
            const char* Hint;
        } hints[] = {{"FileCopyItem", "Copy til clipboeard"},
                     {"EIAShowListItem", "Show options and component descriptions"},
                     {"CopyButton", "Copy active window to clipboard"},
                     {"WizardButton", "ORNA wizard"},
                     {"SettingsItem", "ORNA settings"}};
        for (const auto& hint : hints) {
            QAction* action = form.Action(QString::fromLatin1(hint.Name));
            QVERIFY2(action, hint.Name);
            // Sends the status tip as moving the mouse over the menu entry would, without opening
            // the menu.
            action->showStatusText(&form);
            QCOMPARE(form.StatusBar()->PanelText(1), QString::fromLatin1(hint.Hint));
        }
        QCOMPARE(form.Action(QStringLiteral("PrintSetupButton"))->toolTip(),
                 QStringLiteral("Print Setup"));
        QCOMPARE(form.Action(QStringLiteral("FileSaveItem"))->shortcut(),
                 QKeySequence(QKeySequence::Save));
        QCOMPARE(form.Action(QStringLiteral("FileExitItem"))->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+Q")));
        // The action exists but is hidden, so looking it up by name has to work all the same.
        QVERIFY(!form.Action(QStringLiteral("HelpSearchItem"))->isVisible());
        QCOMPARE(form.lbWindows->width(), 125);
        QCOMPARE(form.StatusBar()->Panel(2)->width(), 100);
        QCOMPARE(form.StatusBar()->Panel(3)->width(), 120);
    }

    void menuLettersAreDistinct()
    {
        TMainForm& form = Open();
        // With an assessment open the EIA menu is enabled, so the menus are checked in the state
        // in which they are used.
        form.Action(QStringLiteral("FileNewItem"))->trigger();
        auto letters = [](const QList<QAction*>& Actions) {
            QStringList taken;
            for (QAction* action : Actions) {
                // The letter after the & in a text, as a key: "&File" gives Alt+F. A text without
                // one gives an empty sequence and is passed over, as are hidden entries. The list
                // starts empty for each menu, so a letter may come back in another menu but not
                // twice in the same one.
                const QKeySequence letter = QKeySequence::mnemonic(action->text());
                if (action->isVisible() && !letter.isEmpty()) {
                    QVERIFY2(!taken.contains(letter.toString()), qPrintable(action->text()));
                    taken << letter.toString();
                }
            }
            // Guards against a pass for want of letters: a menu without any would have no
            // duplicates either. A failure in the lambda returns from the lambda, but the test
            // still counts as failed.
            QVERIFY(!taken.isEmpty());
        };
        letters(form.menuBar()->actions());
        for (QAction* top : form.menuBar()->actions()) {
            if (top->menu()) {
                letters(top->menu()->actions());
            }
        }
    }

    void dialogHintsReachTheStatusBar()
    {
        // A dialog is a window of its own; the hints of its controls still go to panel 1.
        TMainForm& form = Open();
        form.Action(QStringLiteral("FileNewItem"))->trigger();
        QVERIFY(CurrentEIA);
        TEIADescDlg dialog(*CurrentEIA, &form);
        // show() and not exec(), so the call returns at once and the test can send events itself
        // while the dialog is up.
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The mouse coming onto a control and leaving it, as the window system reports it.
        auto enter = [](QWidget* Control) {
            // The event carries the same point three times: within the control, within its window
            // and on the screen.
            QEnterEvent event(QPointF(4, 4), Control->mapTo(Control->window(), QPointF(4, 4)),
                              Control->mapToGlobal(QPointF(4, 4)));
            QApplication::sendEvent(Control, &event);
        };
        auto leave = [](QWidget* Control) {
            QEvent event(QEvent::Leave);
            QApplication::sendEvent(Control, &event);
        };
        enter(dialog.ToolBar->CopyButton);
        QCOMPARE(form.StatusBar()->PanelText(1),
                 QStringLiteral(" Copy marked section to clipboard"));
        // Leaving has to clear the panel, or the next check could not tell a new hint from one
        // that stayed behind.
        leave(dialog.ToolBar->CopyButton);
        QCOMPARE(form.StatusBar()->PanelText(1), QString());
        enter(dialog.ToolBar->PrintButton);
        QCOMPARE(form.StatusBar()->PanelText(1), QStringLiteral("Print description"));
        dialog.reject();
    }

    void graphTypeDialogShowsItsWholeCaption()
    {
        TSelectGraphTypeDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select graph type"));
        // The caption as the frame shows it, in bold, beside the frame's icon and buttons.
        QFont bold = dialog.font();
        bold.setBold(true);
        const QString caption = dialog.windowTitle();
        const int bar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
        // Room for the bold caption plus four squares the height of the title bar, for the icon
        // and the buttons. A caption 130 pixels wide and a bar of 24 need a dialog at least 226
        // wide.
        QVERIFY2(dialog.width() >= QFontMetrics(bold).horizontalAdvance(caption) + 4 * bar,
                 qPrintable(QString::number(dialog.width())));
        QVERIFY(dialog.rgGraphType->geometry().right() < dialog.width());
        // The first type is chosen beforehand, so pressing OK straight away gives a valid answer.
        QCOMPARE(dialog.ItemIndex(), 0);
    }

    void componentsNeedOptions()
    {
        TMainForm& form = Open();
        form.FileNew();
        // A new assessment has no options, so the command ends with this notice and no dialog
        // comes up that would need an answer.
        form.EIAComponents();
        QCOMPARE(m_prompts->Asked,
                 QStringList{QStringLiteral("info: Options must be designed before components")});
    }

    // Finish marks the work as unsaved even though nothing was edited, as the unchanged bytes in
    // the test show. Cancel leaves the flag as it was.
    void menuDialogsMarkTheWorkUnsaved_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("saved");
        QTest::newRow("finish") << "btnFinish" << false;
        QTest::newRow("cancel") << "btnCancel" << true;
    }
    void menuDialogsMarkTheWorkUnsaved()
    {
        QFETCH(QString, button);
        QFETCH(bool, saved);
        TMainForm& form = Open({DamFile});
        const std::string before = CurrentEIA->SaveToBytes();
        QString title;
        ClickInNextDialog(button, &title);
        form.Action(QStringLiteral("EIADescriptionItem"))->trigger();
        QCOMPARE(title, QStringLiteral("EIA"));
        QCOMPARE(EIASaved, saved);
        // The star after the file name must agree with the flag in both rows.
        QCOMPARE(form.windowTitle().startsWith(QStringLiteral("dam.orn*")), !saved);
        QCOMPARE(CurrentEIA->SaveToBytes(), before);
    }

    void newStartsTheWizardWhenItIsTheDefault()
    {
        TMainForm& form = Open();
        UseWizard = true;
        // Presses Cancel on the wizard's first page. The question that follows goes to the script,
        // whose single answer is yes; a "no" would bring the page back with nobody to close it.
        ClickInNextDialog(QStringLiteral("btnCancel"));
        m_prompts->Answers = {1};
        form.FileNew();
        // Switched off before the checks, because a failed check leaves the function and the
        // setting would stay on.
        UseWizard = false;
        QCOMPARE(m_prompts->Asked,
                 QStringList{QStringLiteral(
                     "confirm: Pressing cancel will discard you work. Do you want to continue ?")});
        // The flag has to be cleared when the wizard is cancelled too, since an Open that finds it
        // set does not start a wizard.
        QVERIFY(!form.WizardRunning);
        QVERIFY(CurrentEIA);
    }

    void openStartsTheWizardButNeverASecondOne()
    {
        TMainForm& form = Open();
        UseWizard = true;
        // The open dialog is cancelled: the wizard starts all the same.
        ClickInNextDialog(QStringLiteral("btnCancel"));
        m_prompts->Answers = {1};
        // No file name is scripted, so the file dialog counts as cancelled.
        form.FileOpen();
        QCOMPARE(
            m_prompts->Asked,
            (QStringList{
                QStringLiteral("open: Get EIA from disk"),
                QStringLiteral(
                    "confirm: Pressing cancel will discard you work. Do you want to continue ?")}));
        // From inside a running wizard Open only opens.
        m_prompts->Asked.clear();
        // Set by hand to put Open in the state it has when called from a wizard page. If it
        // started a second wizard, that page would wait for an answer that is not armed.
        form.WizardRunning = true;
        m_prompts->FileNames = {DamFile};
        form.FileOpen();
        form.WizardRunning = false;
        UseWizard = false;
        QCOMPARE(m_prompts->Asked, QStringList{QStringLiteral("open: Get EIA from disk")});
        QCOMPARE(CurrentEIA->Options.Count(), 3);
    }

    void wizardOpenAsksAboutWorkTypedOnItsPages()
    {
        const QString cancel = QStringLiteral(
            "confirm: Pressing cancel will discard you work. Do you want to continue ?");
        // No to the open question, Yes to the wizard's Cancel, whichever comes.
        struct TAnswers : TScriptedPrompts {
            // Answers by the text of the question and not by its place in a list, so the test does
            // not depend on how many questions come. It still records them in the same form as the
            // script it is based on.
            bool Confirm(QWidget*, const QString& Text, bool) override
            {
                Asked << QStringLiteral("confirm: ") + Text;
                return Text.startsWith(QLatin1String("Pressing cancel"));
            }
        } answers;
        // The guard is declared after the answers and so is destroyed before them: the program
        // does not keep a pointer to answers that are gone.
        const TPromptGuard guard(&answers);
        TMainForm& form = Open({DamFile});
        const std::string before = CurrentEIA->SaveToBytes();
        for (const bool typed : {true, false}) {
            answers.Asked.clear();
            OnDialog<TEIADescDlg>([typed](TEIADescDlg& d) {
                // The second handler is armed while the first page is up, for the page that comes
                // back once Open has been turned down. It checks that the typed text is still
                // there and then cancels the wizard. Both lambdas take "typed" by value, since
                // they run later.
                OnDialog<TEIADescDlg>([typed](TEIADescDlg& again) {
                    QCOMPARE(again.edTitle->text(),
                             typed ? QStringLiteral("Dam \u00F3 2")
                                   : QStringLiteral(
                                         "Hydropower and irrigation dam on the Vardal river"));
                    QTest::mouseClick(again.btnCancel, Qt::LeftButton);
                });
                if (typed) {
                    d.edTitle->setFocus();
                    // With the whole text selected, the first character typed replaces the old
                    // title and does not add to it.
                    d.edTitle->selectAll();
                    // A character the file cannot hold is refused in the main window's status bar.
                    for (const QChar c : QStringLiteral("Dam \u0141\u00F3 2")) {
                        // Sends the character as the event's text with no particular key, as
                        // letters like these have no key code that keyClick could take. The first
                        // special letter is refused and the second accepted, so the field ends up
                        // without the refused one.
                        QTest::sendKeyEvent(QTest::Click, d.edTitle, Qt::Key_unknown, QString(c),
                                            Qt::NoModifier);
                    }
                }
                QTest::mouseClick(d.btnOpenEIA, Qt::LeftButton);
            });
            form.EIAWizard();
            // With typed text the unsaved-work question comes first, and the "no" to it keeps the
            // file dialog away. On an untouched page the file dialog comes at once and is
            // cancelled for want of a name.
            const QStringList asked =
                typed
                    ? QStringList{QStringLiteral(
                                      "confirm: EIA is not saved. Do you want to open a new EIA?"),
                                  cancel}
                    : QStringList{QStringLiteral("open: Get EIA from disk"), cancel};
            QCOMPARE(answers.Asked, asked);
            // The title typed on the page must not reach the assessment, and EIASaved must be true
            // again although the open question treated the work as unsaved.
            QCOMPARE(CurrentEIA->SaveToBytes(), before);
            QVERIFY(EIASaved);
            QCOMPARE(form.windowTitle(), QStringLiteral("dam.orn - ORNA Basic"));
            if (typed) {
                QVERIFY(form.findChild<THuxStatusBar*>()->PanelText(1).contains(
                    QStringLiteral("\"\u0141\" (U+0141)")));
            }
        }
    }

    void helpShowsTopicsByNumber()
    {
        TMainForm& form = Open();
        form.Action(QStringLiteral("HelpHolisticItem"))->trigger();
        THelpWindow* help = form.HelpWindow();
        QVERIFY(help);
        QVERIFY(help->FileRead());
        // The topics are known by number, and a menu entry opens its own: 900 is the holistic
        // approach, 100 the contents.
        QCOMPARE(help->CurrentContext(), 900);
        QVERIFY(help->Browser->toPlainText().startsWith(QStringLiteral("The holistic approach")));
        form.HelpContents();
        QCOMPARE(help->CurrentContext(), 100);
        help->ShowSearch(QStringLiteral("matrix"));
        // A search has to leave some topics but not all, or it would not be filtering.
        QVERIFY(help->TopicList->count() > 0);
        QVERIFY(help->TopicList->count() < int(help->Topics().size()));
        // A number that has no topic is answered with false.
        QVERIFY(!help->ShowTopic(4242));
    }

    void unsavedWorkQuestionsKeepItOnEnter_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("question");
        QTest::newRow("new") << "FileNewItem"
                             << "EIA is not saved. Do you want to continue making af new EIA ?";
        QTest::newRow("open") << "FileOpenItem"
                              << "EIA is not saved. Do you want to open a new EIA?";
        QTest::newRow("exit") << "FileExitItem"
                              << "EIA is not saved. Are you sure you want to exit?";
    }
    void unsavedWorkQuestionsKeepItOnEnter()
    {
        QFETCH(QString, command);
        QFETCH(QString, question);
        TMainForm& form = Open({DamFile});
        EIASaved = false;
        form.UpdateMenus();
        TEIA* before = CurrentEIA.get();
        // The real message boxes.
        const TPromptGuard real(nullptr);
        QStringList boxes;
        Steps({QStringLiteral("enter")}, &boxes);
        form.Action(command)->trigger();
        // The marker is added by Steps when No is the default button. The exact list also shows
        // that a single box came up.
        QCOMPARE(boxes, QStringList{question + QStringLiteral(" (no)")});
        QCOMPARE(CurrentEIA.get(), before);
        QVERIFY(!EIASaved);
        QVERIFY(form.isVisible());
        QCOMPARE(form.windowTitle(), QStringLiteral("dam.orn* - ORNA Basic"));
    }

    void wizardCancelAsksWithNoAsDefaultAndPutsBackTheFileAndItsState()
    {
        TMainForm& form = Open({DamFile});
        // An edit that is in no file. Cancelling the wizard must bring this title back, which
        // reading the dam file again could not do.
        CurrentEIA->Title = "Edited";
        EIASaved = false;
        form.UpdateMenus();
        const std::string before = CurrentEIA->SaveToBytes();
        TEIA other;
        other.Title = "Other";
        const QString otherFile = m_dir->filePath(QStringLiteral("other.orn"));
        bool error = true;
        other.SaveToFile(ToFileName(otherFile), error);
        QVERIFY(!error);

        // "Open EIA" opens the other file (its unsaved question answered by the script);
        // then Cancel, Enter on the real question (No: the page again), Cancel, Yes.
        m_prompts->Answers = {1};
        m_prompts->FileNames = {otherFile};
        QStringList boxes;
        QString titleAfterOpen;
        // The title is caught the first time it changes while the other file is current, because
        // by the end of the wizard the old title is back.
        connect(&form, &QWidget::windowTitleChanged, this, [&](const QString& Title) {
            if (CurrentFileName == otherFile && titleAfterOpen.isEmpty()) {
                titleAfterOpen = Title;
            }
        });
        Steps({QStringLiteral("btnOpenEIA"), QStringLiteral("btnCancel"), QStringLiteral("enter"),
               QStringLiteral("btnCancel"), QStringLiteral("yes")},
              &boxes);
        // Forwards to the scripted prompts, so the answers set above still serve the open question
        // and the file dialog, while the Cancel question gets a real box for Steps to press.
        TRealWizardCancel prompts(*m_prompts);
        {
            const TPromptGuard guard(&prompts);
            form.EIAWizard();
        }
        QCOMPARE(titleAfterOpen, QStringLiteral("other.orn - ORNA Basic"));
        const QString cancel =
            QStringLiteral("Pressing cancel will discard you work. Do you want to continue ?");
        QCOMPARE(boxes, (QStringList{cancel + " (no)", cancel + " (no)"}));
        // A confirmed Cancel undoes more than the pages: the file opened inside the wizard is
        // dropped too, and content, file name, unsaved mark and title are those from before it
        // started.
        QCOMPARE(CurrentEIA->SaveToBytes(), before);
        QCOMPARE(CurrentFileName, QFileInfo(DamFile).absoluteFilePath());
        QVERIFY(!EIASaved);
        QCOMPARE(form.StatusBar()->PanelText(3), QStringLiteral("dam.orn"));
        QCOMPARE(form.windowTitle(), QStringLiteral("dam.orn* - ORNA Basic"));
    }

    void titleNamesTheFileAndKeepsTheUnsavedMarkWithMaximisedChildren()
    {
        // A copy of its own, saved again under its name below.
        const QString copy = m_dir->filePath(QStringLiteral("copy.orn"));
        QVERIFY(QFile::copy(DamFile, copy));
        Open({copy});
        AnswerGraphType();
        m_form->EIAMakeReport();
        TMainForm& form = *m_form;
        QCOMPARE(form.windowTitle(), QStringLiteral("copy.orn - ORNA Basic"));
        EIASaved = false;
        form.UpdateMenus();
        QMdiSubWindow* sub = SubWindows()[1];
        sub->showMaximized();
        QTRY_VERIFY(sub->isMaximized());
        // While a child is maximized, Qt adds its title in brackets to the main window's title.
        // The file name and the star must still stand in front of it.
        QVERIFY2(form.windowTitle().startsWith(QStringLiteral("copy.orn* - ORNA Basic - [")),
                 qPrintable(form.windowTitle()));
        sub->showNormal();
        QTRY_VERIFY(!sub->isMaximized());
        QCOMPARE(form.windowTitle(), QStringLiteral("copy.orn* - ORNA Basic"));

        // Saved while a child is maximised: the mark goes and stays away.
        sub->showMaximized();
        QTRY_VERIFY(sub->isMaximized());
        m_prompts->FileNames = {copy};
        m_prompts->Answers = {1}; // replace the file it was read from
        form.FileSave();
        // The title changes here while Qt's addition is in place. The next check, after going back
        // to normal size, shows that Qt does not restore an older title with the star in it.
        QVERIFY2(form.windowTitle().startsWith(QStringLiteral("copy.orn - ORNA Basic - [")),
                 qPrintable(form.windowTitle()));
        sub->showNormal();
        QTRY_VERIFY(!sub->isMaximized());
        QCOMPARE(form.windowTitle(), QStringLiteral("copy.orn - ORNA Basic"));
    }

    void captionsAreTheProgramsOwn()
    {
        // Titles as shown exist on a real display only.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs the xcb platform");
        }
        // Gives the application its display name, which Qt adds to window titles under X11. The
        // titles below have to reach the X server without that addition.
        SetupApplication();
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Orna"));
        TMainForm& form = Open({DamFile});
        QCOMPARE(ShownTitle(form), QStringLiteral("dam.orn - ORNA Basic"));
        QString dialogTitle;
        // The title is read while the dialog is open but compared after it has closed: a failed
        // check in here would leave the lambda before Cancel is clicked, and the dialog would stay
        // up.
        OnDialog<TEIADescDlg>([&](TEIADescDlg& Dialog) {
            dialogTitle = ShownTitle(Dialog);
            QTest::mouseClick(Dialog.findChild<QPushButton*>(QStringLiteral("btnCancel")),
                              Qt::LeftButton);
        });
        form.EIADescription();
        QCOMPARE(dialogTitle, QStringLiteral("EIA"));
    }

    void helpFromAModalDialogIsInFrontUsableAndOnTheScreen()
    {
        TMainForm& form = Open({DamFile});
        // Near the right edge, so that windows centred on the dialog reach off the screen.
        const QRect screen = form.screen()->availableGeometry();
        // The window starts 420 pixels from the right edge and is 600 wide, so about 180 of them
        // lie off the screen. A help window placed without regard to the screen would do the same.
        form.setGeometry(screen.right() - 420, screen.top() + 40, 600, 500);
        QTRY_COMPARE(form.geometry().width(), 600);

        // What happens inside the modal dialog is noted in these variables and checked after it
        // has closed, so that a failure cannot keep the dialog open. The starting values are ones
        // that fail the checks.
        QPointer<THelpWindow> help;
        bool front = false;
        bool onScreen = false;
        int clicked = -1;
        int context = -1;
        bool escaped = false;
        bool reopened = false;
        OnDialog<TEIADescDlg>([&](TEIADescDlg& Dialog) {
            QTest::keyClick(&Dialog, Qt::Key_F1);
            help = form.HelpWindow();
            // A loaded X server may take a while to show it again over the list.
            if (help && QTest::qWaitForWindowExposed(help, 30000)) {
                context = help->CurrentContext();
                // Waits for the keyboard focus to be on the help window itself and not merely for
                // the window to be visible, since a modal dialog normally keeps input to itself.
                front = QTest::qWaitFor(
                    [&] { return QGuiApplication::focusWindow() == help->windowHandle(); });
                onScreen = screen.contains(help->frameGeometry());
                // The click goes through the window system, so the topic changes only if the modal
                // dialog does not block the help window.
                ClickTopic(*help, QStringLiteral("The holistic approach"));
                clicked = help->CurrentContext();
                QTest::keyClick(help, Qt::Key_Escape);
                escaped = !help->isVisible();
                // Open once more and leave it open while the dialog closes.
                QTest::mouseClick(Dialog.findChild<QPushButton*>(QStringLiteral("btnHelp")),
                                  Qt::LeftButton);
                reopened = help && help->isVisible();
            }
            QTest::mouseClick(Dialog.findChild<QPushButton*>(QStringLiteral("btnCancel")),
                              Qt::LeftButton);
        });
        form.EIADescription();
        QCOMPARE(context, 200);
        QVERIFY(front);
        QVERIFY(onScreen);
        QCOMPARE(clicked, 900);
        QVERIFY(escaped);
        QVERIFY(reopened);
        // The window outlives the dialog it was opened from.
        QVERIFY(help);
        // The help window has to pass from the closing dialog to the main window, and may be
        // hidden and shown again on the way, so its visibility is waited for.
        QTRY_VERIFY(help->isVisible());
        QCOMPARE(help->parentWidget(), &form);
    }

    void contextHelpFollowsThePlaceAfterASearch()
    {
        TMainForm& form = Open({DamFile});
        QPointer<THelpWindow> help;
        int picked = -1;
        QList<int> shown;
        QString text;
        OnDialog<TMatrixDlg>([&](TMatrixDlg& Matrix) {
            form.HelpContents();
            help = form.HelpWindow();
            // A loaded X server may take a while to show it again over the list.
            if (help && QTest::qWaitForWindowExposed(help, 30000)) {
                // Narrows the topic list and then picks a topic from what is left. The help window
                // now shows a topic that has nothing to do with the matrix dialog.
                QTest::keyClicks(help->SearchEdit, QStringLiteral("range"));
                ClickTopic(*help, QStringLiteral("Undertaking an EIA"));
                picked = help->CurrentContext();
                // F1 in the matrix, again once the help window has been in front.
                for (int i = 0; i < 2; ++i) {
                    // F1 is meant to go to the matrix, so it is brought forward first; after the
                    // previous round the help window has the focus.
                    Matrix.activateWindow();
                    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &Matrix; });
                    // The key goes to the control that has the focus in the matrix, and the topic
                    // has to be found from there.
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
                    (void)QTest::qWaitFor(
                        [&] { return QGuiApplication::focusWindow() == help->windowHandle(); });
                    // A short pause before the context is read, so that a late event which changed
                    // the topic again would be noticed.
                    QTest::qWait(100);
                    shown << help->CurrentContext();
                }
                text = help->Browser->toPlainText();
            }
            QTest::mouseClick(Matrix.btnCancel, Qt::LeftButton);
        });
        form.EIAMatrix();
        QVERIFY(help);
        QCOMPARE(picked, 800);
        // Both presses lead to the matrix's own topic, whatever was searched for or picked in
        // between.
        QCOMPARE(shown, (QList<int>{700, 700}));
        QVERIFY(text.startsWith(QStringLiteral("The scoring matrix")));
    }

    void helpPassesFromAClosingEditorToTheDialogUnderIt()
    {
        TMainForm& form = Open({DamFile});
        QPointer<THelpWindow> help;
        // The class of the window the help window belongs to, while each dialog is up.
        QString ownerInEditor;
        QString ownerAfterEditor;
        int clicked = -1;
        OnDialog<TOptionDlg>([&](TOptionDlg& List) {
            // Armed inside the outer handler, because the editor opens from the click on btnEdit
            // further down, and that click does not return until the editor is closed.
            OnDialog<TEditOptionDlg>([&](TEditOptionDlg& Editor) {
                QTest::keyClick(&Editor, Qt::Key_F1);
                help = form.HelpWindow();
                // The class name includes the namespace. It is stored as text because the editor
                // no longer exists when the names are compared.
                ownerInEditor = help ? help->parentWidget()->metaObject()->className() : "";
                QTest::mouseClick(Editor.findChild<QPushButton*>(QStringLiteral("btnClose")),
                                  Qt::LeftButton);
            });
            QTest::mouseClick(List.findChild<QPushButton*>(QStringLiteral("btnEdit")),
                              Qt::LeftButton);
            // The editor has closed; the list dialog is modal again.
            // A loaded X server may take a while to show it again over the list.
            if (help && QTest::qWaitForWindowExposed(help, 30000)) {
                ownerAfterEditor = help->parentWidget()->metaObject()->className();
                // The editor that owned the help window has closed, yet the window must still take
                // a click while the list dialog is modal.
                ClickTopic(*help, QStringLiteral("The scoring matrix"));
                clicked = help->CurrentContext();
            }
            QTest::mouseClick(List.findChild<QPushButton*>(QStringLiteral("btnCancel")),
                              Qt::LeftButton);
        });
        form.EIAOptions();
        QVERIFY(help);
        QCOMPARE(ownerInEditor, QStringLiteral("orna::TEditOptionDlg"));
        QCOMPARE(ownerAfterEditor, QStringLiteral("orna::TOptionDlg"));
        QCOMPARE(clicked, 700);
        // The owner goes back one step at a time: editor, list dialog and at the end the main
        // window.
        QCOMPARE(help->parentWidget(), &form);
        QTRY_VERIFY(help->isVisible());
    }

    void helpKeysInTheMainAndGraphWindowsAndTheHelpWindow()
    {
        MakeDamReport();
        TMainForm& form = *m_form;
        // With the focus in the main window's own list there is no narrower topic, so the contents
        // come up.
        QTest::keyClick(form.lbWindows, Qt::Key_F1);
        THelpWindow* help = form.HelpWindow();
        QVERIFY(help);
        QCOMPARE(help->CurrentContext(), 100);

        auto* graph = qobject_cast<TGraphForm*>(SubWindows()[1]->widget());
        QVERIFY(graph);
        form.ClientArea()->setActiveSubWindow(SubWindows()[1]);
        // Sent to the drawing inside the graph window; the key has to find its way up to the
        // window that knows the topic.
        QTest::keyClick(graph->GraphWnd, Qt::Key_F1);
        QCOMPARE(help->CurrentContext(), TGraphForm::HelpContext);

        // Enter in the search field shows the first topic found.
        help->SearchEdit->clear();
        QTest::keyClicks(help->SearchEdit, QStringLiteral("holistic"));
        QTest::keyClick(help->SearchEdit, Qt::Key_Return);
        QCOMPARE(help->CurrentContext(), 900);
        QTest::keyClick(help->SearchEdit, Qt::Key_Escape);
        QVERIFY(!help->isVisible());
    }

    void exportWritesHtmlWithGifsAndPdf()
    {
        TMainForm& form = Open();
        QVERIFY(!form.Action(QStringLiteral("FileExportHTMLItem"))->isEnabled());
        // The window without an assessment is destroyed before the next one is opened, so that the
        // two do not exist side by side.
        m_form.reset();
        Open({DamFile});
        QVERIFY(m_form->Action(QStringLiteral("FileExportHTMLItem"))->isEnabled());

        const QString html = m_dir->filePath(QStringLiteral("dam report.html"));
        m_prompts->FileNames = {html};
        AnswerGraphType(1);
        m_form->Action(QStringLiteral("FileExportHTMLItem"))->trigger();
        QCOMPARE(m_prompts->Asked, QStringList{QStringLiteral("save: Export report as HTML")});
        QFile page(html);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(page.readAll());
        QVERIFY(text.contains(QStringLiteral("Summary of scores")));
        // The three options' histograms and the option summary.
        QCOMPARE(text.count(QStringLiteral("<img"), Qt::CaseInsensitive), 4);
        const QStringList gifs = QDir(m_dir->path()).entryList({QStringLiteral("*.gif")});
        QCOMPARE(gifs.size(), 4);
        // The status bar says what was written where.
        QCOMPARE(m_form->StatusBar()->PanelText(1),
                 QStringLiteral(
                     "Exported the report as HTML, with its graphs as GIF files beside it, to ") +
                     html);

        const QString pdf = m_dir->filePath(QStringLiteral("dam.pdf"));
        m_prompts->FileNames = {pdf};
        AnswerGraphType(0);
        m_form->Action(QStringLiteral("FileExportPDFItem"))->trigger();
        const QString shown = PdfText(pdf);
        QCOMPARE(m_form->StatusBar()->PanelText(1),
                 QStringLiteral("Exported the report as PDF to ") + pdf);
        QVERIFY(shown.contains(QStringLiteral("ORNA - Orna Scoring Method")));
        QVERIFY(shown.contains(QStringLiteral("Low weir with diversion channel")));
        // The pages end with the option summary.
        QVERIFY(shown.lastIndexOf(QStringLiteral("Option summary")) >
                shown.lastIndexOf(QStringLiteral("Summary of scores")));

        // A cancelled file dialog writes nothing and says nothing; an unscored matrix is refused.
        m_prompts->Asked.clear();
        m_form->StatusBar()->SetPanelText(1, QString());
        m_form->Action(QStringLiteral("FileExportPDFItem"))->trigger();
        // Unanswered goes up when the script has no file name to give, which shows that the dialog
        // did come up and was cancelled.
        QCOMPARE(m_prompts->Unanswered, 1);
        QCOMPARE(m_form->StatusBar()->PanelText(1), QString());
        // Scores[1] is the score named A1 in the message. Clearing this single value is enough to
        // refuse the export, and the message names the option, the component and the score.
        CurrentEIA->Options.Items(0)->Components.Items(0)->Scores[1] = NotFilled;
        m_form->Action(QStringLiteral("FileExportHTMLItem"))->trigger();
        QCOMPARE(m_prompts->Asked.last(),
                 QStringLiteral("error: The ORNA matrix is not filled\nOption OP1, component "
                                "PC1 \"Surface water quality\" has no score for A1"));
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots above as
// tests. The class is declared in a source file and not in a header, so the moc output has to be
// included after it.
QTEST_MAIN(TestMainForm)
#include "test_mainform.moc"
