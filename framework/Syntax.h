#pragma once
// The text side of the condition and expression language: the keyword table,
// the syntax error, and the scanning helpers the parser (creacond.h) is built
// from.
//
// The scanners work on a range [begin, end) of one text, with byte indexes into
// the whole text, so that every error position they raise is a position in the
// text that was handed to the parser, also for errors found deep inside a
// parenthesised group or an operand.  Positions carried by SyntaxExcept are
// 1-based.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// Raised by the parser.  what() is the message text as the users see it
// ("Ocekavam vyraz", "Nesmyslny znak", ...); Position() is the 1-based
// character position in the parsed text.
class SyntaxExcept : public std::runtime_error {
public:
    SyntaxExcept(const std::string& message, int position)
        : std::runtime_error(message), position_(position) {}
    int Position() const { return position_; }
    void SetPosition(int position) { position_ = position; }

private:
    int position_;
};

namespace fw {

// The message texts of the parser, exactly as stored conditions and their
// users have always seen them (the three spellings of the syntax message are
// distinct texts).
namespace syntax_msg {
inline constexpr const char* ExpectExpression = "Ocekavam vyraz";
inline constexpr const char* Meaningless = "Vyraz nema smysl";
inline constexpr const char* AfterGroup = "Chyba v syntaxi";
inline constexpr const char* AfterNumber = "Chyba v sytaxi";
inline constexpr const char* AfterName = "Chyba v systaxi";
inline constexpr const char* BadValue = "Chybna hodnota";
inline constexpr const char* ExpectOpen = "Ocekavam: (";
inline constexpr const char* ExpectClose = "Ocekavam: )";
inline constexpr const char* BadChar = "Nesmyslny znak";
// Operands nested deeper than the parser, evaluation and freeing of the tree
// can follow without running out of stack.
inline constexpr const char* TooDeep = "Vyraz je prilis hluboko vnoreny";
}  // namespace syntax_msg

// The 37 keywords and operator signs, addressed 1 to 37; the parser dispatches
// on the index, so the order is fixed.
enum Keyword : int {
    kwNone = 0,
    kwFind = 1, kwFindFirst, kwFindAbsFirst, kwFindToLevel,
    kwClass = 5, kwAncestor, kwExistsProp,
    kwRound = 8, kwTrunc, kwCos, kwSin, kwArcTan, kwExp, kwFrac, kwLn, kwSqr, kwSqrt,
    kwOdd = 18, kwAbs = 19, kwNot = 20,
    kwAnd = 21, kwOr, kwMod, kwDiv,
    kwLess = 25, kwGreater, kwEqual,
    kwPlus = 28, kwMinus, kwTimes, kwSlash,
    kwToBoolean = 32, kwToChar, kwToByte, kwToFloat, kwToString, kwToInteger,
};
inline constexpr int KeywordCount = 37;

// The keyword at index 1..37 (empty for any other index).
std::string_view KeywordTable(int index);
// The index of the word, upper-cased (letters a to z), in the keyword table;
// 0 when it is not a keyword.
int KeywordIndex(std::string_view word);

// True when only blanks (the space character) follow the 1-based position in
// the text, or when the position is 0 (the end was reached).  Callers use it
// to test a condition text for emptiness before compiling it.
bool RestIsBlank(std::string_view text, int position);

// --- Scanning helpers --------------------------------------------------------
// A range of the text being parsed.  npos stands for "the end was reached".
namespace scan {

inline constexpr std::size_t npos = std::string_view::npos;

struct Range {
    std::string_view text;  // the whole text handed to the parser
    std::size_t begin = 0;  // first byte of the range
    std::size_t end = 0;    // one past its last byte

    std::size_t length() const { return end - begin; }
    // The 1-based position just after the range ("the length plus 1").
    int positionAfter() const { return static_cast<int>(end) + 1; }
};

inline bool isBlank(char c) { return c == ' '; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool isWordChar(char c) { return isDigit(c) || isLetter(c) || c == '_'; }

// The 1-based position of byte index i.
inline int pos1(std::size_t i) { return static_cast<int>(i) + 1; }

// First non-blank at or after pos inside the range; npos when only blanks
// remain (or pos was npos or past the end).
std::size_t SkipBlanks(const Range& r, std::size_t pos);
// True when nothing but blanks lies in [pos, end) (or pos is npos).
bool OnlyBlanksFrom(const Range& r, std::size_t pos);

struct Token {
    std::size_t begin = 0, end = 0;  // the token's bytes
    std::size_t next = npos;         // where scanning goes on; npos at the end
};
// Skips blanks, then the longest run of word characters.
Token ReadWord(const Range& r, std::size_t pos);
// Skips blanks, then the longest run of digits and points.
Token ReadNumber(const Range& r, std::size_t pos);
// Skips blanks, then the characters after the opening quote up to the next
// quote (not included); an unclosed literal runs to the end of the range.
Token ReadQuoted(const Range& r, std::size_t pos);
// Skips blanks; expects "(" and returns the text strictly between it and the
// matching ")" (depth counted without regard to quotes).  Raises
// "Ocekavam: (" and "Ocekavam: )" as the language says.
Token ReadGroup(const Range& r, std::size_t pos);

// The operator a text is split at: the loosest level that has an operator
// outside quotes and parentheses decides, and within it the last one.
struct SplitOperator {
    bool found = false;
    int keyword = kwNone;
    std::size_t begin = 0, end = 0;
};
SplitOperator FindLastAndOr(const Range& r);
SplitOperator FindLastComparison(const Range& r);
SplitOperator FindLastModDiv(const Range& r);
SplitOperator FindLastPlusMinus(const Range& r);
SplitOperator FindLastMulDiv(const Range& r);
SplitOperator FindSplitOperator(const Range& r);

}  // namespace scan
}  // namespace fw
