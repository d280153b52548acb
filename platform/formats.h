#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace orna
{

/**
 * The application's number and date format: the separators of the locale and the
 * short date format. Process-wide; the report page set-up changes the date format
 * for the rest of the run.
 */
struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    std::string ShortDateFormat = "dd-mm-yyyy";
};

TFormatSettings& FormatSettings();

/// Takes the separators from the system locale (the desktop program calls this once).
void InitFormatSettingsFromLocale();

enum TFloatFormat { ffFixed, ffNumber, ffExponent };

/**
 * A number as text. ffFixed: Digits decimals, rounded to Precision significant
 * digits first, falling back to scientific notation when the integer part has more
 * digits than Precision. ffNumber: as ffFixed with thousands separators.
 * ffExponent: Precision significant digits and an exponent of at least Digits digits.
 */
std::string FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits);

/// A date-time value (days since 30 December 1899) in the short date format.
std::string FormatShortDate(double DateTime);

/// A date in the given format: d, dd, m, mm, yy, yyyy; other characters are copied.
std::string FormatDate(std::string_view Format, int Year, int Month, int Day);

/// Today's date in the short date format.
std::string TodayShortDate();

/// The error a text that is not a whole number raises, as the platform words it.
class EConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Decimal (or "$" hexadecimal) integer with optional leading blanks and sign.
int StrToInt(std::string_view Text);
/// The same reading without the exception: false, and Value untouched, for a bad text.
bool TryStrToInt(std::string_view Text, int& Value);

} // namespace orna
