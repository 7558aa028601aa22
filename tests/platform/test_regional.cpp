/*
 * Checks how numbers and dates turn into text and back, how halves are rounded, and how dates map
 * to day serials. Formatting and parsing read the shared settings behind
 * RegionalSettings::current(), so the tests that depend on them use a fixture that resets and
 * restores those settings. Inside a test, changing a field takes effect on the next call. The
 * rounding and serial tests use plain TEST because they do not rely on the Czech settings.
 */
#include "platform/text/regional.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace t = platform::text;

namespace {

// Pins the Czech settings for each test and puts back what was there.
class Regional : public ::testing::Test {
protected:
    // current() hands out a reference to the shared settings, so the copy has to be taken before
    // the defaults overwrite them.
    void SetUp() override {
        saved_ = t::RegionalSettings::current();
        t::RegionalSettings::current() = t::RegionalSettings{};
    }
    void TearDown() override { t::RegionalSettings::current() = saved_; }

private:
    t::RegionalSettings saved_;
};

constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

// The general form keeps at most 15 significant digits and drops trailing zeros, so 0.1 + 0.2,
// stored as 0.30000000000000004, reads "0,3". Plain notation covers 0.0001 up to 15 integer
// digits; 1e15 needs a sixteenth and switches to the exponent form, as does 1e-5. Negative zero
// loses its sign.
TEST_F(Regional, GeneralFloatForm) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1.5, "1,5"},
        {-2.5, "-2,5"},
        {100, "100"},
        {0.1, "0,1"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {12345.678, "12345,678"},
        {0.0001, "0,0001"},
        {0.00015, "0,00015"},
        {1.5e-5, "1,5E-5"},
        {1e-5, "1E-5"},
        {999999999999999, "999999999999999"},
        {1e15, "1E15"},
        {1234567890123456, "1,23456789012346E15"},
        {1e20, "1E20"},
        {-1.5e100, "-1,5E100"},
        {0.9999999999999996, "1"},  // 0.99999999999999955...
        {0.9999999999999995,
         "0,999999999999999"},  // 0.99999999999999944...  // the rounding carries into a new digit
        {99999.99999999999, "100000"},
        {5e-324, "4,94065645841247E-324"},
        {std::nan(""), "NAN"},
        {kInf, "INF"},
        {-kInf, "-INF"},
    };
    for (const Case& c : cases) EXPECT_EQ(t::floatToText(c.value), c.text) << c.value;

    // The separator is looked up at each call, so nothing has to be rebuilt after the change.
    t::RegionalSettings::current().decimalSeparator = '.';
    EXPECT_EQ(t::floatToText(1.5), "1.5");
    EXPECT_EQ(t::floatToText(1.5e-5), "1.5E-5");
}

