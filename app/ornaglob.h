#pragma once

// The state every part of the desktop program shares: the open assessment, its file
// and saved flag, the program folder and the wizard setting; and the settings file.
// The window-list helpers (RegisterWindow, UnregisterWindow, SelectWindow,
// RegisterActiveChild) are those of browse/browser.h, and the progress helpers
// (ProgressStart, ProgressStep, ProgressEnd) those of model/shell.h: the main window
// installs the hooks both go through. SystemPrinter is in browse/browser.h too.

#include "browse/browser.h"
#include "model/shell.h"

#include <QString>

#include <memory>

class QMainWindow;

namespace orna {

class TEIA;

/// The open assessment, or none.
extern std::unique_ptr<TEIA> CurrentEIA;
/// True while the open assessment has no unsaved changes.
extern bool EIASaved;
/// Full path of the open assessment's file; empty when it has none.
extern QString CurrentFileName;
/// Folder of the executable, ending in "/".
extern QString ProgramDir;
/// "Use EIA wizard as default".
extern bool UseWizard;

/// The file-name part of a path.
QString FileNamePart(const QString& Path);

/// The settings file: "ORNA.INI" in the user's configuration folder unless one was set.
QString SettingsFilePath();
/// Uses another settings file (tests); an empty path returns to the default.
void SetSettingsFilePath(const QString& Path);

/// The placement of Window and UseWizard from the settings file.
void LoadSettings(QMainWindow& Window);
/// Writes the placement of Window and UseWizard; false (with the message shown) when
/// the file cannot be written.
bool SaveSettings(const QMainWindow& Window);

} // namespace orna
