/*
 * Checks the UTF-8 string functions: counting and cutting by characters, changing case, sorting by
 * the Czech alphabet, and converting to and from the one-byte code pages 1250 and 852. Strings
 * hold UTF-8 throughout, and code page bytes occur only as input or output of the conversions.
 * Bytes that are not valid UTF-8 pass through the string functions but make a conversion throw.
 * The tests keep no state between them and share just a constant table of letters.
 */
#include "platform/text/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace t = platform::text;

TEST(TextUtf8, CountsCharactersNotBytes) {
    EXPECT_EQ(t::length("Příliš žluťoučký"), 16u);
    EXPECT_EQ(t::length(""), 0u);
    // Positions start at 0 and count characters: "Příliš " takes up 0 to 6, so 7 is the "ž",
    // although its byte offset is 10.
    EXPECT_EQ(t::substr("Příliš žluťoučký", 7, 5), "žluťo");
    EXPECT_EQ(t::substr("čaj", 1), "aj");
    EXPECT_EQ(t::substr("čaj", 2, 10), "j");
    // A start beyond the end gives an empty text, where std::string::substr would throw.
    EXPECT_EQ(t::substr("čaj", 5, 1), "");
    EXPECT_EQ(t::padRight("čaj", 5), "čaj  ");
    // "čaj" is three characters in four bytes, so two fill characters are due; counting bytes
    // would add just one.
    EXPECT_EQ(t::padLeft("čaj", 5, U'ž'), "žžčaj");
    EXPECT_EQ(t::padLeft("dlouhý", 3), "dlouhý");
    EXPECT_EQ(t::trim(" \t ř \r\n"), "ř");
    EXPECT_EQ(t::trimLeft("  a "), "a ");
    EXPECT_EQ(t::trimRight("  a "), "  a");
}

TEST(TextUtf8, ValidityAndBrokenBytes) {
    EXPECT_TRUE(t::isValidUtf8("žluť"));
    EXPECT_FALSE(t::isValidUtf8("\xC5"));          // cut short
    EXPECT_FALSE(t::isValidUtf8("\xC0\xAF"));      // overlong
    EXPECT_FALSE(t::isValidUtf8("\xED\xA0\x80"));  // surrogate
    EXPECT_FALSE(t::isValidUtf8("a\x9A"));         // a 1250 byte
    // Broken bytes count as one character each and are kept as they are.
    EXPECT_EQ(t::length("a\x9A"
                        "b"),
              3u);
    // The literals are split because "b" is a hexadecimal digit and would otherwise be read as
    // part of the escape before it.
    EXPECT_EQ(t::upper("a\x9A"
                       "b"),
              "A\x9A"
              "B");
}

// Both strings list the same letters in the same order, so a wrong mapping shows up at its own
// position.
TEST(TextCase, CzechAndSlovakLetters) {
    const std::string lowerAll = "aábcčdďeéěfghiíjklĺľmnňoóôöpqrŕřsštťuúůüvwxyýzž";
    const std::string upperAll = "AÁBCČDĎEÉĚFGHIÍJKLĹĽMNŇOÓÔÖPQRŔŘSŠTŤUÚŮÜVWXYÝZŽ";
    EXPECT_EQ(t::upper(lowerAll), upperAll);
    EXPECT_EQ(t::lower(upperAll), lowerAll);
    // "ß" has no single capital in the mapping and stays, as digits and signs do.
    EXPECT_EQ(t::upper("ÿ ß 1,5 €"), "Ÿ ß 1,5 €");
    EXPECT_EQ(t::asciiUpper("žluť abc"), "žLUť ABC");
    EXPECT_TRUE(t::equalAsciiNoCase("ObjectName", "OBJECTNAME"));
    // Only ASCII letters are folded here, so "Š" and "š" still differ although the rest matches.
    EXPECT_FALSE(t::equalAsciiNoCase("Šipka", "šIPKA"));
    EXPECT_TRUE(t::equalNoCase("Šipka", "šIPKA"));
    EXPECT_FALSE(t::equalNoCase("sipka", "šipka"));
    EXPECT_TRUE(t::equalNoCase("CiselVamir", "cISELvAMIR"));
    EXPECT_FALSE(t::equalNoCase("CiselVamir", "CiselVamirs"));
    EXPECT_FALSE(t::equalNoCase("ab", "á"));  // as long in bytes, one side ASCII
    // Folding never turns one letter into two, so "ß" does not equal "SS".
    EXPECT_FALSE(t::equalNoCase("SS", "ß"));
}

