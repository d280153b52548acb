/*
 * Runs the desktop frame: a window list and a client area of child windows, with menus, tool bar
 * and status bar, around one open assessment. CurrentEIA, CurrentFileName and EIASaved are the
 * shared state; commands change them and then call UpdateMenus or UpdateTitle, which bring the
 * menus, the title and the uncertainty window into line. Work that may throw goes through Guarded,
 * which turns an exception into a message box. Child windows join through RegisterActiveChild or
 * RegisterWindow, and m_entries matches lbWindows row for row. m_windowsMadeFrom holds a hash of
 * the assessment the windows show, so that a changed assessment closes them.
 */
#include "app/mainform.h"

#include "app/about.h"
#include "app/fgraph.h"
#include "app/help.h"
#include "app/icons.h"
#include "app/makereport.h"
#include "app/ornaglob.h"
#include "app/setdlg.h"
#include "app/splash.h"
#include "app/statbar.h"
#include "browse/bform.h"
#include "desktop/cmdline.h"
#include "desktop/drop.h"
#include "desktop/preview.h"
#include "desktop/recentfiles.h"
#include "dialogs/pagedlg.h"
#include "dialogs/selbarty.h"
#include "dialogs/selectdesc.h"
#include "dialogs/wizard.h"
#include "draw/grafcomp.h"
#include "interchange/xlsx.h"
#include "model/eiadef.h"
#include "platform/prompt.h"
#include "platform/report.h"
#include "platform/text.h"
#include "report/export.h"
#include "report/report.h"
#include "sensitivity/sensitivityreport.h"
#include "sensitivity/uncertaintywindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrinter>
#include <QProgressBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

