/*
 * Converts short texts, numbers and code-page bytes from one form to another, with many functions
 * built on a few others. A character given as char32_t is first encoded by utf8, and searching
 * then works on bytes; this is sound because in valid UTF-8 one character's bytes never match
 * inside another's. Stand designations pass through UpravCastOznaceni piece by piece. The
 * code-page functions share lookup tables derived from the one list of letters, built on first use
 * and only read afterwards. No other state is kept between calls, so they need no particular
 * order.
 */
#include "forest/base/LesniFunkce.h"

#include "framework/StrHelpers.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace forest {

namespace txt = platform::text;

namespace {

// Picks one to four bytes by the size of the code point: the first byte carries the length mark
// and the top bits, each later byte six more bits. For U+010C, 0x10C >> 6 is 4 and the low six
// bits are 0x0C, giving the bytes C4 8C. The result has at least one byte, even for U+0000, and
// the searching loops rely on that to advance.
std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// These three tests are plain ASCII ranges, independent of the locale. Bytes of multi-byte
// characters lie outside them, so letters with diacritics do not count as letters here.
bool jeCislice(char c) { return c >= '0' && c <= '9'; }
bool jeVelke(char c) { return c >= 'A' && c <= 'Z'; }
bool jeMale(char c) { return c >= 'a' && c <= 'z'; }

// Works byte by byte, so both from and to must be ASCII characters; a longer character would need
// NahradVse.
std::string nahradZnak(std::string_view text, char from, char to) {
    std::string out(text);
    std::replace(out.begin(), out.end(), from, to);
    return out;
}

}  // namespace

// --- Text clean-up and padding -------------------------------------------------------

std::string BezMezer(std::string_view text) { return BezZnaku(text, U' '); }

std::string BezMezerNeboNula(std::string_view text) {
    std::string out = BezMezer(text);
    return out.empty() ? "0" : out;
}

std::string BezZnaku(std::string_view text, char32_t c) {
    if (c < 0x80) {
        // A one-byte character is never part of a longer one, so its bytes
        // are simply left out.
        std::string out;
        out.reserve(text.size());
        std::remove_copy(text.begin(), text.end(), std::back_inserter(out), static_cast<char>(c));
        return out;
    }
    // A longer character has to go as a whole sequence, because its single bytes also occur in
    // other letters: C4 starts both Č and č.
    return NahradVse(text, utf8(c), "");
}

std::string JenCislice(std::string_view text) {
    std::string out;
    for (char c : text)
        if (jeCislice(c)) out += c;
    // CeleCisloZTextu relies on this result holding digits and nothing else.
    return out.empty() ? "0" : out;
}

std::string JenPismenaACislice(std::string_view text) {
    std::string out;
    for (char c : text)
        if (jeCislice(c) || jeVelke(c) || jeMale(c)) out += c;
    return out;
}

std::string JenCisloSCarkou(std::string_view text) {
    std::string out;
    for (char c : txt::trim(text)) {
        if (jeCislice(c) || c == ',' || c == '-')
            out += c;
        else if (c == '.')
            out += ',';
    }
    return out;
}

// Works on the encoded character, so one call may take off several bytes. The size is compared
// first because the unsigned subtraction would wrap for a text shorter than c.
std::string BezKoncovehoZnaku(std::string_view text, char32_t c) {
    const std::string z = utf8(c);
    if (text.size() >= z.size() && text.substr(text.size() - z.size()) == z)
        return std::string(text.substr(0, text.size() - z.size()));
    return std::string(text);
}

std::string OdstranKoncoveZnaky(std::string_view text, char32_t c) {
    const std::string z = utf8(c);
    // Only the view shrinks here; the text is copied once, at the end. A text made only of c ends
    // up empty.
    while (text.size() >= z.size() && text.substr(text.size() - z.size()) == z)
        text.remove_suffix(z.size());
    return std::string(text);
}

std::string DoplnZleva(std::string_view text, std::size_t width, char32_t c) {
    return txt::padLeft(text, width, c);
}

std::string DoplnZprava(std::string_view text, std::size_t width, char32_t c) {
    return txt::padRight(text, width, c);
}

std::string UpravKodNa3Znaky(std::string_view text) {
    // Spaces go before the padding, so any that are needed end up on the right: " a1" gives "A1 ".
    // A code longer than three characters is not cut.
    return txt::padRight(BezMezer(txt::upper(text)), 3, U' ');
}

