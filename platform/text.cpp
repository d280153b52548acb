/*
 * Converts between QString and the byte strings used elsewhere, with a separate route for each
 * kind of bytes. Model text is mapped byte by byte through Windows-1252, paths go through QFile's
 * own name encoding, and Symbol font text goes through a fixed table. The routes must not be
 * mixed, since the same byte can mean a different character in each; a message that quotes a path
 * is therefore cut up and each piece sent along its own route. The functions share no changing
 * state and can be called in any order.
 */
#include "platform/text.h"

#include "model/cp1252.h"

#include <QFile>

namespace orna
{

// One byte gives exactly one QChar, so an index into the bytes is also an index into the result.
QString ToQString(std::string_view Text)
{
    QString out;
    out.reserve(static_cast<qsizetype>(Text.size()));
    for (char c : Text) {
        // Every Windows-1252 code point lies in the Basic Multilingual Plane.
        out += QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(c))));
    }
    return out;
}

// On failure Out keeps the part converted so far: if the third character is refused, Out holds two
// bytes and BadIndex is 2. On success BadIndex is left untouched, so the caller must go by the
// result.
bool FromQString(const QString& Text, std::string& Out, qsizetype* BadIndex)
{
    Out.clear();
    Out.reserve(static_cast<std::size_t>(Text.size()));
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const int byte = UnicodeToCp1252(Text[i].unicode());
        // A character outside the Basic Multilingual Plane takes two QChars; it is refused at the
        // first half, and BadIndex points there.
        if (byte < 0 || Text[i].isSurrogate()) {
            if (BadIndex) {
                *BadIndex = i;
            }
            return false;
        }
        Out += static_cast<char>(byte);
    }
    return true;
}

