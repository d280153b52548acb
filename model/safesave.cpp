#include "model/safesave.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <random>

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

/// The file a chain of symbolic links ends at; it need not exist yet.
std::error_code FollowLinks(const std::string& Path, std::string& Real)
{
    std::string path = Path;
    for (int hop = 0; hop < 40; ++hop) {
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

/// Removes what saves of the same target left behind when they were killed: a file
/// whose lock can be had has no writer any more.
void RemoveStaleTempFiles(const fs::path& Folder, const std::string& Prefix)
{
    std::error_code ec;
    for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != Prefix.size() + kSuffixLength ||
            name.compare(0, Prefix.size(), Prefix) != 0) {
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

/// A device or a pipe takes the bytes itself; there is nothing to rename over it.
std::error_code WriteInPlace(const std::string& Path, const TFileFiller& Fill)
{
    const int fd = ::open(Path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return LastError();
    }
    std::error_code ec;
    try {
        ec = Fill(fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0 && !ec) {
        ec = LastError();
    }
    return ec;
}

void SyncFolder(const fs::path& Folder)
{
    const int fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::string SaveTarget(const std::string& Path)
{
    std::string real;
    return FollowLinks(Path, real) ? Path : real;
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
    std::string real;
    if (const std::error_code ec = FollowLinks(Path, real)) {
        return ec;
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
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = TempFilePrefix(target.filename().string());
    RemoveStaleTempFiles(folder, prefix);

    int fd = -1;
    std::string temp;
    if (const std::error_code ec = CreateTempFile(folder, prefix, fd, temp)) {
        return ec;
    }
    std::error_code ec;
    try {
        ec = Fill(fd);
    } catch (...) {
        ::unlink(temp.c_str());
        ::close(fd);
        throw;
    }
    if (!ec && exists) {
        // Kept where the system lets us (root saving another user's file).
        (void)!::fchown(fd, old.st_uid, old.st_gid);
    }
    if (!ec && ::fchmod(fd, exists ? old.st_mode & 07777 : CreationMode()) != 0) {
        ec = LastError();
    }
    // A file system that cannot sync says so with EINVAL; its data is written all the same.
    if (!ec && ::fsync(fd) != 0 && errno != EINVAL) {
        ec = LastError();
    }
    // Renamed while still locked, so no other save takes it for a leftover.
    if (!ec && ::rename(temp.c_str(), real.c_str()) != 0) {
        ec = LastError();
    }
    if (ec) {
        ::unlink(temp.c_str());
    }
    ::close(fd);
    if (!ec) {
        SyncFolder(folder);
    }
    return ec;
}

std::error_code SaveFileAtomically(const std::string& Path, std::string_view Bytes)
{
    return SaveFileAtomically(Path, [Bytes](int Fd) { return WriteAll(Fd, Bytes); });
}

} // namespace orna
