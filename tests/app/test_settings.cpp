// The settings file, the settings dialog, the status bar and the help file reader.

#include "app/help.h"
#include "app/icons.h"
#include "app/ornaglob.h"
#include "app/setdlg.h"
#include "app/splash.h"
#include "app/statbar.h"
#include "desktop/recentfiles.h"
#include "model/inifile.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace orna;

namespace
{

// A file that cannot be opened gives the same empty array as an empty file, so callers that must
// tell the two apart compare the result with known, non-empty contents.
QByteArray ReadAll(const QString& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY here returns from this helper only: the running test is marked as failed, but
// its remaining lines still run. The file object closes on return, which flushes the bytes before
// the caller reads the path again.
void WriteAll(const QString& Path, const QByteArray& Bytes)
{
    QFile file(Path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
}

/// Calls Seen for every event of one type that reaches Watched.
class TEventWatch : public QObject
{
public:
    // Seen runs inside the event filter, before Watched handles the event itself. Whatever the
    // callback captures by reference must outlive this object. Qt drops the filter when either of
    // the two objects is destroyed, so no explicit removal is needed.
    TEventWatch(QObject* Watched, QEvent::Type Type, std::function<void()> Seen)
        : m_type(Type), m_seen(std::move(Seen))
    {
        Watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == m_type) {
            m_seen();
        }
        // Passing the event on lets the watched widget still act on it. Returning true would
        // swallow the paints that are being counted.
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

} // namespace

// QtTest runs the private slots, and a slot whose name ends in _data supplies the rows for the
// slot of the same name. The tests share two pieces of global state, UseWizard and the settings
// file path. A test that depends on either therefore sets it first, and those that point the path
// into a temporary folder hand over an empty path at their end. Expected messages are collected by
// scripted prompts instead of being shown.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void integersAndFlags_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << QByteArray("120") << 120;
        QTest::newRow("negative") << QByteArray("-8") << -8;
        QTest::newRow("blanks") << QByteArray("  42  ") << 42;
        QTest::newRow("hex") << QByteArray("0x1F") << 31;
        QTest::newRow("HEX") << QByteArray("0XfF") << 255;
        // Hex is read as a 32-bit pattern, so all bits set gives -1. The decimal rows are held to
        // the signed range instead: 2147483648, one past the largest int, is refused.
        QTest::newRow("hex full range") << QByteArray("0xFFFFFFFF") << -1;
        QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
        // Written as a subtraction because 2147483648 does not fit an int, so negating that
        // literal would not be an int expression.
        QTest::newRow("smallest") << QByteArray("-2147483648") << int(-2147483647 - 1);
        QTest::newRow("overflow") << QByteArray("2147483648") << 7;
        // Digits followed by anything else make the whole value unreadable: the result is the
        // default 7, not 12. The default is chosen so that no readable row expects it.
        QTest::newRow("junk after digits") << QByteArray("12abc") << 7;
        QTest::newRow("empty") << QByteArray("") << 7;
        QTest::newRow("bare 0x") << QByteArray("0x") << 7;
        QTest::newRow("dollar is not hex here") << QByteArray("$10") << 7;
    }
    void integersAndFlags()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        // The line ends in CR LF, so the carriage return must not become part of the value;
        // otherwise "120" would be refused as digits followed by junk.
        const TIniFile ini(("[Settings]\r\nMainLeft=" + value + "\r\n").toStdString());
        QCOMPARE(ini.ReadInteger("Settings", "MainLeft", 7), expected);
        // A value that does not read gives the default, as 7 does here.
        QCOMPARE(ini.ReadBool("settings", "mainleft", true), expected != 0);
    }

    void missingSectionOrKeyGivesDefaults()
    {
        // MainLeft exists only under [Other], so its 5 must not leak into a lookup under
        // [Settings], which gives the caller's 11.
        const TIniFile ini(std::string("[Other]\nMainLeft=5\n[Settings]\nMainTop=3\n"));
        QCOMPARE(ini.ReadInteger("Settings", "MainLeft", 11), 11);
        QCOMPARE(ini.ReadInteger("Settings", "MainTop", 11), 3);
        QCOMPARE(ini.ReadBool("Settings", "UseWizard", true), true);
        // The explicit length of 10 keeps the leading NUL byte, at which a plain C string would
        // end. The input also has a high byte, an unclosed bracket, a line with no key and a
        // malformed header; reading it must simply end in the default.
        QCOMPARE(TIniFile(std::string("\0\xff[\n=\n[]]\n", 10)).ReadInteger("Settings", "x", 9), 9);
    }

