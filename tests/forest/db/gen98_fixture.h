#pragma once
// A program folder for the data-module tests: the code lists and the empty
// data-set templates the build lays out in bin/, qdn.ini pointing at a data
// set "data/zdroj" beside its management-set folder "data/MRV".
#include <filesystem>
#include <memory>
#include <string>

#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/Sp_vyhso.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/ui/scripted.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

namespace fptest {

namespace stdfs = std::filesystem;

// Copies a folder of the built suite (files only).
inline void kopirujSlozku(const stdfs::path& z, const stdfs::path& c) {
    stdfs::create_directories(c);
    for (const auto& e : stdfs::directory_iterator(z))
        if (e.is_regular_file() && e.path().filename() != "tables.lock")
            stdfs::copy_file(e.path(), c / e.path().filename(), stdfs::copy_options::overwrite_existing);
}

class Gen98Fixture : public testing::Test {
protected:
    void SetUp() override {
        scripted_ = platform::ui::installScripted();
        const stdfs::path bin = FP_BIN_DIR;
        kopirujSlozku(bin / "ciselnik", program() / "ciselnik");
        kopirujSlozku(bin / "PRAZDDATA" / "ZDROJ", program() / "PRAZDDATA" / "ZDROJ");
        kopirujSlozku(bin / "PRAZDDATA" / "MRV", program() / "PRAZDDATA" / "MRV");
        forest::NastavAdresarProgramu(program());
        forest::Ovr98Nastaveni() = {};
        zapisQdn("PATH=" + data().string(), "NE");
    }
    void TearDown() override {
        forest::NastavAdresarProgramu({});
        forest::Ovr98Nastaveni() = {};
        forest::NastavModelu98({});
        platform::ui::installBackend(nullptr);
    }

    stdfs::path program() const { return dir_.path() / "program"; }
    stdfs::path data() const { return dir_.path() / "data" / "zdroj"; }
    stdfs::path mrv() const { return dir_.path() / "data" / "MRV"; }
    std::string qdn() const { return (program() / "qdn.ini").string(); }

    void zapisQdn(const std::string& zaznam, const std::string& manager) {
        forest::ZapisDoIni(qdn(), "DATABASE", "DATA", zaznam);
        forest::ZapisDoIni(qdn(), "DATABASE", "MANAGER", manager);
    }
    // A data set founded from the templates.
    void zaloz() {
        kopirujSlozku(program() / "PRAZDDATA" / "ZDROJ", data());
        kopirujSlozku(program() / "PRAZDDATA" / "MRV", mrv());
    }
    static void sql(const stdfs::path& slozka, const std::string& prikazy) {
        platform::db::Database::openFolder(slozka)->runSchema(prikazy);
    }
    // Every table of a folder's store and its layout, as text.
    static std::string schema(const stdfs::path& slozka) {
        auto db = platform::db::Database::openFolder(slozka, true);
        std::string s;
        for (const auto& t : db->tableNames()) {
            auto def = db->tableDef(t);
            s += t + ":";
            for (const auto& f : def.fields)
                s += " " + f.name + "/" + platform::db::fieldTypeName(f.type) + std::to_string(f.size);
            s += " |";
            for (const auto& k : def.primaryKey) s += " " + k;
            s += "\n";
        }
        return s;
    }

    TempDir dir_;
    std::shared_ptr<platform::ui::ScriptedBackend> scripted_;
};

}  // namespace fptest
