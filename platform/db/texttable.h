#pragma once
// ASCII text tables, read-only: a text file of rows beside its schema file
// (the data file's name with the extension ".SCH"):
//
//   [KODY]
//   FILETYPE=VARYING          VARYING: separated fields; FIXED: fixed columns
//   CHARSET=ANSIINTL          OEM / DOS / 852: code page 852; else Windows-1250
//   DELIMITER="               encloses texts of separated fields
//   SEPARATOR=,
//   Field1=KOD,CHAR,4,00,00   name, type, width, decimals, offset (FIXED)
//   Field2=POPIS,CHAR,40,00,04
//
// Types: CHAR, NUMBER / FLOAT, LONGINT, SHORTINT, BOOL, DATE, TIME,
// TIMESTAMP.  Without a schema file the first line names the fields and the
// rows are comma-separated texts with '"' as the delimiter.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/text/text.h"

namespace platform::db {

class TextTable : public Dataset {
public:
    // Reads the whole file (Windows or native path, matched case-insensitively).
    // A schema or row that cannot be read raises DbError naming the file and
    // the line.
    void open(std::string_view path);
    void close();

    bool active() const override { return active_; }
    std::string displayName() const override { return path_.string(); }
    const std::filesystem::path& path() const { return path_; }

    const std::vector<FieldDef>& fieldDefs() const override { return fields_; }
    void first() override;
    void next() override;
    void prior() override;
    void last() override;
    bool eof() const override { return eof_; }
    bool bof() const override { return bof_; }
    bool isEmpty() const override { return rows_.empty(); }
    std::int64_t recordCount() override { return static_cast<std::int64_t>(rows_.size()); }
    const Value& value(int index) const override;

private:
    std::filesystem::path path_;
    std::vector<FieldDef> fields_;
    std::vector<int> offsets_;
    std::vector<std::vector<Value>> rows_;
    std::size_t pos_ = 0;
    bool active_ = false, eof_ = true, bof_ = true;
};

}  // namespace platform::db
