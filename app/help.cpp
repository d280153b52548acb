/*
 * Reads the help file into a map of topics by context number, turns a topic into HTML and shows it
 * in a window with a searchable list. List clicks, links and Enter in the search field lead to
 * ShowTopic, which records the topic in m_current, brings the list into line and calls Present.
 * Present hands the window to the modal dialog on top, if there is one, and places and raises it.
 * When such a dialog hides, eventFilter passes the window on, so that it does not stay the child
 * of a closed dialog.
 */
#include "app/help.h"

#include "app/icons.h"
#include "app/ornaglob.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace orna
{

namespace
{

// Held in the code, so that this topic can be read even when the help file cannot.
THelpTopic HelpOnHelpTopic()
{
    return {QStringLiteral("How to use help"),
            QStringLiteral(
                "The help window shows one topic at a time. The list on the left names every "
                "topic; click one to read it.\n\n"
                "To find a topic, type a word or the start of a word in the search field above "
                "the list: the list keeps the topics whose title or text contains it. Clear the "
                "field to see all topics again.\n\n"
                "Underlined words lead to other topics. The Help button of a dialog opens the "
                "topic about that dialog.\n\n[[100|Contents]]")};
}

/// The window manager's frame around Window's client area; none until it is framed.
QMargins FrameMargins(const QWidget& Window)
{
    const QRect frame = Window.frameGeometry();
    const QRect client = Window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

} // namespace

bool ReadHelpFile(const QString& Path, std::map<int, THelpTopic>& Topics)
{
    // Cleared before the file is opened, so a failed read leaves an empty map and not the topics
    // of an earlier one.
    Topics.clear();
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return false;
    }
    // A line "@100 Contents" gives context 100 and the title "Contents". The title may be empty.
    static const QRegularExpression header(QStringLiteral("^@(\\d+)\\s*(.*)$"));
    // Points into the map. It stays good while topics are added, because a std::map does not move
    // its entries.
    THelpTopic* topic = nullptr;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        if (line.startsWith(QLatin1Char(';'))) {
            continue;
        }
        const QRegularExpressionMatch match = header.match(line);
        bool ok = false;
        // A number too large for an int leaves ok false, and the line is then treated as ordinary
        // text of the current topic.
        const int context = match.hasMatch() ? match.captured(1).toInt(&ok) : 0;
        if (ok) {
            // A context that occurs twice keeps its one entry, and the later title and text
            // replace the earlier.
            topic = &Topics[context];
            topic->Title = match.captured(2).trimmed();
            topic->Text.clear();
            continue;
        }
        // Text before the first topic line belongs to no topic and is dropped.
        if (topic) {
            topic->Text += line + QLatin1Char('\n');
        }
    }
    return true;
}

QString HelpFilePath(const QString& ProgramDir)
{
    const QString name = QStringLiteral("ORNA.HLP");
    const QDir dir(ProgramDir);
    const QString beside = dir.filePath(name);
    if (!QFileInfo::exists(beside)) {
        const QString installed =
            QDir::cleanPath(dir.filePath(QStringLiteral(ORNA_INSTALLED_HELP_DIR "/") + name));
        if (QFileInfo::exists(installed)) {
            return installed;
        }
    }
    return beside;
}

// Works line by line with two pieces of state: paragraph gathers lines until a blank line or a
// list item ends it, and inList tells whether a list is open. A list item is a single line; the
// next line that is not an item closes the list.
QString HelpTopicHtml(const THelpTopic& Topic)
{
    static const QRegularExpression link(QStringLiteral("\\[\\[(\\d+)\\|([^\\]]*)\\]\\]"));
    auto inline_ = [](const QString& Text) {
        // Escaping comes before the links are made, or the new anchor tags would be escaped as
        // well. It leaves brackets and bars alone, so "[[100|Contents]]" is still found and
        // becomes a link to "topic:100".
        QString html = Text.toHtmlEscaped();
        return html.replace(link, QStringLiteral("<a href=\"topic:\\1\">\\2</a>"));
    };
    QString html = QStringLiteral("<h2>%1</h2>").arg(Topic.Title.toHtmlEscaped());
    QString paragraph;
    bool inList = false;
    auto flush = [&] {
        // Several blank lines in a row therefore make no empty paragraphs.
        if (!paragraph.isEmpty()) {
            html += QStringLiteral("<p>%1</p>").arg(inline_(paragraph.trimmed()));
            paragraph.clear();
        }
    };
    for (const QString& line : Topic.Text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("- "))) {
            flush();
            if (!inList) {
                html += QStringLiteral("<ul>");
                inList = true;
            }
            html += QStringLiteral("<li>%1</li>").arg(inline_(trimmed.mid(2)));
            continue;
        }
        if (inList) {
            html += QStringLiteral("</ul>");
            inList = false;
        }
        if (trimmed.isEmpty()) {
            flush();
        } else {
            paragraph += trimmed + QLatin1Char(' ');
        }
    }
    // Text need not end with a blank line. At most one of the two is pending here, since an item
    // flushes the paragraph and a plain line closes the list.
    flush();
    if (inList) {
        html += QStringLiteral("</ul>");
    }
    return html;
}

