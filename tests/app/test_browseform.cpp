// The browse window on real widgets: measuring, scrolling, painting from the first
// visible object with the format replay, the keys, the layout and the clipboard.

#include "browse/bform.h"
#include "browse/browser.h"
#include "browse/contents.h"
#include "browse/markup.h"
#include "platform/clipboard.h"
#include "platform/formats.h"
#include "platform/metrics.h"
#include "platform/prompt.h"
#include "tests/guitest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace orna;

namespace
{

// Numbering starts at 1, as FirstVisibleIndex does, so the text of a line tells its index in the
// document.
std::unique_ptr<THuxContents> LinesDocument(int Count, const std::string& Prefix = "Line ")
{
    auto document = std::make_unique<THuxContents>();
    for (int i = 1; i <= Count; ++i) {
        document->AddText(Prefix + std::to_string(i));
    }
    return document;
}

/// The rows of Image that hold any dark pixel, as (first, last) runs.
QList<QPair<int, int>> InkRows(const QImage& Image)
{
    QList<QPair<int, int>> runs;
    int start = -1;
    for (int y = 0; y < Image.height(); ++y) {
        bool ink = false;
        // One dark pixel settles a row, so the scan stops there. The threshold of 128 leaves out
        // the pale edges of smoothed glyphs.
        for (int x = 0; x < Image.width() && !ink; ++x) {
            ink = qGray(Image.pixel(x, y)) < 128;
        }
        if (ink && start < 0) {
            start = y;
        } else if (!ink && start >= 0) {
            runs.append({start, y - 1});
            start = -1;
        }
    }
    // A run that reaches the bottom edge has no blank row after it to end it. In an image 12 rows
    // high, ink on rows 3 to 5 and 9 to 11 gives (3, 5) in the loop and (9, 11) here.
    if (start >= 0) {
        runs.append({start, Image.height() - 1});
    }
    return runs;
}

/// A block 40 pixels high whose drawing leaves another height behind, as a table's may.
class TShrinkingBlock : public THuxBrowseObject
{
public:
    int GetHeight(TCanvas&) override { return Height = 40; }
    int GetWidth(TCanvas&) override { return 100; }
    // Anyone summing Height after a paint would count 3 pixels for this block instead of the 40
    // that were measured.
    void Draw(int, int, TCanvas&) override { Height = 3; }
    bool FitsOnPage(TReport&, THuxContents&) override { return true; }
};

/// A line whose drawing and printing fail as a platform conversion error does.
class TFailingLine : public THuxBrowseObject
{
public:
    int GetHeight(TCanvas&) override { return Height = 20; }
    int GetWidth(TCanvas&) override { return 100; }
    void Draw(int, int, TCanvas&) override
    {
        throw EConvertError("'x' is not a valid integer value");
    }
    void Print(TReport&) override { throw EConvertError("'y' is not a valid integer value"); }
    double GetPrintHeight(TReport&) override { return 0.5; }
    bool FitsOnPage(TReport&, THuxContents&) override { return true; }
};

// Calls the paint routine directly instead of waiting for a paint event, so FirstVisible and the
// related fields are current when it returns. The white fill matters because a new QImage holds
// undefined pixels, which InkRows could take for ink.
QImage PaintView(THuxBrowseForm& Form)
{
    QImage image(Form.PaintBox->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Form.PaintBoxPaint(painter);
    painter.end();
    return image;
}

} // namespace

// Qt Test runs every private slot as a test of its own, except init and cleanup, which run around
// each one, and the _data slot, which supplies rows to its namesake. The tests share m_browser,
// which holds the browser of the latest Open.
class TestBrowseForm : public QObject
{
    Q_OBJECT

private:
    // Replaces the browser of an earlier call, so a test that opens two documents finishes with
    // the first form before opening the second. A window that is never exposed gives only a
    // warning, and the test goes on.
    THuxBrowseForm* Open(std::unique_ptr<THuxContents> Document, QSize Size = {400, 300},
                         bool Buttons = false)
    {
        m_browser = std::make_unique<THuxBrowser>();
        m_browser->OkButton = Buttons;
        m_browser->PrintButton = Buttons;
        m_browser->Caption = QStringLiteral("Test");
        THuxBrowseForm* form = m_browser->ShowDocument(std::move(Document));
        // Under a window manager the size the window was mapped with comes back later:
        // resized before that, the window would take it again.
        if (!QTest::qWaitForWindowExposed(form)) {
            qWarning("browse window not exposed");
        }
        form->resize(Size);
        // Delivers the pending resize, so the layout and the scroll scale belong to Size before
        // the test reads them.
        QCoreApplication::processEvents();
        return form;
    }
    std::unique_ptr<THuxBrowser> m_browser;

private slots:
    // Fixes the resolution, so that measured heights do not depend on the screen the tests run on.
    void init() { SetScreenPixelsPerInch(96); }
    void cleanup() { m_browser.reset(); }

