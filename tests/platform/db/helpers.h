#pragma once
// Small helpers shared by the table tests.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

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

// Makes the folder a read-only medium for this process alone (a private
// read-only bind mount); false when the system does not allow it.
inline bool mountReadOnly(const std::string& folder) {
    if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    return mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace dbtest