namespace orna
{

namespace
{
// Set at the start of the constructor and cleared by the destructor, so MainForm() gives null
// before a form exists and after it is gone.
TMainForm* gMainForm = nullptr;
constexpr int HelpContentsContext = 100;
/// The window list is never narrower than this.
constexpr int MinListWidth = 125;
} // namespace

TMainForm* MainForm()
{
    return gMainForm;
}

/// The model's progress and messages, shown on this window.
class TMainForm::TShell : public TShellHooks
{
public:
    // Holds a plain reference, so the form must take this object out of SetShellHooks before it
    // goes; its destructor does that.
    explicit TShell(TMainForm& Form) : m_form(Form) {}
    // The gauge runs from 0 to Max and a step adds 1, so a Max of 40 needs 40 calls of
    // ProgressStep to fill it.
    void ProgressStart(int Max) override { m_form.m_statusBar->StartProgress(0, Max); }
    void ProgressStep() override { m_form.m_statusBar->StepProgress(1); }
    void ProgressEnd() override { m_form.m_statusBar->EndProgress(); }
    void ShowError(const std::string& Text) override { Prompts().Error(&m_form, ToQString(Text)); }
    void ShowInfo(const std::string& Text) override
    {
        Prompts().Information(&m_form, ToQString(Text));
    }

private:
    TMainForm& m_form;
};

// Builds the frame in an order that later steps rely on: the status bar before the shell hooks
// that draw on it, the list and the client area before CreateMenus connects to them, and menus and
// tool bar before UpdateMenus touches their actions. The hooks replaced here are kept, for the
// destructor to put back.
TMainForm::TMainForm(const QStringList& Arguments, bool Startup, QWidget* Parent)
    : QMainWindow(Parent), m_arguments(Arguments)
{
    gMainForm = this;
    setObjectName(QStringLiteral("MainForm"));
    ProgramDir = QCoreApplication::applicationDirPath();
    // Help is looked up from this folder with its closing slash. A program in the root folder "/"
    // has the slash already and gets no second one.
    if (!ProgramDir.endsWith(QLatin1Char('/'))) {
        ProgramDir += QLatin1Char('/');
    }
    setWindowIcon(AppIcon());

    m_statusBar = new THuxStatusBar(this);
    m_statusBar->SetMiddleWidth(100);
    m_statusBar->SetLastWidth(120);
    setStatusBar(m_statusBar);
    m_shell = std::make_unique<TShell>(*this);
    m_previousShell = SetShellHooks(m_shell.get());
    m_previousWindows = SetWindowListHooks(this);

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    lbWindows = new QListWidget(central);
    lbWindows->setObjectName(QStringLiteral("lbWindows"));
    lbWindows->setFixedWidth(MinListWidth);
    lbWindows->setStatusTip(QString());
    m_clientArea = new QMdiArea(central);
    m_clientArea->setObjectName(QStringLiteral("ClientArea"));
    m_clientArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_clientArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Cascade and tile go from the back to the front: the window in front stays in
    // front, and cascaded, every title bar behind it shows.
    m_clientArea->setActivationOrder(QMdiArea::StackingOrder);
    layout->addWidget(lbWindows);
    layout->addWidget(m_clientArea, 1);
    setCentralWidget(central);
    connect(lbWindows, &QListWidget::itemSelectionChanged, this, &TMainForm::WindowListClick);
    // A click on the entry already selected changes no selection, but brings its window forward.
    connect(lbWindows, &QListWidget::itemClicked, this, &TMainForm::WindowListClick);

    CreateMenus();
    CreateToolBar();
    // A dropped file goes through OpenFile, so unsaved work is asked about first, just as FileOpen
    // does.
    new TDropOpener(this, [this](const QString& Path) { OpenFile(Path); });

    if (Startup) {
        RunStartupSequence(this);
    }
    setWindowTitle(QStringLiteral("ORNA Basic"));
    LoadSettings(*this);

    // The starting state: nothing open and nothing to save, so closing the window now asks no
    // question. It is set before UpdateMenus, which reads it, and FirstActivation lets
    // HandleFirstActivation do its work once.
    CurrentEIA.reset();
    EIASaved = true;
    CurrentFileName.clear();
    WizardRunning = false;
    FirstActivation = true;
    UpdateMenus();
}

// Takes the form apart by hand: the signals of the registered windows first, then the child
// windows, then the hooks. m_shell is a member and is destroyed after this body, so the earlier
// hooks must be back by then, or a progress call would reach a deleted object.
TMainForm::~TMainForm()
{
    // The windows that outlive this point must not call back into a half-destroyed form.
    for (const TEntry& entry : m_entries) {
        disconnect(entry.Window, nullptr, this, nullptr);
    }
    // Emptied before the windows are deleted, so that no entry points to a deleted widget while
    // the deletion runs.
    m_entries.clear();
    qDeleteAll(m_clientArea->findChildren<QMdiSubWindow*>());
    SetWindowListHooks(m_previousWindows);
    SetShellHooks(m_previousShell);
    // The pointer may name another form made later; a form clears it just when it is its own.
    if (gMainForm == this) {
        gMainForm = nullptr;
    }
}

namespace
{

// Makes a menu item whose object name is the key by which Action() finds it later. Owner becomes
// the parent and so deletes the action; the menu shows it but does not own it.
QAction* AddItem(QWidget* Owner, QMenu* Menu, const char* Name, const QString& Text,
                 const QString& Hint)
{
    auto* action = new QAction(Text, Owner);
    action->setObjectName(QString::fromLatin1(Name));
    action->setStatusTip(Hint);
    Menu->addAction(action);
    return action;
}

} // namespace

// Builds the menu bar and connects its items to the commands. UpdateMenus and the shortcut lines
// below find items by object name, so a name changed here must be changed there too: Action()
// gives null for an unknown name, and the callers use its result untested.
void TMainForm::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    connect(AddItem(this, file, "FileNewItem", "&New", "New EIA"), &QAction::triggered, this,
            &TMainForm::FileNew);
    connect(AddItem(this, file, "FileOpenItem", "&Open", "Open EIA"), &QAction::triggered, this,
            &TMainForm::FileOpen);
    connect(AddItem(this, file, "FileSaveItem", "&Save", "Save EIA"), &QAction::triggered, this,
            &TMainForm::FileSave);
    connect(AddItem(this, file, "FileImportCsvItem", "&Import from CSV...",
                    "Make an EIA from a table of scores in CSV"),
            &QAction::triggered, this, &TMainForm::FileImportCsv);
    file->addSeparator();
    connect(AddItem(this, file, "FileCopyItem", "&Copy", "Copy til clipboeard"),
            &QAction::triggered, this, &TMainForm::FileCopy);
    file->addSeparator();
    connect(AddItem(this, file, "FilePrintItem", "&Print", "Print active window"),
            &QAction::triggered, this, &TMainForm::FilePrint);
    connect(AddItem(this, file, "FilePrintPreviewItem", "Print pre&view...",
                    "Preview the printed pages"),
            &QAction::triggered, this, &TMainForm::FilePrintPreview);
    connect(AddItem(this, file, "FilePrintSetupItem", "P&rint setup", "Setup printer"),
            &QAction::triggered, this, &TMainForm::FilePrintSetup);
    connect(AddItem(this, file, "FileExportHTMLItem", "Export as &HTML...",
                    "Export the report as HTML with its graphs as GIF pictures"),
            &QAction::triggered, this, [this] { FileExport(true); });
    connect(
        AddItem(this, file, "FileExportPDFItem", "Export as P&DF...", "Export the report as PDF"),
        &QAction::triggered, this, [this] { FileExport(false); });
    connect(AddItem(this, file, "FileExportXLSXItem", "Export &as spreadsheet...",
                    "Export the assessment as an XLSX workbook that recalculates"),
            &QAction::triggered, this, &TMainForm::FileExportSpreadsheet);
    file->addSeparator();
    connect(AddItem(this, file, "FileExitItem", "&Exit", "Exit the program"), &QAction::triggered,
            this, &TMainForm::FileExit);
    Action(QStringLiteral("FileNewItem"))->setShortcut(QKeySequence::New);
    Action(QStringLiteral("FileOpenItem"))->setShortcut(QKeySequence::Open);
    Action(QStringLiteral("FileSaveItem"))->setShortcut(QKeySequence::Save);
    Action(QStringLiteral("FileCopyItem"))->setShortcut(QKeySequence::Copy);
    Action(QStringLiteral("FilePrintItem"))->setShortcut(QKeySequence::Print);
    Action(QStringLiteral("FileExitItem"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Made after the Exit item because it takes that action as an argument, and Action() can find
    // it only once AddItem has made it.
    m_recent =
        new TRecentFilesMenu(file, Action(QStringLiteral("FileExitItem")), SettingsFilePath());
    connect(m_recent, &TRecentFilesMenu::OpenRequested, this,
            [this](const QString& Path) { OpenFile(Path); });
    // Whether a preview is possible depends on the active child, which changes without a call of
    // UpdateMenus. So the item has its own update: when the File menu opens, when another child
    // becomes active, and once now for the start, when there is no child yet.
    const auto updatePreview = [this] {
        Action(QStringLiteral("FilePrintPreviewItem"))->setEnabled(CanPreview(ActiveChild()));
    };
    connect(file, &QMenu::aboutToShow, this, updatePreview);
    connect(m_clientArea, &QMdiArea::subWindowActivated, this, updatePreview);
    updatePreview();
    // Ctrl+F4 closes the active child window, as in every multiple-document frame. Where
    // it is the desktop's own Close key the child windows already take it.
    const QKeySequence closeChildKey(Qt::CTRL | Qt::Key_F4);
    if (!QKeySequence::keyBindings(QKeySequence::Close).contains(closeChildKey)) {
        auto* closeChild = new QAction(this);
        closeChild->setObjectName(QStringLiteral("WindowCloseChildAction"));
        closeChild->setShortcut(closeChildKey);
        connect(closeChild, &QAction::triggered, m_clientArea, &QMdiArea::closeActiveSubWindow);
        // The action sits in no menu; adding it to the form itself is what makes its shortcut
        // work.
        addAction(closeChild);
    }

    EIAMenu = menuBar()->addMenu(QStringLiteral("&EIA"));
    EIAMenu->menuAction()->setObjectName(QStringLiteral("EIAMenu"));
    connect(AddItem(this, EIAMenu, "EIAWizardItem", "&Wizard", "EIA wizard"), &QAction::triggered,
            this, &TMainForm::EIAWizard);
    EIAMenu->addSeparator();
    connect(AddItem(this, EIAMenu, "EIADescriptionItem", "&Description", "Description of EIA"),
            &QAction::triggered, this, &TMainForm::EIADescription);
    connect(AddItem(this, EIAMenu, "EIAOptionsItem", "&Options", "EIA options"),
            &QAction::triggered, this, &TMainForm::EIAOptions);
    connect(AddItem(this, EIAMenu, "EIAComponentsItem", "&Components", "EIA components"),
            &QAction::triggered, this, &TMainForm::EIAComponents);
    connect(AddItem(this, EIAMenu, "EIAMatrixItem", "&Matrix", "Insert values"),
            &QAction::triggered, this, &TMainForm::EIAMatrix);
    EIAMenu->addSeparator();
    connect(AddItem(this, EIAMenu, "EIAReportItem", "Make &report and graphs", "Make EIA report"),
            &QAction::triggered, this, &TMainForm::EIAMakeReport);
    connect(AddItem(this, EIAMenu, "EIASensitivityItem", "Sensiti&vity...",
                    "Which range bands one step of one score changes"),
            &QAction::triggered, this, &TMainForm::EIASensitivity);
    connect(
        AddItem(this, EIAMenu, "EIAUncertaintyItem", "&Uncertainty...",
                "Band odds and option ranks when the scores are uncertain or a panel scored them"),
        &QAction::triggered, this, &TMainForm::EIAUncertainty);
    connect(AddItem(this, EIAMenu, "EIAPanelConsensusItem", "&Panel consensus...",
                    "A new assessment with the panel's median scores"),
            &QAction::triggered, this, &TMainForm::EIAPanelConsensus);
    connect(AddItem(this, EIAMenu, "EIAShowListItem", "&Show list",
                    "Show options and component descriptions"),
            &QAction::triggered, this, &TMainForm::EIAShowList);

    // An action placed straight in the menu bar, so a click opens the dialog without a drop-down
    // menu.
    auto* settings = new QAction(QStringLiteral("&Settings"), this);
    settings->setObjectName(QStringLiteral("SettingsItem"));
    settings->setStatusTip(QStringLiteral("ORNA settings"));
    menuBar()->addAction(settings);
    connect(settings, &QAction::triggered, this, &TMainForm::SettingsDialog);

    QMenu* window = menuBar()->addMenu(QStringLiteral("&Window"));
    connect(AddItem(this, window, "WindowTileItem", "&Tile", "Tile all windows"),
            &QAction::triggered, this, &TMainForm::WindowTile);
    connect(AddItem(this, window, "WindowCascadeItem", "&Cascade", "Cascade all windows"),
            &QAction::triggered, this, &TMainForm::WindowCascade);
    connect(
        AddItem(this, window, "WindowArrangeItem", "&Arrange all", "Arrange all minimized windows"),
        &QAction::triggered, this, &TMainForm::WindowArrange);
    connect(AddItem(this, window, "WindowCloseAllItem", "C&lose all", "Close all windows"),
            &QAction::triggered, this, &TMainForm::WindowCloseAll);
    connect(AddItem(this, window, "WindowPrintAllItem", "&Print all", "Print all windows"),
            &QAction::triggered, this, &TMainForm::WindowPrintAll);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* contents = AddItem(this, help, "HelpContentsItem", "&Contents", "See help contents");
    QAction* search = AddItem(this, help, "HelpSearchItem", "&Search", "Search for help");
    QAction* howTo = AddItem(this, help, "HelpHowToUseItem", "&How to use help", "How to use help");
    QAction* separator = help->addSeparator();
    // Hidden, but connected below like the visible items. HelpContents is also reached by the tool
    // bar's help button and by F1, so hiding its item does not put the command out of use.
    for (QAction* hidden : {contents, search, howTo, separator}) {
        hidden->setVisible(false);
    }
    connect(contents, &QAction::triggered, this, &TMainForm::HelpContents);
    connect(search, &QAction::triggered, this, &TMainForm::HelpSearch);
    connect(howTo, &QAction::triggered, this, &TMainForm::HelpHowToUse);
    connect(AddItem(this, help, "HelpAboutItem", "&About ORNA", "About ORNA"), &QAction::triggered,
            this, &TMainForm::HelpAbout);
    const struct {
        const char* Name;
        const char* Text;
        int Context;
    } topics[] = {{"HelpEIAItem", "Undertaking an EIA", 800},
                  {"HelpHolisticItem", "The holistic approach", 900},
                  {"HelpUsingItem", "Using the ORNA program", 1000},
                  {"HelpAcknowledgementsItem", "Acknowledgements", 1100}};
    for (const auto& topic : topics) {
        QAction* item = AddItem(this, help, topic.Name, QString::fromLatin1(topic.Text), QString());
        // Copied into an int of its own for the lambda to keep: topics is a local array and is
        // gone by the time an item is clicked. "Using the ORNA program", for instance, opens
        // context 1000.
        const int context = topic.Context;
        connect(item, &QAction::triggered, this, [this, context] { HelpTopic(context); });
    }
}

// Builds the buttons from a table, in the order in which they stand on the bar, so a new button is
// one more row. The wizard's row is treated apart: it gets a gap before it, and its action is kept
// in WizardButton for UpdateMenus.
void TMainForm::CreateToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Tools"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setFixedHeight(33);
    m_toolBar->setIconSize(QSize(18, 18));
    // The user cannot hide the bar: its show and hide action is disabled, and the form offers no
    // context menu, where QMainWindow would list it.
    m_toolBar->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    const struct {
        const char* Name;
        const char* Icon;
        const char* Tip;
        const char* Hint;
        void (TMainForm::*Command)();
    } buttons[] = {
        {"OpenButton", "open", "Open", "Open EIA", &TMainForm::FileOpen},
        {"SaveButton", "save", "Save", "Save EIA", &TMainForm::FileSave},
        {"PrintButton", "print", "Print", "Print active window", &TMainForm::FilePrint},
        {"PrintSetupButton", "printsetup", "Print Setup", "Print setup",
         &TMainForm::FilePrintSetup},
        {"CopyButton", "copy", "Copy", "Copy active window to clipboard", &TMainForm::FileCopy},
        {"HelpContentsButton", "help", "Help Contents", "Help contents", &TMainForm::HelpContents},
        {"ExitButton", "exit", "Exit", "Exit program", &TMainForm::FileExit},
        {"WizardButton", "wizard", "ORNA Wizard", "ORNA wizard", &TMainForm::EIAWizard},
    };
    for (const auto& button : buttons) {
        if (QLatin1String(button.Name) == QLatin1String("WizardButton")) {
            // Set apart from the file and help buttons.
            auto* gap = new QWidget(m_toolBar);
            gap->setFixedWidth(16);
            m_toolBar->addWidget(gap);
            m_toolBar->addSeparator();
        }
        auto* action = new QAction(ToolIcon(QString::fromLatin1(button.Icon)),
                                   QString::fromLatin1(button.Tip), this);
        action->setObjectName(QString::fromLatin1(button.Name));
        action->setToolTip(QString::fromLatin1(button.Tip));
        action->setStatusTip(QString::fromLatin1(button.Hint));
        connect(action, &QAction::triggered, this, button.Command);
        m_toolBar->addAction(action);
        // The button widget exists only once the action is on the bar, so its size is set after
        // addAction. Its 25 pixels fit within the bar's height of 33.
        if (QWidget* widget = m_toolBar->widgetForAction(action)) {
            widget->setFixedSize(25, 25);
        }
        if (button.Command == &TMainForm::EIAWizard) {
            WizardButton = action;
        }
    }
}

THelpWindow* TMainForm::HelpWindow() const
{
    return m_help;
}

// Searches the form's children at every depth and gives null for a name that none has. Menu items
// and tool bar buttons share one set of names, so they must differ, as "FileOpenItem" and
// "OpenButton" do.
QAction* TMainForm::Action(const QString& Name) const
{
    return findChild<QAction*>(Name);
}

// Runs Command and gives true when it came to its end, which does not mean that it achieved
// anything: a command that returned early counts too. Callers that need more set a flag of their
// own inside, as ReadFile does with read. An exception not derived from std::exception passes
// through.
template <typename F> bool TMainForm::Guarded(F&& Command)
{
    try {
        Command();
        // Caught before std::exception, which is its base class and would otherwise take it.
        return true;
    } catch (const std::bad_alloc&) {
        // Its text is the library's name for it, which tells a user nothing.
        Prompts().Error(this, QStringLiteral("Not enough memory to finish this command. Close "
                                             "other windows or programs and try again."));
        return false;
    } catch (const std::exception& error) {
        Prompts().Error(this, QString::fromLocal8Bit(error.what()));
        return false;
    }
}

// To be called after CurrentEIA is set or cleared: the EIA menu, the wizard button and the three
// exports are enabled just while an assessment is open. Save stays enabled, as FileSave returns by
// itself when there is nothing to save. This ends in UpdateTitle, so a caller need not call both.
void TMainForm::UpdateMenus()
{
    const bool open = CurrentEIA != nullptr;
    EIAMenu->menuAction()->setEnabled(open);
    EIAMenu->setEnabled(open);
    WizardButton->setEnabled(open);
    Action(QStringLiteral("FileExportHTMLItem"))->setEnabled(open);
    Action(QStringLiteral("FileExportPDFItem"))->setEnabled(open);
    Action(QStringLiteral("FileExportXLSXItem"))->setEnabled(open);
    UpdateTitle();
}

void TMainForm::UpdateTitle()
{
    // The document first, as desktops name windows. The unsaved mark is part of the
    // text: a maximised child window sets and clears the frame's modified flag of its
    // own accord; and "[*]" in a file name is doubled so Qt shows it as it is.
    QString title = QStringLiteral("ORNA Basic");
    // Unsaved edits without a file read "Untitled* - ORNA Basic"; with nothing open the title is
    // the program's name alone.
    if (CurrentEIA) {
        QString name =
            CurrentFileName.isEmpty() ? QStringLiteral("Untitled") : FileNamePart(CurrentFileName);
        // A file named a[*].orn is set as a[*][*].orn, which Qt shows as a[*].orn.
        name.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
        title = name + (EIASaved ? QString() : QStringLiteral("*")) + QStringLiteral(" - ") + title;
    }
    setWindowTitle(title);
    // Every change of the open assessment, its file or its state ends here.
    if (m_uncertainty) {
        // The pointer passed is null when no assessment is open.
        m_uncertainty->Follow(CurrentEIA.get(), FromQStringLossy(CurrentFileName));
    }
}

// Returning true ends a status tip here, so QMainWindow does not write it to the status bar as
// well. An activation goes on to the base class after the start-up work, which still needs to see
// it.
bool TMainForm::event(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::StatusTip:
        // Hints go to the first panel; the frame's own message line is not used.
        m_statusBar->ShowHint(static_cast<QStatusTipEvent*>(Event)->tip());
        return true;
    case QEvent::WindowActivate:
        HandleFirstActivation();
        break;
    default:
        break;
    }
    return QMainWindow::event(Event);
}