    void measuresEveryObjectOnce()
    {
        THuxBrowseForm* form = Open(LinesDocument(100));
        int sum = 0;
        for (THuxBrowseObject* o = form->Document()->First(); o; o = form->Document()->Next()) {
            QVERIFY(o->Height > 0);
            sum += o->Height;
        }
        // The document is as high as its objects together, plus the horizontal scroll bar and 5
        // pixels, which leaves the last line room above the bar.
        QCOMPARE(form->DocHeight, sum + form->ScrollBarH->height() + 5);
        QVERIFY(form->DocWidth > form->ScrollBarV->width() + 5);
        QVERIFY(form->ScrollBarV->isEnabled());
        QCOMPARE(form->ScrollBarV->maximum(), THuxBrowseForm::ScrollRange);
        // 30000 units over the hidden part of the document.
        QCOMPARE(form->VScale, 30000.0 / (form->DocHeight - form->PaintBox->height()));
    }

    void shortDocumentDoesNotScroll()
    {
        THuxBrowseForm* form = Open(LinesDocument(3));
        QVERIFY(!form->ScrollBarV->isEnabled());
        QVERIFY(!form->ScrollBarH->isEnabled());
        // A disabled bar still accepts setValue from code, so being disabled is not enough: the
        // value must also be back at 0 after the paint.
        form->ScrollBarV->setValue(20000);
        PaintView(*form);
        QCOMPARE(form->ScrollBarV->value(), 0);
        QCOMPARE(form->FirstVisible, form->Document()->First());
        QCOMPARE(form->FirstVisibleTop, 0.0);
        // Nothing is hidden here, so the usual division by the hidden height has no meaning and
        // the scale stays at 1.
        QCOMPARE(form->VScale, 1.0);
    }

    void scrollingToTheEndDrawsTheLastScreen()
    {
        THuxBrowseForm* form = Open(LinesDocument(500));
        form->ScrollBarV->setValue(THuxBrowseForm::ScrollRange);
        const QImage image = PaintView(*form);
        // Turns scroll units back into pixels. With a document of 2300 pixels and a paint box of
        // 300, the scale is 30000 / 2000 = 15, and the end of the bar means offset 30000 / 15 =
        // 2000.
        const double yOffset = THuxBrowseForm::ScrollRange / form->VScale;
        // The first visible object is the one that contains the offset: it starts at or above it
        // and ends below it.
        QVERIFY(form->FirstVisibleTop <= yOffset);
        QVERIFY(form->FirstVisibleTop + form->FirstVisible->Height > yOffset);
        QCOMPARE(form->Document()->Current(), form->FirstVisible);
        // Back to the middle: the walk goes backwards from where it stood.
        form->ScrollBarV->setValue(THuxBrowseForm::ScrollRange / 2);
        PaintView(*form);
        const int middle = form->FirstVisibleIndex;
        // Half of 500 lines is 250. The offset covers only the hidden part, so the first visible
        // line comes a little earlier, and the wide limits allow for the fonts of the machine.
        QVERIFY(middle > 200 && middle < 300);
        auto* text = dynamic_cast<THuxText*>(form->FirstVisible);
        QVERIFY(text);
        QCOMPARE(QString::fromStdString(text->Text), QStringLiteral("Line %1").arg(middle));
        // The last line is painted, right above the bottom margin of the document.
        const auto rows = InkRows(image);
        QVERIFY(!rows.isEmpty());
        QVERIFY(rows.last().second < form->PaintBox->height() - form->ScrollBarH->height());
    }