// Fixed form rounds halves away from zero: 2.5 gives 3 and 0.125 gives "0,13", where half-to-even
// would give 2 and "0,12". A negative value that rounds to zero loses its minus, as -0.001 does at
// two decimals. 1e20 is too large for fixed notation and falls back to the exponent form.
TEST_F(Regional, FixedAndOtherFloatForms) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.5, 0, "3"},         {1.25, 1, "1,3"},    {-0.5, 2, "-0,50"},        {0.5, 0, "1"},
        {0.4, 0, "0"},         {0.125, 2, "0,13"},  {1.005, 2, "1,00"},  // 1.00499999999999989...
        {99.995, 2, "100,00"}, {-0.001, 2, "0,00"}, {123.456, 5, "123,45600"}, {1234.5, 0, "1235"},
        {0, 3, "0,000"},       {1e20, 2, "1E20"},   {-7, 1, "-7,0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t::floatToFixed(c.value, c.decimals), c.text) << c.value << " / " << c.decimals;

    EXPECT_EQ(t::formatFloat(1234567.891, t::FloatFormat::Number, 18, 2), "1 234 567,89");
    // Rounding comes before grouping: -999.5 becomes -1000, and the new digit brings in a group
    // separator.
    EXPECT_EQ(t::formatFloat(-999.5, t::FloatFormat::Number, 18, 0), "-1 000");
    // In exponent form the first number counts significant digits and the second sets the least
    // number of exponent digits. So 5 and 2 give "1,2345E+03", while 3 and 0 give "1,20E-4" with
    // its trailing zero kept.
    EXPECT_EQ(t::formatFloat(1234.5, t::FloatFormat::Exponent, 5, 2), "1,2345E+03");
    EXPECT_EQ(t::formatFloat(0.00012, t::FloatFormat::Exponent, 3, 0), "1,20E-4");
    EXPECT_EQ(t::formatFloat(1.0 / 3, t::FloatFormat::General, 4, 0), "0,3333");
    // The precision of 15 limits the digits taken from the value and zeros fill the rest; 20
    // decimals are asked for but the text ends after 18.
    EXPECT_EQ(t::formatFloat(1.0 / 3, t::FloatFormat::Fixed, 15, 20), "0,333333333333333000");
    EXPECT_EQ(t::intToText(-12), "-12");
    // The smallest value has no positive counterpart in 64 bits, so negating it before writing the
    // digits would overflow.
    EXPECT_EQ(t::intToText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

// Blanks around the number are allowed, blanks inside are not, and the whole text must be used up.
// Hexadecimal digits after "$" or "0x" fill a 64-bit pattern, so sixteen F digits read as -1 and a
// seventeenth digit fails. Decimal text is held to the signed range: 9223372036854775808 fails,
// yet the same digits with a minus are the minimum.
TEST_F(Regional, TextToInt) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"12", 12},
        {" -7 ", -7},
        {"+5", 5},
        {"007", 7},
        {"$FF", 255},
        {"0x1f", 31},
        {"0X10", 16},
        {"-$10", -16},
        {"$FFFFFFFFFFFFFFFF", -1},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"$1FFFFFFFFFFFFFFFF", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"$G", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(t::textToInt(c.text), c.value) << '"' << c.text << '"';
}

