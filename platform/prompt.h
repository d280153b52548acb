#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

class QWidget;

namespace orna
{

/**
 * Every modal question the program asks: message boxes and file pickers. The default
 * shows the real Qt dialogs; tests install a TScriptedPrompts and answer in advance.
 */
class TPromptService
{
public:
    virtual ~TPromptService() = default;
    /// An error box with an OK button.
    virtual void Error(QWidget* Parent, const QString& Text);
    /// An information box with an OK button.
    virtual void Information(QWidget* Parent, const QString& Text);
    /// A confirmation box with Yes and No; true for Yes. Enter answers Yes unless
    /// KeepByDefault: a question whose Yes throws work away has No as its default.
    virtual bool Confirm(QWidget* Parent, const QString& Text, bool KeepByDefault = false);
    /// Yes, No and Cancel; returns 1, 0 or -1.
    virtual int YesNoCancel(QWidget* Parent, const QString& Text);
    /// An existing file to open, or an empty string when the user cancels.
    virtual QString OpenFileName(QWidget* Parent, const QString& Title, const QString& Filter,
                                 const QString& Folder);
    /// A file name to save to, or an empty string when the user cancels. A file that is
    /// there under the final name, suffix added, is replaced only after Confirm says Yes.
    virtual QString SaveFileName(QWidget* Parent, const QString& Title, const QString& Filter,
                                 const QString& Folder, const QString& DefaultSuffix);
    /// Existing files to open, none when the user cancels.
    virtual QStringList OpenFileNames(QWidget* Parent, const QString& Title, const QString& Filter,
                                      const QString& Folder);
};

/// The service in use; SetPrompts(nullptr) restores the real dialogs.
TPromptService& Prompts();
TPromptService* SetPrompts(TPromptService* Service);

/**
 * Answers prepared by a test. Every question is recorded as "kind: text"; a question
 * with no answer left gets the safe one (No, Cancel, no file) and is counted in
 * Unanswered, so a test can see that it asked more than it expected.
 */
class TScriptedPrompts : public TPromptService
{
public:
    void Error(QWidget* Parent, const QString& Text) override;
    void Information(QWidget* Parent, const QString& Text) override;
    bool Confirm(QWidget* Parent, const QString& Text, bool KeepByDefault = false) override;
    int YesNoCancel(QWidget* Parent, const QString& Text) override;
    QString OpenFileName(QWidget* Parent, const QString& Title, const QString& Filter,
                         const QString& Folder) override;
    QString SaveFileName(QWidget* Parent, const QString& Title, const QString& Filter,
                         const QString& Folder, const QString& DefaultSuffix) override;
    /// The next entry of FileNames, its names one a line.
    QStringList OpenFileNames(QWidget* Parent, const QString& Title, const QString& Filter,
                              const QString& Folder) override;

    std::deque<int> Answers;       ///< for Confirm (1 yes, 0 no) and YesNoCancel (1, 0, -1)
    std::deque<QString> FileNames; ///< for OpenFileName and SaveFileName
    QString Proposed;              ///< the folder or file the last file question proposed
    QStringList Asked; ///< "error: ...", "info: ...", "confirm: ...", "open: <title>", ...
    int Unanswered = 0;

private:
    QString NextFileName(const QString& Question);
};

/// Installs a service for the lifetime of the guard.
class TPromptGuard
{
public:
    explicit TPromptGuard(TPromptService* Service) : m_previous(SetPrompts(Service)) {}
    ~TPromptGuard() { SetPrompts(m_previous); }
    TPromptGuard(const TPromptGuard&) = delete;
    TPromptGuard& operator=(const TPromptGuard&) = delete;

private:
    TPromptService* m_previous;
};

} // namespace orna
