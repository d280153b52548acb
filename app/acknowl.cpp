/*
 * Makes the dialog that asks users to credit the project and cite its method, leaving heading,
 * layout and OK button to BuildTextDialog.
 */
#include "app/acknowl.h"

#include "app/credits.h"
#include "app/icons.h"

namespace orna
{

TAcknowForm::TAcknowForm(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Acknowledgements"));
    setWindowIcon(AppIcon());
    // BuildTextDialog installs the dialog's layout, so it is called once per dialog. The text is
    // shown as rich text, hence the quotes written as entities.
    BuildTextDialog(
        *this, QStringLiteral("ACKNOWLEDGEMENTS"),
        QStringLiteral("<p>If you use ORNA in an assessment, a report or a publication, "
                       "please acknowledge the Orna project as the maker of the program.</p>"
                       "<p>Please also cite the description of the assessment method that "
                       "comes with the program:</p>"
                       "<p><i>The Orna project: The Orna scoring method for environmental "
                       "impact assessment. ORNA help, topics &ldquo;Undertaking an EIA&rdquo; "
                       "and &ldquo;The holistic approach&rdquo;.</i></p>"));
}

} // namespace orna
