/*
 * Provides the tool bar above a description memo, the reading of text files into that memo and the
 * print preview of a description. The open button leads through LoadTextFile to ReadTextFileLines,
 * which checks and decodes the whole file before the memo is touched. Print goes to the callback
 * OnPrint, while PrintDescription builds a document with DescriptionDocument and previews it. The
 * paste button follows the clipboard through its change signal, and is checked again when the bar
 * is shown or its window becomes active.
 */
#include "dialogs/texttool.h"

#include "browse/contents.h"
#include "browse/huxprint.h"
#include "browse/table.h"
#include "dialogs/pagedlg.h"
#include "model/cp1252.h"
#include "platform/prompt.h"
#include "platform/text.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTextCursor>
#include <QToolButton>

namespace orna
{

namespace
{

// ToolIcon has one drawing for each value; a value without a case there would give a fully
// transparent icon.
enum TIconKind { ikPrint, ikOpen, ikCopy, ikPaste };

// Small drawn images, so the buttons look the same whatever icon theme is installed.
QIcon ToolIcon(TIconKind Kind)
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink(40, 40, 40);
    p.setPen(ink);
    switch (Kind) {
    case ikPrint:
        p.setBrush(Qt::white);
        // With a one pixel pen the outline is one pixel wider and higher than the size given: x 4
        // and width 7 cover columns 4 to 11. Shapes must allow for that to stay within the 16 by
        // 16 image.
        p.drawRect(4, 1, 7, 5);
        p.setBrush(QColor(170, 170, 170));
        p.drawRect(1, 6, 13, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 10, 7, 4);
        p.setPen(QColor(0, 140, 0));
        p.drawPoint(12, 8);
        break;
    case ikOpen:
        p.setBrush(QColor(230, 190, 80));
        p.drawRect(1, 4, 13, 9);
        p.drawRect(1, 2, 5, 2);
        p.setBrush(QColor(250, 220, 120));
        p.drawPolygon(QPolygon({{3, 7}, {15, 7}, {13, 13}, {1, 13}}));
        break;
    case ikCopy:
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 8, 10);
        p.drawRect(6, 4, 8, 10);
        p.drawLine(8, 7, 12, 7);
        p.drawLine(8, 9, 12, 9);
        p.drawLine(8, 11, 12, 11);
        break;
    case ikPaste:
        p.setBrush(QColor(190, 140, 80));
        p.drawRect(2, 2, 10, 12);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(5, 1, 4, 2);
        p.setBrush(Qt::white);
        p.drawRect(7, 6, 7, 9);
        p.drawLine(9, 9, 12, 9);
        p.drawLine(9, 11, 12, 11);
        break;
    }
    // Painting has to end before the pixmap is handed to the icon.
    p.end();
    QIcon icon(pixmap);
    // The disabled form of a drawn image is greyed out by the style.
    return icon;
}

// Tip appears beside the mouse pointer, Hint goes to a status bar; Name is the object name by
// which the button can be looked up. Parent owns the button.
QToolButton* ToolButton(TIconKind Kind, const QString& Tip, const QString& Hint, const char* Name,
                        QWidget* Parent)
{
    auto* button = new QToolButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setIcon(ToolIcon(Kind));
    button->setFixedSize(25, 25);
    button->setAutoRaise(true);
    button->setToolTip(Tip);
    button->setStatusTip(Hint);
    return button;
}

bool ClipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may offer no data object at all, and an empty text counts as no text.
    return data && data->hasText() && !data->text().isEmpty();
}

} // namespace

