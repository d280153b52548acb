#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;

namespace orna
{

class TIniFile;

/**
 * The assessment files used most recently, newest first, each once, at most eight. In
 * the settings file they have a section of their own, "Recent files", with the keys
 * File1 to File8, so the window settings written beside them leave them alone.
 */
class TRecentFiles
{
public:
    static constexpr int MaxFiles = 8;

    /// Puts Path (made absolute) first; an older entry of it goes, the ninth drops off.
    void Add(const QString& Path);
    void Remove(const QString& Path);
    const QStringList& Files() const { return m_files; }

    /// The list from its section; entries that are not local file names are skipped.
    void Load(const TIniFile& Ini);
    /// Writes all eight keys (the unused ones empty), so no old entry is left behind.
    void Store(TIniFile& Ini) const;

    /// Reads the list from the settings file at IniPath; a file that cannot be read gives none.
    static TRecentFiles FromFile(const QString& IniPath);
    /// Writes the list into the settings file at IniPath, keeping every other line.
    bool SaveToFile(const QString& IniPath) const;

private:
    QStringList m_files;
};

/**
 * The recent files as items of a menu, "&1 dam.orn" to "&8 ...", with Ctrl+1 to Ctrl+8,
 * above Before and set off by a separator. The list is saved each time it changes.
 * Choosing a file that is gone removes it with a message; any other is handed on by
 * OpenRequested.
 */
class TRecentFilesMenu : public QObject
{
    Q_OBJECT

public:
    TRecentFilesMenu(QMenu* Menu, QAction* Before, const QString& IniPath);

    /// A file was opened or saved.
    void Add(const QString& Path);
    const TRecentFiles& List() const { return m_list; }
    /// The eight menu items, newest first; those beyond the list are hidden.
    const QList<QAction*>& Items() const { return m_items; }
    /// What a menu item opens, as choosing it does.
    void Choose(int Index);

signals:
    void OpenRequested(const QString& Path);

private:
    void Changed();
    void Rebuild();

    QMenu* m_menu;
    QAction* m_separator;
    QString m_iniPath;
    TRecentFiles m_list;
    QList<QAction*> m_items;
};

} // namespace orna
