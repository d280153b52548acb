/*
 * Turns numbers and dates into text and text into integers, using one process-wide set of
 * separators and a short date format. Floating-point output goes through a decimal digit string:
 * Decompose makes it, RoundTo shortens it, and DigitAt reads it by power of ten, giving zeros
 * outside the stored digits. Rounding is thus done on decimal digits and not on the binary value.
 * Changing the settings affects the calls that follow, not text already made.
 */
#include "platform/formats.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace orna
{

TFormatSettings& FormatSettings()
{
    static TFormatSettings settings;
    return settings;
}

void InitFormatSettingsFromLocale()
{
    const QLocale locale = QLocale::system();
    const QString dec = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // The fields hold a single char, so a separator outside ASCII, such as a no-break space,
    // leaves the current one in place.
    if (dec.size() == 1 && dec[0].unicode() < 0x80) {
        FormatSettings().DecimalSeparator = static_cast<char>(dec[0].unicode());
    }
    if (group.size() == 1 && group[0].unicode() < 0x80) {
        FormatSettings().ThousandSeparator = static_cast<char>(group[0].unicode());
    }
}

namespace
{

// A finite number as decimal digits: |value| = d1.d2d3... x 10^Exp; no digits means zero.
struct TDecimal {
    std::string Digits;
    int Exp = 0;
    bool Negative = false;
};

// Prints 17 significant digits and keeps the digits without trailing zeros: 1234.5 gives "12345"
// with Exp 3. Skipping whatever is not a digit makes the decimal sign of the C locale irrelevant.
TDecimal Decompose(double Value)
{
    TDecimal d;
    d.Negative = std::signbit(Value);
    if (Value == 0.0) {
        return d;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.16e", std::fabs(Value));
    const char* p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            d.Digits += *p;
        }
    }
    d.Exp = *p ? std::atoi(p + 1) : 0;
    while (!d.Digits.empty() && d.Digits.back() == '0') {
        d.Digits.pop_back();
    }
    return d;
}

// Keeps the first Keep digits, rounding half away from zero as the decimal text reads.
void RoundTo(TDecimal& d, int Keep)
{
    if (d.Digits.empty() || Keep >= static_cast<int>(d.Digits.size())) {
        return;
    }
    // The value lies more than one place below the last kept digit, so it rounds to zero.
    if (Keep < 0) {
        d.Digits.clear();
        return;
    }
    // With Keep 0 the first digit alone decides: 0.7 to no decimals has digits "7" and Exp -1, and
    // becomes "1" with Exp 0.
    const bool up = d.Digits[static_cast<std::size_t>(Keep)] >= '5';
    d.Digits.resize(static_cast<std::size_t>(Keep));
    if (up) {
        int i = Keep - 1;
        for (; i >= 0; --i) {
            if (d.Digits[static_cast<std::size_t>(i)] == '9') {
                d.Digits[static_cast<std::size_t>(i)] = '0';
            } else {
                ++d.Digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        // The carry ran through all kept digits: "996" kept to 2 becomes "00", then "100" with Exp
        // one higher, and is trimmed to "1".
        if (i < 0) {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Exp;
        }
    }
    while (!d.Digits.empty() && d.Digits.back() == '0') {
        d.Digits.pop_back();
    }
}

char DigitAt(const TDecimal& d, int Power)
{
    // The digit standing for 10^Power.
    const int index = d.Exp - Power;
    if (index < 0 || index >= static_cast<int>(d.Digits.size())) {
        return '0';
    }
    return d.Digits[static_cast<std::size_t>(index)];
}

std::string NonFinite(double Value)
{
    if (std::isnan(Value)) {
        return "NAN";
    }
    return Value < 0 ? "-INF" : "INF";
}

// Writes one digit, the rest of the mantissa and a signed exponent: 0.00123 with Precision 3 and
// Digits 2 gives "1.23E-03". TrimMantissa drops trailing zeros, and the separator too when nothing
// follows it.
std::string Exponent(double Value, int Precision, int Digits, bool TrimMantissa)
{
    if (!std::isfinite(Value)) {
        return NonFinite(Value);
    }
    Precision = std::clamp(Precision, 1, 18);
    TDecimal d = Decompose(Value);
    RoundTo(d, Precision);
    std::string out = d.Negative && !d.Digits.empty() ? "-" : "";
    out += DigitAt(d, d.Exp);
    std::string rest;
    for (int i = 1; i < Precision; ++i) {
        rest += DigitAt(d, d.Exp - i);
    }
    if (TrimMantissa) {
        while (!rest.empty() && rest.back() == '0') {
            rest.pop_back();
        }
    }
    if (!rest.empty()) {
        out += FormatSettings().DecimalSeparator;
        out += rest;
    }
    const int exp = d.Digits.empty() ? 0 : d.Exp;
    out += exp < 0 ? "E-" : "E+";
    std::string e = std::to_string(std::abs(exp));
    while (static_cast<int>(e.size()) < Digits) {
        e.insert(e.begin(), '0');
    }
    return out + e;
}

} // namespace

std::string FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits)
{
    if (!std::isfinite(Value)) {
        return NonFinite(Value);
    }
    if (Format == ffExponent) {
        return Exponent(Value, Precision, Digits, false);
    }
    Precision = std::clamp(Precision, 1, 18);
    Digits = std::clamp(Digits, 0, 18);
    TDecimal d = Decompose(Value);
    RoundTo(d, Precision);
    // Exp + 1 is the number of integer digits. 123456 at Precision 5 has six, so it comes out as
    // "1.2346E+5".
    if (!d.Digits.empty() && d.Exp + 1 > Precision) {
        return Exponent(Value, Precision, 1, true);
    }
    // Keeps the integer digits plus Digits decimals: 1234.567 with 2 decimals keeps 6 digits,
    // "123457", which ffNumber writes as "1,234.57" with the default separators.
    RoundTo(d, d.Exp + 1 + Digits);
    const TFormatSettings& fs = FormatSettings();
    std::string whole;
    if (d.Digits.empty() || d.Exp < 0) {
        whole = "0";
    } else {
        for (int p = d.Exp; p >= 0; --p) {
            whole += DigitAt(d, p);
            if (Format == ffNumber && p > 0 && p % 3 == 0) {
                whole += fs.ThousandSeparator;
            }
        }
    }
    // The sign is decided after rounding, so -0.001 with 2 decimals reads "0.00" without a minus.
    std::string out = d.Negative && !d.Digits.empty() ? "-" : "";
    out += whole;
    if (Digits > 0) {
        out += fs.DecimalSeparator;
        for (int p = -1; p >= -Digits; --p) {
            out += d.Digits.empty() ? '0' : DigitAt(d, p);
        }
    }
    return out;
}

std::string FormatDate(std::string_view Format, int Year, int Month, int Day)
{
    std::string out;
    auto two = [](int v) {
        std::string s = std::to_string(v);
        return s.size() < 2 ? "0" + s : s;
    };
    for (std::size_t i = 0; i < Format.size();) {
        const char c = Format[i];
        std::size_t run = 1;
        // Setting bit 0x20 folds letter case, so "Dd" counts as one run of two.
        while (i + run < Format.size() && (Format[i + run] | 0x20) == (c | 0x20)) {
            ++run;
        }
        switch (c | 0x20) {
        case 'd':
            out += run >= 2 ? two(Day) : std::to_string(Day);
            break;
        case 'm':
            out += run >= 2 ? two(Month) : std::to_string(Month);
            break;
        case 'y':
            // One or two letters give the last two digits, 2007 as "07"; three or more give the
            // full year.
            out += run >= 3 ? std::to_string(Year) : two(Year % 100);
            break;
        default:
            out.append(Format.substr(i, run));
            break;
        }
        i += run;
    }
    return out;
}

std::string FormatShortDate(double DateTime)
{
    // The limit keeps the conversion to whole days in range; anything beyond it, infinite or NaN
    // gives an empty text.
    if (!std::isfinite(DateTime) || std::fabs(DateTime) > 3.0e6) {
        return {};
    }
    // Rounding down drops the time of day: 36526.75 is 1 January 2000, and -0.25 falls on 29
    // December 1899.
    const QDate d = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(DateTime)));
    return FormatDate(FormatSettings().ShortDateFormat, d.year(), d.month(), d.day());
}

