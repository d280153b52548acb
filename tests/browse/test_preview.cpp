// The print preview opens maximised on the real dialog and shows the document's pages.
#include "browse/browser.h"
#include "browse/contents.h"
#include "browse/huxprint.h"
#include "platform/formats.h"
#include "platform/metrics.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <QtTest>

using namespace orna;

// PreviewContents does not return until the modal dialog is closed. The tests therefore queue a
// zero timer first: its function runs inside the dialog's own event loop, inspects the dialog and
// closes it. The captured locals are still alive then, because the test is waiting in
// PreviewContents.
class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void previewIsMaximisedAndRendersThePages()
    {
        SetScreenPixelsPerInch(96);
        THuxContents doc;
        doc.PageHeader = {"ORNA - Orna Scoring Method"};
        doc.AddText("first page");
        doc.PageBreak();
        doc.AddText("second page");
        THuxPrinter printer;
        printer.Document = &doc;
        bool seen = false;
        bool maximised = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            seen = dialog != nullptr;
            if (dialog) {
                maximised = dialog->isMaximized();
                dialog->reject();
            }
        });
        printer.PreviewContents();
        QVERIFY(seen);
        QVERIFY(maximised);
        QVERIFY(printer.PrintedPages() >= 2);
        // The document's current position stands at its last object afterwards, which shows that
        // the print ran to the end.
        QCOMPARE(doc.Current(), doc.Last());
    }

    void aFailingPageIsShownAfterThePreviewNotThrown()
    {
        // An object whose printing fails as a platform conversion error does.
        struct TFailing : THuxBrowseObject {
            void Print(TReport&) override
            {
                throw EConvertError("'z' is not a valid integer value");
            }
            // Reports that there is room, so that the outcome depends on Print throwing and not on
            // a page break.
            bool FitsOnPage(TReport&, THuxContents&) override { return true; }
        };
        TScriptedPrompts prompts;
        // Declared after the prompts it points to, so it is destroyed before them.
        const TPromptGuard guard(&prompts);
        THuxContents doc;
        doc.AddText("first");
        doc.AddObject(std::make_unique<TFailing>());
        THuxPrinter printer;
        printer.Document = &doc;
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialog->close();
            }
        });
        printer.PreviewContents();
        QCOMPARE(prompts.Asked, QStringList{"error: 'z' is not a valid integer value"});
    }

    void previewShowsThePrinterOfPrintSetup()
    {
        SetScreenPixelsPerInch(96);
        THuxContents doc;
        doc.AddText("a landscape page");
        QPrinter& system = SystemPrinter();
        system.setPageOrientation(QPageLayout::Landscape);
        THuxPrinter printer;
        printer.Document = &doc;
        // The three starting values differ from the expected ones (the system printer, landscape,
        // 1 page), so a timer function that finds no dialog or no preview widget makes the test
        // fail.
        QPrinter* shown = nullptr;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        int pages = 0;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                return;
            }
            // The dialog prints from the preview on this printer, too.
            shown = dialog->printer();
            if (auto* preview = dialog->findChild<QPrintPreviewWidget*>()) {
                orientation = preview->orientation();
                pages = preview->pageCount();
            }
            dialog->reject();
        });
        printer.PreviewContents();
        // The printer is shared by the whole process. It goes back to portrait before the
        // comparisons, because a failing QCOMPARE returns at once and would leave landscape behind
        // for later tests.
        system.setPageOrientation(QPageLayout::Portrait);
        QCOMPARE(shown, &system);
        QCOMPARE(orientation, QPageLayout::Landscape);
        QCOMPARE(pages, 1);
    }
};

// Supplies a main function with a QApplication, which the widgets need.
QTEST_MAIN(TestPreview)
#include "test_preview.moc"
