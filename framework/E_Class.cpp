/*
 * Keeps element classes in a name-sorted registry, creates elements from it by name and copies
 * elements property by property. RegisterElementClass builds the one global registry on its first
 * call; the program-wide lookups read that same pointer and find nothing before then. Lookups go
 * through a binary search, so they depend on Insert keeping the entries in order. TVamirInstance
 * ties a class description to one live object and moves values through fw::RawValue, which is how
 * CloneElement works. The Find functions answer null for an unknown name, while the Get functions
 * throw.
 */
#include "framework/E_Class.h"

#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace {
TVamirClasses* globalRegistry = nullptr;
}  // namespace

// --- TVamirClass ----------------------------------------------------------------------

// The read-only properties describe the class and are not stored.
FP_DEFINE_CLASS(TVamirClass,
    fw::ro<&Self::ElementClassName>("ElementClassName").notStored(),
    fw::ro<&Self::AncestorClassName>("AncestorClassName").notStored(),
    fw::ro<&Self::PropCount>("PropCount").notStored())

void TVamirClass::SetElementClass(TElementClass cls) {
    class_ = cls;
    // The registry sorts and searches by this name, so the class must be bound before the entry is
    // inserted; nothing here moves the entry afterwards.
    SetName(cls ? cls->name() : std::string());
}

std::string TVamirClass::ElementClassName() const { return class_ ? class_->name() : std::string(); }

// Empty both without a class and for a root class, which has no parent.
std::string TVamirClass::AncestorClassName() const {
    return class_ && class_->parent() ? class_->parent()->name() : std::string();
}

int TVamirClass::PropCount() const { return class_ ? class_->propCount() : 0; }

// Without a class, or without a descriptor at the index, the answer is true; false means the
// property is marked as never stored. TVamirInstance replaces this with a test on its object.
bool TVamirClass::IsPropStored(int index) {
    const fw::PropInfo* p = class_ ? class_->propAt(index) : nullptr;
    return !p || !p->neverStored();
}

void TVamirClass::ListProperties() {
    // Clearing first lets the list be rebuilt without doubling its members. Each new member points
    // at the class's own descriptor and keeps its index, which is valid for PropInfo as long as
    // the bound class stays the same.
    FreeAll();
    for (int i = 0; i < PropCount(); ++i) AddElement(new TVamirClassProperty(&class_->prop(i), i));
}

// The first match wins. Without a class PropCount() is 0, so the loop never touches class_ and the
// result is -1.
int TVamirClass::FindPropIndex(std::string_view name) {
    for (int i = 0; i < PropCount(); ++i)
        if (platform::text::equalNoCase(class_->prop(i).name, name)) return i;
    return -1;
}

// A missing property also counts as not read-write, so false guarantees a descriptor with both
// accessors.
bool TVamirClass::IsPropNotReadWrite(int index) const {
    const fw::PropInfo* p = class_ ? class_->propAt(index) : nullptr;
    return !(p && p->readable() && p->writable());
}

TElementClass TVamirClass::PropClass(int index) const {
    const fw::PropInfo* p = class_ ? class_->propAt(index) : nullptr;
    return p && p->kind() == tkClass ? p->type->classType : nullptr;
}

// --- TVamirClassProperty ------------------------------------------------------------------

FP_DEFINE_CLASS(TVamirClassProperty,
    fw::field<&Self::PropIndex>("PropIndex"),
    fw::field<&Self::LostProperty>("LostProperty"),
    fw::ro<&Self::TypeKind>("TypeKind").notStored())

TVamirClassProperty::TVamirClassProperty(const fw::PropInfo* descriptor, int index)
    : TNameElement(descriptor ? descriptor->name : std::string()), PropIndex(index), descriptor_(descriptor) {}

// The recorded kind takes precedence over the descriptor once LostProperty is set; an ordinary
// member without a descriptor reports tkUnknown.
int TVamirClassProperty::TypeKind() const {
    if (LostProperty) return LostTypeKind;
    return descriptor_ ? descriptor_->kind() : tkUnknown;
}

// --- TVamirInstance ---------------------------------------------------------------------------

FP_DEFINE_CLASS(TVamirInstance)

void TVamirInstance::SetInstance(TPersistent* instance) {
    // The class is taken from the object itself, so property indexes always refer to the object's
    // own class. Passing null unbinds both and empties the entry's name.
    instance_ = instance;
    SetElementClass(instance ? &instance->classInfo() : nullptr);
}

// Unlike the base version, anything missing gives false, because the stored test may depend on the
// object's current values.
bool TVamirInstance::IsPropStored(int index) {
    TPersistent* object = instance_.get();
    if (!object || !ElementClass()) return false;
    const fw::PropInfo* p = ElementClass()->propAt(index);
    return p && p->isStoredFor(*object);
}

