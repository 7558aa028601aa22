/*
 * Reads and writes published properties as text and builds three element classes on that. The free
 * functions find a descriptor by index or name in the object's class, and GetPropAsString and
 * SetPropFromString convert by the property's kind. TProperty ties one descriptor to one instance,
 * and TInstanceProperties selects such a TProperty to browse another object's properties.
 * TDynamicProperties takes no part in this: its properties are its member elements, created when
 * first written. Failures in accessors are caught here and become an error text, an empty value or
 * false.
 */
#include "framework/E_props.h"

#include "framework/E_Class.h"
#include "framework/StrHelpers.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace {

// The descriptor, when it is the object's own (a descriptor of another class
// must never reach the accessors).
bool belongs(TPersistent* object, const fw::PropInfo& prop) {
    // Indexes repeat from class to class, so the index alone proves nothing: the class must hold
    // this very descriptor, compared by address, at that index. A null object never matches.
    return object && object->classInfo().propAt(prop.index) == &prop;
}

// A stored character is one Windows-1250 byte, while texts are UTF-8: byte 0xE1 becomes the two
// bytes of "á". ASCII is the same in both and skips the conversion; a byte that cannot be
// converted gives an empty text.
std::string charToText(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) return std::string(1, c);
    try {
        return platform::text::from1250(std::string_view(&c, 1));
    } catch (const platform::text::TextError&) {
        return {};
    }
}

// The first character of the text as a single Windows-1250 byte.
std::optional<char> textToChar(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // A first byte of 0x80 or more starts a longer UTF-8 character, so the whole character is
    // converted, not the byte: "á" gives 0xE1. A character without a Windows-1250 form gives no
    // value.
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x80) return text[0];
    try {
        std::string byte = platform::text::to1250(platform::text::substr(text, 0, 1));
        if (byte.size() == 1) return byte[0];
    } catch (const platform::text::TextError&) {
    }
    return std::nullopt;
}