// Memo is not owned and is used whenever a button is clicked, so it must live as long as the tool
// bar can be used.
TTextToolBar::TTextToolBar(QPlainTextEdit* Memo, QWidget* Parent) : QWidget(Parent), m_memo(Memo)
{
    setObjectName(QStringLiteral("TextToolBar"));
    setFixedHeight(33);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    PrintButton = ToolButton(ikPrint, QStringLiteral("Print"), QStringLiteral("Print description"),
                             "btnPrint", this);
    OpenButton = ToolButton(ikOpen, QStringLiteral("Open txt file"),
                            QStringLiteral("Open txt file"), "btnOpenText", this);
    CopyButton = ToolButton(ikCopy, QStringLiteral("Copy to clipboard"),
                            QStringLiteral(" Copy marked section to clipboard"), "btnCopy", this);
    PasteButton = ToolButton(ikPaste, QStringLiteral("Paste from clipboard"),
                             QStringLiteral("Paste from clipboard"), "btnPaste", this);
    for (QToolButton* button : {PrintButton, OpenButton, CopyButton, PasteButton}) {
        layout->addWidget(button);
    }
    layout->addStretch(1);

    connect(PrintButton, &QToolButton::clicked, this, [this] {
        // OnPrint is looked up at the click, so the dialog may set it after building the bar;
        // while it is empty the button does nothing.
        if (OnPrint) {
            OnPrint();
        }
    });
    // window() is evaluated at the click, when the bar already sits in its dialog, so the file
    // dialog gets the right parent.
    connect(OpenButton, &QToolButton::clicked, this, [this] { LoadTextFile(window(), *m_memo); });
    connect(CopyButton, &QToolButton::clicked, m_memo, &QPlainTextEdit::copy);
    connect(PasteButton, &QToolButton::clicked, this, [this] {
        m_memo->paste();
        // The click may have moved the focus to the button; typing should go on in the memo.
        m_memo->setFocus();
    });
    // The clipboard outlives the bar. With the bar as receiver, the connection ends when the bar
    // is destroyed.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TTextToolBar::UpdatePaste);
    // The signal reports later changes only, so the first state is set here.
    UpdatePaste();
}

void TTextToolBar::UpdatePaste()
{
    PasteButton->setEnabled(ClipboardHasText());
}

void TTextToolBar::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    UpdatePaste();
    // The filter is installed here and not in the constructor, because the top-level window may
    // not be known until the bar is shown. Showing the bar again does no harm: Qt keeps a filter
    // object once per watched object.
    window()->installEventFilter(this);
}

bool TTextToolBar::eventFilter(QObject* Watched, QEvent* Event)
{
    // Another program may have changed the clipboard while the dialog was in the background.
    if (Watched == window() && Event->type() == QEvent::WindowActivate) {
        UpdatePaste();
    }
    // The activation is only observed, never consumed, so the window still handles it.
    return QWidget::eventFilter(Watched, Event);
}

// Text files

namespace
{

// True for bytes below 0x20 other than tab, line feed, carriage return, form feed and vertical
// tab. Bytes from 0x80 up pass, since they may be letters.
bool ControlByte(unsigned char b)
{
    return b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v';
}

// Splits at CR LF, LF or CR. A break ends a line instead of starting one, so "a\r\nb\n" gives "a"
// and "b" with no empty third line, while "a\n\nb" keeps its empty middle line. An empty text
// gives no lines.
QStringList SplitLines(const QString& Text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text[i];
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            lines << Text.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < n && Text[i + 1] == QLatin1Char('\n')) {
                // Skips the LF of a CR LF pair, which would otherwise count as a second break and
                // add an empty line.
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < n) {
        lines << Text.mid(start);
    }
    return lines;
}

QString FileLabel(const QString& Path)
{
    return QFileInfo(Path).fileName();
}

} // namespace

