/*
 * Holds the state of the open assessment that the application shares, reads assessment files, and
 * keeps the main window's place and the wizard switch in an INI file between runs. LoadSettings
 * reads the file, fits a saved place to the screens present now and sets UseWizard; SaveSettings
 * merges the current values back into the same file. Both take the path from SettingsFilePath, so
 * an override has to be set before either runs.
 */
#include "app/ornaglob.h"

#include "model/assessmentfile.h"
#include "model/eiadef.h"
#include "model/inifile.h"
#include "model/safesave.h"
#include "platform/prompt.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

namespace orna
{

std::unique_ptr<TEIA> CurrentEIA;
bool EIASaved = true;
QString CurrentFileName;
QString ProgramDir;
// Holds true until LoadSettings replaces it; SaveSettings writes back whatever it holds then.
bool UseWizard = true;

namespace
{

// Empty means that the standard configuration folder is used.
QString gSettingsPath;

constexpr const char* Section = "Settings";

/// The keys of the settings file and what a missing one reads as.
enum TSettingKey { skMainLeft, skMainTop, skMainWidth, skMainHeight, skMaximized, skUseWizard };
// Kinds of default rather than values, because the screen's size is known only at run time.
enum TSettingDefault { sdZero, sdScreenWidth, sdScreenHeight, sdTrue };
struct TSettingDef {
    const char* Name;
    TSettingDefault Default;
};
// Indexed by TSettingKey, so the rows must stay in the order of that enum.
constexpr TSettingDef Settings[] = {
    {"MainLeft", sdZero},           {"MainTop", sdZero},   {"MainWidth", sdScreenWidth},
    {"MainHeight", sdScreenHeight}, {"Maximized", sdTrue}, {"UseWizard", sdTrue},
};

int DefaultValue(TSettingKey Key)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, a missing width reads as 1024 and a missing height as 768.
    const QSize size = screen ? screen->size() : QSize(1024, 768);
    switch (Settings[Key].Default) {
    case sdZero:
        return 0;
    case sdScreenWidth:
        return size.width();
    case sdScreenHeight:
        return size.height();
    case sdTrue:
        return 1;
    }
    return 0;
}

int ReadSetting(const TIniFile& Ini, TSettingKey Key)
{
    return Ini.ReadInteger(Section, Settings[Key].Name, DefaultValue(Key));
}

void WriteSetting(TIniFile& Ini, TSettingKey Key, int Value)
{
    // The two flags are written as booleans but ReadSetting reads them as integers, so both forms
    // must stay readable by ReadInteger.
    if (Key == skMaximized || Key == skUseWizard) {
        Ini.WriteBool(Section, Settings[Key].Name, Value != 0);
    } else {
        Ini.WriteInteger(Section, Settings[Key].Name, Value);
    }
}

TIniFile ReadIniFile(const QString& Path)
{
    QFile file(Path);
    // A file that cannot be opened gives an empty set of settings, so every key then reads as its
    // default.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return TIniFile(file.readAll().toStdString());
}

/**
 * The frame is known once the window manager has framed the window, by its first
 * activation; a title bar above the screen then comes down onto it.
 */
class TTitleBarKeeper : public QObject
{
public:
    // The window is the parent, so a keeper that never sees an activation is deleted along with
    // it.
    explicit TTitleBarKeeper(QWidget& Window) : QObject(&Window), m_window(Window) {}

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == &m_window && Event->type() == QEvent::WindowActivate) {
            const QScreen* screen = m_window.screen();
            const QRect frame = m_window.frameGeometry();
            if (screen && !m_window.isMaximized() &&
                frame.top() < screen->availableGeometry().top()) {
                m_window.move(frame.left(), screen->availableGeometry().top());
            }
            // One activation is enough. The deletion is deferred because the object is still
            // running its own filter here.
            deleteLater();
        }
        return false;
    }

private:
    QWidget& m_window;
};

} // namespace

void SetupApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Orna"));
}

// Returns null once the error has been shown. CurrentEIA is not touched, so a failed read leaves
// the open assessment as it was.
std::unique_ptr<TEIA> ReadAssessment(QWidget* Parent, const QString& Path)
{
    const std::string fileName = ToFileName(Path);
    auto eia = std::make_unique<TEIA>();
    // A file that cannot be opened (missing, a folder, a pipe, no access) is named with
    // the reason, as the batch command names it.
    if (const TResult read = LoadAssessmentFile(fileName, *eia); !read) {
        Prompts().Error(Parent, FileMessageToQString(read.Message(), fileName));
        return nullptr;
    }
    return eia;
}

QString FileNamePart(const QString& Path)
{
    return Path.isEmpty() ? QString() : QFileInfo(Path).fileName();
}