    void positionsUseTheMeasuredHeights()
    {
        auto document = std::make_unique<THuxContents>();
        for (int i = 0; i < 60; ++i) {
            document->AddObject(std::make_unique<TShrinkingBlock>());
        }
        THuxBrowseForm* form = Open(std::move(document));
        QCOMPARE(form->DocHeight, 60 * 40 + form->ScrollBarH->height() + 5);
        // Goes to the end, back to the middle, paints there a second time without moving, returns
        // to the top and goes forward again. The repeat matters because by then the drawn blocks
        // have left a Height of 3 behind.
        for (const int value : {30000, 15000, 15000, 0, 20000}) {
            form->ScrollBarV->setValue(value);
            PaintView(*form);
            const double yOffset = value / form->VScale;
            // Indexes count from 1, so block 11 must start at 10 * 40 = 400 whatever the blocks
            // drawn before it did to their Height.
            QCOMPARE(form->FirstVisibleTop, (form->FirstVisibleIndex - 1) * 40.0);
            QVERIFY(form->FirstVisibleTop <= yOffset && yOffset < form->FirstVisibleTop + 40);
        }
    }

    void fontChangeAboveTheViewStillApplies()
    {
        // The same lines, once after a large font record and once without it.
        auto big = std::make_unique<THuxContents>();
        TFont font("Arial", 28);
        big->FontSet(font);
        for (int i = 1; i <= 200; ++i) {
            big->AddText("XXXX");
        }
        THuxBrowseForm* form = Open(std::move(big));
        form->ScrollBarV->setValue(THuxBrowseForm::ScrollRange / 2);
        const auto bigRows = InkRows(PaintView(*form));
        // Makes sure that the font record is far above the view, so that the large type can only
        // come from replaying it.
        QVERIFY(form->FirstVisibleIndex > 50);

        THuxBrowseForm* plain = Open(LinesDocument(200, "XXXX"));
        plain->ScrollBarV->setValue(THuxBrowseForm::ScrollRange / 2);
        const auto plainRows = InkRows(PaintView(*plain));
        QVERIFY(!bigRows.isEmpty() && !plainRows.isEmpty());
        // The second run is measured because the first line may be cut by the top edge. The letter
        // X has no gap between its rows, so one line of text gives one run.
        const int bigHeight = bigRows[1].second - bigRows[1].first;
        const int plainHeight = plainRows[1].second - plainRows[1].first;
        QVERIFY2(bigHeight > 2 * plainHeight,
                 qPrintable(QStringLiteral("%1 vs %2").arg(bigHeight).arg(plainHeight)));
    }

    void keysScrollTheVerticalBarOnly_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("expected");
        QTest::newRow("down") << int(Qt::Key_Down) << 1000 << "single+";
        QTest::newRow("up") << int(Qt::Key_Up) << 1000 << "single-";
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 1000 << "page+";
        // Starts higher than the others, so that a whole page can be subtracted without being
        // stopped at 0, which would hide a wrong step.
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 10000 << "page-";
        QTest::newRow("end") << int(Qt::Key_End) << 1000 << "max";
        QTest::newRow("home") << int(Qt::Key_Home) << 1000 << "min";
        QTest::newRow("left") << int(Qt::Key_Left) << 1000 << "same";
        QTest::newRow("right") << int(Qt::Key_Right) << 1000 << "same";
    }
    void keysScrollTheVerticalBarOnly()
    {
        // The rows name the expected move instead of a number, because the step sizes are known
        // only once the form is open and has its scale.
        QFETCH(int, key);
        QFETCH(int, start);
        QFETCH(QString, expected);
        // 120 wide letters overflow a window of 300 pixels, so the horizontal bar is enabled and
        // could move if a key reached it.
        auto document = LinesDocument(400, std::string(120, 'W') + " ");
        THuxBrowseForm* form = Open(std::move(document), {300, 300});
        QVERIFY(form->ScrollBarH->isEnabled());
        form->ScrollBarV->setValue(start);
        form->ScrollBarH->setValue(500);
        const int single = form->ScrollBarV->singleStep();
        const int page = form->ScrollBarV->pageStep();
        QVERIFY(single >= 20 && page > single);
        QTest::keyClick(form, Qt::Key(key));
        const int value = form->ScrollBarV->value();
        const QMap<QString, int> wanted{{"single+", start + single},
                                        {"single-", start - single},
                                        {"page+", start + page},
                                        {"page-", start - page},
                                        {"max", THuxBrowseForm::ScrollRange},
                                        {"min", 0},
                                        {"same", start}};
        QCOMPARE(value, wanted.value(expected));
        // Checked for every key: Left and Right move neither bar, and the others leave this one
        // alone.
        QCOMPARE(form->ScrollBarH->value(), 500);
    }

