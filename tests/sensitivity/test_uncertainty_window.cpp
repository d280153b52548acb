// EIA -> "Uncertainty..." and "Panel consensus..." on the real main window: the window,
// its settings and panel list with their refusals, Copy, Print to PDF, Export, how it
// follows the open assessment, and the consensus as a new assessment read back from file.

#include "app/mainform.h"
#include "app/ornaglob.h"
#include "browse/browser.h"
#include "dialogs/selbarty.h"
#include "model/eiadef.h"
#include "platform/prompt.h"
#include "sensitivity/uncertaintyreport.h"
#include "sensitivity/uncertaintywindow.h"
#include "tests/guitest.h"
#include "tests/mainformtest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

using namespace orna;

namespace
{

// The macro must expand to a string literal, because it is joined to the rest of the path by
// standing next to it.
const QString DamFile = QStringLiteral(ORNA_SOURCE_DIR "/examples/dam.orn");

/// The example with Change applied, saved as Name in Dir.
QString SavedVariant(const QTemporaryDir& Dir, const QString& Name,
                     const std::function<void(TEIA&)>& Change)
{
    TEIA eia;
    bool error = false;
    eia.LoadFromFile(DamFile.toStdString(), error);
    Change(eia);
    const QString path = Dir.filePath(Name);
    eia.SaveToFile(path.toStdString(), error);
    // An empty path stands for a failed save. The callers pass the path on unchecked, so a failure
    // shows up in their later checks.
    return error ? QString() : path;
}

// Option and Index count from 0, while the messages checked below count components from 1. The
// result refers to the live object, so writing through it edits the assessment in place. Neither
// index is checked here.
TComponent& Component(TEIA& Eia, int Option, int Index)
{
    return *Eia.Options.Items(Option)->Components.Items(Index);
}

} // namespace

// Drives the real main window through its menu actions. Answers to file prompts are queued in
// m_prompts->FileNames before the action that asks for them, and messages are read back from
// m_prompts->Asked. Results are mostly judged by the text that Copy puts on the clipboard.
class TestUncertaintyWindow : public TMainFormTest
{
    Q_OBJECT

private:
    // Gives the uncertainty window only while it is the active child window; with no child window,
    // or another kind in front, it gives null.
    TUncertaintyForm* Window() const
    {
        QMdiSubWindow* sub = m_form->ClientArea()->activeSubWindow();
        return sub ? qobject_cast<TUncertaintyForm*>(sub->widget()) : nullptr;
    }

    QString Copied()
    {
        // Cleared first, so that a copy that does nothing gives an empty text and not the one left
        // by an earlier call.
        QGuiApplication::clipboard()->clear();
        m_form->FileCopy();
        return QGuiApplication::clipboard()->text();
    }

    /// A second assessor: PC1 of OP1 one band lower, and A1 of the next component left out.
    QString SecondAssessor()
    {
        // Both changes matter to the tests: the scores differ from the example's, and the gap lets
        // the second assessor abstain on a single score. Titles and codes stay as they are, so the
        // file still matches the example. Each call writes second.orn again.
        return SavedVariant(*m_dir, QStringLiteral("second.orn"), [](TEIA& Eia) {
            Component(Eia, 0, 0).Scores[1] = 4;
            Component(Eia, 0, 0).Scores[2] = -3;
            Component(Eia, 0, 1).Scores[1] = NotFilled;
        });
    }

private slots:
    // Qt Test calls init() before and cleanup() after each test function, so no window or open
    // assessment is carried over from one to the next.
    void init() { StartSession(); }
    void cleanup() { EndSession(); }

    void windowShowsSettingsPanelAndPages()
    {
        TMainForm& form = TMainFormTest::Open({DamFile});
        QAction* item = form.Action(QStringLiteral("EIAUncertaintyItem"));
        QVERIFY(item);
        // The ampersand only marks the shortcut letter, so it is taken out before comparing.
        QCOMPARE(item->text().remove(QLatin1Char('&')), QStringLiteral("Uncertainty..."));
        item->trigger();
        TUncertaintyForm* window = Window();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("ORNA uncertainty"));
        QCOMPARE(form.lbWindows->count(), 1);
        QCOMPARE(form.lbWindows->item(0)->text(), QStringLiteral("ORNA uncertainty"));
        // The controls sit above the document, all of them on the window.
        QVERIFY(window->PanelList->geometry().bottom() < window->PaintBox->geometry().top());
        QVERIFY(window->rect().contains(window->AddButton->geometry()));
        // A second click shows the same window.
        item->trigger();
        QCOMPARE(form.ClientArea()->subWindowList().size(), 1);