std::string ZdvojApostrofy(std::string_view text) { return NahradVse(text, "'", "''"); }

// --- Splitting and searching -----------------------------------------------------

std::pair<std::string, std::string> RozdelNaDve(std::string_view text, std::string_view separator) {
    // An empty separator would be found at position 0, so it is treated as absent and the whole
    // text lands in the first part.
    const auto pos = separator.empty() ? std::string_view::npos : text.find(separator);
    if (pos == std::string_view::npos) return {std::string(text), std::string()};
    return {std::string(text.substr(0, pos)), std::string(text.substr(pos + separator.size()))};
}

std::string TextPredZnakem(std::string_view text, char32_t c) {
    const auto pos = text.find(utf8(c));
    return std::string(pos == std::string_view::npos ? text : text.substr(0, pos));
}

std::string TextZaZnakem(std::string_view text, char32_t c) {
    const std::string z = utf8(c);
    const auto pos = text.find(z);
    return std::string(pos == std::string_view::npos ? text : text.substr(pos + z.size()));
}

std::string TextPredPoslednimZnakem(std::string_view text, char32_t c) {
    const auto pos = text.rfind(utf8(c));
    return std::string(pos == std::string_view::npos ? text : text.substr(0, pos));
}

std::string TextZaPoslednimZnakem(std::string_view text, char32_t c) {
    const std::string z = utf8(c);
    const auto pos = text.rfind(z);
    return std::string(pos == std::string_view::npos ? text : text.substr(pos + z.size()));
}

// Used with '.', this numbers a file name in front of its extension.
std::string VlozPredPosledniZnak(std::string_view text, char32_t c, std::string_view insert) {
    const auto pos = text.rfind(utf8(c));
    if (pos == std::string_view::npos) return std::string(text) + std::string(insert);
    std::string out(text.substr(0, pos));
    out += insert;
    // The tail starts at c itself, so the character stays, right behind the insert.
    out += text.substr(pos);
    return out;
}

// Cuts pieces off the front of the view until no break is left. The result therefore has one piece
// more than there are breaks, and an empty text gives one empty piece.
std::vector<std::string> RozdelPodleOddelovace(std::string_view text) {
    std::vector<std::string> out;
    for (;;) {
        const auto pos = text.find(OddelovacRadku);
        if (pos == std::string_view::npos) break;
        out.emplace_back(text.substr(0, pos));
        text.remove_prefix(pos + OddelovacRadku.size());
    }
    out.emplace_back(text);
    return out;
}

