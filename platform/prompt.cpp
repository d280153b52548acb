/*
 * Puts questions, messages and file choices to the user through a replaceable service. Callers
 * reach the current service through Prompts; TPromptService shows Qt dialogs, while
 * TScriptedPrompts records each request in Asked and takes replies from queues filled beforehand.
 * Answers and FileNames are separate queues, each used up from the front, so replies must be
 * queued in the order the questions come. A question that finds its queue empty is counted in
 * Unanswered and gets the reply of a user who declines.
 */
#include "platform/prompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace orna
{

namespace
{
TPromptService gReal;
TPromptService* gCurrent = &gReal;

QString Caption()
{
    return QApplication::applicationDisplayName();
}
} // namespace

TPromptService& Prompts()
{
    return *gCurrent;
}

// Installs Service without taking ownership, so it must outlive its use; null brings back the
// built-in one. The built-in service is returned as null, so the result can be passed back later
// to restore what was there before.
TPromptService* SetPrompts(TPromptService* Service)
{
    TPromptService* previous = gCurrent;
    gCurrent = Service ? Service : &gReal;
    return previous == &gReal ? nullptr : previous;
}

void TPromptService::Error(QWidget* Parent, const QString& Text)
{
    QMessageBox::critical(Parent, Caption(), Text, QMessageBox::Ok);
}

void TPromptService::Information(QWidget* Parent, const QString& Text)
{
    QMessageBox::information(Parent, Caption(), Text, QMessageBox::Ok);
}

bool TPromptService::Confirm(QWidget* Parent, const QString& Text, bool KeepByDefault)
{
    // KeepByDefault makes No the preselected button, so that pressing Enter by habit does not
    // agree.
    return QMessageBox::question(Parent, Caption(), Text, QMessageBox::Yes | QMessageBox::No,
                                 KeepByDefault ? QMessageBox::No : QMessageBox::Yes) ==
           QMessageBox::Yes;
}

int TPromptService::YesNoCancel(QWidget* Parent, const QString& Text)
{
    const auto answer = QMessageBox::question(
        Parent, Caption(), Text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        QMessageBox::Yes);
    // Yes is 1, No is 0, and Cancel or closing the box is -1.
    return answer == QMessageBox::Yes ? 1 : answer == QMessageBox::No ? 0 : -1;
}

QString TPromptService::OpenFileName(QWidget* Parent, const QString& Title, const QString& Filter,
                                     const QString& Folder)
{
    return QFileDialog::getOpenFileName(Parent, Title, Folder, Filter);
}

QStringList TPromptService::OpenFileNames(QWidget* Parent, const QString& Title,
                                          const QString& Filter, const QString& Folder)
{
    return QFileDialog::getOpenFileNames(Parent, Title, Folder, Filter);
}

QString TPromptService::SaveFileName(QWidget* Parent, const QString& Title, const QString& Filter,
                                     const QString& Folder, const QString& DefaultSuffix)
{
    QFileDialog dialog(Parent, Title, Folder, Filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(DefaultSuffix);
    // The question about replacing a file is asked here, of the final name: a native
    // dialog checks the name as typed, and the suffix is added after it has closed.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Runs until the user cancels, picks a name that is not in use, or agrees to replace the file.
    // Refusing reopens the same dialog with that name selected.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return {};
        }
        const QString path = dialog.selectedFiles().constFirst();
        const QFileInfo file(path);
        if (!file.exists() ||
            Confirm(Parent,
                    QStringLiteral("%1 already exists.\nDo you want to replace it?")
                        .arg(file.fileName()),
                    true)) {
            return path;
        }
        // No: the dialog again, to choose another name.
        dialog.selectFile(file.fileName());
    }
}

void TScriptedPrompts::Error(QWidget*, const QString& Text)
{
    Asked << "error: " + Text;
}

void TScriptedPrompts::Information(QWidget*, const QString& Text)
{
    Asked << "info: " + Text;
}

bool TScriptedPrompts::Confirm(QWidget*, const QString& Text, bool)
{
    Asked << "confirm: " + Text;
    // Without a queued answer the reply is no, so a script that is too short does not wait for
    // input.
    if (Answers.empty()) {
        ++Unanswered;
        return false;
    }
    const int a = Answers.front();
    Answers.pop_front();
    // Just 1 means yes; 0 and -1 both count as no.
    return a == 1;
}

int TScriptedPrompts::YesNoCancel(QWidget*, const QString& Text)
{
    Asked << "question: " + Text;
    if (Answers.empty()) {
        ++Unanswered;
        return -1;
    }
    const int a = Answers.front();
    Answers.pop_front();
    // Passed on unchanged, so queued answers should use the same 1, 0 and -1 as the dialog
    // version.
    return a;
}

// Shared by the file name requests; the question is recorded even when no name is left, and an
// empty name then reads as a cancelled dialog.
QString TScriptedPrompts::NextFileName(const QString& Question)
{
    Asked << Question;
    if (FileNames.empty()) {
        ++Unanswered;
        return {};
    }
    QString f = FileNames.front();
    FileNames.pop_front();
    return f;
}

QString TScriptedPrompts::OpenFileName(QWidget*, const QString& Title, const QString&,
                                       const QString&)
{
    return NextFileName("open: " + Title);
}

QString TScriptedPrompts::SaveFileName(QWidget*, const QString& Title, const QString&,
                                       const QString& Folder, const QString&)
{
    // Keeps the folder or file name the caller suggested, so that it can be inspected afterwards.
    Proposed = Folder;
    return NextFileName("save: " + Title);
}

QStringList TScriptedPrompts::OpenFileNames(QWidget*, const QString& Title, const QString&,
                                            const QString&)
{
    const QString names = NextFileName("open files: " + Title);
    // One queue entry carries the whole selection, with names parted by line feeds: "a.txt\nb.txt"
    // gives two. Splitting an empty text would give a list with one empty name, so that case
    // returns an empty list.
    return names.isEmpty() ? QStringList() : names.split(QLatin1Char('\n'));
}

} // namespace orna