        QString text = Copied();
        QVERIFY(text.startsWith(QStringLiteral("Uncertainty of the scores\r\n")));
        QVERIFY(text.contains(QStringLiteral("least-harm rule")));
        QVERIFY(text.contains(QStringLiteral("10000 runs with seed 1")));
        QVERIFY(text.contains(QStringLiteral("Rank acceptability (% of runs)")));
        QVERIFY(!text.contains(QStringLiteral("Where the panel disagrees")));

        // The new settings are entered first and then taken over together by one click on Update;
        // the copied text must name all three.
        window->SpreadBox->setValue(2);
        window->RunsBox->setValue(500);
        window->SeedEdit->setText(QStringLiteral("7"));
        QTest::mouseClick(window->UpdateButton, Qt::LeftButton);
        text = Copied();
        QVERIFY(text.contains(QStringLiteral("within 2 of the one entered")));
        QVERIFY(text.contains(QStringLiteral("500 runs with seed 7")));
        // An empty seed is refused with a message. takeLast() also removes that message, so the
        // next one read belongs to the next step. The upper limit in the text is 2^64 - 1, the
        // largest unsigned 64-bit number.
        window->SeedEdit->clear();
        QTest::mouseClick(window->UpdateButton, Qt::LeftButton);
        QCOMPARE(
            m_prompts->Asked.takeLast(),
            QStringLiteral("error: The seed is a whole number from 0 to 18446744073709551615."));
        // After the refusal the window still holds the last valid seed, not 0 or the default 1.
        QCOMPARE(window->Settings().Rank.Seed, 7u);
        // Puts a valid seed back in the box, so that the refusals below are about the panel files
        // and not about the seed.
        window->SeedEdit->setText(QStringLiteral("7"));

        // A file of another assessment is refused with the first difference.
        const QString other = SavedVariant(*m_dir, QStringLiteral("other.orn"), [](TEIA& Eia) {
            Component(Eia, 1, 2).Title = "Something else";
        });
        m_prompts->FileNames.push_back(other);
        QTest::mouseClick(window->AddButton, Qt::LeftButton);
        // The refused file must not stay in the list. In the message the index 2 changed above
        // appears as component 3, and both files are named without their directories.
        QCOMPARE(window->PanelList->count(), 0);
        const QString refusal = m_prompts->Asked.takeLast();
        QVERIFY2(refusal.startsWith(QStringLiteral("error: other.orn: option OP2 \"")),
                 qPrintable(refusal));
        QVERIFY2(refusal.contains(QStringLiteral(", component 3 is ")), qPrintable(refusal));
        QVERIFY2(refusal.contains(QStringLiteral("\"Something else\" where dam.orn has ")),
                 qPrintable(refusal));

        m_prompts->FileNames.push_back(SecondAssessor());
        QTest::mouseClick(window->AddButton, Qt::LeftButton);
        QCOMPARE(window->PanelList->count(), 1);
        QCOMPARE(window->PanelList->item(0)->text(), QStringLiteral("second.orn"));
        // Update is not clicked here: adding an assessor makes the pages again by itself. The open
        // assessment counts too, so one added file gives a panel of 2.
        text = Copied();
        QVERIFY(text.contains(QStringLiteral("A panel of 2 assessors")));
        QVERIFY(text.contains(QStringLiteral("Where the panel disagrees")));
        QVERIFY(text.contains(QStringLiteral("The judgements the panel disagrees on most")));

        // Printed and exported, the pages are the window's.
        const QString pdf = m_dir->filePath(QStringLiteral("printed.pdf"));
        // The shared printer is switched to PDF output, so that FilePrint() leaves a file whose
        // text can be read back.
        SystemPrinter().setOutputFormat(QPrinter::PdfFormat);
        SystemPrinter().setOutputFileName(pdf);
        m_prompts->FileNames.push_back(pdf);
        form.FilePrint();
        const QString printed = PdfText(pdf);
        QVERIFY(printed.contains(QStringLiteral("Uncertainty of the scores")));
        QVERIFY(printed.contains(QStringLiteral("Where the panel disagrees")));
        // Printing gives the pages of this window alone, without the summary that belongs to the
        // report.
        QVERIFY(!printed.contains(QStringLiteral("Summary of scores")));
        const QString exported = m_dir->filePath(QStringLiteral("exported.pdf"));
        m_prompts->FileNames.push_back(exported);
        // The answer about the graph type is set up before trigger(), because the export has to be
        // complete when trigger() returns: the file is read on the next line.
        AnswerGraphType();
        form.Action(QStringLiteral("FileExportPDFItem"))->trigger();
        const QString all = PdfText(exported);
        const qsizetype summary = all.indexOf(QStringLiteral("Summary of scores"));
        QVERIFY(summary >= 0);
        // The export holds the whole report, and the pages of the open window, panel included,
        // come after its summary.
        QVERIFY(all.indexOf(QStringLiteral("A panel of 2 assessors")) > summary);

