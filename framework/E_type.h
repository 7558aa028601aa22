#pragma once
// Typed value elements: small named elements carrying one Boolean, character,
// byte, float, string, integer or number, readable and writable as any of the
// other types; integer lists; string lists used as ordered name/value lists
// (with their text files); and the property list that turns property names
// into the values of one element.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Elements.h"

// The value type of a typed element (published as `Typ`; the value names are
// "_Boolean" ... "_Other").
enum class TType : std::uint8_t { Boolean, Char, Byte, Float, String, Integer, Pointer, Other };
FP_ENUM(TType, "TType", "_Boolean", "_Char", "_Byte", "_Float", "_String", "_Integer", "_Pointer", "_Other")

// A plain list of text lines (the platform's string list) where an object is
// needed, e.g. as the value of a published property.
class TStrings : public TPersistent {
    FP_CLASS(TStrings, TPersistent)
public:
    TStrings() = default;
    explicit TStrings(std::vector<std::string> lines) : Lines(std::move(lines)) {}
    std::vector<std::string> Lines;
};

class TTypeElement : public TOwnerElement {
    FP_CLASS(TTypeElement, TOwnerElement)
public:
    TTypeElement() = default;
    explicit TTypeElement(std::string name) : TOwnerElement(std::move(name)) {}

    virtual TType GetTyp() const { return TType::Other; }
    virtual std::string GetTypeAsString() const { return {}; }
    virtual std::uint8_t GetAsByte() const { return 0; }
    virtual void SetAsByte(std::uint8_t) {}
    virtual std::int32_t GetAsInteger() const { return 0; }
    virtual void SetAsInteger(std::int32_t) {}
    virtual char GetAsChar() const { return '\0'; }
    virtual void SetAsChar(char) {}
    virtual std::string GetAsString() const { return {}; }
    virtual void SetAsString(const std::string&) {}
    virtual double GetAsFloat() const { return 0; }
    virtual void SetAsFloat(double) {}
    virtual bool GetAsBoolean() const { return false; }
    virtual void SetAsBoolean(bool) {}
    virtual std::int64_t GetAsPointer() const { return 0; }
    virtual void SetAsPointer(std::int64_t) {}
    // Name with the letters a to z upper-cased.
    virtual std::string GetUpperName() const;
    // A new element of the same class with the same value and Name; null here.
    virtual TTypeElement* CreateCopy() const { return nullptr; }
};

class TBooleanElement : public TTypeElement {
    FP_CLASS(TBooleanElement, TTypeElement)
public:
    TBooleanElement() = default;
    explicit TBooleanElement(bool value) : value_(value) {}

    TType GetTyp() const override { return TType::Boolean; }
    std::string GetTypeAsString() const override { return "boolean"; }
    std::string GetAsString() const override;
    void SetAsString(const std::string& text) override;
    std::int32_t GetAsInteger() const override { return value_ ? 1 : 0; }
    void SetAsInteger(std::int32_t value) override { value_ = value != 0; }
    bool GetAsBoolean() const override { return value_; }
    void SetAsBoolean(bool value) override { value_ = value; }
    TTypeElement* CreateCopy() const override;

    bool Value() const { return value_; }
    void SetValue(bool value) { value_ = value; }

private:
    bool value_ = false;
};

// One 8-bit character (Windows-1250); texts are UTF-8.
class TCharElement : public TTypeElement {
    FP_CLASS(TCharElement, TTypeElement)
public:
    TCharElement() = default;
    explicit TCharElement(char value) : value_(value) {}

    TType GetTyp() const override { return TType::Char; }
    std::string GetTypeAsString() const override { return "char"; }
    std::string GetAsString() const override;
    void SetAsString(const std::string& text) override;
    std::int32_t GetAsInteger() const override { return static_cast<unsigned char>(value_); }
    void SetAsInteger(std::int32_t value) override;
    std::uint8_t GetAsByte() const override { return static_cast<std::uint8_t>(value_); }
    void SetAsByte(std::uint8_t value) override { value_ = static_cast<char>(value); }
    char GetAsChar() const override { return value_; }
    void SetAsChar(char value) override { value_ = value; }
    TTypeElement* CreateCopy() const override;

    char Value() const { return value_; }
    void SetValue(char value) { value_ = value; }

private:
    char value_ = '\0';
};