THelpWindow::THelpWindow(const QString& HelpFile, QWidget* Parent)
    : QWidget(Parent, Qt::Window), m_home(Parent), m_file(HelpFile)
{
    setWindowTitle(QStringLiteral("ORNA Help"));
    setWindowIcon(AppIcon());
    m_fileRead = ReadHelpFile(HelpFile, m_topics);
    // Set after the read, which clears the map; it also takes the place of a topic 0 in the file.
    m_topics[HelpOnHelpContext] = HelpOnHelpTopic();

    SearchEdit = new QLineEdit(this);
    SearchEdit->setPlaceholderText(QStringLiteral("A word or the start of one"));
    SearchEdit->setClearButtonEnabled(true);
    TopicList = new QListWidget(this);
    Browser = new QTextBrowser(this);
    // The browser would otherwise try to load "topic:100" as a document. With this off it only
    // reports the click, which is handled below.
    Browser->setOpenLinks(false);
    Browser->document()->setDocumentMargin(14);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("&Search:"), left));
    leftLayout->addWidget(SearchEdit);
    leftLayout->addWidget(TopicList);
    // Relies on the label being the first item of the layout. As its buddy, the search field gets
    // the focus from the label's shortcut.
    qobject_cast<QLabel*>(leftLayout->itemAt(0)->widget())->setBuddy(SearchEdit);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(Browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 560});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(splitter);
    resize(820, 560);

    connect(SearchEdit, &QLineEdit::textChanged, this, &THelpWindow::Filter);
    connect(SearchEdit, &QLineEdit::returnPressed, this, &THelpWindow::ShowFirstFound);
    connect(TopicList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* Item) {
        // Item is null when the list is left without a current entry.
        if (Item) {
            ShowTopic(Item->data(Qt::UserRole).toInt());
        }
    });
    connect(Browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& Url) {
        if (Url.scheme() == QLatin1String("topic")) {
            ShowTopic(Url.path().toInt());
        }
    });
    Filter({});
}

void THelpWindow::Filter(const QString& Key)
{
    // Clearing and refilling the list changes its current entry, which would otherwise call
    // ShowTopic while the user is still typing.
    const QSignalBlocker block(TopicList);
    TopicList->clear();
    for (const auto& [context, topic] : m_topics) {
        // The window's own topic is found by its title only. Its text speaks of topics, words and
        // searching, and would turn up for keys that are not about it.
        if (context == HelpOnHelpContext && !Key.isEmpty() &&
            !topic.Title.contains(Key, Qt::CaseInsensitive)) {
            continue;
        }
        if (Key.isEmpty() || topic.Title.contains(Key, Qt::CaseInsensitive) ||
            topic.Text.contains(Key, Qt::CaseInsensitive)) {
            auto* item = new QListWidgetItem(topic.Title, TopicList);
            item->setData(Qt::UserRole, context);
            // The topic on show stays marked if it passes the filter; otherwise the list has no
            // current entry.
            if (context == m_current) {
                TopicList->setCurrentItem(item);
            }
        }
    }
}

bool THelpWindow::ShowTopic(int Context)
{
    const auto it = m_topics.find(Context);
    if (it == m_topics.end()) {
        Browser->setHtml(
            m_fileRead
                ? QStringLiteral("<h2>Topic not found</h2><p>The help file has no topic %1.</p>")
                      .arg(Context)
                : QStringLiteral("<h2>No help file</h2><p>The help file %1 cannot be read.</p>")
                      .arg(m_file.toHtmlEscaped()));
        // With no topic on show, a later Filter marks nothing in the list. The window still comes
        // up, so that the notice is seen.
        m_current = -1;
        Present();
        return false;
    }
    m_current = Context;
    Browser->setHtml(HelpTopicHtml(it->second));
    // Without this, marking the entry would call ShowTopic again through currentItemChanged.
    const QSignalBlocker block(TopicList);
    TopicList->setCurrentRow(-1);
    for (int i = 0; i < TopicList->count(); ++i) {
        if (TopicList->item(i)->data(Qt::UserRole).toInt() == Context) {
            TopicList->setCurrentRow(i);
        }
    }
    if (TopicList->currentRow() < 0) {
        // A topic the search has left out: the search goes, so that the list holds the
        // topic shown. A list without a current entry would make one of its first on the
        // next focus, and show that topic instead.
        {
            const QSignalBlocker quiet(SearchEdit);
            SearchEdit->clear();
        }
        // Marks the right entry by m_current, which therefore has to be set before this point.
        Filter({});
    }
    Present();
    return true;
}

