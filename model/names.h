#pragma once
// Names as people type them in settings files and table headers: blanks around them
// and the case of ASCII letters do not count.

#include <cstddef>
#include <string>
#include <string_view>

namespace orna
{

inline std::string_view TrimBlanks(std::string_view Text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!Text.empty() && blank(Text.front())) {
        Text.remove_prefix(1);
    }
    while (!Text.empty() && blank(Text.back())) {
        Text.remove_suffix(1);
    }
    return Text;
}

inline bool SameNameNoCase(std::string_view A, std::string_view B)
{
    if (A.size() != B.size()) {
        return false;
    }
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (std::size_t i = 0; i < A.size(); ++i) {
        if (lower(A[i]) != lower(B[i])) {
            return false;
        }
    }
    return true;
}

/// A value of the input as a message repeats it: 40 characters of it at most and "..."
/// after a cut, so that a huge value makes no huge message. UTF-8 is cut between
/// characters.
inline std::string MessageExcerpt(std::string_view Utf8)
{
    constexpr std::size_t kMost = 40;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < Utf8.size(); ++i) {
        if ((static_cast<unsigned char>(Utf8[i]) & 0xC0) != 0x80 && chars++ == kMost) {
            return std::string(Utf8.substr(0, i)) + "...";
        }
    }
    return std::string(Utf8);
}

} // namespace orna
