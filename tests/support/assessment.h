#pragma once
// Assessments built in code for the tests.

#include "model/eiadef.h"

#include <array>
#include <string>

namespace orna::test
{

/// A new component of Type with its code, title and five scores (NotFilled for a score
/// not entered), for the caller to add to an option.
TComponent* Comp(TCompType Type, const std::string& Code, const std::string& Title,
                 std::array<int, 5> Scores);

} // namespace orna::test
