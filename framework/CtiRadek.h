#pragma once
// A cursor over one line of text for reading numbers, words and flags out of
// fixed or loosely formatted lines (GIS and symbol files, parameter lines,
// integer lists held in strings).  Positions are 1-based and count bytes; the
// character-by-character operations treat the line as at most 254 characters.
#include <cstdint>
#include <string>
#include <string_view>

class TCtiRadekClass {
public:
    explicit TCtiRadekClass(std::string line) : line_(std::move(line)) {}

    bool Eof() const { return eof_; }
    int Position() const { return position_; }
    void SetPosition(int position) { position_ = position; }
    const std::string& Line() const { return line_; }

    void StepBack();
    void StepForward();
    // The character at the position, moving on; NUL at the end of the line.
    char ReadChar();
    // Over blanks (spaces only).
    void SkipBlanks();
    std::string ReadChars(int count);
    // Up to, not including, the character (or the end); stops on it.
    std::string ReadUntil(char c);
    std::string ReadUntilAny(std::string_view set);
    // The next integer: a run of digits with signs before them.  A run that
    // is no integer (or none before the end) sets the end flag and gives 0.
    std::int32_t ReadInteger();
    std::int32_t ReadLongint() { return ReadInteger(); }
    // The next number: a run of digits, signs and points, read with "." as
    // the decimal separator (an exponent is not part of it).  ReadReal rounds
    // it to the 6-byte real of the GIS files.
    double ReadReal();
    double ReadExtended();
    // Up to the first of 0 1 A F N T (any case): true for 1, A and T; false
    // for 0, F, N and at the end of the line.
    bool ReadBoolean();

    // A value rounded to the 6-byte real (8-bit exponent biased 129, 39-bit
    // fraction, sign); 0 below its range, nullopt-like NaN above it.
    static double RoundToReal48(double value);

private:
    bool PastTheLine();

    std::string line_;
    int position_ = 1;
    bool eof_ = false;
};
