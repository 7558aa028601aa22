// Evaluating expressions without an instance: the numeric rules, the
// comparisons, the logic and the conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "framework/creacond.h"

using namespace fw;

namespace {

// Evaluates expression texts that need no instance and checks both the type and the value they
// give. The tables of cases are run by one parameterized test, which passes each text through
// eval() and compares the result by its expected type. Three outcomes are kept apart: a typed
// value, None where operands have no meaningful result, and a thrown arithmetic error. Conditions,
// which turn anything but a Boolean into false, unset instance slots and direct value conversions
// are tested separately at the end.
ExprValue eval(const char* text) {
    auto root = ParseExpression(text);
    return root->Result();
}

// Indexed by the enumerator's number, so the names must stay in the order of ExprType.
const char* typeName(ExprType t) {
    static const char* names[] = {"Boolean", "Char", "Byte", "Float", "String", "Integer", "Pointer", "Other", "None"};
    return names[static_cast<int>(t)];
}

struct ValueCase {
    const char* text;
    ExprType type;
    double number;       // Boolean, Char, Byte, Integer, Float
    const char* string;  // String
};

ValueCase I(const char* t, double v) { return {t, ExprType::Integer, v, ""}; }
ValueCase F(const char* t, double v) { return {t, ExprType::Float, v, ""}; }
ValueCase B(const char* t, bool v) { return {t, ExprType::Boolean, v ? 1.0 : 0.0, ""}; }
ValueCase Y(const char* t, double v) { return {t, ExprType::Byte, v, ""}; }
// Goes through unsigned char because a signed char would turn code 200 into -56 and no longer
// match ordinal().
ValueCase C(const char* t, char v) { return {t, ExprType::Char, static_cast<double>(static_cast<unsigned char>(v)), ""}; }
ValueCase S(const char* t, const char* v) { return {t, ExprType::String, 0, v}; }
// Only the type is compared: None has no value to read.
ValueCase N(const char* t) { return {t, ExprType::None, 0, ""}; }

// GoogleTest finds this by argument-dependent lookup and shows the expression text instead of the
// raw bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.text; }

class ExprValueOf : public testing::TestWithParam<ValueCase> {};

TEST_P(ExprValueOf, Computes) {
    const ValueCase& c = GetParam();
    const ExprValue v = eval(c.text);
    // Asserts rather than expects, so that a value of the wrong type is not read by the accessor
    // chosen below.
    ASSERT_EQ(typeName(v.type()), std::string(typeName(c.type))) << c.text;
    switch (c.type) {
    case ExprType::String: EXPECT_EQ(v.str(), c.string) << c.text; break;
    case ExprType::Float: EXPECT_NEAR(v.asFloat(), c.number, 1e-12) << c.text; break;
    case ExprType::None: break;
    // Boolean, Char, Byte and Integer are compared by ordinal: true as 1, 'A' as 65.
    default: EXPECT_EQ(static_cast<double>(v.ordinal()), c.number) << c.text; break;
    }
}

// A slash gives Float even when the result is whole: 6 / 3 is 2.0. DIV cuts toward zero and MOD
// takes the sign of the left side: -7 DIV 2 is -3, leaving -1. A product leaves Integer by its
// size: 46340 * 46340 = 2147395600 stays, 50000 * 50000 does not. DIV binds looser than +, so 5
// DIV 2.0 + 0.5 divides by 2.5 and has no value.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, ExprValueOf,
    testing::Values(
        I("2 * 3", 6), F("1.5 * 2", 3), F("3 / 2", 1.5), F("6 / 3", 2), I("3 DIV 2", 1), I("-7 DIV 2", -3),
        I("-7 MOD 2", -1), I("7 MOD -2", 1), N("5 MOD 0"), N("5 DIV 0"), N("5.5 MOD 2"), N("5 DIV 2.0 + 0.5"),
        // Whole results wrap around in 32 bits; * turns to float past the range.
        I("2147483647 + 1", -2147483648.0), I("-2147483647 - 2", 2147483647), I("-(-2147483647 - 1)", -2147483648.0),
        F("50000 * 50000", 2500000000.0), I("46340 * 46340", 2147395600), F("-65536 * 32768", -2147483648.0),
        I("TOBYTE(200) + TOBYTE(100)", 300), I("-TOBYTE(5)", -5), F("1 + 0.5", 1.5), F("2.5 - 1", 1.5),
        N("'x' + 1"), S("'x' + 'y'", "xy"), S("'ab' + TOCHAR(TOBYTE(67))", "abC"), N("'x' - 'y'"),
        N("1 + (1 = 1)")));

