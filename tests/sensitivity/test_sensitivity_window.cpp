// EIA -> "Sensitivity..." on the real main window: the window, its entry in the window
// list, Copy, Print to PDF, Export, and the notice for an unscored matrix.

#include "app/mainform.h"
#include "app/ornaglob.h"
#include "browse/bform.h"
#include "browse/browser.h"
#include "dialogs/selbarty.h"
#include "model/eiadef.h"
#include "model/inifile.h"
#include "platform/clipboard.h"
#include "platform/prompt.h"
#include "tests/guitest.h"
#include "tests/mainformtest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace orna;

namespace
{

// Drives the sensitivity command through the main form as a user would, by triggering its actions
// and looking at what comes out. One test opens the example file and follows a window through
// copying, printing and exporting, reading the PDF files back as text. The other saves a file with
// an unscored component and expects the report's notice in place of the sensitivity pages. Each
// test runs in its own session, and the steps inside the first test build on the windows opened
// before them.
const QString DamFile = QStringLiteral(ORNA_SOURCE_DIR "/examples/dam.orn");

// The final "-" sends the text to standard output. If the tool cannot be started the result is an
// empty string, so the checks that look for text in it fail.
QString PdfLayoutText(const QString& Path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), Path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList ListEntries(const QListWidget& List)
{
    QStringList entries;
    for (int i = 0; i < List.count(); ++i) {
        entries << List.item(i)->text();
    }
    return entries;
}

} // namespace

// Qt Test runs init before and cleanup after each test slot, so windows opened by one test do not
// show up in the counts of the other.
class TestSensitivityWindow : public TMainFormTest
{
    Q_OBJECT

private:
    // Hides the base class's Open, so the call has to be qualified to reach it.
    TMainForm& Open(const QString& File) { return TMainFormTest::Open({File}); }

    // Gives null when no subwindow is active or when the active one holds another kind of widget,
    // so callers check it before use.
    THuxBrowseForm* ActiveBrowse() const
    {
        QMdiSubWindow* sub = m_form->ClientArea()->activeSubWindow();
        return sub ? qobject_cast<THuxBrowseForm*>(sub->widget()) : nullptr;
    }

private slots:
    void init() { StartSession(); }
    void cleanup() { EndSession(); }

    void menuItemOpensAPrintableCopyableWindow()
    {
        TMainForm& form = Open(DamFile);
        // The loop over the options below reads this global, so the test stops here if the file
        // did not load.
        QVERIFY(CurrentEIA);
        QAction* item = form.Action(QStringLiteral("EIASensitivityItem"));
        QVERIFY(item);
        // The ampersand that marks the keyboard shortcut is part of an action's text and is taken
        // out before comparing.
        QCOMPARE(item->text().remove(QLatin1Char('&')), QStringLiteral("Sensitivity..."));
        item->trigger();
        QCOMPARE(ListEntries(*form.lbWindows), QStringList{QStringLiteral("ORNA sensitivity")});
        THuxBrowseForm* browse = ActiveBrowse();
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("ORNA sensitivity"));

        // A second run adds a second window and keeps the first.
        item->trigger();
        QCOMPARE(form.ClientArea()->subWindowList().size(), 2);
        QCOMPARE(form.lbWindows->count(), 2);

        // Emptied first, so that the text found afterwards can only come from FileCopy.
        QGuiApplication::clipboard()->clear();
        form.FileCopy();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        const QString text = data->text();
        QVERIFY(text.startsWith(QStringLiteral("Sensitivity of the scores\r\n")));
        for (int i = 0; i < CurrentEIA->Options.Count(); ++i) {
            // The model keeps titles as single-byte strings, which have to be converted to compare
            // with the Unicode clipboard text.
            QVERIFY(text.contains(QString::fromLatin1(CurrentEIA->Options.Items(i)->Title.str())));
        }
        QVERIFY(text.contains(QStringLiteral("Sensitive components by type")));
        QVERIFY(text.contains(QStringLiteral(" -> ")));
        // The same copy must offer rich text beside the plain text.
        QVERIFY(data->data(QString::fromLatin1(RichTextFormatName)).startsWith("{\\rtf"));

        const QString pdf = m_dir->filePath(QStringLiteral("printed.pdf"));
        // The printer is pointed at a PDF file before FilePrint, so the printed pages can be read
        // back.
        SystemPrinter().setOutputFormat(QPrinter::PdfFormat);
        SystemPrinter().setOutputFileName(pdf);
        m_prompts->FileNames = {pdf};
        form.FilePrint();
        const QString printed = PdfLayoutText(pdf);
        QVERIFY(printed.contains(QStringLiteral("ORNA - Orna Scoring Method")));
        QVERIFY(printed.contains(QStringLiteral("Sensitivity of the scores")));
        QVERIFY(printed.contains(QStringLiteral("Count of every band under one step")));
        // The printed pages are the sensitivity pages, not the report.
        QVERIFY(!printed.contains(QStringLiteral("Summary of scores")));

        // Export from this window: the report with the sensitivity pages after it.
        const QString exported = m_dir->filePath(QStringLiteral("exported.pdf"));
        m_prompts->FileNames.push_back(exported);
        AnswerGraphType();
        form.Action(QStringLiteral("FileExportPDFItem"))->trigger();
        const QString all = PdfLayoutText(exported);
        const qsizetype summary = all.indexOf(QStringLiteral("Summary of scores"));
        // A text not found has index -1, and any position would be greater than that, so the order
        // check below needs this one first.
        QVERIFY(summary >= 0);
        QVERIFY(all.indexOf(QStringLiteral("Sensitivity of the scores")) > summary);
        QCOMPARE(m_prompts->Unanswered, 0);
    }

    void unscoredMatrixShowsTheReportNotice()
    {
        TEIA eia;
        auto* option = new TOption;
        option->Code = "OP1";
        // No score is set, which is why the notice below names all five criteria.
        auto* component = new TComponent(ctBE);
        component->Code = "BE1";
        option->Components.AddSorted(component);
        eia.Options.Add(option);
        const QString path = m_dir->filePath(QStringLiteral("unscored.orn"));
        // Starts as true, so the check passes only if SaveToFile reports success by clearing it.
        bool error = true;
        eia.SaveToFile(path.toStdString(), error);
        QVERIFY(!error);

        TMainForm& form = Open(path);
        form.Action(QStringLiteral("EIASensitivityItem"))->trigger();
        // The single entry is a report window: no sensitivity window was opened beside it.
        QCOMPARE(ListEntries(*form.lbWindows), QStringList{QStringLiteral("ORNA report")});
        THuxBrowseForm* browse = ActiveBrowse();
        QVERIFY(browse);
        browse->CopyDocument();
        QCOMPARE(
            QGuiApplication::clipboard()->text(),
            QStringLiteral("The ORNA matrix is not filled\r\nPress EIA|Wizard in then menu to "
                           "edit the EIA\r\n"
                           "Option OP1, component BE1 has no score for A1, A2, B1, B2, B3\r\n"));
        QVERIFY(m_prompts->Asked.isEmpty());
    }
};

// The Q_OBJECT class is declared in this source file, so its generated moc code has to be included
// below the class.
QTEST_MAIN(TestSensitivityWindow)
#include "test_sensitivity_window.moc"
