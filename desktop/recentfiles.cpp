/*
 * Keeps the list of recently used files, stores it in the settings file and shows it as menu
 * items. TRecentFiles holds the paths in one normalised form, so that equal files compare equal as
 * text. TRecentFilesMenu owns such a list; each change goes through Changed, which saves the list
 * and then rebuilds the menu. Choosing an item only emits a signal, and the receiver does the
 * opening.
 */
#include "desktop/recentfiles.h"

#include "model/inifile.h"
#include "model/safesave.h"
#include "platform/prompt.h"
#include "platform/text.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

namespace orna
{

namespace
{

constexpr const char* Section = "Recent files";

// Indexes count from 0 and keys from 1, so index 0 is File1.
QString Key(int Index)
{
    return QStringLiteral("File%1").arg(Index + 1);
}

QString Normalised(const QString& Path)
{
    return QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
}

/// A menu text shows "&" as "&&"; the number before it is the item's letter.
QString ItemText(int Index, const QString& Path)
{
    QString name = QFileInfo(Path).fileName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The name goes in last, so a "%2" inside a file name is not taken for a placeholder.
    return QStringLiteral("&%1 %2").arg(Index + 1).arg(name);
}

} // namespace

void TRecentFiles::Add(const QString& Path)
{
    if (Path.isEmpty()) {
        return;
    }
    const QString path = Normalised(Path);
    // Removing before prepending moves a known file to the front: adding B to A, B, C gives B, A,
    // C.
    m_files.removeAll(path);
    m_files.prepend(path);
    while (m_files.size() > MaxFiles) {
        m_files.removeLast();
    }
}

void TRecentFiles::Remove(const QString& Path)
{
    m_files.removeAll(Normalised(Path));
}

void TRecentFiles::Load(const TIniFile& Ini)
{
    m_files.clear();
    for (int i = 0; i < MaxFiles; ++i) {
        const std::string value = Ini.ReadString(Section, Key(i).toStdString(), {});
        // File URLs keep any name intact, spaces and line ends included, in a line of the file.
        const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(value), QUrl::StrictMode);
        // A skipped entry leaves no gap: with File2 unusable, File3 takes the second place.
        if (value.empty() || !url.isValid() || !url.isLocalFile()) {
            continue;
        }
        const QString path = Normalised(url.toLocalFile());
        // Of two entries for one file the first, and so the newer, is kept.
        if (!m_files.contains(path)) {
            m_files << path;
        }
    }
}

void TRecentFiles::Store(TIniFile& Ini) const
{
    for (int i = 0; i < MaxFiles; ++i) {
        const std::string value = i < m_files.size()
                                      ? QUrl::fromLocalFile(m_files[i]).toEncoded().toStdString()
                                      : std::string();
        Ini.WriteString(Section, Key(i).toStdString(), value);
    }
}

TRecentFiles TRecentFiles::FromFile(const QString& IniPath)
{
    TRecentFiles list;
    QFile file(IniPath);
    if (file.open(QIODevice::ReadOnly)) {
        list.Load(TIniFile(file.readAll().toStdString()));
    }
    return list;
}

bool TRecentFiles::SaveToFile(const QString& IniPath) const
{
    TIniFile ini;
    std::error_code unread;
    // The existing settings are read first so they can be written back with the new section. If
    // that fails nothing is written, which keeps the other settings from being lost.
    if (!ReadIniFileToUpdate(ToFileName(IniPath), ini, unread)) {
        return false;
    }
    Store(ini);
    QDir().mkpath(QFileInfo(IniPath).absolutePath());
    // The save returns an error code that tests true on failure, hence the negation.
    return !SaveFileAtomically(ToFileName(IniPath), ini.ToBytes());
}

TRecentFilesMenu::TRecentFilesMenu(QMenu* Menu, QAction* Before, const QString& IniPath)
    : QObject(Menu), m_menu(Menu), m_iniPath(IniPath), m_list(TRecentFiles::FromFile(IniPath))
{
    m_separator = m_menu->insertSeparator(Before);
    for (int i = 0; i < TRecentFiles::MaxFiles; ++i) {
        auto* item = new QAction(m_menu);
        item->setObjectName(QStringLiteral("FileRecentItem%1").arg(i + 1));
        // The digit keys have consecutive codes, so index 7 gives Ctrl+8. More than nine items
        // would run past Key_9.
        item->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)));
        connect(item, &QAction::triggered, this, [this, i] { Choose(i); });
        // Each item goes directly above the separator, so they end up in order from 1 to 8.
        m_menu->insertAction(m_separator, item);
        m_items << item;
    }
    Rebuild();
}

void TRecentFilesMenu::Add(const QString& Path)
{
    m_list.Add(Path);
    Changed();
}

void TRecentFilesMenu::Choose(int Index)
{
    if (Index < 0 || Index >= m_list.Files().size()) {
        return;
    }
    // A copy, because Remove below changes the list while the message still needs the path.
    const QString path = m_list.Files()[Index];
    if (!QFileInfo::exists(path)) {
        m_list.Remove(path);
        // Saved and rebuilt before the message, so the menu is already right while the message is
        // up.
        Changed();
        Prompts().Information(
            m_menu->parentWidget(),
            QStringLiteral("%1 no longer exists. It is removed from the list of recent files.")
                .arg(QDir::toNativeSeparators(path)));
        return;
    }
    emit OpenRequested(path);
}

void TRecentFilesMenu::Changed()
{
    // A settings file that cannot be written is reported when the settings are saved on
    // leaving; a message at every open would only repeat it.
    m_list.SaveToFile(m_iniPath);
    Rebuild();
}

void TRecentFilesMenu::Rebuild()
{
    // The items stay and change their text: the one chosen may be the one that goes.
    const QStringList& files = m_list.Files();
    // Item i always shows file i, which is why Choose can look the path up by index. Unused items
    // are disabled as well as hidden, and their texts cleared.
    for (int i = 0; i < m_items.size(); ++i) {
        QAction* item = m_items[i];
        const bool used = i < files.size();
        item->setVisible(used);
        item->setEnabled(used);
        item->setText(used ? ItemText(i, files[i]) : QString());
        item->setStatusTip(used ? QDir::toNativeSeparators(files[i]) : QString());
        item->setToolTip(item->statusTip());
    }
    // With an empty list the separator would have nothing to set off.
    m_separator->setVisible(!files.isEmpty());
}

} // namespace orna
