/*
 * Turns numbers, dates and times into text and back, using the process-wide
 * RegionalSettings::current(). Finite floats go through toDecimal, which yields rounded decimal
 * digits and an exponent, and formatFloat then lays these out in general, exponent or fixed form.
 * Weekdays and date serials both derive from a day count based on 1.1.1970. The readers take a
 * text whole or return nothing. Settings are looked up on each call, so a change shows in the next
 * one.
 */
#include "platform/text/regional.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace platform::text {

// One object for the whole process, built on first use. The reference is mutable and has no lock,
// so change the settings only while no other thread formats or reads text.
RegionalSettings& RegionalSettings::current() {
    static RegionalSettings settings;
    return settings;
}

namespace {

// A float as decimal digits: value = 0.d1d2d3... * 10^exponent, digits
// without trailing zeros, empty for zero.
struct Decimal {
    // 1234.5 is held as the digits "12345" with exponent 4, and 0.05 as "5" with exponent -1.
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// The digits of the value rounded as the platform did: first to 18
// significant digits (round to nearest on the exact binary value), then
// half up to at most `precision` significant digits and at most `decimals`
// digits after the decimal point.
Decimal toDecimal(double value, int precision, int decimals) {
    Decimal d;
    // Catches negative zero too, so zero never carries a sign.
    if (value == 0) return d;
    d.negative = std::signbit(value);
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 17);
    const std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = s.find('e');
    std::string digits;
    digits += s[0];
    digits += s.substr(2, e - 2);  // 18 digits
    int exp10 = 0;
    // from_chars does not take a plus sign, so it is skipped; a minus is left for it to read.
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp10);
    // One more than the scientific exponent, because the point moves in front of the first digit:
    // 1.2345e3 becomes 0.12345 * 10^4.
    int exponent = exp10 + 1;

    // The count of digits that survive. 1234.5678 with precision 15 and two decimals has exponent
    // 4, so min(15, 4 + 2) = 6 digits stay, and the 7 after them rounds "123456" up to "123457".
    const long keep = std::min<long>(precision, static_cast<long>(exponent) + decimals);
    // The first digit lies more than one place beyond the last decimal shown, so the value cannot
    // round up to it: 0.004 with one decimal gives keep = -2 + 1 = -1, hence zero.
    if (keep < 0) {
        d.negative = false;
        return d;
    }
    if (keep < static_cast<long>(digits.size())) {
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            // The carry ran past the first digit. 9.996 with two decimals turns "999" into "000",
            // then "100" with exponent 2, which is 10.00. With keep = 0 no digit was left: 0.07
            // with one decimal becomes a single "1" with exponent 0, which is 0.1.
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                if (digits.empty()) digits = "1";
                ++exponent;
            } else {
                ++digits[i - 1];
            }
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // A value rounded away to zero loses its sign, so -0.001 with two decimals prints as 0.00 and
    // not as -0.00.
    if (digits.empty()) {
        d.negative = false;
        return d;
    }
    d.digits = std::move(digits);
    d.exponent = exponent;
    return d;
}

std::string exponentText(int exp, bool alwaysSign, int minDigits) {
    std::string out = "E";
    if (exp < 0)
        out += '-';
    else if (alwaysSign)
        out += '+';
    std::string num = std::to_string(std::abs(exp));
    // minDigits only pads and never cuts: 5 with four digits and the sign forced gives "E+0005",
    // with zero digits and no forced sign "E5".
    if (static_cast<int>(num.size()) < minDigits) num.insert(0, minDigits - num.size(), '0');
    return out + num;
}

