// Parsing condition and expression texts: tree shapes, precedence and every
// syntax error with its position.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "framework/creacond.h"

using namespace fw;

namespace {

// A compact picture of a tree: (op left right), constants as i:5, f:2.5,
// s:'x', property reads by name, other nodes by class name.
std::string describe(const TOperator* n) {
    // A missing operand is printed rather than followed, so an incomplete tree can still be shown
    // in a failure message.
    if (!n) return "nil";
    const std::string cls = n->ClassName();
    // Constants and property reads are leaves here and must be handled before the general form
    // below, which would print only their class.
    if (auto c = dynamic_cast<const TConstOperator*>(n)) {
        const ExprValue& v = c->Constant();
        if (v.type() == ExprType::Integer) return "i:" + std::to_string(v.asInteger());
        if (v.type() == ExprType::String) return "s:'" + v.str() + "'";
        char buf[64];
        // Any constant that is neither Integer nor String is printed as a float, with the six
        // significant digits of %g: 2147483648 becomes f:2.14748e+09.
        std::snprintf(buf, sizeof buf, "f:%g", v.asFloat());
        return buf;
    }
    // The name is printed as the node holds it, in upper case: "vek" is expected as VEK.
    if (auto p = dynamic_cast<const TReadPropOperator*>(n)) return p->PropertyName();
    static const std::pair<const char*, const char*> symbols[] = {
        {"TAndOperator", "AND"}, {"TOrOperator", "OR"},    {"TModOperator", "MOD"},   {"TDivOperator", "DIV"},
        {"TMensiOperator", "<"}, {"TVetsiOperator", ">"},  {"TRovnoOperator", "="},   {"TPlusOperator", "+"},
        {"TMinusOperator", "-"}, {"TKratOperator", "*"},   {"TDelenoOperator", "/"},  {"TUnMinusOperator", "neg"},
        {"TNotOperator", "NOT"},
    };
    // A class without a symbol keeps its own name, so ROUND(x) prints as (TRoundOperator X).
    std::string name = cls;
    for (const auto& [c, s] : symbols)
        if (cls == c) name = s;
    std::string out = "(" + name;
    // The operand count, not a null test, decides what is printed, so a binary node with an absent
    // side shows "nil" in its place.
    if (n->OperandCount() >= 1) out += " " + describe(n->Operand1());
    if (n->OperandCount() >= 2) out += " " + describe(n->Operand2());
    return out + ")";
}

struct ShapeCase {
    const char* text;
    const char* tree;
};

class ExprShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(ExprShape, CompilesTo) {
    const ShapeCase& c = GetParam();
    // Declared outside the try block so that the tree is still there for the comparison after it.
    std::unique_ptr<TOperator> root;
    try {
        root = ParseExpression(c.text);
    } catch (const SyntaxExcept& e) {
        // FAIL returns from the test, so an empty root is not compared and only the syntax error
        // is reported.
        FAIL() << c.text << ": " << e.what() << " at " << e.Position();
    }
    EXPECT_EQ(describe(root.get()), c.tree) << c.text;
}

// The tree is split at the loosest operator first. In a * b DIV c - d that is DIV, so both a * b
// and c - d become its operands. A minus directly before a number is folded into the constant,
// while one before a name, a parenthesis or another sign makes a neg node: - - 3 is neg of i:-3.
// NOT binds tighter than a comparison. Underscores and digits are not letters, so X_AND_Y splits
// into X_ and _Y and 1OR2 is an OR, but ANDY stays one name. Text in quotes is not searched for
// operators.
INSTANTIATE_TEST_SUITE_P(
    Precedence, ExprShape,
    testing::Values(
        // MOD and DIV bind looser than + and -.
        ShapeCase{"a + b MOD c", "(MOD (+ A B) C)"}, ShapeCase{"a MOD b + c", "(MOD A (+ B C))"},
        ShapeCase{"a * b DIV c - d", "(DIV (* A B) (- C D))"},
        // AND and OR bind equally, left to right.
        ShapeCase{"a AND b OR c", "(OR (AND A B) C)"}, ShapeCase{"a OR b AND c", "(AND (OR A B) C)"},
        ShapeCase{"a = 1 and b < 2", "(AND (= A i:1) (< B i:2))"},
        // Comparisons bind looser than arithmetic and chain to the left.
        ShapeCase{"a + 1 > b * 2", "(> (+ A i:1) (* B i:2))"}, ShapeCase{"a = b = c", "(= (= A B) C)"},
        ShapeCase{"1 - 2 - 3", "(- (- i:1 i:2) i:3)"}, ShapeCase{"8 / 4 / 2", "(/ (/ i:8 i:4) i:2)"},
        ShapeCase{"(1 - 2) - (3 - 4)", "(- (- i:1 i:2) (- i:3 i:4))"},
        // Signs.
        ShapeCase{"-2*3", "(* i:-2 i:3)"}, ShapeCase{"-a*b", "(* (neg A) B)"},
        ShapeCase{"a * -b + c", "(+ (* A (neg B)) C)"}, ShapeCase{"2 - -3", "(- i:2 i:-3)"},
        ShapeCase{"- - 3", "(neg i:-3)"}, ShapeCase{"+ 4", "i:4"}, ShapeCase{"-(1)", "(neg i:1)"},
        ShapeCase{"NOT a = b", "(= (NOT A) B)"}, ShapeCase{"NOT(a = b)", "(NOT (= A B))"},
        ShapeCase{"(Name='P0110.DBF')or(Name='p0110.dbf')or(Name='P0110.dbf')",
                  "(OR (OR (= NAME s:'P0110.DBF') (= NAME s:'p0110.dbf')) (= NAME s:'P0110.dbf'))"},
        // Operator words stand only at letter boundaries.
        ShapeCase{"X_AND_Y", "(AND X_ _Y)"}, ShapeCase{"ANDY", "ANDY"}, ShapeCase{"MODE = 1", "(= MODE i:1)"},
        ShapeCase{"1OR2", "(OR i:1 i:2)"}, ShapeCase{"name='a or b'", "(= NAME s:'a or b')"},
        ShapeCase{"Name = '(x'", "(= NAME s:'(x')"}));

// A whole number that fits 32 bits becomes an Integer even when written 5.0 or "5."; 2147483648 is
// one too large and becomes a Float. A string without its closing quote runs to the end of the
// text. FIND and ODD are in the keyword table but read as property names here. CLASS, ANCESTOR and
// EXISTSPROP take the raw text between the parentheses, blanks and case included, whereas ROUND
// and ABS parse theirs as an expression.
INSTANTIATE_TEST_SUITE_P(
    Primaries, ExprShape,
    testing::Values(ShapeCase{"5", "i:5"}, ShapeCase{"5.0", "i:5"}, ShapeCase{"5.25", "f:5.25"},
                    ShapeCase{"5.", "i:5"}, ShapeCase{"-5.25", "f:-5.25"}, ShapeCase{"2147483647", "i:2147483647"},
                    ShapeCase{"2147483648", "f:2.14748e+09"}, ShapeCase{"'abc", "s:'abc'"},
                    ShapeCase{"  'a b'  ", "s:'a b'"}, ShapeCase{"''", "s:''"}, ShapeCase{"vek", "VEK"},
                    ShapeCase{"FIND", "FIND"}, ShapeCase{"ODD", "ODD"}, ShapeCase{"Find_First2", "FIND_FIRST2"},
                    ShapeCase{"CLASS( TLHC )", "(TClassIsOperator s:' TLHC ')"},
                    ShapeCase{"ancestor(TObject)", "(TIsAncestorOperator s:'TObject')"},
                    ShapeCase{"EXISTSPROP(Vek)", "(TPropExistsOperator s:'Vek')"},
                    ShapeCase{"ROUND(x)", "(TRoundOperator X)"}, ShapeCase{"abs(x - 1)", "(TAbsValOperator (- X i:1))"}));

// The comma has no meaning inside a function's parentheses.
TEST(ExprSyntax, CommaInArgumentIsAnError) {
    try {
        ParseExpression("ToString(1, 2)");
        FAIL();
    } catch (const SyntaxExcept& e) {
        EXPECT_STREQ(e.what(), "Chyba v sytaxi");
        // Positions count from 1: the eight letters, the parenthesis and the digit fill 1 to 10,
        // and the comma stands at 11.
        EXPECT_EQ(e.Position(), 11);
    }
}

struct ErrorCase {
    const char* text;
    const char* message;
    int position;
};

class ExprSyntaxError : public testing::TestWithParam<ErrorCase> {};

TEST_P(ExprSyntaxError, RaisesAtPosition) {
    const ErrorCase& c = GetParam();
    try {
        auto root = ParseExpression(c.text);
        // Reached only when the text compiles; the printed tree shows how it was understood.
        ADD_FAILURE() << "'" << c.text << "' compiled to " << describe(root.get());
    } catch (const SyntaxExcept& e) {
        EXPECT_STREQ(e.what(), c.message) << c.text;
        EXPECT_EQ(e.Position(), c.position) << c.text;
    }
}

// When something is missing at the end, the position is one past the last character: "a +" has
// three characters and reports 4. Three messages differ only in spelling and must match exactly:
// "syntaxi" for leftovers after a closing parenthesis or quote, "sytaxi" after a number, "systaxi"
// after a name. A parenthesis inside quotes still counts when the end of an enclosing pair is
// sought. In the UTF-8 case the blank after x is character 9 but byte 11.
INSTANTIATE_TEST_SUITE_P(
    Messages, ExprSyntaxError,
    testing::Values(
        ErrorCase{"", "Ocekavam vyraz", 1}, ErrorCase{"   ", "Ocekavam vyraz", 1},
        // No <=, >= or <>: the last sign is the split point and the left
        // side lacks its right operand.
        ErrorCase{"a<=b", "Ocekavam vyraz", 3}, ErrorCase{"a<>b", "Ocekavam vyraz", 3},
        ErrorCase{"a>=b", "Ocekavam vyraz", 3},
        ErrorCase{"x AND", "Ocekavam vyraz", 6}, ErrorCase{"AND x", "Ocekavam vyraz", 1},
        ErrorCase{"x AND ", "Ocekavam vyraz", 6}, ErrorCase{"a +", "Ocekavam vyraz", 4},
        ErrorCase{"* a", "Ocekavam vyraz", 1}, ErrorCase{"AND", "Ocekavam vyraz", 4},
        ErrorCase{"ODD MOD", "Ocekavam vyraz", 8}, ErrorCase{"NOT", "Ocekavam vyraz", 4},
        ErrorCase{"NOT  ", "Ocekavam vyraz", 6}, ErrorCase{"-", "Ocekavam vyraz", 2},
        ErrorCase{"()", "Ocekavam vyraz", 2}, ErrorCase{"ROUND()", "Ocekavam vyraz", 7},
        ErrorCase{"x = (1 + (2 +))", "Ocekavam vyraz", 14}, ErrorCase{"a AND (b OR)", "Ocekavam vyraz", 12},
        ErrorCase{"+'a'", "Vyraz nema smysl", 2}, ErrorCase{"- 'a'", "Vyraz nema smysl", 3},
        ErrorCase{"(a) b", "Chyba v syntaxi", 4}, ErrorCase{"'abc' x", "Chyba v syntaxi", 6},
        ErrorCase{"ROUND(x) y", "Chyba v syntaxi", 9}, ErrorCase{"CLASS(a'b)", "Chyba v syntaxi", 9},
        ErrorCase{"1e5", "Chyba v sytaxi", 2}, ErrorCase{"5 x", "Chyba v sytaxi", 2},
        ErrorCase{"-5x", "Chyba v sytaxi", 3},
        ErrorCase{"a b", "Chyba v systaxi", 2}, ErrorCase{"vek.x", "Chyba v systaxi", 4},
        ErrorCase{"1.2.3", "Chybna hodnota", 1}, ErrorCase{"x = 1..", "Chybna hodnota", 5},
        ErrorCase{"ROUND (x)", "Ocekavam: (", 6}, ErrorCase{"ROUND", "Ocekavam: (", 6},
        ErrorCase{"1 + CLASS", "Ocekavam: (", 10},
        ErrorCase{"(a", "Ocekavam: )", 3}, ErrorCase{"a = (b", "Ocekavam: )", 7},
        ErrorCase{"(Name = '(x')", "Ocekavam: )", 14}, ErrorCase{"ROUND(x", "Ocekavam: )", 8},
        ErrorCase{".5", "Nesmyslny znak", 1}, ErrorCase{"a =\t1", "Nesmyslny znak", 4},
        ErrorCase{"#", "Nesmyslny znak", 1}, ErrorCase{"a = ,", "Nesmyslny znak", 5},
        ErrorCase{"\"a\"", "Nesmyslny znak", 1}, ErrorCase{"a = )", "Nesmyslny znak", 5},
        // Positions count characters, not bytes, of UTF-8 text.
        ErrorCase{"'čž' + x y", "Chyba v systaxi", 9}, ErrorCase{"á = 1", "Nesmyslny znak", 1}));

// Lookup ignores case and gives 0 for a text that is not in the table, so real numbers start at 1.
// KeywordTable goes the other way, from number to text. The numbers are pinned here, so
// renumbering the table shows up as a failure.
TEST(ExprSyntax, KeywordTable) {
    EXPECT_EQ(KeywordIndex("find"), 1);
    EXPECT_EQ(KeywordIndex("Odd"), 18);
    EXPECT_EQ(KeywordIndex("and"), 21);
    EXPECT_EQ(KeywordIndex("/"), 31);
    EXPECT_EQ(KeywordIndex("ToInteger"), 37);
    EXPECT_EQ(KeywordIndex("<="), 0);
    EXPECT_EQ(KeywordIndex("VZDY"), 0);
    EXPECT_EQ(KeywordTable(27), "=");
}

TEST(ExprSyntax, RestIsBlank) {
    // Position 0 means there is no rest, so the answer is true although "abc" is not blank. A
    // position past the end, as in the empty text below, is blank too.
    EXPECT_TRUE(RestIsBlank("abc", 0));
    EXPECT_TRUE(RestIsBlank("ab   ", 3));
    EXPECT_FALSE(RestIsBlank("ab  c", 3));
    EXPECT_TRUE(RestIsBlank("", 1));
}

// A condition that fails to compile still leaves a condition, without an
// operand, so it can never be true; an expression leaves nothing.
TEST(ExprCreators, SyntaxErrorLeavesNoTrueCondition) {
    TCondCreator cond;
    cond.SetCommand("ODD = ");
    EXPECT_THROW(cond.Execute(), SyntaxExcept);
    // Asserts because the next lines dereference the condition.
    ASSERT_NE(cond.Condition(), nullptr);
    EXPECT_EQ(cond.Condition()->Operand1(), nullptr);
    EXPECT_EQ(cond.Condition()->Name(), "Condition");
    EXPECT_FALSE(cond.Condition()->Evaluate());

    TExpressionCreator expr;
    expr.SetCommand("1 +");
    EXPECT_THROW(expr.Execute(), SyntaxExcept);
    EXPECT_EQ(expr.Output(), nullptr);
}

TEST(ExprCreators, EmptyCommand) {
    TCondCreator cond;
    // No command is ever set, and Execute still leaves a condition that evaluates to false instead
    // of throwing.
    cond.Execute();
    ASSERT_NE(cond.Condition(), nullptr);
    EXPECT_FALSE(cond.Condition()->Evaluate());

    TExpressionCreator expr;
    expr.SetCommand("1");
    expr.Execute();
    EXPECT_NE(expr.Output(), nullptr);
    // The creator is reused on purpose: running an empty command must drop the tree of the run
    // before, not leave it as the output.
    expr.SetCommand("");
    expr.Execute();
    EXPECT_EQ(expr.Output(), nullptr);
}

// The tree the caller took outlives the creator, and all its nodes share one
// instance list, so slot 0 set on the root is seen by every node.
TEST(ExprCreators, TakenTreeOutlivesCreatorAndSharesInstances) {
    std::unique_ptr<TCondition> cond;
    {
        TCondCreator creator;
        creator.SetCommand("a = 1 AND b = 2");
        creator.Execute();
        // Takes ownership before the creator goes out of scope at the end of this block;
        // everything below uses the tree after the creator is gone.
        cond = creator.TakeCondition();
    }
    ASSERT_NE(cond, nullptr);
    const auto& list = cond->InstanceList();
    // Steps down from the condition to the AND, to its right side b = 2, and to the left operand
    // of that, the read of B. This is a node far from the root and on the second branch.
    const TOperator* leaf = cond->Operand1()->Operand2()->Operand1();
    // The cast only allows the call through a pointer to const; nothing is changed.
    EXPECT_EQ(const_cast<TOperator*>(leaf)->InstanceList(), list);
    EXPECT_EQ(leaf->InstanceIndex(), 0);
}

}  // namespace
namespace {

// Operands nested past the parser's depth are refused with a syntax error
// (the tree is parsed, evaluated and freed recursively); a thousand levels
// compile.
TEST(ExprSyntax, NestingTooDeepIsASyntaxError) {
    struct Case {
        std::string text;
        int position;  // 0: compiles
    };
    auto repeat = [](std::string_view piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += piece;
        return out;
    };
    // The first two cases stay just under the limit and must also evaluate to true; 990 additions
    // to 1 make 991. In the others the position is where the first refused operand starts. A
    // thousand parentheses or minus signs pass and the next, at 1001, is refused; ABS( takes four
    // characters, so its 1001st starts at 4001. NOT reaches 4001 one operator earlier, since the
    // comparison uses a level and "1 = " takes four characters. A chain of + nests in its left
    // operand, which always starts at 1.
    const Case cases[] = {
        {repeat("(", 990) + "1 = 1" + std::string(990, ')'), 0},
        {"1" + repeat(" + 1", 990) + " = 991", 0},
        {repeat("(", 1500) + "1" + std::string(1500, ')'), 1001},
        {"1" + repeat("+1", 1500) + " = 1", 1},
        {"1 = " + repeat("NOT ", 1500) + "1", 4001},
        {repeat("-", 1500) + "a", 1001},
        {repeat("ABS(", 1500) + "1" + std::string(1500, ')'), 4001},
    };
    for (const Case& c : cases) {
        try {
            auto condition = CompileCondition(c.text);
            // A text that should have been refused but compiled fails here, because its expected
            // position is not 0.
            EXPECT_EQ(c.position, 0) << c.text.substr(0, 40);
            // Evaluating walks the whole depth again, so the accepted cases test more than the
            // parser.
            EXPECT_TRUE(condition->Evaluate()) << c.text.substr(0, 40);
        } catch (const SyntaxExcept& e) {
            EXPECT_STREQ(e.what(), "Vyraz je prilis hluboko vnoreny") << c.text.substr(0, 40);
            // A case meant to compile also fails here if it throws, since its expected position is
            // 0.
            EXPECT_EQ(e.Position(), c.position) << c.text.substr(0, 40);
        }
    }
}

}  // namespace
