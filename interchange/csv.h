#pragma once
// The scores table as CSV: what `orna-cli scores` writes, and reading it back into an
// assessment.

#include "model/eiadef.h"
#include "model/result.h"

#include <string>
#include <string_view>

namespace orna
{

/**
 * The scores table of every component: RFC 4180 in UTF-8 with CR LF line ends, the
 * header first; a score not entered is an empty field, and ES and RB are empty while
 * any score is missing.
 */
std::string WriteScoresCsv(const TEIA& Eia);

/**
 * Builds the options and components of Eia (an empty assessment) from a scores table:
 * RFC 4180 records, separated by "," or by ";" or a tab as the header line shows, in
 * UTF-8 with or without a byte-order mark or, when the bytes are no UTF-8, Windows-1252.
 * Columns are found by their names in the header; ES and RB are ignored, as the scores
 * give them. Options come in the order they first appear (rows of one option code and
 * title belong to one option), and components are placed as AddSorted places them.
 * The table carries no descriptions nor the assessment's own title and code: those stay
 * empty. The first fault fails, as "Name: row R, column C: cause" (the header is row 1),
 * and leaves Eia empty.
 */
TResult ReadScoresCsv(std::string_view Bytes, TEIA& Eia, const std::string& Name);

/// One RFC 4180 field: quoted when it holds a comma, a quote or a line break, and with
/// an apostrophe before it, quoted, when it looks like a formula (LooksLikeFormula).
std::string CsvField(const std::string& Text);

/**
 * Whether a spreadsheet would take Text, written as it is, for a formula: it begins
 * with "=", "+", "-", "@", a tab or a CR, after any apostrophes. The CSV writers put an
 * apostrophe before such a text, which ReadScoresCsv drops again.
 */
bool LooksLikeFormula(std::string_view Text);

} // namespace orna
