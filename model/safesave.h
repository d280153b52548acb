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
 * target that is not a regular file (a device, a pipe) is written in place. A name of
 * one of the process's own descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is
 * written through that descriptor, at its offset: what `>> log` appends to keeps its
 * bytes, and a pipe gets the output.
 *
 * While it is written the new file is named TempFilePrefix(name) and six more
 * characters, and it is locked; a save finds the files a save of the same target left
 * when it was killed (their lock is gone with their process) and removes them.
 *
 * Returns the system's reason when the file could not be written.
 */
std::error_code SaveFileAtomically(const std::string& Path, const TFileFiller& Fill);
std::error_code SaveFileAtomically(const std::string& Path, std::string_view Bytes);

/**
 * A file written as SaveFileAtomically writes it, that stays under its temporary name
 * until Commit renames it over its target: for files that belong together and are put
 * in place once all are written. One not committed is removed when it is destroyed;
 * one left by a killed process is a leftover, as a killed save's is. Its lock is given
 * up once it is written, so that many wait without holding a descriptor each.
 */
class TStagedFile
{
public:
    TStagedFile() = default;
    TStagedFile(TStagedFile&& Other) noexcept;
    TStagedFile& operator=(TStagedFile&& Other) noexcept;
    ~TStagedFile();

    std::error_code Commit();

private:
    friend std::error_code StageFile(const std::string&, const TFileFiller&, TStagedFile&);
    std::string m_temp;
    std::string m_target;
    std::string m_folder;
};

/// Writes the file that Staged puts at Path (a regular file, or none yet) on Commit.
std::error_code StageFile(const std::string& Path, const TFileFiller& Fill, TStagedFile& Staged);

/// Removes in Folder the temporary files that killed saves of a file named as Of accepts
/// left behind (their lock is gone with their process).
void RemoveLeftoverSaves(const std::string& Folder,
                         const std::function<bool(std::string_view FileName)>& Of);

/// Why a save failed where the system's own words mislead: a writable file in a folder
/// that lets no new file be made there, or no memory for the file's content.
enum class TSaveError { FolderNotWritable = 1, NotEnoughMemory };
const std::error_category& SaveErrorCategory();
std::error_code make_error_code(TSaveError Error);

/// A write beyond the file size limit then fails with EFBIG instead of ending the
/// process, so that the save says so and removes its temporary file. Every program calls
/// it at its start; the save routine calls it too.
void IgnoreFileSizeSignal();

/// Writes all of Bytes to Fd; the error of the write that failed.
std::error_code WriteAll(int Fd, std::string_view Bytes);

/// The file a save of Path replaces: where a chain of symbolic links ends (it need not
/// exist yet). Path itself when the chain cannot be followed.
std::string SaveTarget(const std::string& Path);

/// Whether a save of Path writes through one of the process's own descriptors.
bool WritesToDescriptor(const std::string& Path);

/// How the temporary files of a save of the file FileName (no folder) begin.
std::string TempFilePrefix(const std::string& FileName);

} // namespace orna

template <> struct std::is_error_code_enum<orna::TSaveError> : std::true_type {
};