std::string NahradVse(std::string_view text, std::string_view old, std::string_view replacement) {
    // An empty old would match at from again and again without moving it, and the loop would never
    // end.
    if (old.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (;;) {
        const auto pos = text.find(old, from);
        if (pos == std::string_view::npos) break;
        out += text.substr(from, pos - from);
        out += replacement;
        // Continuing behind the match keeps matches from overlapping: in "aaa" with old "aa" only
        // the first two letters are replaced.
        from = pos + old.size();
    }
    out += text.substr(from);
    return out;
}

// Both the item and the list are wrapped in c, so only whole items match: ",1," is not found in
// ",10,11,", though "1" alone would be. Spaces and letter case count.
bool JePolozkouSeznamu(char32_t c, std::string_view item, std::string_view list) {
    const std::string z = utf8(c);
    const std::string hledana = z + std::string(item) + z;
    const std::string seznam = z + std::string(list) + z;
    return seznam.find(hledana) != std::string::npos;
}

// Items are compared after their spaces are removed, so "a, b,a," with ',' gives "a,b". The pieces
// are views into seznam, which must stay alive and unchanged until the loop is done.
std::string BezOpakovani(char32_t c, std::string_view text) {
    const std::string z = utf8(c);
    const std::string seznam = BezKoncovehoZnaku(text, c);
    std::vector<std::string> polozky;
    std::string_view rest = seznam;
    auto pridej = [&](std::string_view kus) {
        std::string p = BezMezer(kus);
        // A linear search keeps the items in order of first appearance, which a sorted set would
        // lose.
        if (!p.empty() && std::find(polozky.begin(), polozky.end(), p) == polozky.end())
            polozky.push_back(std::move(p));
    };
    for (;;) {
        const auto pos = rest.find(z);
        if (pos == std::string_view::npos) break;
        pridej(rest.substr(0, pos));
        rest.remove_prefix(pos + z.size());
    }
    pridej(rest);
    std::string out;
    for (std::size_t i = 0; i < polozky.size(); ++i) {
        if (i > 0) out += z;
        out += polozky[i];
    }
    return out;
}

// --- Tests of formats --------------------------------------------------------------

bool JenPismenaMezeryPomlcky(std::string_view text) {
    const std::string t = txt::trim(text);
    return std::all_of(t.begin(), t.end(),
                       [](char c) { return jeVelke(c) || jeMale(c) || c == ' ' || c == '-'; });
}

// A sign or a decimal separator makes this false. The length is not limited, so true does not mean
// that the number fits an int.
bool JeCeleCislo(std::string_view text) {
    const std::string t = txt::trim(text);
    return !t.empty() && std::all_of(t.begin(), t.end(), jeCislice);
}

bool JeCisloSLomitky(std::string_view text) {
    const std::string t = txt::trim(text);
    return !t.empty() &&
           std::all_of(t.begin(), t.end(), [](char c) { return jeCislice(c) || c == '/'; });
}

bool JeKodLesnihoTypu(std::string_view text) {
    const std::string t = BezMezer(text);
    return t.size() == 3 && jeCislice(t[0]) && jeVelke(t[1]) && jeCislice(t[2]);
}

// The text is not trimmed, because the position of a space is part of the code: " 1 " passes and
// "1" does not.
bool JeKodKategorie(std::string_view text) {
    return text.size() == 3 && (jeCislice(text[0]) || text[0] == ' ') && jeCislice(text[1]) &&
           (text[2] == ' ' || jeMale(text[2]));
}

bool JeSeznamKategorii(std::string_view text) {
    for (;;) {
        const auto pos = text.find('/');
        // For the last piece pos is npos and substr takes the rest, so that piece is tested before
        // the loop returns true. A '/' at the end leaves an empty piece, which fails.
        if (!JeKodKategorie(text.substr(0, pos))) return false;
        if (pos == std::string_view::npos) return true;
        text.remove_prefix(pos + 1);
    }
}

bool JeAno(std::string_view text) { return !text.empty() && (text[0] == 'A' || text[0] == 'T'); }

// --- Numbers -------------------------------------------------------------------------

double CisloZTextu(std::string_view text) {
    // Spaces inside the number go too, so "1 234,5" is read as "1234,5".
    const std::string t = BezMezer(text);
    if (t.empty()) return 0.0;
    return StrToFloatDotOrComma(t);
}

// Digits are gathered from the whole text and everything between them is ignored: "12/3" gives
// 123, and "-5" gives 5.
std::int32_t CeleCisloZTextu(std::string_view text) {
    const std::string cislice = JenCislice(text);
    std::int64_t value = 0;
    for (char c : cislice) {
        value = value * 10 + (c - '0');
        // Testing after each digit keeps value within 32 bits before the next multiplication by
        // ten, so the 64-bit variable cannot overflow however long the text is. 2147483647 is
        // still returned, 2147483648 gives 0.
        if (value > INT32_MAX) return 0;
    }
    return static_cast<std::int32_t>(value);
}

std::string CisloProSQL(std::string_view text) {
    // Without quotes, so that it reads as the SQL keyword and not as a string.
    if (text.empty()) return "null";
    return CarkyNaTecky(text);
}

std::string CarkyNaTecky(std::string_view text) { return nahradZnak(text, ',', '.'); }

std::string RealNaTextSTeckou(double x, txt::FloatFormat format, int precision, int digits) {
    std::string out = txt::formatFloat(x, format, precision, digits);
    const auto pos = out.find(',');
    if (pos != std::string::npos) out[pos] = '.';
    return out;
}

double Mocnina(double base, double exponent) {
    // Squaring needs no logarithm, so zero and negative bases are accepted here; this has to come
    // before the test of the base.
    if (exponent == 2.0) return base * base;
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(base > 0.0))
        throw std::domain_error("Mocnina: základ " + txt::floatToText(base) + " není kladný.");
    if (base > 1.0) return std::exp(exponent * std::log(base));
    // For bases up to 1 the logarithm of the reciprocal is used, and the result is inverted at the
    // end. Base 0.5 with exponent 3 gives l = 2.079, exp(l) = 8 and the result 0.125.
    const double l = exponent * std::log(1.0 / base);
    if (l > 80.0) return 0.0;
    // Only a negative exponent leads here: base 0.01 with exponent -20 gives l = -92.1 and so the
    // fixed value 1e30.
    if (l < -75.0) return 1e30;
    return 1.0 / std::exp(l);
}

