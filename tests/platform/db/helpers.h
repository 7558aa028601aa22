#pragma once
// Small helpers shared by the table tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/table.h"
#include "tests/support/support.h"

namespace dbtest {

using namespace platform::db;

inline FieldDef F(std::string name, FieldType type, int size = 0) {
    FieldDef f;
    f.name = std::move(name);
    f.type = type;
    f.size = size;
    return f;
}

// The texts of one field over all rows of a dataset, in its order.
inline std::vector<std::string> column(Dataset& ds, const std::string& field) {
    std::vector<std::string> out;
    for (ds.first(); !ds.eof(); ds.next()) out.push_back(ds.field(field).asString());
    return out;
}

// Appends rows given as texts in field order.
inline void addRows(Table& t, const std::vector<std::vector<Value>>& rows) {
    for (const auto& r : rows) {
        t.append();
        for (std::size_t i = 0; i < r.size(); ++i) t.field(static_cast<int>(i)).setValue(r[i]);
        t.post();
    }
}

// A folder with a table store.
struct Folder {
    fptest::TempDir dir;
    std::shared_ptr<Database> db = Database::openFolder(dir.path());
    std::string path() const { return dir.path().string(); }
};

}  // namespace dbtest
