#pragma once
// The property protocol: published properties read and written as text by
// index or by name, and the property containers TProperty,
// TInstanceProperties, TProperties and TDynamicProperties.
//
// Text forms: integers in decimal; a character as itself; an enumeration
// value by its name ("True"/"False" for Booleans); a set as its bit mask in
// decimal; floats in the general form with the locale's decimal separator
// ("1,5"; both "." and "," are read); strings as they are; an object as its
// decimal handle (0 for none: only a handle of a live object of the
// property's class is taken back); an event as "code;data" handles.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/E_type.h"
#include "framework/Elements.h"

// --- Published-property functions -----------------------------------------------------

std::string GetPropAsString(TPersistent* object, const fw::PropInfo& prop);
// Answers whether the value was written: false without an object, for a
// property without a write accessor, for text the property does not take
// (an unknown enumeration name, a handle of no live object of the class), and
// when the write failed (after the error box "Error filling property ...").
bool SetPropFromString(TPersistent* object, const fw::PropInfo& prop, std::string_view text);
int GetPropCount(TPersistent* object);
std::string GetPropName(TPersistent* object, int index);
TTypeKind GetPropKindByIndex(TPersistent* object, int index);
std::string GetPropAsStringByIndex(TPersistent* object, int index);
bool SetPropFromStringByIndex(TPersistent* object, int index, std::string_view text);
// Letters a to z folded, other characters exact; -1 when absent.
int IndexOfProp(TPersistent* object, std::string_view name);
std::string GetPropByName(TPersistent* object, std::string_view name);
bool SetPropByName(TPersistent* object, std::string_view name, std::string_view text);
TPersistent* GetObjectPropByName(TPersistent* object, std::string_view name);
bool SetObjectPropByName(TPersistent* object, std::string_view name, TPersistent* value);

inline int IndexOfProp(TPersistent& object, std::string_view name) { return IndexOfProp(&object, name); }
inline std::string GetPropByName(TPersistent& object, std::string_view name) { return GetPropByName(&object, name); }
inline bool SetPropByName(TPersistent& object, std::string_view name, std::string_view text) {
    return SetPropByName(&object, name, text);
}

// --- Containers --------------------------------------------------------------------------------

// One published property of one object.
class TProperty : public TNameElement {
    FP_CLASS(TProperty, TNameElement)
public:
    TProperty() = default;
    TProperty(TPersistent* instance, const fw::PropInfo* descriptor);

    TPersistent* Instance() const { return instance_.get(); }
    void SetInstance(TPersistent* instance) { instance_ = instance; }
    // The descriptor when it belongs to the live instance's class; else null.
    const fw::PropInfo* Descriptor() const;
    int GetPropIndex() const { return propIndex_; }
    // Selects the instance's property at the index.
    void SetPropIndex(int index);

    bool IsStored() const;
    int TypeKind() const;
    std::int32_t PropLongInt() const;
    std::string GetPropString() const;
    bool SetPropString(const std::string& text);

private:
    fw::Weak<TPersistent> instance_;
    const fw::PropInfo* descriptor_ = nullptr;
    int propIndex_ = -1;
};

// The published properties of one bound object, one of them selected.
class TInstanceProperties : public TPropertyList {
    FP_CLASS(TInstanceProperties, TPropertyList)
public:
    TInstanceProperties();
    ~TInstanceProperties() override;

    TPersistent* GetInstance() const { return instance_.get(); }
    void SetInstance(TPersistent* instance);
    int PropCount() const;
    TProperty* ActualProperty() const { return actual_.get(); }
    std::string InstClassName() const;
    std::string GetPropName() const;
    void SetPropName(const std::string& name);
    int GetPropIndex() const;
    void SetPropIndex(int index);
    std::string GetPropString() const;
    void SetPropString(const std::string& text);
    int PropKind() const;
    void SetIsList(bool list);

    // The list's own published properties first, then the bound object's.
    std::string GetPropertyValue(std::string_view name) override;
    bool SetPropertyValue(std::string_view name, std::string_view text) override;

private:
    int IndexInInstance(std::string_view name) const;

    fw::Weak<TPersistent> instance_;
    const fw::ClassInfo* class_ = nullptr;
    std::unique_ptr<TProperty> actual_;
};

class TProperties : public TOwnerEntity {
    FP_CLASS(TProperties, TOwnerEntity)
};

// An entity whose properties are its members (typed value elements named
// after the properties); writing an absent property adds it.
class TDynamicProperties : public TProperties {
    FP_CLASS(TDynamicProperties, TProperties)
public:
    bool HasProperty(std::string_view name) override;
    std::string GetPropertyValue(std::string_view name) override;
    bool SetPropertyValue(std::string_view name, std::string_view text) override;
    std::int32_t GetPropertyInt(std::string_view name) override;
    bool SetPropertyInt(std::string_view name, std::int32_t value) override;
    bool GetPropertyBool(std::string_view name) override;
    bool SetPropertyBool(std::string_view name, bool value) override;

private:
    TTypeElement* Find(std::string_view name);
};

namespace fw {
void registerPropertyContainers();
}  // namespace fw
