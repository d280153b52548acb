#pragma once
// The scores table as CSV: what `orna-cli scores` writes, read back into an assessment.

#include "model/eiadef.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace orna {

/// A refusal of CSV input; the text names the row (the header is row 1) and the column.
class ECsvInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/**
 * Builds the options and components of Eia (an empty assessment) from a scores table:
 * RFC 4180 records, separated by "," or by ";" or a tab as the header line shows, in
 * UTF-8 with or without a byte-order mark or, when the bytes are no UTF-8, Windows-1252.
 * Columns are found by their names in the header; ES and RB are ignored, as the scores
 * give them. Options come in the order they first appear (rows of one option code and
 * title belong to one option), and components are placed as AddSorted places them.
 * The table carries no descriptions nor the assessment's own title and code: those stay
 * empty. Throws ECsvInput on the first fault.
 */
void ReadScoresCsv(std::string_view Bytes, TEIA& Eia);

/**
 * Whether a spreadsheet would take Text, written as it is, for a formula: it begins
 * with "=", "+", "-", "@", a tab or a CR, after any apostrophes. The CSV writers put an
 * apostrophe before such a text, which ReadScoresCsv drops again.
 */
bool LooksLikeFormula(std::string_view Text);

} // namespace orna
