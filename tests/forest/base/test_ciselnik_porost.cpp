/*
 * Checks the look-ups for forest stands, forest types, growth-table increments and cadastral units
 * against small tables that the fixture sets up for each test. Each test opens the tables it
 * needs, passes them to free functions and compares the answers with the seeded rows. Some tests
 * change the rows with SQL between look-ups, closing the table first and then passing the same
 * handle on. The growth-table test also sets species functions that the look-up shares, and clears
 * them at its end.
 */
#include "forest/base/Lescisel.h"

#include <cmath>

#include "platform/db/table.h"
#include "tests/forest/base/test_ciselnik_fixture.h"

#include <gtest/gtest.h>

using namespace forest;
namespace db = platform::db;

namespace {

class CiselnikPorostuTest : public fptest::CiselnikFixture {
protected:
    void SetUp() override {
        // The base SetUp creates the tables, so it must run before KATEGPOR.DB can be opened.
        CiselnikFixture::SetUp();
        kategpor_ = otevri(mrv(), "KATEGPOR.DB");
    }
    TTabulka kategpor_;
};

}  // namespace

TEST_F(CiselnikPorostuTest, KategoriePoznamkyAUrovnePodlePorostuDiluOddeleniACelku) {
    struct P {
        const char *odd, *dil, *por;
        std::string kategorie, poznamka, uroven;
    };
    for (const P& p : std::vector<P>{
             // the stand's own rows: "0" skipped, a repeated category once
             {"1", "a", "1", "32a", "Porost 1a1 první;druhá poznámka;", "7"},
             // no rows of its own: the sub-compartment's
             {"1", "a", "2", "21", "Dílec 1a;", ""},
             // nor of the sub-compartment: the compartment's
             {"1", "b", "1", "31", "Oddělení 1;", "5"},
             {"1", "b", "2", "10", "Porost 1b2;", "12"},
             // a compartment without any row: the unit's
             {"2", "a", "1", "21b", "Celý celek v ochranném pásmu;", "3"},
         }) {
        SCOPED_TRACE(std::string(p.odd) + p.dil + p.por);
        EXPECT_EQ(KategoriePorostu(p.odd, p.dil, p.por, kategpor_), p.kategorie);
        EXPECT_EQ(PoznamkaPorostu(p.odd, p.dil, p.por, kategpor_), p.poznamka);
        // The level comes from the same place as the category and is not sought further up when it
        // is empty there: 1a2 gives category "21" with level "", although compartment 1 has level
        // "5".
        EXPECT_EQ(OrgUrovenPorostu(p.odd, p.dil, p.por, kategpor_), p.uroven);
    }
    // A null table gives an empty category, while a table without a matching row gives "10" (next
    // test).
    EXPECT_EQ(KategoriePorostu("1", "a", "1", nullptr), "");
    EXPECT_TRUE(MaOddeleniRadkyPorostu("1", kategpor_));
    // Compartment 2 gets its answers from the unit's rows above, and those do not count as rows of
    // its own.
    EXPECT_FALSE(MaOddeleniRadkyPorostu("2", kategpor_));
    EXPECT_FALSE(MaOddeleniRadkyPorostu("1", nullptr));
}

TEST_F(CiselnikPorostuTest, BezRadkuCelkuKategorie10) {
    kategpor_->close();
    // The unit's rows are those with ODD '0'. Without them the search ends with nothing, and only
    // the category has a default.
    sql(mrv(), "DELETE FROM \"KATEGPOR\" WHERE \"ODD\" = '0'");
    EXPECT_EQ(KategoriePorostu("2", "a", "1", kategpor_), "10");
    EXPECT_EQ(PoznamkaPorostu("2", "a", "1", kategpor_), "");
    EXPECT_EQ(OrgUrovenPorostu("2", "a", "1", kategpor_), "");
    // A stand whose only rows carry category "0" gives "10" as well.
    sql(mrv(), "INSERT INTO \"KATEGPOR\" (\"ODD\", \"DIL\", \"POR\", \"ID\", \"Kategorie\") "
               "VALUES ('3', 'a', '1', 8, '0')");
    EXPECT_EQ(KategoriePorostu("3", "a", "1", kategpor_), "10");
}

