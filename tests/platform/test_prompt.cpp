// The save dialog as users meet it: names typed through the X server into Qt's own
// dialog, or into the native GTK one when the test runs with the GTK platform theme.

#include "dialogs/selbarty.h"
#include "platform/prompt.h"
#include "tests/guitest.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileInfo>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>
#include <memory>
#include <vector>

using namespace orna;

namespace
{

const QString DialogTitle = QStringLiteral("Save EIA on disk");

/// The real dialogs, with the replace question answered by the test.
class TAnswered : public TPromptService
{
public:
    bool Confirm(QWidget*, const QString& Text, bool KeepByDefault) override
    {
        Asked << Text + (KeepByDefault ? QStringLiteral(" (no)") : QString());
        const bool yes = !Answers.empty() && Answers.front();
        if (!Answers.empty()) {
            Answers.pop_front();
        }
        if (!yes && Escape) {
            // The dialog comes back for another name; this time it is left.
            Type(QString(), true);
        }
        return yes;
    }
    std::deque<bool> Answers;
    QStringList Asked;
    bool Escape = false;

    /// Once the dialog is on the screen, selects its name field's text and types Name
    /// and Return, or Escape alone.
    static void Type(const QString& Name, bool Leave)
    {
        const QString keys = Leave ? QStringLiteral("xdotool key Escape")
                                   : QStringLiteral("xdotool key ctrl+a; xdotool type --delay 30 "
                                                    "'%1'; sleep 0.5; xdotool key Return")
                                         .arg(Name);
        auto* process = new QProcess(qApp);
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        // Wait until the window is there and mapped, then give it the keys.
        process->start(
            QStringLiteral("sh"),
            {QStringLiteral("-c"),
             QStringLiteral(
                 "sleep 0.3; id=$(xdotool search --sync --onlyvisible --name '^%1$' | tail -n 1); "
                 "xdotool windowactivate --sync $id; sleep 0.3; %2")
                 .arg(DialogTitle, keys)});
    }
};

} // namespace

class TestPrompt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                 "xdotool is missing");
    }

    void replacingAFileUnderItsFinalNameIsAskedOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("asked");
        // The suffix is added after the dialog: the bare name stands for plainname.orn.
        QTest::newRow("bare name, replace")
            << "plainname" << QList<bool>{true} << "plainname.orn" << 1;
        QTest::newRow("bare name, keep") << "plainname" << QList<bool>{false} << "" << 1;
        QTest::newRow("full name, replace")
            << "plainname.orn" << QList<bool>{true} << "plainname.orn" << 1;
        QTest::newRow("new name") << "fresh" << QList<bool>{} << "fresh.orn" << 0;
    }
    void replacingAFileUnderItsFinalNameIsAskedOnce()
    {
        QFETCH(QString, typed);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, chosen);
        QFETCH(int, asked);
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("plainname.orn"));
        WriteAll(existing, "OrnaFile_001");
        TAnswered prompts;
        prompts.Answers.assign(answers.begin(), answers.end());
        prompts.Escape = true;
        const TPromptGuard guard(&prompts);

        TAnswered::Type(typed, false);
        const QString path =
            Prompts().SaveFileName(nullptr, DialogTitle, QStringLiteral("Orna (*.orn)"),
                                   dir.path() + QLatin1Char('/'), QStringLiteral("orn"));
        QCOMPARE(path, chosen.isEmpty() ? QString() : dir.filePath(chosen));
        QCOMPARE(prompts.Asked.size(), asked);
        if (asked > 0) {
            QCOMPARE(
                prompts.Asked.first(),
                QStringLiteral("plainname.orn already exists.\nDo you want to replace it? (no)"));
        }
        // Nothing was written by the dialog itself.
        QCOMPARE(ReadAll(existing), QByteArray("OrnaFile_001"));
    }

    void returnOnAGraphTypeAcceptsTheChoice()
    {
        // GTK desktops let a focused button take Return: on the graph type, Return is
        // still the dialog's OK.
        TSelectGraphTypeDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* patch = qobject_cast<QRadioButton*>(dialog.Items->button(2));
        QTest::mouseClick(patch, Qt::LeftButton, {}, QPoint(8, patch->height() / 2));
        QCOMPARE(QApplication::focusWidget(), patch);
        QTest::keyClick(patch, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.ItemIndex(), 2);
    }
};

QTEST_MAIN(TestPrompt)
#include "test_prompt.moc"
