#include "app/ornaglob.h"

#include "app/inifile.h"
#include "model/eiadef.h"
#include "model/safesave.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStandardPaths>

namespace orna {

std::unique_ptr<TEIA> CurrentEIA;
bool EIASaved = true;
QString CurrentFileName;
QString ProgramDir;
bool UseWizard = true;

namespace {

QString gSettingsPath;

constexpr const char* Section = "Settings";

/// The keys of the settings file and what a missing one reads as.
enum TSettingKey { skMainLeft, skMainTop, skMainWidth, skMainHeight, skMaximized, skUseWizard };
enum TSettingDefault { sdZero, sdScreenWidth, sdScreenHeight, sdTrue };
struct TSettingDef {
    const char* Name;
    TSettingDefault Default;
};
constexpr TSettingDef Settings[] = {
    {"MainLeft", sdZero},         {"MainTop", sdZero},   {"MainWidth", sdScreenWidth},
    {"MainHeight", sdScreenHeight}, {"Maximized", sdTrue}, {"UseWizard", sdTrue},
};

int DefaultValue(TSettingKey Key)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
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
    if (Key == skMaximized || Key == skUseWizard) {
        Ini.WriteBool(Section, Settings[Key].Name, Value != 0);
    } else {
        Ini.WriteInteger(Section, Settings[Key].Name, Value);
    }
}

TIniFile ReadIniFile(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return TIniFile(file.readAll().toStdString());
}

} // namespace

QString FileNamePart(const QString& Path) { return Path.isEmpty() ? QString() : QFileInfo(Path).fileName(); }

QString SettingsFilePath()
{
    if (!gSettingsPath.isEmpty()) {
        return gSettingsPath;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/ORNA.INI");
}

void SetSettingsFilePath(const QString& Path) { gSettingsPath = Path; }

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
        Window.move(ReadSetting(ini, skMainLeft), ReadSetting(ini, skMainTop));
        Window.resize(ReadSetting(ini, skMainWidth), ReadSetting(ini, skMainHeight));
    }
    UseWizard = ReadSetting(ini, skUseWizard) != 0;
}

bool SaveSettings(const QMainWindow& Window)
{
    const QString path = SettingsFilePath();
    // Other keys and sections of the file stay as they are.
    TIniFile ini = ReadIniFile(path);
    if (!Window.isMaximized()) {
        WriteSetting(ini, skMainLeft, Window.x());
        WriteSetting(ini, skMainTop, Window.y());
        WriteSetting(ini, skMainWidth, Window.width());
        WriteSetting(ini, skMainHeight, Window.height());
        WriteSetting(ini, skMaximized, 0);
    } else {
        WriteSetting(ini, skMaximized, 1);
    }
    WriteSetting(ini, skUseWizard, UseWizard ? 1 : 0);

    QDir().mkpath(QFileInfo(path).absolutePath());
    if (const std::error_code ec =
            SaveFileAtomically(QFile::encodeName(path).toStdString(), ini.ToBytes())) {
        Prompts().Error(nullptr, QStringLiteral("Unable to write to %1: %2")
                                     .arg(QDir::toNativeSeparators(path),
                                          QString::fromStdString(ec.message())));
        return false;
    }
    return true;
}

} // namespace orna