    void stepsFollowTheScale()
    {
        THuxBrowseForm* form = Open(LinesDocument(1000));
        const int boxHeight = form->PaintBox->height();
        // A single step is 20 pixels in scroll units, with at least one unit per pixel and at most
        // the whole range. A scale of 2.0 gives 40 units; a scale of 0.2 rounds to 0, is raised to
        // 1 and gives 20.
        QCOMPARE(form->ScrollBarV->singleStep(),
                 std::min(std::max(RoundHalfEven(form->VScale), 1) * 20, 30000));
        QCOMPARE(form->ScrollBarV->pageStep(), RoundHalfEven(form->VScale * boxHeight));
    }

    void layoutWithAndWithoutButtons()
    {
        THuxBrowseForm* bare = Open(LinesDocument(50), {400, 300}, false);
        // One pixel separates the paint box from each scroll bar, which is why the horizontal bar
        // starts at the box height plus 1.
        QCOMPARE(bare->PaintBox->height(), 300 - bare->ScrollBarH->height() - 1);
        QCOMPARE(bare->PaintBox->width(), 400 - bare->ScrollBarV->width() - 1);
        QCOMPARE(bare->ScrollBarH->y(), bare->PaintBox->height() + 1);
        QCOMPARE(bare->ScrollBarV->x(), 400 - bare->ScrollBarV->width());
        QVERIFY(bare->OkButton->isHidden() && bare->PrintButton->isHidden() &&
                bare->PreviewButton->isHidden());

        THuxBrowseForm* full = Open(LinesDocument(50), {400, 300}, true);
        QCOMPARE(full->PaintBox->height(),
                 300 - full->OkButton->height() - full->ScrollBarH->height() - 20);
        QVERIFY(!full->OkButton->isHidden() && !full->PrintButton->isHidden());
        auto centre = [](const QWidget* W) { return W->x() + W->width() / 2.0; };
        // The three centres divide the width of 400 into quarters.
        QCOMPARE(centre(full->OkButton), 100.0);
        QCOMPARE(centre(full->PrintButton), 200.0);
        QCOMPARE(centre(full->PreviewButton), 300.0);
        // QRect::bottom is the last row inside the rectangle, so a margin of 10 under the button
        // in a window of 300 gives 289 and not 290.
        QCOMPARE(full->OkButton->geometry().bottom(), 300 - 10 - 1);
        QCOMPARE(full->OkButton->text(), QStringLiteral("Luk"));
        QCOMPARE(full->PrintButton->text(), QStringLiteral("Udskriv"));
        QCOMPARE(full->PreviewButton->text(), QStringLiteral("Vis udskrift"));
    }

    void copyPutsTextAndRtfAndKeepsTheView()
    {
        auto document = LinesDocument(300);
        // Braces delimit groups in RTF, so this line must be escaped there while the plain text
        // keeps it unchanged.
        document->AddText("Road {phase 2}");
        THuxBrowseForm* form = Open(std::move(document));
        form->ScrollBarV->setValue(12000);
        PaintView(*form);
        THuxBrowseObject* first = form->FirstVisible;
        form->CopyDocument();
        // Compared before the next paint, because a paint moves the cursor to the first visible
        // object itself and would cover up a copy that left it elsewhere.
        QCOMPARE(form->Document()->Current(), first);

        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QVERIFY(data->text().startsWith(QStringLiteral("Line 1\r\nLine 2\r\n")));
        QVERIFY(data->text().contains(QStringLiteral("Road {phase 2}\r\n")));
        const QByteArray rtf = data->data(QString::fromLatin1(RichTextFormatName));
        QVERIFY(rtf.startsWith("{\\rtf"));
        QVERIFY(rtf.contains("Road \\{phase 2\\}"));
        // The same bytes are offered under two names, as programs that paste rich text do not all
        // ask for the same one.
        QCOMPARE(data->data(QStringLiteral("text/rtf")), rtf);

        PaintView(*form);
        QCOMPARE(form->FirstVisible, first);
    }

