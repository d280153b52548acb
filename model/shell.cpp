/*
 * Forwards progress and message calls to one program-wide hook object, which SetShellHooks swaps
 * but never deletes.
 */
#include "model/shell.h"

namespace orna
{

namespace
{
TShellHooks gSilent;
// Never null, so the forwarders below call through it unchecked.
TShellHooks* gHooks = &gSilent;
} // namespace

TShellHooks* SetShellHooks(TShellHooks* Hooks)
{
    TShellHooks* previous = gHooks;
    gHooks = Hooks ? Hooks : &gSilent;
    // The silent default is returned as nullptr, which passed back in restores it.
    return previous == &gSilent ? nullptr : previous;
}

TShellHooks& ShellHooks()
{
    return *gHooks;
}

void ProgressStart(int Max)
{
    gHooks->ProgressStart(Max);
}
void ProgressStep()
{
    gHooks->ProgressStep();
}
void ProgressEnd()
{
    gHooks->ProgressEnd();
}
void ShowErrorMessage(const std::string& Text)
{
    gHooks->ShowError(Text);
}
void ShowInfoMessage(const std::string& Text)
{
    gHooks->ShowInfo(Text);
}

} // namespace orna