// A compartment with rows of other stands only takes the unit's rows; the
// probe of a compartment reaches up to sub-compartment "Z", stand "z".
TEST_F(CiselnikPorostuTest, OddeleniJenSRadkyJinychPorostu) {
    // The look-ups below get this handle closed. Expecting "32b" from the row added after the
    // close means they must open it again themselves.
    kategpor_->close();
    sql(mrv(), "INSERT INTO \"KATEGPOR\" (\"ODD\", \"DIL\", \"POR\", \"ID\", \"Kategorie\", \"Org_Uroven2\") VALUES "
               "('3', 'a', '1', 8, '32b', '4'), ('4', 'Z', 'z', 9, '41', '6')");
    struct P {
        const char *odd, *dil, *por;
        std::string kategorie, uroven;
    };
    // 3a2 and 3b1 must not take over the row of their neighbour 3a1: both fall through to the
    // unit's "21b" and "3". 4Z1 does the same beside 4Zz.
    for (const P& p : std::vector<P>{
             {"3", "a", "1", "32b", "4"},
             {"3", "a", "2", "21b", "3"},
             {"3", "b", "1", "21b", "3"},
             {"4", "Z", "z", "41", "6"},
             {"4", "Z", "1", "21b", "3"},
         }) {
        SCOPED_TRACE(std::string(p.odd) + p.dil + p.por);
        EXPECT_EQ(KategoriePorostu(p.odd, p.dil, p.por, kategpor_), p.kategorie);
        EXPECT_EQ(OrgUrovenPorostu(p.odd, p.dil, p.por, kategpor_), p.uroven);
    }
}

TEST_F(CiselnikPorostuTest, TypPorostuPodleLesnihoTypu) {
    TTabulka plt = otevri(mrv(), "PLT_LT.DB");
    EXPECT_EQ(PLTPodleLesnihoTypu("3K9", plt), "101");
    // Case and blanks do not matter: " 3k 9" is looked up as "3K9".
    EXPECT_EQ(PLTPodleLesnihoTypu(" 3k 9", plt), "101");
    EXPECT_EQ(PLTPodleLesnihoTypu("3K1", plt), "102");
    EXPECT_EQ(PLTPodleLesnihoTypu("3I2", plt), "102");
    EXPECT_EQ(PLTPodleLesnihoTypu("7Q1", plt), "***");
    // "***" means the table has rows but none fits. The shortened "3K" does not match by being the
    // beginning of "3K9".
    EXPECT_EQ(PLTPodleLesnihoTypu("3K", plt), "***");
    plt->close();
    sql(mrv(), "DELETE FROM \"PLT_LT\" WHERE \"PLT\" = '101'");
    // 3K9 fits rows of both stand types. 101 wins while its rows exist, and 102 answers once they
    // are deleted.
    EXPECT_EQ(PLTPodleLesnihoTypu("3K9", plt), "102");
    sql(mrv(), "DELETE FROM \"PLT_LT\"");
    // An empty table, a table that does not exist and a null pointer all give "", which keeps them
    // apart from the "***" of an unmatched type.
    EXPECT_EQ(PLTPodleLesnihoTypu("3K9", plt), "");
    EXPECT_EQ(PLTPodleLesnihoTypu("3K9", std::make_shared<db::Table>(mrv().string(), "NENI.DB")), "");
    EXPECT_EQ(PLTPodleLesnihoTypu("3K9", nullptr), "");
}

namespace {

// Unlisted species share class 4, for which the test expects no growth rows.
int rustovaTrida(std::string_view zkratka) {
    if (zkratka == "SM") return 0;
    if (zkratka == "BO") return 1;
    if (zkratka == "BK") return 2;
    if (zkratka == "DB") return 3;
    return 4;
}

// Conifers and broadleaves have different factors, and the result is rounded to the nearest whole
// number: 12 becomes 11 for SM (10.909) and 10 for DB (10.435).
int objemBezKury(double objem, std::string_view zkratka) {
    bool jehlican = zkratka == "SM" || zkratka == "BO";
    return static_cast<int>(std::nearbyint(objem * (jehlican ? 0.90909 : 0.86956)));
}

}  // namespace

