#include "dialogs/pagedlg.h"

#include "browse/browser.h"
#include "model/cp1252.h"
#include "platform/prompt.h"
#include "platform/text.h"

#include <QSpacerItem>
#include <QBoxLayout>
#include <QLabel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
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
    return !Character.isSurrogate() && UnicodeToCp1252(Character.unicode()) >= 0;
}
} // namespace

void ShowHelpContext(int Context)
{
    WindowListHooks().ShowHelp(Context);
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
    PageResult = Result;
    done(Result);
}

void TPageDialog::done(int)
{
    Store();
    QDialog::done(PageResult);
}

void TPageDialog::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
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

QString SingleByteRefusal(QChar Character)
{
    const QString shown =
        Character.isPrint() && !Character.isSurrogate() ? QString(Character) : QString();
    const QString code =
        QStringLiteral("U+%1").arg(Character.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return shown.isEmpty()
               ? QStringLiteral("The character %1 cannot be stored in an ORNA file and was "
                                "not entered.")
                     .arg(code)
               : QStringLiteral("The character \"%1\" (%2) cannot be stored in an ORNA file "
                                "and was not entered.")
                     .arg(shown, code);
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

void GuardSingleByte(QLineEdit* Edit)
{
    QObject::connect(Edit, &QLineEdit::textChanged, Edit, [Edit](const QString& Text) {
        qsizetype bad = -1;
        QString kept;
        kept.reserve(Text.size());
        int cursor = Edit->cursorPosition();
        for (qsizetype i = 0; i < Text.size(); ++i) {
            if (Encodable(Text[i])) {
                kept += Text[i];
            } else {
                if (bad < 0) {
                    bad = i;
                }
                if (i < cursor) {
                    --cursor;
                }
            }
        }
        if (bad < 0) {
            return;
        }
        const QChar refused = Text[bad];
        {
            const QSignalBlocker block(Edit);
            Edit->setText(kept);
            Edit->setCursorPosition(cursor);
        }
        // Said after the key or paste has been handled, not from inside it.
        QPointer<QLineEdit> guard(Edit);
        QMetaObject::invokeMethod(
            Edit,
            [guard, refused] {
                if (guard) {
                    Prompts().Error(guard->window(), SingleByteRefusal(refused));
                }
                if (guard) {
                    guard->setFocus();
                }
            },
            Qt::QueuedConnection);
    });
}

namespace
{
bool IsLineBreak(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

/// Takes every character the code page cannot hold out of the memo; the first one, if any.
bool CleanMemo(QPlainTextEdit& Memo, QChar& Refused)
{
    QTextDocument* document = Memo.document();
    QTextCursor cursor(document);
    bool found = false;
    cursor.beginEditBlock();
    for (int at = document->characterCount() - 1; at >= 0; --at) {
        const QChar c = document->characterAt(at);
        if (IsLineBreak(c) || c.isNull() || Encodable(c)) {
            continue;
        }
        Refused = c;
        found = true;
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    return found;
}
} // namespace

void GuardSingleByte(QPlainTextEdit* Memo)
{
    QTextDocument* document = Memo->document();
    // Only what was just typed or pasted is looked at, so long descriptions stay quick;
    // the document is changed afterwards, not from inside its own change signal.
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
                                 QChar refused;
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
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                key->modifiers() == Qt::NoModifier && m_list->currentItem() &&
                m_list->currentItem()->isSelected()) {
                m_action();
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
    List->installEventFilter(new TEnterFilter(List, std::move(Action)));
}

QString EntryText(std::string_view Code, std::string_view Title)
{
    return ToQString(Code) + QStringLiteral(": ") + ToQString(Title);
}

} // namespace orna
