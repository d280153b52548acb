/*
 * Runs the assessment reader while its error boxes are collected instead of shown, then folds them
 * into one result. During the load a TKeptErrors object stands in as the shell hooks, storing
 * errors and forwarding the other calls. The collected texts, joined by line breaks, become the
 * failure message.
 */
#include "model/assessmentfile.h"

#include "model/shell.h"

#include <vector>

namespace orna
{

namespace
{

/// Keeps the error boxes for the caller and passes the rest on.
class TKeptErrors : public TShellHooks
{
public:
    // m_next must be read before SetShellHooks installs this object, or forwarded calls would come
    // back here without end.
    TKeptErrors() : m_next(ShellHooks()), m_previous(SetShellHooks(this)) {}
    ~TKeptErrors() override { SetShellHooks(m_previous); }
    TKeptErrors(const TKeptErrors&) = delete;
    TKeptErrors& operator=(const TKeptErrors&) = delete;

    void ProgressStart(int Max) override { m_next.ProgressStart(Max); }
    void ProgressStep() override { m_next.ProgressStep(); }
    void ProgressEnd() override { m_next.ProgressEnd(); }
    void ShowError(const std::string& Text) override { Errors.push_back(Text); }
    void ShowInfo(const std::string& Text) override { m_next.ShowInfo(Text); }

    std::vector<std::string> Errors;

private:
    TShellHooks& m_next;
    TShellHooks* m_previous;
};

} // namespace

TResult LoadAssessmentFile(const std::string& Path, TEIA& Eia)
{
    bool error = true;
    std::string openFault;
    std::vector<std::string> errors;
    {
        // Leaving this block puts the previous hooks back before the message is built, also when
        // the load throws.
        TKeptErrors kept;
        Eia.LoadFromFile(Path, error, &openFault);
        errors = std::move(kept.Errors);
    }
    if (!error) {
        return {};
    }
    // The reader shows nothing for a file it cannot open; the reason is told here.
    if (!openFault.empty()) {
        errors.push_back(openFault);
    }
    if (errors.empty()) {
        errors.push_back("Error reading the file");
    }
    std::string message = errors.front();
    for (std::size_t i = 1; i < errors.size(); ++i) {
        message += "\n" + errors[i];
    }
    return TResult::Failure(std::move(message));
}

} // namespace orna
