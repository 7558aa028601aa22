// Conditions evaluated against elements: property reads by declared kind and
// through the property protocol, class tests, and reuse of one tree.
#include <gtest/gtest.h>

#include "framework/E_type.h"
#include "framework/creacond.h"
#include "test_walkers_fixtures.h"

using namespace fw;

namespace {

class ExprOnElements : public testing::Test {
protected:
    void SetUp() override {
        node.ODD = 7;
        node.Kod = 200;
        node.Plocha = 2.5;
        node.DIL = "a";
        node.Platny = true;
        node.Znak = 'B';
        node.Stav = TExprTestStav::Stary;
    }

    ExprValue value(const char* text, TElement* instance) {
        auto root = ParseExpression(text);
        root->SetInstance(0, instance);
        return root->Result();
    }
    bool holds(const char* text, TElement* instance) {
        auto cond = CompileCondition(text);
        cond->SetInstance(0, instance);
        return cond->Evaluate();
    }

    TExprTestNode node{"N1"};
    TExprTestSubNode sub{"S1"};
};

// Published properties are read by their declared kind; names ignore case.
TEST_F(ExprOnElements, PublishedPropertiesByKind) {
    struct Case {
        const char* text;
        ExprType type;
    } cases[] = {{"ODD", ExprType::Integer}, {"odd", ExprType::Integer}, {"KOD", ExprType::Byte},
                 {"Plocha", ExprType::Float}, {"DIL", ExprType::String}, {"Platny", ExprType::Boolean},
                 {"Znak", ExprType::Char}, {"Stav", ExprType::None}, {"Name", ExprType::String},
                 {"ID", ExprType::Integer}};
    for (const auto& c : cases) EXPECT_EQ(value(c.text, &node).type(), c.type) << c.text;
    EXPECT_EQ(value("ODD", &node).asInteger(), 7);
    EXPECT_EQ(value("KOD", &node).asByte(), 200);
    EXPECT_EQ(value("Znak", &node).asChar(), 'B');
    EXPECT_EQ(value("Name", &node).str(), "N1");
    EXPECT_TRUE(holds("ODD > 5 AND DIL = 'a' AND Platny AND Plocha = 2.5", &node));
    EXPECT_TRUE(holds("Znak > TOCHAR(TOBYTE(65))", &node));
    EXPECT_TRUE(holds("KOD + KOD = 400", &node));
    EXPECT_FALSE(holds("Stav = 1", &node));
}

// A name the class does not publish is read through the property protocol:
// a number (either decimal separator) or text; empty text has no value.  An
// enumeration that is published reads as none, while the same name served
// only dynamically reads as text.
TEST_F(ExprOnElements, PropertiesServedAsText) {
    node.Extra["CISLO"] = "12";
    node.Extra["DESETINNE"] = "12.50";
    node.Extra["CARKA"] = "12,50";
    node.Extra["TEXT"] = "12a";
    node.Extra["PRAZDNE"] = "";
    node.Extra["STAV2"] = "Stary";
    EXPECT_EQ(value("cislo", &node).type(), ExprType::Integer);
    EXPECT_EQ(value("cislo", &node).asInteger(), 12);
    EXPECT_EQ(value("desetinne", &node).type(), ExprType::Float);
    EXPECT_EQ(value("desetinne", &node).asFloat(), 12.5);
    EXPECT_EQ(value("carka", &node).asFloat(), 12.5);
    EXPECT_EQ(value("text", &node).type(), ExprType::String);
    EXPECT_EQ(value("text", &node).str(), "12a");
    EXPECT_EQ(value("prazdne", &node).type(), ExprType::None);
    EXPECT_EQ(value("chybi", &node).type(), ExprType::None);
    EXPECT_TRUE(holds("STAV2 = 'Stary'", &node));
    EXPECT_TRUE(holds("CISLO = 12 AND DESETINNE > 12", &node));
    EXPECT_FALSE(holds("CISLO = '12'", &node));
}

TEST_F(ExprOnElements, ClassTests) {
    struct Case {
        const char* text;
        TElement* instance;
        bool result;
    } cases[] = {
        {"CLASS(TExprTestNode)", &node, true},      {"CLASS(texprtestnode)", &node, true},
        {"CLASS(TExprTestNode)", &sub, false},      {"ANCESTOR(TExprTestNode)", &sub, true},
        {"ANCESTOR(TOwnerEntity)", &sub, true},     {"ANCESTOR(TObject)", &sub, true},
        {"ANCESTOR(TElement)", &node, true},        {"ANCESTOR(TExprTestSubNode)", &node, false},
        {"CLASS( TExprTestNode )", &node, false},   {"CLASS(TExprTestSubNode)", &sub, true},
        {"EXISTSPROP(odd)", &node, true},           {"EXISTSPROP(CISLO)", &node, false},
        {"EXISTSPROP()", &node, false},             {"NOT CLASS(TElement) AND ANCESTOR(TElement)", &sub, true},
    };
    node.Extra["CISLO"] = "1";
    for (const auto& c : cases) EXPECT_EQ(holds(c.text, c.instance), c.result) << c.text;
}

// One tree, evaluated again and again against instances of different
// classes: what each class publishes is found for that class.
TEST_F(ExprOnElements, OneTreeManyInstances) {
    TExprTestNode other("N2");
    other.ODD = 3;
    TOwnerEntity plain("P");
    plain.SetPropertyValue("ODD", "7");  // a plain entity has no such property: stays none
    auto cond = CompileCondition("ODD > 5 AND CLASS(TExprTestNode)");
    const struct {
        TElement* instance;
        bool result;
    } runs[] = {{&node, true}, {&other, false}, {&sub, false}, {&plain, false}, {&node, true}, {nullptr, false}};
    sub.ODD = 9;
    for (const auto& r : runs) {
        cond->SetInstance(0, r.instance);
        EXPECT_EQ(cond->Evaluate(), r.result) << (r.instance ? r.instance->GetName() : "nil");
    }
    auto anc = CompileCondition("ODD > 5 AND ANCESTOR(TExprTestNode)");
    anc->SetInstance(0, &sub);
    EXPECT_TRUE(anc->Evaluate());
}

// AND with a false left side never runs its right side.
TEST_F(ExprOnElements, ShortCircuitAgainstElement) {
    auto cond = CompileCondition("ODD = 1 AND 1 / 0 = 1");
    node.ODD = 2;
    cond->SetInstance(0, &node);
    EXPECT_FALSE(cond->Evaluate());
    node.ODD = 1;
    EXPECT_THROW(cond->Evaluate(), EZeroDivide);
}

// An expression is run through its creator and its value read from the
// root's Output as a typed value element.
TEST_F(ExprOnElements, ExpressionOutputIsValueElement) {
    TExpressionCreator creator;
    creator.SetCommand("ODD * 2");
    creator.Execute();
    std::unique_ptr<TOperator> root = creator.TakeOutput();
    root->SetInstance(0, &node);
    root->Execute();
    auto* i = dynamic_cast<TIntegerElement*>(root->Output());
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->Value(), 14);

    const struct {
        const char* text;
        const char* cls;
        const char* asString;
    } cases[] = {{"DIL + 'b'", "TStringElement", "ab"},  {"Plocha / 2", "TFloatElement", " 1.25000000000000E+0000"},
                 {"ODD = 7", "TBooleanElement", "true"}, {"KOD", "TByteElement", "200"},
                 {"Znak", "TCharElement", "B"}};
    for (const auto& c : cases) {
        auto expr = ParseExpression(c.text);
        expr->SetInstance(0, &node);
        expr->Execute();
        ASSERT_NE(expr->Output(), nullptr) << c.text;
        EXPECT_EQ(expr->Output()->ClassName(), c.cls) << c.text;
        EXPECT_EQ(expr->Output()->GetAsString(), c.asString) << c.text;
    }
    auto none = ParseExpression("ODD MOD 0");
    none->SetInstance(0, &node);
    none->Execute();
    EXPECT_EQ(none->Output(), nullptr);
}

}  // namespace