// Compares the rounded values, not the distance between them: for n = 0, 1.6 and 2.4 are equal
// (both 2), while 1.4 and 1.6 differ.
bool ShodneNaDesetinna(int n, double a, double b) {
    const int m = std::clamp(n, 0, 6);
    return txt::roundHalfEven(a, m) == txt::roundHalfEven(b, m);
}

double ZaokrouhliNaMiliontiny(double x) { return txt::roundHalfEven(x, 6); }

double ZaokrouhliNaSetiny(double x) { return txt::roundHalfEven(x, 2); }

double ZaokrouhliNaRad(int n, double x) {
    // For negative n the scale 10^-n is exact, so the value is scaled by it
    // rather than divided by the inexact 10^n.
    const double scale = std::pow(10.0, std::abs(n));
    const double q = n >= 0 ? x / scale : x * scale;
    // Adding a half and cutting the fraction rounds away from zero; the excess over 0.5 catches
    // products that land just short of the half. With n = 2, 1250 gives q = 12.5, k = 13 and 1300.
    // With n = -2, 1.115 gives 1.12, where ZaokrouhliNaSetiny gives 1.11.
    const double k = x >= 0 ? std::trunc(q + 0.50000001) : std::trunc(q - 0.500000001);
    const double r = n >= 0 ? k * scale : k / scale;
    // Turns a negative zero into a plain one: -0.001 to hundredths is cut to -0.0 and would
    // otherwise be printed with a minus sign.
    return r == 0.0 ? 0.0 : r;
}

// --- Designations and species abbreviations --------------------------------------------

void UpravCastOznaceni(std::string& text) {
    text = txt::lower(text);
    const std::string t = BezMezer(text);
    const std::size_t delka = txt::length(t);
    if (delka == 1) {
        text = " " + t + " ";
    } else if (delka == 2) {
        // Looking at the last byte is enough: a letter with diacritics ends in a byte above the
        // ASCII range, so it is never taken for a digit.
        if (jeCislice(t.back()))
            text = t + " ";
        else
            text = " " + t;
    }
}

std::string NormalizujCastOznaceni(std::string_view text) {
    std::string out(text);
    UpravCastOznaceni(out);
    return out;
}

// The zero is looked for after the padding: "05" becomes "05 " and then " 5 ", but a lone "0"
// becomes " 0 " and keeps its zero.
std::string NormalizujCastBezNuly(std::string_view text) {
    std::string out = NormalizujCastOznaceni(text);
    if (!out.empty() && out[0] == '0') out[0] = ' ';
    if (out.empty()) out = " ";
    return out;
}

// Empty pieces keep their separator, so "12/" gives "12 /". An empty text gives an empty result,
// which DalsiOznaceni tests for.
std::string NormalizujOznaceni(std::string_view text) {
    std::string out;
    for (bool prvni = true;; prvni = false) {
        const auto pos = text.find_first_of("\\/");
        if (!prvni) out += '/';
        out += NormalizujCastOznaceni(text.substr(0, pos));
        if (pos == std::string_view::npos) break;
        text.remove_prefix(pos + 1);
    }
    return out;
}

std::string DalsiOznaceni(std::string_view text) {
    std::string out = NormalizujOznaceni(text);
    if (out.empty()) return "a";
    // The reference points into out and must not be used after the append below, which may move
    // the string's storage.
    char& posledni = out.back();
    if (posledni == ' ')
        posledni = 'a';
    else if (posledni >= 'a' && posledni <= 'y')
        ++posledni;
    else
        out += 'a';
    return out;
}

void UpravZkratkuDreviny(std::string& text) {
    // The spaceless copy serves for counting and for the padded form; other texts keep their own
    // spaces. "SM" becomes " sm" and "B1" becomes "b1".
    const std::string t = BezMezer(text);
    const std::size_t delka = txt::length(t);
    if (delka == 1 || (delka == 2 && !jeCislice(t.back()))) text = " " + t;
    if (text != "XXX") text = txt::lower(text);
}

void UpravZkratkuDreviny3(std::string& text) {
    UpravZkratkuDreviny(text);
    text = txt::padRight(text, 3, U' ');
}

