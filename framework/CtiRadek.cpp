/*
 * Reads characters, numbers and truth values one after another from a single line of text. All
 * readers share position_, which counts from 1, and eof_, which serves both as end mark and as
 * error mark. Once eof_ is set the readers return an empty value, and nothing here clears it.
 * Since 0 is also a valid number, a caller must look at eof_ to tell it from a failed read.
 */
#include "framework/CtiRadek.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/text/regional.h"

namespace {
// Limit for single steps, ReadChar and SkipBlanks. ReadChars, ReadUntilAny and the number readers
// go by the length of the line instead.
constexpr int maxPosition = 254;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

void TCtiRadekClass::StepBack() {
    // Position 0, before the first character, is still allowed; only a step back from there sets
    // eof_.
    if (position_ <= 0)
        eof_ = true;
    else
        --position_;
}

void TCtiRadekClass::StepForward() {
    if (position_ > maxPosition - 1)
        eof_ = true;
    else
        ++position_;
}

char TCtiRadekClass::ReadChar() {
    if (eof_) return '\0';
    if (position_ > static_cast<int>(line_.size())) {
        eof_ = true;
        return '\0';
    }
    // From before the line the first call only moves to position 1 and gives a zero character,
    // without setting eof_.
    if (position_ < 1) {
        position_ = 1;
        return '\0';
    }
    const char c = line_[static_cast<std::size_t>(position_ - 1)];
    // The character at position 254 is still returned, but eof_ is set along with it, so a caller
    // must use the character before testing eof_.
    if (position_ > maxPosition - 1)
        eof_ = true;
    else
        ++position_;
    return c;
}

void TCtiRadekClass::SkipBlanks() {
    if (position_ < 1) position_ = 1;
    while (position_ <= static_cast<int>(line_.size()) && position_ < maxPosition &&
           line_[static_cast<std::size_t>(position_ - 1)] == ' ')
        ++position_;
}

std::string TCtiRadekClass::ReadChars(int count) {
    if (eof_ || count <= 0) return {};
    if (position_ < 1) position_ = 1;
    const auto from = static_cast<std::size_t>(position_ - 1);
    // A short remainder is returned as it is: 3 characters from position 5 of a 6-character line
    // give 2, and the position becomes 8. eof_ stays unset until a later read notices.
    std::string result = from < line_.size() ? line_.substr(from, static_cast<std::size_t>(count)) : std::string();
    // The position moves on by the count even past the end (it saturates
    // rather than wrap around).
    position_ = static_cast<int>(std::min<std::int64_t>(std::int64_t{position_} + count,
                                                        std::numeric_limits<int>::max()));
    return result;
}

std::string TCtiRadekClass::ReadUntil(char c) { return ReadUntilAny(std::string_view(&c, 1)); }

std::string TCtiRadekClass::ReadUntilAny(std::string_view set) {
    if (eof_) return {};
    if (position_ < 1) position_ = 1;
    const auto from = static_cast<std::size_t>(position_ - 1);
    if (from >= line_.size()) return {};
    auto end = line_.find_first_of(set, from);
    if (end == std::string::npos) end = line_.size();
    // The position stops on the separator, not behind it. With "a;b" and ';' the first call gives
    // "a" and leaves position 2; without a StepForward the next call gives an empty text.
    position_ = static_cast<int>(end) + 1;
    return line_.substr(from, end - from);
}

// Reading a number from a position past the end of the line (ReadChars,
// StepForward and SetPosition can leave it there) finds no number.
bool TCtiRadekClass::PastTheLine() {
    if (position_ < 1) position_ = 1;
    // The position just behind the last character passes, since substr accepts a start equal to
    // the length. Anything further would make the substr calls of the number readers throw.
    if (static_cast<std::size_t>(position_ - 1) <= line_.size()) return false;
    eof_ = true;
    return true;
}

std::int32_t TCtiRadekClass::ReadInteger() {
    if (eof_ || PastTheLine()) return 0;
    auto i = static_cast<std::size_t>(position_ - 1);
    while (i < line_.size() && !(isDigit(line_[i]) || line_[i] == '+' || line_[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < line_.size()) {
        const char c = line_[i];
        if (isDigit(c)) {
            // A sign directly after a digit ends the number, so "12-5" gives 12 with position 3,
            // and the next call gives -5.
            ++i;
        } else if ((c == '+' || c == '-') && (i == start || !isDigit(line_[i - 1]))) {
            ++i;
        } else {
            break;
        }
    }
    // The position moves behind the run even when the number turns out invalid.
    position_ = static_cast<int>(i) + 1;
    const std::string_view run = std::string_view(line_).substr(start, i - start);
    // A decimal integer: one optional sign, then digits.
    std::size_t digits = run.empty() || isDigit(run[0]) ? 0 : 1;
    // A lone sign has no digits and fails here; "+-5" fails in the loop below, at its second sign.
    bool valid = digits < run.size();
    for (std::size_t k = digits; k < run.size(); ++k) valid = valid && isDigit(run[k]);
    auto value = valid ? platform::text::textToInt(run) : std::nullopt;
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max()) {
        eof_ = true;
        return 0;
    }
    return static_cast<std::int32_t>(*value);
}

double TCtiRadekClass::ReadExtended() {
    if (eof_ || PastTheLine()) return 0;
    // Signs and points are collected wherever they stand, and the whole run must then convert. A
    // comma or an exponent letter ends it: "1,5" gives 1 and then 5.
    auto isNumberChar = [](char c) { return isDigit(c) || c == '+' || c == '-' || c == '.'; };
    auto i = static_cast<std::size_t>(position_ - 1);
    while (i < line_.size() && !isNumberChar(line_[i])) ++i;
    const std::size_t start = i;
    while (i < line_.size() && isNumberChar(line_[i])) ++i;
    position_ = static_cast<int>(i) + 1;
    const std::string_view run = std::string_view(line_).substr(start, i - start);
    auto value = run.empty() ? std::nullopt : platform::text::textToFloat(run);
    if (!value) {
        eof_ = true;
        return 0;
    }
    return *value;
}

double TCtiRadekClass::RoundToReal48(double value) {
    if (value == 0 || std::isnan(value)) return value == 0 ? 0.0 : value;
    int exponent = 0;
    const double mantissa = std::frexp(value, &exponent);  // 0.5 <= |m| < 1
    // 40 significant bits: the hidden leading bit and the 39-bit fraction.
    double rounded = std::nearbyint(std::ldexp(mantissa, 40));
    double result = std::ldexp(rounded, exponent - 40);
    // Rounding can carry the mantissa up to the next power of two, so the exponent is taken again
    // from the result. For 1.0 it is 1, which makes biased 129.
    std::frexp(result, &exponent);
    const int biased = exponent - 1 + 129;  // value = 1.f * 2^(biased - 129)
    // Values below 2^-128 become 0, while those from 2^127 up become NaN, which ReadReal turns
    // into 0 with eof_ set.
    if (biased < 1) return 0.0;
    if (biased > 255) return std::numeric_limits<double>::quiet_NaN();
    return result;
}

double TCtiRadekClass::ReadReal() {
    const double value = ReadExtended();
    if (eof_) return 0;
    const double real = RoundToReal48(value);
    if (std::isnan(real)) {
        eof_ = true;
        return 0;
    }
    return real;
}

bool TCtiRadekClass::ReadBoolean() {
    while (true) {
        const bool atEnd = eof_;
        const char c = ReadChar();
        // The character is judged before eof_, so one at position 254 still counts. Others are
        // skipped: "ano" is true at its 'a', "ne" false at its 'n'.
        switch (c) {
            case '1': case 'a': case 'A': case 't': case 'T': return true;
            case '0': case 'f': case 'F': case 'n': case 'N': return false;
            default: break;
        }
        if (atEnd || eof_) return false;
    }
}