std::string specialText(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// The integer and fraction parts of a fixed form of d with `decimals` digits.
std::string fixedText(const Decimal& d, int decimals, char thousands) {
    const char sep = RegionalSettings::current().decimalSeparator;
    std::string intPart;
    // An exponent of 0 or less means that no digit stands before the point, so a single "0" does.
    if (d.exponent <= 0 || d.digits.empty()) {
        intPart = "0";
    } else {
        intPart = d.digits.substr(0, std::min<std::size_t>(d.digits.size(), d.exponent));
        // Refills the trailing zeros that toDecimal dropped: "12" with exponent 4 gives "1200".
        intPart.append(static_cast<std::size_t>(d.exponent) - intPart.size(), '0');
    }
    if (thousands != 0) {
        // Works from the right, so the places still to come do not shift: in 1234567 the
        // separators go in at 4 and then at 1.
        for (int i = static_cast<int>(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(static_cast<std::size_t>(i), 1, thousands);
    }
    std::string out = d.negative ? "-" + intPart : intPart;
    if (decimals > 0) {
        out += sep;
        for (int i = 0; i < decimals; ++i) {
            // Places outside the stored digits are zeros. For 0.05 ("5", exponent -1) with two
            // decimals, idx runs over -1 and 0 and gives "0" and "5".
            const long idx = static_cast<long>(d.exponent) + i;
            out += (idx >= 0 && idx < static_cast<long>(d.digits.size()))
                       ? d.digits[static_cast<std::size_t>(idx)]
                       : '0';
        }
    }
    return out;
}

bool isSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// --- Numbers -------------------------------------------------------------------

std::string formatFloat(double value, FloatFormat format, int precision, int digits) {
    if (!std::isfinite(value)) return specialText(value);
    // toDecimal produces 18 digits, so a higher precision would have nothing to show.
    precision = std::clamp(precision, 1, 18);
    const char sep = RegionalSettings::current().decimalSeparator;
    switch (format) {
        case FloatFormat::General: {
            // The large decimals limit never applies here: the exponent of a double does not go
            // below -323, so precision alone decides how many digits stay.
            const Decimal d = toDecimal(value, precision, 9999);
            if (d.digits.empty()) return "0";
            // Plain notation covers exponents from -3 to precision. At precision 15, 0.0001 stays
            // plain while 0.00001 becomes "1E-5", and 10^15, with exponent 16, becomes "1E15".
            if (d.exponent > precision || d.exponent < -3) {
                std::string out = d.negative ? "-" : "";
                out += d.digits[0];
                if (d.digits.size() > 1) {
                    out += sep;
                    out += d.digits.substr(1);
                }
                return out + exponentText(d.exponent - 1, false, std::clamp(digits, 0, 4));
            }
            std::string out = d.negative ? "-" : "";
            if (d.exponent <= 0) {
                out += '0';
                out += sep;
                out.append(static_cast<std::size_t>(-d.exponent), '0');
                out += d.digits;
            } else if (static_cast<int>(d.digits.size()) <= d.exponent) {
                out += d.digits;
                out.append(static_cast<std::size_t>(d.exponent) - d.digits.size(), '0');
            } else {
                out += d.digits.substr(0, static_cast<std::size_t>(d.exponent));
                out += sep;
                out += d.digits.substr(static_cast<std::size_t>(d.exponent));
            }
            return out;
        }
        case FloatFormat::Exponent: {
            const Decimal d = toDecimal(value, precision, 9999);
            std::string all = d.digits;
            // The mantissa always shows precision digits: 1500 with precision 4 and two exponent
            // digits has "15" filled up to "1500" and prints as 1.500E+03 when the separator is a
            // point.
            all.resize(static_cast<std::size_t>(precision), '0');
            std::string out = d.negative ? "-" : "";
            out += all[0];
            if (all.size() > 1) {
                out += sep;
                out += all.substr(1);
            }
            // Zero has no digits and a stored exponent of 0, which would otherwise print as -1.
            const int exp = d.digits.empty() ? 0 : d.exponent - 1;
            return out + exponentText(exp, true, std::clamp(digits, 0, 4));
        }
        case FloatFormat::Fixed:
        case FloatFormat::Number: {
            digits = std::clamp(digits, 0, 18);
            const Decimal d = toDecimal(value, precision, digits);
            // More digits stand before the point than precision allows, so filling up with zeros
            // would feign accuracy. 12345 at precision 4 goes to the general form and gives
            // "1.235E4" with a point as separator.
            if (d.exponent > precision)
                return formatFloat(value, FloatFormat::General, precision, 0);
            return fixedText(d, digits,
                             format == FloatFormat::Number
                                 ? RegionalSettings::current().thousandSeparator
                                 : '\0');
        }
    }
    return {};
}

// Fifteen digits hide the binary noise of a double: 0.1 + 0.2 gives 0.3. Such text need not read
// back as exactly the same double.
std::string floatToText(double value) { return formatFloat(value, FloatFormat::General, 15, 0); }

std::string floatToFixed(double value, int decimals) {
    return formatFloat(value, FloatFormat::Fixed, 18, decimals);
}

std::string intToText(std::int64_t value) { return std::to_string(value); }

std::optional<std::int64_t> textToInt(std::string_view text) {
    text = trimSpaces(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    if (text[0] == '$' ||
        (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))) {
        text.remove_prefix(text[0] == '$' ? 1 : 2);
        if (text.empty() || text.size() > 16) {
            // more than 64 bits (leading zeros aside)
            while (text.size() > 16 && text[0] == '0') text.remove_prefix(1);
            if (text.empty() || text.size() > 16) return std::nullopt;
        }
        std::uint64_t v = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), v, 16);
        // The whole rest must be digits; a stray character after them makes the text no number.
        if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
        // Hexadecimal is a bit pattern: "$FFFFFFFFFFFFFFFF" is -1.
        const auto s = static_cast<std::int64_t>(v);
        // Negates in unsigned arithmetic, where wrapping is defined: "-$1" gives -1.
        return negative ? static_cast<std::int64_t>(0 - v) : s;
    }
    // Read as unsigned, so a second sign is refused and the magnitude 2^63 of the smallest integer
    // still fits.
    std::uint64_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    constexpr auto maxPos = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        if (v > maxPos + 1) return std::nullopt;
        // The smallest integer has no positive counterpart, so it is returned directly instead of
        // by negation.
        return v == maxPos + 1 ? std::numeric_limits<std::int64_t>::min()
                               : -static_cast<std::int64_t>(v);
    }
    if (v > maxPos) return std::nullopt;
    return static_cast<std::int64_t>(v);
}