void TMainForm::keyPressEvent(QKeyEvent* Event)
{
    // F1 that no child window took: the main window's own topic.
    if (Event->key() == Qt::Key_F1 && Event->modifiers() == Qt::NoModifier) {
        HelpContents();
        return;
    }
    QMainWindow::keyPressEvent(Event);
}

void TMainForm::showEvent(QShowEvent* Event)
{
    QMainWindow::showEvent(Event);
    // A desktop without a window manager may never activate the window.
    QTimer::singleShot(0, this, &TMainForm::HandleFirstActivation);
}

void TMainForm::HandleFirstActivation()
{
    if (!FirstActivation) {
        return;
    }
    // Cleared before the files open: a message box shown while reading can hand activation back to
    // this window when it closes. The nested call then returns at once instead of opening the
    // files a second time.
    FirstActivation = false;
    // Every file the command line names opens in turn, as Open opens it: the last one
    // read stays open.
    for (const QString& file : FilesToOpen(m_arguments)) {
        // False keeps the wizard from starting between one file and the next.
        OpenFile(file, false);
    }
    Guarded([this] {
        // With the wizard in use and no file opened, a blank assessment stands ready, so that
        // UpdateMenus enables the EIA menu. EIASaved is not cleared, so replacing the blank one
        // asks nothing.
        if (UseWizard && !CurrentEIA) {
            CurrentEIA = std::make_unique<TEIA>();
        }
    });
    UpdateMenus();
}

