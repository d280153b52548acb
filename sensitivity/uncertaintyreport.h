#pragma once

#include "report/export.h"
#include "sensitivity/uncertainty.h"

#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace orna
{

class TEIA;
class THuxContents;

/// The caption of the uncertainty window and its entry in the window list.
extern const char* const UncertaintyCaption;

/**
 * Appends the uncertainty pages of Panel (one file, or several matched ones; every score
 * given by someone) to Document: how the scores may vary and the ranking rule, the odds of
 * every option's rank as a table and a chart, every band's expected count with its 5 % and
 * 95 % points, the twenty least certain components and, for a panel, the judgements it
 * disagrees on most. With BreakFirst the pages start on a new page.
 */
void AddUncertaintyPages(const std::vector<const TEIA*>& Panel,
                         const TUncertaintySettings& Settings, THuxContents& Document,
                         bool BreakFirst);

/// A set-up document holding only the uncertainty pages; the footer names FileName.
std::unique_ptr<THuxContents> BuildUncertaintyDocument(const std::vector<const TEIA*>& Panel,
                                                       const TUncertaintySettings& Settings,
                                                       const std::string& FileName);

/// AddUncertaintyPages for a document that holds the report already; Panel's files must
/// outlive the pages' making.
TAddPages UncertaintyPagesAfterReport(std::vector<const TEIA*> Panel,
                                      TUncertaintySettings Settings);

/// The rank chart: per option a bar split by the odds of each rank, best rank leftmost.
QImage RankChart(const std::vector<TOptionUncertainty>& Options, const TRankAcceptability& Ranks);

} // namespace orna