std::optional<double> textToFloat(std::string_view text) {
    text = trimSpaces(text);
    // Collects the number in the form from_chars expects: no leading sign, a point as decimal mark
    // and a digit in front.
    std::string norm;
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int mantissaDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        norm += text[i++];
        ++mantissaDigits;
    }
    // Point and comma both count as the decimal mark, whatever the settings say. There is no
    // thousand separator: "1.234,5" stops at the comma and is refused below.
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        norm += '.';
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            norm += text[i++];
            ++mantissaDigits;
        }
    }
    // Accepts "5." and ".5", but not a mark or a sign alone.
    if (mantissaDigits == 0) return std::nullopt;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        norm += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            norm += text[i++];
        }
        int expDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            norm += text[i++];
            ++expDigits;
        }
        if (expDigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    if (norm[0] == '.') norm.insert(0, 1, '0');
    double v = 0;
    const auto r = std::from_chars(norm.data(), norm.data() + norm.size(), v);
    // from_chars reports overflow and underflow with the same code, so the sign of the exponent
    // tells them apart: "1e999" gives nothing, "1e-999" gives zero.
    if (r.ec == std::errc::result_out_of_range) {
        if (!negativeExponent) return std::nullopt;  // too large
        v = 0;                                       // too small: zero
    } else if (r.ec != std::errc() || r.ptr != norm.data() + norm.size()) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

double roundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double f = std::floor(value);
    const double diff = value - f;  // exact for doubles
    if (diff < 0.5) return f;
    if (diff > 0.5) return f + 1;
    // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor -3 is odd,
    // so the result is -2.
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

std::int64_t roundHalfEvenToInt(double value) {
    // The check below is a negated range test, so NaN, which fails both comparisons, throws as
    // well.
    const double r = roundHalfEven(value);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        throw std::range_error("the number " + floatToText(value) +
                               " cannot be rounded to an integer");
    return static_cast<std::int64_t>(r);
}

double roundHalfEven(double value, int decimals) {
    // Rounds the exact product (or quotient) rather than its nearest double:
    // fma gives the rounding error of the product, which decides a tie the
    // rounded product only seems to have (2.675 is 2.67499999... in binary, yet
    // 2.675 * 100 rounds to the double 267.5).
    if (!std::isfinite(value) || decimals == 0) return roundHalfEven(value);
    const int n = std::abs(decimals);
    // Powers of ten above 10^22 are not exact in a double, so the error term below would mean
    // nothing; plain scaling is used instead.
    if (n > 22) {
        const double p = std::pow(10.0, n);
        return decimals > 0 ? roundHalfEven(value * p) / p : roundHalfEven(value / p) * p;
    }
    double m = 1;
    for (int i = 0; i < n; ++i) m *= 10;  // exact up to 10^22
    double q, err;
    if (decimals > 0) {
        q = value * m;
        err = std::fma(value, m, -q);  // value * m == q + err exactly
    } else {
        q = value / m;
        err = std::fma(-q, m, value);  // value == q * m + err exactly
    }
    double r = roundHalfEven(q);
    // Only an apparent tie is corrected, and err tells on which side the exact value lies. 2.675
    // with two decimals has q = 267.5 and r = 268, but err is negative, so r becomes 267 and the
    // result is 2.67. A true tie has err = 0 and keeps the even choice.
    if (std::fabs(q - r) == 0.5 && err != 0) r = err > 0 ? std::floor(q) + 1 : std::floor(q);
    return decimals > 0 ? r / m : r * m;
}

// Ties move away from zero: 2.5 gives 3 and -2.5 gives -3, unlike roundHalfEven.
double roundHalfAway(double value) { return std::round(value); }

// --- Dates ---------------------------------------------------------------------

namespace {

constexpr const char* kMonthNames[12] = {"leden",  "únor",   "březen",   "duben",
                                         "květen", "červen", "červenec", "srpen",
                                         "září",   "říjen",  "listopad", "prosinec"};
// The form after a day number ("5. března").
constexpr const char* kMonthNamesOf[12] = {"ledna",  "února",  "března",    "dubna",
                                           "května", "června", "července",  "srpna",
                                           "září",   "října",  "listopadu", "prosince"};
constexpr const char* kMonthShort[12] = {"led", "úno", "bře", "dub", "kvě", "čvn",
                                         "čvc", "srp", "zář", "říj", "lis", "pro"};
// Starts with Sunday to match the numbering of dayOfWeek; kDayShort below must keep the same
// order.
constexpr const char* kDayNames[7] = {"neděle",  "pondělí", "úterý", "středa",
                                      "čtvrtek", "pátek",   "sobota"};
constexpr const char* kDayShort[7] = {"ne", "po", "út", "st", "čt", "pá", "so"};

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Days since 1.1.1970 of a proleptic Gregorian date, and back.
constexpr long daysFromCivil(int y, int m, int d) {
    // Counts years from March, so that a leap day is the last day of its year; January and
    // February belong to the year before.
    y -= m <= 2;
    // Rounds down for negative years as well, which keeps yoe within 0 to 399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before the month: 0 for
    // March, 31 for April, 61 for May.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days. For 1.1.1970 the sum before the subtraction is 4 * 146097 +
    // 135080 = 719468, so that day becomes 0.
    return era * 146097 + doe - 719468;
}

Date civilFromDays(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Takes the leap days out of doe first, so that dividing by 365 yields the year within the
    // 400-year block.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted to the year before, so their calendar year is one higher.
    return Date{static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// The day with serial 0, which is -25569 in days since 1.1.1970.
constexpr long kSerialZero = daysFromCivil(1899, 12, 30);

int dayOfWeek(const Date& d) {  // 0 = Sunday
    const long days = daysFromCivil(d.year, d.month, d.day);
    // days % 7 is negative for days before 1970; adding 11 makes it positive and also shifts day 0
    // to 4, Thursday.
    return static_cast<int>(((days % 7) + 11) % 7);  // 1.1.1970 was a Thursday
}

std::string number(int v, int width) {
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

// Formats a date by a pattern of d, dd, ddd, dddd, m, mm, mmm, mmmm, yy and
// yyyy (letters case-insensitive); other characters are copied, and "."
// or "/" in the pattern stand for the date separator.
std::string formatDate(const Date& d, std::string_view pattern) {
    // Picks the case of a full month name: with a day in front "5. března", otherwise "březen". A
    // pattern without a day yields npos, the largest value, and so counts as not day first.
    const bool dayFirst = pattern.find_first_of("dD") < pattern.find_first_of("mM");
    const char dateSep = RegionalSettings::current().dateSeparator;
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i])));
        // Counts the run of the same letter, since its length selects the form.
        std::size_t n = 1;
        while (i + n < pattern.size() &&
               std::tolower(static_cast<unsigned char>(pattern[i + n])) == c)
            ++n;
        if (c == 'd') {
            if (n == 1)
                out += std::to_string(d.day);
            else if (n == 2)
                out += number(d.day, 2);
            else if (n == 3)
                out += kDayShort[dayOfWeek(d)];
            else
                out += kDayNames[dayOfWeek(d)];
        } else if (c == 'm') {
            if (n == 1)
                out += std::to_string(d.month);
            else if (n == 2)
                out += number(d.month, 2);
            else if (n == 3)
                out += kMonthShort[d.month - 1];
            else
                out += dayFirst ? kMonthNamesOf[d.month - 1] : kMonthNames[d.month - 1];
        } else if (c == 'y') {
            // One or two letters print the last two digits, so 2005 gives "05"; a longer run
            // prints at least four.
            out += n <= 2 ? number(d.year % 100, 2) : number(d.year, 4);
        } else {
            for (std::size_t k = 0; k < n; ++k)
                out += (pattern[i] == '.' || pattern[i] == '/') ? dateSep : pattern[i];
        }
        i += n;
    }
    return out;
}

}  // namespace

