// Orna as an installed desktop program, on the real main window: files from the command
// line, files dropped on the window, the recent-files list and its place in the settings
// file, print preview of report and graph windows, and the window title.

#include "app/mainform.h"
#include "app/ornaglob.h"
#include "app/statbar.h"
#include "browse/browser.h"
#include "desktop/cmdline.h"
#include "desktop/drop.h"
#include "desktop/recentfiles.h"
#include "dialogs/selbarty.h"
#include "model/eiadef.h"
#include "model/inifile.h"
#include "platform/prompt.h"
#include "tests/guitest.h"
#include "tests/mainformtest.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>
#include <QtTest>

#include <unistd.h>

using namespace orna;

namespace
{

// Drives a real TMainForm through its public methods, sent events and menu actions, then compares
// the global document state, the prompts asked, the settings file and printed PDFs. Each test runs
// in a session with its own folder m_dir, and m_prompts stands in for the user: answers and file
// names are queued before the call that asks, and Asked records each question. Modal dialogs are
// handled the same way, by registering OnDialog before the call that opens them.
const QString DamFile = QStringLiteral(ORNA_SOURCE_DIR "/examples/dam.orn");

// Compares width with height in the "Page size" line: 842 x 595 is landscape, 595 x 842 is not.
// Text without such a line gives false.
bool PdfIsLandscape(const QString& Path)
{
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"))
            .match(PdfInfo(Path));
    return size.hasMatch() && size.captured(1).toDouble() > size.captured(2).toDouble();
}

/// Drags Data onto Window and, when it takes the drag, drops it; true when the drop was taken.
bool DragAndDrop(QWidget& Window, const QMimeData& Data,
                 Qt::DropActions Actions = Qt::CopyAction | Qt::MoveAction,
                 Qt::DropAction* Taken = nullptr)
{
    const QPoint at = Window.rect().center();
    QDragEnterEvent enter(at, Actions, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window, &enter);
    // A window that refuses the drag never gets a drop, as on a real desktop; Taken then keeps the
    // caller's value.
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(QPointF(at), Actions, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window, &drop);
    // Read after the event was handled, so it is the action the window settled on and not the one
    // proposed.
    if (Taken) {
        *Taken = drop.dropAction();
    }
    return drop.isAccepted();
}

// Items() also holds actions that have no file at the moment; skipping the hidden ones leaves what
// the user sees in the menu.
QStringList Texts(const QList<QAction*>& Items)
{
    QStringList texts;
    for (QAction* item : Items) {
        if (item->isVisible()) {
            texts << item->text();
        }
    }
    return texts;
}

} // namespace

class TestDesktop : public TMainFormTest
{
    Q_OBJECT

private:
    // Gives a test a file it may change or remove without touching the example. Name must be new
    // in the folder, because QFile::copy does not overwrite.
    QString Copy(const QString& Name) const
    {
        const QString path = m_dir->filePath(Name);
        QFile::copy(DamFile, path);
        return path;
    }

private slots:
    // Qt Test calls init and cleanup around every test function and every data row, so no window
    // or prompt carries over from one row to the next.
    void init() { StartSession(); }
    void cleanup() { EndSession(); }

    void commandLineFilesOpenInTurn()
    {
        const QString first = Copy(QStringLiteral("first.orn"));
        const QString last = Copy(QStringLiteral("last one.orn"));
        const QString missing = m_dir->filePath(QStringLiteral("missing.orn"));
        // A file manager may hand over a URL; empty arguments are no files.
        TMainForm& form = Open(
            {first, QString(), missing, QUrl::fromLocalFile(last).toString(QUrl::FullyEncoded)});
        // The missing file costs one message and does not stop the files after it; the empty
        // argument causes none.
        QCOMPARE(m_prompts->Asked,
                 QStringList{QStringLiteral("error: Cannot open %1: no such file").arg(missing)});
        // Files open one after another in the same window, so the last one that exists stays
        // current.
        QCOMPARE(CurrentFileName, last);
        QVERIFY(EIASaved);
        QCOMPARE(form.StatusBar()->PanelText(3), QStringLiteral("last one.orn"));
        QCOMPARE(form.windowTitle(), QStringLiteral("last one.orn - ORNA Basic"));
        // Newest first; the missing file was never opened and is not listed.
        QCOMPARE(form.RecentFiles()->List().Files(), (QStringList{last, first}));

        // Only a file URL is turned into a path, with %20 decoded to a space. A relative name and
        // a web address pass through unchanged.
        QCOMPARE(FilesToOpen({QStringLiteral("file:///tmp/a%20b.orn"), QStringLiteral("rel.orn"),
                              QStringLiteral("http://example.org/x.orn")}),
                 (QStringList{QStringLiteral("/tmp/a b.orn"), QStringLiteral("rel.orn"),
                              QStringLiteral("http://example.org/x.orn")}));
    }

