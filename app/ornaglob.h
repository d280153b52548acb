#pragma once

// The state every part of the desktop program shares: the open assessment, its file
// and saved flag, the program folder and the wizard setting; and the settings file.
// The window-list helpers (RegisterWindow, UnregisterWindow, SelectWindow,
// RegisterActiveChild) are those of browse/browser.h, and the progress helpers
// (ProgressStart, ProgressStep, ProgressEnd) those of model/shell.h: the main window
// installs the hooks both go through. SystemPrinter is in browse/browser.h too.

#include "browse/browser.h"
#include "model/shell.h"

#include <QList>
#include <QRect>
#include <QString>

#include <memory>

class QMainWindow;
class QWidget;

namespace orna
{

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

/**
 * The program's name, "Orna", as message boxes carry it. No display name is set: Qt
 * would add it to every window title, and the captions are the program's own.
 */
void SetupApplication();

/// The file-name part of a path.
QString FileNamePart(const QString& Path);

/**
 * Reads the assessment file Path into a new assessment. After a failure the result is
 * none and an error box has told what is wrong, naming the file: what keeps it from
 * being read (missing, a folder, not a regular file, no access) or the reader's message.
 */
std::unique_ptr<TEIA> ReadAssessment(QWidget* Parent, const QString& Path);

/// The settings file: "ORNA.INI" in the user's configuration folder unless one was set.
QString SettingsFilePath();
/// Uses another settings file (tests); an empty path returns to the default.
void SetSettingsFilePath(const QString& Path);

/// Place moved, and shrunk where it is larger, to lie wholly within Area.
QRect FitWithin(const QRect& Place, const QRect& Area);

/**
 * A saved window place as a start restores it: as it is while its top edge, where the
 * title bar and the menus are, lies on one of the screen Areas; otherwise wholly on the
 * area it overlaps most (the first when it overlaps none).
 */
QRect PlaceOnScreens(const QRect& Place, const QList<QRect>& Areas);

/// The available areas of every screen, the primary one first.
QList<QRect> ScreenAreas();

/**
 * The placement of Window and UseWizard from the settings file. The place is that of
 * the client area: the frame is the window manager's and is not known before the
 * window is shown, so a place with the frame would move the window by it every start.
 */
void LoadSettings(QMainWindow& Window);
/// Writes the placement of Window and UseWizard; false (with the message shown) when
/// the file cannot be written.
bool SaveSettings(const QMainWindow& Window);

} // namespace orna
