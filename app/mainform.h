#pragma once

#include "browse/browser.h"
#include "model/shell.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class QAction;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace orna
{

class THelpWindow;
class TUncertaintyForm;
class THuxStatusBar;
class TRecentFilesMenu;

/**
 * The main window: the menu and tool bar with every command, the list of open child
 * windows on the left, the child windows in the client area, and the status bar. It
 * owns the open assessment (CurrentEIA and its state in app/ornaglob.h) and carries
 * the progress gauge and the message boxes of the layers below.
 */
class TMainForm : public QMainWindow, private TWindowListHooks
{
    Q_OBJECT

public:
    /// Arguments: the command line without the program's name. Without Startup the
    /// splash, credits and acknowledgements are not shown (tests).
    explicit TMainForm(const QStringList& Arguments = {}, bool Startup = true,
                       QWidget* Parent = nullptr);
    ~TMainForm() override;

    // File.
    void FileNew();
    void FileOpen();
    /// A new, untitled assessment from a scores table in CSV (app/csvimport.cpp).
    void FileImportCsv();
    void FileSave();
    void FileCopy();
    void FilePrint();
    /// Print preview of the active report or graph window.
    void FilePrintPreview();
    void FilePrintSetup();
    /// Writes the report, with each option's histogram, as HTML and GIF files or as PDF.
    void FileExport(bool Html);
    /// Writes the assessment as a workbook with live formulas (interchange/xlsx.h).
    void FileExportSpreadsheet();
    void FileExit();
    /**
     * Opens the file Path as Open opens the file chosen, after the same question about
     * unsaved work, and starts the wizard as Open does when StartWizard. False when the
     * question was answered No or the file could not be read (its message was shown).
     */
    bool OpenFile(const QString& Path, bool StartWizard = true);
    TRecentFilesMenu* RecentFiles() const { return m_recent; }
    // EIA.
    void EIAWizard();
    void EIADescription();
    void EIAOptions();
    void EIAComponents();
    void EIAMatrix();
    void EIAMakeReport();
    void EIASensitivity();
    /// The uncertainty window (sensitivity/uncertaintywindow.h), one at a time.
    void EIAUncertainty();
    /// The consensus of the open assessment and chosen panel files, as a new assessment.
    void EIAPanelConsensus();
    void EIAShowList();
    // Settings and Window.
    void SettingsDialog();
    void WindowTile();
    void WindowCascade();
    void WindowArrange();
    void WindowCloseAll();
    void WindowPrintAll();
    // Help.
    void HelpContents();
    void HelpSearch();
    void HelpHowToUse();
    void HelpAbout();
    void HelpTopic(int Context);

    /// The "&EIA" menu and the wizard button are enabled exactly when an assessment is open.
    void UpdateMenus();
    /// Prints a graph window or a browse window; any other window is skipped. False when
    /// nothing was printed or an error was shown.
    bool PrintWindow(QWidget* Window);

    // The window list.
    void RegisterWindow(const QString& Caption, QWidget* Window) override;
    void UnregisterWindow(QWidget* Window) override;
    void SelectWindow(QWidget* Window) override;
    void RegisterActiveChild(const QString& Caption) override;
    QMdiArea* ClientArea() override { return m_clientArea; }
    void ShowHelp(int Context) override { HelpTopic(Context); }

    /// The content widgets of the child windows, in the order the frame keeps them:
    /// from the least recently activated to the active one.
    QList<QWidget*> ChildWindows() const;
    QWidget* ActiveChild() const;

    THuxStatusBar* StatusBar() const { return m_statusBar; }
    QListWidget* lbWindows = nullptr;
    QMenu* EIAMenu = nullptr;
    QAction* WizardButton = nullptr;
    THelpWindow* HelpWindow() const;
    /// A menu or tool bar action by its object name ("FileNewItem", "OpenButton", ...).
    QAction* Action(const QString& Name) const;

    bool WizardRunning = false;
    bool FirstActivation = true;

signals:
    /// Just before a child window is printed (the status bar says so).
    void PrintingWindow(QWidget* Window);

protected:
    bool event(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    class TShell;
    struct TEntry {
        QString Caption;
        QWidget* Window;
    };

    void CreateMenus();
    void CreateToolBar();
    /// The open file's name with Suffix, in its folder: what an export offers first.
    QString ExportPreset(const QString& Suffix) const;
    void HandleFirstActivation();
    void ActivateChild(QWidget* Window);
    void WindowListClick();
    /// Widens the window list to its longest entry (or narrows it back).
    void FitWindowList();
    void BringToFront(QWidget* Window);
    void UpdateTitle();
    /// Where Print and Print all go: the printer, or a file asked for each time the
    /// printer is a file. False when the user cancels.
    bool ChoosePrintTarget();
    struct TFileStamp {
        bool Exists;
        QDateTime Modified;
        qint64 Size;
    };
    /// The print file as it is now.
    static TFileStamp PrintFileStamp();
    /// Says in the status bar where the pages went; Before is the file as it was.
    void ReportPrinted(const TFileStamp& Before);
    /// Open's question about unsaved work; true when the open may go on.
    bool MayOpenAnother();
    /// Reads Path into the open assessment; a file that cannot be read changes nothing.
    bool ReadFile(const QString& Path);
    /// One editing dialog of the "&EIA" menu (a TEditDialog value).
    void EditDialog(int Which);
    /// Closes every child window, as "Close all" does, and lets them go at once.
    void CloseChildWindows();
    /// The open assessment as the child windows show it, taken when they are made.
    std::size_t AssessmentPrint() const;
    /// Closes the child windows when the assessment is no longer what they were made from,
    /// so that none shows, prints or copies an out-of-date one.
    void CloseStaleWindows();
    /// Runs a command; a failure of the layers below becomes an error box (and false).
    template <typename F> bool Guarded(F&& Command);

    QStringList m_arguments;
    QMdiArea* m_clientArea = nullptr;
    THuxStatusBar* m_statusBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QPointer<THelpWindow> m_help;
    QPointer<TUncertaintyForm> m_uncertainty;
    TRecentFilesMenu* m_recent = nullptr;
    std::vector<TEntry> m_entries;
    std::size_t m_windowsMadeFrom = 0;
    bool m_printFileChosen = false;
    bool m_selecting = false;
    std::unique_ptr<TShell> m_shell;
    TShellHooks* m_previousShell = nullptr;
    TWindowListHooks* m_previousWindows = nullptr;
};

/// The one main window, while it exists.
TMainForm* MainForm();

} // namespace orna
