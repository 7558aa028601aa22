/*
 * Tests that a table folder can be prepared for reading without leaving any trace in it, and when
 * a table counts as empty. Each test builds a small table in its own temporary folder first, since
 * the read-only path needs existing data. The folder is then reached by a registered name or
 * directly by its path.
 */
#include "forest/base/ParadoxDatabaze.h"

#include "platform/db/table.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <set>

using namespace forest;
namespace db = platform::db;

namespace {

// A set makes two listings comparable whatever order the directory is walked in.
std::set<std::string> obsah(const std::filesystem::path& slozka) {
    std::set<std::string> jmena;
    for (const auto& e : std::filesystem::directory_iterator(slozka)) jmena.insert(e.path().filename());
    return jmena;
}

// Fills rows 1 to radku with the same number in ODD, as text, and in ID, the key; zero leaves a
// table without rows.
void vytvorTabulku(const std::filesystem::path& slozka, int radku) {
    auto d = db::Database::openFolder(slozka);
    db::TableDef def;
    def.fields = {{"ODD", db::FieldType::Alpha, 3}, {"ID", db::FieldType::Integer}};
    def.primaryKey = {"ID"};
    d->createTable("ODDELENI", def);
    db::Table t(slozka.string(), "ODDELENI.DB");
    t.open();
    for (int i = 1; i <= radku; ++i) {
        t.append();
        t.field("ODD").setString(std::to_string(i));
        t.field("ID").setInteger(i);
        t.post();
    }
}

}  // namespace

TEST(ParadoxDatabaze, JenProCteniBezZapisuDoSlozky) {
    fptest::TempDir dir;
    vytvorTabulku(dir.path(), 2);
    // Taken after the table is created and before the read-only access, so any difference later
    // comes from reading.
    const auto pred = obsah(dir.path());

    db::defineDatabase("ZDROJ_RO_TEST", dir.path().string());
    auto databaze = PripravParadoxDatabazi("ZDROJ_RO_TEST");
    ASSERT_TRUE(databaze);
    EXPECT_TRUE(databaze->readOnly());
    // The registered definition itself turns read-only, so the table opened below by that name is
    // bound by it too.
    EXPECT_TRUE(db::findDatabase("ZDROJ_RO_TEST")->readOnly);

    db::Table t("ZDROJ_RO_TEST", "oddeleni.db");
    t.open();
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_FALSE(JePrazdna(&t));
    EXPECT_THROW(
        {
            t.edit();
            t.field("ODD").setString("9");
            t.post();
        },
        db::DbError);
    // Leaves the edit that the refused write interrupted before the table is closed.
    t.cancel();
    t.close();
    EXPECT_EQ(obsah(dir.path()), pred);  // no test file, lock file or journal
    db::removeDatabase("ZDROJ_RO_TEST");

    // A folder given by its path.
    EXPECT_TRUE(PripravParadoxDatabazi(dir.path().string())->readOnly());
    EXPECT_THROW(PripravParadoxDatabazi((dir / "chybi").string()), db::DbError);
}

TEST(ParadoxDatabaze, JePrazdna) {
    fptest::TempDir dir;
    vytvorTabulku(dir.path(), 0);
    db::Table t(dir.path().string(), "ODDELENI.DB");
    // A null or closed table also counts as empty, so a true result alone does not prove that
    // there are no rows.
    EXPECT_TRUE(JePrazdna(nullptr));
    EXPECT_TRUE(JePrazdna(&t));  // not open
    t.open();
    EXPECT_TRUE(JePrazdna(&t));
    t.append();
    t.field("ID").setInteger(1);
    t.post();
    EXPECT_FALSE(JePrazdna(&t));
}