// Replaces the open assessment by a blank one, after the windows made from the old one have gone.
// The blank one counts as saved, so it can be left or replaced without a question until an edit
// clears EIASaved.
void TMainForm::FileNew()
{
    if (CurrentEIA && !EIASaved &&
        !Prompts().Confirm(
            this, QStringLiteral("EIA is not saved. Do you want to continue making af new EIA ?"),
            true)) {
        return;
    }
    CloseChildWindows();
    CurrentFileName.clear();
    CurrentEIA = std::make_unique<TEIA>();
    EIASaved = true;
    // Panel 3 carries the name of the open file, which a new assessment does not have.
    m_statusBar->SetPanelText(3, QString());
    UpdateMenus();
    if (UseWizard) {
        EIAWizard();
    }
}

// The order of the tests lets the question appear just for unsaved work: with nothing open, or
// with EIASaved true, the answer is yes at once.
bool TMainForm::MayOpenAnother()
{
    return !CurrentEIA || EIASaved ||
           Prompts().Confirm(
               this, QStringLiteral("EIA is not saved. Do you want to open a new EIA?"), true);
}

// Reads first and replaces afterwards: ReadAssessment gives a separate object, and only when it is
// not null do the windows close and CurrentEIA change hands. The caller asks MayOpenAnother before
// this and calls UpdateMenus after it, since neither happens here.
bool TMainForm::ReadFile(const QString& Path)
{
    // A file that cannot be read leaves the open assessment, its file and its unsaved
    // state as they were.
    bool read = false;
    Guarded([&] {
        if (std::unique_ptr<TEIA> eia = ReadAssessment(this, Path)) {
            // The windows of the assessment that goes go with it.
            CloseChildWindows();
            CurrentEIA = std::move(eia);
            // Kept as an absolute path, because FileSave compares it with the path saved to. The
            // relative name plan.orn, opened from the folder /home/a, is kept as /home/a/plan.orn.
            CurrentFileName = QFileInfo(Path).absoluteFilePath();
            EIASaved = true;
            m_statusBar->SetPanelText(3, FileNamePart(CurrentFileName));
            read = true;
        }
    });
    if (read) {
        m_recent->Add(CurrentFileName);
    }
    return read;
}

void TMainForm::FileOpen()
{
    if (!MayOpenAnother()) {
        return;
    }
    const QString folder =
        CurrentFileName.isEmpty() ? QString() : QFileInfo(CurrentFileName).absolutePath();
    const QString path = Prompts().OpenFileName(this, QStringLiteral("Get EIA from disk"),
                                                QStringLiteral("Orna (*.orn)"), folder);
    if (!path.isEmpty()) {
        ReadFile(path);
    }
    // Reached after a cancelled dialog too, so the wizard can start with what was open before. The
    // test of WizardRunning keeps a second wizard from opening when the call came from the
    // wizard's own Open.
    UpdateMenus();
    if (UseWizard && !WizardRunning) {
        EIAWizard();
    }
}

