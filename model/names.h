#pragma once
// Names as people type them in settings files and table headers: blanks around them
// and the case of ASCII letters do not count.

#include <cstddef>
#include <string_view>

namespace orna {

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

} // namespace orna