class TByteElement : public TTypeElement {
    FP_CLASS(TByteElement, TTypeElement)
public:
    TByteElement() = default;
    explicit TByteElement(std::uint8_t value) : value_(value) {}

    TType GetTyp() const override { return TType::Byte; }
    std::string GetTypeAsString() const override { return "byte"; }
    std::string GetAsString() const override { return std::to_string(value_); }
    void SetAsString(const std::string& text) override;
    std::int32_t GetAsInteger() const override { return value_; }
    void SetAsInteger(std::int32_t value) override { value_ = static_cast<std::uint8_t>(value); }
    std::uint8_t GetAsByte() const override { return value_; }
    void SetAsByte(std::uint8_t value) override { value_ = value; }
    char GetAsChar() const override { return static_cast<char>(value_); }
    void SetAsChar(char value) override { value_ = static_cast<std::uint8_t>(value); }
    double GetAsFloat() const override { return value_; }
    void SetAsFloat(double value) override;
    bool GetAsBoolean() const override { return value_ != 0; }
    void SetAsBoolean(bool value) override { value_ = value ? 1 : 0; }
    TTypeElement* CreateCopy() const override;

    std::uint8_t Value() const { return value_; }
    void SetValue(std::uint8_t value) { value_ = value; }

private:
    std::uint8_t value_ = 0;
};

class TFloatElement : public TTypeElement {
    FP_CLASS(TFloatElement, TTypeElement)
public:
    TFloatElement() = default;
    explicit TFloatElement(double value) : value_(value) {}

    TType GetTyp() const override { return TType::Float; }
    std::string GetTypeAsString() const override { return "float"; }
    // The fixed scientific form " 1.50000000000000E+0000" (23 characters).
    std::string GetAsString() const override;
    // Only a text that is wholly a number with "." as the decimal separator.
    void SetAsString(const std::string& text) override;
    std::int32_t GetAsInteger() const override;
    void SetAsInteger(std::int32_t value) override { value_ = value; }
    double GetAsFloat() const override { return value_; }
    void SetAsFloat(double value) override { value_ = value; }
    TTypeElement* CreateCopy() const override;

    double Value() const { return value_; }
    void SetValue(double value) { value_ = value; }

private:
    double value_ = 0;
};

class TIntegerListElement;

class TStringElement : public TTypeElement {
    FP_CLASS(TStringElement, TTypeElement)
public:
    TStringElement() = default;
    explicit TStringElement(std::string value) : value_(std::move(value)) {}
    static TStringElement* CreateNamed(const std::string& name, const std::string& value);
    // From "name=value" (NameIsValue).
    static TStringElement* CreateFromNameValue(const std::string& text);

    TType GetTyp() const override { return TType::String; }
    std::string GetTypeAsString() const override { return "string"; }
    std::string GetAsString() const override { return value_; }
    void SetAsString(const std::string& text) override { value_ = text; }
    std::int32_t GetAsInteger() const override;
    void SetAsInteger(std::int32_t value) override { value_ = std::to_string(value); }
    double GetAsFloat() const override;
    void SetAsFloat(double value) override;
    bool GetAsBoolean() const override;
    void SetAsBoolean(bool value) override { value_ = value ? "TRUE" : "FALSE"; }
    TTypeElement* CreateCopy() const override;

    // Name + "=" + value; written, splits at the first "=".
    std::string GetNameIsValue() const;
    void SetNameIsValue(const std::string& text);
    // Every integer of the text, in a new list; null when there is none.
    TIntegerListElement* ToIntegerList() const;
    // The text as an integer, and whether the whole text was one.
    std::int32_t AsIntegerChecked(bool& ok) const;

    const std::string& Value() const { return value_; }
    void SetValue(const std::string& value) { value_ = value; }

private:
    std::string value_;
};

// A string element whose value is a file-system path.
class TPathElement : public TStringElement {
    FP_CLASS(TPathElement, TStringElement)
public:
    using TStringElement::TStringElement;
};

class TIntegerElement : public TTypeElement {
    FP_CLASS(TIntegerElement, TTypeElement)
public:
    TIntegerElement() = default;
    explicit TIntegerElement(std::int32_t value) : value_(value) {}