// Works in a fixed order: checks on the file, reading, checks on the bytes, decoding, then a check
// of each character. A refusal at any stage returns no lines; only a read error can return lines
// together with a failure status.
TTextFileLines ReadTextFileLines(const QString& Path, qint64 MaxBytes)
{
    TTextFileLines result;
    const QFileInfo info(Path);
    const QString name = FileLabel(Path);
    auto fail = [&](TTextFileLines::TStatus Status, const QString& Message) {
        result.Status = Status;
        result.Message = Message;
        result.Lines.clear();
        return result;
    };
    // Devices and pipes can block or never end; only plain files are read.
    if (!info.exists() || !info.isFile()) {
        return fail(TTextFileLines::tfNotRegular,
                    QStringLiteral("\"%1\" is not a file that can be read.").arg(name));
    }
    const QString tooLarge =
        QStringLiteral("The file \"%1\" is too large to add to a description (at most %2 KB).")
            .arg(name)
            .arg(MaxBytes / 1024);
    // Refuses a large file before it is opened. A file of exactly MaxBytes is accepted.
    if (info.size() > MaxBytes) {
        return fail(TTextFileLines::tfTooLarge, tooLarge);
    }
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(TTextFileLines::tfReadError,
                    QStringLiteral("Error reading \"%1\": %2").arg(name, file.errorString()));
    }
    QByteArray bytes;
    QString readError;
    while (true) {
        const QByteArray chunk = file.read(64 * 1024);
        // An empty chunk means either the end of the file or a failure; only the file's error
        // state tells them apart.
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                readError = file.errorString();
            }
            break;
        }
        bytes += chunk;
        // Checked again while reading, because the file can grow after its size was taken. This
        // also bounds the memory used to about one chunk over the limit.
        if (bytes.size() > MaxBytes) {
            return fail(TTextFileLines::tfTooLarge, tooLarge);
        }
    }
    if (!readError.isEmpty()) {
        // What was read before the error stays, up to the last complete line.
        const qsizetype lastBreak = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
        // The break itself is kept: "one\ntwo\nthr" has its last break at index 7 and is cut to 8
        // bytes, "one\ntwo\n". Without any break nothing is kept.
        bytes.truncate(lastBreak < 0 ? 0 : lastBreak + 1);
    }

    // Recognises the UTF-16 byte order marks. UTF-16 text without a mark is usually caught by the
    // scan below, as each ASCII character brings a NUL byte.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    // A DOS end-of-file mark ends the text.
    const qsizetype eof = bytes.indexOf('\x1A');
    if (eof >= 0) {
        // Has to come before the scan: 0x1A is itself a control byte, and whatever follows the
        // mark is not part of the text.
        bytes.truncate(eof);
    }
    bool binary = utf16;
    for (qsizetype i = 0; i < bytes.size() && !binary; ++i) {
        binary = ControlByte(static_cast<unsigned char>(bytes[i]));
    }
    if (binary) {
        return fail(TTextFileLines::tfNotText,
                    QStringLiteral("The file \"%1\" is not a plain text file of single-byte "
                                   "characters; it was not added to the description.")
                        .arg(name));
    }

    QString text;
    bool utf8 = false;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // The UTF-8 mark is removed for good, so it does not show up as characters even if the
        // rest turns out not to be UTF-8.
        bytes.remove(0, 3);
        utf8 = true;
    }
    bool wide = false;
    // Plain ASCII reads the same in both encodings, so decoding as UTF-8 is tried only when a byte
    // of 0x80 or more, or the mark, was found.
    for (char c : std::as_const(bytes)) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            wide = true;
            break;
        }
    }
    if (wide || utf8) {
        // Stateless makes a sequence cut off at the end an error instead of something kept for a
        // next call. A lone byte E9 at the end, "é" in Windows-1252, is thus not valid UTF-8, and
        // the text is read as Windows-1252 below.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString decoded = decoder.decode(bytes);
        if (!decoder.hasError()) {
            utf8 = true;
            text = std::move(decoded);
        } else {
            utf8 = false;
        }
    }
    if (!utf8) {
        // Windows-1252 holds every byte.
        text =
            ToQString(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }

    result.Lines = SplitLines(text);
    for (qsizetype line = 0; line < result.Lines.size(); ++line) {
        for (QChar c : std::as_const(result.Lines[line])) {
            // Characters above U+FFFF arrive as surrogate pairs and are refused by the first test;
            // the second refuses those without a Windows-1252 byte. A Greek alpha is reported as
            // U+03B1, padded to four digits.
            if (c.isSurrogate() || UnicodeToCp1252(c.unicode()) < 0) {
                return fail(TTextFileLines::tfBadCharacter,
                            QStringLiteral("Line %1 of the file \"%2\" holds a character "
                                           "(U+%3) that an ORNA file cannot store; the file was "
                                           "not added to the description.")
                                .arg(line + 1)
                                .arg(name)
                                .arg(QString::number(c.unicode(), 16)
                                         .toUpper()
                                         .rightJustified(4, QLatin1Char('0'))));
            }
        }
    }
    // Set last, so a refusal of the text already read takes precedence over the read error. The
    // lines stay in the result here.
    if (!readError.isEmpty()) {
        result.Status = TTextFileLines::tfReadError;
        result.Message = QStringLiteral("Error reading \"%1\": %2").arg(name, readError);
    }
    return result;
}

