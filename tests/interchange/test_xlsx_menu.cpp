// File -> "Export as spreadsheet..." on the real main window: the file dialog answered by
// the prompt script, the graph-type dialog clicked, the workbook read back by openpyxl.

#include "app/mainform.h"
#include "app/ornaglob.h"
#include "app/statbar.h"
#include "dialogs/selbarty.h"
#include "model/eiadef.h"
#include "platform/prompt.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace orna;

namespace
{

/// Clicks graph type Index and OK in the graph-type dialog when it comes up.
void ChooseGraphType(int Index)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, Index] {
        if (auto* dialog = qobject_cast<TSelectGraphTypeDlg*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            dialog->Items->button(Index)->click();
            QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
        }
    });
    timer->start();
}

/// The sheet names and the first chart series' fill of sheet OP1, as openpyxl reads them.
QString SheetsAndFill(const QString& Path)
{
    QProcess python;
    const QString program = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                ? QStringLiteral("/usr/bin/python3")
                                : QStringLiteral("python3");
    python.start(program,
                 {QStringLiteral("-c"),
                  QStringLiteral("import openpyxl, sys\n"
                                 "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                 "fill = wb['OP1']._charts[0].series[1].graphicalProperties\n"
                                 "print(','.join(wb.sheetnames), fill.pattFill.prst,\n"
                                 "      wb['OP1']['I6'].value, wb['OP1']['D6'].value)\n"),
                  Path});
    python.waitForFinished(30000);
    return QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError())
        .trimmed();
}

} // namespace

class TestXlsxMenu : public QObject
{
    Q_OBJECT

private slots:
    void exportWritesTheWorkbook()
    {
        QTemporaryDir dir;
        SetSettingsFilePath(dir.filePath(QStringLiteral("ORNA.INI")));
        TScriptedPrompts prompts;
        TPromptGuard guard(&prompts);
        {
            TMainForm empty({}, false);
            QVERIFY(!empty.Action(QStringLiteral("FileExportXLSXItem"))->isEnabled());
        }
        TMainForm form({QStringLiteral(ORNA_SOURCE_DIR "/examples/dam.orn")}, false);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QAction* item = form.Action(QStringLiteral("FileExportXLSXItem"));
        QVERIFY(item->isEnabled());
        QCOMPARE(item->text(), QStringLiteral("Export &as spreadsheet..."));

        // A score not entered is no reason to refuse: it is an empty cell.
        CurrentEIA->Options.Items(0)->Components.Items(0)->Scores[1] = NotFilled;
        const QString path = dir.filePath(QStringLiteral("dam sheet.xlsx"));
        prompts.FileNames = {path};
        ChooseGraphType(2);
        item->trigger();
        QCOMPARE(prompts.Asked,
                 QStringList{QStringLiteral("save: Export assessment as spreadsheet")});
        QCOMPARE(form.StatusBar()->PanelText(1),
                 QStringLiteral("Exported the assessment as a spreadsheet to ") + path);
        QCOMPARE(SheetsAndFill(path),
                 QStringLiteral("Assessment,OP1,OP2,OP3,Bands dkUpDiag "
                                "=IF(COUNT(D6:H6)=5,D6*E6*(F6+G6+H6),\"\") None"));

        // Cancelled: nothing asked beyond the file, nothing written.
        prompts.Asked.clear();
        QFile::remove(path);
        item->trigger();
        QCOMPARE(prompts.Unanswered, 1);
        QVERIFY(!QFile::exists(path));

        // A folder that is not there: the reason in an error box, and no file.
        const QString nowhere = dir.filePath(QStringLiteral("missing/dam.xlsx"));
        prompts.FileNames = {nowhere};
        ChooseGraphType(0);
        item->trigger();
        QCOMPARE(prompts.Asked.last(), QStringLiteral("error: Cannot write ") + nowhere +
                                           QStringLiteral(": No such file or directory"));
        QVERIFY(!QFile::exists(nowhere));

        EIASaved = true;
        form.close();
        CurrentEIA.reset();
        CurrentFileName.clear();
        SetSettingsFilePath({});
    }
};

QTEST_MAIN(TestXlsxMenu)
#include "test_xlsx_menu.moc"
