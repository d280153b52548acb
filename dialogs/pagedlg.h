#pragma once

#include "model/eiadef.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QLayout;
class QGridLayout;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace orna
{

/// How a page dialog or an item editor was left.
enum TPageResultCode : int {
    resSave = 1,
    resCancel = 2,
    resFinish = 100,
    resNext = 101,
    resBack = 102,
    resOpen = 103
};

/// Shows the help topic of a context number through the main window's help.
void ShowHelpContext(int Context);

/// The question asked before Cancel throws work away; No is its default.
QString DiscardWorkQuestion();

/**
 * Base of the dialogs that edit the open assessment in place. The size is fixed, F1
 * and the Help button open the dialog's help topic, and however the dialog is left
 * (a button, Escape, the window frame) Store runs once and exec() returns PageResult.
 * Prepare runs when the dialog is first shown, Activated just after it has opened.
 */
class TPageDialog : public QDialog
{
    Q_OBJECT

public:
    TPageDialog(TEIA& EIA, int HelpContext, int Width, int Height, QWidget* Parent);

    /// Set by the caller before showing: shown as a page of the wizard.
    bool WizardMode = false;
    /// How the dialog was left; resCancel until a button says otherwise.
    int PageResult = resCancel;
    int HelpContext() const { return m_helpContext; }

    void done(int Result) override;
    /// Escape and the window's close button. Outside the wizard, which asks itself, a
    /// dialog holding changes asks first whether to throw them away.
    void reject() override;

public slots:
    void Help();

protected:
    TEIA& EIA() const { return m_eia; }
    /// Sets PageResult and closes.
    void Leave(int Result);
    virtual void Prepare() {}
    virtual void Activated() {}
    /// Runs on every close, before the dialog hides.
    virtual void Store() {}
    /// Whether leaving now by Cancel would throw away something the user did.
    virtual bool HoldsChanges() const { return false; }
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    TEIA& m_eia;
    int m_helpContext;
    bool m_prepared = false;
};

/**
 * The bottom bar of the page dialogs and editors (42 pixels): buttons from the left,
 * the last one placed against the right edge with a 10-pixel margin.
 */
QWidget* MakeButtonBar(QWidget* Parent, const QList<QPushButton*>& Left, QPushButton* Right);
/// A bar button of the usual size, named for lookups.
QPushButton* MakeButton(const QString& Text, const char* Name, QWidget* Parent);

/// The title, code and description fields every description page has: named, bounded
/// as the model bounds them, and refusing characters the model cannot hold.
void MakeDescriptionFields(QWidget* Parent, QLineEdit*& Title, QLineEdit*& Code,
                           QPlainTextEdit*& Description);
/// The grid of the labelled title and code fields (rows 0 and 1, a gap in row 2).
QGridLayout* TitleCodeGrid(QWidget* Parent, const QString& TitleText, QLineEdit* Title,
                           const QString& CodeText, QLineEdit* Code);
/// The labelled description below them (rows 3 and 4), which takes the room to spare.
void AddDescriptionRows(QGridLayout* Fields, const QString& Text, QPlainTextEdit* Description,
                        QWidget* Parent, int ColumnSpan);
/// A label that gives its field the focus on its mnemonic.
QLabel* FieldLabel(const QString& Text, QWidget* Buddy, QWidget* Parent);
/// Stacks a description page: tool bar, fields, button bar.
void StackPage(QWidget* Page, QWidget* ToolBar, QLayout* Fields, QWidget* Bar);

/// What a title, code and description field show, to tell whether the user changed them.
struct TFieldsShown {
    QString Title;
    QString Code;
    QString Description;
    bool operator==(const TFieldsShown&) const = default;
};
TFieldsShown FieldsShown(const QLineEdit& Title, const QLineEdit& Code,
                         const QPlainTextEdit& Description);

/**
 * Keeps a field to what an assessment file can hold. A typed character outside
 * Windows-1252 is refused in place, with a beep and a message in the main window's
 * status bar, and the keys after it still reach the field; a paste or drop loses such
 * characters with one message box for the whole of it.
 */
void GuardSingleByte(QLineEdit* Edit);
void GuardSingleByte(QPlainTextEdit* Memo);

/// The message for characters the file cannot hold (the first few are named).
QString SingleByteRefusal(const QString& Characters);

/// Model text to a field and back (the fields hold only what the guard lets in).
QString FieldText(std::string_view Text);
std::string ModelText(const QString& Text);

/// The memo's lines as a description: an empty memo has none.
TStrings MemoLines(const QPlainTextEdit& Memo);
void SetMemoLines(QPlainTextEdit& Memo, const TStrings& Lines);

/// Enter on a list entry acts as a double click, and the dialog's default button stays out of it.
void ActivateOnEnter(QListWidget* List, std::function<void()> Action);

/// "Code: Title", the entry of an option or component in the lists.
QString EntryText(std::string_view Code, std::string_view Title);

} // namespace orna
