#pragma once

#include <memory>
#include <string>
#include <vector>

namespace orna
{

class TEIA;
class THuxContents;

/// Which descriptions the list shows.
struct TDescriptionChoice {
    bool OptionList = true;
    bool ComponentLists = true;
    /// Each chosen option's title above its components.
    bool OptionNames = true;
    /// By option position: the options whose components are listed.
    std::vector<bool> Options;
};

/// The description document for a choice, set up as a report page naming FileName.
std::unique_ptr<THuxContents> DescriptionListDocument(const TEIA& EIA,
                                                      const TDescriptionChoice& Choice,
                                                      const std::string& FileName);

} // namespace orna
