#pragma once
// The common face of everything that has rows and fields: a local table
// cursor, a query result, a dBase file, a text table, a server query.  Code
// that only reads (lookups, element classes over tables, loaders) is written
// against Dataset and works with any of them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"

namespace platform::db {

class Dataset;

// One field of a dataset's current row, found by name or position.  A Field
// is a light handle: it reads and writes through its dataset.
class Field {
public:
    Field(Dataset& ds, int index) : ds_(&ds), index_(index) {}

    int index() const { return index_; }
    const FieldDef& def() const;
    const std::string& name() const { return def().name; }
    FieldType type() const { return def().type; }
    int size() const { return def().size; }

    const Value& value() const;
    bool isNull() const { return value().isNull(); }
    // The system's text form (see fieldText); "" for null.
    std::string asString() const;
    // Null reads as 0 / false.  A text that is no number raises DbError.
    std::int64_t asInteger() const;
    double asFloat() const;
    bool asBoolean() const;
    // Null for a blank or unreadable date.
    std::optional<text::Date> asDate() const;
    std::optional<text::DateTime> asDateTime() const;

    // Writes go into the row being edited or inserted; the value is converted
    // to the field's type and checked (width, number, date).
    void setValue(const Value& v);
    void setString(std::string_view s) { setValue(Value(s)); }
    void setInteger(std::int64_t v) { setValue(Value(static_cast<long long>(v))); }
    void setFloat(double v) { setValue(Value(v)); }
    void setBoolean(bool v) { setValue(Value(v)); }
    void setDate(const text::Date& d) { setValue(Value::date(d)); }
    void setDateTime(const text::DateTime& t);
    void clear() { setValue(Value()); }

private:
    Dataset* ds_;
    int index_;
};

class Dataset {
public:
    virtual ~Dataset() = default;

    virtual bool active() const = 0;
    // Name for messages: the table and where it lives.
    virtual std::string displayName() const = 0;

    virtual const std::vector<FieldDef>& fieldDefs() const = 0;
    int fieldCount() const { return static_cast<int>(fieldDefs().size()); }
    // Position of the field (case-insensitive), -1 when absent.
    int fieldIndex(std::string_view name) const;
    bool hasField(std::string_view name) const { return fieldIndex(name) >= 0; }
    // Raises DbError naming the dataset and the field when it is absent.
    Field field(std::string_view name);
    Field field(int index);
    std::vector<std::string> fieldNames() const;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual void last() = 0;
    // Moves n rows forward (n < 0: back); stops at either end.  Returns the
    // number of rows actually moved.
    virtual int moveBy(int n);
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    // True when the dataset has no row at all.
    virtual bool isEmpty() const = 0;
    virtual std::int64_t recordCount() = 0;

    // The current row's value (null when there is none).
    virtual const Value& value(int index) const = 0;
    // Writes into the current edit buffer; datasets that cannot be written raise DbError.
    virtual void setValue(int index, const Value& v);

protected:
    // Case-insensitive name lookup over fieldDefs(); subclasses whose fields
    // change call this after every change.
    void rebuildFieldIndex();

private:
    std::vector<std::pair<std::string, int>> byName_;  // upper-case name, position
    std::vector<int> slots_;  // a hash table of the names: an entry of byName_, -1 free
};

}  // namespace platform::db