// Opens a path that is already known: a dropped file, a recent one or one from the command line.
// It gives false when the user keeps the unsaved assessment and when the file cannot be read; in
// the second case the menus are refreshed and the wizard may still start.
bool TMainForm::OpenFile(const QString& Path, bool StartWizard)
{
    if (!MayOpenAnother()) {
        return false;
    }
    const bool read = ReadFile(Path);
    UpdateMenus();
    if (StartWizard && UseWizard && !WizardRunning) {
        EIAWizard();
    }
    return read;
}

// Asks for a name at each save, with the current file as the preset, and so serves for saving
// under another name too. A cancelled dialog changes nothing.
void TMainForm::FileSave()
{
    if (!CurrentEIA) {
        return;
    }
    const QString preset =
        CurrentFileName.isEmpty() ? QString() : QFileInfo(CurrentFileName).absoluteFilePath();
    const QString path =
        Prompts().SaveFileName(this, QStringLiteral("Save EIA on disk"),
                               QStringLiteral("Orna (*.orn)"), preset, QStringLiteral("orn"));
    if (path.isEmpty()) {
        return;
    }
    // Starts as true so that an exception in SaveToFile, which may leave the flag untouched,
    // counts as a failure and EIASaved is not set.
    bool error = true;
    std::error_code reason;
    Guarded([&] { CurrentEIA->SaveToFile(ToFileName(path), error, &reason); });
    if (!error) {
        EIASaved = true;
        const QString previous = CurrentFileName;
        CurrentFileName = QFileInfo(path).absoluteFilePath();
        // Reports and graphs name the file they were made from.
        if (CurrentFileName != previous) {
            CloseChildWindows();
        }
        m_statusBar->SetPanelText(3, FileNamePart(CurrentFileName));
        m_recent->Add(CurrentFileName);
    } else {
        // The assessment stays unsaved, so leaving the program still asks about it.
        QString text = QStringLiteral("Error saving file ") + path;
        if (reason) {
            text += QStringLiteral(": ") + QString::fromStdString(reason.message());
        }
        Prompts().Error(this, text);
    }
    UpdateTitle();
}

