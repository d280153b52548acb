/*
 * Converts between Windows-1252 bytes and UTF-8 by way of single code points. Towards UTF-8, ASCII
 * runs are copied whole and each high byte goes through Cp1252ToUnicode and AppendUtf8. The other
 * way, NextCodePoint decodes and checks one sequence at a time and UnicodeToCp1252 looks for its
 * byte, so malformed input and unsupported characters fail alike. Both directions and IsUtf8 lean
 * on AsciiPrefix to skip plain text.
 */
#include "model/cp1252.h"

#include <cstdint>
#include <cstring>

namespace orna
{

namespace
{
// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The lead byte tells the length and each following byte carries six bits: 0x20AC becomes E2 82
// AC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
} // namespace

char32_t Cp1252ToUnicode(unsigned char Byte)
{
    if (Byte >= 0x80 && Byte < 0xA0) {
        return kHigh[Byte - 0x80];
    }
    return Byte;
}

int UnicodeToCp1252(char32_t CodePoint)
{
    if (CodePoint < 0x80 || (CodePoint >= 0xA0 && CodePoint <= 0xFF)) {
        return static_cast<int>(CodePoint);
    }
    // Code points 0x80..0x9F also go through the table, so 0x81 is found at its own place while
    // 0x80 is not and gives -1.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == CodePoint) {
            return 0x80 + i;
        }
    }
    return -1;
}

std::size_t AsciiPrefix(std::string_view Text)
{
    // Eight bytes at a time: model text is almost all ASCII, which both directions copy.
    std::size_t i = 0;
    for (; i + 8 <= Text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, Text.data() + i, 8);
        // The mask tests the top bit of all eight bytes at once, which works in either byte order.
        // A hit does not tell which byte it was, so the loop below finds the exact place.
        if (word & 0x8080808080808080u) {
            break;
        }
    }
    while (i < Text.size() && static_cast<unsigned char>(Text[i]) < 0x80) {
        ++i;
    }
    return i;
}

void AppendCp1252AsUtf8(std::string& Out, std::string_view Text)
{
    // Each pass takes an ASCII run, possibly empty, and then the high bytes after it, so every
    // pass shortens Text.
    while (!Text.empty()) {
        const std::size_t ascii = AsciiPrefix(Text);
        Out.append(Text.data(), ascii);
        Text.remove_prefix(ascii);
        for (; !Text.empty() && static_cast<unsigned char>(Text[0]) >= 0x80;
             Text.remove_prefix(1)) {
            AppendUtf8(Out, Cp1252ToUnicode(static_cast<unsigned char>(Text[0])));
        }
    }
}

std::string Cp1252ToUtf8(std::string_view Text)
{
    std::string out;
    out.reserve(Text.size() + Text.size() / 4);
    AppendCp1252AsUtf8(out, Text);
    return out;
}

namespace
{
/// Decodes the sequence at I and moves past it; false for a malformed one.
bool NextCodePoint(std::string_view Utf8, std::size_t& I, char32_t& Cp)
{
    const auto b0 = static_cast<unsigned char>(Utf8[I]);
    int extra;
    if (b0 < 0x80) {
        Cp = b0;
        extra = 0;
    } else if ((b0 & 0xE0) == 0xC0) {
        Cp = b0 & 0x1F;
        extra = 1;
    } else if ((b0 & 0xF0) == 0xE0) {
        Cp = b0 & 0x0F;
        extra = 2;
    } else if ((b0 & 0xF8) == 0xF0) {
        Cp = b0 & 0x07;
        extra = 3;
    } else {
        return false;
    }
    ++I;
    for (int k = 0; k < extra; ++k, ++I) {
        // A sequence cut short by the end of the text fails here as well as one with a wrong
        // following byte.
        if (I >= Utf8.size() || (static_cast<unsigned char>(Utf8[I]) & 0xC0) != 0x80) {
            return false;
        }
        Cp = (Cp << 6) | (static_cast<unsigned char>(Utf8[I]) & 0x3F);
    }
    // The smallest value each length may encode. C0 80 decodes to 0, below 0x80, and is refused as
    // overlong; surrogates and values above 0x10FFFF are refused too.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    return Cp >= kMin[extra] && Cp <= 0x10FFFF && (Cp < 0xD800 || Cp > 0xDFFF);
}
} // namespace

bool Utf8ToCp1252(std::string_view Utf8, std::string& Out, std::size_t* BadOffset)
{
    Out.clear();
    Out.reserve(Utf8.size());
    std::size_t i = 0;
    while (i < Utf8.size()) {
        const std::size_t ascii = AsciiPrefix(Utf8.substr(i));
        Out.append(Utf8.data() + i, ascii);
        i += ascii;
        if (i == Utf8.size()) {
            break;
        }
        // NextCodePoint moves i even when it fails, so the start of the sequence is kept for
        // BadOffset. On failure Out still holds the part converted so far.
        const std::size_t start = i;
        char32_t cp = 0;
        const int byte = NextCodePoint(Utf8, i, cp) ? UnicodeToCp1252(cp) : -1;
        if (byte < 0) {
            if (BadOffset) {
                *BadOffset = start;
            }
            return false;
        }
        Out += static_cast<char>(byte);
    }
    return true;
}

bool IsUtf8(std::string_view Bytes)
{
    std::size_t i = 0;
    char32_t cp = 0;
    while (i < Bytes.size()) {
        // The prefix may reach the end of Bytes, so the size is tested again before a sequence is
        // decoded.
        i += AsciiPrefix(Bytes.substr(i));
        if (i < Bytes.size() && !NextCodePoint(Bytes, i, cp)) {
            return false;
        }
    }
    return true;
}

bool Utf8ToModelText(std::string_view Utf8, std::string& Out, std::string& Why)
{
    std::size_t bad = 0;
    if (Utf8ToCp1252(Utf8, Out, &bad)) {
        return true;
    }
    Why = "character at byte " + std::to_string(bad) + " cannot be stored in Windows-1252 text";
    return false;
}

} // namespace orna