        // Remove works on the selected row, so one is selected first. With the list empty the text
        // goes back to that of a single assessor.
        window->PanelList->setCurrentRow(0);
        QTest::mouseClick(window->RemoveButton, Qt::LeftButton);
        QCOMPARE(window->PanelList->count(), 0);
        QVERIFY(!Copied().contains(QStringLiteral("A panel of")));
        // No prompt came up that the test had not prepared an answer for.
        QCOMPARE(m_prompts->Unanswered, 0);
    }

    void windowFollowsTheOpenAssessment()
    {
        TMainForm& form = TMainFormTest::Open({DamFile});
        form.Action(QStringLiteral("EIAUncertaintyItem"))->trigger();
        // A QPointer turns null when its object is destroyed, which is how the test sees that the
        // window has closed. A plain pointer would be left dangling.
        QPointer<TUncertaintyForm> window = Window();
        QVERIFY(window);
        window->SpreadBox->setValue(0);
        QTest::mouseClick(window->UpdateButton, Qt::LeftButton);
        const QString before = Copied();

        // Edited in place: the pages are made again from the edited scores.
        Component(*CurrentEIA, 0, 0).Scores[2] = -Component(*CurrentEIA, 0, 0).Scores[2];
        // The scores were changed behind the form's back; UpdateMenus() is the step after which
        // the window must have caught up.
        form.UpdateMenus();
        QVERIFY(window);
        // The window is updated in place, not closed and opened again.
        QVERIFY(Window() == window);
        QVERIFY(Copied() != before);

        // With a panel, an assessment that no longer matches it closes the window.
        m_prompts->FileNames.push_back(SecondAssessor());
        QTest::mouseClick(window->AddButton, Qt::LeftButton);
        // The panel file is accepted although A2 was edited above: matching goes by options and
        // components, not by scores. That is why the next step changes a title to break the match.
        QCOMPARE(window->PanelList->count(), 1);
        Component(*CurrentEIA, 0, 0).Title = "Renamed";
        form.UpdateMenus();
        // The window may be destroyed only once events are processed, so this check runs the event
        // loop and tries again until a time limit.
        QTRY_VERIFY(!window);
        QCOMPARE(form.lbWindows->count(), 0);

        // Replaced by an assessment with a gap in its matrix: closed as well.
        form.Action(QStringLiteral("EIAUncertaintyItem"))->trigger();
        window = Window();
        QVERIFY(window);
        const QString gap = SavedVariant(*m_dir, QStringLiteral("gap.orn"), [](TEIA& Eia) {
            Component(Eia, 0, 0).Scores[3] = NotFilled;
        });
        QVERIFY(form.OpenFile(gap, false));
        QTRY_VERIFY(!window);
        // And for such an assessment the menu item shows the report's notice instead.
        form.Action(QStringLiteral("EIAUncertaintyItem"))->trigger();
        QVERIFY(!Window());
    }

    void rankChartSplitsEachBarByTheOdds()
    {
        // The entries below hold the addresses of these two options, so they have to live until
        // the chart is drawn.
        TOption first;
        TOption second;
        first.Code = "OP1";
        second.Code = "OP2";
        std::vector<TOptionUncertainty> options(2);
        options[0].Option = &first;
        options[1].Option = &second;
        TRankAcceptability ranks;
        ranks.Runs = 4;
        // One row for each option, one column for each rank, and each row adds up to 1. OP1 is
        // first in every run; OP2 is first in a quarter of them and second in the rest.
        ranks.Probability = {{1.0, 0.0}, {0.25, 0.75}};
        const QImage chart = RankChart(options, ranks);
        QVERIFY(chart.width() > 400);
        // The bars are the tall runs of coloured rows down the middle of the picture.
        std::vector<int> middles;
        int run = 0;
        // Goes one row past the picture on purpose: that extra row counts as white and closes a
        // bar that reaches the bottom edge. The test of y comes first, so no pixel outside is
        // read.
        for (int y = 0; y <= chart.height(); ++y) {
            const bool coloured =
                y < chart.height() && chart.pixelColor(chart.width() / 2, y) != Qt::white;
            if (coloured) {
                ++run;
            } else if (run > 0) {
                // Runs shorter than 10 rows are thin lines or lettering, not bars. For a bar on
                // rows 20 to 39 the run is 20 when y is 40, so its middle is row 30.
                if (run >= 10) {
                    middles.push_back(y - run / 2);
                }
                run = 0;
            }
        }
        QCOMPARE(middles.size(), std::size_t{2});
        const auto greenAt = [&](int Row, double Fraction) {
            // Turns a share of the bar into a pixel column. The bars start at 64 and end 10 short
            // of the right edge, 74 in all: in a picture 474 wide, 0.5 gives 64 + 200 = 264.
            const int x = 64 + static_cast<int>(Fraction * (chart.width() - 74));
            const QColor c = chart.pixelColor(x, middles[static_cast<std::size_t>(Row)]);
            return c.green() > c.red() + 40;
        };
        // Away from the rank numbers in the middle of each part.
        for (const double at : {0.1, 0.3, 0.9}) {
            QVERIFY2(greenAt(0, at), qPrintable(QString::number(at)));
        }
        // The first rank of OP2 fills the bar up to 0.25, so 0.1 is green, while 0.4 and 0.9 lie
        // in the part of the second rank. The whole bar of OP1 is first rank and green throughout.
        QVERIFY(greenAt(1, 0.1));
        QVERIFY(!greenAt(1, 0.4));
        QVERIFY(!greenAt(1, 0.9));
    }

    void panelConsensusIsANewUnsavedAssessment()
    {
        TMainForm& form = TMainFormTest::Open({DamFile});
        const QString second = SecondAssessor();
        const QString third = SavedVariant(*m_dir, QStringLiteral("third.orn"), [](TEIA& Eia) {
            Component(Eia, 0, 0).Scores[1] = 4;
            Component(Eia, 0, 0).Scores[2] = -1;
        });
        const QString other = SavedVariant(*m_dir, QStringLiteral("other.orn"),
                                           [](TEIA& Eia) { Eia.Options.Remove(2); });
        // Copies, not references: the consensus takes the place of the open assessment, and the
        // entered scores are still needed afterwards.
        const TScores first = Component(*CurrentEIA, 0, 0).Scores;
        const TScores nextFirst = Component(*CurrentEIA, 0, 1).Scores;

        // A refusal changes nothing.
        m_prompts->FileNames.push_back(second + QLatin1Char('\n') + other);
        form.Action(QStringLiteral("EIAPanelConsensusItem"))->trigger();
        QVERIFY2(m_prompts->Asked.takeLast().startsWith(
                     QStringLiteral("error: other.orn: option 3 (OP3 ")),
                 qPrintable(m_prompts->Asked.join('|')));
        QCOMPARE(CurrentFileName, QFileInfo(DamFile).absoluteFilePath());
        QVERIFY(EIASaved);

        m_prompts->FileNames.push_back(second + QLatin1Char('\n') + third);
        form.Action(QStringLiteral("EIAPanelConsensusItem"))->trigger();
        // The consensus has no file name and counts as unsaved, so it cannot overwrite the example
        // by a plain save.
        QVERIFY(CurrentFileName.isEmpty());
        QVERIFY(!EIASaved);
        QCOMPARE(form.windowTitle(), QStringLiteral("Untitled* - ORNA Basic"));
        const TScores& median = Component(*CurrentEIA, 0, 0).Scores;
        // A1: the entered one, 4 and 4; A2: the entered one, -3 and -1.
        QCOMPARE(median[1], 4);
        std::vector<int> a2{first[2], -3, -1};
        std::sort(a2.begin(), a2.end());
        // The middle of the three sorted values is the median: an entered 2 would give -3, -1, 2
        // and so -1.
        QCOMPARE(median[2], a2[1]);
        // A1 of the next component: the second assessor abstains, an even pair is left.
        const int a = nextFirst[1];
        QCOMPARE(Component(*CurrentEIA, 0, 1).Scores[1], a);

        // Saved, it reads back as an ordinary assessment file.
        const QString saved = m_dir->filePath(QStringLiteral("consensus.orn"));
        // With no file name yet, saving has to ask for one, so the answer is queued first.
        m_prompts->FileNames.push_back(saved);
        form.FileSave();
        TEIA read;
        // Starts as true, so the check below passes only if LoadFromFile itself reports success.
        bool error = true;
        read.LoadFromFile(saved.toStdString(), error);
        QVERIFY(!error);
        // Comparing the saved bytes covers the whole assessment, titles and options as well as
        // scores.
        QCOMPARE(read.SaveToBytes(), CurrentEIA->SaveToBytes());
        QCOMPARE(m_prompts->Unanswered, 0);
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestUncertaintyWindow)
#include "test_uncertainty_window.moc"