bool TVamirInstance::GetRawPropValue(int index, fw::RawValue& value) {
    TPersistent* object = instance_.get();
    const fw::PropInfo* p = object && ElementClass() ? ElementClass()->propAt(index) : nullptr;
    if (!p) return false;
    // Set before the getter is checked, so the kind may have changed even when the result is
    // false; use the value fields only after true.
    value.kind = p->kind();
    switch (p->kind()) {
        case tkInteger:
        case tkChar:
        case tkEnumeration:
        case tkSet:
        case tkWChar:
        case tkInt64:
            if (!p->getOrd) return false;
            value.ordinal = p->getOrd(*object, *p);
            return true;
        case tkClass:
            if (!p->getObj) return false;
            value.object = p->getObj(*object, *p);
            return true;
        case tkFloat:
            if (!p->getFloat) return false;
            value.real = p->getFloat(*object, *p);
            return true;
        case tkString:
        case tkLString:
        case tkWString:
            if (!p->getStr) return false;
            value.text = p->getStr(*object, *p);
            return true;
        case tkMethod:
            if (!p->getMethod) return false;
            value.method = p->getMethod(*object, *p);
            return true;
        default:
            return false;
    }
}

// The property's own kind chooses which field of the value is used, and value.kind is not
// consulted. A tkInteger property takes value.ordinal whatever else the holder contains, so the
// caller must have filled the matching field.
bool TVamirInstance::SetRawPropValue(int index, const fw::RawValue& value) {
    TPersistent* object = instance_.get();
    const fw::PropInfo* p = object && ElementClass() ? ElementClass()->propAt(index) : nullptr;
    if (!p) return false;
    switch (p->kind()) {
        case tkInteger:
        case tkChar:
        case tkEnumeration:
        case tkSet:
        case tkWChar:
        case tkInt64:
            if (!p->setOrd) return false;
            p->setOrd(*object, *p, value.ordinal);
            return true;
        case tkClass:
            if (!p->setObj) return false;
            p->setObj(*object, *p, value.object);
            return true;
        case tkFloat:
            if (!p->setFloat) return false;
            p->setFloat(*object, *p, value.real);
            return true;
        case tkString:
        case tkLString:
        case tkWString:
            if (!p->setStr) return false;
            p->setStr(*object, *p, value.text);
            return true;
        case tkMethod:
            if (!p->setMethod) return false;
            p->setMethod(*object, *p, value.method);
            return true;
        default:
            return false;
    }
}

// The caller owns the returned object. The copy starts with whatever create() gives it, and
// properties skipped below keep those values.
TPersistent* TVamirInstance::CloneInstance() {
    TPersistent* source = instance_.get();
    if (!source || !ElementClass()) return nullptr;
    TPersistent* copy = ElementClass()->create();
    if (!copy) return nullptr;
    // A second binding on the same class, so index i means the same property on both sides.
    TVamirInstance target(copy);
    for (int i = 0; i < PropCount(); ++i) {
        const fw::PropInfo& p = PropInfo(i);
        // Stored is judged on the source object; both accessors are required because the value is
        // read here and written there.
        if (!IsPropStored(i) || !p.readable() || !p.writable()) continue;
        // A fresh holder per property, so no text or reference is carried over from the previous
        // one.
        fw::RawValue value;
        try {
            if (GetRawPropValue(i, value)) target.SetRawPropValue(i, value);
        } catch (const fw::PropertyError&) {
            // The copy keeps its own value of a property it does not take.
        }
    }
    return copy;
}

// --- TVamirClasses --------------------------------------------------------------------------------

FP_DEFINE_CLASS(TVamirClasses,
    fw::field<&Self::ShowProperties>("ShowProperties"),
    fw::field<&Self::SortByName>("SortByName"))

TVamirClasses::~TVamirClasses() {
    // Destroying some other TVamirClasses must not disconnect the global one.
    if (globalRegistry == this) globalRegistry = nullptr;
}

// Reports a match in found and the place for a new entry in position. A position of -1 means
// append, which also covers an empty registry and a name after the last entry.
void TVamirClasses::Search(std::string_view name, int& found, int& position) {
    found = -1;
    position = -1;
    const int count = static_cast<int>(MemberCount());
    if (count == 0) return;
    // Positive when the name sorts after the entry at index, negative when before.
    auto compare = [&](int index) {
        return platform::text::compareNoCase(name, Member(static_cast<std::size_t>(index))->GetName());
    };
    int low = 0;
    int high = count - 1;
    int c = compare(high);
    if (c > 0) return;
    // Position stays -1, so a duplicate of the last entry is appended after it.
    if (c == 0) {
        found = high;
        return;
    }
    if (low >= high) {
        position = low;
        return;
    }
    c = compare(low);
    if (c < 0) {
        position = low;
        return;
    }
    if (c == 0) {
        found = low;
        position = low + 1;
        return;
    }
    // The name now lies strictly between the entries at low and high, and each pass narrows that
    // gap until they are neighbours. With A, C, E, G and the name D: mid 1 (C) moves low to 1, mid
    // 2 (E) moves high to 2, and the search ends with position 2, between C and E.
    do {
        position = high;
        if (high - low <= 1) return;
        int mid = low + (high - low) / 2;
        c = compare(mid);
        if (c < 0) {
            high = mid;
        } else if (c > 0) {
            low = mid;
        } else {
            found = mid;
            // A duplicate goes right after the entry that matched.
            position = mid + 1;
            return;
        }
    } while (low < high);
}

