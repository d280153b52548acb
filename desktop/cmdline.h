#pragma once

#include <QStringList>

namespace orna
{

/**
 * The files a command line names, in order. A desktop entry hands over paths, some
 * file managers file URLs: a "file:" URL becomes its local path. Empty arguments are
 * skipped; anything else is a path and gets the reader's message if it is not one.
 */
QStringList FilesToOpen(const QStringList& Arguments);

} // namespace orna