    TType GetTyp() const override { return TType::Integer; }
    std::string GetTypeAsString() const override { return "integer"; }
    std::string GetAsString() const override { return std::to_string(value_); }
    void SetAsString(const std::string& text) override;
    std::int32_t GetAsInteger() const override { return value_; }
    void SetAsInteger(std::int32_t value) override { value_ = value; }
    std::uint8_t GetAsByte() const override { return static_cast<std::uint8_t>(value_); }
    void SetAsByte(std::uint8_t value) override { value_ = value; }
    double GetAsFloat() const override { return value_; }
    void SetAsFloat(double value) override;
    bool GetAsBoolean() const override { return value_ != 0; }
    void SetAsBoolean(bool value) override { value_ = value ? 1 : 0; }
    std::int64_t GetAsPointer() const override { return value_; }
    void SetAsPointer(std::int64_t value) override { value_ = static_cast<std::int32_t>(value); }
    TTypeElement* CreateCopy() const override;

    std::int32_t Value() const { return value_; }
    void SetValue(std::int32_t value) { value_ = value; }

private:
    std::int32_t value_ = 0;
};

// A reference-sized number, kept and never dereferenced.
class TPointerElement : public TTypeElement {
    FP_CLASS(TPointerElement, TTypeElement)
public:
    TPointerElement() = default;
    explicit TPointerElement(std::int64_t value) : value_(value) {}

    TType GetTyp() const override { return TType::Pointer; }
    std::string GetTypeAsString() const override { return "pointer"; }
    std::string GetAsString() const override { return std::to_string(value_); }
    void SetAsString(const std::string& text) override;
    std::int32_t GetAsInteger() const override { return static_cast<std::int32_t>(value_); }
    void SetAsInteger(std::int32_t value) override { value_ = value; }
    std::int64_t GetAsPointer() const override { return value_; }
    void SetAsPointer(std::int64_t value) override { value_ = value; }
    TTypeElement* CreateCopy() const override;

    std::int64_t Value() const { return value_; }
    void SetValue(std::int64_t value) { value_ = value; }

private:
    std::int64_t value_ = 0;
};

class TIntegerListElement : public TOwnerEntity {
    FP_CLASS(TIntegerListElement, TOwnerEntity)
public:
    bool Sorted = false;
    bool Duplicates = false;

    std::int32_t GetValue(int index);
    bool Contains(std::int32_t value);
    void Add(std::int32_t value);
    // Adds each piece between "," that is an integer.
    void AddCommaText(std::string_view text);
};

class TStringListElement : public TOwnerEntity {
    FP_CLASS(TStringListElement, TOwnerEntity)
public:
    static TStringListElement* CreateFromStrings(const std::vector<std::string>& lines);

    std::string GetValueAt(int index);
    void SetValueAt(int index, const std::string& text);
    std::string GetNameAt(int index);
    void SetNameAt(int index, const std::string& name);
    std::string GetUpperNameAt(int index);
    TStringElement* StringItem(int index);

    // The first member whose name equals the name with the letters a to z folded.
    TStringElement* FindByName(std::string_view name) override;
    std::string ValueByName(std::string_view name);
    std::int32_t IntegerByName(std::string_view name);
    void SetValueByName(std::string_view name, const std::string& text);

    void NextValue(const std::string& text);
    TStringElement* AddNameValue(const std::string& name, const std::string& text);
    void NextName(const std::string& text);
    void NextNameIsValue(const std::string& text);
    void NextStringList(const std::vector<std::string>& lines);

    // Windows-1250 text, one "name=value" line per member, CR LF; the file
    // name may be a Windows path (platform::fs::toNative).  Loading
    // appends to the members; a missing file loads nothing.  Saving replaces
    // the file (a failed save leaves the old file as it was).  Both raise
    // std::runtime_error naming the file when it cannot be read or written.
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName);

    std::vector<std::string> ValuesToStrings();
    void SplitNameValues();

    // Published properties first, then the members.
    std::string GetPropertyValue(std::string_view name) override;
    bool SetPropertyValue(std::string_view name, std::string_view text) override;

private:
    void NextStringListObject(TStrings* lines);
};

// Member names are property names ("-" in front negates the value).
class TPropertyList : public TStringListElement {
    FP_CLASS(TPropertyList, TStringListElement)
public:
    std::string Delimiter;

    std::string GetCatenation();
    // Fills every member's value from the element's property of that name.
    void SetElement(TElement* element);
};

namespace fw {
void registerTypeElements();
}  // namespace fw
