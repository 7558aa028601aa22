#pragma once
// The helper library of the forest programs: free, stateless functions for
// text clean-up and padding, separators, code formats, numbers and rounding,
// stand designations and species abbreviations, the date literal of the plan
// database server and the programs' own letter table between Windows-1250 and
// code page 852.
//
// Texts are UTF-8; lengths and widths count characters.  The code-page
// functions alone work on single-byte text (bytes of the named code page), as
// read from or written to the files that use it.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/regional.h"

namespace forest {

// --- Text clean-up and padding -------------------------------------------------

// Every space removed.
std::string BezMezer(std::string_view text);
// Every space removed; "0" when nothing is left.
std::string BezMezerNeboNula(std::string_view text);
// Every occurrence of the character removed.
std::string BezZnaku(std::string_view text, char32_t c);
// Only the digits 0-9 kept; "0" when none is left.
std::string JenCislice(std::string_view text);
// Only the letters A-Z, a-z and the digits kept.
std::string JenPismenaACislice(std::string_view text);
// Trimmed; digits, ',' and '-' kept, '.' turned into ',', the rest dropped
// (" 1.5 kg" gives "1,5").
std::string JenCisloSCarkou(std::string_view text);
// The last character removed when it is c.
std::string BezKoncovehoZnaku(std::string_view text, char32_t c);
// Every trailing c removed.
std::string OdstranKoncoveZnaky(std::string_view text, char32_t c);
// Padded with c on the left / right up to width characters; longer texts unchanged.
std::string DoplnZleva(std::string_view text, std::size_t width, char32_t c);
std::string DoplnZprava(std::string_view text, std::size_t width, char32_t c);
// A three-character code: upper-cased, spaces removed, padded with spaces to 3.
std::string UpravKodNa3Znaky(std::string_view text);
// Every apostrophe doubled, as in an SQL string literal.
std::string ZdvojApostrofy(std::string_view text);

// --- Splitting and searching ---------------------------------------------------

// Split at the first occurrence of the separator; without it (whole text, "").
std::pair<std::string, std::string> RozdelNaDve(std::string_view text, std::string_view separator);
// The part before / after the first c; the whole text when c is absent.
std::string TextPredZnakem(std::string_view text, char32_t c);
std::string TextZaZnakem(std::string_view text, char32_t c);
// The part before / after the last c; the whole text when c is absent
// (with '\' the folder of a path, with '.' the path without its extension).
std::string TextPredPoslednimZnakem(std::string_view text, char32_t c);
std::string TextZaPoslednimZnakem(std::string_view text, char32_t c);
// The insert put just before the last c ("a.b.Vmr", '.', "1" gives
// "a.b1.Vmr"); appended when there is no c.
std::string VlozPredPosledniZnak(std::string_view text, char32_t c, std::string_view insert);
// The line break inside values.
inline constexpr std::string_view OddelovacRadku = "@$&";
// The pieces of the text between the line breaks "@$&"; the rest after the
// last one is always a piece ("a@$&b@$&" gives "a", "b", "").
std::vector<std::string> RozdelPodleOddelovace(std::string_view text);
// Every occurrence of old replaced by new, left to right, the inserted text
// not searched again; an empty old leaves the text unchanged.
std::string NahradVse(std::string_view text, std::string_view old, std::string_view replacement);
// True when item is one of the items of the c-separated list.
bool JePolozkouSeznamu(char32_t c, std::string_view item, std::string_view list);
// The c-separated list with spaces removed from its items, empty and repeated
// items dropped (the first kept, order kept), without a trailing c.
std::string BezOpakovani(char32_t c, std::string_view text);

// --- Tests of formats ------------------------------------------------------------

// After trimming only A-Z, a-z, spaces and '-' (an empty text passes).
bool JenPismenaMezeryPomlcky(std::string_view text);
// After trimming not empty and only digits.
bool JeCeleCislo(std::string_view text);
// After trimming not empty and only digits and '/'.
bool JeCisloSLomitky(std::string_view text);
// A forest type: without spaces digit, capital, digit ("5S1").
bool JeKodLesnihoTypu(std::string_view text);
// A forest category: digit or space, digit, space or small letter ("32a", " 1 ").
bool JeKodKategorie(std::string_view text);
// Every '/'-separated piece is a category code; an empty text fails.
bool JeSeznamKategorii(std::string_view text);
// The text starts with 'A' or 'T' ("ANO", "TRUE").
bool JeAno(std::string_view text);

// --- Numbers ---------------------------------------------------------------------

// Spaces removed, then read with either decimal separator; 0 for an empty or
// unreadable text.
double CisloZTextu(std::string_view text);
// The number formed by the digits of the text; 0 when it does not fit in 32 bits.
std::int32_t CeleCisloZTextu(std::string_view text);
// Decimal commas turned into points; "null" for an empty text.
std::string CisloProSQL(std::string_view text);
// Every ',' turned into '.'.
std::string CarkyNaTecky(std::string_view text);

// The value in the platform's float format with the precision and digits
// (platform::text::formatFloat), its first ',' turned into '.'.
std::string RealNaTextSTeckou(double x, platform::text::FloatFormat format, int precision, int digits);

// The power of the volume equations.  A base that is not positive raises
// std::domain_error (except for the exponent 2).
double Mocnina(double base, double exponent);
// a and b equal when rounded to n decimals (n capped at 6, 0 for n <= 0).
bool ShodneNaDesetinna(int n, double a, double b);
// Rounded to millionths / hundredths, halves to even (the exact product
// decides: 1.115 is a little below the half in binary and gives 1.11).
double ZaokrouhliNaMiliontiny(double x);
double ZaokrouhliNaSetiny(double x);
// Rounded to a multiple of 10^n (n = -2 hundredths, n = 2 hundreds), halves
// away from zero (with a small allowance past the half).
double ZaokrouhliNaRad(int n, double x);
inline int Mensi(int a, int b) { return a < b ? a : b; }

// --- Designations and species abbreviations ------------------------------------------

// One piece of a stand designation: lower-cased; when it holds one character
// without spaces " x "; two with a digit second "12 ", else " 1a"; longer
// pieces stay as they are.
void UpravCastOznaceni(std::string& text);
std::string NormalizujCastOznaceni(std::string_view text);
// As NormalizujCastOznaceni; a leading '0' becomes a space, empty gives " ".
std::string NormalizujCastBezNuly(std::string_view text);
// Pieces split at '\' or '/', each normalised, joined with "/".
std::string NormalizujOznaceni(std::string_view text);
// The next designation: "12" gives "12a", "12a" "12b", "3z" " 3za", "" "a".
std::string DalsiOznaceni(std::string_view text);
// A species abbreviation: " " put in front of one character or of two
// characters without a digit second; lower-cased unless it is "XXX".
void UpravZkratkuDreviny(std::string& text);
// As UpravZkratkuDreviny, then padded with spaces to 3.
void UpravZkratkuDreviny3(std::string& text);

// --- Dates -----------------------------------------------------------------------

// The abbreviation of the month 1-12 used in date literals of the plan
// database server ("LED" ... "PRO").
std::string_view ZkratkaMesice(int month);
// A date "d.m.yyyy" as the server's literal "'05-BŘE-2004'"; "null" without
// two dots or for a month outside 1-12.  A month that is not a number raises
// std::invalid_argument.
std::string DatumProOracle(std::string_view text);

// --- Code pages (single-byte text) ---------------------------------------------------

// The programs' own table of the Czech and Slovak letters with diacritics.
// Every byte is looked up once, so a byte written is never converted again;
// bytes outside the table pass unchanged.  Ö and ö are written as 0xE2 and
// 0x93 of code page 852 (the codes of Ô and ô), and read back so.
std::string Win1250NaCp852(std::string_view bytes1250);
// As Win1250NaCp852, and the value separators '@' and '&' become spaces.
std::string Win1250NaCp852BezOddelovacu(std::string_view bytes1250);
std::string Cp852NaWin1250(std::string_view bytes852);
// The letters of the older 8-bit code page of some exchange files to Windows-1250.
std::string JineKodovaniNaWin1250(std::string_view bytesJine);
// The letters of the table without their diacritics (UTF-8 text).
std::string BezDiakritiky(std::string_view text);

}  // namespace forest