std::string TodayShortDate()
{
    const QDate d = QDate::currentDate();
    return FormatDate(FormatSettings().ShortDateFormat, d.year(), d.month(), d.day());
}

bool TryStrToInt(std::string_view Text, int& Value)
{
    std::size_t i = 0;
    while (i < Text.size() && Text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < Text.size() && (Text[i] == '-' || Text[i] == '+')) {
        negative = Text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < Text.size() && Text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < Text.size() && Text[i] == '0' && (Text[i + 1] | 0x20) == 'x') {
        base = 16;
        i += 2;
    }
    // A sign or base prefix without digits after it is not a number.
    if (i >= Text.size()) {
        return false;
    }
    long long value = 0;
    for (; i < Text.size(); ++i) {
        const char c = Text[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && (c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
            digit = (c | 0x20) - 'a' + 10;
        } else {
            return false;
        }
        value = value * base + digit;
        // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > 0xFFFFFFFFLL) {
            return false;
        }
    }
    // Decimal text must fit a signed int, while hexadecimal may use all 32 bits: "$FFFFFFFF" gives
    // -1.
    if (base == 10 && value > (negative ? 2147483648LL : 2147483647LL)) {
        return false;
    }
    // Hexadecimal text gives the bit pattern, as colours are often written.
    const auto bits = static_cast<std::uint32_t>(negative ? -value : value);
    Value = static_cast<int>(bits);
    return true;
}

int StrToInt(std::string_view Text)
{
    int value = 0;
    if (!TryStrToInt(Text, value)) {
        throw EConvertError("'" + std::string(Text) + "' is not a valid integer value");
    }
    return value;
}

} // namespace orna