TEST_F(CiselnikPorostuTest, PrirustkyZRustoveTabulky) {
    // The look-up needs both functions, so they are set before its first call.
    NastavDrevinyRustoveTabulky({&rustovaTrida, &objemBezKury});
    tciselnik hub(ciselnik());
    TTabulka rust = hub.Tb_RustTab();
    struct P {
        const char* drevina;
        int vek, bonita, obmyti;
        bool bezKury;
        int bezny, vysky, produkce;
    };
    for (const P& p : std::vector<P>{
             // age 135: decade 120 (ages 120 and 125); rotation 100; 1450/100 rounds to even
             {"SM", 135, 28, 100, false, 7, 10, 14},
             // age 35: the second key uses 40; 850/100 and 1150/100 to even
             {"SM", 35, 28, 104, false, 12, 8, 12},
             // a rotation below 5 gives no means
             {"SM", 35, 28, 4, false, 12, 0, 0},
             {"SM", 35, 28, 104, true, 11, 7, 11},
             {"DB", 125, 24, 131, false, 5, 10, 12},
             {"DB", 125, 24, 131, true, 4, 9, 10},
             // growth class 4 ("XXX"): no rows, zeros
             {"OL", 50, 20, 100, false, 0, 0, 0},
         }) {
        SCOPED_TRACE(std::string(p.drevina) + " " + std::to_string(p.vek));
        PrirustkyRustoveTabulky r =
            PrirustkyZRustoveTabulky(rust, p.drevina, p.vek, p.bonita, p.obmyti, p.bezKury);
        EXPECT_EQ(r.beznyPrirust, p.bezny);
        EXPECT_EQ(r.prumernyPrirustVysky, p.vysky);
        EXPECT_EQ(r.prumernaCelkovaProdukce, p.produkce);
    }
    NastavDrevinyRustoveTabulky({});
    // With the functions cleared the look-up throws, so a forgotten setup cannot pass for the
    // zeros of a species without rows.
    EXPECT_THROW(PrirustkyZRustoveTabulky(rust, "SM", 35, 28, 100, false), std::logic_error);
}

TEST_F(CiselnikPorostuTest, KatastryAObceSRP) {
    tciselnik hub(ciselnik());
    db::Table& ku = *hub.tb_KU6b();
    db::Table& obce = *hub.tbObce6();
    EXPECT_EQ(ORPKatastru(600001, ku, obce), 201101);
    EXPECT_EQ(ORPKatastru(600002, ku, obce), 201102);
    // The municipality table already stands on the municipality.
    EXPECT_EQ(ORPKatastru(600002, ku, obce), 201102);
    // The municipality of Dolní Ves is missing.
    EXPECT_EQ(ORPKatastru(600003, ku, obce), 0);

    db::Table& win = *hub.Tb9_6Win();
    // Cadastral unit 600001 belongs to 201101, as checked above. Placing the municipality table on
    // 500002 first makes the result 201102, which proves that NajdiKatastr does not move that
    // table.
    obce.findKey({db::Value(500002)});
    NalezenyKatastr k = NajdiKatastr(100000001, win, &obce);
    EXPECT_TRUE(k.presne);
    EXPECT_EQ(k.identifikace, 600001);
    EXPECT_EQ(k.orp, 201102) << "the municipality table is read where it stands";
    k = NajdiKatastr(100000003, win, nullptr);
    // Without an exact match a record is still returned, here 600002, so a caller has to test
    // presne before relying on the identification.
    EXPECT_FALSE(k.presne);
    EXPECT_EQ(k.identifikace, 600002);
    EXPECT_EQ(k.orp, 0);

    db::Table cisla(ciselnik().string(), "2001ku3q852.DB");
    // The index is chosen before the table is opened, and the look-up by number gets the table
    // already open on it.
    cisla.setIndexName("N_KATUZ");
    cisla.open();
    EXPECT_EQ(KatastrPodleCisla(1005, cisla), 100000005);
    EXPECT_EQ(KatastrPodleCisla(1003, cisla), -1);
    EXPECT_EQ(KatastrPodleCisla(9999, cisla), -1);
}
