#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace orna
{

/// One topic of the help file.
struct THelpTopic {
    QString Title;
    QString Text; ///< the topic's lines as written in the file
};

/**
 * Reads the help file: every topic begins with a line "@<context> <title>" and runs to
 * the next such line; lines starting with ";" are comments. False when the file cannot
 * be read.
 */
bool ReadHelpFile(const QString& Path, std::map<int, THelpTopic>& Topics);

/**
 * Where the help file is for a program in ProgramDir: beside it in the build tree, or in
 * the installed tree's data folder relative to it. When neither exists, the path beside
 * the program, so that the help window names the file it misses.
 */
QString HelpFilePath(const QString& ProgramDir);

/// A topic's text as HTML: blank lines part paragraphs, "- " starts a list item,
/// "[[n|text]]" links to topic n.
QString HelpTopicHtml(const THelpTopic& Topic);

/**
 * The help window: the topics of "ORNA.HLP" with a search field and the list of topics
 * on the left and the topic on the right. Enter in the search field shows the first
 * topic found, one whose title holds the key before others; Escape closes the window. Opened while
 * a modal dialog is up, it belongs to that dialog until the dialog closes, so that the dialog does
 * not block it.
 */
class THelpWindow : public QWidget
{
    Q_OBJECT

public:
    /// The topic "How to use help" has this context; it is the window's own.
    static constexpr int HelpOnHelpContext = 0;

    explicit THelpWindow(const QString& HelpFile, QWidget* Parent = nullptr);

    /// Shows the topic of Context; false (with a notice in the window) when the file has none.
    bool ShowTopic(int Context);
    /// Lists the topics whose title or text contains Key (all for an empty key).
    void ShowSearch(const QString& Key);
    void ShowHelpOnHelp();

    int CurrentContext() const { return m_current; }
    const std::map<int, THelpTopic>& Topics() const { return m_topics; }
    bool FileRead() const { return m_fileRead; }

    QLineEdit* SearchEdit = nullptr;
    QListWidget* TopicList = nullptr;
    QTextBrowser* Browser = nullptr;

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void Filter(const QString& Key);
    void ShowFirstFound();
    void Present();
    /// Makes Owner the window's parent, keeping its place and whether it is shown.
    void Adopt(QWidget* Owner);
    /// Wholly on the screen of the window it belongs to; centred on that window at first.
    void PlaceOnScreen();

    QPointer<QWidget> m_home;
    bool m_placed = false;
    bool m_fitWhenFramed = false;
    QString m_file;
    bool m_fileRead = false;
    std::map<int, THelpTopic> m_topics;
    int m_current = -1;
};

} // namespace orna
