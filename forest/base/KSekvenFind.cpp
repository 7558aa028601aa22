#include "forest/base/KSekvenFind.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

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
// a text of a text field (else the copy is made in `kopie`).
std::string_view textPole(db::Table& table, int field, std::string& kopie) {
    const db::Value& v = table.value(field);
    const db::FieldType typ = table.fieldDefs()[static_cast<std::size_t>(field)].type;
    if (typ == db::FieldType::Alpha || typ == db::FieldType::Memo)
        if (const std::string* t = v.textPtr()) return *t;
    kopie = table.field(field).asString();
    return kopie;
}

// `wanted` is the searched value, upper-cased when the case does not matter.
bool shoda(std::string_view current, const std::string& wanted, bool caseSensitive) {
    return caseSensitive ? current == wanted : text::equalNoCase(current, wanted);
}

bool shoda(db::Table& table, int field, const std::string& wanted, bool caseSensitive) {
    std::string kopie;
    return shoda(textPole(table, field, kopie), wanted, caseSensitive);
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

// --- Searches from the top through an index ------------------------------------------------

namespace {

// What the rows a table shows depend on, as the table layer itself tracks
// it for its cursors (Table::ensureFresh, Table::mayBeOutdated): the folder's
// read version (others' writes), the structure version, this program's
// writes to the table and to any table of the folder, and the table's order.
// Taken only while a read of the folder is held: two equal stamps then mean
// the same rows in the same order, however much time passed between them
// (the versions and counters only grow).  Without a read (version 0) nothing
// proves that, and the search walks the table.
struct Razitko {
    std::weak_ptr<db::Database> databaze;
    const std::uint64_t* citacTabulky = nullptr;  // the folder's count of writes to the table
    std::uint64_t verzeCteni = 0, schema = 0, zapisyTabulky = 0, zapisyVsech = 0;
    std::string tabulka, index, indexPole;

    Razitko() = default;
    Razitko(const db::Table& t, const std::shared_ptr<db::Database>& d)
        : databaze(d), citacTabulky(d->changeCounter(t.name())), verzeCteni(d->readVersion()),
          schema(d->schemaVersion()), zapisyTabulky(*citacTabulky), zapisyVsech(d->anyChange()), tabulka(t.name()),
          index(t.indexName()), indexPole(t.indexFieldNames()) {}

    // Whether the table shows the same rows as when the stamp was taken (the
    // counter is read only while its database is the one it belongs to).
    bool platiPro(const db::Table& t, const std::shared_ptr<db::Database>& d) const {
        return !databaze.owner_before(d) && !d.owner_before(databaze) && !databaze.expired() &&
               verzeCteni == d->readVersion() && schema == d->schemaVersion() && zapisyVsech == d->anyChange() &&
               tabulka == t.name() && zapisyTabulky == *citacTabulky && index == t.indexName() &&
               indexPole == t.indexFieldNames();
    }
};

// Whether an index may stand for a walk of the table: a read of its folder
// held, no row being edited, and no master, range, details or handler that
// the walk would move or call at every row.
bool indexMozny(const db::Table& t) {
    if (!t.active() || t.state() != db::TableState::Browse || t.master() || t.hasRange() || t.hasDetails() ||
        t.afterScroll || t.onCalcFields)
        return false;
    const std::shared_ptr<db::Database>& d = t.database();
    return d && d->readVersion() != 0;
}

// The texts of one field of every row, in the table's order, and where each
// text (upper-cased when the case does not matter) occurs.
struct IndexPole {
    int pole = -1;
    bool caseSensitive = false;
    std::vector<std::pair<std::int64_t, std::string>> radky;  // row id and text
    std::unordered_map<std::string, std::vector<std::uint32_t>> podleKlice;  // key -> positions in radky, in order
};

// The key of a text.  A case-blind match (text::equalNoCase with the value
// upper-cased) implies equal upper-cased texts, so every matching row is
// among the positions of the value's key; they are compared exactly again.
std::string klic(std::string_view text, bool caseSensitive) {
    return caseSensitive ? std::string(text) : text::upper(text);
}

struct IndexTabulky {
    const db::Table* adresa = nullptr;
    std::weak_ptr<db::Table> tabulka;  // expired: the address may belong to another table now
    Razitko razitko;
    std::vector<IndexPole> pole;
};

// Per thread, as the tables themselves are used by one thread at a time.
thread_local std::vector<IndexTabulky> indexy;

IndexTabulky& indexTabulky(const std::shared_ptr<db::Table>& table) {
    for (IndexTabulky& i : indexy)
        if (i.adresa == table.get() && !i.tabulka.expired()) return i;
    std::erase_if(indexy, [](const IndexTabulky& i) { return i.tabulka.expired(); });
    IndexTabulky& nove = indexy.emplace_back();
    nove.adresa = table.get();
    nove.tabulka = table;
    return nove;
}

// Walks the table once for the field's index; none when a row cannot be read
// (the search then walks, and fails where the walk fails).
std::optional<IndexPole> sestavIndex(db::Table& table, int field, bool caseSensitive) {
    IndexPole index;
    index.pole = field;
    index.caseSensitive = caseSensitive;
    try {
        std::string kopie;
        for (table.first(); !table.eof(); table.next()) {
            const std::string_view text = textPole(table, field, kopie);
            index.podleKlice[klic(text, caseSensitive)].push_back(static_cast<std::uint32_t>(index.radky.size()));
            index.radky.emplace_back(table.bookmark().rowid, std::string(text));
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return index;
}

bool najdiProchazenim(db::Table& table, std::string_view field, std::string_view value, bool caseSensitive) {
    TKSekvenFind find;
    find.DataSource = &table;
    find.DataField = std::string(field);
    find.FindStyle = TFindStyle::FromTop;
    return find.Najdi(value, caseSensitive);
}

}  // namespace

bool NajdiOdZacatku(const std::shared_ptr<db::Table>& tablePtr, std::string_view field, std::string_view value,
                    bool caseSensitive) {
    if (!tablePtr || field.empty()) return false;
    db::Table& table = *tablePtr;
    if (!table.active()) table.open();
    const int pole = table.fieldIndex(field);
    if (pole < 0 || !indexMozny(table)) return najdiProchazenim(table, field, value, caseSensitive);

    IndexTabulky& it = indexTabulky(tablePtr);
    if (const std::shared_ptr<db::Database> d = table.database(); !it.razitko.platiPro(table, d)) {
        it.razitko = Razitko(table, d);
        it.pole.clear();
    }
    IndexPole* index = nullptr;
    for (IndexPole& p : it.pole)
        if (p.pole == pole && p.caseSensitive == caseSensitive) index = &p;
    if (!index) {
        std::optional<IndexPole> nove = sestavIndex(table, pole, caseSensitive);
        if (!nove) return najdiProchazenim(table, field, value, caseSensitive);
        it.pole.push_back(std::move(*nove));
        index = &it.pole.back();
    }

    // The cursor ends where the walk would leave it: on the first matching
    // row (the first row through first(), as the walk starts there), else
    // back on the first row by its bookmark.  A cursor that stands there
    // already stays: with the stamp unchanged since the index was walked,
    // every row it read since is as stored.
    auto stojiNa = [&](std::uint32_t pozice, bool bof) {
        const db::Bookmark b = table.bookmark();
        return b.valid && b.rowid == index->radky[pozice].first && table.bof() == bof && !table.eof();
    };
    const std::string wanted = caseSensitive ? std::string(value) : text::upper(value);
    if (auto k = index->podleKlice.find(klic(wanted, caseSensitive)); k != index->podleKlice.end())
        for (std::uint32_t pozice : k->second)
            if (shoda(index->radky[pozice].second, wanted, caseSensitive)) {
                if (!stojiNa(pozice, pozice == 0)) {
                    if (pozice == 0)
                        table.first();
                    else
                        table.gotoBookmark(db::Bookmark{index->radky[pozice].first, true});
                }
                return true;
            }
    if (index->radky.empty() || !stojiNa(0, false)) {
        table.first();
        returnTo(table, table.bookmark());
    }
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
