/*
 * Gives the expression tests a node whose declared fields go through the inherited property
 * protocol while other names land in a string map, and a tool that logs its inputs.
 * RegisterExprTestClasses puts both node classes into the element class registry.
 */
#include "test_walkers_fixtures.h"

#include "framework/E_Class.h"
#include "framework/Framework.h"
#include "platform/text/text.h"

FP_DEFINE_CLASS(TExprTestNode,
    fw::field<&Self::ODD>("ODD"),
    fw::field<&Self::Kod>("Kod"),
    fw::field<&Self::Plocha>("Plocha"),
    fw::field<&Self::DIL>("DIL"),
    fw::field<&Self::Platny>("Platny"),
    fw::field<&Self::Znak>("Znak"),
    fw::field<&Self::Stav>("Stav"))

FP_DEFINE_CLASS(TExprTestSubNode)
FP_DEFINE_CLASS(TExprTestRecorder)

void TExprTestRecorder::DoExecute() {
    TTool::DoExecute();
    const std::string name = GetInput() ? GetInput()->GetName() : "nil";
    // Logged before the refusal is decided, so a refused input still appears in seen.
    seen.push_back(name);
    SetOutput(name == refuse ? nullptr : GetInput());
}

std::string TExprTestNode::GetPropertyValue(std::string_view name) {
    if (HasProperty(name)) return TOwnerEntity::GetPropertyValue(name);
    // Extra is keyed by the ASCII-uppercased name here and in the setter, so a value stored as
    // "vek" is also found as "Vek". An unknown name yields an empty string, not an error.
    const auto it = Extra.find(platform::text::asciiUpper(name));
    return it == Extra.end() ? std::string() : it->second;
}

bool TExprTestNode::SetPropertyValue(std::string_view name, std::string_view text) {
    if (HasProperty(name)) return TOwnerEntity::SetPropertyValue(name, text);
    Extra[platform::text::asciiUpper(name)] = std::string(text);
    return true;
}

void RegisterExprTestClasses() {
    static const bool done = [] {
        fw::registerFramework();
        RegisterElementClass(TExprTestNode::staticClass());
        RegisterElementClass(TExprTestSubNode::staticClass());
        return true;
    }();
    (void)done;
}
