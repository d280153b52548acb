/*
 * Gives the page dialogs their common life cycle, their bars and grids, and text fields limited to
 * what Windows-1252 can hold. The first show runs Prepare and queues Activated; buttons close
 * through Leave and Escape through reject, and both end in done, which calls Store while the
 * dialog is still up. Typed text is filtered before it reaches a field, while pasted or dropped
 * text is let in, noticed through a change signal and then cleaned. ModelText and MemoLines turn
 * field contents back into model strings and count on that filtering.
 */
#include "dialogs/pagedlg.h"

#include "browse/browser.h"
#include "model/cp1252.h"
#include "platform/prompt.h"
#include "platform/text.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace orna
{

namespace
{
bool Encodable(QChar Character)
{
    // Half of a surrogate pair is refused before the lookup: no character beyond 16 bits is in the
    // code page.
    return !Character.isSurrogate() && UnicodeToCp1252(Character.unicode()) >= 0;
}
} // namespace

void ShowHelpContext(int Context)
{
    WindowListHooks().ShowHelp(Context);
}

QString DiscardWorkQuestion()
{
    return QStringLiteral("Pressing cancel will discard you work. Do you want to continue ?");
}

// TPageDialog

TPageDialog::TPageDialog(TEIA& EIA, int HelpContext, int Width, int Height, QWidget* Parent)
    : QDialog(Parent), m_eia(EIA), m_helpContext(HelpContext)
{
    setFixedSize(Width, Height);
    setModal(true);
}

void TPageDialog::Help()
{
    if (m_helpContext > 0) {
        ShowHelpContext(m_helpContext);
    }
}

void TPageDialog::Leave(int Result)
{
    // Set first, because done ignores its argument and returns PageResult.
    PageResult = Result;
    done(Result);
}

void TPageDialog::done(int)
{
    // Store must come before QDialog::done, which hides the dialog and ends exec(). An accept() or
    // done(n) also ends up here and reports PageResult, which is resCancel unless something has
    // set it.
    Store();
    QDialog::done(PageResult);
}

void TPageDialog::reject()
{
    // One key, or a click on the frame, must not throw away what was typed unasked.
    if (!WizardMode && HoldsChanges() && !Prompts().Confirm(this, DiscardWorkQuestion(), true)) {
        return;
    }
    Leave(resCancel);
}

void TPageDialog::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Qt can send more than one show event, and without this flag a second show would refill the
    // fields over the user's input. It also means one object serves one opening: shown again, it
    // is neither refilled nor activated.
    if (m_prepared) {
        return;
    }
    m_prepared = true;
    PageResult = resCancel;
    Prepare();
    // Activation comes once the dialog's own event loop runs, so that what it opens
    // (an editor, say) stands above this dialog.
    QMetaObject::invokeMethod(
        this, [this] { Activated(); }, Qt::QueuedConnection);
}

void TPageDialog::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_F1 && Event->modifiers() == Qt::NoModifier) {
        Help();
        return;
    }
    QDialog::keyPressEvent(Event);
}

// The bars

