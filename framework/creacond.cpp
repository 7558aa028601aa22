/*
 * Turns expression text into a tree of operator nodes by recursive descent over ranges of one
 * text. parse splits a range at an operator and calls itself for both sides; a range without one
 * goes to primary, which reads a constant, group, sign, function or name. Ranges keep offsets into
 * the whole text, so errors carry byte positions, which ParseExpression turns into character
 * positions. The creators send their command through the same parser and keep the tree,
 * TCondCreator under a condition node.
 */
#include "framework/creacond.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace fw {

using scan::npos;
using scan::pos1;
using scan::Range;

namespace {

[[noreturn]] void raise(const char* message, int position) { throw SyntaxExcept(message, position); }

std::unique_ptr<TOperator> binaryNode(int keyword) {
    switch (keyword) {
    case kwAnd: return std::make_unique<TAndOperator>();
    case kwOr: return std::make_unique<TOrOperator>();
    case kwMod: return std::make_unique<TModOperator>();
    case kwDiv: return std::make_unique<TDivOperator>();
    case kwLess: return std::make_unique<TMensiOperator>();
    case kwGreater: return std::make_unique<TVetsiOperator>();
    case kwEqual: return std::make_unique<TRovnoOperator>();
    case kwPlus: return std::make_unique<TPlusOperator>();
    case kwMinus: return std::make_unique<TMinusOperator>();
    case kwTimes: return std::make_unique<TKratOperator>();
    // Division is the fallback, so a new binary keyword without a case of its own would silently
    // divide.
    default: return std::make_unique<TDelenoOperator>();
    }
}

std::unique_ptr<TOperator> functionNode(int keyword) {
    switch (keyword) {
    case kwClass: return std::make_unique<TClassIsOperator>();
    case kwAncestor: return std::make_unique<TIsAncestorOperator>();
    case kwExistsProp: return std::make_unique<TPropExistsOperator>();
    case kwRound: return std::make_unique<TRoundOperator>();
    case kwTrunc: return std::make_unique<TTruncOperator>();
    case kwCos: return std::make_unique<TCosOperator>();
    case kwSin: return std::make_unique<TSinOperator>();
    case kwArcTan: return std::make_unique<TArcTanOperator>();
    case kwExp: return std::make_unique<TExpOperator>();
    case kwFrac: return std::make_unique<TFracOperator>();
    case kwLn: return std::make_unique<TLnOperator>();
    case kwSqr: return std::make_unique<TSqrOperator>();
    case kwSqrt: return std::make_unique<TSqrtOperator>();
    case kwAbs: return std::make_unique<TAbsValOperator>();
    case kwToBoolean: return std::make_unique<TNaBooleanOperator>();
    case kwToChar: return std::make_unique<TNaCharOperator>();
    case kwToByte: return std::make_unique<TNaByteOperator>();
    case kwToFloat: return std::make_unique<TNaFloatOperator>();
    case kwToString: return std::make_unique<TNaStringOperator>();
    case kwToInteger: return std::make_unique<TNaIntegerOperator>();
    default: return nullptr;
    }
}

// Nested operands (groups, operators, signs, function arguments) deeper than
// this are refused: the tree is parsed, evaluated and freed recursively.
constexpr int kMaxDepth = 1000;

bool isClassTest(int k) { return k == kwClass || k == kwAncestor || k == kwExistsProp; }
// Relies on the order of the keyword constants: one inserted inside either range counts as a
// function. Each keyword accepted here or by isClassTest needs a case in functionNode, because
// word uses the node without a null test.
bool isFunction(int k) { return (k >= kwRound && k <= kwSqrt) || k == kwAbs || (k >= kwToBoolean && k <= kwToInteger); }

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    // The operator chosen by FindSplitOperator becomes the root of its range, so that choice alone
    // decides precedence and grouping. In "a + b", split at bytes 2 to 3, the left operand is
    // parsed from bytes 0 to 2 and the right one from 3 to 5. An operand of blanks only is refused
    // by the recursive call.
    std::unique_ptr<TOperator> parse(std::size_t begin, std::size_t end) {
        const Range r{text_, begin, end};
        if (scan::OnlyBlanksFrom(r, begin)) raise(syntax_msg::ExpectExpression, pos1(begin));
        struct Deeper {
            explicit Deeper(int& d) : depth(d) { ++depth; }
            ~Deeper() { --depth; }
            int& depth;
        } guard(depth_);
        // The outermost call counts as level 1, so a number in 999 pairs of parentheses is
        // accepted and one in 1000 pairs is refused. The guard lowers the count on every exit,
        // exceptions included.
        if (depth_ > kMaxDepth) raise(syntax_msg::TooDeep, pos1(scan::SkipBlanks(r, begin)));
        const scan::SplitOperator split = scan::FindSplitOperator(r);
        if (!split.found) return primary(r);
        if (split.end == r.end) raise(syntax_msg::ExpectExpression, r.positionAfter());
        if (split.begin == r.begin) raise(syntax_msg::ExpectExpression, pos1(r.begin));
        auto node = binaryNode(split.keyword);
        node->SetOperand1(parse(r.begin, split.begin));
        node->SetOperand2(parse(split.end, r.end));
        return node;
    }

private:
    std::unique_ptr<TOperator> primary(const Range& r) {
        // A non-blank character is sure to be found, as parse has already refused a blank range.
        const std::size_t pos = scan::SkipBlanks(r, r.begin);
        const char c = text_[pos];
        if (c == '\'') {
            const scan::Token t = scan::ReadQuoted(r, pos);
            if (!scan::OnlyBlanksFrom(r, t.next)) raise(syntax_msg::AfterGroup, pos1(t.next));
            return std::make_unique<TConstOperator>(ExprValue::string(std::string(slice(t))));
        }
        if (c == '(') {
            const scan::Token g = scan::ReadGroup(r, pos);
            auto inner = parse(g.begin, g.end);
            if (!scan::OnlyBlanksFrom(r, g.next)) raise(syntax_msg::AfterGroup, pos1(g.next));
            return inner;
        }
        // A plus sign leaves no node. A minus before a digit is folded into the constant, so "-5"
        // and "- 5" both give the constant -5, while "-x" gives a unary minus over the property X.
        if (c == '+' || c == '-') {
            const std::size_t p = scan::SkipBlanks(r, pos + 1);
            if (p == npos) raise(syntax_msg::ExpectExpression, r.positionAfter());
            if (text_[p] == '\'') raise(syntax_msg::Meaningless, pos1(p));
            if (c == '+') return parse(pos + 1, r.end);
            if (scan::isDigit(text_[p])) return number(r, p, true);
            auto node = std::make_unique<TUnMinusOperator>();
            node->SetOperand1(parse(p, r.end));
            return node;
        }
        if (scan::isDigit(c)) return number(r, pos, false);
        if (scan::isLetter(c) || c == '_') return word(r, pos);
        raise(syntax_msg::BadChar, pos1(pos));
    }