TEST(TextCollation, CzechAlphabetOrder) {
    // Each word sorts strictly before the next one.
    const std::vector<std::string> ordered = {
        "",   " a", "1", "9",  "a",  "A",  "ab", "áa",  "b", "c", "cz", "č", "d", "ď",  "e",
        "é",  "ě",  "h", "hz", "ch", "Ch", "CH", "chz", "i", "í", "n",  "ň", "o", "ó",  "r",
        "rz", "ř",  "s", "š",  "t",  "ť",  "u",  "ú",   "ů", "y", "ý",  "z", "ž", "žž", "Ω",
    };
    // Neighbours are compared in both directions, which also catches a comparison that is not
    // symmetric. "cz" before "č" shows that "č" is a letter of its own, "hz" before "ch" that "ch"
    // counts as one letter after "h", and "ab" before "áa" that an accent weighs more than the
    // letters after it.
    for (std::size_t i = 0; i + 1 < ordered.size(); ++i) {
        EXPECT_LT(t::compare(ordered[i], ordered[i + 1]), 0)
            << ordered[i] << " < " << ordered[i + 1];
        EXPECT_GT(t::compare(ordered[i + 1], ordered[i]), 0)
            << ordered[i + 1] << " > " << ordered[i];
    }
}

TEST(TextCollation, CompareIsATotalOrderAndNoCaseFoldsCase) {
    std::vector<std::string> words = {"Chata", "chata", "CHATA", "cHata", "hrad",    "Hrad", "čáp",
                                      "Čáp",   "cap",   "ca p",  "ca-p",  "ca\x9Ap", "10",   "9",
                                      "ŽÁBA",  "žába",  "zaba",  "",      "a",       "á"};
    for (const auto& a : words) {
        for (const auto& b : words) {
            const int ab = t::compare(a, b);
            // Zero is reserved for identical strings, so texts that differ just in case,
            // punctuation or a broken byte still have a fixed order.
            EXPECT_EQ(ab == 0, a == b) << a << " vs " << b;
            EXPECT_EQ(ab<0, t::compare(b, a)> 0) << a << " vs " << b;
            // The two results must be exact opposites, not merely differ in sign.
            EXPECT_EQ(t::compareNoCase(a, b), -t::compareNoCase(b, a)) << a << " vs " << b;
        }
    }
    std::sort(words.begin(), words.end(), [](auto& a, auto& b) { return t::compare(a, b) < 0; });
    // Writing i + 2 < size() avoids size() - 2, which would wrap around for a short list.
    for (std::size_t i = 0; i + 2 < words.size(); ++i)
        EXPECT_LT(t::compare(words[i], words[i + 2]), 0);  // transitive along the sorted list

    EXPECT_EQ(t::compareNoCase("Chata", "cHATA"), 0);
    EXPECT_EQ(t::compareNoCase("ŽÁBA", "žába"), 0);
    // "ch" follows "h" whatever the case, so "HRAD" comes first although C precedes H in ASCII.
    EXPECT_LT(t::compareNoCase("HRAD", "chata"), 0);
    EXPECT_LT(t::compare("hrad", "Hrad"), 0);  // case only breaks a tie
    // Letters decide before case does: "hrady" is longer, so the capital in "Hrad" has no say.
    EXPECT_LT(t::compare("Hrad", "hrady"), 0);
}

namespace {

// One letter as UTF-8 text together with its single byte in each code page.
struct Letter {
    const char* utf8;
    unsigned char cp1250;
    unsigned char cp852;
};

// Every letter of the Czech and Slovak alphabets outside ASCII.
const Letter kLetters[] = {
    {"Á", 0xC1, 0xB5}, {"É", 0xC9, 0x90}, {"Í", 0xCD, 0xD6}, {"Ĺ", 0xC5, 0x91}, {"Ó", 0xD3, 0xE0},
    {"Ŕ", 0xC0, 0xE8}, {"Ú", 0xDA, 0xE9}, {"Ý", 0xDD, 0xED}, {"á", 0xE1, 0xA0}, {"é", 0xE9, 0x82},
    {"í", 0xED, 0xA1}, {"ĺ", 0xE5, 0x92}, {"ó", 0xF3, 0xA2}, {"ŕ", 0xE0, 0xEA}, {"ú", 0xFA, 0xA3},
    {"ý", 0xFD, 0xEC}, {"Č", 0xC8, 0xAC}, {"Ď", 0xCF, 0xD2}, {"Ě", 0xCC, 0xB7}, {"Ľ", 0xBC, 0x95},
    {"Ň", 0xD2, 0xD5}, {"Ö", 0xD6, 0x99}, {"Ř", 0xD8, 0xFC}, {"Š", 0x8A, 0xE6}, {"Ť", 0x8D, 0x9B},
    {"Ů", 0xD9, 0xDE}, {"Ž", 0x8E, 0xA6}, {"č", 0xE8, 0x9F}, {"ď", 0xEF, 0xD4}, {"ě", 0xEC, 0xD8},
    {"ľ", 0xBE, 0x96}, {"ň", 0xF2, 0xE5}, {"ö", 0xF6, 0x94}, {"ř", 0xF8, 0xFD}, {"š", 0x9A, 0xE7},
    {"ť", 0x9D, 0x9C}, {"ů", 0xF9, 0x85}, {"ž", 0x9E, 0xA7}, {"Ä", 0xC4, 0x8E}, {"ä", 0xE4, 0x84},
    {"Ô", 0xD4, 0xE2}, {"ô", 0xF4, 0x93},
};

}  // namespace