// ROUND takes halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4. FRAC keeps the sign, and
// SQR gives Float even for an Integer. ROUND and ABS leave a Byte a Byte. Results outside 32 bits
// or outside a function's domain are None, except ABS of the smallest Integer, which wraps to
// itself.
INSTANTIATE_TEST_SUITE_P(
    Functions, ExprValueOf,
    testing::Values(
        I("ROUND(2.5)", 2), I("ROUND(3.5)", 4), I("ROUND(-2.5)", -2), I("ROUND(2.6)", 3), I("ROUND(7)", 7),
        Y("ROUND(TOBYTE(7))", 7), N("ROUND(5000000000.5)"), I("TRUNC(-2.7)", -2), I("TRUNC(2.7)", 2),
        F("FRAC(-2.75)", -0.75), F("SQR(3)", 9), F("SQR(1.5)", 2.25), F("COS(0)", 1), F("SIN(0)", 0),
        F("ARCTAN(1) * 4", std::numbers::pi), F("EXP(0)", 1), F("LN(1)", 0), N("LN(0)"), N("LN(-1)"), F("SQRT(4)", 2),
        F("SQRT(0)", 0), N("SQRT(-1)"), I("ABS(-5)", 5), F("ABS(-2.5)", 2.5), Y("ABS(TOBYTE(3))", 3),
        I("ABS(-2147483647 - 1)", -2147483648.0), N("ABS('a')"), N("ROUND('2.5')")));

// TOBYTE keeps the low eight bits: 300 - 256 = 44, and -1 gives 255. TOCHAR takes a Byte but not
// an Integer, which is why the cases write TOCHAR(TOBYTE(65)).
INSTANTIATE_TEST_SUITE_P(
    Conversions, ExprValueOf,
    testing::Values(
        B("TOBOOLEAN(2)", true), B("TOBOOLEAN(0)", false), B("TOBOOLEAN(TOBYTE(1))", true), N("TOBOOLEAN('x')"),
        N("TOBOOLEAN(1.0 + 0.5)"), Y("TOBYTE(300)", 44), Y("TOBYTE(1 = 1)", 1), Y("TOBYTE(-1)", 255), N("TOBYTE(1.5)"),
        C("TOCHAR(TOBYTE(65))", 'A'), N("TOCHAR(65)"), Y("TOBYTE(TOCHAR(TOBYTE(66)))", 66),
        F("TOFLOAT(3)", 3), N("TOFLOAT('3')"), S("TOSTRING(1.5)", " 1.50000000000000E+0000"),
        S("TOSTRING(-0.001)", "-1.00000000000000E-0003"), S("TOSTRING(12)", "12"), S("TOSTRING(1 = 1)", "true"),
        S("TOSTRING('a')", "a"), S("TOSTRING(TOCHAR(TOBYTE(97)))", "a"), I("TOINTEGER(2.9)", 2),
        I("TOINTEGER(-2.9)", -2), I("TOINTEGER(TOCHAR(TOBYTE(65)))", 65), N("TOINTEGER('5')"),
        N("TOINTEGER(5000000000.5)"), N("TOINTEGER(1 = 1)")));

// Equality of Floats allows a tiny difference: 0.1 + 0.2 is not exactly 0.3 in binary yet counts
// as equal, while a difference of 1e-7 at a million does not. Booleans can be tested for equality
// but not ordered. 1 = 1 = 1 groups to the left and compares a Boolean with an Integer, which
// gives None.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, ExprValueOf,
    testing::Values(
        B("0.1 + 0.2 = 0.3", true), B("1000000.1 = 1000000.1000001", false), B("5 = 10 / 2", true),
        B("1 < 2", true), B("2 < 1", false), B("2.5 > 2", true), B("TOBYTE(3) = 3", true),
        N("'12' = 12"), N("12 = '12'"), B("'A' < 'a'", true), B("'abc' < 'abd'", true), B("'ab' < 'abc'", true),
        B("'ab' > 'abc'", false), B("'a' = 'a'", true), B("'a' = 'A'", false), B("'á' > 'z'", true),
        B("(1 = 1) = (2 = 2)", true), B("(1 = 1) = (2 = 3)", false), N("(1 = 1) < (2 = 2)"),
        B("TOCHAR(TOBYTE(200)) > TOCHAR(TOBYTE(65))", true), N("TOCHAR(TOBYTE(65)) = 65"),
        N("(1 = 1) = 1"), N("1 = 1 = 1")));

