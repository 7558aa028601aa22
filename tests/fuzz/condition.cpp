// The condition compiler, and the compiled condition evaluated on elements.
#include <memory>

#include "framework/E_type.h"
#include "framework/creacond.h"
#include "platform/text/text.h"
#include "tests/fuzz/fuzz.h"

namespace fuzz {

namespace {

// What the conditions are evaluated on: an entity with members of the
// typed value classes, one of them nested.
TOwnerEntity& subjects() {
    static TOwnerEntity* root = [] {
        auto* r = new TOwnerEntity("LHC");
        auto* odd = new TOwnerEntity("ODD 1");
        r->AddElement(odd);
        odd->AddElement(new TStringElement("Žába"));
        r->AddElement(new TIntegerElement(-7));
        r->AddElement(new TFloatElement(2.5));
        r->AddElement(new TBooleanElement(true));
        r->AddElement(new TCharElement('A'));
        r->AddElement(TStringListElement::CreateFromStrings({"a=1", "b=x"}));
        return r;
    }();
    return *root;
}

}  // namespace

void runCondition(std::string_view bytes) {
    std::string text;
    if (!from1250(bytes, text)) return;
    std::unique_ptr<TCondition> condition;
    try {
        condition = fw::CompileCondition(text);
    } catch (const SyntaxExcept& e) {
        if (e.Position() < 0 || e.Position() > static_cast<int>(text.size()) + 1)
            fail("position " + std::to_string(e.Position()) + " outside the text");
        return;
    }
    // Floating-point division by zero, overflow and invalid operations raise
    // the arithmetic error out of the evaluation, as promised.
    auto evaluate = [&](TElement* element) {
        condition->SetInstance(0, element);
        try {
            condition->Evaluate();
        } catch (const EMathError&) {
        }
    };
    TOwnerEntity& root = subjects();
    evaluate(&root);
    for (TElement* member : root.Members()) evaluate(member);
    dropPostedMessages();
}

void seedsCondition(const std::filesystem::path& folder) {
    const char* texts[] = {
        "VZDY",
        "Value > 5 AND Name = 'ODD 1'",
        "(Value + 2) * 3 / 4 >= 1,5 OR NOT (Count < 3)",
        "LEFT(Value, 2) = 'Ža' AND Value MOD 2 = 1",
        "ANCESTOR(TOwnerEntity) AND CLASSNAME = 'TOwnerEntity'",
        "Value IN ('a', 'b') OR Value <> \"x\"",
        "ROUND(Value) = TRUNC(2,7) AND TOINTEGER('12') = 12",
    };
    int n = 0;
    for (const char* text : texts)
        writeSeed(folder, "condition-" + std::to_string(++n), platform::text::to1250(text));
}

}  // namespace fuzz
