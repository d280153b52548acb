#pragma once

#include <QColor>
#include <QFont>

#include <cstdint>
#include <iosfwd>
#include <string>

namespace orna
{

/// Font style bits as they are streamed.
enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

/**
 * A complete font (name, size in points, style, colour) handed to text operations.
 * Receivers copy it; the giver keeps its own.
 */
class TFontDescriptor
{
public:
    TFontDescriptor() = default;
    TFontDescriptor(std::string Name, int Size, std::uint8_t Style = 0, QColor Color = Qt::black);

    void Assign(const TFontDescriptor& Source) { *this = Source; }

    /**
     * Writes the font as a component writer does: the name as a string value, the size
     * as an integer value, the style as one raw byte, the colour as four raw bytes.
     */
    void SaveToFile(std::ostream& Writer) const;
    /// Reads what SaveToFile wrote; throws std::runtime_error on damaged data.
    void LoadFromFile(std::istream& Reader);

    /// The Qt font of this descriptor at SizePoints, for a device of PixelsPerInch.
    QFont MakeFont(int SizePoints, double PixelsPerInch) const;

    /// The colour as the little-endian value the files hold (red in the lowest byte).
    static std::uint32_t ColorToValue(const QColor& Color);
    static QColor ValueToColor(std::uint32_t Value);

    bool operator==(const TFontDescriptor&) const = default;

    std::string Name = "Arial";
    int Size = 10;
    std::uint8_t Style = 0;
    QColor Color = Qt::black;
};

/// Font height in pixels for a size in points, rounded as the device's MulDiv does.
int FontPixelHeight(int SizePoints, double PixelsPerInch);

} // namespace orna
