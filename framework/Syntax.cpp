/*
 * Finds the operator at which an expression text is to be split, and reads the words, numbers,
 * quoted texts and groups in it. FindSplitOperator tries the operator levels from loosest to
 * tightest, and each scan keeps the last match, so operators of one level group from the left. The
 * scans jump over quoted texts and parenthesised groups. Readers answer where the token lies and
 * where to go on, with npos once the range is used up; a missing parenthesis raises SyntaxExcept.
 */
#include "framework/Syntax.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace fw {

namespace {

// A keyword's number is its place here counted from 1, so FIND is 1 and EXISTSPROP 7; inserting
// one renumbers those after it. Entries must be upper case, because KeywordIndex folds just the
// word it is given.
constexpr std::array<std::string_view, KeywordCount> kKeywords = {
    "FIND", "FINDFIRST", "FINDABSFIRST", "FINDTOLEVEL", "CLASS", "ANCESTOR", "EXISTSPROP",
    "ROUND", "TRUNC", "COS", "SIN", "ARCTAN", "EXP", "FRAC", "LN", "SQR", "SQRT", "ODD", "ABS",
    "NOT", "AND", "OR", "MOD", "DIV", "<", ">", "=", "+", "-", "*", "/",
    "TOBOOLEAN", "TOCHAR", "TOBYTE", "TOFLOAT", "TOSTRING", "TOINTEGER",
};

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string_view KeywordTable(int index) {
    if (index < 1 || index > KeywordCount) return {};
    return kKeywords[static_cast<std::size_t>(index - 1)];
}

int KeywordIndex(std::string_view word) {
    for (std::size_t k = 0; k < kKeywords.size(); ++k) {
        const std::string_view kw = kKeywords[k];
        // Equal length keeps word[i] within the word and stops FIND from matching the start of
        // FINDFIRST.
        if (kw.size() != word.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < kw.size() && same; ++i) same = upperAscii(word[i]) == kw[i];
        if (same) return static_cast<int>(k) + 1;
    }
    return 0;
}

bool RestIsBlank(std::string_view text, int position) {
    if (position <= 0) return true;
    for (std::size_t i = static_cast<std::size_t>(position) - 1; i < text.size(); ++i)
        if (text[i] != ' ') return false;
    return true;
}

namespace scan {

namespace {

[[noreturn]] void raise(const char* message, int position) { throw SyntaxExcept(message, position); }

// Position after a token that ends at index i of the range: npos at the end.
std::size_t after(const Range& r, std::size_t i) { return i >= r.end ? npos : i; }

// Index of the quote closing the literal opened at i; npos when unclosed.
std::size_t closingQuote(const Range& r, std::size_t i) {
    // A doubled quote needs no special case: in 'a''b' the first literal ends at the second quote
    // and the next one opens right behind it, so a scan passes over both.
    for (std::size_t j = i + 1; j < r.end; ++j)
        if (r.text[j] == '\'') return j;
    return npos;
}

bool matchesWord(const Range& r, std::size_t i, std::string_view word) {
    if (r.end - i < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (upperAscii(r.text[i + k]) != word[k]) return false;
    return true;
}

// Scan of the two word levels (AND/OR and MOD/DIV): the last of the words
// that stands at a letter boundary on both sides, outside quotes and groups.
// The scan stops before the last character of the range.
SplitOperator findLastWordOperator(const Range& r, std::string_view w1, int k1,
                                   std::string_view w2, int k2) {
    SplitOperator found;
    std::size_t i = r.begin;
    // r.end - 1 would wrap round at 0, hence the first test. The last character can be left out
    // because the shortest word, OR, has two letters.
    while (r.end > 0 && i < r.end - 1) {
        const char c = r.text[i];
        if (c == '\'') {
            const std::size_t q = closingQuote(r, i);
            if (q == npos) break;
            i = q + 1;
            continue;
        }
        if (c == '(') {
            const Token g = ReadGroup(r, i);
            if (g.next == npos) break;
            i = g.next;
            continue;
        }
        // The boundary on the left keeps the OR in FOR from matching, the one on the right the OR
        // in ORDER.
        if (isLetter(c) && (i == r.begin || !isLetter(r.text[i - 1]))) {
            for (const auto& [word, kw] : {std::pair{w1, k1}, std::pair{w2, k2}}) {
                if (!matchesWord(r, i, word)) continue;
                const std::size_t e = i + word.size();
                if (e < r.end && isLetter(r.text[e])) continue;
                // A later match overwrites this one: "A AND B OR C" ends with OR at index 8, its
                // right side starting at 10.
                found = {true, kw, i, e};
                break;
            }
        }
        ++i;
    }
    return found;
}

}  // namespace

std::size_t SkipBlanks(const Range& r, std::size_t pos) {
    // npos passes straight through, so the `next` of one token can be given to the following read
    // without a test.
    if (pos == npos) return npos;
    while (pos < r.end && isBlank(r.text[pos])) ++pos;
    return pos < r.end ? pos : npos;
}

bool OnlyBlanksFrom(const Range& r, std::size_t pos) { return SkipBlanks(r, pos) == npos; }

Token ReadWord(const Range& r, std::size_t pos) {
    pos = SkipBlanks(r, pos);
    if (pos == npos) return {r.end, r.end, npos};
    // When no word character stands here the token is empty and `next` stays at pos, so a loop
    // over words must test for an empty token.
    std::size_t e = pos;
    while (e < r.end && isWordChar(r.text[e])) ++e;
    return {pos, e, after(r, e)};
}

Token ReadNumber(const Range& r, std::size_t pos) {
    pos = SkipBlanks(r, pos);
    if (pos == npos) return {r.end, r.end, npos};
    std::size_t e = pos;
    while (e < r.end && (isDigit(r.text[e]) || r.text[e] == '.')) ++e;
    return {pos, e, after(r, e)};
}

Token ReadQuoted(const Range& r, std::size_t pos) {
    pos = SkipBlanks(r, pos);
    if (pos == npos) return {r.end, r.end, npos};
    const std::size_t q = closingQuote(r, pos);
    if (q == npos) return {pos + 1, r.end, npos};
    return {pos + 1, q, after(r, q + 1)};
}

Token ReadGroup(const Range& r, std::size_t pos) {
    const std::size_t start = pos;
    pos = SkipBlanks(r, pos);
    if (pos == npos) raise(syntax_msg::ExpectOpen, start == npos ? r.positionAfter() : pos1(start));
    if (r.text[pos] != '(') raise(syntax_msg::ExpectOpen, pos1(pos));
    // Nested groups are counted: in "(a(b)c)" the depth goes 1, 2, 1, 0 and the content runs from
    // index 1 up to, not including, 6.
    int depth = 1;
    for (std::size_t i = pos + 1; i < r.end; ++i) {
        if (r.text[i] == '(') {
            ++depth;
        } else if (r.text[i] == ')') {
            if (--depth == 0) return {pos + 1, i, after(r, i + 1)};
        }
    }
    raise(syntax_msg::ExpectClose, r.positionAfter());
}

SplitOperator FindLastAndOr(const Range& r) { return findLastWordOperator(r, "AND", kwAnd, "OR", kwOr); }

SplitOperator FindLastModDiv(const Range& r) { return findLastWordOperator(r, "MOD", kwMod, "DIV", kwDiv); }

namespace {

// Scan of the one-character levels (comparisons, * and /): the last of the
// characters listed, outside quotes and groups.
SplitOperator findLastCharOperator(const Range& r, std::initializer_list<std::pair<char, int>> operators) {
    SplitOperator found;
    std::size_t i = r.begin;
    while (i < r.end) {
        const char c = r.text[i];
        if (c == '\'') {
            const std::size_t q = closingQuote(r, i);
            if (q == npos) break;
            i = q + 1;
            continue;
        }
        if (c == '(') {
            const Token g = ReadGroup(r, i);
            if (g.next == npos) break;
            i = g.next;
            continue;
        }
        // The scan goes on after a match, so "A*B/C" ends with the slash at index 3 and A*B on its
        // left.
        for (const auto& [op, keyword] : operators)
            if (c == op) found = {true, keyword, i, i + 1};
        ++i;
    }
    return found;
}

}  // namespace

SplitOperator FindLastComparison(const Range& r) {
    return findLastCharOperator(r, {{'<', kwLess}, {'>', kwGreater}, {'=', kwEqual}});
}

SplitOperator FindLastPlusMinus(const Range& r) {
    SplitOperator found;
    bool operandSeen = false;
    std::size_t i = r.begin;
    while (i < r.end) {
        const char c = r.text[i];
        if (c == '\'') {
            const std::size_t q = closingQuote(r, i);
            if (q == npos) break;
            operandSeen = true;
            i = q + 1;
            continue;
        }
        if (c == '(') {
            const Token g = ReadGroup(r, i);
            operandSeen = true;
            if (g.next == npos) break;
            i = g.next;
            continue;
        }
        if (c == '*' || c == '/') {
            operandSeen = false;
        } else if (c == '+' || c == '-') {
            // A sign counts as an operator when an operand stands before it: "-A+B" splits at
            // index 2, "A*-B" not at all, and in "A--B" the second minus belongs to B.
            if (operandSeen) {
                found = {true, c == '+' ? kwPlus : kwMinus, i, i + 1};
                operandSeen = false;
            }
        } else if (!isBlank(c)) {
            operandSeen = true;
        }
        ++i;
    }
    return found;
}

SplitOperator FindLastMulDiv(const Range& r) { return findLastCharOperator(r, {{'*', kwTimes}, {'/', kwSlash}}); }

// The loosest level is tried first: "A+B*C" splits at the plus and keeps B*C whole. MOD and DIV
// come before plus and minus, so "A+B MOD C" splits at MOD with A+B on its left. When no level
// matches, the result has `found` false.
SplitOperator FindSplitOperator(const Range& r) {
    if (auto s = FindLastAndOr(r); s.found) return s;
    if (auto s = FindLastComparison(r); s.found) return s;
    if (auto s = FindLastModDiv(r); s.found) return s;
    if (auto s = FindLastPlusMinus(r); s.found) return s;
    return FindLastMulDiv(r);
}

}  // namespace scan
}  // namespace fw
