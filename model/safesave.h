#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace orna
{

/// Fills the new file through its descriptor; returns what failed, or no error.
using TFileFiller = std::function<std::error_code(int Fd)>;

/**
 * The one way every file of the program is written. A symbolic link is followed and
 * the file it names is replaced, as text editors do. The content goes into a new file
 * beside that file, readable by its owner only; it is flushed to disk, given the mode
 * of the file it replaces (a new file: the mode the umask gives) and renamed over it.
 * On failure the old file is left as it was and the new one is removed. An existing
 * target that is not a regular file (a device, a pipe) is written in place.
 *
 * While it is written the new file is named TempFilePrefix(name) and six more
 * characters, and it is locked; a save finds the files a save of the same target left
 * when it was killed (their lock is gone with their process) and removes them.
 *
 * Returns the system's reason when the file could not be written.
 */
std::error_code SaveFileAtomically(const std::string& Path, const TFileFiller& Fill);
std::error_code SaveFileAtomically(const std::string& Path, std::string_view Bytes);

/// Writes all of Bytes to Fd; the error of the write that failed.
std::error_code WriteAll(int Fd, std::string_view Bytes);

/// The file a save of Path replaces: where a chain of symbolic links ends (it need not
/// exist yet). Path itself when the chain cannot be followed.
std::string SaveTarget(const std::string& Path);

/// How the temporary files of a save of the file FileName (no folder) begin.
std::string TempFilePrefix(const std::string& FileName);

} // namespace orna