QPushButton* MakeButton(const QString& Text, const char* Name, QWidget* Parent)
{
    auto* button = new QPushButton(Text, Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setMinimumSize(75, 25);
    return button;
}

QWidget* MakeButtonBar(QWidget* Parent, const QList<QPushButton*>& Left, QPushButton* Right)
{
    auto* bar = new QWidget(Parent);
    bar->setObjectName(QStringLiteral("BottomBar"));
    // The layout margins of 8 above and 9 below leave 25 of the 42 pixels, the minimum height
    // MakeButton gives.
    bar->setFixedHeight(42);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(10, 8, 10, 9);
    layout->setSpacing(8);
    for (QPushButton* button : Left) {
        button->setParent(bar);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    if (Right) {
        Right->setParent(bar);
        layout->addWidget(Right);
    }
    return bar;
}

// Single-byte fields

namespace
{
bool IsLineBreak(QChar c)
{
    // The raw text of a QTextDocument uses these two between paragraphs and lines. Neither is in
    // Windows-1252, so without this exception cleaning a memo would join its lines.
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

/// Text less what the code page cannot hold; the characters taken out go to Refused.
QString KeepEncodable(const QString& Text, QString* Refused = nullptr)
{
    QString kept;
    kept.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (Encodable(c) || IsLineBreak(c)) {
            kept += c;
            continue;
        }
        // A character beyond the 16-bit range is refused whole, both its halves.
        const bool pair =
            c.isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate();
        // For "a", U+1F600, "b" the result is "ab" and Refused gains the pair as one entry; a lone
        // half is refused by itself.
        const QString one = pair ? Text.mid(i, 2) : QString(c);
        if (Refused && !Refused->contains(one)) {
            *Refused += one;
        }
        i += pair ? 1 : 0;
    }
    return kept;
}

/// The main window the field's dialogs were opened from, if any.
QWidget* MainWindowOf(QWidget* Field)
{
    QWidget* top = nullptr;
    for (QWidget* w = Field; w; w = w->parentWidget()) {
        if (w->inherits("QMainWindow")) {
            // No early exit, so the outermost main window wins.
            top = w;
        }
    }
    return top;
}

/// A typed character is refused where it was typed: a beep and a line in the status bar,
/// no box that would take the keys typed after it.
void RefuseTyped(QWidget* Field, const QString& Refused)
{
    QApplication::beep();
    if (QWidget* main = MainWindowOf(Field)) {
        QStatusTipEvent tip(SingleByteRefusal(Refused));
        // QMainWindow shows a status tip in its status bar. Delivery is immediate, so an event on
        // the stack is enough.
        QCoreApplication::sendEvent(main, &tip);
    }
}

/// Lets through what a key or an input method types, less what the file cannot hold.
class TTypingGuard : public QObject
{
public:
    // Being a child of the field, the filter is deleted with it.
    explicit TTypingGuard(QWidget* Field) : QObject(Field), m_field(Field)
    {
        Field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched != m_field) {
            return false;
        }
        QString refused;
        if (Event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(Event);
            const QString kept = KeepEncodable(key->text(), &refused);
            if (refused.isEmpty()) {
                return false;
            }
            // What is left of a mixed text goes in as a key event of its own. That event passes
            // through this filter too, but nothing in it is refused, so the recursion ends there.
            if (!kept.isEmpty()) {
                QKeyEvent rest(QEvent::KeyPress, 0, key->modifiers(), kept, key->isAutoRepeat());
                QCoreApplication::sendEvent(m_field, &rest);
            }
        } else if (Event->type() == QEvent::InputMethod) {
            auto* input = static_cast<QInputMethodEvent*>(Event);
            const QString kept = KeepEncodable(input->commitString(), &refused);
            if (refused.isEmpty()) {
                return false;
            }
            // Sent even when nothing is kept, since the field still needs the new preedit text and
            // the replacement range to carry on its composition.
            QInputMethodEvent rest(input->preeditString(), input->attributes());
            rest.setCommitString(kept, input->replacementStart(), input->replacementLength());
            QCoreApplication::sendEvent(m_field, &rest);
        } else {
            return false;
        }
        RefuseTyped(m_field, refused);
        return true;
    }

private:
    QWidget* m_field;
};
} // namespace

QString SingleByteRefusal(const QString& Characters)
{
    QStringList named;
    // UCS-4 makes a surrogate pair count as one character. Characters must not be empty, as
    // named.last() below needs an entry.
    const QList<uint> codes = Characters.toUcs4();
    constexpr qsizetype shown = 5;
    for (qsizetype i = 0; i < codes.size() && i < shown; ++i) {
        const uint code = codes[i];
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        const QString number = QStringLiteral("U+%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
        const bool printable = QChar::isPrint(static_cast<char32_t>(code));
        named << (printable ? QStringLiteral("\"%1\" (%2)").arg(character, number) : number);
    }
    if (named.size() == 1) {
        return QStringLiteral("The character %1 cannot be stored in an ORNA file and was not "
                              "entered.")
            .arg(named.first());
    }
    // The last named entry is held back for the closing words: three characters read "A, B and C",
    // seven read "A, B, C, D, E and 2 more".
    QString list = named.mid(0, named.size() - 1).join(QStringLiteral(", "));
    list += codes.size() > shown
                ? QStringLiteral(", %1 and %2 more").arg(named.last()).arg(codes.size() - shown)
                : QStringLiteral(" and %1").arg(named.last());
    return QStringLiteral("The characters %1 cannot be stored in an ORNA file and were not "
                          "entered.")
        .arg(list);
}

void MakeDescriptionFields(QWidget* Parent, QLineEdit*& Title, QLineEdit*& Code,
                           QPlainTextEdit*& Description)
{
    Title = new QLineEdit(Parent);
    Title->setObjectName(QStringLiteral("edTitle"));
    Title->setMaxLength(static_cast<int>(TTitle::MaxLength));
    Code = new QLineEdit(Parent);
    Code->setObjectName(QStringLiteral("edCode"));
    Code->setMaxLength(static_cast<int>(TCode::MaxLength));
    Description = new QPlainTextEdit(Parent);
    Description->setObjectName(QStringLiteral("mmDescription"));
    Description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Description->setTabChangesFocus(true);
    GuardSingleByte(Title);
    GuardSingleByte(Code);
    GuardSingleByte(Description);
}

QGridLayout* TitleCodeGrid(QWidget* Parent, const QString& TitleText, QLineEdit* Title,
                           const QString& CodeText, QLineEdit* Code)
{
    auto* fields = new QGridLayout;
    fields->setContentsMargins(8, 6, 8, 4);
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(3);
    fields->addWidget(FieldLabel(TitleText, Title, Parent), 0, 0);
    fields->addWidget(FieldLabel(CodeText, Code, Parent), 0, 1);
    fields->addWidget(Title, 1, 0);
    fields->addWidget(Code, 1, 1);
    // Rows 3 and 4 are left to AddDescriptionRows, so the row numbers of the two functions must be
    // changed together.
    fields->addItem(new QSpacerItem(0, 6), 2, 0);
    return fields;
}

void AddDescriptionRows(QGridLayout* Fields, const QString& Text, QPlainTextEdit* Description,
                        QWidget* Parent, int ColumnSpan)
{
    Fields->addWidget(FieldLabel(Text, Description, Parent), 3, 0, 1, ColumnSpan);
    Fields->addWidget(Description, 4, 0, 1, ColumnSpan);
    Fields->setColumnStretch(0, 4);
    Fields->setColumnStretch(1, 1);
    Fields->setRowStretch(4, 1);
}

QLabel* FieldLabel(const QString& Text, QWidget* Buddy, QWidget* Parent)
{
    auto* label = new QLabel(Text, Parent);
    label->setBuddy(Buddy);
    return label;
}

void StackPage(QWidget* Page, QWidget* ToolBar, QLayout* Fields, QWidget* Bar)
{
    auto* layout = new QVBoxLayout(Page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    layout->addLayout(Fields, 1);
    layout->addWidget(Bar);
}

TFieldsShown FieldsShown(const QLineEdit& Title, const QLineEdit& Code,
                         const QPlainTextEdit& Description)
{
    // Raw text, as in MemoLines, so swapping a blank for a non-breaking space counts as a change.
    return {Title.text(), Code.text(), Description.document()->toRawText()};
}

void GuardSingleByte(QLineEdit* Edit)
{
    new TTypingGuard(Edit);
    // What arrives otherwise (a paste, a drop) is cleaned as a whole, with one box.
    QObject::connect(Edit, &QLineEdit::textChanged, Edit, [Edit](const QString& Text) {
        QString refused;
        // The cursor goes where the cleaned text before it ends: "a", U+03B1, "b" with the cursor
        // at 3 becomes "ab" with the cursor at 2.
        const QString before = Text.left(Edit->cursorPosition());
        const QString kept = KeepEncodable(Text, &refused);
        if (refused.isEmpty()) {
            return;
        }
        {
            // Otherwise setText would emit textChanged and enter this handler again. Other
            // listeners miss this change too.
            const QSignalBlocker block(Edit);
            Edit->setText(kept);
            Edit->setCursorPosition(static_cast<int>(KeepEncodable(before).size()));
        }
        // Said after the paste has been handled, not from inside it.
        QPointer<QLineEdit> guard(Edit);
        QMetaObject::invokeMethod(
            Edit,
            [guard, refused] {
                if (guard) {
                    Prompts().Error(guard->window(), SingleByteRefusal(refused));
                }
                // Asked again because the field may have been destroyed while the message was up.
                if (guard) {
                    guard->setFocus();
                }
            },
            Qt::QueuedConnection);
    });
}

namespace
{
/// Takes every character the code page cannot hold out of the memo; false when none was.
bool CleanMemo(QPlainTextEdit& Memo, QString& Refused)
{
    QTextDocument* document = Memo.document();
    QTextCursor cursor(document);
    QString taken;
    // Makes all the removals one undo step.
    cursor.beginEditBlock();
    // From the end backwards, so that a removal does not shift positions still to be visited.
    // Prepending then restores the original order, which puts the halves of a surrogate pair back
    // together for KeepEncodable.
    for (int at = document->characterCount() - 1; at >= 0; --at) {
        const QChar c = document->characterAt(at);
        if (IsLineBreak(c) || c.isNull() || Encodable(c)) {
            continue;
        }
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        taken.prepend(c);
    }
    cursor.endEditBlock();
    // Called for Refused alone, where a repeated character is listed once; the returned text is
    // not needed.
    KeepEncodable(taken, &Refused);
    return !Refused.isEmpty();
}
} // namespace

void GuardSingleByte(QPlainTextEdit* Memo)
{
    new TTypingGuard(Memo);
    QTextDocument* document = Memo->document();
    // Only what was just pasted is looked at, so long descriptions stay quick; the
    // document is changed afterwards, not from inside its own change signal.
    QObject::connect(document, &QTextDocument::contentsChange, Memo,
                     [Memo, document](int Position, int, int Added) {
                         const int end = std::min(Position + Added, document->characterCount());
                         bool bad = false;
                         for (int at = Position; at < end && !bad; ++at) {
                             const QChar c = document->characterAt(at);
                             bad = !(IsLineBreak(c) || c.isNull() || Encodable(c));
                         }
                         if (!bad) {
                             return;
                         }
                         QPointer<QPlainTextEdit> guard(Memo);
                         QMetaObject::invokeMethod(
                             Memo,
                             [guard] {
                                 QString refused;
                                 // Several changes may each have queued a call before the first
                                 // one runs. That one cleans the whole memo, so the later ones get
                                 // false and show no further box.
                                 if (guard && CleanMemo(*guard, refused)) {
                                     Prompts().Error(guard->window(), SingleByteRefusal(refused));
                                 }
                             },
                             Qt::QueuedConnection);
                     });
}

QString FieldText(std::string_view Text)
{
    return ToQString(Text);
}

std::string ModelText(const QString& Text)
{
    std::string out;
    if (!FromQString(Text, out)) {
        // The guards keep such characters out of every field; this is only a last stop.
        out = FromQStringLossy(Text);
    }
    return out;
}

TStrings MemoLines(const QPlainTextEdit& Memo)
{
    TStrings lines;
    // The raw text keeps non-breaking spaces, which the plain-text form would turn into blanks.
    const QString text = Memo.document()->toRawText();
    if (text.isEmpty()) {
        return lines;
    }
    qsizetype start = 0;
    // Runs one past the last character to store the final line, and tests for the end before
    // reading text[i]. "ab", break, break, "c" gives "ab", "" and "c"; a break at the very end
    // gives a last empty line.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || IsLineBreak(text[i])) {
            lines.push_back(ModelText(text.mid(start, i - start)));
            start = i + 1;
        }
    }
    return lines;
}

void SetMemoLines(QPlainTextEdit& Memo, const TStrings& Lines)
{
    QStringList parts;
    parts.reserve(static_cast<qsizetype>(Lines.size()));
    for (const std::string& line : Lines) {
        parts << ToQString(line);
    }
    // A description of one empty line makes an empty memo, which MemoLines returns as no lines at
    // all.
    Memo.setPlainText(parts.join(QLatin1Char('\n')));
}

namespace
{
class TEnterFilter : public QObject
{
public:
    TEnterFilter(QListWidget* List, std::function<void()> Action)
        : QObject(List), m_list(List), m_action(std::move(Action))
    {
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == m_list && Event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(Event);
            // The current item need not be selected, and an action that works on the selection
            // would then do nothing while the key was swallowed. Such a key goes on to the list
            // instead.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                key->modifiers() == Qt::NoModifier && m_list->currentItem() &&
                m_list->currentItem()->isSelected()) {
                m_action();
                // Consumed, so QDialog does not press its default button as well.
                return true;
            }
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    QListWidget* m_list;
    std::function<void()> m_action;
};
} // namespace

void ActivateOnEnter(QListWidget* List, std::function<void()> Action)
{
    // The list owns the filter, so whatever Action captures must stay valid as long as the list
    // can receive keys.
    List->installEventFilter(new TEnterFilter(List, std::move(Action)));
}

QString EntryText(std::string_view Code, std::string_view Title)
{
    return ToQString(Code) + QStringLiteral(": ") + ToQString(Title);
}

} // namespace orna