    void aDroppedAssessmentOpensAsOpenDoes_data()
    {
        // The answer is handed to the prompt as it is: 1 is yes, 0 is no.
        QTest::addColumn<int>("answer");
        QTest::newRow("yes opens it") << 1;
        QTest::newRow("no keeps the unsaved work") << 0;
    }
    void aDroppedAssessmentOpensAsOpenDoes()
    {
        QFETCH(int, answer);
        TMainForm& form = Open();
        form.FileNew();
        EIASaved = false;
        // The upper-case ending checks that the file type is recognised whatever its case.
        const QString dropped = Copy(QStringLiteral("Dropped.ORN"));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dropped)});
        m_prompts->Answers = {answer};
        Qt::DropAction taken = Qt::IgnoreAction;
        // A file manager proposing a move must not lose its file: the drop is a copy.
        QVERIFY(DragAndDrop(form, data, Qt::CopyAction | Qt::MoveAction, &taken));
        QCOMPARE(taken, Qt::CopyAction);
        // Waits, because the question may come only after the drop event has returned to the event
        // loop.
        QTRY_COMPARE(m_prompts->Asked.size(), 1);
        QCOMPARE(m_prompts->Asked.first(),
                 QStringLiteral("confirm: EIA is not saved. Do you want to open a new EIA?"));
        // Yes leaves the dropped file current, saved and with its 3 options. No leaves the new
        // assessment as it was: no name, unsaved, 0 options.
        QCOMPARE(CurrentFileName, answer ? dropped : QString());
        QCOMPARE(EIASaved, answer == 1);
        QCOMPARE(CurrentEIA->Options.Count(), answer ? 3 : 0);
        QVERIFY(QFile::exists(dropped));
    }

    void otherDropsAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind :
             {"two files", "text file", "text", "web address", "folder", "move only", "modal"}) {
            QTest::newRow(kind) << QString::fromLatin1(kind);
        }
    }
    void otherDropsAreRefused()
    {
        QFETCH(QString, kind);
        TMainForm& form = Open({DamFile});
        const QString other = Copy(QStringLiteral("other.orn"));
        QMimeData data;
        Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        if (kind == QLatin1String("two files")) {
            data.setUrls({QUrl::fromLocalFile(other), QUrl::fromLocalFile(DamFile)});
        } else if (kind == QLatin1String("text file")) {
            const QString text = m_dir->filePath(QStringLiteral("notes.txt"));
            WriteAll(text, "notes");
            data.setUrls({QUrl::fromLocalFile(text)});
        } else if (kind == QLatin1String("text")) {
            // The path of a good file, but as plain text instead of a URL.
            data.setText(other);
        } else if (kind == QLatin1String("web address")) {
            data.setUrls({QUrl(QStringLiteral("https://example.org/other.orn"))});
        } else if (kind == QLatin1String("folder")) {
            // The folder's name ends in .orn, so the ending alone must not be enough to accept it.
            QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("folder.orn"))));
            data.setUrls({QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("folder.orn")))});
        } else {
            data.setUrls({QUrl::fromLocalFile(other)});
            // Both remaining kinds carry a file that would open; only the offered action or the
            // open dialog is the reason to refuse.
            actions = kind == QLatin1String("move only") ? Qt::MoveAction : actions;
        }
        // Starts as false, so the test fails if the dialog handler never runs.
        bool refused = false;
        if (kind == QLatin1String("modal")) {
            // While a dialog is up the window takes no drop.
            OnDialog<TSelectGraphTypeDlg>([&](TSelectGraphTypeDlg& Dialog) {
                refused = !DragAndDrop(form, data, actions);
                Dialog.reject();
            });
            // exec() blocks until the handler has tried the drop and rejected the dialog.
            TSelectGraphTypeDlg(&form).exec();
        } else {
            refused = !DragAndDrop(form, data, actions);
        }
        QVERIFY(refused);
        // An accepted file may open later from the event loop; this gives a wrong opening time to
        // show itself.
        QTest::qWait(20);
        QCOMPARE(CurrentFileName, QFileInfo(DamFile).absoluteFilePath());
        QVERIFY(m_prompts->Asked.isEmpty());
        QVERIFY(form.acceptDrops());
    }

    void recentListOrderCapAndForm()
    {
        TRecentFiles list;
        for (int i = 1; i <= 10; ++i) {
            list.Add(QStringLiteral("/a/%1.orn").arg(i));
        }
        // Ten names fill the list past its cap of 8, so 1 and 2 fall off and 10 to 3 remain. This
        // path cleans to /a/5.orn, which is already listed: it moves to the front and pushes
        // nothing out.
        list.Add(QStringLiteral("/a/b/../5.orn"));
        QCOMPARE(list.Files().size(), TRecentFiles::MaxFiles);
        QCOMPARE(list.Files(), (QStringList{"/a/5.orn", "/a/10.orn", "/a/9.orn", "/a/8.orn",
                                            "/a/7.orn", "/a/6.orn", "/a/4.orn", "/a/3.orn"}));

        // Any name survives a line of the settings file; a shorter list leaves no old entry.
        const QStringList odd{QString::fromUtf8("/x/\u00e6 \u00f8 & [*] %41.orn"),
                              QStringLiteral("/x/line\nend.orn"),
                              QStringLiteral("/x/ spaced .orn")};
        TRecentFiles stored;
        for (const QString& name : odd) {
            stored.Add(name);
        }
        TIniFile ini("[Settings]\nUseWizard=0\n");
        // Eight entries are stored first and three over them, so entries 4 to 8 must be gone when
        // the list is loaded again.
        list.Store(ini);
        stored.Store(ini);
        TRecentFiles loaded;
        loaded.Load(TIniFile(ini.ToBytes()));
        // The %41 in the first name is literal text and must not come back as "A"; the line break
        // and the spaces must survive too.
        QCOMPARE(loaded.Files(), stored.Files());
        QCOMPARE(ini.ReadString("Settings", "UseWizard", "?"), std::string("0"));

        // What was edited by hand: junk and repeats are skipped.
        loaded.Load(TIniFile(
            "[Recent "
            "files]\nFile1=http://host/a.orn\nFile2=file:///a/x.orn\nFile3=file:///a/x.orn\n"
            "File4=%%%\nFile5=file:///a/y.orn\n"));
        // File1 is no local file, File3 repeats File2 and File4 is no URL. The two left keep their
        // order in the file.
        QCOMPARE(loaded.Files(), (QStringList{"/a/x.orn", "/a/y.orn"}));
    }

    void recentSectionAndSettingsKeepEachOther()
    {
        TMainForm& form = Open({DamFile});
        const QString dam = QFileInfo(DamFile).absoluteFilePath();
        // Opening a file already writes the list, before any settings are saved; SaveSettings must
        // then keep that section.
        QVERIFY(ReadAll(Ini()).contains("[Recent files]"));
        QVERIFY(SaveSettings(form));
        QCOMPARE(TRecentFiles::FromFile(Ini()).Files(), QStringList{dam});
        const QByteArray settings = ReadAll(Ini());
        QVERIFY(settings.contains("UseWizard=0"));

        // A settings file that cannot be read is not overwritten with the list alone.
        if (::geteuid() != 0) {
            // Write-only: reading fails while writing would work, so only SaveToFile's own refusal
            // keeps the old contents. Root can read the file whatever its mode, hence the
            // condition.
            QVERIFY(QFile::setPermissions(Ini(), QFileDevice::WriteOwner));
            TRecentFiles list;
            list.Add(QStringLiteral("/a/b.orn"));
            QVERIFY(!list.SaveToFile(Ini()));
            QVERIFY(QFile::setPermissions(Ini(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QCOMPARE(ReadAll(Ini()), settings);
        }
    }

    void recentFilesMenu()
    {
        TMainForm& form = Open({DamFile});
        const QString saved = m_dir->filePath(QStringLiteral("R&D.orn"));
        // Answers the file prompt of the save, which makes the new name the newest entry.
        m_prompts->FileNames = {saved};
        form.FileSave();
        // The single & marks the digit as the menu key; an & in a file name is doubled so that it
        // shows as itself.
        QCOMPARE(Texts(form.RecentFiles()->Items()), (QStringList{"&1 R&&D.orn", "&2 dam.orn"}));
        QCOMPARE(form.RecentFiles()->Items()[1]->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+2")));
        QCOMPARE(form.RecentFiles()->Items()[0]->statusTip(), saved);
        QVERIFY(!form.RecentFiles()->Items()[2]->isEnabled());

        // Ctrl+2 opens the second, which comes first.
        QApplication::setActiveWindow(&form);
        // Goes through the shortcut itself, which Qt delivers only in the active window.
        QTest::keyClick(&form, Qt::Key_2, Qt::ControlModifier);
        QTRY_COMPARE(CurrentFileName, QFileInfo(DamFile).absoluteFilePath());
        QCOMPARE(Texts(form.RecentFiles()->Items()), (QStringList{"&1 dam.orn", "&2 R&&D.orn"}));

        // A file that is gone leaves the list with a message, and nothing else changes.
        QVERIFY(QFile::remove(saved));
        // Marked unsaved so that a question about losing work would show up in Asked; for a file
        // that is gone, only the message may appear.
        EIASaved = false;
        m_prompts->Asked.clear();
        form.RecentFiles()->Items()[1]->trigger();
        QCOMPARE(m_prompts->Asked,
                 QStringList{
                     QStringLiteral(
                         "info: %1 no longer exists. It is removed from the list of recent files.")
                         .arg(saved)});
        QCOMPARE(Texts(form.RecentFiles()->Items()), QStringList{"&1 dam.orn"});
        // The removal reaches the settings file at once, not only the menu.
        QCOMPARE(TRecentFiles::FromFile(Ini()).Files(),
                 QStringList{QFileInfo(DamFile).absoluteFilePath()});
        QVERIFY(!EIASaved);
        QCOMPARE(CurrentFileName, QFileInfo(DamFile).absoluteFilePath());

        // A new window finds the list where the last one left it.
        EIASaved = true;
        // The old window is destroyed before the new one opens, so the list can only come from the
        // settings file.
        m_form.reset();
        TMainForm& again = Open();
        QCOMPARE(Texts(again.RecentFiles()->Items()), QStringList{"&1 dam.orn"});
    }

    void previewShowsWhatPrintPrints_data()
    {
        QTest::addColumn<int>("window");
        // The value is an index into the subwindows in creation order: the report is made first,
        // the graph after it.
        QTest::newRow("report") << 0;
        QTest::newRow("graph") << 1;
    }
    void previewShowsWhatPrintPrints()
    {
        QFETCH(int, window);
        TMainForm& form = Open({DamFile});
        QAction* preview = form.Action(QStringLiteral("FilePrintPreviewItem"));
        QVERIFY(!preview->isEnabled());
        // Registered before EIAMakeReport, which opens this dialog and waits for it.
        OnDialog<TSelectGraphTypeDlg>(
            [](TSelectGraphTypeDlg& Dialog) { QTest::mouseClick(Dialog.OKBtn, Qt::LeftButton); });
        form.EIAMakeReport();
        const QList<QMdiSubWindow*> subs =
            form.ClientArea()->subWindowList(QMdiArea::CreationOrder);
        QVERIFY(subs.size() > 1);
        form.ClientArea()->setActiveSubWindow(subs[window]);
        QVERIFY(preview->isEnabled());

        // Print setup's choice holds for both.
        SystemPrinter().setOutputFormat(QPrinter::PdfFormat);
        // SystemPrinter is shared by printing and preview, so one landscape setting must show in
        // both results.
        SystemPrinter().setPageOrientation(QPageLayout::Landscape);
        const QString printed = m_dir->filePath(QStringLiteral("printed.pdf"));
        SystemPrinter().setOutputFileName(printed);
        m_prompts->FileNames = {printed};
        form.FilePrint();
        const int pages = PdfPages(printed);
        QVERIFY(pages >= 1);
        QVERIFY(PdfIsLandscape(printed));

        const QString shown = m_dir->filePath(QStringLiteral("shown.pdf"));
        const QString fromPreview = m_dir->filePath(QStringLiteral("from-preview.pdf"));
        // Stays -1 if the preview never opens or has no preview widget, which cannot equal the
        // page count checked above to be at least 1.
        int previewPages = -1;
        // Takes the preview's output in two ways: paintRequested draws on a separate printer, as
        // the dialog does for its own pages, and print() sends it to the system printer.
        OnDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog& Dialog) {
            auto* widget = Dialog.findChild<QPrintPreviewWidget*>();
            previewPages = widget ? widget->pageCount() : -1;
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            // A new QPrinter starts with its own default layout; without this the pages would
            // break differently from the printed ones.
            pdf.setPageLayout(SystemPrinter().pageLayout());
            pdf.setOutputFileName(shown);
            emit Dialog.paintRequested(&pdf);
            // Set before print(), or the preview would write over printed.pdf, which is still to
            // be compared.
            SystemPrinter().setOutputFileName(fromPreview);
            if (widget) {
                widget->print();
            }
            Dialog.accept();
        });
        // Returns only after the handler has accepted the dialog, so both files are written by the
        // next line.
        preview->trigger();
        QCOMPARE(previewPages, pages);
        QCOMPARE(PdfPages(shown), pages);
        QCOMPARE(PdfPages(fromPreview), pages);
        QVERIFY(PdfIsLandscape(fromPreview));
        const QString text = PdfText(printed);
        // Text found only in the chosen kind of window, to show that the active window was printed
        // and not the other.
        QVERIFY(text.contains(window == 0 ? QStringLiteral("Summary of scores")
                                          : QStringLiteral("-E -D -C -B -A N A B")));
        QCOMPARE(PdfText(shown), text);
        QCOMPARE(PdfText(fromPreview), text);
        // Only FilePrint asked for a file name; printing from the preview must not ask again.
        QCOMPARE(m_prompts->Asked, QStringList{QStringLiteral("save: Print to file")});

        form.WindowCloseAll();
        // Subwindows may go only when the event loop runs, so the action is given time to turn
        // off.
        QTRY_VERIFY(!preview->isEnabled());
    }

    void titleNamesTheFileFirst()
    {
        TMainForm& form = Open();
        QCOMPARE(form.windowTitle(), QStringLiteral("ORNA Basic"));
        form.FileNew();
        QCOMPARE(form.windowTitle(), QStringLiteral("Untitled - ORNA Basic"));
        const QString odd = Copy(QStringLiteral("plan[*].orn"));
        QVERIFY(form.OpenFile(odd));
        EIASaved = false;
        // The flag was set directly, so the title has to be brought up to date by this call.
        form.UpdateMenus();
        // What the window system shows: Qt reads "[*]" as its modified mark unless doubled.
        QCOMPARE(form.windowHandle()->title(), QStringLiteral("plan[*].orn* - ORNA Basic"));
    }
};

// Supplies main() with a QApplication and runs the private slots. The moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
