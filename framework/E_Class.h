#pragma once
// The class registry: every element class is registered by name at start-up;
// model files, scripts, menus and the explorer create objects and look
// classes up by name through it.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "framework/Elements.h"

// Raised by GetClass / GetElementClass for a name that is not registered.
class EClassNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace fw {
// One property value in transit between two objects (clone, model files).
struct RawValue {
    TTypeKind kind = tkUnknown;
    std::int64_t ordinal = 0;      // integer, char, enumeration, set, 64-bit integer
    double real = 0;               // float
    std::string text;              // strings
    TPersistent* object = nullptr; // class reference
    TMethod method;                // event
};
}  // namespace fw

class TVamirClassProperty;

// One registry entry: a class and its published properties.
class TVamirClass : public TOwnerEntity {
    FP_CLASS(TVamirClass, TOwnerEntity)
public:
    TVamirClass() = default;
    explicit TVamirClass(TElementClass cls) { SetElementClass(cls); }

    TElementClass ElementClass() const { return class_; }
    // Binds the class (null allowed) and names the entry after it.
    void SetElementClass(TElementClass cls);

    std::string ElementClassName() const;
    std::string AncestorClassName() const;
    int PropCount() const;

    virtual bool IsPropStored(int index);
    // Frees the members, then adds one TVamirClassProperty per property.
    virtual void ListProperties();
    // Locale-aware case-insensitive search; -1 when absent.
    virtual int FindPropIndex(std::string_view name);

    // No bounds check: 0 .. PropCount() - 1.
    const std::string& PropName(int index) const { return PropInfo(index).name; }
    TTypeKind PropTypeKind(int index) const { return PropInfo(index).kind(); }
    const fw::PropInfo& PropInfo(int index) const { return class_->prop(index); }
    bool IsPropNotReadWrite(int index) const;
    // The class of a class-typed property, null for other kinds.
    TElementClass PropClass(int index) const;

private:
    TElementClass class_ = nullptr;
};

// A member of a registry entry standing for one published property (or, in a
// class definition read from a model file, for a property the class has lost).
class TVamirClassProperty : public TNameElement {
    FP_CLASS(TVamirClassProperty, TNameElement)
public:
    TVamirClassProperty() = default;
    TVamirClassProperty(const fw::PropInfo* descriptor, int index);

    const fw::PropInfo* Descriptor() const { return descriptor_; }
    void SetDescriptor(const fw::PropInfo* descriptor) { descriptor_ = descriptor; }
    int PropIndex = -1;
    bool LostProperty = false;
    std::uint8_t LostTypeKind = tkUnknown;
    int TypeKind() const;

private:
    const fw::PropInfo* descriptor_ = nullptr;
};

// An entry bound to one object: reads, writes and copies its properties.
class TVamirInstance : public TVamirClass {
    FP_CLASS(TVamirInstance, TVamirClass)
public:
    TVamirInstance() = default;
    explicit TVamirInstance(TPersistent* instance) { SetInstance(instance); }

    TPersistent* Instance() const { return instance_.get(); }
    void SetInstance(TPersistent* instance);

    bool IsPropStored(int index) override;
    // Moves one value between the instance and the holder, by kind; false
    // when nothing was moved.  SetRawPropValue raises fw::PropertyError for a
    // value the property does not take (a reference of another class).
    bool GetRawPropValue(int index, fw::RawValue& value);
    bool SetRawPropValue(int index, const fw::RawValue& value);
    // A new object of the instance's class with the stored readable and
    // writable properties copied (references shared); null without an instance.
    TPersistent* CloneInstance();

private:
    fw::Weak<TPersistent> instance_;
};

// The registry: entries sorted by class name (locale-aware, case-insensitive),
// IDs 0, 1, 2 ... in registration order.
class TVamirClasses : public TOwnerEntity {
    FP_CLASS(TVamirClasses, TOwnerEntity)
public:
    TVamirClasses() = default;
    ~TVamirClasses() override;

    bool ShowProperties = false;
    bool SortByName = true;  // accepted and ignored: always sorted

    virtual void AddEntry(TVamirClass* entry);
    virtual TVamirClass* Register(TElementClass cls);
    virtual TVamirClass* FindEntry(std::string_view name);
    virtual TElementClass FindClass(std::string_view name);
    virtual TElementClass GetClass(std::string_view name);

    TVamirClass* CurrentEntry() const { return current_.get(); }
    TVamirClass* Entry(int index) const { return static_cast<TVamirClass*>(Member(static_cast<std::size_t>(index))); }
    int NextID() const { return nextID_; }

private:
    // Found index or -1; insert position or -1 (append).
    void Search(std::string_view name, int& found, int& position);
    void Insert(TVamirClass* entry);

    fw::Weak<TVamirClass> current_;
    int nextID_ = 0;
};

// --- Program-wide entry points --------------------------------------------------------

// The global registry (null until the first registration).
TVamirClasses* VamirClasses();
// Creates the global registry on first use, then registers the class.
void RegisterElementClass(const fw::ClassInfo& cls);
TElementClass FindElementClass(std::string_view name);
// Raises EClassNotFound ("Vamir nenašel třídu " + name).
TElementClass GetElementClass(std::string_view name);
// The class of the name, else of "T" + name; a new element of it, or null
// after the error box "Neregistrovaný element: T<name>".
TElement* CreateElementByClassName(std::string_view name);
// A new element of the element's class with its stored properties copied.
TElement* CloneElement(TElement* element);
// The element's Name equals the text (locale-aware, case-insensitive).
bool ElementNameIs(TElement* element, std::string_view text);

namespace fw {
void registerClassRegistry();
}  // namespace fw
