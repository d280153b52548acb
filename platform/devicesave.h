#pragma once

#include <QIODevice>

#include <functional>
#include <string>
#include <system_error>

namespace orna
{

/**
 * Saves the file at Path as SaveFileAtomically does, for writers that put out their
 * bytes through a QIODevice (QPdfWriter, QImage). Write returns false when it fails
 * for a reason of its own; the system's reason of a failed write is returned as it is.
 */
std::error_code SaveThroughDevice(const std::string& Path,
                                  const std::function<bool(QIODevice&)>& Write);

} // namespace orna
