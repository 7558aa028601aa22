/*
 * Checks a library of text, number, date and code page helpers, mostly through tables of inputs
 * and expected results. A small helper runs one text function over its table, and the fixture
 * resets the shared regional settings before each test so that separators are predictable. The
 * tables pin down edge cases callers depend on: empty input, missing separators, overflow, ties in
 * rounding and bytes with no conversion.
 */
#include "forest/base/LesniFunkce.h"

#include "platform/text/regional.h"
#include "platform/text/text.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>

using namespace forest;

namespace {

struct Pripad {
    std::string vstup;
    std::string vysledek;
};

// Uses EXPECT rather than ASSERT, so one bad case doesn't hide the rest. The function is passed as
// text in, text out; helpers that change their argument in place need a lambda that copies first.
void over(const char* jmeno, const std::function<std::string(const std::string&)>& f,
          const std::vector<Pripad>& pripady) {
    for (const auto& p : pripady)
        EXPECT_EQ(f(p.vstup), p.vysledek) << jmeno << "(\"" << p.vstup << "\")";
}

class LesniFunkce : public testing::Test {
protected:
    void SetUp() override {
        // Regional settings are process-wide: the old ones are saved, defaults are used during the
        // test, and TearDown restores them.
        saved_ = platform::text::RegionalSettings::current();
        platform::text::RegionalSettings::current() = platform::text::RegionalSettings{};
    }
    void TearDown() override { platform::text::RegionalSettings::current() = saved_; }
    platform::text::RegionalSettings saved_;
};

}  // namespace

TEST_F(LesniFunkce, CisteniTextu) {
    over("BezMezer", [](auto& s) { return BezMezer(s); },
         {{" a b  c ", "abc"}, {"", ""}, {"   ", ""}, {"ž lu ť", "žluť"}});
    // Differs from BezMezer only when nothing is left: the result is then "0", so it can still be
    // used as a number.
    over("BezMezerNeboNula", [](auto& s) { return BezMezerNeboNula(s); },
         {{"  ", "0"}, {"", "0"}, {" 1 2", "12"}});
    // Text without digits gives "0", not an empty string. Leading zeros are kept.
    over("JenCislice", [](auto& s) { return JenCislice(s); },
         {{"ab", "0"}, {"", "0"}, {"a1b2-3,4", "1234"}, {"007", "007"}});
    over("JenPismenaACislice", [](auto& s) { return JenPismenaACislice(s); },
         {{"Ab-1 č_Z9", "Ab1Z9"}, {"", ""}});
    // Drops spaces and letters and turns dots into commas, but doesn't check that a valid number
    // remains: "1.000.5" becomes "1,000,5".
    over("JenCisloSCarkou", [](auto& s) { return JenCisloSCarkou(s); },
         {{" 1.5 kg", "1,5"}, {"", ""}, {"   ", ""}, {"-2,5x", "-2,5"}, {"1.000.5", "1,000,5"}});
    // Removes spaces, converts to upper case and pads on the right to three characters: " b c"
    // becomes "BC" and then "BC ". Longer codes are not cut.
    over("UpravKodNa3Znaky", [](auto& s) { return UpravKodNa3Znaky(s); },
         {{"", "   "}, {"a", "A  "}, {" b c", "BC "}, {"abcd", "ABCD"}, {"č", "Č  "}, {"b~1z", "B~1Z"},
          {" ž k", "ŽK "}, {"Sm ", "SM "}});
    // Doubling is not idempotent: an already doubled pair becomes four apostrophes, so apply it
    // once per text.
    over("ZdvojApostrofy", [](auto& s) { return ZdvojApostrofy(s); },
         {{"O'Neil", "O''Neil"}, {"konec'", "konec''"}, {"bez", "bez"}, {"''", "''''"}});

    EXPECT_EQ(BezZnaku("a-b-c", '-'), "abc");
    // The unwanted character is a code point, so a letter stored as several UTF-8 bytes is removed
    // whole.
    EXPECT_EQ(BezZnaku("žluťoučký", U'ť'), "žluoučký");
    // Takes off at most one trailing character, while OdstranKoncoveZnaky removes the whole run.
    EXPECT_EQ(BezKoncovehoZnaku("a\\\\", '\\'), "a\\");
    EXPECT_EQ(BezKoncovehoZnaku("", '\\'), "");
    EXPECT_EQ(BezKoncovehoZnaku("ab", '\\'), "ab");
    EXPECT_EQ(OdstranKoncoveZnaky("a\\\\\\", '\\'), "a");
    EXPECT_EQ(OdstranKoncoveZnaky("\\\\", '\\'), "");

    EXPECT_EQ(DoplnZleva("7", 3, '0'), "007");
    // Padding never shortens: text already wider than requested comes back whole.
    EXPECT_EQ(DoplnZleva("1234", 3, '0'), "1234");
    EXPECT_EQ(DoplnZleva("č", 3, ' '), "  č");  // width in characters
    EXPECT_EQ(DoplnZprava("ab", 4, '.'), "ab..");
    EXPECT_EQ(DoplnZprava("abc", 3, '.'), "abc");
}

