#pragma once
// The tagged value stream of the model files: every item is a tag byte and a
// payload, little-endian throughout.
//
//   0 end of list        1 begin of list
//   2 integer, 8 bits    3 integer, 16 bits    4 integer, 32 bits (signed)
//   5 float: 80-bit extended precision (64-bit mantissa with its integer bit,
//     15-bit exponent biased 16383, sign bit)
//   6 string: 1 byte length, then the bytes
//   12 long string: 4 bytes length, then the bytes
//
// Integers take the smallest form that holds them; strings are Windows-1250
// in the stream and UTF-8 in the program, and take tag 6 up to 255 bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fw::vamir {

enum Tag : std::uint8_t {
    vaNull = 0,  // end of list
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaLString = 12,
};

// The ten bytes of the 80-bit extended form of a double (exact: every double
// has one), and back, rounded to the nearest double (ties to even).
std::array<std::uint8_t, 10> toExtended(double value);
double fromExtended(const std::array<std::uint8_t, 10>& bytes);

// Raised when the stream ends inside a value or holds a value of another form
// than the one asked for.
class StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The stream ends inside a value.
class EndOfData : public StreamError {
public:
    using StreamError::StreamError;
};

// Appends tagged values to a byte buffer.
class Writer {
public:
    void raw(std::string_view bytes) { out_.append(bytes); }
    void listBegin() { out_.push_back(static_cast<char>(vaList)); }
    void listEnd() { out_.push_back(static_cast<char>(vaNull)); }
    void integer(std::int32_t value);
    void extended(double value);
    // UTF-8 text, stored in Windows-1250; raises platform::text::TextError for
    // a character the code page does not have.
    void string(std::string_view utf8);
    // Bytes stored as they are.
    void rawString(std::string_view bytes);

    const std::string& bytes() const { return out_; }
    std::string take() { return std::move(out_); }
    std::size_t size() const { return out_.size(); }
    void reserve(std::size_t n) { out_.reserve(n); }

private:
    std::string out_;
};

// Reads tagged values from bytes held by the caller.
class Reader {
public:
    explicit Reader(std::string_view bytes) : in_(bytes) {}

    std::size_t position() const { return pos_; }
    std::size_t size() const { return in_.size(); }
    bool atEnd() const { return pos_ >= in_.size(); }

    std::string_view raw(std::size_t count);
    Tag peekTag() const;
    // True (and consumed) when the next value is an end of list.
    bool endOfList();
    void listBegin();
    void listEnd();
    std::int32_t integer();
    // A float; an integer is taken as well.
    double extended();
    // The text in UTF-8 (raises platform::text::TextError for bytes without
    // a character in Windows-1250).
    std::string string();
    // The string's bytes as stored.
    std::string_view rawString();

private:
    std::uint8_t byte();
    Tag tag();
    std::string_view in_;
    std::size_t pos_ = 0;
};

// Windows-1250 bytes of UTF-8 text and back, with a shortcut for ASCII.
std::string to1250(std::string_view utf8);
std::string from1250(std::string_view bytes);

}  // namespace fw::vamir
