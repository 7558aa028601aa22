#pragma once
// Sequential search of a table's field, record by record, and the pieces of
// ';'-separated composite keys.
#include <memory>
#include <string>
#include <string_view>

namespace platform::db {
class Table;
}

namespace forest {

// The n-th piece (from 1) of a ';'-separated text: the characters between the
// (n-1)-th and the n-th ';' (or the end); empty when the text has fewer pieces.
std::string NtyUsek(std::string_view text, int n);

// Where TKSekvenFind::Najdi starts.
enum class TFindStyle { FromCurrent, FromTop, FromNext };

// Searches one field of a table for a value, comparing the text of the field
// record by record.  The table is not owned.
class TKSekvenFind {
public:
    platform::db::Table* DataSource = nullptr;
    std::string DataField;
    TFindStyle FindStyle = TFindStyle::FromCurrent;
    // Return to the record current before the search after a hit.
    bool ToBack = false;

    // Whether a record from the start position on holds the value.  Without a
    // hit the table returns to the record the search started from.  Without
    // case sensitivity both sides are compared in upper case.
    bool Najdi(std::string_view value, bool caseSensitive);
    // The number of records whose field holds exactly the value; the current
    // record stays.
    int PocetShodnych(std::string_view value);
};

// TKSekvenFind::Najdi from the top (FromTop, ToBack off): the same answer and
// the same current record afterwards (the found one, else the first one).
// A plain table read while a read of its folder is held (Database::beginRead)
// is walked once into an index of the field's texts, and further searches
// take the row from there as long as the folder's read version, the table's
// structure and this program's writes to it show no change; any other table
// is searched record by record.
bool NajdiOdZacatku(const std::shared_ptr<platform::db::Table>& table, std::string_view field,
                    std::string_view value, bool caseSensitive);

}  // namespace forest