bool Date::valid() const {
    // The month is tested before daysInMonth uses it as an index into its table.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

DateTime now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    DateTime t;
    t.date = Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // A leap second can be reported as 60; capping it keeps the time of day below a full day.
    t.second = std::min(local.tm_sec, 59);
    t.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
    return t;
}

Date today() { return now().date; }

std::string dateToText(const Date& d) {
    return formatDate(d, RegionalSettings::current().shortDateFormat);
}

std::string dateToLongText(const Date& d) {
    return formatDate(d, RegionalSettings::current().longDateFormat);
}

std::optional<Date> textToDate(std::string_view text) {
    const RegionalSettings& rs = RegionalSettings::current();
    // The order of day, month and year follows the short date pattern.
    const std::string& fmt = rs.shortDateFormat;
    struct Slot {
        std::size_t at;
        char what;
    };
    Slot order[3] = {{fmt.find_first_of("dD"), 'd'},
                     {fmt.find_first_of("mM"), 'm'},
                     {fmt.find_first_of("yY"), 'y'}};
    // With "d.m.yyyy" the numbers are taken as day, month, year, and with "yyyy-mm-dd" as year,
    // month, day. A letter missing from the pattern has position npos and sorts last.
    std::sort(std::begin(order), std::end(order),
              [](const Slot& a, const Slot& b) { return a.at < b.at; });

    int values[3] = {0, 0, 0};
    int yearDigits = 0;
    int count = 0;
    std::string_view rest = trimSpaces(text);
    while (true) {
        rest = trimSpaces(rest);
        std::size_t n = 0;
        while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') ++n;
        // Each part has one to four digits, which always fit an int. The count test also stops a
        // fourth part from being written past the end of values.
        if (n == 0 || n > 4 || count == 3) return std::nullopt;
        std::from_chars(rest.data(), rest.data() + n, values[count]);
        if (order[count].what == 'y') yearDigits = static_cast<int>(n);
        ++count;
        rest.remove_prefix(n);
        rest = trimSpaces(rest);
        if (rest.empty()) break;
        if (rest[0] != rs.dateSeparator) return std::nullopt;
        rest.remove_prefix(1);
        if (trimSpaces(rest).empty() && count == 2) break;  // "5.3." has no year
    }
    if (count < 2) return std::nullopt;

    Date d;
    const Date now = today();
    d.year = now.year;
    for (int i = 0; i < count; ++i) {
        if (order[i].what == 'd')
            d.day = values[i];
        else if (order[i].what == 'm')
            d.month = values[i];
        else
            d.year = values[i];
    }
    // The year may be left out only where the pattern puts it last. Under "yyyy-mm-dd" two numbers
    // would land in year and month and leave no day.
    if (count == 2 && order[2].what != 'y') return std::nullopt;
    if (count == 3 && yearDigits <= 2) {
        // Two-digit years fall in the 100 years ending 50 years from now.
        const int pivot = now.year - 50;
        // Places the number in the pivot's century and moves it on by 100 if it falls before the
        // pivot. In 2030 the pivot is 1980, so 80 stays 1980, while 79 gives 1979 and moves to
        // 2079.
        d.year += pivot / 100 * 100;
        if (d.year < pivot) d.year += 100;
    }
    // Refuses days that do not exist, such as 31.2.
    if (!d.valid()) return std::nullopt;
    return d;
}

std::string timeToText(const DateTime& t) {
    // The hour is not padded: 9:05:07.
    return std::to_string(t.hour) + ":" + number(t.minute, 2) + ":" + number(t.second, 2);
}

std::string dateTimeToText(const DateTime& t) { return dateToText(t.date) + " " + timeToText(t); }

double dateToSerial(const Date& d) {
    // 30.12.1899 gives 0 and 1.1.1900 gives 2.
    return static_cast<double>(daysFromCivil(d.year, d.month, d.day) - kSerialZero);
}

Date serialToDate(double serial) {
    // Written as a negation so that NaN is caught too. The bound keeps the conversion to long and
    // the resulting year in range; anything outside gives a default Date.
    if (!(std::fabs(serial) < 1e8)) return Date{};
    // Cuts toward zero, so -1.25 and -1 both give 29.12.1899.
    return civilFromDays(static_cast<long>(std::trunc(serial)) + kSerialZero);
}

}  // namespace platform::text