TEST(TextCodePage, EveryCzechLetterRoundTripsInBothCodePages) {
    std::string all, all1250, all852;
    for (const Letter& l : kLetters) {
        SCOPED_TRACE(l.utf8);
        // The constructor taking a count and a character builds a one-byte string, whatever the
        // byte is.
        const std::string b1250(1, static_cast<char>(l.cp1250));
        const std::string b852(1, static_cast<char>(l.cp852));
        EXPECT_EQ(t::toCodePage(l.utf8, t::CodePage::Cp1250), b1250);
        EXPECT_EQ(t::toCodePage(l.utf8, t::CodePage::Cp852), b852);
        EXPECT_EQ(t::fromCodePage(b1250, t::CodePage::Cp1250), l.utf8);
        EXPECT_EQ(t::fromCodePage(b852, t::CodePage::Cp852), l.utf8);
        all += l.utf8;
        all1250 += b1250;
        all852 += b852;
    }
    // The joined strings repeat the check on longer text, where a multi-byte letter must not
    // disturb the next one.
    EXPECT_EQ(t::to1250(all), all1250);
    EXPECT_EQ(t::from1250(all1250), all);
    EXPECT_EQ(t::fromCodePage(t::toCodePage(all, t::CodePage::Cp852), t::CodePage::Cp852), all);
    EXPECT_EQ(t::to1250("Lesní celek 12\r\n"), "Lesn\xED celek 12\r\n");
    EXPECT_EQ(t::from1250(""), "");
}

TEST(TextCodePage, UnmappableBytesAreNamed) {
    // 0x81 and 0x98 are unassigned in Windows-1250.
    try {
        // 0x81 occurs twice but is named once, and the bytes are listed in the order they are
        // first met.
        t::from1250(
            "ab\x81"
            "c\x98"
            "d\x81");
        FAIL() << "no error";
    } catch (const t::TextError& e) {
        EXPECT_STREQ(e.what(), "bytes 0x81 0x98 have no mapping in code page 1250");
    }
    try {
        // Code page 852 has no euro sign, while 1250 has it at 0x80. The message gives the
        // character, its code point and its bytes, so it can be found in the source text.
        t::toCodePage("cena 5 €", t::CodePage::Cp852);
        FAIL() << "no error";
    } catch (const t::TextError& e) {
        EXPECT_STREQ(e.what(),
                     "character € (U+20AC, bytes 0xE2 0x82 0xAC) has no mapping in code page 852");
    }
    EXPECT_EQ(t::to1250("5 €"), "5 \x80");
    EXPECT_THROW(t::to1250("ř\xC5"), t::TextError);  // broken UTF-8
    EXPECT_THROW(t::to1250("Ω"), t::TextError);
}

TEST(TextCodePage, C1ControlModeKeepsEveryByte) {
    // Every byte of Windows-1250 reads as a character and writes back as itself.
    std::string all;
    // The loop starts at 1, leaving out the zero byte.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    // In this mode an unassigned byte becomes the control character of the same number, 0x81
    // becoming U+0081, so nothing is lost on the way back.
    const std::string utf8 = t::fromCodePage(all, t::CodePage::Cp1250, t::Unmapped::C1Control);
    EXPECT_EQ(t::toCodePage(utf8, t::CodePage::Cp1250, t::Unmapped::C1Control), all);
    EXPECT_EQ(t::fromCodePage("a\x81\x98z", t::CodePage::Cp1250, t::Unmapped::C1Control),
              "a\u0081\u0098z");
    // Assigned bytes in the same range keep their letters: 0x8A is "Š" and not a control
    // character.
    EXPECT_EQ(t::fromCodePage("\x8A\xE1", t::CodePage::Cp1250, t::Unmapped::C1Control), "Šá");
    // A C1 control has no byte in the default mode.
    EXPECT_THROW(t::toCodePage("\u0081", t::CodePage::Cp1250), t::TextError);
}