// Null when no child window is active. Callers test for that or rely on qobject_cast, which gives
// null for null.
QWidget* TMainForm::ActiveChild() const
{
    QMdiSubWindow* sub = m_clientArea->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

// Lists the widgets inside the sub-windows, the least recently active first. Sub-windows without a
// widget are left out, so callers get no null pointers.
QList<QWidget*> TMainForm::ChildWindows() const
{
    QList<QWidget*> windows;
    for (QMdiSubWindow* sub : m_clientArea->subWindowList(QMdiArea::ActivationHistoryOrder)) {
        if (sub->widget()) {
            windows << sub->widget();
        }
    }
    return windows;
}

// Chooses the way of copying by the type of the active window. With no active child, or one of
// another type, both casts give null and nothing is copied.
void TMainForm::FileCopy()
{
    QWidget* child = ActiveChild();
    Guarded([child] {
        if (auto* graph = qobject_cast<TGraphForm*>(child)) {
            graph->GraphWnd->CopyToClipboard();
        } else if (auto* browse = qobject_cast<THuxBrowseForm*>(child)) {
            browse->CopyDocument();
        }
    });
}

// Prints one window for FilePrint and WindowPrintAll and tells whether it was printed. The answer
// is false after an exception, after a refused printer choice, when PrintDocument fails, and for a
// window of neither type below.
bool TMainForm::PrintWindow(QWidget* Window)
{
    m_statusBar->SetPanelText(1, QStringLiteral(" **** Printing ****"));
    // Painted at once, because the printing that follows keeps the event loop from doing it.
    m_statusBar->repaint();
    emit PrintingWindow(Window);
    bool printed = false;
    const bool ran = Guarded([this, Window, &printed] {
        if (auto* graph = qobject_cast<TGraphForm*>(Window)) {
            if (!ChoosePrinter(this)) {
                return;
            }
            // Within Print all the graph gets its own page of the one job.
            TPrintJob* job = TPrintJob::Running(SystemPrinter());
            if (job) {
                job->StartPrint();
            }
            // FilePrint starts no job of its own, so the painter passed is null unless a job is
            // running, as it is within WindowPrintAll.
            graph->GraphWnd->PrintDrawing(SystemPrinter(), job ? &job->Painter() : nullptr);
            printed = true;
        } else if (auto* browse = qobject_cast<THuxBrowseForm*>(Window)) {
            printed = browse->PrintDocument();
        }
    });
    m_statusBar->SetPanelText(1, QString());
    return ran && printed;
}

// Settles where the next print goes, before any page is made; false means that nothing is to be
// printed. A real printer is left to ChoosePrinter. For PDF there are three cases: a file just
// picked in Print setup is taken as it is, no file yet brings the print dialog, and an earlier
// file brings a save dialog.
bool TMainForm::ChoosePrintTarget()
{
    QPrinter& printer = SystemPrinter();
    if (printer.outputFormat() != QPrinter::PdfFormat) {
        return ChoosePrinter(this);
    }
    // A file beside the assessment and named after it; else the folder printed into last.
    const QString last = printer.outputFileName();
    QString proposal = ExportPreset(QStringLiteral("pdf"));
    // The preset is empty while the assessment has no file. After an earlier print into
    // /a/b/old.pdf the proposal is then the folder /a/b/ without a file name.
    if (proposal.isEmpty() && !last.isEmpty()) {
        proposal = QFileInfo(last).absolutePath() + QLatin1Char('/');
    }
    // The exchange clears the flag whatever PrinterReady answers, so a choice made in Print setup
    // serves for one print.
    if (std::exchange(m_printFileChosen, false) && PrinterReady(printer)) {
        return true; // just chosen in Print setup
    }
    if (last.isEmpty()) {
        // Nowhere chosen yet: the print dialog asks (and asks before replacing a file).
        if (!proposal.isEmpty()) {
            printer.setOutputFileName(proposal);
        }
        const bool chosen = PrinterDialog(this, false) && PrinterReady(printer);
        // After a refused dialog the proposed name must not stay on the printer. Here last is
        // empty, so this takes the name off again; left behind, it would make the next print look
        // as if a file had been chosen before.
        if (!chosen && printer.outputFormat() == QPrinter::PdfFormat) {
            printer.setOutputFileName(last);
        }
        return chosen;
    }
    // Printing into a file: every print asks which file, as an export does.
    const QString path =
        Prompts().SaveFileName(this, QStringLiteral("Print to file"), QStringLiteral("PDF (*.pdf)"),
                               proposal, QStringLiteral("pdf"));
    if (path.isEmpty()) {
        return false;
    }
    printer.setOutputFileName(path);
    return true;
}

// Taken before and after a print, to tell whether the file was written. When there is no file,
// Exists is false and ReportPrinted does not look at the other two values.
TMainForm::TFileStamp TMainForm::PrintFileStamp()
{
    const QFileInfo file(SystemPrinter().outputFileName());
    return {file.exists(), file.lastModified(), file.size()};
}

// Before must be taken once ChoosePrintTarget has set the file name, or two different files would
// be compared. A file that is new, or that went from 9000 to 9500 bytes, is named; one with the
// same time and size leaves the panel as it was.
void TMainForm::ReportPrinted(const TFileStamp& Before)
{
    const QPrinter& printer = SystemPrinter();
    if (printer.outputFormat() != QPrinter::PdfFormat) {
        m_statusBar->SetPanelText(1,
                                  QStringLiteral("Sent to the printer ") + printer.printerName());
        return;
    }
    // Only a file that was written is named: a failed print has told its error.
    const TFileStamp after = PrintFileStamp();
    if (after.Exists &&
        (!Before.Exists || after.Modified != Before.Modified || after.Size != Before.Size)) {
        m_statusBar->SetPanelText(
            1,
            QStringLiteral("Printed to ") +
                QDir::toNativeSeparators(QFileInfo(printer.outputFileName()).absoluteFilePath()));
    }
}

void TMainForm::FilePrint()
{
    QWidget* child = ActiveChild();
    if (!child || !ChoosePrintTarget()) {
        return;
    }
    const TFileStamp before = PrintFileStamp();
    m_statusBar->SetPanelText(1, QStringLiteral("Printing"));
    const bool printed = PrintWindow(child);
    // Emptied before ReportPrinted writes into the same panel; the other way round its text would
    // be lost.
    m_statusBar->SetPanelText(1, QString());
    if (printed) {
        ReportPrinted(before);
    }
}

void TMainForm::WindowPrintAll()
{
    const QList<QWidget*> children = ChildWindows();
    if (children.isEmpty() || !ChoosePrintTarget()) {
        return;
    }
    const TFileStamp before = PrintFileStamp();
    m_statusBar->SetPanelText(1, QStringLiteral("Printing"));
    bool printed = false;
    {
        // One job for all: printed into a file, every window's pages stay in it.
        TPrintJob job(SystemPrinter());
        if (!job.IsActive()) {
            Prompts().Error(this, QStringLiteral("The printer could not be started"));
        } else {
            // From the least recently activated to the active window, which prints last.
            printed = true;
            for (QWidget* child : children) {
                // PrintWindow stands first so that it runs even after a failure. If the second of
                // three windows fails, the third is still printed, and printed stays false to the
                // end.
                printed = PrintWindow(child) && printed;
            }
        }
    }
    m_statusBar->SetPanelText(1, QString());
    if (printed) {
        ReportPrinted(before);
    }
}

void TMainForm::FilePrintPreview()
{
    QWidget* child = ActiveChild();
    Guarded([this, child] { PreviewWindow(child, this); });
}

void TMainForm::FilePrintSetup()
{
    // A file chosen here is where the next print goes without another question.
    m_printFileChosen =
        PrinterDialog(this, true) && SystemPrinter().outputFormat() == QPrinter::PdfFormat;
}

QString TMainForm::ExportPreset(const QString& Suffix) const
{
    // Offer the assessment's own name beside it, with the export's extension.
    if (CurrentFileName.isEmpty()) {
        return {};
    }
    const QFileInfo info(CurrentFileName);
    // The file /a/plan.v2.orn with the suffix "pdf" gives /a/plan.v2.pdf, because completeBaseName
    // cuts off just the last extension.
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.') +
           Suffix;
}

// Exports the report in either format. A matrix that is not filled stops it with the details,
// before the user is asked for a file name and a graph type.
void TMainForm::FileExport(bool Html)
{
    if (!CurrentEIA) {
        return;
    }
    if (!CurrentEIA->MatrixFilled()) {
        Prompts().Error(this, QStringLiteral("The ORNA matrix is not filled\n") +
                                  ToQString(NotFilledDetail(*CurrentEIA)));
        return;
    }
    const QString suffix = Html ? QStringLiteral("html") : QStringLiteral("pdf");
    const QString preset = ExportPreset(suffix);
    const QString path = Prompts().SaveFileName(
        this,
        Html ? QStringLiteral("Export report as HTML") : QStringLiteral("Export report as PDF"),
        Html ? QStringLiteral("HTML (*.html *.htm)") : QStringLiteral("PDF (*.pdf)"), preset,
        suffix);
    if (path.isEmpty()) {
        return;
    }
    TSelectGraphTypeDlg select(this);
    select.exec();
    const auto graphType = static_cast<TGraphType>(select.ItemIndex());
    TResult exported;
    std::string file;
    // Guarded also returns after the exceptions it catches, so the restore below is reached and
    // the wait cursor does not stay. Qt stacks these cursors, so each one set needs its own
    // restore.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Guarded([&] {
        file = ToFileName(path);
        const std::string footer = FromQStringLossy(CurrentFileName);
        // From the sensitivity window the export carries its pages after the report.
        const QMdiSubWindow* active = m_clientArea->activeSubWindow();
        // The sensitivity window is recognised by its title, so it must carry exactly the text of
        // SensitivityCaption for its pages to be added.
        if (active && active->widget()->windowTitle() == QLatin1String(SensitivityCaption)) {
            exported = ExportReportWithSensitivity(*CurrentEIA, footer, file, graphType, Html);
            return;
        }
        if (active && active->widget() == m_uncertainty.data()) {
            exported =
                ExportReport(*CurrentEIA, footer, file, graphType, Html ? egPictures : egDrawings,
                             m_uncertainty->PagesAfterReport());
            return;
        }
        exported = Html ? ExportReportHTML(*CurrentEIA, footer, file, graphType)
                        : ExportReportPDF(*CurrentEIA, footer, file, graphType);
    });
    QGuiApplication::restoreOverrideCursor();
    // A failure without a text gets no box here, which would be an empty one.
    if (!exported && !exported.Message().empty()) {
        Prompts().Error(this, FileMessageToQString(exported.Message(), file));
    }
    if (exported) {
        // An HTML page keeps its graphs in GIF files beside it.
        m_statusBar->ShowHint(
            (Html ? QStringLiteral(
                        "Exported the report as HTML, with its graphs as GIF files beside it, to ")
                  : QStringLiteral("Exported the report as PDF to ")) +
            QDir::toNativeSeparators(path));
    }
}

void TMainForm::FileExportSpreadsheet()
{
    if (!CurrentEIA) {
        return;
    }
    // Scores not entered yet are empty cells, to be filled in the spreadsheet.
    const QString path =
        Prompts().SaveFileName(this, QStringLiteral("Export assessment as spreadsheet"),
                               QStringLiteral("Excel workbook (*.xlsx)"),
                               ExportPreset(QStringLiteral("xlsx")), QStringLiteral("xlsx"));
    if (path.isEmpty()) {
        return;
    }
    TSelectGraphTypeDlg select(this);
    select.exec();
    TResult saved;
    std::string file;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Guarded([&] {
        file = ToFileName(path);
        saved = SaveWorkbook(*CurrentEIA, file, static_cast<TGraphType>(select.ItemIndex()));
    });
    QGuiApplication::restoreOverrideCursor();
    if (!saved) {
        Prompts().Error(this, FileMessageToQString(saved.Message(), file));
        return;
    }
    m_statusBar->ShowHint(QStringLiteral("Exported the assessment as a spreadsheet to ") +
                          QDir::toNativeSeparators(path));
}