void THelpWindow::ShowSearch(const QString& Key)
{
    SearchEdit->setText(Key);
    // Setting the same text again sends no textChanged, so the list is filtered here in any case.
    Filter(Key);
    Present();
    SearchEdit->setFocus();
}

void THelpWindow::ShowHelpOnHelp()
{
    ShowTopic(HelpOnHelpContext);
}

void THelpWindow::ShowFirstFound()
{
    // A topic named by the key before one that only mentions it.
    QListWidgetItem* first = TopicList->count() > 0 ? TopicList->item(0) : nullptr;
    const QString key = SearchEdit->text().trimmed();
    // With an empty key the loop does not run and the first entry in the list is taken; with an
    // empty list nothing is shown.
    for (int i = 0; i < TopicList->count() && !key.isEmpty(); ++i) {
        if (TopicList->item(i)->text().contains(key, Qt::CaseInsensitive)) {
            first = TopicList->item(i);
            break;
        }
    }
    if (first) {
        ShowTopic(first->data(Qt::UserRole).toInt());
    }
}

void THelpWindow::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(Event);
}

void THelpWindow::Present()
{
    // A modal dialog blocks every window but its own.
    QWidget* modal = QApplication::activeModalWidget();
    Adopt(modal && modal != this ? modal : m_home.data());
    // Placed while hidden, the window is mapped where it belongs; placed once shown, it
    // would be mapped where the window manager puts it and move after, late.
    if (!isVisible()) {
        PlaceOnScreen();
    }
    show();
    // Set anew each time the window is presented; event() uses it up at the next activation, so
    // later activations do not move the window.
    m_fitWhenFramed = true;
    raise();
    activateWindow();
}

bool THelpWindow::event(QEvent* Event)
{
    // By its activation the window manager has framed the window: the frame, now known,
    // goes on the screen too.
    if (Event->type() == QEvent::WindowActivate && m_fitWhenFramed) {
        m_fitWhenFramed = false;
        PlaceOnScreen();
    }
    return QWidget::event(Event);
}

void THelpWindow::Adopt(QWidget* Owner)
{
    QWidget* old = parentWidget();
    if (old == Owner) {
        return;
    }
    // The event filter is only ever put on a borrowed dialog, not on the home window, so only
    // there is it removed.
    if (old && old != m_home) {
        old->removeEventFilter(this);
    }
    // Place and visibility are read first, because setParent hides the window and may move it. The
    // flags are passed on to keep it a window of its own and not a widget inside Owner.
    const QRect place = geometry();
    const bool shown = isVisible();
    setParent(Owner, windowFlags());
    // Before the first placing there is no position worth keeping; PlaceOnScreen chooses one.
    if (m_placed) {
        setGeometry(place);
    }
    if (Owner && Owner != m_home) {
        Owner->installEventFilter(this);
    }
    if (shown) {
        show();
    }
}

bool THelpWindow::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == parentWidget() && Watched != m_home && Event->type() == QEvent::Hide) {
        // The dialog goes: the window passes to the modal dialog under it, or home.
        QWidget* next = m_home;
        // Climbs the chain of owners to the nearest window that is modal and still visible. If
        // dialog B was opened from dialog A and B hides, A takes the window; if no such dialog is
        // left, it goes home.
        for (QWidget* w = parentWidget()->parentWidget(); w; w = w->window()->parentWidget()) {
            if (w->window()->isModal() && w->window()->isVisible()) {
                next = w->window();
                break;
            }
        }
        Adopt(next);
    }
    return QWidget::eventFilter(Watched, Event);
}

void THelpWindow::PlaceOnScreen()
{
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* screen = owner ? owner->screen() : this->screen();
    if (!screen) {
        return;
    }
    // The frame is known once the window manager has framed the window; until then the
    // owner's frame, from the same window manager, stands for it, so that the title bar
    // is on the screen from the first show.
    QMargins margins = FrameMargins(*this);
    if (margins.isNull() && owner) {
        margins = FrameMargins(*owner);
    }
    // The fitting is done on the rectangle with its frame, and the margins come off again before
    // setGeometry, which takes the client area. With a title bar of 30 and borders of 4, a client
    // area of 820 by 560 is fitted as 828 by 594.
    const QRect frame = geometry().marginsAdded(margins);
    QRect place = frame;
    // Centred only the first time; later calls start from where the window is, so a place the user
    // chose is kept if it fits the screen.
    if (!m_placed && owner) {
        place.moveCenter(owner->frameGeometry().center());
    }
    m_placed = true;
    place = FitWithin(place, screen->availableGeometry());
    if (place != frame) {
        setGeometry(place.marginsRemoved(margins));
    }
}

} // namespace orna
