/*
 * Turns a font into a tagged byte record and back, and into a QFont for a given device. The record
 * holds name, size, style and colour in that order; the name and size start with a tag giving
 * their width, while style and colour have fixed lengths. SaveToFile and LoadFromFile must
 * therefore change together.
 */
#include "draw/huxtypes.h"

#include "platform/graphics.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <stdexcept>

namespace orna
{

namespace
{

// Value tags of the component stream.
constexpr std::uint8_t vaInt8 = 2;
constexpr std::uint8_t vaInt16 = 3;
constexpr std::uint8_t vaInt32 = 4;
constexpr std::uint8_t vaString = 6;
constexpr std::uint8_t vaLString = 12;

// Lowest byte first: 300 in two bytes goes out as 2C 01. Higher bytes are dropped, so the caller
// picks a width that holds the value.
void PutLE(std::ostream& Out, std::uint32_t Value, int Bytes)
{
    for (int i = 0; i < Bytes; ++i) {
        Out.put(static_cast<char>((Value >> (8 * i)) & 0xFF));
    }
}

std::uint32_t GetLE(std::istream& In, int Bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < Bytes; ++i) {
        const int c = In.get();
        if (c == std::char_traits<char>::eof()) {
            throw std::runtime_error("Unexpected end of font data");
        }
        value |= static_cast<std::uint32_t>(c & 0xFF) << (8 * i);
    }
    return value;
}

} // namespace

TFontDescriptor::TFontDescriptor(std::string Name, int Size, std::uint8_t Style, QColor Color)
    : Name(std::move(Name)), Size(Size), Style(Style), Color(Color)
{
}

void TFontDescriptor::SaveToFile(std::ostream& Writer) const
{
    // The short form has a one-byte length, so 255 is its limit; a name of 256 bytes takes the
    // four-byte length.
    if (Name.size() <= 255) {
        Writer.put(static_cast<char>(vaString));
        Writer.put(static_cast<char>(Name.size()));
    } else {
        Writer.put(static_cast<char>(vaLString));
        PutLE(Writer, static_cast<std::uint32_t>(Name.size()), 4);
    }
    Writer.write(Name.data(), static_cast<std::streamsize>(Name.size()));

    // The smallest integer tag that holds the value.
    if (Size >= -128 && Size <= 127) {
        // The ranges are signed: -1 fits here as the byte FF, but 200 needs the two-byte form, C8
        // 00.
        Writer.put(static_cast<char>(vaInt8));
        PutLE(Writer, static_cast<std::uint32_t>(Size), 1);
    } else if (Size >= -32768 && Size <= 32767) {
        Writer.put(static_cast<char>(vaInt16));
        PutLE(Writer, static_cast<std::uint32_t>(Size), 2);
    } else {
        Writer.put(static_cast<char>(vaInt32));
        PutLE(Writer, static_cast<std::uint32_t>(Size), 4);
    }
    Writer.put(static_cast<char>(Style));
    PutLE(Writer, ColorToValue(Color), 4);
}

void TFontDescriptor::LoadFromFile(std::istream& Reader)
{
    std::uint32_t length = 0;
    const std::uint32_t tag = GetLE(Reader, 1);
    if (tag == vaString) {
        length = GetLE(Reader, 1);
    } else if (tag == vaLString) {
        length = GetLE(Reader, 4);
    } else {
        throw std::runtime_error("Invalid property value");
    }
    std::string name;
    // Read in pieces so that a damaged length cannot ask for a huge block at once.
    while (name.size() < length) {
        char buffer[4096];
        // A length of 5000 is read as 4096 and then 904 bytes.
        const auto want = std::min<std::uint32_t>(sizeof buffer,
                                                  length - static_cast<std::uint32_t>(name.size()));
        Reader.read(buffer, want);
        if (Reader.gcount() != static_cast<std::streamsize>(want)) {
            throw std::runtime_error("Unexpected end of font data");
        }
        name.append(buffer, want);
    }

    int size = 0;
    switch (GetLE(Reader, 1)) {
    case vaInt8:
        // The cast through the signed type of the same width restores the sign: FF is read as 255
        // and becomes -1.
        size = static_cast<std::int8_t>(GetLE(Reader, 1));
        break;
    case vaInt16:
        size = static_cast<std::int16_t>(GetLE(Reader, 2));
        break;
    case vaInt32:
        size = static_cast<std::int32_t>(GetLE(Reader, 4));
        break;
    default:
        throw std::runtime_error("Invalid property value");
    }
    const auto style = static_cast<std::uint8_t>(GetLE(Reader, 1));
    const QColor color = ValueToColor(GetLE(Reader, 4));

    // The members change only after every read has succeeded, so an exception leaves the font as
    // it was, though the stream has moved on.
    Name = std::move(name);
    Size = size;
    Style = style;
    Color = color;
}

QFont TFontDescriptor::MakeFont(int SizePoints, double PixelsPerInch) const
{
    // The platform knows which installed faces stand in for the names the drawings use.
    QFont font = ToQFont(TFont(Name, 10));
    // Replaces the 10 given above. The height comes from SizePoints, not from the member Size, and
    // is kept at 1 or more because Qt rejects a pixel size of zero or less.
    font.setPixelSize(std::max(1, FontPixelHeight(SizePoints, PixelsPerInch)));
    font.setBold(Style & fsBold);
    font.setItalic(Style & fsItalic);
    font.setUnderline(Style & fsUnderline);
    font.setStrikeOut(Style & fsStrikeOut);
    return font;
}

std::uint32_t TFontDescriptor::ColorToValue(const QColor& Color)
{
    // Red 255, green 128, blue 0 gives 0x000080FF. Alpha is not stored, so a translucent colour
    // comes back opaque from ValueToColor.
    return static_cast<std::uint32_t>(Color.red()) |
           static_cast<std::uint32_t>(Color.green()) << 8 |
           static_cast<std::uint32_t>(Color.blue()) << 16;
}

QColor TFontDescriptor::ValueToColor(std::uint32_t Value)
{
    return QColor(static_cast<int>(Value & 0xFF), static_cast<int>((Value >> 8) & 0xFF),
                  static_cast<int>((Value >> 16) & 0xFF));
}

// A point is 1/72 inch: 10 points at 96 pixels per inch is 13.33, giving 13, and 9 points at 100
// is 12.5, giving 13.
int FontPixelHeight(int SizePoints, double PixelsPerInch)
{
    // Halves away from zero, as the device's MulDiv.
    return static_cast<int>(std::lround(SizePoints * PixelsPerInch / 72.0));
}

} // namespace orna
