#pragma once

#include "model/barcolors.h"
#include "model/result.h"

#include <string>
#include <vector>

namespace orna
{

class TEIA;

/**
 * The names of the option sheets, in option order and in UTF-8: each option's code with
 * the characters a sheet name cannot hold replaced by "_", "Option N" for an empty code,
 * and " (2)", " (3)", ... after a name already taken (compared as Excel does, without
 * regard to case), the workbook's own sheets included.
 */
std::vector<std::string> OptionSheetNames(const TEIA& Eia);

/**
 * Writes the assessment as a workbook: a sheet with its code, title and description, one
 * sheet per option with its components, their ES and range band as formulas, the summary
 * of scores as formulas over that table and a histogram chart in the colours of
 * GraphType (a TGraphType), and the table of range bands the formulas look up.
 * Saved through SaveFileAtomically; a failure names the file and the system's reason
 * ("Cannot write plan.xlsx: ..."), and then no file is left.
 */
TResult SaveWorkbook(const TEIA& Eia, const std::string& Path, TGraphType GraphType);

} // namespace orna