// --- Dates -------------------------------------------------------------------------------

std::string_view ZkratkaMesice(int month) {
    // The views point at string literals, so a returned abbreviation stays valid for the whole
    // run.
    static constexpr std::array<std::string_view, 12> zkratky = {
        "LED", "ÚNO", "BŘE", "DUB", "KVĚ", "ČER", "ČVC", "SRP", "ZÁŘ", "ŘÍJ", "LIS", "PRO"};
    if (month < 1 || month > 12) return {};
    return zkratky[static_cast<std::size_t>(month - 1)];
}

// Only the month is read as a number; the day and the year are carried over as text. "5.3.2004"
// gives the day "05", month 3 and the year "2004". The dots are checked before the month is
// parsed, so a text without them gives "null" rather than an exception.
std::string DatumProOracle(std::string_view text) {
    const auto prvni = text.find('.');
    if (prvni == std::string_view::npos) return "null";
    const auto druha = text.find('.', prvni + 1);
    if (druha == std::string_view::npos) return "null";
    std::string den = BezMezer(text.substr(0, prvni));
    if (txt::length(den) == 1) den = "0" + den;
    const std::string mesicText = BezMezer(text.substr(prvni + 1, druha - prvni - 1));
    const auto mesic = txt::textToInt(mesicText);
    if (!mesic) throw std::invalid_argument("\"" + mesicText + "\" není celé číslo.");
    // Past this test the abbreviation cannot be empty and the narrowing cast below loses nothing.
    if (*mesic < 1 || *mesic > 12) return "null";
    const std::string_view rok = text.substr(druha + 1);
    std::string out = "'" + den + "-";
    out += ZkratkaMesice(static_cast<int>(*mesic));
    out += "-";
    out += rok;
    out += "'";
    return out;
}

// --- Code pages ----------------------------------------------------------------------------

