// The nodes that look at the instance: property reads and class tests.
#include <cmath>
#include <limits>

#include "framework/Elements.h"
#include "framework/StrHelpers.h"
#include "framework/T_Oper.h"
#include "platform/text/text.h"

using fw::ExprType;
using fw::ExprValue;

// How a published property of one class is read; found once per class.
struct TReadPropOperator::Cache {
    enum class Read : std::uint8_t { None, Byte, Integer, Char, Boolean, Float, String };
    const fw::ClassInfo* cls = nullptr;
    const fw::PropInfo* prop = nullptr;  // null: the class does not publish the name
    Read read = Read::None;
};

namespace {

using Read = TReadPropOperator::Cache::Read;

// By the declared kind: integers (a type named BYTE reads as a byte), chars,
// the Boolean enumeration, floats and strings; everything else has no value.
Read readOf(const fw::PropInfo& p) {
    // None is also the answer for a property that has the right kind but no getter, so Compute can
    // call the getter of any other result without testing it.
    switch (p.kind()) {
    case tkInteger:
        if (!p.getOrd) return Read::None;
        return fw::propNameEquals(p.type->name, "BYTE") ? Read::Byte : Read::Integer;
    case tkChar: return p.getOrd ? Read::Char : Read::None;
    case tkEnumeration:
        return p.getOrd && fw::propNameEquals(p.type->name, "BOOLEAN") ? Read::Boolean : Read::None;
    case tkFloat: return p.getFloat ? Read::Float : Read::None;
    case tkString:
    case tkLString: return p.getStr ? Read::String : Read::None;
    default: return Read::None;
    }
}

}  // namespace

TReadPropOperator::TReadPropOperator() : cache_(std::make_unique<Cache>()) {}
TReadPropOperator::~TReadPropOperator() = default;

// Only the ASCII letters a to z are raised. The cache must be dropped with the old name: it is
// keyed by class alone, so an instance of the same class would otherwise go on reading the former
// property.
void TReadPropOperator::SetPropertyName(std::string_view name) {
    propertyName_.assign(name);
    for (char& c : propertyName_)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    *cache_ = Cache();
}

ExprValue TReadPropOperator::Compute() const {
    TElement* e = currentInstance();
    if (!e) return {};
    const fw::ClassInfo& cls = e->classInfo();
    Cache& c = *cache_;
    // One class is remembered at a time. A failed lookup is remembered too, as a null prop, so
    // further instances of that class go straight to the element's own store.
    if (c.cls != &cls) {
        c.cls = &cls;
        c.prop = cls.findProp(propertyName_);
        c.read = c.prop ? readOf(*c.prop) : Read::None;
    }
    if (c.prop) {
        const fw::PropInfo& p = *c.prop;
        switch (c.read) {
        case Read::Byte: return ExprValue::byte(static_cast<std::uint8_t>(p.getOrd(*e, p)));
        case Read::Integer:
            // The step through the unsigned type keeps the low 32 bits, so an ordinal of
            // 4294967295 reads as -1.
            return ExprValue::integer(static_cast<std::int32_t>(static_cast<std::uint32_t>(p.getOrd(*e, p))));
        case Read::Char: return ExprValue::character(static_cast<unsigned char>(p.getOrd(*e, p)));
        case Read::Boolean: return ExprValue::boolean(p.getOrd(*e, p) != 0);
        case Read::Float: return ExprValue::floating(p.getFloat(*e, p));
        case Read::String: return ExprValue::string(p.getStr(*e, p));
        // A published property of an unreadable kind ends here with no value; the element's store
        // is not asked.
        case Read::None: return {};
        }
    }
    // Not published: the element's own store, as text.
    std::string text = e->GetPropertyValue(propertyName_);
    if (text.empty()) return {};
    if (IsFloatDotOrComma(text)) {
        const double d = StrToFloatDotOrComma(text);
        // The range is tested before the cast because converting a double outside int32 is
        // undefined. "7.0" becomes the integer 7, while "2,5" and "3000000000" stay floating.
        const bool fits = d >= std::numeric_limits<std::int32_t>::min() && d <= std::numeric_limits<std::int32_t>::max();
        if (fits && d == std::nearbyint(d)) return ExprValue::integer(static_cast<std::int32_t>(d));
        return ExprValue::floating(d);
    }
    return ExprValue::string(std::move(text));
}

ExprValue TClassTestOperator::Compute() const {
    TElement* e = currentInstance();
    if (!e) return {};
    const ExprValue v = valueOf(op1_);
    if (v.type() != ExprType::String) return {};
    const std::string* constant = v.textRef();
    const void* cls = &e->classInfo();
    // The last answer is reused when the text has the same address and the instance the same
    // class; the contents are not compared. An operand whose textRef is null is tested afresh at
    // every call.
    if (constant && constant == lastText_ && cls == lastClass_) return ExprValue::boolean(lastAnswer_);
    const bool answer = Test(*e, v.str());
    if (constant) {
        lastText_ = constant;
        lastClass_ = cls;
        lastAnswer_ = answer;
    }
    return ExprValue::boolean(answer);
}

// Only the element's own class name counts, without regard to case; ancestors do not match.
bool TClassIsOperator::Test(const TElement& e, const std::string& text) const {
    return platform::text::equalNoCase(e.ClassName(), text);
}

// The climb starts at the element's own class, so a class counts as its own ancestor.
bool TIsAncestorOperator::Test(const TElement& e, const std::string& text) const {
    for (const fw::ClassInfo* c = &e.classInfo(); c; c = c->parent())
        if (platform::text::equalNoCase(c->name(), text)) return true;
    // Every class descends from the root class of the platform.
    return platform::text::equalNoCase(text, "TObject");
}

// An empty name is answered with false before any lookup.
bool TPropExistsOperator::Test(const TElement& e, const std::string& text) const {
    return !text.empty() && e.classInfo().findProp(text) != nullptr;
}