void LoadTextFile(QWidget* Parent, QPlainTextEdit& Memo)
{
    const QString path = Prompts().OpenFileName(Parent, QStringLiteral("Open txt file"),
                                                QStringLiteral("Textfiles (*.txt)"), QString());
    if (path.isEmpty()) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TTextFileLines read = ReadTextFileLines(path);
    // Lines are tested rather than Status, so that the lines read before an error are still added.
    if (!read.Lines.isEmpty()) {
        QString added = read.Lines.join(QLatin1Char('\n'));
        if (!Memo.document()->isEmpty()) {
            // Starts the added text on a line of its own: a memo with "a" and a file with "b" and
            // "c" insert "\nb\nc", giving three lines.
            added.prepend(QLatin1Char('\n'));
        }
        // A separate cursor appends at the end wherever the memo's own caret stands, and the
        // single insertText makes one undo step.
        QTextCursor cursor(Memo.document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(added);
    }
    // The wait cursor must be gone before the message box below waits for the user.
    QApplication::restoreOverrideCursor();
    if (read.Status != TTextFileLines::tfOk) {
        Prompts().Error(Parent, read.Message);
    }
}

// Print preview of a description

std::unique_ptr<THuxContents>
DescriptionDocument(const std::string& TitleLabel, const std::string& TitleText,
                    const std::string& CodeLabel, const TStrings& DescriptionLines,
                    const std::string& DescriptionLabel, const std::string& CodeText)
{
    const TFont bold("TimesNewRoman", 10, true);
    const TFont regular("TimesNewRoman", 10, false);
    auto document = std::make_unique<THuxContents>();
    // One heading row and one body row of two columns: the title goes into the heading, the code
    // into the row below, each with its label on the left.
    auto table = std::make_unique<THuxTable>(1, 2);
    table->HeadingCell(0)->AppendLine(TitleLabel + ":  ");
    // The typed title and code show as typed: markup would read an "&" as a token.
    table->HeadingCell(1)->SetPlainLines({TitleText});
    table->ReadCell(0, 0)->AppendLine(CodeLabel + ":  ");
    table->ReadCell(0, 1)->SetPlainLines({CodeText});
    for (THuxCell* cell : {table->HeadingCell(0), table->HeadingCell(1), table->ReadCell(0, 0),
                           table->ReadCell(0, 1)}) {
        cell->Borders = 0;
    }
    table->SetColAlignment(0, caLeft);
    table->SetColAlignment(1, caLeft);
    table->SetColFont(0, bold);
    table->SetColFont(1, regular);
    // The table must be complete by now, since the document takes it over and the pointer is null
    // afterwards.
    document->AddObject(std::move(table));
    // FontSet comes before the text it is meant for: the label is added in bold, then the
    // description lines in the regular font.
    document->FontSet(bold);
    document->AddText(DescriptionLabel + ":");
    document->FontSet(regular);
    for (const std::string& line : DescriptionLines) {
        document->AddText(line);
    }
    return document;
}

// The order of the arguments is uneven: DescriptionLines stands before its label and CodeText
// comes last. Swapped strings would still compile.
void PrintDescription(QWidget* Parent, const std::string& TitleLabel, const std::string& TitleText,
                      const std::string& CodeLabel, const TStrings& DescriptionLines,
                      const std::string& DescriptionLabel, const std::string& CodeText)
{
    const std::unique_ptr<THuxContents> document = DescriptionDocument(
        TitleLabel, TitleText, CodeLabel, DescriptionLines, DescriptionLabel, CodeText);
    THuxPrinter printer;
    // The printer gets a plain pointer while this function keeps ownership, so the document has to
    // exist until the preview returns.
    printer.Document = document.get();
    printer.PreviewContents(Parent);
}

} // namespace orna