    void writingKeepsTheRestOfTheFile()
    {
        TIniFile ini(std::string(
            "; mine\n[Other]\nKey=1\n\n[Settings]\nMainLeft=5\nUseWizard=1\n\n[Last]\nA=b\n"));
        // The existing line is found regardless of case and replaced where it stands, taking the
        // spelling of the caller: MainLeft=5 becomes MAINLEFT=9.
        ini.WriteInteger("Settings", "MAINLEFT", 9);
        // A key that is new to its section goes after the last entry and before the blank line
        // that separates the next section. False is stored as 0.
        ini.WriteBool("Settings", "Maximized", false);
        // A section that does not exist is added at the end of the file, with a blank line before
        // it.
        ini.WriteString("New", "Key", "v");
        QCOMPARE(
            QString::fromStdString(ini.ToBytes()),
            QStringLiteral(
                "; mine\n[Other]\nKey=1\n\n[Settings]\nMAINLEFT=9\nUseWizard=1\nMaximized=0\n\n"
                "[Last]\nA=b\n\n[New]\nKey=v\n"));
    }

    void firstStartIsMaximisedWithTheWizard()
    {
        QTemporaryDir dir;
        SetSettingsFilePath(dir.filePath(QStringLiteral("ORNA.INI")));
        // Set to the opposite of the expected result, so that the true checked below can only come
        // from LoadSettings. The temporary folder holds no settings file yet.
        UseWizard = false;
        QMainWindow window;
        LoadSettings(window);
        QVERIFY(window.windowState() & Qt::WindowMaximized);
        QVERIFY(UseWizard);
        SetSettingsFilePath({});
    }

