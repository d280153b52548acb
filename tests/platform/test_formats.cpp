/*
 * Pins down how numbers and dates become text, how text becomes integers and how centimetres
 * become pixels, by comparing exact results for chosen inputs. The separators, the short date
 * pattern and the screen's pixels per inch are shared state, so a test that changes one puts it
 * back before it ends. The checks in between are EXPECT ones, which go on after a mismatch, so the
 * restoring line is still reached.
 */
#include "platform/formats.h"
#include "platform/metrics.h"

#include <gtest/gtest.h>

using namespace orna;

TEST(Formats, FloatToStrF)
{
    // Digits counts decimals for ffFixed and ffNumber, but the least number of exponent digits for
    // ffExponent: 1 gives E+5, 2 gives E-02. Precision limits the significant digits, so
    // 1234567890.123 at 10 loses its .123.
    const struct {
        double Value;
        TFloatFormat Format;
        int Precision, Digits;
        const char* Expected;
    } cases[] = {
        {12.5, ffFixed, 15, 3, "12.500"},
        {-0.25, ffFixed, 15, 2, "-0.25"},
        {0.5, ffFixed, 15, 0, "1"},
        {12.5, ffFixed, 15, 0, "13"},
        {-12.5, ffFixed, 15, 0, "-13"},
        {0.0, ffFixed, 15, 2, "0.00"},
        {-0.001, ffFixed, 15, 2, "0.00"},
        {0.125, ffFixed, 15, 2, "0.13"},
        {99.999, ffFixed, 15, 2, "100.00"},
        {-108, ffFixed, 15, 0, "-108"},
        {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
        {123.4, ffNumber, 15, 1, "123.4"},
        {1234567890.123, ffFixed, 10, 3, "1234567890.000"},
        {1e20, ffFixed, 15, 0, "1E+20"},
        {123456.0, ffExponent, 1, 1, "1E+5"},
        {-0.0123, ffExponent, 3, 2, "-1.23E-02"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToStrF(c.Value, c.Format, c.Precision, c.Digits), c.Expected) << c.Value;
    }
}

TEST(Formats, SeparatorsFollowTheSettings)
{
    TFormatSettings saved = FormatSettings();
    FormatSettings().DecimalSeparator = ',';
    FormatSettings().ThousandSeparator = '.';
    EXPECT_EQ(FloatToStrF(1234.5, ffNumber, 15, 2), "1.234,50");
    FormatSettings() = saved;
}

TEST(Formats, ShortDates)
{
    EXPECT_EQ(FormatDate("d-m-yyyy", 2024, 3, 5), "5-3-2024");
    EXPECT_EQ(FormatDate("dd/mm/yy", 2024, 3, 5), "05/03/24");
    TFormatSettings saved = FormatSettings();
    // The pattern is taken from the settings at the time of the call, and the .75 of a day does
    // not move the date.
    FormatSettings().ShortDateFormat = "d-m-yyyy";
    // Day 45000 after 30 December 1899.
    EXPECT_EQ(FormatShortDate(45000.75), "15-3-2023");
    EXPECT_EQ(FormatShortDate(2), "1-1-1900");
    FormatSettings() = saved;
}

TEST(Formats, StrToInt)
{
    EXPECT_EQ(StrToInt("12"), 12);
    EXPECT_EQ(StrToInt("  -7"), -7);
    EXPECT_EQ(StrToInt("$FF"), 255);
    EXPECT_EQ(StrToInt("16777215"), 16777215);
    for (const char* bad : {"", "12a", "1 2", "abc", "99999999999", "-"}) {
        EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
        int value = 5;
        EXPECT_FALSE(TryStrToInt(bad, value)) << bad;
        EXPECT_EQ(value, 5) << "left as it was";
    }
    int value = 0;
    EXPECT_TRUE(TryStrToInt(" -2147483648", value));
    EXPECT_EQ(value, -2147483648);
    EXPECT_TRUE(TryStrToInt("$FFFFFFFF", value));
    EXPECT_EQ(value, -1) << "the bit pattern";
    try {
        StrToInt("x1");
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'x1' is not a valid integer value");
    }
}

TEST(Metrics, CentimetresAndPixels)
{
    // 96 / 2.54 is 37.795 pixels per cm, so 2 cm is 75.59, rounded to 76; at 120 per inch it is
    // 94.49, rounded to 94.
    SetScreenPixelsPerInch(96);
    EXPECT_NEAR(ScreenPixelsPerCm, 37.7952755905, 1e-9);
    EXPECT_EQ(CmToScreenPixels(2.0), 76);
    EXPECT_EQ(CmToScreenPixels(1.2), 45);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(1e300), 2147483647);
    SetScreenPixelsPerInch(120);
    EXPECT_EQ(CmToScreenPixels(2.0), 94);
    SetScreenPixelsPerInch(96);
}
