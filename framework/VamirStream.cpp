/*
 * Converts integers, doubles and strings to and from a tagged binary form: one tag byte, then a
 * little-endian payload. Writer appends to a buffer and picks the narrowest integer and string
 * form, while Reader moves a position through its input and accepts whichever width it finds.
 * Doubles travel as 80-bit extended values and text in code page 1250, with UTF-8 on the program's
 * side. Reads must follow the order of the writes, since a wrong tag or too little data throws.
 */
#include "framework/VamirStream.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "platform/text/text.h"

namespace fw::vamir {

// --- 80-bit extended floats --------------------------------------------------------------------

std::array<std::uint8_t, 10> toExtended(double value) {
    // Splits the double into 1 sign, 11 exponent and 52 fraction bits. For 1.0 the exponent is
    // 1023 and the fraction 0, giving biased 16383 and a mantissa with only bit 63 set: seven 00
    // bytes, then 80 FF 3F.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = bits >> 63;
    const int exponent = static_cast<int>(bits >> 52 & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);

    std::uint64_t mantissa = 0;
    int biased = 0;  // the extended exponent field
    if (exponent == 0x7FF) {
        biased = 0x7FFF;
        // Infinity keeps only the integer bit; a NaN stays a quiet NaN with its payload.
        mantissa = std::uint64_t{1} << 63 | (fraction ? std::uint64_t{1} << 62 | fraction << 11 : 0);
    } else if (exponent == 0) {
        // A zero fraction leaves mantissa and exponent at 0; the sign is added later, so -0.0
        // survives.
        if (fraction != 0) {
            // Subnormal double: normalise, the extended range holds it.
            const int top = 63 - std::countl_zero(fraction);  // highest set bit, 0..51
            mantissa = fraction << (63 - top);
            // A subnormal is fraction * 2^-1074, so its highest bit weighs 2^(top - 1074). The
            // smallest one has top 0 and gets biased 15309.
            biased = top - 1074 + 16383;
        }
    } else {
        // The extended format stores the leading 1 explicitly in bit 63; the shift by 11 puts the
        // fraction right below it.
        mantissa = std::uint64_t{1} << 63 | fraction << 11;
        biased = exponent - 1023 + 16383;
    }
    std::array<std::uint8_t, 10> out{};
    for (int i = 0; i < 8; ++i) out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    const unsigned top = static_cast<unsigned>(biased) | (negative ? 0x8000u : 0u);
    out[8] = static_cast<std::uint8_t>(top);
    out[9] = static_cast<std::uint8_t>(top >> 8);
    return out;
}

double fromExtended(const std::array<std::uint8_t, 10>& in) {
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i) mantissa = mantissa << 8 | in[static_cast<std::size_t>(i)];
    const unsigned top = static_cast<unsigned>(in[8]) | static_cast<unsigned>(in[9]) << 8;
    const bool negative = top & 0x8000u;
    int biased = static_cast<int>(top & 0x7FFFu);
    const std::uint64_t sign = negative ? std::uint64_t{1} << 63 : 0;

    if (biased == 0x7FFF) {
        const std::uint64_t payload = mantissa << 1;  // without the integer bit
        // The integer bit is ignored here, so infinity is recognised whether or not that bit is
        // set. For a NaN, bit 51 is forced on, which keeps the result from turning into infinity
        // when the payload's upper bits are zero.
        if (payload == 0) return std::bit_cast<double>(sign | std::uint64_t{0x7FF} << 52);
        return std::bit_cast<double>(sign | std::uint64_t{0x7FF} << 52 | std::uint64_t{1} << 51 |
                                     (payload >> 12 & ((std::uint64_t{1} << 52) - 1)));
    }
    // Must come before the normalising shift: countl_zero would give 64, and shifting by 64 is
    // undefined.
    if (mantissa == 0) return std::bit_cast<double>(sign);
    // The value is mantissa * 2^(biased - 16383 - 63); an unnormalised
    // mantissa (integer bit clear) is normalised first.
    if (biased == 0) biased = 1;  // extended denormals share the smallest exponent
    const int shift = std::countl_zero(mantissa);
    mantissa <<= shift;
    int e = biased - 16383 - shift;  // value = 1.f * 2^e
    if (e > 1023) return std::bit_cast<double>(sign | std::uint64_t{0x7FF} << 52);

    // Keep 53 bits (fewer below the normal range) and round the rest to nearest, ties to even.
    int drop = 11;
    // Each step below 2^-1022 costs one more bit: e = -1023 drops 12, e = -1074 drops 63 and keeps
    // one. From 64 on, a 64-bit shift would be undefined, hence the separate branches.
    if (e < -1022) drop += -1022 - e;
    std::uint64_t kept = 0;
    bool roundUp = false;
    if (drop >= 65) {
        kept = 0;  // below half the smallest subnormal
    } else if (drop == 64) {
        kept = 0;
        roundUp = mantissa > std::uint64_t{1} << 63;  // exactly half rounds to the even 0
    } else {
        kept = mantissa >> drop;
        const std::uint64_t rest = mantissa & ((std::uint64_t{1} << drop) - 1);
        const std::uint64_t half = std::uint64_t{1} << (drop - 1);
        // With drop 11, half is 1024: a rest of 1024 rounds up when kept is odd and down when it
        // is even.
        roundUp = rest > half || (rest == half && (kept & 1));
    }
    if (roundUp) ++kept;
    std::uint64_t bits = 0;
    if (e < -1022) {
        bits = kept;  // subnormal; a carry into bit 52 gives the smallest normal
    } else {
        // Rounding up 53 one bits carries into bit 53, so the mantissa is halved and the exponent
        // raised. At e = 1023 this overflows to infinity.
        if (kept == std::uint64_t{1} << 53) {
            kept >>= 1;
            ++e;
            if (e > 1023) return std::bit_cast<double>(sign | std::uint64_t{0x7FF} << 52);
        }
        bits = static_cast<std::uint64_t>(e + 1023) << 52 | (kept & ((std::uint64_t{1} << 52) - 1));
    }
    return std::bit_cast<double>(sign | bits);
}

