#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orna
{

/**
 * Model text is single-byte Windows-1252. The five bytes the code page leaves
 * undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same
 * value, so every byte string survives a round trip through Unicode.
 */
char32_t Cp1252ToUnicode(unsigned char Byte);

/// The byte for a code point, or -1 when Windows-1252 cannot hold it.
int UnicodeToCp1252(char32_t CodePoint);

std::string Cp1252ToUtf8(std::string_view Text);
/// Appends Text converted to UTF-8 to Out.
void AppendCp1252AsUtf8(std::string& Out, std::string_view Text);
/// The length of the run of ASCII bytes Text starts with.
std::size_t AsciiPrefix(std::string_view Text);

/**
 * Converts UTF-8 to Windows-1252. Returns false on malformed UTF-8 or a character
 * the code page cannot hold; BadOffset then receives the byte offset in Utf8.
 */
bool Utf8ToCp1252(std::string_view Utf8, std::string& Out, std::size_t* BadOffset = nullptr);

/// Whether Bytes are well-formed UTF-8 (whatever characters they hold).
bool IsUtf8(std::string_view Bytes);

/**
 * Imported UTF-8 text as model text. On failure Why tells the user what is wrong, as
 * every importer says it ("character at byte 3 cannot be stored in Windows-1252 text").
 */
bool Utf8ToModelText(std::string_view Utf8, std::string& Out, std::string& Why);

} // namespace orna
