#pragma once
// Two generation-98 data sets founded from the templates, the source under
// "z/zdroj" (qdn.ini key DataNacist) and the target under "c/kam" (key DATA),
// each with its management-set folder beside it, and ostrel's window core
// opened over them.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/db/query.h"
#include "programs/ostrel/U_sehr.h"
#include "programs/ostrel/Uvyber.h"
#include "tests/forest/db/gen98_fixture.h"

namespace fptest {

class OstrelFixture : public Gen98Fixture {
protected:
    void SetUp() override {
        Gen98Fixture::SetUp();
        for (const stdfs::path& d : {zdroj(), cil()}) {
            kopirujSlozku(program() / "PRAZDDATA" / "ZDROJ", d);
            kopirujSlozku(program() / "PRAZDDATA" / "MRV", d.parent_path() / "MRV");
        }
        forest::ZapisDoIni(qdn(), "DATABASE", "DataNacist", "PATH=" + zdroj().string());
        forest::ZapisDoIni(qdn(), "DATABASE", "DATA", "PATH=" + cil().string());
    }
    void TearDown() override {
        vyber_.reset();
        ostrel::NastavNahraj(nullptr);
        Gen98Fixture::TearDown();
    }

    stdfs::path zdroj() const { return dir_.path() / "z" / "zdroj"; }
    stdfs::path cil() const { return dir_.path() / "c" / "kam"; }

    // Creates the two modules as the window does when it is shown.
    ostrel::Vyber& otevri() {
        vyber_ = std::make_unique<ostrel::Vyber>();
        vyber_->FormShow();
        return *vyber_;
    }
    forest::TOvr98& Z() { return vyber_->Zdroj(); }
    forest::TOvr98& C() { return vyber_->Cil(); }

    // Runs statements straight on a folder's table store (triggers included).
    static void sqlite(const stdfs::path& slozka, const std::string& prikazy) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((slozka / "tables.sqlite").string().c_str(), &db), SQLITE_OK);
        char* chyba = nullptr;
        const int rc = sqlite3_exec(db, prikazy.c_str(), nullptr, nullptr, &chyba);
        const std::string text = chyba ? chyba : "";
        sqlite3_free(chyba);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << text;
    }
    // The rows of a local SQL statement over a folder, one line per row with
    // the values separated by "|".
    static std::vector<std::string> radky(const stdfs::path& slozka, const std::string& prikaz) {
        platform::db::Query q(slozka.string());
        q.setSql(prikaz);
        q.open();
        std::vector<std::string> v;
        for (; !q.eof(); q.next()) {
            std::string r;
            for (int i = 0; i < q.fieldCount(); ++i) r += (i ? "|" : "") + q.field(i).asString();
            v.push_back(r);
        }
        return v;
    }
    static std::int64_t pocet(const stdfs::path& slozka, const std::string& tabulka) {
        return std::stoll(radky(slozka, "select count(*) from " + tabulka).at(0));
    }
    // Every table of the folder with every row in stored order.
    static std::string vypis(const stdfs::path& slozka) {
        auto db = platform::db::Database::openFolder(slozka, true);
        std::string s;
        for (const auto& t : db->tableNames()) {
            s += "[" + t + "]\n";
            for (const auto& r : radky(slozka, "select * from \"" + t + "\" order by rowid")) s += r + "\n";
        }
        return s;
    }
    // Rows of the plan tree that link to no row of their parent table.
    static std::int64_t sirotci(const stdfs::path& slozka) {
        static const char* vazby[][2] = {
            {"ODDELENI", "LHC"},   {"DILEC", "ODDELENI"}, {"POROST", "DILEC"}, {"POR_POZN", "POROST"},
            {"PREKRYV", "POROST"}, {"ZvlSt", "POROST"},   {"PS", "POROST"},    {"PS_POZN", "PS"},
            {"ETAZ", "PS"},        {"DREVINA", "ETAZ"},   {"POSKOZ", "DREVINA"}, {"NAVRH", "ETAZ"},
            {"BEZLESI", "POROST"}, {"JINE_POZ", "POROST"}, {"OST_POZ", "POROST"}};
        std::int64_t n = 0;
        for (const auto& v : vazby)
            n += std::stoll(radky(slozka, std::string("select count(*) from ") + v[0] + " C where not exists (select 1 from " +
                                              v[1] + " R where R.ID = C.VAZBA)")
                                .at(0));
        return n;
    }

    // The source of most tests: compartment 5 with sub-compartments a and b,
    // stand 5a1 holding two note lines, a category, a special status, groups
    // 1 (a storey with species SM, its damage, BK and proposals of four kinds)
    // and 2 (an empty storey), bare land 3, other plot 7 and other land 8;
    // stand 5a2 with group 1, 5b1 with group 1; compartment 7 with 7a1, group 1.
    static void naplnZdroj(const stdfs::path& slozka) {
        sql(slozka, R"(
INSERT INTO LHC (ID, LHC_KOD, LHC_NAZ) VALUES (1, 901, 'Zkušební');
INSERT INTO ODDELENI (ID, VAZBA, ODD) VALUES (11, 1, 5), (37, 1, 7);
INSERT INTO DILEC (ID, VAZBA, DIL) VALUES (12, 11, 'a'), (34, 11, 'b'), (38, 37, 'a');
INSERT INTO POROST (ID, VAZBA, POR, KATEGORIE) VALUES (13, 12, '1', 10), (32, 12, '2', 10), (35, 34, '1', 10), (39, 38, '1', 10);
INSERT INTO POR_POZN (ID, VAZBA, POZNAMKA) VALUES (14, 13, 'první řádek'), (15, 13, 'druhý řádek');
INSERT INTO PREKRYV (ID, VAZBA, KTG_STR) VALUES (16, 13, '10');
INSERT INTO ZvlSt (VAZBA, ID, ZVL_STATUT) VALUES (13, 17, 'Z1');
INSERT INTO PS (ID, VAZBA, PSK, PSK_P) VALUES (18, 13, '1', 2.5), (27, 13, '2', 1), (33, 32, '1', 1), (36, 35, '1', 1), (40, 39, '1', 1);
INSERT INTO PS_POZN (ID, VAZBA, POZNAMKA) VALUES (19, 18, 'skupina');
INSERT INTO ETAZ (ID, VAZBA, ETAZ, VEK) VALUES (20, 18, '1', 60), (28, 27, '1', 5);
INSERT INTO DREVINA (ID, VAZBA, DR_ZKR, ZAST) VALUES (21, 20, 'SM', 70), (22, 20, 'BK', 30);
INSERT INTO POSKOZ (VAZBA, Druh_poskozeni, Stupen_poskozeni) VALUES (21, 3, 2);
INSERT INTO NAVRH (ID, VAZBA, N_Druh_vykonu, N_Zkratka_Dreviny) VALUES (23, 20, 11, 'SM'), (24, 20, 10, 'SM'), (25, 20, 12, ''), (26, 20, 3, 'BK');
INSERT INTO BEZLESI (ID, VAZBA, BZL) VALUES (29, 13, 3);
INSERT INTO JINE_POZ (ID, VAZBA, JP) VALUES (30, 13, '7');
INSERT INTO OST_POZ (ID, VAZBA, OST) VALUES (31, 13, '8');
)");
    }

    std::unique_ptr<ostrel::Vyber> vyber_;
};

}  // namespace fptest
