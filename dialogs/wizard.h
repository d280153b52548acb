#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace orna
{

class TEIA;

/// What the wizard asks of the main window; a command left empty is skipped.
struct TWizardShell {
    /// The Open command: asks about unsaved work and may replace the assessment. The
    /// WizardRunning flag passed to RunWizard keeps it from starting a second wizard.
    std::function<void()> Open;
    /// The Save command (the save dialog; cancelling it leaves the work unsaved).
    std::function<void()> Save;
    /// "Make &report and graphs".
    std::function<void()> MakeReport;
    /// EIASaved = false.
    std::function<void()> MarkUnsaved;
};

/**
 * The wizard: description, options, components and matrix on CurrentEIA, with Back,
 * Next, Finish and "Open EIA", and a copy of the assessment taken at the start that
 * Cancel (confirmed) puts back. Finish asks when the matrix is not filled, then marks
 * the work unsaved, saves, and makes the report when there are options. Without an
 * assessment it starts on a new empty one. WizardRunning is true for the run.
 * Returns the page result the wizard ended on (resFinish or resCancel).
 */
int RunWizard(QWidget* Parent, std::unique_ptr<TEIA>& CurrentEIA, bool& WizardRunning,
              const TWizardShell& Shell);

/// The editing dialogs of the "&EIA" menu.
enum TEditDialog { edDescription, edOptions, edComponents, edMatrix };

/**
 * One editing dialog from the menu (Back and Next hidden), on a copy that replaces
 * CurrentEIA again when the dialog ends with Cancel. The component list needs options
 * ("Options must be designed before components"). True when the dialog ended with
 * anything but Cancel: the caller then marks the assessment unsaved.
 */
bool RunEditDialog(TEditDialog Which, QWidget* Parent, std::unique_ptr<TEIA>& CurrentEIA);

} // namespace orna