// --- Code page ------------------------------------------------------------------------------------

namespace {
bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
}  // namespace

std::string to1250(std::string_view utf8) {
    // ASCII bytes are the same in both encodings, so pure ASCII text skips the conversion.
    return isAscii(utf8) ? std::string(utf8) : platform::text::to1250(utf8);
}

std::string from1250(std::string_view bytes) {
    return isAscii(bytes) ? std::string(bytes) : platform::text::from1250(bytes);
}

// --- Writer -----------------------------------------------------------------------------------------

void Writer::integer(std::int32_t value) {
    // The narrowest form that holds the value: 127 takes one payload byte, 128 takes two (80 00).
    if (value >= -128 && value <= 127) {
        out_.push_back(static_cast<char>(vaInt8));
        out_.push_back(static_cast<char>(static_cast<std::int8_t>(value)));
    } else if (value >= -32768 && value <= 32767) {
        out_.push_back(static_cast<char>(vaInt16));
        // Going through unsigned gives the two's complement bytes: -129 is FF7F, written 7F FF.
        const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
        out_.push_back(static_cast<char>(v & 0xFF));
        out_.push_back(static_cast<char>(v >> 8));
    } else {
        out_.push_back(static_cast<char>(vaInt32));
        const auto v = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
    }
}

void Writer::extended(double value) {
    out_.push_back(static_cast<char>(vaExtended));
    const auto bytes = toExtended(value);
    out_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void Writer::string(std::string_view utf8) {
    if (isAscii(utf8)) rawString(utf8);
    else rawString(platform::text::to1250(utf8));
}

void Writer::rawString(std::string_view bytes) {
    // The short form has a one-byte length, so 255 is its limit; 256 bytes get the long form with
    // length 00 01 00 00. The length counts encoded bytes, not characters.
    if (bytes.size() <= 255) {
        out_.push_back(static_cast<char>(vaString));
        out_.push_back(static_cast<char>(bytes.size()));
    } else {
        out_.push_back(static_cast<char>(vaLString));
        const auto n = static_cast<std::uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>(n >> (8 * i) & 0xFF));
    }
    out_.append(bytes);
}

// --- Reader -----------------------------------------------------------------------------------------

std::string_view Reader::raw(std::size_t count) {
    // Relies on pos_ never passing the end. Subtracting avoids the overflow that pos_ + count
    // could have with a huge length. On failure the position goes to the end, so a later read of
    // even one byte throws too.
    if (count > in_.size() - pos_) {
        pos_ = in_.size();
        throw EndOfData("soubor končí uprostřed hodnoty");
    }
    const std::string_view out = in_.substr(pos_, count);
    pos_ += count;
    return out;
}

std::uint8_t Reader::byte() { return static_cast<std::uint8_t>(raw(1)[0]); }

Tag Reader::tag() { return static_cast<Tag>(byte()); }

Tag Reader::peekTag() const {
    if (pos_ >= in_.size()) throw EndOfData("soubor končí uprostřed hodnoty");
    return static_cast<Tag>(static_cast<std::uint8_t>(in_[pos_]));
}

bool Reader::endOfList() {
    // Consumes the end mark only when it is there, so this can serve as a loop condition before
    // each item. Input that stops without a mark throws instead of answering false.
    if (peekTag() != vaNull) return false;
    ++pos_;
    return true;
}

void Reader::listBegin() {
    // The tag is consumed before it is checked, so after a mismatch the position is already past
    // it.
    if (tag() != vaList) throw StreamError("očekáván začátek seznamu");
}

void Reader::listEnd() {
    if (tag() != vaNull) throw StreamError("očekáván konec seznamu");
}

std::int32_t Reader::integer() {
    switch (tag()) {
    // The signed cast restores negative values: byte FF reads as -1.
    case vaInt8: return static_cast<std::int8_t>(byte());
    case vaInt16: {
        const std::string_view b = raw(2);
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[0]) |
                                                                    static_cast<std::uint8_t>(b[1]) << 8));
    }
    case vaInt32: {
        const std::string_view b = raw(4);
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[static_cast<std::size_t>(i)]);
        return static_cast<std::int32_t>(v);
    }
    default: throw StreamError("očekáváno celé číslo");
    }
}

double Reader::extended() {
    // Integers are accepted where a double is expected. The tag is only peeked at, because
    // integer() reads it itself.
    if (peekTag() != vaExtended) return integer();
    ++pos_;
    const std::string_view b = raw(10);
    std::array<std::uint8_t, 10> bytes{};
    std::memcpy(bytes.data(), b.data(), bytes.size());
    return fromExtended(bytes);
}

std::string_view Reader::rawString() {
    switch (tag()) {
    case vaString: return raw(byte());
    case vaLString: {
        const std::string_view b = raw(4);
        std::uint32_t n = 0;
        for (int i = 3; i >= 0; --i) n = n << 8 | static_cast<std::uint8_t>(b[static_cast<std::size_t>(i)]);
        // A length beyond the remaining input throws in raw(). The result is a view that owns no
        // bytes and is still in the stored encoding; string() returns a converted copy.
        return raw(n);
    }
    default: throw StreamError("očekáván řetězec");
    }
}

std::string Reader::string() { return from1250(rawString()); }

}  // namespace fw::vamir
