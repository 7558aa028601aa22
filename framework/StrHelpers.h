#pragma once
// Small text helpers shared by the programs: integers read as far as they go,
// numbers written with either decimal separator, Boolean words, paths with a
// trailing backslash, name/value splitting and token reading.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The "Windows directory" of the suite's settings.
std::string GetWindowsDir();

// Leading blanks, an optional sign, decimal digits or hexadecimal digits after
// "$" or "0x"; reading stops at the first character that does not belong and
// the value read so far is the result (0 when nothing was read).
std::int32_t ValToInt(std::string_view text);

// The first 63 characters read as a float with the locale's decimal
// separator; failing that, with the first "." or "," swapped for the other;
// 0 when both fail.  IsFloatDotOrComma: whether one of the readings succeeds.
bool IsFloatDotOrComma(std::string_view text);
double StrToFloatDotOrComma(std::string_view text);

// "TRUE" / "FALSE"; true when the first character, upper-cased, is "T".
std::string BoolToText(bool value);
bool TextToBool(std::string_view text);

// "T" in front of a non-empty text whose first letter, upper-cased, is not "T".
std::string EnsureTPrefix(std::string_view text);

// The first occurrence of either character is replaced by the other one
// (only characters 32 to 127 are searched for).
void SwapFirstChar(std::string& text, char a, char b);

// A nullable text holder that keeps empty text as no text.
std::string GetPStr(const std::optional<std::string>& holder);
void SetPStr(std::optional<std::string>& holder, std::string_view text);

// "\" at the end of a path (empty text gives "\"), and without it.
std::string IncludeBackslash(std::string_view path);
std::string AddBackslash(std::string_view path);
std::string ExcludeBackslash(std::string_view path);

// Without leading and trailing blanks and NUL characters (tabs stay).
std::string TrimBlanks(std::string_view text);

// Right-aligned in the width; with zeros, padded with leading zeros.
std::string FormatIntWidth(std::int64_t number, int width, bool zeros);
// Fixed notation with the decimals and the locale's separator, right-aligned.
std::string FormatFloatWidth(int width, int decimals, double value);

// With "=": name = the trimmed text before the first "=", value = the trimmed
// text after it, true.  Without: name = the whole trimmed text, value empty, false.
bool SplitNameValue(std::string_view text, std::string& name, std::string& value);
// The same at the separator; the value is taken only when the separator is
// not the last character.
bool SplitAtChar(std::string_view text, char separator, std::string& name, std::string& value);

// Reads from `start` (1-based) up to the first character of `separators`
// (characters 32 to 127 only): the token (trimmed by TrimBlanks; untrimmed by
// ReadTokenRaw), the separator found ('\0' at the end of the text) and the
// position after it (two past the end of the text when none was found).
void ReadToken(std::string_view text, std::string_view separators, int start, std::string& token,
               int& positionAfter, char& separator);
void ReadTokenRaw(std::string_view text, std::string_view separators, int start, std::string& token,
                  int& positionAfter, char& separator);