TEST_F(LesniFunkce, DeleniAHledani) {
    // Only the first separator splits; later ones stay in the second part. Without a separator the
    // second part is empty.
    EXPECT_EQ(RozdelNaDve("klic=hod=nota", "="), std::make_pair(std::string("klic"), std::string("hod=nota")));
    EXPECT_EQ(RozdelNaDve("klic", "="), std::make_pair(std::string("klic"), std::string()));
    EXPECT_EQ(RozdelNaDve("a::b", "::"), std::make_pair(std::string("a"), std::string("b")));

    EXPECT_EQ(TextPredZnakem("a.b.c", '.'), "a");
    EXPECT_EQ(TextPredZnakem("abc", '.'), "abc");
    EXPECT_EQ(TextZaZnakem("a.b.c", '.'), "b.c");
    // A missing character returns the whole text from both the before and after variants, so the
    // result alone doesn't tell whether it was found.
    EXPECT_EQ(TextZaZnakem("abc", '.'), "abc");
    EXPECT_EQ(TextZaZnakem("", '.'), "");
    EXPECT_EQ(TextPredPoslednimZnakem("C:\\data\\lhc.db", '\\'), "C:\\data");
    EXPECT_EQ(TextPredPoslednimZnakem("a.b.Vmr", '.'), "a.b");
    EXPECT_EQ(TextPredPoslednimZnakem("abc", '.'), "abc");
    EXPECT_EQ(TextZaPoslednimZnakem("C:\\data\\lhc.db", '\\'), "lhc.db");
    EXPECT_EQ(TextZaPoslednimZnakem("abc", '\\'), "abc");
    EXPECT_EQ(VlozPredPosledniZnak("a.b.Vmr", '.', "1"), "a.b1.Vmr");
    // With no such character the insertion goes to the end.
    EXPECT_EQ(VlozPredPosledniZnak("ab", '.', "1"), "ab1");

    using V = std::vector<std::string>;
    // There is always one more item than separators, so a trailing separator yields an empty last
    // item and empty text yields one empty item.
    EXPECT_EQ(RozdelPodleOddelovace("a@$&b@$&"), (V{"a", "b", ""}));
    EXPECT_EQ(RozdelPodleOddelovace(""), (V{""}));
    EXPECT_EQ(RozdelPodleOddelovace("jeden"), (V{"jeden"}));
    EXPECT_EQ(RozdelPodleOddelovace("@$&x"), (V{"", "x"}));

    EXPECT_EQ(NahradVse("aaa", "a", "aa"), "aaaaaa");  // inserted text not searched again
    EXPECT_EQ(NahradVse("abcabc", "bc", "X"), "aXaX");
    EXPECT_EQ(NahradVse("aaaa", "aa", "b"), "bb");
    // An empty search text leaves the input unchanged.
    EXPECT_EQ(NahradVse("abc", "", "X"), "abc");
    EXPECT_EQ(NahradVse("Abc", "a", "X"), "Abc");

    EXPECT_TRUE(JePolozkouSeznamu('$', "SM", "BK$SM$JD"));
    EXPECT_TRUE(JePolozkouSeznamu('$', "BK", "BK"));
    // Whole items are compared, so "S" does not match inside "SM".
    EXPECT_FALSE(JePolozkouSeznamu('$', "S", "BK$SM$JD"));
    EXPECT_FALSE(JePolozkouSeznamu('$', "SM", ""));

    // Items are trimmed, empty ones dropped and the first occurrence kept in order: SM, BK, SM,
    // empty, JD, BK, empty becomes SM, BK, JD. Comparison is case-sensitive, as the last line
    // shows.
    EXPECT_EQ(BezOpakovani('$', "SM$ BK$SM$$JD $BK$"), "SM$BK$JD");
    EXPECT_EQ(BezOpakovani('$', ""), "");
    EXPECT_EQ(BezOpakovani('$', "$"), "");
    EXPECT_EQ(BezOpakovani('/', "a/A/a"), "a/A");
}

