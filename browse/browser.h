#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QPrinter;
class QWidget;

namespace orna
{

class THuxContents;
class THuxBrowseForm;

/**
 * What child windows ask of the main window: its client area, its window list and
 * its help. The desktop program installs its own; by default there is no client area
 * (windows open on their own) and the list and help calls do nothing, so builders and
 * tests can open windows without a main window.
 */
class TWindowListHooks
{
public:
    virtual ~TWindowListHooks() = default;
    /// The area child windows open in, or none.
    virtual QMdiArea* ClientArea() { return nullptr; }
    virtual void RegisterWindow(const QString& Caption, QWidget* Window)
    {
        (void)Caption;
        (void)Window;
    }
    virtual void UnregisterWindow(QWidget* Window) { (void)Window; }
    virtual void SelectWindow(QWidget* Window) { (void)Window; }
    /// Takes the active child window over: its activation and closing are the main
    /// window's to handle, and it is listed under Caption.
    virtual void RegisterActiveChild(const QString& Caption) { (void)Caption; }
    /// Shows the help topic of a help context.
    virtual void ShowHelp(int Context) { (void)Context; }
};

/// Installs the hooks (nullptr restores the default); returns the previous ones.
TWindowListHooks* SetWindowListHooks(TWindowListHooks* Hooks);
TWindowListHooks& WindowListHooks();

void RegisterWindow(const QString& Caption, QWidget* Window);
void UnregisterWindow(QWidget* Window);
void SelectWindow(QWidget* Window);
void RegisterActiveChild(const QString& Caption);

/// The printer of the system's printer settings: what Print and Print setup use.
QPrinter& SystemPrinter();
/// False when Printer has nowhere to print to (no printer installed, no file chosen).
bool PrinterReady(const QPrinter& Printer);
/**
 * True when SystemPrinter can print. Otherwise the print dialog asks where to print:
 * it always offers a PDF file, also without a printer. False when the user cancels.
 */
bool ChoosePrinter(QWidget* Parent);
/// The print dialog on SystemPrinter: Print setup's (Setup) or Print's. True on OK.
bool PrinterDialog(QWidget* Parent, bool Setup);

/// The sub-window frame a child window's content sits in, or none.
QMdiSubWindow* SubWindowOf(const QWidget* Window);
/// Room for a child window's content in Area (the area's size less the window frame).
QSize ChildRoom(const QMdiArea& Area);
/**
 * Gives a new child window the default place and size: one cascade step down and right
 * of the child opened before it, at its content's size hint, or what fits from there.
 */
void PlaceNewChild(QMdiSubWindow& Window);

enum TFormStyle { fsNormal, fsMDIChild };

/**
 * Opens report documents in browse windows. Builders set its properties and hand it a
 * document; they create it with the main window as owner and never free it themselves.
 */
class THuxBrowser : public QObject
{
    Q_OBJECT

public:
    explicit THuxBrowser(QObject* Owner = nullptr);
    ~THuxBrowser() override;

    /**
     * A new browse window showing Document, which it owns from now on. A child window
     * opens in the hooks' client area when there is one (else it opens on its own).
     * With Modal the call returns when the window has closed, and then returns none.
     */
    THuxBrowseForm* ShowDocument(std::unique_ptr<THuxContents> Document);

    /// The browse windows this browser opened that are still open.
    QList<THuxBrowseForm*> Forms() const;

    QString Caption = QStringLiteral("Browser");
    bool PrintButton = true;
    bool OkButton = true;
    QString PrintText = QStringLiteral("Udskriv");
    QString PreviewText = QStringLiteral("Vis udskrift");
    QString OkText = QStringLiteral("Luk");
    TFormStyle FormStyle = fsNormal;
    QIcon Icon;
    int HelpContext = 0;
    bool Maximized = false;
    bool Modal = false;

private:
    QList<QPointer<THuxBrowseForm>> m_forms;
};

} // namespace orna
