/*
 * Builds a document of option and component descriptions from the assessment's option list. One
 * pass over the options can write each title and description, and a second pass can write the
 * components of the chosen options, with progress reported as it goes. Both passes append to the
 * same document, so the option list comes first when both are asked for.
 */
#include "report/desclist.h"

#include "browse/contents.h"
#include "model/eiadef.h"
#include "model/shell.h"
#include "report/report.h"

namespace orna
{

std::unique_ptr<THuxContents> DescriptionListDocument(const TEIA& EIA,
                                                      const TDescriptionChoice& Choice,
                                                      const std::string& FileName)
{
    const TFont heading("TimesNewRoman", 14, true);
    auto document = std::make_unique<THuxContents>();
    SetupReportPage(*document, FileName);
    const TOptionList& options = EIA.Options;
    if (Choice.OptionList) {
        for (int i = 0; i < options.Count(); ++i) {
            const TOption* option = options.Items(i);
            document->BlockBegin();
            document->FontSet(heading);
            // The wrap width is worked out for the same font that is set for output, so the two
            // must change together.
            document->AddLines(WrapText(option->Title.str(), heading, 17));
            document->FontSet(document->DefaultFont);
            document->AddLines(option->Description);
            document->AddText(" ");
            document->BlockEnd();
        }
    }
    if (Choice.ComponentLists) {
        ProgressStart(options.Count());
        // Ends the progress display when the scope is left, also when building the document
        // throws.
        struct TProgressGuard {
            ~TProgressGuard() { ProgressEnd(); }
        } progress;
        if (Choice.OptionList) {
            document->PageBreak();
        }
        const TFont componentFont("TimesNewRoman", 10, true);
        for (int i = 0; i < options.Count(); ++i) {
            const TOption* option = options.Items(i);
            // The size test comes first because Options may be shorter than the option list; a
            // position past its end counts as not chosen. With {false, true} and three options,
            // only the second is listed.
            const bool chosen = static_cast<std::size_t>(i) < Choice.Options.size() &&
                                Choice.Options[static_cast<std::size_t>(i)];
            if (chosen) {
                if (Choice.OptionNames) {
                    document->FontSet(heading);
                    document->AddLines(WrapText(option->Title.str(), heading, 17));
                    document->FontSet(document->DefaultFont);
                    document->AddText(" ");
                }
                for (int c = 0; c < option->Components.Count(); ++c) {
                    const TComponent* component = option->Components.Items(c);
                    document->BlockBegin();
                    document->FontSet(componentFont);
                    document->AddLines(WrapText(
                        component->Code.str() + " - " + component->Title.str(), componentFont, 17));
                    document->FontSet(document->DefaultFont);
                    document->AddLines(component->Description);
                    document->AddText(" ");
                    document->BlockEnd();
                }
                document->PageBreak();
            }
            // Steps for options that were not chosen too, so the steps add up to the count given
            // to ProgressStart.
            ProgressStep();
        }
    }
    return document;
}

} // namespace orna