    std::unique_ptr<TOperator> number(const Range& r, std::size_t pos, bool negative) {
        const scan::Token t = scan::ReadNumber(r, pos);
        if (!scan::OnlyBlanksFrom(r, t.next)) raise(syntax_msg::AfterNumber, pos1(t.next));
        const std::string_view run = slice(t);
        double v = 0;
        const auto [ptr, ec] = std::from_chars(run.data(), run.data() + run.size(), v, std::chars_format::fixed);
        if (ec != std::errc() || ptr != run.data() + run.size()) raise(syntax_msg::BadValue, pos1(t.begin));
        // A whole value is an integer constant while it fits 32 bits; a whole
        // literal beyond that range is kept as a float.
        const bool whole = v == std::floor(v) && v <= std::numeric_limits<std::int32_t>::max();
        // The sign is applied after this test on the magnitude, so negating the integer cannot
        // overflow. It also means that -2147483647 is an integer constant but -2147483648 a float,
        // since 2147483648 is above the limit. A run of "2.0" gives the integer 2.
        if (whole) {
            const auto i = static_cast<std::int32_t>(v);
            return std::make_unique<TConstOperator>(ExprValue::integer(negative ? -i : i));
        }
        return std::make_unique<TConstOperator>(ExprValue::floating(negative ? -v : v));
    }

