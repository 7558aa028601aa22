/*
 * Holds single values and lists of them as named elements, and converts between each value's own
 * type and the text, integer, float and Boolean views the properties offer. Several setters keep
 * the old value when the input does not fit, without telling the caller, so code that must know
 * has to check first. String lists are filled from "name=value" lines, given directly or read from
 * a file, and then answer property reads and writes by member name. A property list uses its
 * members' names to pull values out of another element and joins them into one text.
 */
#include "framework/E_type.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "framework/CtiRadek.h"
#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/StrHelpers.h"
#include "platform/fs/fs.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"

namespace {

// A text that is wholly a 32-bit integer (blanks around allowed).
std::optional<std::int32_t> wholeInt32(std::string_view text) {
    // Parsed in 64 bits first, so that "2147483648" is seen to be out of range and refused instead
    // of wrapping to a negative number.
    auto value = platform::text::textToInt(text);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

// A float truncated toward zero; nothing for values without an integer part
// that fits (NaN, infinities, beyond 64 bits).
std::optional<std::int64_t> truncated(double value) {
    // Casting a double that does not fit the integer type is undefined. 9.2e18 lies just below the
    // 64-bit limit of about 9.223e18, so whatever passes can be cast; -2.7 becomes -2.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(value));
}

std::string asciiUpper(std::string_view text) { return platform::text::asciiUpper(text); }

std::string charText(char c) {
    // char may be signed, in which case bytes from 0x80 up would compare as negative and be taken
    // for ASCII.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) return std::string(1, c);
    try {
        return platform::text::from1250(std::string_view(&c, 1));
    } catch (const platform::text::TextError&) {
        // A byte the conversion refuses shows as an empty text, so reading the property does not
        // throw for it.
        return {};
    }
}

// Gives a fresh copy the source's own name and hands it back with its concrete type. The
// CreateCopy methods pass only the value to the constructor, so without this step a copy would be
// nameless. The copy belongs to the caller.
template <class T>
T* withName(T* element, const TElement& source) {
    if (auto* named = dynamic_cast<const TNameElement*>(&source)) element->SetName(std::string(named->OwnName()));
    return element;
}

}  // namespace

// --- TStrings, TTypeElement ---------------------------------------------------------------

FP_DEFINE_CLASS(TStrings)

FP_DEFINE_CLASS(TTypeElement,
    fw::ro<&Self::GetTyp>("Typ").notStored(),
    fw::ro<&Self::GetTypeAsString>("TypeAsString").notStored(),
    fw::prop<&Self::GetAsByte, &Self::SetAsByte>("AsByte").notStored(),
    fw::prop<&Self::GetAsInteger, &Self::SetAsInteger>("AsInteger").notStored(),
    fw::prop<&Self::GetAsChar, &Self::SetAsChar>("AsChar").notStored(),
    fw::prop<&Self::GetAsString, &Self::SetAsString>("AsString").notStored(),
    fw::prop<&Self::GetAsFloat, &Self::SetAsFloat>("AsFloat").notStored(),
    fw::prop<&Self::GetAsBoolean, &Self::SetAsBoolean>("AsBoolean").notStored(),
    fw::prop<&Self::GetAsString, &Self::SetAsString>("Text").notStored(),
    fw::ro<&Self::GetUpperName>("UpperName").notStored())

std::string TTypeElement::GetUpperName() const { return asciiUpper(GetName()); }

// --- TBooleanElement --------------------------------------------------------------------------

FP_DEFINE_CLASS(TBooleanElement, fw::prop<&Self::Value, &Self::SetValue>("Value"))

std::string TBooleanElement::GetAsString() const { return value_ ? "true" : "false"; }

void TBooleanElement::SetAsString(const std::string& text) {
    // The match is exact and in lower case: "True" or "1" leaves the value as it was. GetAsString
    // writes the same two words, so its output can be read back.
    if (text == "true")
        value_ = true;
    else if (text == "false")
        value_ = false;
}

TTypeElement* TBooleanElement::CreateCopy() const { return withName(new TBooleanElement(value_), *this); }

// --- TCharElement --------------------------------------------------------------------------------

FP_DEFINE_CLASS(TCharElement, fw::prop<&Self::Value, &Self::SetValue>("Value"))

std::string TCharElement::GetAsString() const { return charText(value_); }

void TCharElement::SetAsString(const std::string& text) {
    if (text.empty()) return;
    // ASCII characters are the same byte in both encodings and need no conversion.
    if (static_cast<unsigned char>(text[0]) < 0x80) {
        value_ = text[0];
        return;
    }
    try {
        // Takes the first whole character, which may span several bytes, and converts it to its
        // single code page 1250 byte. When that fails the old value stays, and the empty handler
        // below keeps the error from the caller.
        std::string byte = platform::text::to1250(platform::text::substr(text, 0, 1));
        if (byte.size() == 1) value_ = byte[0];
    } catch (const platform::text::TextError&) {
    }
}

void TCharElement::SetAsInteger(std::int32_t value) {
    // 0 and values outside one byte are ignored, not wrapped. The step through unsigned char
    // stores 128 to 255 as the same bit pattern whether char is signed or not.
    if (value >= 1 && value <= 255) value_ = static_cast<char>(static_cast<unsigned char>(value));
}

TTypeElement* TCharElement::CreateCopy() const { return withName(new TCharElement(value_), *this); }

// --- TByteElement ----------------------------------------------------------------------------------

FP_DEFINE_CLASS(TByteElement, fw::prop<&Self::Value, &Self::SetValue>("Value"))

void TByteElement::SetAsString(const std::string& text) {
    // Only the low eight bits are kept: "300" stores 44 and "-1" stores 255. Text that is no
    // integer leaves the value alone.
    if (auto value = platform::text::textToInt(text)) value_ = static_cast<std::uint8_t>(*value);
}

void TByteElement::SetAsFloat(double value) {
    // The fraction goes first and the low eight bits are kept after that: 300.9 becomes 300 and is
    // stored as 44.
    if (auto whole = truncated(value)) value_ = static_cast<std::uint8_t>(*whole);
}

TTypeElement* TByteElement::CreateCopy() const { return withName(new TByteElement(value_), *this); }

// --- TFloatElement -----------------------------------------------------------------------------------

FP_DEFINE_CLASS(TFloatElement, fw::prop<&Self::Value, &Self::SetValue>("Value"))

std::string TFloatElement::GetAsString() const {
    if (!std::isfinite(value_)) {
        std::string text = std::isnan(value_) ? "Nan" : value_ > 0 ? "+Inf" : "-Inf";
        // Padded on the left to 23 characters, the width of the finite form below: sign or blank,
        // one digit, separator, 14 digits, "E", exponent sign and four exponent digits.
        return std::string(23 - text.size(), ' ') + text;
    }
    char buffer[48];
    // At most 22 characters come out, as a double's exponent has no more than three digits, so the
    // buffer has room to spare.
    std::snprintf(buffer, sizeof buffer, "%.14E", value_);
    std::string text(buffer);
    // The exponent with four digits, a blank in place of a plus sign.
    const auto e = text.find('E');
    const std::string mantissa = text.substr(0, e);
    const char expSign = text[e + 1];
    std::string expDigits = text.substr(e + 2);
    // printf writes at least two exponent digits, and zeros in front bring them to four: 1.5 gives
    // " 1.50000000000000E+0000" and -0.25 gives "-2.50000000000000E-0001".
    if (expDigits.size() < 4) expDigits.insert(0, 4 - expDigits.size(), '0');
    return (mantissa[0] == '-' ? "" : " ") + mantissa + "E" + expSign + expDigits;
}

void TFloatElement::SetAsString(const std::string& text) {
    // A comma is refused before parsing, so "1,5" keeps the old value here. TStringElement reads
    // its text through the dot-or-comma helpers instead.
    if (text.find(',') != std::string::npos) return;
    if (auto value = platform::text::textToFloat(text)) value_ = *value;
}

std::int32_t TFloatElement::GetAsInteger() const {
    // Finite values beyond 32 bits stop at the nearer limit, so 3e9 gives 2147483647. NaN,
    // infinities and magnitudes from 9.2e18 up have no truncated form and give 0.
    auto whole = truncated(value_);
    if (!whole) return 0;
    if (*whole > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (*whole < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(*whole);
}

TTypeElement* TFloatElement::CreateCopy() const { return withName(new TFloatElement(value_), *this); }

// --- TStringElement ------------------------------------------------------------------------------------

FP_DEFINE_CLASS(TStringElement,
    fw::prop<&Self::Value, &Self::SetValue>("Value"),
    fw::prop<&Self::GetNameIsValue, &Self::SetNameIsValue>("NameIsValue").notStored())

TStringElement* TStringElement::CreateNamed(const std::string& name, const std::string& value) {
    // The element has no owner yet. The caller must add it to a list, as AddNameValue does, or
    // delete it.
    auto* element = new TStringElement(value);
    element->SetName(name);
    return element;
}

TStringElement* TStringElement::CreateFromNameValue(const std::string& text) {
    auto* element = new TStringElement;
    element->SetNameIsValue(text);
    return element;
}

// The whole text must be a number: "12abc" gives 0, not 12. AsIntegerChecked tells such a 0 from a
// real one.
std::int32_t TStringElement::GetAsInteger() const { return wholeInt32(value_).value_or(0); }

double TStringElement::GetAsFloat() const { return StrToFloatDotOrComma(value_); }

void TStringElement::SetAsFloat(double value) { value_ = platform::text::floatToText(value); }

bool TStringElement::GetAsBoolean() const {
    // Numeric text counts as true when it is not zero, so "2" is true and "0" false. Otherwise
    // only "TRUE" and the Czech "ANO", in any case of letters, are true.
    if (IsFloatDotOrComma(value_)) return StrToFloatDotOrComma(value_) != 0;
    const std::string upper = asciiUpper(value_);
    return upper == "TRUE" || upper == "ANO";
}

TTypeElement* TStringElement::CreateCopy() const { return withName(new TStringElement(value_), *this); }

std::string TStringElement::GetNameIsValue() const { return GetName() + "=" + value_; }

void TStringElement::SetNameIsValue(const std::string& text) {
    std::string name;
    std::string value;
    SplitNameValue(text, name, value);
    // A text without a name changes nothing, neither name nor value.
    if (name.empty()) return;
    if (!value.empty()) {
        SetName(name);
        value_ = value;
    } else {
        // With no value part the text is taken as the value and the present name stays: "abc" sets
        // the value to "abc", while "size=10" sets the name "size" and the value "10".
        value_ = name;
    }
}

// Reads the value as a row of integers. The list is made when the first number arrives, so a text
// without one gives null and callers must check for it; a list that is returned belongs to the
// caller.
TIntegerListElement* TStringElement::ToIntegerList() const {
    TCtiRadekClass line(value_);
    TIntegerListElement* list = nullptr;
    while (true) {
        const std::int32_t value = line.ReadLongint();
        // The end is tested after the read, because the read is what runs into it. The number
        // returned by that last read is not added.
        if (line.Eof()) break;
        if (!list) list = new TIntegerListElement;
        list->Add(value);
    }
    return list;
}

std::int32_t TStringElement::AsIntegerChecked(bool& ok) const {
    auto value = wholeInt32(value_);
    // Lets the caller tell a stored "0" from text that is no 32-bit integer; both return 0.
    ok = value.has_value();
    return value.value_or(0);
}

FP_DEFINE_CLASS(TPathElement)

// --- TIntegerElement, TPointerElement ------------------------------------------------------------------

FP_DEFINE_CLASS(TIntegerElement, fw::prop<&Self::Value, &Self::SetValue>("Value"))

void TIntegerElement::SetAsString(const std::string& text) {
    if (auto value = wholeInt32(text)) value_ = *value;
}

void TIntegerElement::SetAsFloat(double value) {
    auto whole = truncated(value);
    // Out-of-range values are dropped and the old value kept, unlike TFloatElement::GetAsInteger,
    // which stops at the limits.
    if (whole && *whole >= std::numeric_limits<std::int32_t>::min() &&
        *whole <= std::numeric_limits<std::int32_t>::max())
        value_ = static_cast<std::int32_t>(*whole);
}

TTypeElement* TIntegerElement::CreateCopy() const { return withName(new TIntegerElement(value_), *this); }

FP_DEFINE_CLASS(TPointerElement, fw::prop<&Self::Value, &Self::SetValue>("Value"))

void TPointerElement::SetAsString(const std::string& text) { value_ = ValToInt(text); }

TTypeElement* TPointerElement::CreateCopy() const { return withName(new TPointerElement(value_), *this); }

// --- TIntegerListElement ----------------------------------------------------------------------------------

FP_DEFINE_CLASS(TIntegerListElement)

std::int32_t TIntegerListElement::GetValue(int index) {
    auto* member = dynamic_cast<TTypeElement*>(GetItem(index));
    // A member without a typed value reads as 0, the same as a stored 0.
    return member ? member->GetAsInteger() : 0;
}

bool TIntegerListElement::Contains(std::int32_t value) {
    for (TElement* member : Members()) {
        auto* typed = dynamic_cast<TTypeElement*>(member);
        if (typed && typed->GetAsInteger() == value) return true;
    }
    return false;
}

// Appends, or keeps ascending order when Sorted is set. Duplicates matters only in the sorted
// case; an unsorted list takes repeats whatever it says. Setting Sorted later does not reorder
// members already there, and the search below relies on their being in order.
void TIntegerListElement::Add(std::int32_t value) {
    if (!Sorted) {
        AddElement(new TIntegerElement(value));
        return;
    }
    if (!Duplicates && Contains(value)) return;
    const auto& members = Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        auto* typed = dynamic_cast<TTypeElement*>(members[i]);
        // Stops at the first greater member, so equal values keep their order of arrival: adding 3
        // to 1, 3, 5 inserts at index 2, before the 5.
        if (typed && typed->GetAsInteger() > value) {
            InsertElement(static_cast<int>(i), new TIntegerElement(value));
            // Leaves at once, since the insertion changes the very list being walked.
            return;
        }
    }
    AddElement(new TIntegerElement(value));
}

void TIntegerListElement::AddCommaText(std::string_view text) {
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        const auto piece = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // Pieces that are not 32-bit integers are skipped without stopping the rest: "4, x,7" adds
        // 4 and 7.
        if (auto value = wholeInt32(platform::text::trim(piece))) Add(*value);
        // Checked after the piece is added, so the part behind the last comma, or a text with no
        // comma, is still taken.
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}

// --- TStringListElement --------------------------------------------------------------------------------------

FP_DEFINE_CLASS(TStringListElement,
    fw::wo<&Self::NextValue>("NextValue").notStored(),
    fw::wo<&Self::NextName>("NextName").notStored(),
    fw::wo<&Self::NextNameIsValue>("NextNameIsValue").notStored(),
    fw::wo<&Self::NextStringListObject>("NextStringList").notStored(),
    fw::wo<&Self::LoadFromFile>("LoadFromFile").notStored(),
    fw::wo<&Self::SaveToFile>("SaveToFile").notStored())

TStringListElement* TStringListElement::CreateFromStrings(const std::vector<std::string>& lines) {
    auto* list = new TStringListElement;
    list->NextStringList(lines);
    return list;
}

TStringElement* TStringListElement::StringItem(int index) { return dynamic_cast<TStringElement*>(GetItem(index)); }

std::string TStringListElement::GetValueAt(int index) {
    auto* member = dynamic_cast<TTypeElement*>(GetItem(index));
    // An absent or untyped member reads as empty text, so callers cannot tell it from a member
    // whose text is empty.
    return member ? member->GetAsString() : std::string();
}

void TStringListElement::SetValueAt(int index, const std::string& text) {
    if (auto* member = dynamic_cast<TTypeElement*>(GetItem(index))) member->SetAsString(text);
}

std::string TStringListElement::GetNameAt(int index) {
    TElement* member = GetItem(index);
    return member ? member->GetName() : std::string();
}

void TStringListElement::SetNameAt(int index, const std::string& name) {
    if (TElement* member = GetItem(index)) member->SetName(name);
}

std::string TStringListElement::GetUpperNameAt(int index) { return asciiUpper(GetNameAt(index)); }

// Returns the first match in list order; later members of the same name are never reached. Members
// that are not string elements are passed over even when their name fits. The result still belongs
// to the list.
TStringElement* TStringListElement::FindByName(std::string_view name) {
    for (TElement* member : Members()) {
        auto* item = dynamic_cast<TStringElement*>(member);
        if (item && fw::propNameEquals(item->GetName(), name)) return item;
    }
    return nullptr;
}

std::string TStringListElement::ValueByName(std::string_view name) {
    TStringElement* item = FindByName(name);
    return item ? item->Value() : std::string();
}

std::int32_t TStringListElement::IntegerByName(std::string_view name) {
    TStringElement* item = FindByName(name);
    return item ? ValToInt(item->Value()) : 0;
}

void TStringListElement::SetValueByName(std::string_view name, const std::string& text) {
    TStringElement* item = FindByName(name);
    // An absent name is added with an empty value first, so that both cases end in the same
    // SetValue and the call works as "add or replace".
    if (!item) item = AddNameValue(std::string(name), std::string());
    item->SetValue(text);
}

void TStringListElement::NextValue(const std::string& text) { AddElement(new TStringElement(text)); }

TStringElement* TStringListElement::AddNameValue(const std::string& name, const std::string& text) {
    TStringElement* item = TStringElement::CreateNamed(name, text);
    AddElement(item);
    // The pointer is for further changes, as in SetValueByName; after AddElement the caller must
    // not delete it.
    return item;
}

void TStringListElement::NextName(const std::string& text) { AddNameValue(text, std::string()); }

void TStringListElement::NextNameIsValue(const std::string& text) {
    // Lines without "=" are ignored here; NextStringList sends those to NextName instead.
    if (text.find('=') != std::string::npos) AddElement(TStringElement::CreateFromNameValue(text));
}

void TStringListElement::NextStringList(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        // Empty lines add no member. Of the others, "size=10" becomes a named value, while a bare
        // "size" becomes a name with an empty value.
        if (line.empty()) continue;
        if (line.find('=') != std::string::npos)
            NextNameIsValue(line);
        else
            NextName(line);
    }
}

void TStringListElement::NextStringListObject(TStrings* lines) {
    if (lines) NextStringList(lines->Lines);
}

void TStringListElement::LoadFromFile(const std::string& fileName) {
    const std::filesystem::path path = platform::fs::toNative(fileName);
    std::error_code ec;
    // A missing file, or a path that is a directory, is passed over in silence and the list stays
    // as it is. Loading adds to the present members; it does not clear them.
    if (!std::filesystem::is_regular_file(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Reached for a file that exists but cannot be opened: the stream is then failed without being
    // at its end.
    if (!in && !in.eof()) throw std::runtime_error("Soubor " + fileName + " nelze číst");
    // Decoding and line splitting finish before the list is touched, so an exception up to here
    // leaves the members unchanged.
    const std::string text = platform::text::from1250(bytes.str());
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The loop ends when start reaches the end of the text, so a final line break adds no empty
    // line: "a=1\r\nb=2\r\n" gives two lines.
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // The file is opened in binary mode, so the carriage return of a Windows line end is still
        // there and would otherwise end up in the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    NextStringList(lines);
}

void TStringListElement::SaveToFile(const std::string& fileName) {
    std::string text;
    for (int i = 0; i < static_cast<int>(MemberCount()); ++i) text += GetNameAt(i) + "=" + GetValueAt(i) + "\r\n";
    // Converted before any file is opened, so text that cannot be converted leaves the disk
    // untouched.
    const std::string bytes = platform::text::to1250(text);
    const std::filesystem::path path = platform::fs::toNative(fileName);
    std::filesystem::path temporary = path;
    // The data goes to a neighbouring file first and replaces the target by a rename, so a failed
    // write leaves the previous contents intact. Being in the same folder keeps the rename within
    // one file system.
    temporary += ".tmp~";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed by hand before the test, because buffered bytes may not be written until then and
        // an error in that last step would go unnoticed.
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            throw std::runtime_error("Soubor " + fileName + " nelze zapsat");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // This call overwrites ec, which is harmless as the branch has been taken and the message
        // uses only the file name.
        std::filesystem::remove(temporary, ec);
        throw std::runtime_error("Soubor " + fileName + " nelze zapsat");
    }
}

std::vector<std::string> TStringListElement::ValuesToStrings() {
    std::vector<std::string> values;
    for (int i = 0; i < static_cast<int>(MemberCount()); ++i) values.push_back(GetValueAt(i));
    return values;
}

void TStringListElement::SplitNameValues() {
    for (TElement* member : Members()) {
        auto* item = dynamic_cast<TStringElement*>(member);
        // Only values that contain "=" are split; the rest keep name and value. A value "size=10"
        // becomes name "size" with value "10", and a name the member had before is replaced.
        if (!item || item->Value().find('=') == std::string::npos) continue;
        std::string name;
        std::string value;
        SplitNameValue(item->Value(), name, value);
        item->SetName(name);
        item->SetValue(value);
    }
}

std::string TStringListElement::GetPropertyValue(std::string_view name) {
    std::string value = TOwnerEntity::GetPropertyValue(name);
    // A published property wins over a member of the same name, but only while it has text: an
    // empty one falls through to the member.
    return value.empty() ? ValueByName(name) : value;
}

bool TStringListElement::SetPropertyValue(std::string_view name, std::string_view text) {
    // Here the choice rests on whether the property exists, not on its text, so a published name
    // never creates a member, even if the write is refused. Any other name sets or adds a member
    // and reports success.
    if (IndexOfProp(this, name) >= 0) return TOwnerEntity::SetPropertyValue(name, text);
    SetValueByName(name, std::string(text));
    return true;
}

// --- TPropertyList ----------------------------------------------------------------------------------------------

FP_DEFINE_CLASS(TPropertyList,
    fw::field<&Self::Delimiter>("Delimiter"),
    fw::ro<&Self::GetCatenation>("Catenation").notStored(),
    fw::wo<&Self::SetElement>("Element").notStored())

std::string TPropertyList::GetCatenation() {
    std::string result;
    for (int i = 0; i < static_cast<int>(MemberCount()); ++i) {
        // The delimiter stands only between values: "a", "b", "c" with delimiter "-" give "a-b-c",
        // and an empty list gives an empty text.
        if (i > 0) result += Delimiter;
        result += GetValueAt(i);
    }
    return result;
}

// Fills the list from the given element: each member's name says which property to read, and the
// text becomes the member's value. Catenation then shows the results joined in member order. Null
// leaves the earlier values in place.
void TPropertyList::SetElement(TElement* element) {
    if (!element) return;
    for (int i = 0; i < static_cast<int>(MemberCount()); ++i) {
        std::string name = GetNameAt(i);
        // A leading "-" belongs to the request, not to the property name, and has to come off
        // before the lookup.
        const bool negate = !name.empty() && name[0] == '-';
        if (negate) name.erase(0, 1);
        std::string value = element->GetPropertyValue(name);
        if (negate) {
            // The sign is changed in the text without parsing a number, so digits and separator
            // stay as they were: for "-Width", "5" becomes "-5" and "-5" becomes "5".
            if (!value.empty() && value[0] == '-')
                value.erase(0, 1);
            else
                value.insert(0, 1, '-');
        }
        // Written through the member's own SetAsString, so a member of another type than string
        // converts the text or may keep its old value.
        SetValueAt(i, value);
    }
}

namespace fw {
void registerTypeElements() {
    RegisterElementClass(TTypeElement::staticClass());
    RegisterElementClass(TBooleanElement::staticClass());
    RegisterElementClass(TCharElement::staticClass());
    RegisterElementClass(TByteElement::staticClass());
    RegisterElementClass(TFloatElement::staticClass());
    RegisterElementClass(TIntegerListElement::staticClass());
    RegisterElementClass(TStringElement::staticClass());
    RegisterElementClass(TIntegerElement::staticClass());
    RegisterElementClass(TPointerElement::staticClass());
    RegisterElementClass(TStringListElement::staticClass());
    RegisterElementClass(TPathElement::staticClass());
    RegisterElementClass(TPropertyList::staticClass());
}
}  // namespace fw
