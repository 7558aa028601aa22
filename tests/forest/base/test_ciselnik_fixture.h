#pragma once
// A small code-list folder and a data set's management-set folder for the
// tests: the tables from the schema files under resources/, the rows from
// tests/fixtures/ciselnik/.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/ui/scripted.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

namespace fptest {

inline std::filesystem::path schemaDir() {
    return fixturesDir().parent_path().parent_path() / "resources" / "schema";
}

// Creates the tables of a schema file in the folder, then runs the rows file.
inline void vytvorSlozku(const std::filesystem::path& folder, const std::string& schema,
                         const std::string& rows) {
    std::filesystem::create_directories(folder);
    auto db = platform::db::Database::openFolder(folder);
    db->runSchemaFile(schemaDir() / schema);
    db->runSchemaFile(fixturesDir() / "ciselnik" / rows);
}

class CiselnikFixture : public testing::Test {
protected:
    void SetUp() override {
        scripted_ = platform::ui::installScripted();
        vytvorSlozku(ciselnik(), "ciselnik.sql", "ciselnik.sql");
        vytvorSlozku(mrv(), "mrv.sql", "mrv.sql");
    }
    void TearDown() override { platform::ui::installBackend(nullptr); }

    std::filesystem::path ciselnik() const { return dir_.path() / "ciselnik"; }
    std::filesystem::path mrv() const { return dir_.path() / "MRV"; }

    // A table of a folder, open.
    static std::shared_ptr<platform::db::Table> otevri(const std::filesystem::path& folder,
                                                       const std::string& file) {
        auto t = std::make_shared<platform::db::Table>(folder.string(), file);
        t->open();
        return t;
    }
    // Runs SQL on a folder's tables.
    static void sql(const std::filesystem::path& folder, const std::string& statements) {
        platform::db::Database::openFolder(folder)->runSchema(statements);
    }

    TempDir dir_;
    std::shared_ptr<platform::ui::ScriptedBackend> scripted_;
};

}  // namespace fptest