namespace {

// One row describes one letter: its UTF-8 form, its byte in each of three code pages and its base
// letter. The conversions in both directions come from the same rows, so a change to a row affects
// all of them.
struct Pismeno {
    std::string_view utf8;
    unsigned char cp1250;
    unsigned char cp852;
    char bez;
    unsigned char jine;
};

// The Czech and Slovak letters with diacritics.  Ö and ö take the code-page
// 852 bytes of Ô and ô; the other code page has C5, E0 and E5 twice, and the
// first row of each wins when reading.
constexpr std::array<Pismeno, 38> pismena = {{
    {"Á", 0xC1, 0xB5, 'A', 0xC5}, {"É", 0xC9, 0x90, 'E', 0xC9}, {"Í", 0xCD, 0xD6, 'I', 0xEF},
    {"Ĺ", 0xC5, 0x91, 'L', 0xC5}, {"Ó", 0xD3, 0xE0, 'O', 0xD3}, {"Ŕ", 0xC0, 0xE8, 'R', 0xC0},
    {"Ú", 0xDA, 0xE9, 'U', 0xF9}, {"Ý", 0xDD, 0xED, 'Y', 0xA5}, {"á", 0xE1, 0xA0, 'a', 0xE1},
    {"é", 0xE9, 0x82, 'e', 0xE9}, {"í", 0xED, 0xA1, 'i', 0xED}, {"ĺ", 0xE5, 0x92, 'l', 0xE5},
    {"ó", 0xF3, 0xA2, 'o', 0xF3}, {"ŕ", 0xE0, 0xEA, 'r', 0xE0}, {"ú", 0xFA, 0xA3, 'u', 0xFA},
    {"ý", 0xFD, 0xEC, 'y', 0xFF}, {"Č", 0xC8, 0xAC, 'C', 0xC7}, {"Ď", 0xCF, 0xD2, 'D', 0xE0},
    {"Ě", 0xCC, 0xB7, 'E', 0xEB}, {"Ľ", 0xBC, 0x95, 'L', 0xBC}, {"Ň", 0xD2, 0xD5, 'N', 0xD1},
    {"Ö", 0xD6, 0xE2, 'O', 0xD6}, {"Ř", 0xD8, 0xFC, 'R', 0xD8}, {"Š", 0x8A, 0xE6, 'S', 0xA2},
    {"Ť", 0x8D, 0x9B, 'T', 0xE5}, {"Ů", 0xD9, 0xDE, 'U', 0xAA}, {"Ž", 0x8E, 0xA6, 'Z', 0xC6},
    {"č", 0xE8, 0x9F, 'c', 0xE7}, {"ď", 0xEF, 0xD4, 'd', 0xE2}, {"ě", 0xEC, 0xD8, 'e', 0xEA},
    {"ľ", 0xBE, 0x96, 'l', 0xBE}, {"ň", 0xF2, 0xE5, 'n', 0xF1}, {"ö", 0xF6, 0x93, 'o', 0xF6},
    {"ř", 0xF8, 0xFD, 'r', 0x80}, {"š", 0x9A, 0xE7, 's', 0xBF}, {"ť", 0x9D, 0x9C, 't', 0x9D},
    {"ů", 0xF9, 0x85, 'u', 0xFB}, {"ž", 0x9E, 0xA7, 'z', 0xE6},
}};

using Tabulka = std::array<unsigned char, 256>;

// Builds a 256-entry map from the byte chosen by zdroj to the byte chosen by cil. It starts as the
// identity, which is what lets bytes outside the list pass unchanged.
template <typename Zdroj, typename Cil>
Tabulka sestav(Zdroj zdroj, Cil cil) {
    Tabulka t{};
    std::array<bool, 256> obsazeno{};
    for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    for (const Pismeno& p : pismena) {
        const unsigned char z = zdroj(p);
        // In the jine column, 0xC5 belongs to both Á and Ĺ; it maps to 0xC1 for Á, and the later
        // row is skipped.
        if (obsazeno[z]) continue;  // the first row of a byte wins
        obsazeno[z] = true;
        t[z] = cil(p);
    }
    return t;
}

// The table is built on the first call; the language guarantees that this happens once, even with
// several threads. The two functions below work the same way.
const Tabulka& z1250Na852() {
    static const Tabulka t = sestav([](const Pismeno& p) { return p.cp1250; },
                                    [](const Pismeno& p) { return p.cp852; });
    return t;
}

// No code page 852 byte occurs twice in the list, so letters written through z1250Na852 come back
// as the same Windows-1250 bytes.
const Tabulka& z852Na1250() {
    static const Tabulka t = sestav([](const Pismeno& p) { return p.cp852; },
                                    [](const Pismeno& p) { return p.cp1250; });
    return t;
}

const Tabulka& zJinehoNa1250() {
    static const Tabulka t = sestav([](const Pismeno& p) { return p.jine; },
                                    [](const Pismeno& p) { return p.cp1250; });
    return t;
}

std::string preved(std::string_view bytes, const Tabulka& t) {
    std::string out(bytes);
    // The cast to unsigned char matters where char is signed: 0xC1 would otherwise be a negative
    // index. One lookup per byte also avoids chains: Ď goes from 0xCF to 0xD2, and 0xD2 is itself
    // the Windows-1250 byte of Ň. The length stays the same.
    for (char& c : out) c = static_cast<char>(t[static_cast<unsigned char>(c)]);
    return out;
}

}  // namespace

std::string Win1250NaCp852(std::string_view bytes1250) { return preved(bytes1250, z1250Na852()); }

std::string Win1250NaCp852BezOddelovacu(std::string_view bytes1250) {
    std::string out = Win1250NaCp852(bytes1250);
    // No row of the table produces '@' or '&', so only those already in the input are replaced.
    // The line break "@$&" becomes " $ ".
    for (char& c : out)
        if (c == '@' || c == '&') c = ' ';
    return out;
}

std::string Cp852NaWin1250(std::string_view bytes852) { return preved(bytes852, z852Na1250()); }

std::string JineKodovaniNaWin1250(std::string_view bytesJine) {
    return preved(bytesJine, zJinehoNa1250());
}

std::string BezDiakritiky(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        bool nalezeno = false;
        // Only a byte from 0xC0 up can start one of the letters, so ASCII and continuation bytes
        // skip the search through the list.
        if (static_cast<unsigned char>(text[i]) >= 0xC0) {
            for (const Pismeno& p : pismena) {
                if (text.substr(i, p.utf8.size()) == p.utf8) {
                    out += p.bez;
                    i += p.utf8.size();
                    nalezeno = true;
                    break;
                }
            }
        }
        // A character not in the list is copied byte by byte over several rounds and comes out
        // whole. Either way i moves forward, so the loop ends.
        if (!nalezeno) out += text[i++];
    }
    return out;
}

}  // namespace forest
