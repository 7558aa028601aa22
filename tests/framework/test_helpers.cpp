/*
 * Pins down the small text helpers: lenient number parsing, trimming and padding, backslash
 * handling, and splitting text at separators. The tests call free functions directly and
 * concentrate on empty, cut-off and overflowing input. Only the number tests touch shared state,
 * the regional decimal separator.
 */
#include <string>

#include "fixture.h"
#include "framework/StrHelpers.h"

namespace {

using Helpers = FrameworkTest;

TEST_F(Helpers, IntegersReadAsFarAsTheyGo) {
    struct Case {
        const char* text;
        int value;
    };
    // Reading stops at the first character that does not fit, so "1e3" gives 1. Decimal overflow
    // stops at the largest int, whereas "$FFFFFFFF" is taken as 32 bits and gives -1. The lowest
    // int is written as a difference because 2147483648 does not fit an int.
    for (const Case& c : {Case{"", 0}, Case{"12abc", 12}, Case{"  -5", -5}, Case{"+8", 8}, Case{"$FF", 255},
                          Case{"0x1g", 1}, Case{"-$10", -16}, Case{"abc", 0}, Case{"1e3", 1},
                          Case{"2147483647", 2147483647}, Case{"21474836479", 2147483647},
                          Case{"-2147483648", -2147483647 - 1}, Case{"$FFFFFFFF", -1}})
        EXPECT_EQ(ValToInt(c.text), c.value) << c.text;
}

TEST_F(Helpers, FloatsWithEitherSeparator) {
    // Both settings must give the same results; a text with two separators is no number and reads
    // as 0.
    for (char separator : {',', '.'}) {
        platform::text::RegionalSettings::current().decimalSeparator = separator;
        EXPECT_EQ(StrToFloatDotOrComma("2,5"), 2.5);
        EXPECT_EQ(StrToFloatDotOrComma("2.5"), 2.5);
        EXPECT_EQ(StrToFloatDotOrComma("les"), 0);
        EXPECT_EQ(StrToFloatDotOrComma("1.000,5"), 0);
        EXPECT_TRUE(IsFloatDotOrComma("-0,5"));
        EXPECT_FALSE(IsFloatDotOrComma(""));
        EXPECT_FALSE(IsFloatDotOrComma("1,2,3"));
    }
}

TEST_F(Helpers, SmallTextHelpers) {
    std::string text = "1.000,5";
    SwapFirstChar(text, '.', ',');
    EXPECT_EQ(text, "1,000,5");
    EXPECT_EQ(EnsureTPrefix("Element"), "TElement");
    EXPECT_EQ(EnsureTPrefix("tool"), "tool");
    EXPECT_EQ(EnsureTPrefix(""), "");
    EXPECT_EQ(BoolToText(true), "TRUE");
    EXPECT_TRUE(TextToBool("true"));
    EXPECT_FALSE(TextToBool("1"));
    EXPECT_FALSE(TextToBool(""));
    EXPECT_EQ(IncludeBackslash(""), "\\");
    EXPECT_EQ(IncludeBackslash("C:\\DATA"), "C:\\DATA\\");
    EXPECT_EQ(AddBackslash("C:\\DATA\\"), "C:\\DATA\\");
    EXPECT_EQ(ExcludeBackslash("C:\\DATA\\"), "C:\\DATA");
    EXPECT_EQ(ExcludeBackslash(""), "");
    // Eight bytes, with the length given because of the zeros inside. Spaces and zeros are trimmed
    // from both ends, but a tab stays and stops the trimming.
    EXPECT_EQ(TrimBlanks(std::string(" \0a b\t \0", 8)), "a b\t");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(FormatIntWidth(7, 3, true), "007");
    EXPECT_EQ(FormatIntWidth(7, 3, false), "  7");
    // With zero padding the width counts digits only, so the sign comes on top and the text is
    // five characters long.
    EXPECT_EQ(FormatIntWidth(-7, 4, true), "-0007");
    EXPECT_EQ(FormatIntWidth(12345, 3, false), "12345");
    EXPECT_EQ(FormatFloatWidth(7, 2, 3.14159), "   3,14");
    std::optional<std::string> holder;
    SetPStr(holder, "");
    EXPECT_FALSE(holder.has_value());
    SetPStr(holder, "x");
    EXPECT_EQ(GetPStr(holder), "x");
}

TEST_F(Helpers, Splitting) {
    std::string name, value;
    EXPECT_TRUE(SplitNameValue(" a = b=c ", name, value));
    EXPECT_EQ(name, "a");
    EXPECT_EQ(value, "b=c");
    // Without a separator the whole trimmed text becomes the name, and the value left from the
    // call before is cleared.
    EXPECT_FALSE(SplitNameValue(" jen jmeno ", name, value));
    EXPECT_EQ(name, "jen jmeno");
    EXPECT_EQ(value, "");
    EXPECT_TRUE(SplitAtChar("a;", ';', name, value));
    EXPECT_EQ(name, "a");
    EXPECT_EQ(value, "");

    struct Case {
        const char* text;
        int start;
        const char* token;
        int after;
        char separator;
    };
    // Positions count from 1, and after points just behind the separator: "(" is at 4, giving 5.
    // At the end of the text it is the length plus 2, as for "Name": 11 + 2 = 13.
    for (const Case& c : {Case{"abc(x).Name", 1, "abc", 5, '('}, Case{"abc(x).Name", 5, "x", 7, ')'},
                          Case{"abc(x).Name", 8, "Name", 13, '\0'}, Case{" a . b", 1, "a", 5, '.'},
                          Case{"", 1, "", 2, '\0'}}) {
        std::string token;
        int after = 0;
        // Preset to something else, so that a '\0' in the result must come from the call.
        char separator = 'x';
        ReadToken(c.text, "().", c.start, token, after, separator);
        EXPECT_EQ(token, c.token) << c.text << " @" << c.start;
        EXPECT_EQ(after, c.after) << c.text << " @" << c.start;
        EXPECT_EQ(separator, c.separator) << c.text << " @" << c.start;
    }
    std::string raw;
    int after = 0;
    char separator = 0;
    // Unlike ReadToken, the raw form keeps the blanks around the token.
    ReadTokenRaw(" a . b", ".", 1, raw, after, separator);
    EXPECT_EQ(raw, " a ");
}

}  // namespace