// Comma and point both count as the decimal separator, whatever the settings say. There is no
// digit grouping, so "1.000,5" has two separators and fails instead of reading as a thousand. A
// digit on one side of the separator is enough. Too large an exponent is an error, while too small
// a one quietly gives 0.
TEST_F(Regional, TextToFloatReadsEitherSeparator) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1,5", 1.5},
        {"1.5", 1.5},
        {" -2,25 ", -2.25},
        {"+3", 3},
        {"1e3", 1000},
        {"1,5E-5", 1.5e-5},
        {",5", 0.5},
        {"5,", 5},
        {"1e-400", 0},
        {"1.000,5", std::nullopt},
        {"1e400", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {",", std::nullopt},
        {"12abc", std::nullopt},
        {"1e", std::nullopt},
        {"1 5", std::nullopt},
        {"e5", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(t::textToFloat(c.text), c.value) << '"' << c.text << '"';

    t::RegionalSettings::current().decimalSeparator = '.';
    EXPECT_EQ(t::textToFloat("1,5"), 1.5);
    EXPECT_EQ(t::textToFloat("1.5"), 1.5);
}

TEST_F(Regional, FloatTextRoundTrips) {
    // These values need no more than 15 significant digits, which is what the general form keeps;
    // one that needs 17 would not survive the trip.
    for (double v :
         {1.5, -0.1, 0.333333333333333, 12345.678, 1e-7, 6.02214076e23, 0.3, 123456789012345.0})
        EXPECT_DOUBLE_EQ(*t::textToFloat(t::floatToText(v)), v) << v;
}

// Ties go to the even neighbour, so 0.5 and 2.5 round down while 1.5 and 3.5 round up. Some values
// catch the shortcut of adding 0.5 and cutting: 0.49999999999999994 + 0.5 is 1.0 in doubles, and
// 4503599627370497 + 0.5 lands on the next even integer.
TEST(Rounding, HalfToEven) {
    struct Case {
        double value;
        double rounded;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, -0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999999999999996, 2},
        {2.5000000000000004, 3},
        {0.49999999999999994, 0},
        {4503599627370497.0, 4503599627370497.0},
        {1e300, 1e300},
        {-7.2, -7},
    };
    for (const Case& c : cases) EXPECT_EQ(t::roundHalfEven(c.value), c.rounded) << c.value;

    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties and go to 12 and 38.
    EXPECT_EQ(t::roundHalfEven(0.125, 2), 0.12);
    EXPECT_EQ(t::roundHalfEven(0.375, 2), 0.38);
    // Ties of the exact product only: 2.675 and 0.285 lie below the half in
    // binary though their products round to 267.5 and 28.5 as doubles.
    EXPECT_EQ(t::roundHalfEven(2.675, 2), 2.67);
    EXPECT_EQ(t::roundHalfEven(0.285, 2), 0.28);
    EXPECT_EQ(t::roundHalfEven(1.015, 2), 1.01);  // 1.01499999999999990230...
    EXPECT_EQ(t::roundHalfEven(1.025, 2), 1.02);  // 1.02499999999999991118...
    EXPECT_EQ(t::roundHalfEven(0.0625, 3), 0.062);
    EXPECT_EQ(t::roundHalfEven(-0.125, 2), -0.12);
    // Negative digits round to the left of the decimal point: 1250 is 12.5 hundreds, a tie that
    // goes to 12, and 1350 is 13.5 hundreds, which goes to 14.
    EXPECT_EQ(t::roundHalfEven(1250, -2), 1200);
    EXPECT_EQ(t::roundHalfEven(1350, -2), 1400);
    EXPECT_EQ(t::roundHalfEvenToInt(2.5), 2);
    EXPECT_EQ(t::roundHalfEvenToInt(-3.5), -4);
    EXPECT_EQ(t::roundHalfEvenToInt(9.0e18), 9000000000000000000);
    // A signed 64-bit integer ends near 9.22e18, so 9.0e18 fits and 9.3e18 does not. Both range
    // errors and NaN must throw, since converting them directly is undefined behaviour.
    EXPECT_THROW(t::roundHalfEvenToInt(9.3e18), std::range_error);
    EXPECT_THROW(t::roundHalfEvenToInt(std::nan("")), std::range_error);
    EXPECT_EQ(t::roundHalfAway(2.5), 3);
    EXPECT_EQ(t::roundHalfAway(-2.5), -3);
    EXPECT_EQ(t::roundHalfAway(0.49999999999999994), 0);
}

// The default short form has no leading zeros. The long form needs the month in the genitive,
// "března" and not "březen", as Czech requires after a day number.
TEST_F(Regional, DateTextForms) {
    EXPECT_EQ(t::dateToText({2024, 3, 5}), "5.3.2024");
    EXPECT_EQ(t::dateToText({1999, 12, 31}), "31.12.1999");
    EXPECT_EQ(t::dateToLongText({2024, 3, 5}), "5. března 2024");
    EXPECT_EQ(t::dateToLongText({2000, 1, 1}), "1. ledna 2000");
    EXPECT_EQ(t::dateToLongText({2001, 7, 20}), "20. července 2001");
    // The hour keeps its single digit while minutes and seconds are padded to two.
    t::DateTime dt{{2024, 3, 5}, 9, 5, 7, 0};
    EXPECT_EQ(t::timeToText(dt), "9:05:07");
    EXPECT_EQ(t::dateTimeToText(dt), "5.3.2024 9:05:07");

    t::RegionalSettings::current().shortDateFormat = "dd.mm.yyyy";
    EXPECT_EQ(t::dateToText({2024, 3, 5}), "05.03.2024");
    // "dddd" stands for the weekday name and "yy" for the last two digits of the year; 5 March
    // 2024 was a Tuesday.
    t::RegionalSettings::current().longDateFormat = "dddd d. mmmm yy";
    EXPECT_EQ(t::dateToLongText({2024, 3, 5}), "úterý 5. března 24");
}

