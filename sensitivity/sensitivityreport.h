#pragma once

#include "report/export.h"

#include <QIcon>

#include <memory>
#include <string>

class QWidget;

namespace orna
{

class TEIA;
class THuxContents;
class THuxBrowseForm;

/// The caption of the sensitivity window and its entry in the window list.
extern const char* const SensitivityCaption;

/**
 * Appends the sensitivity pages of Eia to Document: an introduction, then per option
 * its sensitive components with the steps that move their band, the sensitive count per
 * type and the lowest and highest count of every band under one step; a page break
 * between options. With BreakFirst the introduction starts a new page too, for a
 * document that holds the report already.
 */
void AddSensitivityPages(const TEIA& Eia, THuxContents& Document, bool BreakFirst);

/// A set-up document holding only the sensitivity pages; the footer names FileName.
std::unique_ptr<THuxContents> BuildSensitivityDocument(const TEIA& Eia,
                                                       const std::string& FileName);

/// AddSensitivityPages of Eia for a document that holds the report already.
TAddPages SensitivityPagesAfterReport(const TEIA& Eia);

/**
 * The export form of the report of Eia (fully scored) with the sensitivity pages after
 * the option summaries, written as HTML with GIF pictures or as PDF.
 */
TResult ExportReportWithSensitivity(const TEIA& Eia, const std::string& FileName,
                                    const std::string& OutPath, TGraphType GraphType, bool Html);

/**
 * Shows the sensitivity pages of Eia, which must be fully scored, in a browse window
 * registered in the window list as SensitivityCaption. Owner is the main window.
 */
THuxBrowseForm* ShowSensitivity(const TEIA& Eia, const std::string& FileName, QWidget* Owner,
                                const QIcon& Icon = {});

} // namespace orna