TEST_F(LesniFunkce, TestyFormatu) {
    // Each text goes through all seven checks, so a row also proves which formats reject it.
    struct T {
        std::string text;
        bool pismena, cele, slomitky, lt, ktg, seznam, ano;
    };
    const std::vector<T> pripady = {
        // text        písm.  celé   lomít. LT     ktg    seznam ano
        {"", true, false, false, false, false, false, false},
        {" 123 ", false, true, true, false, false, false, false},
        {"12/3", false, false, true, false, false, false, false},
        {"5S1", false, false, false, true, false, false, false},
        {"5 S 1", false, false, false, true, false, false, false},
        {"5s1", false, false, false, false, false, false, false},
        {"32a", false, false, false, false, true, true, false},
        {" 1 ", false, true, true, false, true, true, false},
        {"32A", false, false, false, false, false, false, false},
        {"32a/ 1 ", false, false, false, false, false, true, false},
        {"32a/", false, false, false, false, false, false, false},
        {"Jan-Petr Novák", false, false, false, false, false, false, false},
        {" Jan-Petr Nov ", true, false, false, false, false, false, false},
        {"ANO", true, false, false, false, false, false, true},
        {"TRUE", true, false, false, false, false, false, true},
        {"ano", true, false, false, false, false, false, false},
    };
    for (const auto& p : pripady) {
        // Names the text in any failure below, since the expectations don't print it themselves.
        SCOPED_TRACE("\"" + p.text + "\"");
        // Empty text passes. Accented letters do not: "Jan-Petr Novák" fails, yet " Jan-Petr Nov "
        // passes.
        EXPECT_EQ(JenPismenaMezeryPomlcky(p.text), p.pismena);
        EXPECT_EQ(JeCeleCislo(p.text), p.cele);
        EXPECT_EQ(JeCisloSLomitky(p.text), p.slomitky);
        // Inner spaces are accepted, but the letter must be upper case.
        EXPECT_EQ(JeKodLesnihoTypu(p.text), p.lt);
        // Here the letter must be lower case: "32a" passes and "32A" fails.
        EXPECT_EQ(JeKodKategorie(p.text), p.ktg);
        // A single code counts as a list of one. A trailing slash leaves an empty item and fails.
        EXPECT_EQ(JeSeznamKategorii(p.text), p.seznam);
        // Only upper-case forms match; "ano" is refused.
        EXPECT_EQ(JeAno(p.text), p.ano);
    }
}

TEST_F(LesniFunkce, CislaZTextu) {
    EXPECT_DOUBLE_EQ(CisloZTextu(" 2,5"), 2.5);
    EXPECT_DOUBLE_EQ(CisloZTextu("2.5"), 2.5);
    // Spaces are removed even after the sign, so this is read as "-12,25".
    EXPECT_DOUBLE_EQ(CisloZTextu("- 1 2,25"), -12.25);
    EXPECT_DOUBLE_EQ(CisloZTextu(""), 0.0);
    EXPECT_DOUBLE_EQ(CisloZTextu("slovo"), 0.0);
    // Text that can't be read as a number gives 0, which a caller can't tell from a real zero.
    EXPECT_DOUBLE_EQ(CisloZTextu("1.000,5"), 0.0);

    EXPECT_EQ(CeleCisloZTextu("a12b3"), 123);
    EXPECT_EQ(CeleCisloZTextu("bez"), 0);
    // Only digits are gathered, so the minus sign is lost.
    EXPECT_EQ(CeleCisloZTextu("-5"), 5);
    EXPECT_EQ(CeleCisloZTextu("2147483647"), 2147483647);
    // One above the largest 32-bit int gives 0 instead of wrapping around.
    EXPECT_EQ(CeleCisloZTextu("2147483648"), 0);
    EXPECT_EQ(CeleCisloZTextu("99999999999999999999999"), 0);

    // Empty text becomes the SQL keyword, and a decimal comma becomes a point.
    EXPECT_EQ(CisloProSQL(""), "null");
    EXPECT_EQ(CisloProSQL("1,25"), "1.25");
    EXPECT_EQ(CarkyNaTecky("1,2,3"), "1.2.3");
}