bool writeFromText(TPersistent* object, const fw::PropInfo& prop, std::string_view text) {
    // False means the text does not fit the kind, and in those cases no setter has been called.
    // Exceptions from conversions and setters pass through to SetPropFromString, which reports
    // them.
    switch (prop.kind()) {
        case tkInteger: {
            // Unreadable and out-of-range numbers are stored as 0, not clamped to the nearest
            // limit: with a maximum of 255, "300" stores 0. The write still counts as done.
            auto value = platform::text::textToInt(text);
            if (!value || *value < prop.type->minValue || *value > prop.type->maxValue) value = 0;
            prop.setOrd(*object, prop, *value);
            return true;
        }
        case tkInt64:
            prop.setOrd(*object, prop, platform::text::textToInt(text).value_or(0));
            return true;
        case tkEnumeration: {
            // A number is tried before the names, so the plain ordinal that GetPropAsString writes
            // for a value without a name can be read back.
            if (auto value = platform::text::textToInt(text)) {
                prop.setOrd(*object, prop, *value);
                return true;
            }
            const int ordinal = prop.type->ordinalOf(text);
            if (ordinal < 0) return false;
            prop.setOrd(*object, prop, ordinal);
            return true;
        }
        case tkSet: {
            // A set is read and written as one number; texts listing its members are refused.
            auto value = platform::text::textToInt(text);
            if (!value) return false;
            prop.setOrd(*object, prop, *value);
            return true;
        }
        case tkChar: {
            auto c = textToChar(text);
            if (!c) return false;
            // The cast through unsigned char keeps bytes above 0x7F positive: 0xE1 is stored as
            // 225, not -31, where char is signed.
            prop.setOrd(*object, prop, static_cast<unsigned char>(*c));
            return true;
        }
        case tkFloat:
            // An empty text means zero and does not reach the number parser.
            prop.setFloat(*object, prop, text.empty() ? 0.0 : StrToFloatDotOrComma(text));
            return true;
        case tkString:
        case tkLString:
            prop.setStr(*object, prop, std::string(text));
            return true;
        case tkClass: {
            // An object reference travels as a handle. Zero, or a text that is no handle, sets the
            // reference to null; a non-zero handle must resolve to an object of the property's
            // class, otherwise the old reference stays.
            auto handle = fw::parseHandle(text);
            TPersistent* target = nullptr;
            if (handle && *handle != 0) {
                target = fw::objectOfHandle(*handle, prop.type->classType);
                if (!target) return false;
            }
            prop.setObj(*object, prop, target);
            return true;
        }
        case tkMethod: {
            // The lookup takes the property's signature along, and without a result the property
            // keeps its old method.
            auto method = fw::methodFromText(text, prop.type->signature);
            if (!method) return false;
            prop.setMethod(*object, prop, *method);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

std::string GetPropAsString(TPersistent* object, const fw::PropInfo& prop) {
    // A foreign descriptor or a write-only property reads as an empty text, so a caller cannot
    // tell it from an empty value.
    if (!belongs(object, prop) || !prop.readable()) return {};
    switch (prop.kind()) {
        case tkInteger:
        case tkChar:
        case tkEnumeration:
        case tkSet: {
            std::int64_t value;
            // Just the getter is guarded. Its failure comes back as an ordinary text, so callers
            // that display or store the result receive "Err Ord Value" as if it were the value.
            try {
                value = prop.getOrd(*object, prop);
            } catch (const std::exception&) {
                return "Err Ord Value";
            }
            if (prop.kind() == tkChar) return charToText(static_cast<char>(value));
            if (prop.kind() == tkEnumeration) {
                // An ordinal outside the name table falls through to the number: with three names,
                // 1 gives the second name and 7 gives "7".
                const auto& names = prop.type->names;
                if (value >= 0 && value < static_cast<std::int64_t>(names.size()))
                    return names[static_cast<std::size_t>(value)];
            }
            return std::to_string(value);
        }
        case tkClass:
            try {
                // The same handle form that writeFromText parses, so the text of a reference can
                // be written back.
                return std::to_string(fw::handleOf(prop.getObj(*object, prop)));
            } catch (const std::exception&) {
                return {};
            }
        case tkMethod:
            try {
                return fw::methodToText(prop.getMethod(*object, prop));
            } catch (const std::exception&) {
                return {};
            }
        default:
            break;
    }
    // The remaining kinds share one failure text, "Err Value"; references and methods were handled
    // above because their failures read as empty.
    try {
        switch (prop.kind()) {
            case tkFloat:
                return platform::text::floatToText(prop.getFloat(*object, prop));
            case tkString:
            case tkLString:
                return prop.getStr(*object, prop);
            case tkInt64:
                return std::to_string(prop.getOrd(*object, prop));
            default:
                return {};
        }
    } catch (const std::exception&) {
        return "Err Value";
    }
}

bool SetPropFromString(TPersistent* object, const fw::PropInfo& prop, std::string_view text) {
    // A foreign descriptor, a read-only property or a refused text returns false silently; an
    // exception during the write also shows a message to the user before returning false.
    if (!belongs(object, prop) || !prop.writable()) return false;
    try {
        return writeFromText(object, prop, text);
    } catch (const std::exception&) {
        platform::ui::message("Error filling property " + prop.name + " by string " + std::string(text),
                              platform::ui::Kind::Error);
        return false;
    }
}

// This and the lookups below accept a null object and answer with a neutral value: 0, -1, an empty
// text, tkUnknown, null or false.
int GetPropCount(TPersistent* object) { return object ? object->classInfo().propCount() : 0; }

std::string GetPropName(TPersistent* object, int index) {
    const fw::PropInfo* prop = object ? object->classInfo().propAt(index) : nullptr;
    return prop ? prop->name : std::string();
}

TTypeKind GetPropKindByIndex(TPersistent* object, int index) {
    const fw::PropInfo* prop = object ? object->classInfo().propAt(index) : nullptr;
    return prop ? prop->kind() : tkUnknown;
}

std::string GetPropAsStringByIndex(TPersistent* object, int index) {
    // The descriptor comes from the object's own class, so it passes the ownership check in
    // GetPropAsString.
    const fw::PropInfo* prop = object ? object->classInfo().propAt(index) : nullptr;
    return prop ? GetPropAsString(object, *prop) : std::string();
}

bool SetPropFromStringByIndex(TPersistent* object, int index, std::string_view text) {
    const fw::PropInfo* prop = object ? object->classInfo().propAt(index) : nullptr;
    return prop && SetPropFromString(object, *prop, text);
}

int IndexOfProp(TPersistent* object, std::string_view name) {
    return object ? object->classInfo().indexOfProp(name) : -1;
}

std::string GetPropByName(TPersistent* object, std::string_view name) {
    if (!object || name.empty()) return {};
    const fw::PropInfo* prop = object->classInfo().findProp(name);
    return prop ? GetPropAsString(object, *prop) : std::string();
}

bool SetPropByName(TPersistent* object, std::string_view name, std::string_view text) {
    if (!object) return false;
    const fw::PropInfo* prop = object->classInfo().findProp(name);
    return prop && SetPropFromString(object, *prop, text);
}

TPersistent* GetObjectPropByName(TPersistent* object, std::string_view name) {
    if (!object) return nullptr;
    const fw::PropInfo* prop = object->classInfo().findProp(name);
    // Null covers several cases alike: no such property, another kind, no getter, a getter that
    // raised, or a reference that is really empty. The path walker treats them all as an object
    // not found.
    if (!prop || prop->kind() != tkClass || !prop->getObj) return nullptr;
    try {
        return prop->getObj(*object, *prop);
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool SetObjectPropByName(TPersistent* object, std::string_view name, TPersistent* value) {
    if (!object) return false;
    const fw::PropInfo* prop = object->classInfo().findProp(name);
    if (!prop || prop->kind() != tkClass || !prop->setObj) return false;
    // Unlike SetPropFromString, a setter that raises gives false here without a message to the
    // user.
    try {
        prop->setObj(*object, *prop, value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// --- TProperty ----------------------------------------------------------------------------------

FP_DEFINE_CLASS(TProperty,
    fw::wo<&Self::SetInstance>("Instance").notStored(),
    fw::prop<&Self::GetPropIndex, &Self::SetPropIndex>("PropIndex"),
    fw::ro<&Self::IsStored>("IsStored").notStored(),
    fw::ro<&Self::TypeKind>("TypeKind").notStored(),
    fw::ro<&Self::PropLongInt>("PropLongInt").notStored(),
    fw::prop<&Self::GetPropString, &Self::SetPropString>("PropString"))

TProperty::TProperty(TPersistent* instance, const fw::PropInfo* descriptor)
    : TNameElement(descriptor ? descriptor->name : std::string()),
      instance_(instance),
      descriptor_(descriptor),
      propIndex_(descriptor ? descriptor->index : -1) {}

// The gate for the readers and writers below: the instance is fetched and the descriptor checked
// against its class on each call, so a missing instance or a descriptor of another class yields
// null. A non-null result therefore also means instance_.get() may be dereferenced.
const fw::PropInfo* TProperty::Descriptor() const {
    TPersistent* object = instance_.get();
    return descriptor_ && belongs(object, *descriptor_) ? descriptor_ : nullptr;
}

void TProperty::SetPropIndex(int index) {
    // The index is kept even when it finds no descriptor. When it finds one, the element takes
    // over the property's name, so lookups by name follow the selection.
    propIndex_ = index;
    TPersistent* object = instance_.get();
    descriptor_ = object ? object->classInfo().propAt(index) : nullptr;
    if (descriptor_) SetName(descriptor_->name);
}

bool TProperty::IsStored() const {
    const fw::PropInfo* prop = Descriptor();
    return prop && prop->isStoredFor(*instance_.get());
}

int TProperty::TypeKind() const {
    const fw::PropInfo* prop = Descriptor();
    return prop ? prop->kind() : tkUnknown;
}

std::int32_t TProperty::PropLongInt() const {
    const fw::PropInfo* prop = Descriptor();
    // Kinds without an ordinal getter read as 0. A value wider than 32 bits keeps its low 32 bits:
    // 4294967301 reads as 5.
    if (!prop || !prop->getOrd) return 0;
    try {
        return static_cast<std::int32_t>(prop->getOrd(*instance_.get(), *prop));
    } catch (const std::exception&) {
        return 0;
    }
}

std::string TProperty::GetPropString() const {
    const fw::PropInfo* prop = Descriptor();
    return prop ? GetPropAsString(instance_.get(), *prop) : std::string();
}

bool TProperty::SetPropString(const std::string& text) {
    const fw::PropInfo* prop = Descriptor();
    return prop && SetPropFromString(instance_.get(), *prop, text);
}

// --- TInstanceProperties ---------------------------------------------------------------------------

FP_DEFINE_CLASS(TInstanceProperties,
    fw::prop<&Self::GetInstance, &Self::SetInstance>("Instance"),
    fw::ro<&Self::PropCount>("PropCount").notStored(),
    fw::ro<&Self::ActualProperty>("ActualProperty").notStored(),
    fw::ro<&Self::InstClassName>("InstClassName").notStored(),
    fw::prop<&Self::GetPropName, &Self::SetPropName>("PropName"),
    fw::prop<&Self::GetPropIndex, &Self::SetPropIndex>("PropIndex"),
    fw::prop<&Self::GetPropString, &Self::SetPropString>("PropString"),
    fw::ro<&Self::PropKind>("PropKind").notStored(),
    fw::wo<&Self::SetIsList>("IsList").notStored())

TInstanceProperties::TInstanceProperties() = default;
TInstanceProperties::~TInstanceProperties() = default;

void TInstanceProperties::SetInstance(TPersistent* instance) {
    // Cleared first, so a null instance leaves neither class nor instance set. Otherwise the
    // element is renamed after the class, a TFileElement giving "TFileElement_Instance".
    class_ = nullptr;
    instance_ = instance;
    if (!instance) return;
    class_ = &instance->classInfo();
    SetName(class_->name() + "_Instance");
}

// class_ alone is not enough: it stays set when instance_ no longer yields an object, and the
// count must then be 0 so that loops and index checks stop.
int TInstanceProperties::PropCount() const { return class_ && instance_.get() ? class_->propCount() : 0; }

std::string TInstanceProperties::InstClassName() const {
    TPersistent* object = instance_.get();
    return object ? object->ClassName() : std::string("Unknown class");
}

std::string TInstanceProperties::GetPropName() const { return actual_ ? actual_->GetName() : std::string(); }

// Searches the browsed object's properties, not the ones this element publishes; IndexOfProp(this,
// ...) serves those.
int TInstanceProperties::IndexInInstance(std::string_view name) const {
    if (!class_ || !instance_.get()) return -1;
    for (int i = 0; i < class_->propCount(); ++i)
        if (fw::propNameEquals(class_->prop(i).name, name)) return i;
    return -1;
}

void TInstanceProperties::SetPropName(const std::string& name) {
    const int index = IndexInInstance(name);
    // An unknown name leaves the current selection as it was.
    if (index >= 0) SetPropIndex(index);
}

int TInstanceProperties::GetPropIndex() const { return actual_ ? actual_->GetPropIndex() : -1; }

void TInstanceProperties::SetPropIndex(int index) {
    TPersistent* object = instance_.get();
    // An index outside 0 to PropCount() - 1 is ignored and the former selection stays. A valid one
    // replaces actual_ with a new TProperty, so pointers to the previous one must not be kept.
    if (!object || !class_ || index < 0 || index >= PropCount()) return;
    actual_ = std::make_unique<TProperty>(object, &class_->prop(index));
}

std::string TInstanceProperties::GetPropString() const { return actual_ ? actual_->GetPropString() : std::string(); }

void TInstanceProperties::SetPropString(const std::string& text) {
    if (actual_) actual_->SetPropString(text);
}

int TInstanceProperties::PropKind() const { return actual_ ? actual_->TypeKind() : tkUnknown; }

void TInstanceProperties::SetIsList(bool list) {
    // Either value empties the member list first; true then fills it with one named string per
    // property. The strings are copies of the values at that moment and do not follow later
    // changes. The loop selects as it goes, so afterwards the last property is the selected one.
    FreeAll();
    if (!list || !instance_.get()) return;
    for (int i = 0; i < PropCount(); ++i) {
        SetPropIndex(i);
        AddElement(TStringElement::CreateNamed(actual_->GetName(), actual_->GetPropString()));
    }
}

std::string TInstanceProperties::GetPropertyValue(std::string_view name) {
    // Names this element publishes come first and hide equal names of the instance: "PropIndex"
    // answers for the selection even if the instance has such a property. Reading an instance's
    // property also selects it, which changes what PropName, PropIndex and PropString return next.
    if (IndexOfProp(this, name) >= 0) return GetPropByName(this, name);
    const int index = IndexInInstance(name);
    if (index < 0) return {};
    SetPropIndex(index);
    return GetPropString();
}

bool TInstanceProperties::SetPropertyValue(std::string_view name, std::string_view text) {
    // The same precedence as in reading. The property is selected before the write, so it remains
    // selected even when the text is refused.
    if (IndexOfProp(this, name) >= 0) return SetPropByName(this, name, text);
    const int index = IndexInInstance(name);
    if (index < 0) return false;
    SetPropIndex(index);
    return actual_ && actual_->SetPropString(std::string(text));
}

// --- TProperties, TDynamicProperties -------------------------------------------------------------------

FP_DEFINE_CLASS(TProperties)
FP_DEFINE_CLASS(TDynamicProperties)

TTypeElement* TDynamicProperties::Find(std::string_view name) {
    // Null has two meanings: no member of that name, or one that is not a TTypeElement. The
    // setters below need the difference and so ask FindByName again before creating a member.
    return dynamic_cast<TTypeElement*>(FindByName(name));
}

// True also for a member that holds no value, whose text would still read as empty.
bool TDynamicProperties::HasProperty(std::string_view name) { return FindByName(name) != nullptr; }

std::string TDynamicProperties::GetPropertyValue(std::string_view name) {
    TTypeElement* member = Find(name);
    return member ? member->GetAsString() : std::string();
}

bool TDynamicProperties::SetPropertyValue(std::string_view name, std::string_view text) {
    // An existing member keeps its type and converts the text itself: after
    // SetPropertyInt("Count", 5), writing "7" here goes to the same TIntegerElement. A name not
    // yet present gets a new string member, so the first writer decides the type.
    if (TTypeElement* member = Find(name)) {
        member->SetAsString(std::string(text));
        return true;
    }
    if (FindByName(name)) return false;  // a member of that name that holds no value
    AddElement(TStringElement::CreateNamed(std::string(name), std::string(text)));
    return true;
}

std::int32_t TDynamicProperties::GetPropertyInt(std::string_view name) {
    TTypeElement* member = Find(name);
    // 0 stands for a missing member as well as for a stored zero; HasProperty tells them apart.
    return member ? member->GetAsInteger() : 0;
}

bool TDynamicProperties::SetPropertyInt(std::string_view name, std::int32_t value) {
    if (TTypeElement* member = Find(name)) {
        member->SetAsInteger(value);
        return true;
    }
    // Refuses to add a second member under a name already taken by one that holds no value.
    if (FindByName(name)) return false;
    auto* element = new TIntegerElement(value);
    // Named before it is added, since later lookups find the property by this name.
    element->SetName(std::string(name));
    AddElement(element);
    return true;
}

bool TDynamicProperties::GetPropertyBool(std::string_view name) {
    TTypeElement* member = Find(name);
    // A missing member and one without a value both read as false.
    return member && member->GetAsBoolean();
}

bool TDynamicProperties::SetPropertyBool(std::string_view name, bool value) {
    // Follows the integer setter: an existing member converts the value into its own type, and a
    // TBooleanElement is created just for a name not yet present.
    if (TTypeElement* member = Find(name)) {
        member->SetAsBoolean(value);
        return true;
    }
    if (FindByName(name)) return false;
    auto* element = new TBooleanElement(value);
    element->SetName(std::string(name));
    AddElement(element);
    return true;
}

namespace fw {
// Registers TDynamicProperties alone; the other classes defined above are not registered by this
// call.
void registerPropertyContainers() { RegisterElementClass(TDynamicProperties::staticClass()); }
}  // namespace fw
