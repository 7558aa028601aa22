#pragma once
// Attribute tables of GIS objects: dBase files beside the block files, one
// per object type letter and kind (P0012.DBF), each row keyed by the object
// number in column CISLO.  Each table gets a side index file (".IND"): a
// sequence of little-endian 32-bit integers without a header, the entry of
// object number n at byte 4 n holding the physical record number (1-based)
// of the row whose CISLO is n, -1 for numbers without a row.  The index is
// built when missing and rebuilt once per table file when it proves stale.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "map/FerumFiles.h"
#include "platform/db/dbf.h"

namespace ferum {

// The highest object number an attribute table indexes (the highest space ID).
inline constexpr std::int32_t kMaxCislo = 500000;

// The block folder, "\", the letter, the kind as four digits and ".DBF":
// ("C:\GIS\B1.BLK", 'P', 12) gives "C:\GIS\B1.BLK\P0012.DBF".
std::string AttributeTableName(std::string_view block, char letter, int kind);

}  // namespace ferum

// The attribute table of one object register: switches between the tables
// of the register's kinds as objects ask.  Normally open read-only; writable
// only inside the one write of WriteField.
class TFerumDBFTable {
public:
    TFerumDBFTable();
    ~TFerumDBFTable();
    TFerumDBFTable(const TFerumDBFTable&) = delete;
    TFerumDBFTable& operator=(const TFerumDBFTable&) = delete;

    // Only stored.
    std::string CreateFileName;

    // The table file as it was given (empty: none).
    const std::string& TableName() const { return tableName_; }
    // The table's file name without its folder, cut before its first ".".
    std::string ShortTableName() const;
    bool Active() const { return file_.active(); }
    platform::db::DbfFile& File() { return file_; }

    // The CISLO of the current row as an integer; 0 when it is no number.
    std::int64_t CurrentCislo();
    // "NAME" or "SHORTTABLENAME.NAME" (the table part compared without regard
    // to case): whether the table has that field.
    bool HasField(std::string_view name);
    // The field's value as text; empty when there is no such field.
    std::string FieldValue(std::string_view name);
    // Sets the field of the row being edited from text; failures are ignored.
    void SetFieldValue(std::string_view name, std::string_view value);

    bool OpenTable(std::string_view file);
    bool OpenForNumber(std::string_view file, std::int32_t number);
    bool OpenForObject(std::string_view block, char letter, int tableNumber, std::int32_t number);
    // Positions on the row of object `number` through the side index.
    bool LocateByCislo(std::int32_t number);
    void SetCislo(std::int32_t number) { LocateByCislo(number); }

    // Writes one field of the object's row: the table is opened writable for
    // this write alone and is read-only again afterwards.  False when the
    // table, the row or the field is missing or the value is refused.
    bool WriteField(std::string_view file, std::int32_t number, std::string_view name,
                    std::string_view value);

    bool OpenIndex();
    bool RebuildIndex();
    // The index file of the current table.
    std::string IndexName() const;
    // The physical record number last read from the index.
    std::int32_t LastRecord() const { return lastRecord_; }

    // A text file of source and target name pairs, kept by the table.
    void SetTransferScript(const std::string& file);
    const std::vector<std::pair<std::string, std::string>>& TransferPairs() const { return pairs_; }

private:
    void Activate();
    void Deactivate() { file_.close(); }
    void SetTable(std::string_view file);
    bool IsOpenTable(std::string_view file) const;
    bool TableExists() const;

    platform::db::DbfFile file_;
    std::string tableName_;       // as given
    std::filesystem::path native_;  // the file of this machine
    bool readOnly_ = true;
    ferum::RecordFile index_;
    std::set<std::filesystem::path> rebuilt_;  // table files whose index was rebuilt
    std::int32_t lastNumber_ = 0;
    std::int32_t lastRecord_ = 0;
    std::string transferScript_;
    std::vector<std::pair<std::string, std::string>> pairs_;
};