TEST_F(LesniFunkce, FormatovaniCisel) {
    using F = platform::text::FloatFormat;
    struct P {
        double x;
        F f;
        int precision, digits;
        std::string text;
    };
    // Precision limits significant digits before decimals are applied: 12345.678 at precision 6
    // becomes 12345.7 and prints as "12345.70". When the whole part needs more digits than that,
    // as in 1234567.891, Fixed switches to an exponent. A negative value that rounds to zero loses
    // its sign. In the Exponent format, the digits argument sets the minimum exponent length: 2
    // gives "E+03", 0 gives "E-4".
    const std::vector<P> pripady = {
        {2.5, F::Fixed, 6, 2, "2.50"},
        {12345.678, F::Fixed, 6, 2, "12345.70"},
        {0.125, F::Fixed, 15, 2, "0.13"},  // halves away on the decimal digits
        {-0.125, F::Fixed, 15, 2, "-0.13"},
        {-0.001, F::Fixed, 15, 2, "0.00"},
        {0.0, F::Fixed, 15, 0, "0"},
        {999.996, F::Fixed, 15, 2, "1000.00"},
        {1234567.891, F::Fixed, 6, 2, "1.23457E6"},
        {1.5, F::General, 15, 0, "1.5"},
        {100.0, F::General, 15, 0, "100"},
        {1e20, F::General, 15, 0, "1E20"},
        {0.0001, F::General, 15, 0, "0.0001"},
        {0.00001, F::General, 15, 0, "1E-5"},
        {1234.5, F::Exponent, 4, 2, "1.235E+03"},
        {-0.00012, F::Exponent, 3, 0, "-1.20E-4"},
        {1234567.5, F::Number, 15, 1, "1 234 567.5"},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(RealNaTextSTeckou(p.x, p.f, p.precision, p.digits), p.text)
            << p.x << " " << p.precision << " " << p.digits;
}

TEST_F(LesniFunkce, MocninaAZaokrouhleni) {
    EXPECT_DOUBLE_EQ(Mocnina(2, 2), 4.0);
    EXPECT_DOUBLE_EQ(Mocnina(-3, 2), 9.0);
    // Tiny results are flushed to zero: 0.5 to the 200th is about 6e-61. The inverse, about
    // 1.6e60, is capped at 1e30 below.
    EXPECT_DOUBLE_EQ(Mocnina(0.5, 200), 0.0);
    EXPECT_DOUBLE_EQ(Mocnina(1, 5), 1.0);
    EXPECT_DOUBLE_EQ(Mocnina(0.5, -200), 1e30);
    EXPECT_DOUBLE_EQ(Mocnina(0.25, 0.5), 0.5);
    EXPECT_NEAR(Mocnina(10, 1.5), std::pow(10, 1.5), 1e-9);
    // A zero base throws even for a positive exponent. A negative base works with exponent 2 but
    // throws for 0.5.
    EXPECT_THROW(Mocnina(0, 3), std::domain_error);
    EXPECT_THROW(Mocnina(-1, 0.5), std::domain_error);

    EXPECT_FALSE(ShodneNaDesetinna(9, 0.1234561, 0.1234569));
    EXPECT_TRUE(ShodneNaDesetinna(2, 0.1234561, 0.1234569));
    EXPECT_TRUE(ShodneNaDesetinna(-1, 2.4, 1.6));
    EXPECT_FALSE(ShodneNaDesetinna(0, 2.5, 3.4));  // 2.5 goes to 2, 3.4 to 3

    // Ties go to the even digit: 12.5 hundredths become 12, while 37.5 become 38.
    EXPECT_DOUBLE_EQ(ZaokrouhliNaSetiny(0.125), 0.12);
    EXPECT_DOUBLE_EQ(ZaokrouhliNaSetiny(0.375), 0.38);
    EXPECT_DOUBLE_EQ(ZaokrouhliNaSetiny(-0.125), -0.12);
    // The nearest double to 1.115 lies slightly below it, so this is no tie and rounds down.
    EXPECT_DOUBLE_EQ(ZaokrouhliNaSetiny(1.115), 1.11);
    EXPECT_DOUBLE_EQ(ZaokrouhliNaMiliontiny(0.0000005), 0.0);
    EXPECT_DOUBLE_EQ(ZaokrouhliNaMiliontiny(1.0000004), 1.0);
    EXPECT_DOUBLE_EQ(ZaokrouhliNaMiliontiny(2.0000016), 2.000002);

    // The rounding mode another library may leave set does not change the result.
    std::fesetround(FE_UPWARD);
    EXPECT_DOUBLE_EQ(ZaokrouhliNaSetiny(0.125), 0.12);
    std::fesetround(FE_TONEAREST);

    // The first field is a power of ten: 0 rounds to units, 2 to hundreds, -2 to hundredths.
    struct R {
        int n;
        double x, r;
    };
    // Ties go away from zero here, unlike in ZaokrouhliNaSetiny: 2.5 gives 3 and 150 gives 200.
    // For -149, -1.49 hundreds round to -1, hence -100.
    for (const R& p : std::vector<R>{{0, 2.5, 3},
                                     {0, -2.5, -3},
                                     {0, 2.4999, 2},
                                     {0, 3.5, 4},
                                     {2, 150, 200},
                                     {2, -149, -100},
                                     {-2, 1.235, 1.24},
                                     {-2, -1.2349, -1.23},
                                     {1, 4.9, 0}})
        EXPECT_DOUBLE_EQ(ZaokrouhliNaRad(p.n, p.x), p.r) << p.n << " " << p.x;
    EXPECT_EQ(Mensi(3, -2), -2);
}

TEST_F(LesniFunkce, Oznaceni) {
    // The layout is two columns for the number, right-aligned, then one for a lower-case letter or
    // a space: "1A" becomes " 1a" and "12" becomes "12 ". Blank input is returned as it came, and
    // extra letters are kept.
    over("NormalizujCastOznaceni", [](auto& s) { return NormalizujCastOznaceni(s); },
         {{"1", " 1 "}, {"12", "12 "}, {"1A", " 1a"}, {"12a", "12a"}, {" 1 ", " 1 "},
          {"A", " a "}, {"", ""}, {"  ", "  "}, {"1 2", "12 "}, {"AB", " ab"}, {"12AB", "12ab"}});
    // Strips leading zeros but keeps a lone "0". Empty input gives a single space, not an empty
    // string.
    over("NormalizujCastBezNuly", [](auto& s) { return NormalizujCastBezNuly(s); },
         {{"", " "}, {"01", " 1 "}, {"0", " 0 "}, {"012", " 12"}, {"7", " 7 "}});
    // Splits at either kind of slash, normalizes each part and joins them with forward slashes.
    // Parts 12, A and 3 become "12 ", " a " and " 3 ".
    over("NormalizujOznaceni", [](auto& s) { return NormalizujOznaceni(s); },
         {{"12\\A/3", "12 / a / 3 "}, {"", ""}, {"1/", " 1 /"}, {"5b", " 5b"}});
    // Only the last part advances: a missing letter becomes "a", and another moves one on. After
    // "z" a further "a" is appended, so "3z" gives " 3za".
    over("DalsiOznaceni", [](auto& s) { return DalsiOznaceni(s); },
         {{"12", "12a"}, {"12a", "12b"}, {"3z", " 3za"}, {"", "a"}, {"1", " 1a"},
          {"12y", "12z"}, {"123", "123a"}, {"1/2", " 1 / 2a"}});

    std::string s = "SM";
    UpravZkratkuDreviny(s);
    EXPECT_EQ(s, " sm");
    over("UpravZkratkuDreviny3",
         [](auto& v) {
             // The function changes its argument in place, so it works on a copy of the constant
             // input.
             std::string t = v;
             UpravZkratkuDreviny3(t);
             return t;
         },
         {{"SM", " sm"}, {"BK1", "bk1"}, {"XXX", "XXX"}, {"S", " s "}, {"B1", "b1 "},
          {"", "   "}, {" jd", " jd"}, {"Xxx", "xxx"}});
}

TEST_F(LesniFunkce, DatumProOracle) {
    // The quotes are part of the result, so it goes into SQL as it stands. A month out of range or
    // fewer than two dots gives null, while an empty year is let through. The month names are
    // Czech, so Oracle must read them with a Czech date language.
    over("DatumProOracle", [](auto& s) { return forest::DatumProOracle(s); },
         {{"5.3.2004", "'05-BŘE-2004'"},
          {"15.10.1999", "'15-ŘÍJ-1999'"},
          {"1.13.2004", "null"},
          {"1.0.2004", "null"},
          {"2004", "null"},
          {"1.2", "null"},
          {" 1 . 1 .1999", "'01-LED-1999'"},
          {"31.12.", "'31-PRO-'"}});
    // A month that is empty or not numeric throws, whereas a numeric one out of range gives null
    // above.
    EXPECT_THROW(forest::DatumProOracle("1.x.2004"), std::invalid_argument);
    EXPECT_THROW(forest::DatumProOracle("1..2004"), std::invalid_argument);
    const char* mesice[] = {"LED", "ÚNO", "BŘE", "DUB", "KVĚ", "ČER",
                            "ČVC", "SRP", "ZÁŘ", "ŘÍJ", "LIS", "PRO"};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(ZkratkaMesice(m), mesice[m - 1]);
    EXPECT_EQ(ZkratkaMesice(0), "");
}

TEST_F(LesniFunkce, KodoveStranky) {
    // The quirks: Ö and ö as the 852 codes of Ô and ô, and back.
    EXPECT_EQ(Win1250NaCp852("\xD6\xF6"), "\xE2\x93");
    EXPECT_EQ(Cp852NaWin1250("\xE2\x93"), "\xD6\xF6");
    EXPECT_EQ(Win1250NaCp852(""), "");
    // Each byte is converted once: ň gives E5, which is ĺ in 1250, and stays E5.
    EXPECT_EQ(Win1250NaCp852("\xF2\xE5"), "\xE5\x92");
    EXPECT_EQ(Cp852NaWin1250("\xE5\x92"), "\xF2\xE5");
    // This variant also turns "@" and "&" into spaces; the plain conversion below keeps them.
    EXPECT_EQ(Win1250NaCp852BezOddelovacu("a@b&c\xE8"), "a b c\x9F");
    EXPECT_EQ(Win1250NaCp852("a@b&"), "a@b&");
    // Bytes outside the table pass unchanged either way.
    EXPECT_EQ(Cp852NaWin1250("\x99\xC4x"), "\x99\xC4x");
    // The other code page: C5, E0 and E5 read as the letter of their first row.
    EXPECT_EQ(JineKodovaniNaWin1250("\xC5\xE0\xE5"), "\xC1\xE0\xE5");
    EXPECT_EQ(JineKodovaniNaWin1250("\x80\xA2\xF9"), "\xF8\x8A\xDA");

    // Takes UTF-8 text, unlike the converters above, which work on single-byte strings.
    EXPECT_EQ(BezDiakritiky("Příliš žluťoučký kůň úpěl ďábelské ódy ĹŔÖö"),
              "Prilis zlutoucky kun upel dabelske ody LROo");
    EXPECT_EQ(BezDiakritiky(""), "");

    // The table against the code pages themselves: the 1250 column is plain
    // Windows-1250, and the 852 column plain code page 852 except for Ö and ö.
    const std::string pismena = "ÁÉÍĹÓŔÚÝáéíĺóŕúýČĎĚĽŇÖŘŠŤŮŽčďěľňöřšťůž";
    const std::string v1250 = platform::text::to1250(pismena);
    // One byte per letter. This must hold before the fixed positions below are used, hence ASSERT.
    ASSERT_EQ(v1250.size(), 38u);
    const std::string v852 = Win1250NaCp852(v1250);
    // The round trip shows that no two of these letters share an 852 code.
    EXPECT_EQ(Cp852NaWin1250(v852), v1250);
    std::string ocekavane852 = platform::text::toCodePage(pismena, platform::text::CodePage::Cp852);
    // Positions 21 and 32 are Ö and ö in the string above, so reordering or adding letters means
    // changing these indexes.
    ocekavane852[21] = '\xE2';
    ocekavane852[32] = '\x93';
    EXPECT_EQ(v852, ocekavane852);
    EXPECT_EQ(BezDiakritiky(pismena), "AEILORUYaeiloruyCDELNORSTUZcdelnorstuz");
}