// The only place entries join the list in order; adding one directly with AddElement could break
// the binary search.
void TVamirClasses::Insert(TVamirClass* entry) {
    int found = -1;
    int position = -1;
    Search(entry->GetName(), found, position);
    if (position < 0 || position >= static_cast<int>(MemberCount()))
        AddElement(entry);
    else
        InsertElement(position, entry);
    current_ = entry;
}

void TVamirClasses::AddEntry(TVamirClass* entry) {
    if (!entry) return;
    Insert(entry);
    entry->ID = nextID_++;
}

// There is no check for an existing entry, so registering a class twice gives two entries with
// different IDs.
TVamirClass* TVamirClasses::Register(TElementClass cls) {
    auto* entry = new TVamirClass(cls);
    entry->ID = nextID_++;
    if (ShowProperties) entry->ListProperties();
    Insert(entry);
    return entry;
}

TVamirClass* TVamirClasses::FindEntry(std::string_view name) {
    int found = -1;
    int position = -1;
    Search(name, found, position);
    if (found < 0) return nullptr;
    TVamirClass* entry = Entry(found);
    // A successful lookup also changes the current entry; a failed one leaves it as it was.
    current_ = entry;
    return entry;
}

TElementClass TVamirClasses::FindClass(std::string_view name) {
    TVamirClass* entry = FindEntry(name);
    return entry ? entry->ElementClass() : nullptr;
}

TElementClass TVamirClasses::GetClass(std::string_view name) {
    TElementClass cls = FindClass(name);
    if (!cls) throw EClassNotFound(std::string("Vamir nenašel třídu ").append(name));
    return cls;
}

// --- Program-wide entry points -----------------------------------------------------------------------

TVamirClasses* VamirClasses() { return globalRegistry; }

void RegisterElementClass(const fw::ClassInfo& cls) {
    if (!globalRegistry) {
        // Lives as long as the program.
        globalRegistry = new TVamirClasses;
        // Set before the first Register call, because Register lists the properties only while
        // this flag is on.
        globalRegistry->ShowProperties = true;
    }
    globalRegistry->Register(&cls);
}

TElementClass FindElementClass(std::string_view name) {
    return globalRegistry ? globalRegistry->FindClass(name) : nullptr;
}

TElementClass GetElementClass(std::string_view name) {
    TElementClass cls = FindElementClass(name);
    if (!cls) throw EClassNotFound(std::string("Vamir nenašel třídu ").append(name));
    return cls;
}

// The plain name is tried first, then the prefixed one: "Foo" looks for Foo and then TFoo. Only an
// unknown class shows the message; failures by exception return null silently.
TElement* CreateElementByClassName(std::string_view name) {
    std::string prefixed(1, 'T');
    prefixed += name;
    TElementClass cls = nullptr;
    try {
        cls = FindElementClass(name);
        if (!cls) cls = FindElementClass(prefixed);
    } catch (const std::exception&) {
        return nullptr;
    }
    if (!cls) {
        platform::ui::message("Neregistrovaný element: " + prefixed, platform::ui::Kind::Error);
        return nullptr;
    }
    try {
        TPersistent* made = cls->create();
        auto* element = dynamic_cast<TElement*>(made);
        // A registered class need not be a TElement; such an object is freed here and the result
        // is null.
        if (!element) delete made;
        return element;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The new element belongs to the caller. Object references are copied as references, so both
// elements then point at the same objects.
TElement* CloneElement(TElement* element) {
    if (!element) return nullptr;
    TVamirInstance instance(element);
    TPersistent* copy = instance.CloneInstance();
    auto* result = dynamic_cast<TElement*>(copy);
    if (!result) delete copy;
    return result;
}

bool ElementNameIs(TElement* element, std::string_view text) {
    return element && platform::text::equalNoCase(element->GetName(), text);
}

namespace fw {
void registerClassRegistry() {
    RegisterElementClass(TVamirClass::staticClass());
    RegisterElementClass(TVamirClassProperty::staticClass());
}
}  // namespace fw