    void placementIsReadWhenNotMaximised()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ORNA.INI"));
        WriteAll(
            path,
            "[Settings]\nMainLeft=0x20\nMainTop=40\nMainWidth=640\nMainHeight=480\nMaximized=0\n"
            "UseWizard=0\n");
        SetSettingsFilePath(path);
        QMainWindow window;
        LoadSettings(window);
        QVERIFY(!(window.windowState() & Qt::WindowMaximized));
        // The saved 0x20 comes back as x = 32, so hex values work for the placement keys too. The
        // numbers are compared with geometry(), which leaves out the window frame.
        QCOMPARE(window.geometry(), QRect(32, 40, 640, 480));
        QVERIFY(!UseWizard);
        SetSettingsFilePath({});
    }

    void placeRoundTripsOverStarts()
    {
        // Each start restores the window where the last one left it; the frame (which a
        // window manager adds) does not creep into the place.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ORNA.INI"));
        WriteAll(
            path,
            "[Settings]\nMainLeft=60\nMainTop=60\nMainWidth=700\nMainHeight=500\nMaximized=0\n");
        SetSettingsFilePath(path);
        QRect first;
        // Every round builds a new window from what the previous round saved. If the frame were
        // counted in, the error would add up from start to start and show against the first
        // geometry.
        for (int start = 0; start < 4; ++start) {
            QMainWindow window;
            LoadSettings(window);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            if (start == 0) {
                first = window.geometry();
                QCOMPARE(first, QRect(60, 60, 700, 500));
            }
            QCOMPARE(window.geometry(), first);
            QVERIFY(SaveSettings(window));
        }
        const TIniFile ini(ReadAll(path).toStdString());
        // The default of -1 differs from any expected value, so a missing key cannot pass for a
        // saved one.
        QCOMPARE(ini.ReadInteger("Settings", "MainTop", -1), 60);
        SetSettingsFilePath({});
    }

    void placeOffEveryScreenIsBroughtBack_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QRect>("restored");
        const QRect left(0, 0, 1600, 1000);
        QTest::newRow("on the screen") << QRect(60, 40, 800, 600) << QRect(60, 40, 800, 600);
        // 200 pixels of the window's width, from 1400 to 1599, lie on the first screen, and that
        // is enough to leave the place alone.
        QTest::newRow("partly off to the right")
            << QRect(1400, 40, 800, 600) << QRect(1400, 40, 800, 600);
        QTest::newRow("on the second screen")
            << QRect(1700, 100, 800, 600) << QRect(1700, 100, 800, 600);
        // Only y is corrected, from -40 to 0. Most of the window was visible, but its top edge, by
        // which it is dragged, was not.
        QTest::newRow("title bar above the screen")
            << QRect(60, -40, 800, 600) << QRect(60, 0, 800, 600);
        // The window moves up just far enough to fit: 1000 - 600 = 400. The x of 100 is already on
        // the screen and stays.
        QTest::newRow("far below") << QRect(100, 5000, 800, 600) << QRect(100, 400, 800, 600);
        QTest::newRow("far left") << QRect(-3000, 100, 800, 600) << QRect(0, 100, 800, 600);
        // From -750 with a width of 800 only 50 pixels reach the screen, which counts as off it,
        // so x becomes 0.
        QTest::newRow("only a sliver of the top edge")
            << QRect(-750, 100, 800, 600) << QRect(0, 100, 800, 600);
        // A window that cannot fit is cut to the screen's size, here from 5000 x 3000 to 1600 x
        // 1000 at the origin.
        QTest::newRow("larger than the screen") << QRect(-10, -10, 5000, 3000) << left;
        // The horizontal span from 1700 lies on the second screen, so the window is moved down
        // onto that one and not back to the first.
        QTest::newRow("above the second screen")
            << QRect(1700, -200, 600, 400) << QRect(1700, 0, 600, 400);
        // x = 2000 is right of the first screen and y = 1300 is below the second, so no screen
        // holds any of it. It lands in the far corner of the first: 1600 - 600 = 1000 and 1000 -
        // 400 = 600.
        QTest::newRow("off both: onto the first")
            << QRect(2000, 1300, 600, 400) << QRect(1000, 600, 600, 400);
    }
    void placeOffEveryScreenIsBroughtBack()
    {
        QFETCH(QRect, saved);
        QFETCH(QRect, restored);
        // A 1600 x 1000 screen and a 1280 x 1200 one to its right.
        const QList<QRect> screens{QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1200)};
        // The screens are passed in as plain rectangles, so the result does not depend on the
        // displays of the machine that runs the test.
        QCOMPARE(PlaceOnScreens(saved, screens), restored);
    }

    void savingMaximisedKeepsThePlacementKeys()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ORNA.INI"));
        WriteAll(
            path,
            "[Settings]\nMainLeft=77\nMainTop=66\nMainWidth=500\nMainHeight=400\nMaximized=0\n");
        SetSettingsFilePath(path);
        QMainWindow window;
        // While maximised, the window's own geometry is that of the whole screen. Saving it would
        // overwrite the 77 and 500 checked below and lose the place to return to.
        window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        UseWizard = false;
        QVERIFY(SaveSettings(window));
        const TIniFile ini(ReadAll(path).toStdString());
        QCOMPARE(ini.ReadInteger("Settings", "Maximized", -1), 1);
        QCOMPARE(ini.ReadInteger("Settings", "MainLeft", -1), 77);
        QCOMPARE(ini.ReadInteger("Settings", "MainWidth", -1), 500);
        // The file had no UseWizard key, so this also shows that saving adds it.
        QCOMPARE(ini.ReadInteger("Settings", "UseWizard", -1), 0);
        // Written through a temporary file: nothing else is left in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ORNA.INI")});
        SetSettingsFilePath({});
    }

    void unwritableFileIsReported()
    {
        QTemporaryDir dir;
        // An ordinary file stands where the path needs a folder. Creating anything below it fails
        // for every user, including root, which a test built on permissions could not promise.
        const QString blocker = dir.filePath(QStringLiteral("file"));
        WriteAll(blocker, "x");
        SetSettingsFilePath(blocker + QStringLiteral("/sub/ORNA.INI"));
        TScriptedPrompts prompts;
        // Declared after the prompts it points to, so it is destroyed before them.
        const TPromptGuard guard(&prompts);
        QMainWindow window;
        QVERIFY(!SaveSettings(window));
        QCOMPARE(prompts.Asked.size(), 1);
        // The system's reason follows the program's words.
        QCOMPARE(prompts.Asked.first(),
                 QStringLiteral("error: Unable to write to %1/sub/ORNA.INI: Not a directory")
                     .arg(QDir::toNativeSeparators(blocker)));
        SetSettingsFilePath({});
    }

    void aFileThatCannotBeReadIsNeverReplaced()
    {
        QTemporaryDir dir;
        // A temporary folder is open to its owner alone. The child below may run as another user
        // and must be able to enter and write here, so that a refusal to save comes from the file
        // and not from the folder. It also means that replacing the file by a rename would
        // succeed, which is exactly what must not happen.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::WriteOther | QFileDevice::ExeOther);
        const QString path = dir.filePath(QStringLiteral("ORNA.INI"));
        const QByteArray kept = "[Settings]\nMainLeft=5\n[Printer]\nName=Office\n"
                                "[Recent files]\nFile1=file:///data/dam.orn\n";
        WriteAll(path, kept);
        QFile::setPermissions(path, {});
        SetSettingsFilePath(path);
        QMainWindow window;
        // Not as root, whom permissions do not stop.
        const pid_t pid = ::fork();
        // The child does the saving because giving up root cannot be undone in the process that
        // runs the other tests. It reports through its exit code, since a check failing here would
        // be unknown to the parent. It leaves with _exit, which skips destructors, so the
        // temporary folder it shares with the parent is not deleted.
        if (pid == 0) {
            // The group is dropped first: once the user is changed, the process no longer has the
            // right to change its group. Exit code 99 keeps a failed switch apart from a failed
            // test, which is 1.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                ::_exit(99);
            }
            TScriptedPrompts prompts;
            const TPromptGuard guard(&prompts);
            TRecentFiles recent;
            recent.Add(QStringLiteral("/data/other.orn"));
            // All three attempts must be refused, one from the recent files and two from the
            // settings, yet the list compared next holds a single message. The report is therefore
            // shared between both ways of saving.
            const bool refused =
                !recent.SaveToFile(path) && !SaveSettings(window) && !SaveSettings(window);
            // Told once, with the reason.
            const bool told =
                prompts.Asked ==
                QStringList{QStringLiteral("error: Unable to write to %1: it cannot be read "
                                           "(Permission denied), so the settings are not saved "
                                           "and the file is kept as it is")
                                .arg(path)};
            ::_exit(refused && told ? 0 : 1);
        }
        int status = -1;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        // A child ended by a signal has no exit code, so this has to hold before the code is
        // looked at.
        QVERIFY(WIFEXITED(status));
        QVERIFY2(WEXITSTATUS(status) != 99, "cannot run as nobody");
        QCOMPARE(WEXITSTATUS(status), 0);
        // Without read permission ReadAll would return an empty array for an ordinary user, and
        // the comparison would fail even though the file was untouched.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(ReadAll(path), kept);
        // Hidden files are listed as well, so that a leftover temporary file with a leading dot
        // would show.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("ORNA.INI")});
        SetSettingsFilePath({});
    }

    void settingsDialogOkAndCancel_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("cancel keeps the wizard") << false;
        QTest::newRow("ok turns it off") << true;
    }
    void settingsDialogOkAndCancel()
    {
        QFETCH(bool, ok);
        UseWizard = true;
        TSettingsDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));
        QCOMPARE(dialog.cbUseWizard->text(), QStringLiteral("Use EIA wizard as default"));
        QVERIFY(dialog.cbUseWizard->isChecked());
        // exec() blocks until the dialog closes, so the clicks are queued beforehand and run from
        // the dialog's own event loop.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.cbUseWizard->click();
            QTest::mouseClick(ok ? dialog.OKBtn : dialog.CancelBtn, Qt::LeftButton);
        });
        dialog.exec();
        // The click always clears the box. OK carries that over to UseWizard, giving false, while
        // Cancel leaves the true set at the start.
        QCOMPARE(UseWizard, !ok);
    }

    void statusBarPanelsAndGauge()
    {
        TScriptedPrompts prompts;
        const TPromptGuard guard(&prompts);
        QMainWindow window;
        auto* bar = new THuxStatusBar(&window);
        window.setStatusBar(bar);
        bar->SetMiddleWidth(100);
        bar->SetLastWidth(120);
        window.resize(600, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(bar->height(), 25);
        QCOMPARE(bar->Panel(2)->width(), 100);
        QCOMPARE(bar->Panel(3)->width(), 120);
        QCOMPARE(bar->Panel(1)->height(), 19);
        // Panel 1 takes the width the fixed panels leave: 600 - 100 - 120 = 380, less borders and
        // spacing, hence the loose limit.
        QVERIFY(bar->Panel(1)->width() > 300);
        bar->SetPanelText(3, QStringLiteral("dam.orn"));
        // There is no panel 4 to write to; the call must do no harm and leave the text of panel 3
        // as it was.
        bar->SetPanelText(4, QStringLiteral("nowhere"));
        QCOMPARE(bar->PanelText(3), QStringLiteral("dam.orn"));

        bar->StartProgress(0, 3);
        QVERIFY(bar->Gauge());
        // Five steps on a range that ends at 3: the value must stop at the maximum.
        for (int i = 0; i < 5; ++i) {
            bar->StepProgress(1);
        }
        QCOMPARE(bar->Gauge()->value(), 3);
        QCOMPARE(bar->Gauge()->geometry(), bar->Panel(1)->contentsRect());
        bar->EndProgress();
        QVERIFY(!bar->Gauge());

        // A range whose start lies above its end creates no gauge and reports an error instead.
        bar->StartProgress(5, 2);
        QVERIFY(!bar->Gauge());
        QCOMPARE(prompts.Asked,
                 QStringList{QStringLiteral("error: Value must be between 5 and 2")});
    }

    void gaugeRepaintsAtMostOnceAFrame()
    {
        // Steps far faster than frames, spread over a quarter of a second, as a large file's
        // options are built: the bar follows them while they come, but paints each value
        // change at most once a frame, and shows the end at once.
        QMainWindow window;
        auto* bar = new THuxStatusBar(&window);
        window.setStatusBar(bar);
        window.resize(600, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        constexpr int kSteps = 2500;
        bar->StartProgress(0, kSteps);
        QProgressBar* gauge = bar->Gauge();
        QVERIFY(gauge);
        QList<int> painted;
        // Records the value shown at each paint. The loop below never runs the event loop, so any
        // paint seen during it is brought about by StepProgress itself.
        TEventWatch paints(gauge, QEvent::Paint, [&] { painted.append(gauge->value()); });
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kSteps; ++i) {
            bar->StepProgress(1);
            // Sleeps at least 100 microseconds, so 2500 steps take at least the 250 ms checked
            // below.
            QThread::usleep(100);
        }
        const qint64 elapsed = clock.elapsed();
        QVERIFY(elapsed >= 250);
        // One paint for each full frame that passed, plus two, because the division rounds down
        // and the end is painted without waiting for its frame.
        QVERIFY2(painted.size() <= elapsed / THuxStatusBar::kGaugeFrameMs + 2,
                 qPrintable(QStringLiteral("%1 paints in %2 ms").arg(painted.size()).arg(elapsed)));
        // Moving while the steps came: values between the ends were shown, in order.
        QVERIFY(std::count_if(painted.begin(), painted.end(),
                              [](int v) { return v > 0 && v < kSteps; }) >= 3);
        QVERIFY(std::is_sorted(painted.begin(), painted.end()));
        // Checked before EndProgress, which removes the gauge, and with no events processed in
        // between, so the last step must have painted the end at once. The count of at least three
        // above also guarantees that the list is not empty here.
        QCOMPARE(painted.last(), kSteps);
        QCOMPARE(gauge->value(), kSteps);
        bar->EndProgress();
    }

    void helpFileHasEveryContext()
    {
        std::map<int, THelpTopic> topics;
        QVERIFY(ReadHelpFile(QStringLiteral(ORNA_SOURCE_DIR "/help/ORNA.HLP"), topics));
        for (int context = 100; context <= 1100; context += 100) {
            // Must come before the lookups below, because operator[] on a map would insert an
            // empty topic for a missing context.
            QVERIFY2(topics.count(context), qPrintable(QString::number(context)));
            QVERIFY(!topics[context].Title.isEmpty());
            QVERIFY(topics[context].Text.trimmed().size() > 100);
        }
        QCOMPARE(topics[800].Title, QStringLiteral("Undertaking an EIA"));
        // Every link leads to a topic of the file.
        const QRegularExpression link(QStringLiteral("\\[\\[(\\d+)\\|"));
        for (const auto& [context, topic] : topics) {
            for (auto it = link.globalMatch(topic.Text); it.hasNext();) {
                // A link is written as [[900|x]]: the digits before the bar are the target
                // context, the rest is the text shown.
                const int target = it.next().captured(1).toInt();
                QVERIFY2(topics.count(target),
                         qPrintable(QStringLiteral("%1 -> %2").arg(context).arg(target)));
            }
        }
        // Covers the markup in one string: special characters are escaped, a link becomes a topic:
        // address, a blank line ends the paragraph and a leading dash makes a list item.
        const QString html =
            HelpTopicHtml({QStringLiteral("T"), QStringLiteral("a <b> & [[900|x]]\n\n- item\n")});
        QCOMPARE(html, QStringLiteral("<h2>T</h2><p>a &lt;b&gt; &amp; <a "
                                      "href=\"topic:900\">x</a></p><ul><li>item</li></ul>"));
    }

    void startupShowsCreditsThenAcknowledgements_data()
    {
        QTest::addColumn<QString>("onSplash");
        QTest::newRow("waiting") << QString();
        // The sequence goes on whatever the user does to the splash meanwhile.
        QTest::newRow("Escape") << QStringLiteral("escape");
        QTest::newRow("closed") << QStringLiteral("close");
    }

    void startupShowsCreditsThenAcknowledgements()
    {
        QFETCH(QString, onSplash);
        QStringList shown;
        QTimer timer;
        timer.setInterval(20);
        // RunStartupSequence blocks in its dialogs, so this timer acts as the user from within
        // their event loops, looking every 20 ms at the modal window in front.
        connect(&timer, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog && dialog->objectName() == QLatin1String("SplashForm") &&
                dialog->isVisible()) {
                if (onSplash == QLatin1String("escape")) {
                    QTest::keyClick(dialog, Qt::Key_Escape);
                } else if (onSplash == QLatin1String("close")) {
                    dialog->close();
                }
                // The splash is never recorded or accepted here; it has to end by itself, even
                // when a key or a close request reaches it at every tick.
                return;
            }
            if (!dialog || !dialog->isVisible()) {
                return;
            }
            // The title is taken before accept(), which closes the dialog and lets the sequence go
            // on to the next one.
            shown << dialog->windowTitle();
            dialog->accept();
        });
        timer.start();
        QElapsedTimer clock;
        clock.start();
        RunStartupSequence(nullptr);
        // Escape or closing must not shorten the wait, so the full delay is expected in every row,
        // with 50 ms allowed for timer inaccuracy.
        QVERIFY(clock.elapsed() >= TSplashForm::Delay - 50);
        QCOMPARE(shown,
                 (QStringList{QStringLiteral("Credits"), QStringLiteral("Acknowledgements")}));
    }

    void splashLaysOutPictureAndLabel()
    {
        TSplashForm splash;
        // Stopped so that its timeout cannot interfere while the layout is measured.
        splash.Timer->stop();
        // In a maximised or full-screen state the window would not keep the 800 x 600 that the
        // numbers below are based on.
        splash.setWindowState(Qt::WindowNoState);
        splash.resize(800, 600);
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        // A border of 6 on each side leaves 800 - 12 = 788 in width. The height gives up the same
        // 12 and the label, whose own height depends on the font.
        QCOMPARE(splash.Picture->geometry(),
                 QRect(6, 6, 788, 600 - splash.VersionLabel->height() - 12));
        // QRect::bottom() is the last row inside the rectangle, so one more means that the label
        // starts directly below the picture, with no gap.
        QCOMPARE(splash.VersionLabel->geometry().top(), splash.Picture->geometry().bottom() + 1);
        QCOMPARE(splash.VersionLabel->width(), 788);
        QCOMPARE(splash.VersionLabel->text(), QStringLiteral("Version Basic"));
    }

    void logoBackgroundTakesThePanelColour()
    {
        QImage logo = LogoImage();
        // Both starting points must be silver before the fills; otherwise the count of zero at the
        // end would say nothing about them.
        QCOMPARE(logo.pixelColor(1, 1), QColor(192, 192, 192));
        QCOMPARE(logo.pixelColor(50, 50), QColor(192, 192, 192));
        FloodFill(logo, QPoint(1, 1), Qt::red);
        FloodFill(logo, QPoint(50, 50), Qt::red);
        int silver = 0;
        for (int y = 0; y < logo.height(); ++y) {
            for (int x = 0; x < logo.width(); ++x) {
                // The comparison adds 1 for each pixel that is still silver. Since every pixel is
                // visited, a single one left anywhere fails the test.
                silver += logo.pixelColor(x, y) == QColor(192, 192, 192);
            }
        }
        QCOMPARE(silver, 0);
        QCOMPARE(logo.pixelColor(95, 0), QColor(Qt::red));
    }
};

// Supplies main() with a QApplication, which the windows and dialogs in these tests need before
// they can be created.
QTEST_MAIN(TestSettings)
#include "test_settings.moc"