// Unlike FromQString this cannot fail: a character without a code becomes '?', and the result has
// as many bytes as Text has QChars.
std::string FromQStringLossy(const QString& Text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(Text.size()));
    for (QChar ch : Text) {
        const int byte = UnicodeToCp1252(ch.unicode());
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

std::string ToFileName(const QString& Path)
{
    return QFile::encodeName(Path).toStdString();
}

QString FromFileName(std::string_view FileName)
{
    // The length is passed along because a string_view need not end in a zero byte.
    return QFile::decodeName(QByteArray(FileName.data(), static_cast<qsizetype>(FileName.size())));
}

QString FileMessageToQString(std::string_view Message, std::string_view FileName)
{
    // An empty name would be found at every position without moving the search on, and the loop
    // below would not end.
    if (FileName.empty()) {
        return ToQString(Message);
    }
    QString out;
    std::size_t from = 0;
    // For the name "a.txt" in "a.txt: no a.txt" the matches are at 0 and 10. The text between
    // them, from 5 to 10, is converted as Windows-1252, and the rest after 15 is empty. Without a
    // match the whole message is converted that way after the loop.
    for (std::size_t at = Message.find(FileName); at != std::string_view::npos;
         at = Message.find(FileName, from)) {
        out += ToQString(Message.substr(from, at - from));
        out += FromFileName(FileName);
        from = at + FileName.size();
    }
    return out + ToQString(Message.substr(from));
}

namespace
{
// The Symbol font's code page from 0x20; 0 marks codes that show nothing.
constexpr char16_t kSymbolTable[224] = {
    // 0x20
    u' ',
    u'!',
    0x2200,
    u'#',
    0x2203,
    u'%',
    u'&',
    0x220B,
    u'(',
    u')',
    0x2217,
    u'+',
    u',',
    0x2212,
    u'.',
    u'/',
    // 0x30
    u'0',
    u'1',
    u'2',
    u'3',
    u'4',
    u'5',
    u'6',
    u'7',
    u'8',
    u'9',
    u':',
    u';',
    u'<',
    u'=',
    u'>',
    u'?',
    // 0x40
    0x2245,
    0x0391,
    0x0392,
    0x03A7,
    0x0394,
    0x0395,
    0x03A6,
    0x0393,
    0x0397,
    0x0399,
    0x03D1,
    0x039A,
    0x039B,
    0x039C,
    0x039D,
    0x039F,
    // 0x50
    0x03A0,
    0x0398,
    0x03A1,
    0x03A3,
    0x03A4,
    0x03A5,
    0x03C2,
    0x03A9,
    0x039E,
    0x03A8,
    0x0396,
    u'[',
    0x2234,
    u']',
    0x22A5,
    u'_',
    // 0x60
    0x203E,
    0x03B1,
    0x03B2,
    0x03C7,
    0x03B4,
    0x03B5,
    0x03C6,
    0x03B3,
    0x03B7,
    0x03B9,
    0x03D5,
    0x03BA,
    0x03BB,
    0x03BC,
    0x03BD,
    0x03BF,
    // 0x70
    0x03C0,
    0x03B8,
    0x03C1,
    0x03C3,
    0x03C4,
    0x03C5,
    0x03D6,
    0x03C9,
    0x03BE,
    0x03C8,
    0x03B6,
    u'{',
    u'|',
    u'}',
    0x223C,
    0,
    // 0x80..0x9F are empty in the Symbol font
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    // 0xA0
    0x20AC,
    0x03D2,
    0x2032,
    0x2264,
    0x2044,
    0x221E,
    0x0192,
    0x2663,
    0x2666,
    0x2665,
    0x2660,
    0x2194,
    0x2190,
    0x2191,
    0x2192,
    0x2193,
    // 0xB0
    0x00B0,
    0x00B1,
    0x2033,
    0x2265,
    0x00D7,
    0x221D,
    0x2202,
    0x2022,
    0x00F7,
    0x2260,
    0x2261,
    0x2248,
    0x2026,
    0x23D0,
    0x23AF,
    0x21B5,
    // 0xC0
    0x2135,
    0x2111,
    0x211C,
    0x2118,
    0x2297,
    0x2295,
    0x2205,
    0x2229,
    0x222A,
    0x2283,
    0x2287,
    0x2284,
    0x2282,
    0x2286,
    0x2208,
    0x2209,
    // 0xD0
    0x2220,
    0x2207,
    0x00AE,
    0x00A9,
    0x2122,
    0x220F,
    0x221A,
    0x22C5,
    0x00AC,
    0x2227,
    0x2228,
    0x21D4,
    0x21D0,
    0x21D1,
    0x21D2,
    0x21D3,
    // 0xE0
    0x25CA,
    0x2329,
    0x00AE,
    0x00A9,
    0x2122,
    0x2211,
    0x239B,
    0x239C,
    0x239D,
    0x23A1,
    0x23A2,
    0x23A3,
    0x23A7,
    0x23A8,
    0x23A9,
    0x23AA,
    // 0xF0
    0,
    0x232A,
    0x222B,
    0x2320,
    0x23AE,
    0x2321,
    0x239E,
    0x239F,
    0x23A0,
    0x23A4,
    0x23A5,
    0x23A6,
    0x23AB,
    0x23AC,
    0x23AD,
    0,
};
} // namespace

// The table starts at 0x20, so 'a' (0x61) reads entry 65, which is U+03B1, and 0xFF reads the last
// entry, 223. Control codes below 0x20 come back unchanged. A result of 0 means there is nothing
// to show.
char32_t SymbolToUnicode(unsigned char Code)
{
    if (Code < 0x20) {
        return Code;
    }
    return kSymbolTable[Code - 0x20];
}

QString SymbolToQString(std::string_view Text)
{
    QString out;
    out.reserve(static_cast<qsizetype>(Text.size()));
    for (char c : Text) {
        const char32_t u = SymbolToUnicode(static_cast<unsigned char>(c));
        // Codes that show nothing are dropped, so the result can be shorter than Text and indexes
        // need not match: 'a', 0x7F, 'b' gives two characters.
        if (u != 0) {
            out += QChar(static_cast<char16_t>(u));
        }
    }
    return out;
}

} // namespace orna
