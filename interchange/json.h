#pragma once
// The assessment as JSON ("orna-json", version 1), its text decoded from Windows-1252.

#include "model/eiadef.h"
#include "model/result.h"

#include <string>
#include <string_view>

namespace orna
{

/// The document, indented by two spaces, with a final line break.
std::string WriteJson(const TEIA& Eia);

/**
 * Fills Eia (an empty assessment) from a document: components ordered as AddSorted
 * orders them, titles and codes cut as the model cuts them. A malformed document fails
 * as "Name: place: cause" (the place a line and column, or the member, as
 * "options[0].components[2].scores[1]"); Eia then holds what came before the fault.
 */
TResult ReadJson(std::string_view Text, TEIA& Eia, const std::string& Name);

} // namespace orna