TEST_F(Regional, TextToDate) {
    // A date without a year gets the current one, so the expected values cannot be fixed numbers.
    const int year = t::today().year;
    struct Case {
        const char* text;
        std::optional<t::Date> date;
    } cases[] = {
        {"5.3.2024", t::Date{2024, 3, 5}},
        {" 05.03.2024 ", t::Date{2024, 3, 5}},
        {"5. 3. 2024", t::Date{2024, 3, 5}},
        {"29.2.2024", t::Date{2024, 2, 29}},
        {"5.3", t::Date{year, 3, 5}},
        {"5.3.", t::Date{year, 3, 5}},
        {"31.2.2024", std::nullopt},
        {"29.2.2023", std::nullopt},
        {"0.1.2024", std::nullopt},
        {"5.13.2024", std::nullopt},
        {"5.3.2024x", std::nullopt},
        {"5-3-2024", std::nullopt},
        {"5.3.2024.1", std::nullopt},
        {"5", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(t::textToDate(c.text), c.date) << '"' << c.text << '"';

    // Two-digit years: within 50 years back from now, else in the century ahead.
    const t::Date recent = *t::textToDate("1.1." + std::to_string((year - 1) % 100));
    EXPECT_EQ(recent.year, year - 1);
    // Forty-nine years back is still inside the window: in 2024 the text is "1.1.75", which must
    // read as 1975 and not 2075.
    const t::Date older = *t::textToDate("1.1." + std::to_string((year - 49) % 100));
    EXPECT_EQ(older.year, year - 49);

    auto& rs = t::RegionalSettings::current();
    rs.shortDateFormat = "yyyy-mm-dd";
    // Reading follows the short format as well: the order of its parts makes the year come first,
    // and the dotted form is no longer accepted. Leading zeros remain optional on input.
    rs.dateSeparator = '-';
    EXPECT_EQ(t::dateToText({2024, 3, 5}), "2024-03-05");
    EXPECT_EQ(t::textToDate("2024-3-5"), (t::Date{2024, 3, 5}));
    EXPECT_EQ(t::textToDate("5.3.2024"), std::nullopt);
}

// A century year is a leap year only when 400 divides it, so 29 February exists in 2000 but not in
// 1900. Year 0 and a default-built Date are invalid.
TEST(Dates, ValiditySerialsAndClock) {
    EXPECT_TRUE((t::Date{2000, 2, 29}.valid()));
    EXPECT_FALSE((t::Date{1900, 2, 29}.valid()));
    EXPECT_FALSE((t::Date{2024, 13, 1}.valid()));
    EXPECT_FALSE((t::Date{0, 1, 1}.valid()));
    EXPECT_FALSE(t::Date{}.valid());

    // Day 0 is 30 December 1899, so 1 January 1900 is day 2. Code that stores or compares serials
    // depends on this origin.
    EXPECT_EQ(t::dateToSerial({1899, 12, 30}), 0);
    EXPECT_EQ(t::dateToSerial({1900, 1, 1}), 2);
    EXPECT_EQ(t::dateToSerial({2000, 1, 1}), 36526);
    EXPECT_EQ(t::dateToSerial({2024, 3, 5}), 45356);
    EXPECT_EQ(t::serialToDate(45356), (t::Date{2024, 3, 5}));
    // The fraction is the time of day and is dropped: 0.75 past day 36526 is still 1 January 2000.
    EXPECT_EQ(t::serialToDate(36526.75), (t::Date{2000, 1, 1}));
    EXPECT_EQ(t::serialToDate(-1), (t::Date{1899, 12, 29}));
    EXPECT_EQ(t::serialToDate(t::dateToSerial({1, 1, 1})), (t::Date{1, 1, 1}));

    const t::DateTime n = t::now();
    EXPECT_TRUE(n.date.valid());
    EXPECT_EQ(t::today().year, n.date.year);
    EXPECT_LT(n.hour, 24);
    EXPECT_LT(n.millisecond, 1000);
}
