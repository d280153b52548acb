#pragma once

#include <QIcon>

#include <string>

class QWidget;

namespace orna
{

class TEIA;

/**
 * Builds and shows the whole report of EIA, which must be fully scored: the "ORNA
 * report" browse window, after the graph-type question one histogram window per
 * option, and the option summary windows, with the progress gauge running. The
 * footer of the report names FileName. Owner is the main window.
 */
void MakeReport(const TEIA& EIA, const std::string& FileName, QWidget* Owner,
                const QIcon& Icon = {});

/// The "ORNA report" window that says the matrix of EIA is not filled yet, and where.
void ShowNotFilledNotice(const TEIA& EIA, QWidget* Owner, const QIcon& Icon = {});

} // namespace orna
