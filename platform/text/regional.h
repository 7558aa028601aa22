#pragma once
// The Czech regional settings the programs were written against, as one
// object, and the text forms of numbers and dates the original platform wrote
// under them.  Tests pin the settings through RegionalSettings::current().
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

struct RegionalSettings {
    char decimalSeparator = ',';
    char thousandSeparator = ' ';
    char dateSeparator = '.';
    std::string shortDateFormat = "d.m.yyyy";
    std::string longDateFormat = "d. mmmm yyyy";

    // The settings in force for the whole process (Czech by default).
    static RegionalSettings& current();
};

// --- Numbers -------------------------------------------------------------------

// The general float form: at most 15 significant digits, no trailing zeros,
// the locale's decimal separator, exponent form "1,5E20" past 15 digits
// (as FloatToStr did): 1.5 -> "1,5", 100 -> "100", 1e20 -> "1E20", 0.0001 -> "0,0001".
std::string floatToText(double value);
// Fixed number of decimals with the locale's separator, as the platform's
// fixed float format wrote it (formatFloat(value, Fixed, 18, decimals)):
// (2.5, 0) -> "3", (1.25, 1) -> "1,3", (-0.5, 2) -> "-0,50".
std::string floatToFixed(double value, int decimals);
std::string intToText(std::int64_t value);

// The platform's general float formatting with a format, a precision
// (significant digits, 1..18) and digits (General, Exponent: the least number
// of exponent digits, 0..4; Fixed, Number: the decimals, 0..18).  The value is
// taken to 18 significant digits, then rounded half up.  Number is Fixed with
// thousand separators.  A fixed form of a value with more integer digits than
// the precision falls back to General.  NaN and infinities: "NAN", "INF", "-INF".
enum class FloatFormat { General, Exponent, Fixed, Number };
std::string formatFloat(double value, FloatFormat format, int precision, int digits);

// Whole text (blanks around allowed) to an integer; decimal, or hex with a "$"
// or "0x" prefix.  Empty, junk, trailing characters or overflow: nullopt.
std::optional<std::int64_t> textToInt(std::string_view text);
// Whole text to a float; accepts both "." and "," as the decimal separator and
// an exponent.  Empty, junk or trailing characters: nullopt.
std::optional<double> textToFloat(std::string_view text);

// Rounding to the nearest integer with ties to the even neighbour (the
// system's rounding), and to the given number of decimals (round(x*10^d)/10^d,
// the exact product rounded, so 2.675 gives 2.67 as its binary value lies below
// the half; negative decimals round to tens, hundreds, ...).
double roundHalfEven(double value);
// Throws std::range_error when the result does not fit (or for NaN).
std::int64_t roundHalfEvenToInt(double value);
double roundHalfEven(double value, int decimals);
// Ties away from zero, where the system rounds so.
double roundHalfAway(double value);

// --- Dates ---------------------------------------------------------------------

struct Date {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    bool valid() const;
    friend bool operator==(const Date&, const Date&) = default;
};

struct DateTime {
    Date date;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

Date today();
DateTime now();
// Short date form "d.m.yyyy" ("5.3.2024"); long form "5. března 2024".
std::string dateToText(const Date& d);
std::string dateToLongText(const Date& d);
// Short date form to a date, in the pattern's order of day, month and year,
// blanks allowed around the numbers ("5. 3. 2024"); without a year the current
// year, a two-digit year within the 100 years ending 50 years from now;
// nullopt when not a valid date.
std::optional<Date> textToDate(std::string_view text);
std::string timeToText(const DateTime& t);      // "h:mm:ss"
std::string dateTimeToText(const DateTime& t);  // "d.m.yyyy h:mm:ss"

// Days since 30.12.1899 (the platform's date serial), and back.
double dateToSerial(const Date& d);
Date serialToDate(double serial);

}  // namespace platform::text
