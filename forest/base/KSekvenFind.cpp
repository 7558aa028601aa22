#include "forest/base/KSekvenFind.h"

#include "platform/db/table.h"
#include "platform/text/text.h"

namespace db = platform::db;
namespace text = platform::text;

namespace forest {

std::string NtyUsek(std::string_view text, int n) {
    if (n < 1) return {};
    std::size_t start = 0;
    for (int piece = 1; piece < n; ++piece) {
        std::size_t sep = text.find(';', start);
        if (sep == std::string_view::npos) return {};
        start = sep + 1;
    }
    std::size_t end = text.find(';', start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

namespace {

// Returns to a remembered record when it still exists.
void returnTo(db::Table& table, const db::Bookmark& mark) {
    if (mark.valid && table.bookmarkValid(mark)) table.gotoBookmark(mark);
}

// The field's text as asString gives it, without a copy where the value is
// a text of a text field.
bool shoda(db::Table& table, int field, const std::string& wanted, bool caseSensitive) {
    const db::Value& v = table.value(field);
    const db::FieldType typ = table.fieldDefs()[static_cast<std::size_t>(field)].type;
    const std::string* t = (typ == db::FieldType::Alpha || typ == db::FieldType::Memo) ? v.textPtr() : nullptr;
    const std::string kopie = t ? std::string() : table.field(field).asString();
    const std::string_view current = t ? std::string_view(*t) : std::string_view(kopie);
    return caseSensitive ? current == wanted : text::equalNoCase(current, wanted);
}

}  // namespace

bool TKSekvenFind::Najdi(std::string_view value, bool caseSensitive) {
    if (!DataSource || DataField.empty()) return false;
    db::Table& table = *DataSource;
    if (!table.active()) table.open();
    int field = table.fieldIndex(DataField);
    if (field < 0) return false;

    db::Bookmark start;
    if (ToBack) start = table.bookmark();
    switch (FindStyle) {
        case TFindStyle::FromTop: table.first(); break;
        case TFindStyle::FromNext:
            if (!table.bof()) table.next();
            break;
        case TFindStyle::FromCurrent: break;
    }
    std::string wanted = caseSensitive ? std::string(value) : text::upper(value);
    if (!ToBack) start = table.bookmark();

    for (; !table.eof(); table.next()) {
        if (shoda(table, field, wanted, caseSensitive)) {
            if (ToBack) returnTo(table, start);
            return true;
        }
    }
    returnTo(table, start);
    return false;
}

int TKSekvenFind::PocetShodnych(std::string_view value) {
    if (!DataSource || DataField.empty()) return 0;
    db::Table& table = *DataSource;
    if (!table.active()) table.open();
    int field = table.fieldIndex(DataField);
    if (field < 0) return 0;
    db::Bookmark start = table.bookmark();
    int count = 0;
    for (table.first(); !table.eof(); table.next())
        if (table.field(field).asString() == value) ++count;
    returnTo(table, start);
    return count;
}

}  // namespace forest