QString SettingsFilePath()
{
    if (!gSettingsPath.isEmpty()) {
        return gSettingsPath;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/ORNA.INI");
}

void SetSettingsFilePath(const QString& Path)
{
    gSettingsPath = Path;
}

// Shrinks Place to the size of Area first, then shifts it inside; without the shrinking, the upper
// bound of a clamp could fall below its lower one. QRect::right() is left + width - 1, hence the +
// 1: in an area 1920 wide from 0, a window 800 wide at 1800 moves to 1919 - 800 + 1 = 1120.
QRect FitWithin(const QRect& Place, const QRect& Area)
{
    QRect fitted(Place.topLeft(), Place.size().boundedTo(Area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), Area.left(), Area.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), Area.top(), Area.bottom() - fitted.height() + 1));
    return fitted;
}

// Leaves Place alone when one area shows at least 100 pixels of its top edge, or the whole edge if
// it is narrower. Otherwise Place is fitted into the area it overlaps most, or into the first area
// when it overlaps none.
QRect PlaceOnScreens(const QRect& Place, const QList<QRect>& Areas)
{
    if (Areas.isEmpty()) {
        return Place;
    }
    // Enough of the top edge to take hold of the window with the mouse.
    constexpr int MinGrip = 100;
    // The width is at least 1, since a zero width would make the required grip 0 and let a place
    // off every screen pass.
    const QRect topEdge(Place.left(), Place.top(), std::max(Place.width(), 1), 1);
    const QRect* best = &Areas.first();
    long long bestOverlap = 0;
    for (const QRect& area : Areas) {
        if (area.intersected(topEdge).width() >= std::min(topEdge.width(), MinGrip)) {
            return Place;
        }
        const QRect overlap = area.intersected(Place);
        const long long size = overlap.isEmpty() ? 0 : 1LL * overlap.width() * overlap.height();
        if (size > bestOverlap) {
            best = &area;
            bestOverlap = size;
        }
    }
    return FitWithin(Place, *best);
}

// The primary screen comes first because PlaceOnScreens falls back on the first area.
QList<QRect> ScreenAreas()
{
    QList<QRect> areas;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        areas << primary->availableGeometry();
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen()) {
            areas << screen->availableGeometry();
        }
    }
    return areas;
}

void LoadSettings(QMainWindow& Window)
{
    const TIniFile ini = ReadIniFile(SettingsFilePath());
    if (ReadSetting(ini, skMaximized) != 0) {
        // Screen-sized already, where no window manager maximises windows.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            Window.setGeometry(screen->availableGeometry());
        }
        Window.setWindowState(Window.windowState() | Qt::WindowMaximized);
    } else {
        Window.setWindowState(Window.windowState() & ~Qt::WindowMaximized);
        // These are the bounds without the frame, as SaveSettings takes them from geometry(). The
        // title bar can therefore still end up above the screen, which the event filter corrects
        // later.
        const QRect saved(ReadSetting(ini, skMainLeft), ReadSetting(ini, skMainTop),
                          ReadSetting(ini, skMainWidth), ReadSetting(ini, skMainHeight));
        Window.setGeometry(PlaceOnScreens(saved, ScreenAreas()));
        Window.installEventFilter(new TTitleBarKeeper(Window));
    }
    UseWizard = ReadSetting(ini, skUseWizard) != 0;
}

bool SaveSettings(const QMainWindow& Window)
{
    const QString path = SettingsFilePath();
    // Other keys and sections of the file stay as they are; a file that cannot be read
    // is kept whole, and the user is told once.
    TIniFile ini;
    std::error_code unread;
    if (!ReadIniFileToUpdate(ToFileName(path), ini, unread)) {
        // Static, so later calls in the same run return false without another message.
        static bool told = false;
        if (!told) {
            told = true;
            Prompts().Error(
                nullptr,
                QStringLiteral("Unable to write to %1: it cannot be read (%2), so the "
                               "settings are not saved and the file is kept as it is")
                    .arg(QDir::toNativeSeparators(path), QString::fromStdString(unread.message())));
        }
        return false;
    }
    // A maximized window leaves the four place keys untouched, so the file keeps the last normal
    // position and size.
    if (!Window.isMaximized()) {
        const QRect place = Window.geometry();
        WriteSetting(ini, skMainLeft, place.x());
        WriteSetting(ini, skMainTop, place.y());
        WriteSetting(ini, skMainWidth, place.width());
        WriteSetting(ini, skMainHeight, place.height());
        WriteSetting(ini, skMaximized, 0);
    } else {
        WriteSetting(ini, skMaximized, 1);
    }
    WriteSetting(ini, skUseWizard, UseWizard ? 1 : 0);

    // The folder may not exist yet on a first run. The result is not checked here, as a missing
    // folder makes the write below fail with its own message.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (const std::error_code ec = SaveFileAtomically(ToFileName(path), ini.ToBytes())) {
        Prompts().Error(nullptr, QStringLiteral("Unable to write to %1: %2")
                                     .arg(QDir::toNativeSeparators(path),
                                          QString::fromStdString(ec.message())));
        return false;
    }
    return true;
}

} // namespace orna
