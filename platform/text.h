#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace orna
{

/// Model and document text (Windows-1252 bytes) as a QString.
QString ToQString(std::string_view Text);

/**
 * QString to Windows-1252. A character the code page cannot hold is refused:
 * the result is false and BadIndex (if given) receives its index in Text.
 */
bool FromQString(const QString& Text, std::string& Out, qsizetype* BadIndex = nullptr);

/// Windows-1252 to QString for text that cannot hold anything else (font names, numbers).
std::string FromQStringLossy(const QString& Text);

/// A file's path as the system names it (QFile::encodeName); never model text.
std::string ToFileName(const QString& Path);
/// A path the system gave as bytes (QFile::decodeName).
QString FromFileName(std::string_view FileName);

/**
 * A message of the lower layers that names a file: every occurrence of FileName (the
 * path's bytes as given to them) is the system's path, the rest Windows-1252 text.
 */
QString FileMessageToQString(std::string_view Message, std::string_view FileName);

/// The Unicode character a byte of the Symbol font shows (alpha for 'a').
char32_t SymbolToUnicode(unsigned char Code);

/// A whole text in the Symbol font as the Unicode characters it shows.
QString SymbolToQString(std::string_view Text);

} // namespace orna
