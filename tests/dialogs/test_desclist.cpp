// The description list: the selection dialog and the document it leads to.

#include "dlgtest.h"

#include "browse/bform.h"
#include "browse/contents.h"
#include "browse/markup.h"
#include "dialogs/chklist.h"
#include "dialogs/selectdesc.h"
#include "model/shell.h"

#include <QCheckBox>
#include <QGroupBox>

using namespace orna;
using namespace orna::test;

namespace
{

/// The document as short tokens: margin, font:<size>[b], text:<line>, begin, end, page.
QStringList Shape(THuxContents& Document)
{
    QStringList out;
    // First and Next move a position kept in the document itself, so the walk needs a non-const
    // reference and must not be mixed with another walk over the same document.
    for (THuxBrowseObject* object = Document.First(); object; object = Document.Next()) {
        if (auto* format = dynamic_cast<THuxFormat*>(object)) {
            switch (format->Kind) {
            case fkBlockBegin:
                out << "begin";
                break;
            case fkBlockEnd:
                out << "end";
                break;
            case fkPageBreak:
                out << "page";
                break;
            // Size and weight share one token: size 14 in bold gives "font:14b", size 10 in plain
            // type gives "font:10".
            case fkFontSet:
                out << QStringLiteral("font:%1%2")
                           .arg(format->Font.Size)
                           .arg(format->Font.Bold ? "b" : "");
                break;
            case fkMarginLeft:
                out << "margin";
                break;
            // A format kind with no token of its own still leaves one, so an unexpected object
            // makes the comparison fail instead of slipping through.
            default:
                out << "format";
                break;
            }
        } else if (auto* text = dynamic_cast<THuxText*>(object)) {
            out << "text:" + QString::fromStdString(text->Text);
        } else {
            out << "object";
        }
    }
    return out;
}

// Counts the progress calls a document build makes. The object installs itself as the shell hooks
// while it lives and puts the previous hooks back when it goes, so nested hooks have to be
// destroyed in reverse order of creation.
class TProgressCount : public TShellHooks
{
public:
    TProgressCount() : m_previous(SetShellHooks(this)) {}
    ~TProgressCount() override { SetShellHooks(m_previous); }
    void ProgressStart(int Max) override { Starts << Max; }
    void ProgressStep() override { ++Steps; }
    void ProgressEnd() override { ++Ends; }
    QList<int> Starts;
    int Steps = 0;
    int Ends = 0;

private:
    TShellHooks* m_previous;
};

// Covers the filled and the empty cases at once: North has a two-line description and two
// components, one of them without text, while South has neither description nor components. BE1 is
// added before PC1 on purpose of order: AddComponent inserts sorted, and the expected documents
// list PC1 first.
std::unique_ptr<TEIA> TwoOptions()
{
    auto eia = std::make_unique<TEIA>();
    TOption* north = AddOption(*eia, "OP1", "North");
    north->Description = {"north bank", "second line"};
    AddComponent(*north, ctBE, "BE1", "Fish")->Description = {"salmon"};
    AddComponent(*north, ctPC, "PC1", "Water");
    AddOption(*eia, "OP2", "South");
    return eia;
}

} // namespace

class TestDescList : public QObject
{
    Q_OBJECT

private slots:
    void selectionDialog();
    void documentForChoices_data();
    void documentForChoices();
    void progressRunsThroughEveryOption();
    void showOpensDescriptionsWindowOrNothing();
};

