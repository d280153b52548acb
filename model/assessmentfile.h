#pragma once
// Reading an assessment file with its outcome as one result, for the commands and windows
// around the reader, which show the message in their own way.

#include "model/eiadef.h"
#include "model/result.h"

#include <string>

namespace orna
{

/**
 * Reads the file Path into Eia (an empty assessment) as LoadFromFile does. The reader's
 * message, or why the file cannot be opened ("Cannot open plan.orn: permission denied"),
 * comes back in the result instead of through the shell; progress and information boxes
 * still go to the shell. After a failure Eia holds what was read, as LoadFromFile leaves it.
 */
TResult LoadAssessmentFile(const std::string& Path, TEIA& Eia);

} // namespace orna
