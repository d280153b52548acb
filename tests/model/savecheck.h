#pragma once
// Folders of the file tests, and what the saving tests look at in them: their entries and
// the modes of their files.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace savecheck
{

/// The entries of a folder, sorted.
inline std::vector<std::string> Names(const std::filesystem::path& Dir)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(Dir)) {
        out.push_back(e.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

/// A new folder of its own under the temporary folder, removed with what it holds
/// (made writable again first, for tests that take that away).
class Folder
{
public:
    Folder()
    {
        path_ = std::filesystem::temp_directory_path() /
                ("orna-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~Folder()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::filesystem::path operator/(const std::string& Name) const { return path_ / Name; }
    const std::filesystem::path& Path() const { return path_; }
    std::vector<std::string> Names() const { return savecheck::Names(path_); }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

/// The permission bits of a file itself (a link is not followed); 0 when there is none.
inline mode_t ModeOf(const std::filesystem::path& P)
{
    struct stat st = {};
    return ::lstat(P.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

/// A file holding Bytes with the given mode.
inline void Put(const std::filesystem::path& P, const std::string& Bytes, mode_t Mode)
{
    std::ofstream(P, std::ios::binary) << Bytes;
    ::chmod(P.c_str(), Mode);
}

} // namespace savecheck
