#pragma once
// What the saving tests look at in a folder: its entries and the modes of its files.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace savecheck {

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
