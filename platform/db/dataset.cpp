/*
 * Converts the current row's values to the type a caller asks for and finds fields by name,
 * ignoring ASCII case. A Field holds only a dataset pointer and a position, so each read goes back
 * to the dataset and sees the row that is current then. Text is converted through toFieldValue
 * with a temporary definition of the wanted type. Name lookup probes a small hash table over
 * byName_, built by rebuildFieldIndex() or by the first lookup that finds the field count changed.
 * Writing raises DbError unless a subclass overrides setValue().
 */
#include "platform/db/dataset.h"

#include <algorithm>

namespace platform::db {

// --- Field -------------------------------------------------------------------------

const FieldDef& Field::def() const { return ds_->fieldDefs()[static_cast<std::size_t>(index_)]; }

const Value& Field::value() const { return ds_->value(index_); }

std::string Field::asString() const { return fieldText(value(), type()); }

std::int64_t Field::asInteger() const {
    const Value& v = value();
    if (v.isText()) {
        auto n = toFieldValue(v, FieldDef{name(), FieldType::Integer, 1, 0, false, false},
                              ds_->displayName());
        return n.integer();
    }
    return v.integer();
}

double Field::asFloat() const {
    const Value& v = value();
    if (!v.isText()) return v.real();
    if (type() == FieldType::Date || type() == FieldType::Timestamp) {
        auto t = asDateTime();
        if (!t) return 0;
        // Whole days plus the part of the day in milliseconds: 06:00 adds 21600000 / 86400000 =
        // 0.25.
        return text::dateToSerial(t->date) +
               (t->hour * 3600000.0 + t->minute * 60000.0 + t->second * 1000.0 + t->millisecond) /
                   86400000.0;
    }
    return toFieldValue(v, FieldDef{name(), FieldType::Float}, ds_->displayName()).real();
}

bool Field::asBoolean() const {
    const Value& v = value();
    if (v.isNull()) return false;
    return toFieldValue(v, FieldDef{name(), FieldType::Logical}, ds_->displayName()).integer() != 0;
}

std::optional<text::Date> Field::asDate() const {
    const Value& v = value();
    if (v.isNull()) return std::nullopt;
    // A failed conversion ends as "no date", so the caller cannot tell an unreadable value from
    // null.
    try {
        auto d = toFieldValue(v, FieldDef{name(), FieldType::Date}, ds_->displayName());
        return parseIsoDate(d.text());
    } catch (const DbError&) {
        return std::nullopt;
    }
}

std::optional<text::DateTime> Field::asDateTime() const {
    const Value& v = value();
    if (v.isNull()) return std::nullopt;
    // A time text has no day, so a fixed one is put in front for the parser: "08:15:00" is read as
    // "1899-12-30 08:15:00". Only the time part of the result means anything.
    if (type() == FieldType::Time && v.isText()) {
        auto t = parseIsoDateTime("1899-12-30 " + v.text());
        return t;
    }
    try {
        auto d = toFieldValue(v, FieldDef{name(), FieldType::Timestamp}, ds_->displayName());
        return parseIsoDateTime(d.text());
    } catch (const DbError&) {
        return std::nullopt;
    }
}

void Field::setValue(const Value& v) { ds_->setValue(index_, v); }

void Field::setDateTime(const text::DateTime& t) {
    setValue(type() == FieldType::Time ? Value::time(t)
             : type() == FieldType::Date ? Value::date(t.date)
                                         : Value::timestamp(t));
}

// --- Dataset -----------------------------------------------------------------------

namespace {
// Compares an upper-case name with a name of any case (ASCII letters folded).
int compareUpper(std::string_view upper, std::string_view any) {
    std::size_t n = std::min(upper.size(), any.size());
    for (std::size_t i = 0; i < n; ++i) {
        char c = any[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (upper[i] != c)
            return static_cast<unsigned char>(upper[i]) < static_cast<unsigned char>(c) ? -1 : 1;
    }
    // With an equal common part the shorter name sorts first: "ID" against "IDX" gives -1.
    return upper.size() < any.size() ? -1 : upper.size() > any.size() ? 1 : 0;
}

// A hash of the name with ASCII letters folded to upper case: names that
// compareUpper finds equal hash equally.
std::uint32_t nameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // The cast keeps bytes above 0x7F from being sign-extended into the high bits; the
        // unsigned product simply wraps.
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return h;
}
}  // namespace

void Dataset::rebuildFieldIndex() {
    byName_.clear();
    const auto& defs = fieldDefs();
    // The size is a power of two, so that "& (size - 1)" can replace a modulo, and at least twice
    // the field count, so that a free slot always ends a probe. Five fields give 16 slots.
    std::size_t size = 4;
    while (size < defs.size() * 2) size *= 2;
    slots_.assign(size, -1);
    for (std::size_t i = 0; i < defs.size(); ++i) {
        byName_.emplace_back(upperName(defs[i].name), static_cast<int>(i));
        // Keep the first of equal names (a join may repeat a column name).
        const std::string& name = byName_.back().first;
        for (std::size_t s = nameHash(name) & (size - 1);; s = (s + 1) & (size - 1)) {
            if (slots_[s] < 0) {
                slots_[s] = static_cast<int>(i);
                break;
            }
            if (byName_[static_cast<std::size_t>(slots_[s])].first == name) break;
        }
    }
}

int Dataset::fieldIndex(std::string_view name) const {
    // Only a changed field count is noticed here. Fields renamed or reordered in equal number need
    // an explicit rebuildFieldIndex().
    if (byName_.size() != fieldDefs().size() || slots_.empty()) const_cast<Dataset*>(this)->rebuildFieldIndex();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = nameHash(name) & mask;; s = (s + 1) & mask) {
        const int e = slots_[s];
        if (e < 0) return -1;
        const auto& entry = byName_[static_cast<std::size_t>(e)];
        if (compareUpper(entry.first, name) == 0) return entry.second;
    }
}

Field Dataset::field(std::string_view name) {
    int i = fieldIndex(name);
    if (i < 0) throw DbError(displayName() + ": pole " + std::string(name) + " neexistuje.");
    // The Field points at this dataset, which must outlive it.
    return Field(*this, i);
}

Field Dataset::field(int index) {
    if (index < 0 || index >= fieldCount())
        throw DbError(displayName() + ": pole číslo " + std::to_string(index) + " neexistuje.");
    return Field(*this, index);
}

std::vector<std::string> Dataset::fieldNames() const {
    std::vector<std::string> names;
    for (const auto& f : fieldDefs()) names.push_back(f.name);
    return names;
}

// The result carries the sign of the direction, and a step that only hits the end is not counted.
// On the 8th of 10 rows of a DbfFile, moveBy(5) calls next() three times and returns 2.
int Dataset::moveBy(int n) {
    int moved = 0;
    while (n > 0 && !eof()) {
        next();
        if (eof()) break;
        --n;
        ++moved;
    }
    while (n < 0 && !bof()) {
        prior();
        if (bof()) break;
        ++n;
        --moved;
    }
    return moved;
}

void Dataset::setValue(int, const Value&) {
    throw DbError(displayName() + ": data nelze měnit.");
}

}  // namespace platform::db