void TestDescList::selectionDialog()
{
    auto eia = TwoOptions();
    TSelectDesc dialog(*eia);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select descriptions"));
    QCOMPARE(dialog.clOptions->count(), 2);
    QCOMPARE(dialog.clOptions->item(1)->text(), QStringLiteral("OP2 - South"));
    // State 1 is a checked entry, so the options start out chosen.
    QCOMPARE(dialog.clOptions->ItemState(0), 1);
    QVERIFY(dialog.cbOptionList->isChecked() && dialog.cbCompList->isChecked() &&
            dialog.cbOptionsDesc->isChecked());
    // Shown again (as after a box over it) it does not list the options twice.
    dialog.hide();
    dialog.show();
    QCOMPARE(dialog.clOptions->count(), 2);

    // The click lands 8 pixels from the left edge, on the box's mark. It unchecks the component
    // lists, which disables the group that depends on them; the Space key below checks the box
    // again and the group comes back.
    QTest::mouseClick(dialog.cbCompList, Qt::LeftButton, {},
                      QPoint(8, dialog.cbCompList->height() / 2));
    QVERIFY(!dialog.GroupBox->isEnabled());
    dialog.cbCompList->setFocus();
    QTest::keyClick(dialog.cbCompList, Qt::Key_Space);
    QVERIFY(dialog.GroupBox->isEnabled());

    // Space steps the current entry from 1 to 0. With row 0 turned off, Choice gives {false,
    // true}: one flag for each option, in list order.
    dialog.clOptions->setCurrentRow(0);
    dialog.clOptions->setFocus();
    QTest::keyClick(dialog.clOptions, Qt::Key_Space);
    const TDescriptionChoice choice = dialog.Choice();
    QCOMPARE(choice.Options, (std::vector<bool>{false, true}));
    QVERIFY(choice.ComponentLists);
    // Return inside the list has to accept the dialog just as its default button would.
    QTest::keyClick(dialog.clOptions, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// Each row gives three switches, one flag per option, and the token list Shape must return. The
// lists are put together from shared pieces so that a row shows which sections its switches bring
// in.
void TestDescList::documentForChoices_data()
{
    QTest::addColumn<bool>("optionList");
    QTest::addColumn<bool>("componentLists");
    QTest::addColumn<bool>("names");
    QTest::addColumn<QList<bool>>("options");
    QTest::addColumn<QStringList>("shape");
    // One begin/end block per option: bold title, plain description lines, then a line holding a
    // single space. South has no description, so its block goes straight from "font:10" to that
    // line.
    const QStringList optionList = {
        "begin",  "font:14b", "text:North", "font:10",  "text:north bank", "text:second line",
        "text: ", "end",      "begin",      "font:14b", "text:South",      "font:10",
        "text: ", "end"};
    // The component section of North without its heading: a block for each component in sorted
    // order, then a page break that closes the option.
    const QStringList north = {
        "begin",    "font:10b",        "text:PC1 - Water", "font:10",     "text: ", "end", "begin",
        "font:10b", "text:BE1 - Fish", "font:10",          "text:salmon", "text: ", "end", "page"};
    // An option without components still gets its heading and its page break when names are
    // wanted.
    const QStringList southNamed = {"font:14b", "text:South", "font:10", "text: ", "page"};
    QTest::newRow("everything") << true << true << true << QList<bool>{true, true}
                                << QStringList{"margin"} + optionList +
                                       QStringList{"page", "font:14b", "text:North", "font:10",
                                                   "text: "} +
                                       north + southNamed;
    // Names alone bring in nothing: with both lists off, just the margin setting is left.
    QTest::newRow("nothing") << false << false << true << QList<bool>{true, true}
                             << QStringList{"margin"};
    QTest::newRow("option list only")
        << true << false << true << QList<bool>{true, true} << QStringList{"margin"} + optionList;
    QTest::newRow("no names, first option")
        << false << true << false << QList<bool>{true, false} << QStringList{"margin"} + north;
    QTest::newRow("no option checked")
        << false << true << true << QList<bool>{false, false} << QStringList{"margin"};
}

void TestDescList::documentForChoices()
{
    QFETCH(bool, optionList);
    QFETCH(bool, componentLists);
    QFETCH(bool, names);
    QFETCH(QList<bool>, options);
    QFETCH(QStringList, shape);
    auto eia = TwoOptions();
    TDescriptionChoice choice;
    choice.OptionList = optionList;
    choice.ComponentLists = componentLists;
    choice.OptionNames = names;
    choice.Options.assign(options.begin(), options.end());
    const std::unique_ptr<THuxContents> document =
        DescriptionListDocument(*eia, choice, "/x/dam.orn");
    QCOMPARE(Shape(*document), shape);
    QCOMPARE(document->PageHeader, TStringList{"ORNA - Orna Scoring Method"});
}

// Both options are unchecked, yet progress starts with 2 and takes 2 steps: it counts the options
// of the assessment, not the chosen ones. Without component lists the second build reports no
// progress, so Starts keeps its single entry.
void TestDescList::progressRunsThroughEveryOption()
{
    auto eia = TwoOptions();
    TProgressCount progress;
    TDescriptionChoice choice;
    choice.Options = {false, false};
    DescriptionListDocument(*eia, choice, {});
    QCOMPARE(progress.Starts, QList<int>{2});
    QCOMPARE(progress.Steps, 2);
    QCOMPARE(progress.Ends, 1);
    choice.ComponentLists = false;
    DescriptionListDocument(*eia, choice, {});
    QCOMPARE(progress.Starts.size(), 1);
}

void TestDescList::showOpensDescriptionsWindowOrNothing()
{
    THelpRecorder windows;
    auto eia = TwoOptions();
    TModalScript script;
    // The step has to be queued before the call, because ShowDescriptionList does not return until
    // its dialog has closed. Cancelling gives a null form and registers no window.
    script.On<TSelectDesc>([](TSelectDesc& d) { QTest::mouseClick(d.btnCancel, Qt::LeftButton); });
    QVERIFY(!ShowDescriptionList(*eia, {}, nullptr));
    QVERIFY(windows.Registered.isEmpty());

    script.On<TSelectDesc>([](TSelectDesc& d) { QTest::mouseClick(d.btnFinish, Qt::LeftButton); });
    QWidget owner;
    THuxBrowseForm* form = ShowDescriptionList(*eia, {}, &owner);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Descriptions"));
    QCOMPARE(windows.Registered, QStringList{"Descriptions"});
    // Done shows that both steps ran, and an empty Stuck that no dialog had to be closed by the
    // script's time limit.
    QVERIFY(script.Done() && script.Stuck.isEmpty());
    form->close();
}

QTEST_MAIN(TestDescList)
#include "test_desclist.moc"
