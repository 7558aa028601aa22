#pragma once
// Values, field definitions and errors shared by every kind of table the suite
// reads and writes: local tables, query results, dBase files, text tables and
// the rows of the plan database server.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/text/regional.h"
#include "platform/text/text.h"

namespace platform::db {

// --- Errors ----------------------------------------------------------------------

// Every failure of a table, file or session.  The message names the table or
// file (and the field where one is at fault).
class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A posted row repeats the key of another row of a unique index.
class KeyViolation : public DbError {
public:
    KeyViolation(std::string message, std::string table, std::vector<std::string> keyValues)
        : DbError(std::move(message)), table_(std::move(table)), keyValues_(std::move(keyValues)) {}
    const std::string& table() const { return table_; }
    const std::vector<std::string>& keyValues() const { return keyValues_; }

private:
    std::string table_;
    std::vector<std::string> keyValues_;
};

// The table is held by another user in a way that excludes this use (an
// exclusive open against any open, any open against an exclusive one).
class LockError : public DbError {
public:
    using DbError::DbError;
};

// Thrown by an event handler to stop the operation quietly (the row stays
// as it was before the operation was asked for).
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "operation aborted"; }
};

// --- Values ----------------------------------------------------------------------

// One stored value: null, a whole number, a real or a text (UTF-8).  Dates
// are held as ISO text ("2024-03-05", "12:30:00", "2024-03-05 12:30:00").
class Value {
public:
    enum class Kind { Null, Integer, Float, Text };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(static_cast<std::int64_t>(v)) {}
    Value(long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(long long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(unsigned v) : v_(static_cast<std::int64_t>(v)) {}
    Value(double v) : v_(v) {}
    Value(bool v) : v_(static_cast<std::int64_t>(v ? 1 : 0)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    static Value date(const text::Date& d);
    static Value time(const text::DateTime& t);
    static Value timestamp(const text::DateTime& t);

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return v_.index() == 0; }
    bool isText() const { return v_.index() == 3; }
    bool isNumber() const { return v_.index() == 1 || v_.index() == 2; }

    // Raw reads, no regional formatting: null gives 0 / "".  A text that is
    // not a number reads as 0 here; typed fields check it on writing.
    std::int64_t integer() const;
    double real() const;
    // Text of the value: integers in decimal, reals with "." and up to 15
    // significant digits.
    std::string text() const;
    const std::string* textPtr() const { return std::get_if<std::string>(&v_); }
    // The whole number held; null for any other kind (read without a call
    // where many values are read).
    const std::int64_t* integerPtr() const { return std::get_if<std::int64_t>(&v_); }

    // In-place assignment that keeps a text's buffer (used when rows are read
    // into reused buffers).
    void assignNull() { v_ = std::monostate{}; }
    void assignInteger(std::int64_t v) { v_ = v; }
    void assignFloat(double v) { v_ = v; }
    void assignText(std::string_view s) {
        if (auto* p = std::get_if<std::string>(&v_))
            p->assign(s.data(), s.size());
        else
            v_ = std::string(s);
    }

    friend bool operator==(const Value& a, const Value& b) = default;

private:
    std::variant<std::monostate, std::int64_t, double, std::string> v_;
};

// --- Field definitions --------------------------------------------------------------

// The field types of the suite's tables (the letters in brackets are the
// short codes of the table definitions).
enum class FieldType {
    Alpha,      // A: text of a given width
    Short,      // S: 16-bit integer
    Integer,    // I: long integer
    Float,      // N: number (floating point)
    Money,      // $: money (floating point)
    Logical,    // L: true / false
    Date,       // D
    Time,       // T
    Timestamp,  // @
    Memo,       // M: text without a width
    AutoInc,    // +: long integer given by the table on insert
};

char fieldTypeCode(FieldType t);
std::optional<FieldType> fieldTypeFromCode(char code);
const char* fieldTypeName(FieldType t);
bool isTextType(FieldType t);
bool isIntegerType(FieldType t);

struct FieldDef {
    std::string name;
    FieldType type = FieldType::Alpha;
    int size = 0;         // width of an Alpha field (characters); dBase: width in bytes
    int decimals = 0;     // dBase numbers only
    bool required = false;
    bool calculated = false;  // filled by the table's calculation handler, never stored
};

struct IndexDef {
    std::string name;                 // "" for the primary index
    std::vector<std::string> fields;
    bool primary = false;
    bool unique = false;
};

struct TableDef {
    std::vector<FieldDef> fields;
    std::vector<std::string> primaryKey;   // empty: no primary index
    std::vector<IndexDef> indexes;         // secondary indexes

    const FieldDef* field(std::string_view name) const;  // ASCII case-insensitive
};

// Calls f with each name of "A;B;C" in order as a view into `list`: blanks
// around names dropped, empty pieces skipped.  For a caller that splits a
// constant list often and wants no allocation.
template <class F>
void forEachFieldName(std::string_view list, F&& f) {
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(';', start);
        if (end == std::string_view::npos) end = list.size();
        if (const std::string_view name = text::trimmed(list.substr(start, end - start)); !name.empty()) f(name);
        start = end + 1;
    }
}
// "A;B;C" to {"A","B","C"}, split as forEachFieldName splits.
std::vector<std::string> splitFieldList(std::string_view list);
// The same as views into `list`, for a caller that splits a constant list often.
std::vector<std::string_view> splitFieldListViews(std::string_view list);

// ASCII case-insensitive equality of names (field, table and index names).
bool sameName(std::string_view a, std::string_view b);
std::string upperName(std::string_view name);

// --- Conversions shared by the datasets -------------------------------------------

// A Windows or native path mapped through platform::fs (components matched
// case-insensitively); a path that cannot be mapped raises DbError.
std::filesystem::path nativePath(std::string_view path, const std::filesystem::path& base = {});

// A value converted for storing in a field of the type: empty text becomes
// null (a blank field), numbers and dates are parsed from text in the Czech
// forms ("1,5", "5.3.2024") or ISO forms.  Throws DbError (naming `where`)
// when the value does not fit the type.
Value toFieldValue(const Value& v, const FieldDef& def, std::string_view where);

// A stored value of the field read in the system's text form: reals with a
// decimal comma, dates "d.m.yyyy", logical "True"/"False".
std::string fieldText(const Value& v, FieldType type);

std::optional<text::Date> parseIsoDate(std::string_view s);
std::optional<text::DateTime> parseIsoDateTime(std::string_view s);
std::string isoDate(const text::Date& d);
std::string isoTime(const text::DateTime& t);
std::string isoTimestamp(const text::DateTime& t);

}  // namespace platform::db