void TMainForm::FileExit()
{
    // Goes through closeEvent, which asks about unsaved work and can refuse.
    close();
}

void TMainForm::WindowCloseAll()
{
    for (QMdiSubWindow* sub : m_clientArea->subWindowList(QMdiArea::ActivationHistoryOrder)) {
        sub->close();
    }
}

// Closing a window may just post its deletion, and processEvents does not carry out deferred
// deletions posted this way, so they are sent explicitly. Windows deleted here leave m_entries
// through their destroyed signal before this returns. Callers can then replace the assessment or
// make new windows.
void TMainForm::CloseChildWindows()
{
    WindowCloseAll();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A fingerprint of the content: the hash of the bytes that a save would write, or 0 when nothing
// is open. An edit that is taken back gives the earlier value again, so windows made before it
// still count as matching.
std::size_t TMainForm::AssessmentPrint() const
{
    if (!CurrentEIA) {
        return 0;
    }
    // The file's bytes, made without the gauge: nothing is being saved.
    struct TSilent {
        // Hooks stands before Previous because members are initialised in the order of declaration
        // and Previous passes its address. The destructor puts the earlier hooks back even when
        // SaveToBytes throws.
        TShellHooks Hooks;
        TShellHooks* Previous = SetShellHooks(&Hooks);
        ~TSilent() { SetShellHooks(Previous); }
    } silent;
    return std::hash<std::string>{}(CurrentEIA->SaveToBytes());
}

// Looks for open windows first, which spares writing out the whole assessment when nothing could
// be stale. A command that makes windows must set m_windowsMadeFrom, as EIAMakeReport does, or the
// next check could close windows that are up to date.
void TMainForm::CloseStaleWindows()
{
    if (!m_clientArea->subWindowList().isEmpty() && AssessmentPrint() != m_windowsMadeFrom) {
        CloseChildWindows();
    }
}

void TMainForm::WindowTile()
{
    m_clientArea->tileSubWindows();
}

void TMainForm::WindowCascade()
{
    m_clientArea->cascadeSubWindows();
}

void TMainForm::WindowArrange()
{
    // Minimised windows in a row along the bottom of the client area.
    int x = 0;
    const int bottom = m_clientArea->viewport()->height();
    for (QMdiSubWindow* sub : m_clientArea->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isMinimized()) {
            // Each minimised window starts where the one before it ends: three of width 160 go to
            // x = 0, 160 and 320. Taking them in the order of creation keeps their sequence the
            // same whichever was active last.
            sub->move(x, bottom - sub->height());
            x += sub->width();
        }
    }
}

// Makes the report windows afresh. Unlike EIASensitivity and EIAShowList it closes the old windows
// even when the assessment has not changed, so that two reports do not stand side by side.
void TMainForm::EIAMakeReport()
{
    CloseChildWindows();
    m_windowsMadeFrom = AssessmentPrint();
    Guarded([this] {
        if (!CurrentEIA) {
            return;
        }
        if (CurrentEIA->MatrixFilled()) {
            MakeReport(*CurrentEIA, FromQStringLossy(CurrentFileName), this, AppIcon());
            return;
        }
        ShowNotFilledNotice(*CurrentEIA, this, AppIcon());
    });
    if (UseWizard) {
        if (QMdiSubWindow* sub = m_clientArea->activeSubWindow()) {
            sub->showMaximized();
        }
    }
    // Entries stand in the order of registration, so the first window registered comes to the
    // front whichever was made last. SelectWindow marks the row with the list's signals blocked
    // and raises nothing, so BringToFront is needed as well.
    if (!m_entries.empty()) {
        QWidget* first = m_entries.front().Window;
        SelectWindow(first);
        BringToFront(first);
    }
}

void TMainForm::EIASensitivity()
{
    if (CurrentEIA && !CurrentEIA->MatrixFilled()) {
        // The report's own notice, shown as the report shows it.
        EIAMakeReport();
        return;
    }
    // Windows that still match the assessment stay open beside the new one. After this check the
    // fingerprint can be stored anew, because it fits the windows that are left too.
    CloseStaleWindows();
    m_windowsMadeFrom = AssessmentPrint();
    Guarded([this] {
        if (CurrentEIA) {
            ShowSensitivity(*CurrentEIA, FromQStringLossy(CurrentFileName), this, AppIcon());
        }
    });
}

void TMainForm::EIAShowList()
{
    if (!CurrentEIA) {
        return;
    }
    CloseStaleWindows();
    m_windowsMadeFrom = AssessmentPrint();
    Guarded([this] { ShowDescriptionList(*CurrentEIA, FromQStringLossy(CurrentFileName), this); });
    if (!m_entries.empty()) {
        // New entries go to the back of m_entries, so the list just registered is found there,
        // whereas EIAMakeReport takes the front.
        QWidget* last = m_entries.back().Window;
        SelectWindow(last);
        BringToFront(last);
    }
}

// Lets the wizard work through the form's own commands: the lambdas in shell are called while
// RunWizard runs, and shell lives until it returns. Open and Save can change CurrentEIA,
// CurrentFileName and EIASaved meanwhile, so the last two are copied beforehand.
void TMainForm::EIAWizard()
{
    TWizardShell shell;
    shell.Open = [this] { FileOpen(); };
    shell.Save = [this] { FileSave(); };
    shell.MakeReport = [this] { EIAMakeReport(); };
    shell.MarkUnsaved = [this] {
        EIASaved = false;
        UpdateTitle();
    };
    // Cancel puts back the assessment as it was, and with it its file and saved state,
    // whatever "Open EIA" opened meanwhile.
    const QString fileName = CurrentFileName;
    const bool saved = EIASaved;
    // Stays resFinish when RunWizard throws, so the file name and the saved state are then not set
    // back.
    int result = resFinish;
    Guarded([&] { result = RunWizard(this, CurrentEIA, WizardRunning, shell); });
    if (result == resCancel) {
        CurrentFileName = fileName;
        EIASaved = saved;
        m_statusBar->SetPanelText(3, FileNamePart(CurrentFileName));
    }
    // Needed after Cancel too: a report made in the wizard from edits now dropped no longer
    // matches and is closed, while windows that match stay.
    CloseStaleWindows();
    UpdateMenus();
}