    std::unique_ptr<TOperator> word(const Range& r, std::size_t pos) {
        const scan::Token w = scan::ReadWord(r, pos);
        std::string name(slice(w));
        // Only ASCII letters are raised, and the result serves both the keyword search and the
        // property name: "vek" reads the property "VEK". Bytes of accented letters stay as
        // written.
        for (char& ch : name)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        const int k = KeywordIndex(name);

        if (isClassTest(k) || isFunction(k)) {
            if (w.end >= r.end) raise(syntax_msg::ExpectOpen, r.positionAfter());
            // The parenthesis must follow the name directly: "sin (x)" fails at the blank.
            if (text_[w.end] != '(') raise(syntax_msg::ExpectOpen, pos1(w.end));
            const scan::Token g = scan::ReadGroup(r, w.end);
            if (!scan::OnlyBlanksFrom(r, g.next)) raise(syntax_msg::AfterGroup, pos1(g.next));
            auto node = functionNode(k);
            if (isClassTest(k)) {
                // The name between the parentheses is taken as written, as
                // the text of a string literal: a quote in it ends the
                // literal, and what follows is an error.
                const std::string_view inner = slice(g);
                const std::size_t q = inner.find('\'');
                if (q != std::string_view::npos) raise(syntax_msg::AfterGroup, pos1(g.begin + q + 1));
                node->SetOperand1(std::make_unique<TConstOperator>(ExprValue::string(std::string(inner))));
            } else {
                node->SetOperand1(parse(g.begin, g.end));
            }
            return node;
        }
        if (k == kwNot) {
            if (scan::OnlyBlanksFrom(r, w.end)) raise(syntax_msg::ExpectExpression, r.positionAfter());
            auto node = std::make_unique<TNotOperator>();
            node->SetOperand1(parse(w.end, r.end));
            return node;
        }
        if (!scan::OnlyBlanksFrom(r, w.end)) raise(syntax_msg::AfterName, pos1(w.end));
        auto node = std::make_unique<TReadPropOperator>();
        node->SetPropertyName(name);
        return node;
    }

    // The view points into the caller's text, so whatever goes into a node is copied to a
    // std::string first.
    std::string_view slice(const scan::Token& t) const { return text_.substr(t.begin, t.end - t.begin); }

    std::string_view text_;
    int depth_ = 0;
};

// The 1-based character position of a 1-based byte position in UTF-8 text
// (positions at most one past the end).
int characterPosition(std::string_view text, int bytePosition) {
    // Counts the bytes before the position that are not UTF-8 continuation bytes. In "č+" the plus
    // is byte 3; two bytes precede it, one of them a continuation, so the answer is 2. The
    // position must be at least 1.
    const std::size_t limit = std::min(static_cast<std::size_t>(bytePosition - 1), text.size());
    int chars = 0;
    for (std::size_t i = 0; i < limit; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++chars;
    return chars + 1;
}

}  // namespace

std::unique_ptr<TOperator> ParseExpression(std::string_view text) {
    try {
        auto root = Parser(text).parse(0, text.size());
        root->SetInstanceList(std::make_shared<TShortList>());
        return root;
    } catch (SyntaxExcept& e) {
        if (e.Position() > 0) e.SetPosition(characterPosition(text, e.Position()));
        throw;
    }
}

std::unique_ptr<TCondition> CompileCondition(std::string_view text) {
    auto condition = std::make_unique<TCondition>();
    condition->SetName("Condition");
    // Empty text gives a condition without operand or instance list. Text of blanks alone is not
    // empty and raises the missing-expression error.
    if (text.empty()) return condition;
    condition->SetOperand1(ParseExpression(text));
    condition->SetInstanceList(std::make_shared<TShortList>());
    return condition;
}

}  // namespace fw

// --- Creators ---------------------------------------------------------------------

FP_DEFINE_CLASS(TExpressionCreator, fw::prop<&Self::Command, &Self::SetCommand>("Command"))
FP_DEFINE_CLASS(TCondCreator)

TExpressionCreator::~TExpressionCreator() = default;

std::unique_ptr<TOperator> TExpressionCreator::Parse(std::string_view text) { return fw::ParseExpression(text); }

void TExpressionCreator::DoExecute() {
    TTool::DoExecute();
    // Dropped before parsing, so after a syntax error the creator holds no tree instead of the one
    // from the previous command.
    tree_.reset();
    if (Command().empty()) return;
    tree_ = Parse(Command());
}

void TCondCreator::DoExecute() {
    TTool::DoExecute();
    auto condition = std::make_unique<TCondition>();
    condition->SetName("Condition");
    TCondition* cond = condition.get();
    // Stored before parsing, so an empty or faulty command still leaves a condition, one without
    // an operand.
    tree_ = std::move(condition);
    if (Command().empty()) return;
    cond->SetOperand1(Parse(Command()));
    cond->SetInstanceList(std::make_shared<TShortList>());
}

TCondition* TCondCreator::Condition() const { return static_cast<TCondition*>(tree_.get()); }

// Ownership passes to the caller; Condition() then returns null until the next DoExecute builds a
// new one.
std::unique_ptr<TCondition> TCondCreator::TakeCondition() {
    return std::unique_ptr<TCondition>(static_cast<TCondition*>(tree_.release()));
}
