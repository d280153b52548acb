/*
 * Checks a font descriptor's defaults, its stored bytes, its handling of damaged input and the
 * conversion from font size to pixels. The stream tests save a font, load it into another object
 * and compare the two with ==. One of them also pins the exact bytes, so a change of layout is
 * noticed even while saving and loading still agree.
 */
#include "draw/huxtypes.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace orna;

TEST(FontDescriptor, DefaultsAreArialTenBlack)
{
    const TFontDescriptor font;
    EXPECT_EQ(font.Name, "Arial");
    EXPECT_EQ(font.Size, 10);
    EXPECT_EQ(font.Style, 0);
    EXPECT_EQ(font.Color, QColor(Qt::black));
}

TEST(FontDescriptor, WritesComponentValuesAndRawBytes)
{
    const TFontDescriptor font("Arial", 12, fsBold | fsUnderline, QColor(0x11, 0x22, 0x33));
    std::ostringstream out;
    font.SaveToFile(out);
    // vaString, length, name; vaInt8 12; style byte; colour little-endian red first.
    const std::string expected = std::string("\x06\x05"
                                             "Arial"
                                             "\x02\x0c"
                                             "\x05"
                                             "\x11\x22\x33\x00",
                                             14);
    EXPECT_EQ(out.str(), expected);

    // Starts with another name and size, so equality below has to come from the loading.
    TFontDescriptor back("x", 1);
    std::istringstream in(out.str());
    back.LoadFromFile(in);
    EXPECT_EQ(back, font);
}

TEST(FontDescriptor, LargeSizesAndLongNamesRoundTrip)
{
    // -5 fits in one signed byte, 200 and -30000 need 16 bits and 70000 more; the 300 letters
    // exceed what a one-byte length can state.
    for (const int size : {-5, 200, -30000, 70000}) {
        const TFontDescriptor font(std::string(300, 'n'), size, fsItalic | fsStrikeOut,
                                   QColor(1, 2, 3));
        std::stringstream s;
        font.SaveToFile(s);
        TFontDescriptor back;
        back.LoadFromFile(s);
        EXPECT_EQ(back, font) << size;
    }
}

TEST(FontDescriptor, DamagedDataThrowsAndLeavesTheFont)
{
    // Literals are split before a letter like A because a hex escape would swallow it as a further
    // digit; the explicit lengths keep embedded zero bytes.
    const std::string cases[] = {
        std::string(""), // nothing
        std::string("\x07\x01"
                    "A",
                    3), // wrong tag
        std::string("\x06\x09"
                    "Ari",
                    5), // name cut short
        std::string("\x0c\xff\xff\xff\x7f"
                    "A",
                    6), // a huge length without bytes
        std::string("\x06\x01"
                    "A"
                    "\x05",
                    4), // wrong integer tag
        std::string("\x06\x01"
                    "A"
                    "\x02\x0a\x00\x01",
                    7), // colour cut short
    };
    for (const std::string& bytes : cases) {
        TFontDescriptor font;
        std::istringstream in(bytes);
        EXPECT_THROW(font.LoadFromFile(in), std::runtime_error);
        // In the last two cases the name "A" is intact, yet it must not replace "Arial".
        EXPECT_EQ(font, TFontDescriptor());
    }
}

TEST(FontDescriptor, PixelHeightRoundsHalvesAway)
{
    EXPECT_EQ(FontPixelHeight(10, 96), 13); // 13.33
    EXPECT_EQ(FontPixelHeight(12, 96), 16);
    EXPECT_EQ(FontPixelHeight(9, 96), 12); // exactly 12
    EXPECT_EQ(FontPixelHeight(3, 60), 3);  // 2.5 goes up
    // 10 * 600 / 72 = 83.33, so below the half it goes down.
    EXPECT_EQ(FontPixelHeight(10, 600), 83);
}
