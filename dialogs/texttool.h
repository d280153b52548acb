#pragma once

#include "model/eiadef.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QPlainTextEdit;
class QToolButton;

namespace orna
{

class THuxContents;

/**
 * The tool bar over the description memo of the description, option and component
 * dialogs: print the item, append a text file, copy, paste. Paste is enabled only while
 * the clipboard holds text.
 */
class TTextToolBar : public QWidget
{
    Q_OBJECT

public:
    TTextToolBar(QPlainTextEdit* Memo, QWidget* Parent);

    /// Print: the dialog fills in its own labels and fields.
    std::function<void()> OnPrint;

    QToolButton* PrintButton;
    QToolButton* OpenButton;
    QToolButton* CopyButton;
    QToolButton* PasteButton;

public slots:
    void UpdatePaste();

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QPlainTextEdit* m_memo;
};

/// A text file larger than this is not appended to a description.
constexpr qint64 MaxTextFileBytes = 1024 * 1024;

/// What reading a text file for a description gave.
struct TTextFileLines {
    enum TStatus { tfOk, tfNotRegular, tfTooLarge, tfNotText, tfBadCharacter, tfReadError };
    TStatus Status = tfOk;
    /// The lines read; after a read error, those read before it.
    QStringList Lines;
    /// For the user, when Status is not tfOk.
    QString Message;
};

/**
 * Reads a text file line by line (CR LF, LF or CR). Windows-1252 bytes, or UTF-8 when
 * the file is valid UTF-8; a file with NUL or other binary bytes, a UTF-16 file, one
 * holding a character that an assessment file cannot store, or one over MaxBytes is
 * refused with no lines.
 */
TTextFileLines ReadTextFileLines(const QString& Path, qint64 MaxBytes = MaxTextFileBytes);

/**
 * Lets the user pick a text file ("Textfiles|*.txt") and appends its lines to the memo
 * in one batch. A refused file leaves the memo as it was and says why; after a read
 * error the lines read before it stay.
 */
void LoadTextFile(QWidget* Parent, QPlainTextEdit& Memo);

/// The document a description preview shows.
std::unique_ptr<THuxContents>
DescriptionDocument(const std::string& TitleLabel, const std::string& TitleText,
                    const std::string& CodeLabel, const TStrings& DescriptionLines,
                    const std::string& DescriptionLabel, const std::string& CodeText);

/// Opens the print preview of an item's title, code and description.
void PrintDescription(QWidget* Parent, const std::string& TitleLabel, const std::string& TitleText,
                      const std::string& CodeLabel, const TStrings& DescriptionLines,
                      const std::string& DescriptionLabel, const std::string& CodeText);

} // namespace orna