// A None on the right matters only when the left side has not already decided the result.
INSTANTIATE_TEST_SUITE_P(
    Logic, ExprValueOf,
    testing::Values(B("1 = 1 AND 2 = 2", true), B("1 = 1 AND 2 = 3", false), B("1 = 2 OR 2 = 2", true),
                    B("NOT (1 = 1)", false), N("NOT 1"), N("1 AND 1 = 1"), N("1 = 1 AND 1"),
                    B("1 = 2 AND 'a' = 1", false), N("1 = 1 AND 'a' = 1"), B("1 = 1 OR 'a' = 1", true),
                    N("1 = 2 OR 'a' = 1"),
                    // AND and OR bind equally: (true OR x) AND false.
                    B("1 = 1 OR 1 = 1 AND 1 = 2", false)));

// Errors the processor would have raised are raised; the short-circuit
// keeps them from happening when the right side is not needed.
TEST(ExprEval, ArithmeticErrorsAreRaised) {
    EXPECT_THROW(eval("1 / 0"), EZeroDivide);
    EXPECT_THROW(eval("1.5 / (2 - 2)"), EZeroDivide);
    EXPECT_THROW(eval("0 / 0"), EInvalidOp);
    EXPECT_THROW(eval("EXP(1000)"), EOverflow);
    // EXP(700) is about 1e304 and still fits a double; only the product overflows.
    EXPECT_THROW(eval("EXP(700) * EXP(700)"), EOverflow);
    EXPECT_THROW(eval("SQR(EXP(700))"), EOverflow);
    // The smallest Integer is built by subtraction because 2147483648 as a literal is a Float. Its
    // quotient by -1 would be 2147483648, one past the range; MOD raises too, although the
    // remainder would be 0.
    EXPECT_THROW(eval("(-2147483647 - 1) DIV -1"), EIntOverflow);
    EXPECT_THROW(eval("(-2147483647 - 1) MOD -1"), EIntOverflow);
    EXPECT_EQ(eval("1 = 2 AND 1 / 0 = 1").asBoolean(), false);
    EXPECT_EQ(eval("1 = 1 OR 1 / 0 = 1").asBoolean(), true);
    EXPECT_THROW(eval("1 = 1 AND 1 / 0 = 1"), EZeroDivide);
}

TEST(ExprEval, ConditionIsFalseWithoutBooleanValue) {
    struct Case {
        const char* text;
        bool result;
    } cases[] = {{"5 MOD 0 = 0", false}, {"'12' = 12", false}, {"1 + 1", false}, {"1 = 1", true},
                 {"NOT (1 = 2)", true}, {"5 = 10 / 2", true}};
    for (const auto& c : cases) EXPECT_EQ(CompileCondition(c.text)->Evaluate(), c.result) << c.text;
    // An empty condition compiles and is false, whereas ParseExpression rejects empty text.
    EXPECT_FALSE(CompileCondition("")->Evaluate());
}

// A property read needs an instance: a slot never set is the list-index
// error; a slot holding no element gives no value.
TEST(ExprEval, InstanceSlots) {
    auto cond = CompileCondition("X = 1");
    EXPECT_THROW(cond->Evaluate(), std::out_of_range);
    cond->SetInstance(0, nullptr);
    EXPECT_FALSE(cond->Evaluate());
    // OR moves on only while the left side is false, so a false result shows that all three tests
    // ran and failed for a nil instance.
    auto cls = CompileCondition("CLASS(TElement) OR ANCESTOR(TElement) OR EXISTSPROP(Name)");
    cls->SetInstance(0, nullptr);
    EXPECT_FALSE(cls->Evaluate());
}

TEST(ExprEval, ValueConversions) {
    EXPECT_EQ(FloatToScientificText(1.5), " 1.50000000000000E+0000");
    EXPECT_EQ(FloatToScientificText(0), " 0.00000000000000E+0000");
    EXPECT_EQ(FloatToScientificText(-123456.789), "-1.23456789000000E+0005");
    // The width is fixed at 23: sign or blank, one digit, the point, 14 decimals, E, the
    // exponent's sign and four digits.
    EXPECT_EQ(FloatToScientificText(1e-300).size(), 23u);
    EXPECT_TRUE(ExprValue::string("ano").asBoolean());
    EXPECT_FALSE(ExprValue::string("0,0").asBoolean());
    EXPECT_FALSE(ExprValue::string("ne").asBoolean());
    EXPECT_EQ(ExprValue::boolean(true).asInteger(), 0);  // a Boolean has no integer reading
    EXPECT_EQ(ExprValue::boolean(true).asByte(), 1);
}

}  // namespace
