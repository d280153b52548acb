#pragma once

#include <string>

namespace orna
{

/**
 * What the lower layers need of the program around them: a progress gauge and
 * message boxes. The default does nothing, so the model, the document layer and
 * the batch command work without a window; the desktop program installs its own.
 */
class TShellHooks
{
public:
    virtual ~TShellHooks() = default;
    virtual void ProgressStart(int Max) { (void)Max; }
    virtual void ProgressStep() {}
    virtual void ProgressEnd() {}
    /// An error box with an OK button.
    virtual void ShowError(const std::string& Text) { (void)Text; }
    /// An information box with an OK button.
    virtual void ShowInfo(const std::string& Text) { (void)Text; }
};

/// Installs the hooks (nullptr restores the silent default); returns the previous ones.
TShellHooks* SetShellHooks(TShellHooks* Hooks);
TShellHooks& ShellHooks();

void ProgressStart(int Max);
void ProgressStep();
void ProgressEnd();
void ShowErrorMessage(const std::string& Text);
void ShowInfoMessage(const std::string& Text);

} // namespace orna