// Serves the four edit commands below. EIASaved is cleared just when the dialog reports a change,
// and before UpdateMenus, which puts the star into the title. Windows made from the earlier
// content are closed in between.
void TMainForm::EditDialog(int Which)
{
    if (!CurrentEIA) {
        return;
    }
    bool changed = false;
    Guarded([&] { changed = RunEditDialog(static_cast<TEditDialog>(Which), this, CurrentEIA); });
    if (changed) {
        EIASaved = false;
    }
    CloseStaleWindows();
    UpdateMenus();
}

void TMainForm::EIADescription()
{
    EditDialog(edDescription);
}

void TMainForm::EIAOptions()
{
    EditDialog(edOptions);
}

void TMainForm::EIAComponents()
{
    EditDialog(edComponents);
}

void TMainForm::EIAMatrix()
{
    EditDialog(edMatrix);
}

void TMainForm::SettingsDialog()
{
    TSettingsDlg dialog(this);
    dialog.exec();
}

void TMainForm::HelpAbout()
{
    TAboutBox about(this);
    about.exec();
}

// The help window is made at the first request and used again by later ones. HelpSearch makes it
// in the same way, so whichever comes first creates it.
void TMainForm::HelpTopic(int Context)
{
    if (!m_help) {
        m_help = new THelpWindow(HelpFilePath(ProgramDir), this);
    }
    m_help->ShowTopic(Context);
}

void TMainForm::HelpContents()
{
    HelpTopic(HelpContentsContext);
}

void TMainForm::HelpSearch()
{
    if (!m_help) {
        m_help = new THelpWindow(HelpFilePath(ProgramDir), this);
    }
    m_help->ShowSearch(QString());
}

void TMainForm::HelpHowToUse()
{
    HelpTopic(THelpWindow::HelpOnHelpContext);
}

void TMainForm::FitWindowList()
{
    // At least the list's own width, wider when an entry needs it, within a third of the frame.
    int widest = 0;
    for (int i = 0; i < lbWindows->count(); ++i) {
        widest = std::max(widest,
                          lbWindows->fontMetrics().horizontalAdvance(lbWindows->item(i)->text()));
    }
    // Room for the frame, the margins and a scroll bar. The bar is counted even while none shows,
    // so that one that appears does not cover the text.
    const int chrome = 2 * lbWindows->frameWidth() +
                       4 * lbWindows->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) +
                       lbWindows->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // In a frame 900 wide the limit is 300: a need of 350 gives 300, and a need of 90 gives 125.
    // In a frame 300 wide a third is just 100, so the upper bound is lifted to 125; std::clamp
    // requires that it is not below the lower one.
    const int width =
        std::clamp(widest + chrome, MinListWidth, std::max(MinListWidth, this->width() / 3));
    lbWindows->setFixedWidth(width);
}

// Adds the entry and its row together: row i of lbWindows belongs to m_entries[i], and
// SelectWindow, UnregisterWindow and WindowListClick rely on that.
void TMainForm::RegisterWindow(const QString& Caption, QWidget* Window)
{
    if (!Window) {
        return;
    }
    m_entries.push_back({Caption, Window});
    {
        // Blocked so that a selection changed by filling the list cannot run WindowListClick and
        // bring a window forward.
        const QSignalBlocker block(lbWindows);
        lbWindows->addItem(Caption);
        lbWindows->item(lbWindows->count() - 1)->setToolTip(Caption);
    }
    FitWindowList();
    // An entry never outlives its window, however the window goes.
    connect(Window, &QObject::destroyed, this, [this, Window] { UnregisterWindow(Window); });
}

// Does nothing for a window it does not find. That is needed because a THuxBrowseForm can be
// reported twice, by Closed and later by destroyed, and the second call finds no entry.
void TMainForm::UnregisterWindow(QWidget* Window)
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].Window == Window) {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            {
                const QSignalBlocker block(lbWindows);
                // takeItem hands the item to the caller, who must delete it. The row is still i,
                // because the entry was erased from the same position.
                delete lbWindows->takeItem(static_cast<int>(i));
            }
            FitWindowList();
            return;
        }
    }
}

// Marks the window's row without raising the window. Unblocked, the change would run
// WindowListClick and BringToFront, and so activate a window again while ActivateChild is still
// following an activation.
void TMainForm::SelectWindow(QWidget* Window)
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].Window == Window) {
            const QSignalBlocker block(lbWindows);
            lbWindows->setCurrentRow(static_cast<int>(i));
            return;
        }
    }
}

// Registers whichever child is active now, so the caller must have shown and activated its window
// first. With no active child, or an empty one, nothing is registered.
void TMainForm::RegisterActiveChild(const QString& Caption)
{
    QMdiSubWindow* sub = m_clientArea->activeSubWindow();
    if (!sub || !sub->widget()) {
        return;
    }
    QWidget* window = sub->widget();
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [this, window](Qt::WindowStates Old, Qt::WindowStates New) {
                // Acts just on the step from inactive to active. Maximising a window that is
                // active already changes other state bits and is passed over.
                if ((New & Qt::WindowActive) && !(Old & Qt::WindowActive)) {
                    ActivateChild(window);
                }
            });
    if (auto* form = qobject_cast<THuxBrowseForm*>(window)) {
        // Takes a closed form off the list at once, without waiting for its deletion.
        connect(form, &THuxBrowseForm::Closed, this,
                [this](THuxBrowseForm* Form) { UnregisterWindow(Form); });
    }
    RegisterWindow(Caption, window);
}

void TMainForm::ActivateChild(QWidget* Window)
{
    SelectWindow(Window);
}

void TMainForm::WindowListClick()
{
    const int row = lbWindows->currentRow();
    // The current row is -1 when the list has no current entry, as after the last window has gone.
    if (row < 0 || row >= static_cast<int>(m_entries.size())) {
        return;
    }
    BringToFront(m_entries[static_cast<std::size_t>(row)].Window);
}

// Brings either kind of window forward: one in the client area is restored if minimised, activated
// and raised there, and one without a sub-window is raised as a window of its own. For a child
// from RegisterActiveChild the activation leads on to ActivateChild, which marks its row.
void TMainForm::BringToFront(QWidget* Window)
{
    if (QMdiSubWindow* sub = SubWindowOf(Window)) {
        if (sub->isMinimized()) {
            sub->showNormal();
        }
        m_clientArea->setActiveSubWindow(sub);
        sub->raise();
    } else if (Window) {
        Window->raise();
        Window->activateWindow();
    }
}

// The question comes first, so a refusal leaves the settings unwritten and the child windows open.
// After it the exit goes through: settings are saved, then the child windows and the help window
// are closed.
void TMainForm::closeEvent(QCloseEvent* Event)
{
    if (CurrentEIA && !EIASaved &&
        !Prompts().Confirm(this, QStringLiteral("EIA is not saved. Are you sure you want to exit?"),
                           true)) {
        Event->ignore();
        return;
    }
    SaveSettings(*this);
    m_clientArea->closeAllSubWindows();
    if (m_help) {
        m_help->close();
    }
    Event->accept();
}

} // namespace orna
