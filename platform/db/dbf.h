#pragma once
// dBase files (GIS attribute and area tables, old plan records in table form)
// read and written in place with shapelib.  Text is converted between the
// file's code page (Windows-1250 unless the file names another) and UTF-8.
//
// Records keep the physical numbers the files have always had: 1 for the
// first record.  first/next/prior/last pass over deleted records;
// gotoRecord reaches any record.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/text/text.h"

namespace platform::db {

class DbfFile : public Dataset {
public:
    enum class State { Inactive, Browse, Edit, Append };

    DbfFile() = default;
    ~DbfFile() override;
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;

    // Opens the file (Windows or native path; every component matched
    // case-insensitively).  A damaged header raises DbError naming the file.
    void open(std::string_view path, bool readOnly = true);
    // Creates (or replaces) a file with the fields: Alpha (size = width),
    // Short / Integer (size = width, default 10), Float and Money (size =
    // width, decimals), Logical, Date.  The file records its code page.
    static void create(std::string_view path, const std::vector<FieldDef>& fields,
                       text::CodePage codePage = text::CodePage::Cp1250);
    void close();

    bool active() const override { return handle_ != nullptr; }
    std::string displayName() const override;
    const std::filesystem::path& path() const { return path_; }
    text::CodePage codePage() const { return codePage_; }
    bool readOnly() const { return readOnly_; }
    State state() const { return state_; }

    const std::vector<FieldDef>& fieldDefs() const override { return fields_; }

    void first() override;
    void next() override;
    void prior() override;
    void last() override;
    bool eof() const override { return eof_; }
    bool bof() const override { return bof_; }
    bool isEmpty() const override;
    // Physical records, deleted ones included (as the header counts them).
    std::int64_t recordCount() override;

    // The current physical record (1-based); 0 when there is none.
    int recordNumber() const { return current_ + 1; }
    // Positions on physical record n (1-based) and reads it; DbError when
    // there is no such record.
    void gotoRecord(int n);
    bool isDeleted() const;

    const Value& value(int index) const override;
    void setValue(int index, const Value& v) override;

    void edit();
    void append();
    // Writes the edited or appended record to the file at once.
    void post();
    void cancel();

private:
    void requireOpen() const;
    void readCurrent();
    void checkHeader(const std::filesystem::path& file) const;
    std::string decode(const char* bytes, int field) const;

    void* handle_ = nullptr;  // DBFHandle
    std::filesystem::path path_;
    bool readOnly_ = true;
    text::CodePage codePage_ = text::CodePage::Cp1250;
    bool utf8_ = false;
    std::vector<FieldDef> fields_;
    std::vector<Value> row_;
    std::vector<bool> changed_;
    int current_ = -1;  // 0-based physical record
    bool eof_ = true, bof_ = true;
    State state_ = State::Inactive;
    int savedCurrent_ = -1;
};

}  // namespace platform::db
