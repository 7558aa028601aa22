/*
 * Converts, pads, trims and splits short texts in functions that share no state. Text that is no
 * number gives 0 rather than an error. The splitters and ReadToken clean their parts with
 * TrimBlanks, while ReadTokenRaw does the actual token search and keeps the blanks. Token
 * positions count from 1, so the position one read hands back can be the start of the next.
 */
#include "framework/StrHelpers.h"

#include <limits>

#include "platform/text/regional.h"

// For example "-12ab" gives -12, "$1F" gives 31 and "abc" gives 0.
std::int32_t ValToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        // Both limits keep this product far inside 64 bits. Decimal may reach 2147483647, or
        // 2147483648 after a minus, since `negative` adds 1; "2147483648" without a sign stops
        // before its last digit and gives 214748364.
        const std::int64_t next = value * base + digit;
        // Hexadecimal is a 32-bit pattern; decimal stops before it overflows.
        if (base == 16 ? next > 0xFFFFFFFFll : next > std::numeric_limits<std::int32_t>::max() + std::int64_t{negative})
            break;
        value = next;
    }
    // The pattern is reread as signed, so "$FFFFFFFF" gives -1; a minus sign in the text is
    // applied after that.
    if (base == 16) value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return static_cast<std::int32_t>(negative ? -value : value);
}

namespace {

std::optional<double> floatDotOrComma(std::string_view text) {
    text = text.substr(0, 63);
    if (auto v = platform::text::textToFloat(text)) return v;
    std::string swapped(text);
    // Where the locale's separator is a comma, "1.5" fails above and is tried again as "1,5".
    SwapFirstChar(swapped, '.', ',');
    return platform::text::textToFloat(swapped);
}

}  // namespace

bool IsFloatDotOrComma(std::string_view text) { return floatDotOrComma(text).has_value(); }

double StrToFloatDotOrComma(std::string_view text) { return floatDotOrComma(text).value_or(0.0); }

std::string BoolToText(bool value) { return value ? "TRUE" : "FALSE"; }

bool TextToBool(std::string_view text) { return !text.empty() && (text[0] == 'T' || text[0] == 't'); }

std::string EnsureTPrefix(std::string_view text) {
    if (!text.empty() && text[0] != 'T' && text[0] != 't') return std::string(1, 'T').append(text);
    return std::string(text);
}

void SwapFirstChar(std::string& text, char a, char b) {
    auto searchable = [](char c) { return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 127; };
    for (char& c : text) {
        if (c == a && searchable(a)) {
            c = b;
            return;
        }
        if (c == b && searchable(b)) {
            c = a;
            return;
        }
    }
}

std::string GetPStr(const std::optional<std::string>& holder) { return holder.value_or(std::string()); }

void SetPStr(std::optional<std::string>& holder, std::string_view text) {
    if (text.empty())
        holder.reset();
    else
        holder = std::string(text);
}

std::string IncludeBackslash(std::string_view path) {
    std::string result(path);
    if (result.empty() || result.back() != '\\') result += '\\';
    return result;
}

std::string AddBackslash(std::string_view path) { return IncludeBackslash(path); }

std::string ExcludeBackslash(std::string_view path) {
    // One backslash goes, even from a root: "C:\" becomes "C:".
    if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    return std::string(path);
}

std::string TrimBlanks(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\0'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string FormatIntWidth(std::int64_t number, int width, bool zeros) {
    // The negation is done unsigned because the smallest 64-bit number has no positive
    // counterpart.
    std::string digits = std::to_string(number < 0 ? -static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number));
    // Zeros fill the digits to the width and the sign is added on top: -5 in width 4 gives "-0005"
    // with zeros and "  -5" without.
    if (zeros && static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    if (number < 0) digits.insert(0, 1, '-');
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
    return digits;
}

std::string FormatFloatWidth(int width, int decimals, double value) {
    std::string text = platform::text::floatToFixed(value, decimals);
    // The size is compared as int, so a negative width adds no padding rather than turning into a
    // huge unsigned one.
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

bool SplitAtChar(std::string_view text, char separator, std::string& name, std::string& value) {
    const auto at = text.find(separator);
    if (at == std::string_view::npos) {
        name = TrimBlanks(text);
        value.clear();
        return false;
    }
    // The first separator decides: "a=b=c" at "=" gives "a" and "b=c". `text` must not be a view
    // of `name`, which is written before the value is cut out.
    name = TrimBlanks(text.substr(0, at));
    value = at + 1 < text.size() ? TrimBlanks(text.substr(at + 1)) : std::string();
    return true;
}

bool SplitNameValue(std::string_view text, std::string& name, std::string& value) {
    return SplitAtChar(text, '=', name, value);
}

void ReadTokenRaw(std::string_view text, std::string_view separators, int start, std::string& token,
                  int& positionAfter, char& separator) {
    auto isSeparator = [separators](char c) {
        return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 127 &&
               separators.find(c) != std::string_view::npos;
    };
    const std::size_t from = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
    std::size_t i = from;
    while (i < text.size() && !isSeparator(text[i])) ++i;
    // substr throws for a start beyond the end, so a read past the text is given an empty token
    // instead.
    token = from < text.size() ? std::string(text.substr(from, i - from)) : std::string();
    if (i < text.size()) {
        separator = text[i];
        // From index to 1-based position, then one past the separator: "ab,cd" read from 1 stops
        // at index 2 and gives 4, where "cd" starts. Reading on from 4 finds no separator and
        // gives 5 + 2 = 7, from where the next read is empty.
        positionAfter = static_cast<int>(i) + 2;
    } else {
        separator = '\0';
        positionAfter = static_cast<int>(text.size()) + 2;
    }
}

void ReadToken(std::string_view text, std::string_view separators, int start, std::string& token,
               int& positionAfter, char& separator) {
    ReadTokenRaw(text, separators, start, token, positionAfter, separator);
    token = TrimBlanks(token);
}
