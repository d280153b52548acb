#pragma once

// The options that uncertainty and report --uncertainty share, and the loading of a
// panel: the first file, then every other matched against it.

#include "cli/common.h"
#include "sensitivity/uncertainty.h"

#include <memory>
#include <string>
#include <vector>

namespace orna::cli
{

/// --spread K, --runs N and --seed S into Settings; a panel's spread is 0 unless given.
TResult UncertaintyOptions(const ParsedArgs& Parsed, bool Panel, TUncertaintySettings& Settings);

/**
 * Loads Files, refusing any that does not hold the first one's options and components
 * (the message names both files, the option and the component). Returns exitOk, or
 * exitBadInput with the message on stderr.
 */
int LoadPanel(const std::vector<std::string>& Files, std::vector<std::unique_ptr<TEIA>>& Panel);

/// The same for the files after a first one already loaded; they go to Out.
int LoadPanelFiles(const TEIA& First, const std::string& FirstName,
                   const std::vector<std::string>& Files, std::vector<std::unique_ptr<TEIA>>& Out);

std::vector<const TEIA*> PanelPointers(const std::vector<std::unique_ptr<TEIA>>& Panel);

/// exitOk when every score has a value from someone; else the notice and exitNotFilled.
int PanelFilledOrNotice(const std::vector<const TEIA*>& Panel);

} // namespace orna::cli
