#include "model/safesave.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orna
{

namespace
{

namespace fs = std::filesystem;

constexpr std::size_t kSuffixLength = 6;
constexpr std::string_view kTempMarker = ".orna-save-";

std::error_code LastError()
{
    return {errno ? errno : EIO, std::generic_category()};
}

/// The descriptor of this process that Path names (/proc/self/fd/N, /dev/fd/N and the
/// like), or -1. Its link names the file behind it, which is not where the output goes:
/// a pipe's link leads nowhere, and replacing a file opened for appending loses it.
int OwnDescriptor(const std::string& Path)
{
    const fs::path path(Path);
    const std::string name = path.filename().string();
    if (name.empty() || name.size() > 9 ||
        name.find_first_not_of("0123456789") != std::string::npos || !path.has_parent_path()) {
        return -1;
    }
    char real[PATH_MAX];
    if (!::realpath(path.parent_path().c_str(), real)) {
        return -1;
    }
    const std::string folder = real;
    const std::string own = "/proc/" + std::to_string(::getpid());
    const bool ours =
        folder == own + "/fd" || (folder.starts_with(own + "/task/") && folder.ends_with("/fd") &&
                                  folder.find('/', own.size() + 6) == folder.size() - 3);
    return ours ? std::stoi(name) : -1;
}

/// The file a chain of symbolic links ends at; it need not exist yet. Descriptor is set
/// when the chain reaches one of the process's own descriptors, and Real is then that name.
std::error_code FollowLinks(const std::string& Path, std::string& Real, int* Descriptor = nullptr)
{
    std::string path = Path;
    for (int hop = 0; hop < 40; ++hop) {
        if (const int fd = OwnDescriptor(path); fd >= 0) {
            if (Descriptor) {
                *Descriptor = fd;
            }
            Real = path;
            return {};
        }
        struct stat st = {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            Real = path;
            return {};
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0) {
            return LastError();
        }
        link.resize(static_cast<std::size_t>(length));
        const fs::path next(link);
        path = next.is_absolute() ? link : (fs::path(path).parent_path() / next).string();
    }
    return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

bool SameFile(const struct stat& Open, const std::string& Path)
{
    struct stat now = {};
    return ::lstat(Path.c_str(), &now) == 0 && now.st_dev == Open.st_dev &&
           now.st_ino == Open.st_ino;
}

/// The name of the file whose save has the temporary file Name, or nothing.
std::optional<std::string_view> SavedFileOf(std::string_view Name)
{
    const std::size_t tail = kTempMarker.size() + kSuffixLength;
    if (Name.size() <= 1 + tail || Name[0] != '.' ||
        Name.substr(Name.size() - tail, kTempMarker.size()) != kTempMarker) {
        return std::nullopt;
    }
    return Name.substr(1, Name.size() - 1 - tail);
}

/// A new file only the owner can read, locked for as long as Fd stays open.
std::error_code CreateTempFile(const fs::path& Folder, const std::string& Prefix, int& Fd,
                               std::string& Temp)
{
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::mt19937_64 rng((static_cast<std::uint64_t>(device()) << 32) ^ device());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = Prefix;
        for (std::size_t i = 0; i < kSuffixLength; ++i) {
            name += kLetters[letter(rng)];
        }
        Temp = (Folder / name).string();
        Fd = ::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
        if (Fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            if (errno == EACCES || errno == EPERM) {
                return TSaveError::FolderNotWritable;
            }
            return LastError();
        }
        struct stat st = {};
        if (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
            // Without locks on this file system no save removes another's file.
            if (errno != EWOULDBLOCK) {
                return {};
            }
        } else if (::fstat(Fd, &st) == 0 && SameFile(st, Temp)) {
            return {};
        }
        // Taken for a leftover in the moment before the lock: that save removes it.
        ::close(Fd);
    }
    return std::make_error_code(std::errc::file_exists);
}

/// The mode a new file gets from the umask.
mode_t CreationMode()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            return 0666 & ~static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

/// Fills the open descriptor Fd (-1: the error of opening it) and closes it.
std::error_code FillAndClose(int Fd, const TFileFiller& Fill)
{
    if (Fd < 0) {
        return LastError();
    }
    std::error_code ec;
    try {
        ec = Fill(Fd);
    } catch (...) {
        ::close(Fd);
        throw;
    }
    if (::close(Fd) != 0 && !ec) {
        ec = LastError();
    }
    return ec;
}

/// A device or a pipe takes the bytes itself; there is nothing to rename over it.
std::error_code WriteInPlace(const std::string& Path, const TFileFiller& Fill)
{
    return FillAndClose(::open(Path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC), Fill);
}

/// Writes into a descriptor the process was given, through a copy: it stays open.
std::error_code WriteToDescriptor(int Descriptor, const TFileFiller& Fill)
{
    return FillAndClose(::fcntl(Descriptor, F_DUPFD_CLOEXEC, 0), Fill);
}

void SyncFolder(const fs::path& Folder)
{
    const int fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

/**
 * Removes the leftovers of saves of FileName in Folder, then writes its new content into
 * a locked temporary file there, with the owner and mode of Old (a new file: the mode
 * the umask gives), flushed to disk. Fd and Temp stay set on success; on failure the
 * temporary file is gone and Fd closed.
 */
std::error_code WriteTempFile(const fs::path& Folder, const std::string& FileName,
                              const struct stat* Old, const TFileFiller& Fill, int& Fd,
                              std::string& Temp)
{
    const std::string prefix = TempFilePrefix(FileName);
    const std::string cut = prefix.substr(1, prefix.size() - 1 - kTempMarker.size());
    RemoveLeftoverSaves(Folder.string(), [&cut](std::string_view Name) { return Name == cut; });
    if (const std::error_code ec = CreateTempFile(Folder, prefix, Fd, Temp)) {
        Fd = -1;
        return ec;
    }
    std::error_code ec;
    try {
        ec = Fill(Fd);
    } catch (...) {
        ::unlink(Temp.c_str());
        ::close(Fd);
        Fd = -1;
        throw;
    }
    if (!ec && Old) {
        // Kept where the system lets us (root saving another user's file).
        (void)!::fchown(Fd, Old->st_uid, Old->st_gid);
    }
    if (!ec && ::fchmod(Fd, Old ? Old->st_mode & 07777 : CreationMode()) != 0) {
        ec = LastError();
    }
    // A file system that cannot sync says so with EINVAL; its data is written all the same.
    if (!ec && ::fsync(Fd) != 0 && errno != EINVAL) {
        ec = LastError();
    }
    if (ec) {
        ::unlink(Temp.c_str());
        ::close(Fd);
        Fd = -1;
    }
    return ec;
}

class TSaveErrorCategory final : public std::error_category
{
public:
    const char* name() const noexcept override { return "orna-save"; }
    std::string message(int Value) const override
    {
        switch (static_cast<TSaveError>(Value)) {
        case TSaveError::FolderNotWritable:
            return "the folder does not let Orna create the temporary file it needs to save "
                   "safely; save into another folder";
        case TSaveError::NotEnoughMemory:
            return "Not enough memory to save it";
        }
        return "unknown save error";
    }
    std::error_condition default_error_condition(int Value) const noexcept override
    {
        switch (static_cast<TSaveError>(Value)) {
        case TSaveError::FolderNotWritable:
            return std::errc::permission_denied;
        case TSaveError::NotEnoughMemory:
            return std::errc::not_enough_memory;
        }
        return {Value, *this};
    }
};

} // namespace

const std::error_category& SaveErrorCategory()
{
    static const TSaveErrorCategory category;
    return category;
}

std::error_code make_error_code(TSaveError Error)
{
    return {static_cast<int>(Error), SaveErrorCategory()};
}

void IgnoreFileSizeSignal()
{
    static const bool ignored = [] {
        ::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)ignored;
}

std::string SaveTarget(const std::string& Path)
{
    std::string real;
    return FollowLinks(Path, real) ? Path : real;
}

bool WritesToDescriptor(const std::string& Path)
{
    std::string real;
    int descriptor = -1;
    return !FollowLinks(Path, real, &descriptor) && descriptor >= 0;
}

std::string TempFilePrefix(const std::string& FileName)
{
    // Cut so that the whole name stays within what a folder entry can hold.
    const std::size_t room = NAME_MAX - 1 - kTempMarker.size() - kSuffixLength;
    return "." + FileName.substr(0, room) + std::string(kTempMarker);
}

std::error_code WriteAll(int Fd, std::string_view Bytes)
{
    while (!Bytes.empty()) {
        const ssize_t n = ::write(Fd, Bytes.data(), Bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return LastError();
        }
        if (n == 0) {
            return std::make_error_code(std::errc::io_error);
        }
        Bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

std::error_code SaveFileAtomically(const std::string& Path, const TFileFiller& Fill)
{
    IgnoreFileSizeSignal();
    std::string real;
    int descriptor = -1;
    if (const std::error_code ec = FollowLinks(Path, real, &descriptor)) {
        return ec;
    }
    if (descriptor >= 0) {
        return WriteToDescriptor(descriptor, Fill);
    }
    const fs::path target(real);
    struct stat old = {};
    const bool exists = ::stat(real.c_str(), &old) == 0;
    if (target.filename().empty() || (exists && S_ISDIR(old.st_mode))) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    if (exists && !S_ISREG(old.st_mode)) {
        return WriteInPlace(real, Fill);
    }
    int fd = -1;
    std::string temp;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec =
        WriteTempFile(folder, target.filename().string(), exists ? &old : nullptr, Fill, fd, temp);
    // Renamed while still locked, so no other save takes it for a leftover.
    if (!ec && ::rename(temp.c_str(), real.c_str()) != 0) {
        ec = LastError();
        ::unlink(temp.c_str());
    }
    if (fd >= 0) {
        ::close(fd);
    }
    if (!ec) {
        SyncFolder(folder);
    }
    return ec;
}

std::error_code StageFile(const std::string& Path, const TFileFiller& Fill, TStagedFile& Staged)
{
    IgnoreFileSizeSignal();
    const fs::path target(Path);
    struct stat old = {};
    const bool exists = ::lstat(Path.c_str(), &old) == 0;
    if (target.filename().empty() || (exists && !S_ISREG(old.st_mode))) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    int fd = -1;
    std::string temp;
    const std::error_code ec =
        WriteTempFile(folder, target.filename().string(), exists ? &old : nullptr, Fill, fd, temp);
    if (fd >= 0) {
        ::close(fd);
    }
    if (!ec) {
        Staged = TStagedFile();
        Staged.m_temp = temp;
        Staged.m_target = Path;
        Staged.m_folder = folder.string();
    }
    return ec;
}

TStagedFile::TStagedFile(TStagedFile&& Other) noexcept
    : m_temp(std::move(Other.m_temp)), m_target(std::move(Other.m_target)),
      m_folder(std::move(Other.m_folder))
{
    Other.m_temp.clear();
}

TStagedFile& TStagedFile::operator=(TStagedFile&& Other) noexcept
{
    if (this != &Other) {
        if (!m_temp.empty()) {
            ::unlink(m_temp.c_str());
        }
        m_temp = std::move(Other.m_temp);
        m_target = std::move(Other.m_target);
        m_folder = std::move(Other.m_folder);
        Other.m_temp.clear();
    }
    return *this;
}

TStagedFile::~TStagedFile()
{
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
    }
}

std::error_code TStagedFile::Commit()
{
    if (m_temp.empty()) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    std::error_code ec;
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        ec = LastError();
        ::unlink(m_temp.c_str());
    } else {
        SyncFolder(m_folder);
    }
    m_temp.clear();
    return ec;
}

void RemoveLeftoverSaves(const std::string& Folder,
                         const std::function<bool(std::string_view FileName)>& Of)
{
    std::error_code ec;
    for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::optional<std::string_view> saved = SavedFileOf(name);
        if (!saved || !Of(*saved)) {
            continue;
        }
        const std::string path = it->path().string();
        const int fd =
            ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat st = {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            SameFile(st, path)) {
            ::unlink(path.c_str());
        }
        ::close(fd);
    }
}

std::error_code SaveFileAtomically(const std::string& Path, std::string_view Bytes)
{
    return SaveFileAtomically(Path, [Bytes](int Fd) { return WriteAll(Fd, Bytes); });
}

} // namespace orna