    void printsToThePrinterAndKeepsTheView()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        // The printer object is shared by the whole program. Sending it to a PDF file lets the
        // test run without a real printer, and the file name is cleared at the end for the tests
        // that follow.
        SystemPrinter().setOutputFormat(QPrinter::PdfFormat);
        SystemPrinter().setOutputFileName(pdf);
        THuxBrowseForm* form = Open(LinesDocument(300));
        form->ScrollBarV->setValue(15000);
        PaintView(*form);
        THuxBrowseObject* first = form->FirstVisible;
        form->PrintDocument();
        QVERIFY(QFileInfo(pdf).size() > 1000);
        QVERIFY(form->isEnabled());
        QCOMPARE(form->Document()->Current(), first);
        PaintView(*form);
        QCOMPARE(form->FirstVisible, first);
        SystemPrinter().setOutputFileName(QString());
    }

    void previewKeepsTheView()
    {
        THuxBrowseForm* form = Open(LinesDocument(300));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        form->ScrollBarV->setValue(15000);
        PaintView(*form);
        THuxBrowseObject* first = form->FirstVisible;
        // The window is disabled while the preview is up, and paints in that state.
        bool disabledWhileOpen = false;
        // Registered before the click, because PreviewButtonClick returns only after the dialog
        // has closed. The forced repaint makes the window paint while the preview is using the
        // same document.
        OnDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog& Dialog) {
            disabledWhileOpen = !form->isEnabled();
            form->PaintBox->repaint();
            Dialog.reject();
        });
        form->PreviewButtonClick();
        QVERIFY(disabledWhileOpen);
        QVERIFY(form->isEnabled());
        QCOMPARE(form->ScrollBarV->value(), 15000);
        PaintView(*form);
        QCOMPARE(form->FirstVisible, first);
    }

    void malformedFontTokenPaintsAsAnUnknownOne()
    {
        // Collects messages in a list instead of opening boxes, which would wait for a user.
        TScriptedPrompts prompts;
        const TPromptGuard guard(&prompts);
        auto document = std::make_unique<THuxContents>();
        document->AddObject(std::make_unique<THuxFormatText>("Trip to &Fontainebleau"));
        THuxBrowseForm* form = Open(std::move(document));
        // grab goes through the real paint event of the box, unlike PaintView, so whatever that
        // path does with a failure is part of the test.
        const QImage view = form->PaintBox->grab().toImage();
        // Gives a message put off until after the paint the chance to appear before the list is
        // checked to be empty.
        QCoreApplication::processEvents();
        QCOMPARE(prompts.Asked, QStringList());
        QVERIFY(!InkRows(view).isEmpty());
    }

    void failuresInPaintingAndPrintingAreShownNotThrown()
    {
        TScriptedPrompts prompts;
        const TPromptGuard guard(&prompts);
        auto document = LinesDocument(2);
        document->AddObject(std::make_unique<TFailingLine>());
        document->AddText("after");
        THuxBrowseForm* form = Open(std::move(document), {400, 300}, true);
        // Real paint events, twice: the failure is told once, after the paint.
        form->PaintBox->grab();
        form->PaintBox->grab();
        QTRY_COMPARE(prompts.Asked, QStringList{"error: 'x' is not a valid integer value"});
        // A second message could still be waiting in the event queue, so the queue is emptied
        // before the count is checked.
        QCoreApplication::processEvents();
        QCOMPARE(prompts.Asked.size(), 1);
        QCOMPARE(form->Document()->Current(), form->FirstVisible); // the cursor is back

        QTemporaryDir dir;
        SystemPrinter().setOutputFormat(QPrinter::PdfFormat);
        SystemPrinter().setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        QTest::mouseClick(form->PrintButton, Qt::LeftButton);
        // Cleared ahead of the checks, since a failed check leaves the test function at once and
        // would leave the shared printer pointing into a deleted folder.
        SystemPrinter().setOutputFileName(QString());
        QCOMPARE(prompts.Asked.last(), QStringLiteral("error: 'y' is not a valid integer value"));
        // The exception must not skip the step that enables the window again, or it would stay
        // unusable after one failed print.
        QVERIFY(form->isEnabled());
        QVERIFY(form->PrintButton->isEnabled());
    }

    void closingDestroysTheDocument()
    {
        THuxBrowseForm* form = Open(LinesDocument(10), {400, 300}, true);
        QSignalSpy closed(form, &THuxBrowseForm::Closed);
        // A QPointer turns null when its object is destroyed. The signal is counted right after
        // the click, while the deletion may wait for the event loop and is therefore polled for.
        QPointer<THuxBrowseForm> guard(form);
        QTest::mouseClick(form->OkButton, Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(!guard);
    }
};

// Supplies main with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestBrowseForm)
#include "test_browseform.moc"
