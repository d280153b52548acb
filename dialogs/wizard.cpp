/*
 * Runs the editing dialogs of an assessment, either in sequence as a wizard or one at a time from
 * the menu. Both ways edit CurrentEIA directly and keep a copy aside, which replaces it on Cancel.
 * In the wizard each page's result picks the next page, opens another assessment or ends the loop.
 * Commands of the main window are reached through the callbacks in TWizardShell, and Open may
 * replace the object behind CurrentEIA during the run.
 */
#include "dialogs/wizard.h"

#include "dialogs/compdlg.h"
#include "dialogs/eiadesc.h"
#include "dialogs/matrix.h"
#include "dialogs/optdlg.h"
#include "model/eiadef.h"
#include "platform/prompt.h"

#include <algorithm>
#include <optional>
#include <string>

namespace orna
{

namespace
{

/// A new assessment holding a copy of Source.
std::unique_ptr<TEIA> CopyOf(const TEIA& Source)
{
    auto copy = std::make_unique<TEIA>();
    copy->Assign(Source);
    return copy;
}

// Works with any dialog type that has WizardMode, exec() and PageResult. The mode is set before
// exec(), and the outcome is taken from PageResult, not from the return value of exec().
template <class TDialog> int ShowPage(TDialog& Dialog, bool WizardMode)
{
    Dialog.WizardMode = WizardMode;
    Dialog.exec();
    return Dialog.PageResult;
}

/// Restores a flag however the scope is left.
class TFlagGuard
{
public:
    explicit TFlagGuard(bool& Flag) : m_flag(Flag) { m_flag = true; }
    // Clears the flag whatever it held before, so two guards on one flag must not be nested: the
    // inner one would clear it too early.
    ~TFlagGuard() { m_flag = false; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

int RunWizard(QWidget* Parent, std::unique_ptr<TEIA>& CurrentEIA, bool& WizardRunning,
              const TWizardShell& Shell)
{
    int last = resFinish;
    {
        // The guard lives in this inner block, so WizardRunning is already false when MakeReport
        // is called after it.
        const TFlagGuard running(WizardRunning);
        if (!CurrentEIA) {
            CurrentEIA = std::make_unique<TEIA>();
        }
        // Taken once. A later Open does not renew it, so Cancel returns to the assessment the
        // wizard started with.
        const std::unique_ptr<TEIA> backup = CopyOf(*CurrentEIA);
        // The assessment as Open last left it; until then, the backup.
        std::optional<std::string> clean;
        int page = 1;
        bool done = false;
        // Carries the option chosen on page 2 over to page 3; -1 means none yet.
        int selectedOption = -1;
        while (!done) {
            // Taken anew on each turn, because Open may have put another object into CurrentEIA.
            TEIA& eia = *CurrentEIA;
            switch (page) {
            case 1: {
                TEIADescDlg dialog(eia, Parent);
                last = ShowPage(dialog, true);
                break;
            }
            case 2: {
                TOptionDlg dialog(eia, Parent);
                last = ShowPage(dialog, true);
                selectedOption = dialog.SelectedOption;
                break;
            }
            case 3: {
                TCompForm dialog(eia, Parent);
                // The index may be -1 or no longer fit after an Open, so it is checked against the
                // present count; otherwise the component page starts without an option.
                dialog.CurrentOption = selectedOption >= 0 && selectedOption < eia.Options.Count()
                                           ? eia.Options.Items(selectedOption)
                                           : nullptr;
                last = ShowPage(dialog, true);
                break;
            }
            default: {
                TMatrixDlg dialog(eia, Parent);
                last = ShowPage(dialog, true);
                break;
            }
            }

            switch (last) {
            case resCancel:
            case resFinish:
                done = true;
                break;
            case resNext:
                // Next on page 4 and Back on page 1 show the same page again.
                page = std::min(page + 1, 4);
                break;
            case resBack:
                page = std::max(page - 1, 1);
                break;
            case resOpen:
                // The saved flag knows nothing of what the pages changed: Open is told,
                // so that it asks about unsaved work as it does outside the wizard.
                if (Shell.MarkUnsaved &&
                    eia.SaveToBytes() != (clean ? *clean : backup->SaveToBytes())) {
                    Shell.MarkUnsaved();
                }
                if (Shell.Open) {
                    Shell.Open();
                }
                // Open may leave no assessment, but the pages need one to refer to.
                if (!CurrentEIA) {
                    CurrentEIA = std::make_unique<TEIA>();
                }
                // The next Open compares with this state instead of the backup. The page number is
                // unchanged, so the same page comes up again, now on the opened assessment.
                clean = CurrentEIA->SaveToBytes();
                break;
            default:
                break;
            }
            if (done && last != resCancel && !CurrentEIA->MatrixFilled()) {
                if (!Prompts().Confirm(Parent, QStringLiteral("The ORNA matrix is not filled. Do "
                                                              "you want to continue ?"))) {
                    done = false;
                    // Declining leads back to the matrix page, even when Finish was pressed on an
                    // earlier one.
                    page = 4;
                }
            }
            if (last == resCancel) {
                if (!Prompts().Confirm(Parent, DiscardWorkQuestion(), true)) {
                    // Declining keeps the page on which Cancel was pressed.
                    done = false;
                }
            }
        }

        if (last == resCancel) {
            CurrentEIA = CopyOf(*backup);
        } else {
            // Marked before saving, so the work still counts as unsaved if the save dialog is
            // cancelled.
            if (Shell.MarkUnsaved) {
                Shell.MarkUnsaved();
            }
            if (Shell.Save) {
                Shell.Save();
            }
        }
    }
    if (last != resCancel && CurrentEIA && CurrentEIA->Options.Count() > 0 && Shell.MakeReport) {
        Shell.MakeReport();
    }
    return last;
}

bool RunEditDialog(TEditDialog Which, QWidget* Parent, std::unique_ptr<TEIA>& CurrentEIA)
{
    if (!CurrentEIA) {
        return false;
    }
    if (Which == edComponents && CurrentEIA->Options.Count() == 0) {
        Prompts().Information(Parent, QStringLiteral("Options must be designed before components"));
        return false;
    }
    // The dialog works on CurrentEIA itself; this copy is only needed for Cancel.
    const std::unique_ptr<TEIA> copy = CopyOf(*CurrentEIA);
    // Starting from resCancel, a value of Which without a case would change nothing and return
    // false.
    int result = resCancel;
    switch (Which) {
    case edDescription: {
        TEIADescDlg dialog(*CurrentEIA, Parent);
        result = ShowPage(dialog, false);
        break;
    }
    case edOptions: {
        TOptionDlg dialog(*CurrentEIA, Parent);
        result = ShowPage(dialog, false);
        break;
    }
    case edComponents: {
        TCompForm dialog(*CurrentEIA, Parent);
        result = ShowPage(dialog, false);
        break;
    }
    case edMatrix: {
        TMatrixDlg dialog(*CurrentEIA, Parent);
        result = ShowPage(dialog, false);
        break;
    }
    }
    if (result == resCancel) {
        // Puts a new object in place, so pointers and references to the former assessment or its
        // options are no longer valid after a Cancel.
        CurrentEIA = CopyOf(*copy);
        return false;
    }
    return true;
}

} // namespace orna
