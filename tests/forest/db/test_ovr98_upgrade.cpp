// Opening a generation-98 data set: the templates, the schema upgrades of an
// old data set, the management-set tables and the INI handling.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>

#include "forest/db/Tabulky98.h"
#include "platform/db/locks.h"
#include "platform/text/text.h"
#include "tests/forest/db/gen98_fixture.h"

namespace db = platform::db;
using forest::TOvr98;

namespace fptest {
namespace {

// Columns as a set of "NAME/type/size" per table (order and case of names aside).
std::map<std::string, std::set<std::string>> sloupce(const stdfs::path& slozka) {
    // Table and column names are put in upper case, so two data sets can be compared whatever
    // their spelling. The size belongs to the entry: a column of the wrong width shows up both as
    // missing and as surplus.
    auto d = db::Database::openFolder(slozka, true);
    std::map<std::string, std::set<std::string>> m;
    for (const auto& t : d->tableNames())
        for (const auto& f : d->tableDef(t).fields)
            m[db::upperName(t)].insert(db::upperName(f.name) + "/" + db::fieldTypeName(f.type) + "/" +
                                       std::to_string(f.size));
    return m;
}

// The columns the schema upgrades add, per table.
const std::map<std::string, std::vector<std::string>>& pridavane() {
    // Built once, on the first call. The keys must be spelled as the template spells its tables,
    // because zalozNejstarsi looks them up by exact name; column names are compared through
    // sameName and may differ in case.
    static const std::map<std::string, std::vector<std::string>> m = [] {
        // Eleven codes, each with its _BR column, shared by four tables.
        const std::vector<std::string> ochrana{"EVL_KOD", "PO_KOD", "CHKO_KOD", "CHKO_Z_KOD", "NP_KOD", "NP_Z_KOD",
                                               "NPP_KOD", "NPR_KOD", "PP_KOD", "PR_KOD", "SCHU_KOD", "EVL_KOD_BR",
                                               "PO_KOD_BR", "CHKO_KOD_BR", "CHKO_Z_KOD_BR", "NP_KOD_BR",
                                               "NP_Z_KOD_BR", "NPP_KOD_BR", "NPR_KOD_BR", "PP_KOD_BR", "PR_KOD_BR",
                                               "SCHU_KOD_BR"};
        // Adds the shared codes to a table's own columns, and the PLT pair where plt is true, as
        // for PS and BEZLESI. The vector is taken by value, so the lists do not affect one
        // another.
        auto s = [&](std::vector<std::string> v, bool plt) {
            v.insert(v.end(), ochrana.begin(), ochrana.end());
            if (plt) v.insert(v.end(), {"PLT", "PLT_BR"});
            return v;
        };
        return std::map<std::string, std::vector<std::string>>{
            {"LHC", {"LHC_KOD_ID", "KU_DATUM", "LHC_IND_TV", "LHC_IND_TO"}},
            {"ODDELENI", {"ODD_br"}},
            {"DILEC", {"DIL_br"}},
            {"POROST",
             {"ZONACE", "CISLO_ZONY", "LES_PODOBL", "LES_PODOBL_br", "POR_br", "KATEGORIE_br", "PAS_OHR_br",
              "LES_OBL_br", "KAT_SPEC_br", "ZVL_STATUT_br", "MAJ_KOD_br", "OLH_br", "MAJ_DRUH_br", "KTG_STR_br",
              "ORG_UROVEN1_br", "ORG_UROVEN2_br", "ORG_UROVEN3_br", "SDR_POR_br", "DRUH_POZ_br"}},
            {"PS", s({"CISLO_TEL", "TXTNEPIS", "TXTNEPIS_br", "MNG_REZIM", "MNG_REZIM_br", "TypManag", "PSK_br",
                      "PSK_P_br", "MAJ_KOD_br", "KU_KOD_br", "LES_URAD_br", "LT_br", "SLT_br", "PRIB_VZD_br",
                      "HOSP_TVAR_br", "HOSP_ZP_br", "TER_TYP_br", "Terenni_skupina_br", "Uzivatel_br", "OLH_br",
                      "PSK_P0_br", "PSK_V_br", "KVAL_P_br", "POT_VLAST_br", "SKUPPARC_br", "DAN_br"},
                     true)},
            {"BEZLESI", s({"CISLO_TEL", "Vyuziti", "INV_CIS", "INV_CIS_BR", "MNG_REZIM", "MNG_REZIM_br", "LT",
                           "LT_BR", "SLT", "SLT_BR", "BZL_br", "MAJ_KOD_br", "MAJ_DRUH_br", "KU_KOD_br",
                           "LES_URAD_br", "BZL_P0_br", "BZL_P_br", "BZL_V_br", "KVAL_P_br", "DRUH_POZ_br",
                           "BZL_VYUZ_br", "POT_VLAST_br", "SKUPPARC_br", "BZL_DRUH_br", "VYUZITI_br"},
                          true)},
            {"JINE_POZ", s({"CISLO_TEL", "Vyuziti", "INV_CIS", "INV_CIS_BR", "MNG_REZIM", "MNG_REZIM_br", "LT",
                            "LT_BR", "JP_br", "JP_PUPFL_br", "MAJ_KOD_br", "MAJ_DRUH_br", "KU_KOD_br",
                            "LES_URAD_br", "JP_P0_br", "JP_P_br", "JP_V_br", "KVAL_P_br", "DRUH_POZ_br",
                            "JP_VYUZ_br", "POT_VLAST_br", "SKUPPARC_br", "JP_DRUH_br", "VYUZITI_br"},
                           false)},
            {"OST_POZ", s({"CISLO_TEL", "INV_CIS", "INV_CIS_BR", "OST_br", "MAJ_KOD_br", "MAJ_DRUH_br",
                           "KU_KOD_br", "LES_URAD_br", "OST_P0_br", "OST_P_br", "OST_V_br", "KVAL_P_br",
                           "DRUH_POZ_br", "OST_VYUZ_br", "POT_VLAST_br", "SKUPPARC_br", "VYUZITI_br"},
                          false)},
            {"ETAZ", {"PROC_HS", "KVAL_HS", "KVAL_HS_BR", "STR_VRS", "ETAZ_br", "HS_br", "ETAZ_PP_br",
                      "ETAZ_PS_br", "OBMYTI_br", "OBN_DOBA_br", "POC_OBNOVY_br", "HOSP_ZP_br", "VEK_br", "ZAKM_br",
                      "Metoda_zjisteni_zasoby_br", "Rok_zjisteni_zasoby_br", "MZD_br", "TO_ZPUSOB_br",
                      "HOSP_TV_br", "EKOL_HOD_br", "PROC_HS_br", "ZAL_P_KEV_br"}},
            {"DREVINA", {"DR_ZKR_br", "ZAST_br", "VYSKA_br", "TLOUSTKA_br", "Vi_br", "ZAS_TAB_HA_br",
                         "DR_ZAS_HA_br", "DR_ZAS_CELK_br", "POCET_KMENU_br", "VYCETNI_ZAKLADNA_br", "BON_A_br",
                         "BON_R_br", "GEN_KLAS_br", "PLOCHA_DREVINY_br", "IMISE_br", "DR_KVAL_br", "PROC_SOUS_br",
                         "VYB_STR_br", "PUVOD_DR_br", "POC_JEHL_br", "STAV_ZPRAC_br"}},
            {"NAVRH", {"N_Druh_vykonu_br", "N_Zkratka_dreviny_br", "N_Nalehavost_br", "N_Objem_br", "N_Plocha_br",
                       "N_Procento_br", "N_ObjemHa_br", "Pocet_Zasahu_br", "Duvod_br", "Druh_br"}},
            {"POSKOZ", {"Druh_poskozeni_br", "Stupen_poskozeni_br"}},
            {"PREKRYV", {"KTG_STR_br"}},
            {"POR_POZN", {"Poznamka_br"}},
            {"PS_POZN", {"Poznamka_br"}},
        };
    }();
    return m;
}

// Unlike a fixture with a ready module, this one creates none: the upgrades run in the constructor
// of TOvr98, so a test lays out the folders and INI entries first and then creates the module
// itself.
class Ovr98Upgrade : public Gen98Fixture {
protected:
    // The oldest data set: the template without every column an upgrade adds,
    // without ZvlSt, with a use column 30 wide and full, and a few rows.
    void zalozNejstarsi() {
        // The management set is copied unchanged; the ageing below concerns the data set alone.
        kopirujSlozku(program() / "PRAZDDATA" / "MRV", mrv());
        stdfs::create_directories(data());
        auto vzor = db::Database::openFolder(program() / "PRAZDDATA" / "ZDROJ", true);
        auto d = db::Database::openFolder(data());
        // The tables are created as one unit, so a failure midway leaves no half-made data set.
        d->atomically([&] {
            for (const auto& t : vzor->tableNames()) {
                // The table is left out whole, so the upgrade has to create it and not merely add
                // columns.
                if (t == "ZvlSt") continue;
                // A copy of the definition: columns are taken out of it without touching the
                // template.
                db::TableDef def = vzor->tableDef(t);
                auto it = pridavane().find(t);
                // Tables that have no entry in pridavane keep their columns.
                std::erase_if(def.fields, [&](const db::FieldDef& f) {
                    if (it == pridavane().end()) return false;
                    return std::any_of(it->second.begin(), it->second.end(),
                                       [&](const std::string& n) { return db::sameName(n, f.name); });
                });
                // The column is removed and added again at width 30. It moves to the end by this,
                // which does no harm because sloupce ignores the order.
                if (t == "BEZLESI") def.fields.erase(std::remove_if(def.fields.begin(), def.fields.end(),
                                                                    [](const db::FieldDef& f) { return f.name == "BZL_VYUZ"; }),
                                                     def.fields.end());
                if (t == "BEZLESI") def.fields.push_back({"BZL_VYUZ", db::FieldType::Alpha, 30});
                d->createTable(t, def);
            }
        });
        // The values are chosen for the checks after the upgrade: 'ABC' in EKOL_HOD must reappear
        // in STR_VRS, and the full use column must come through the widening uncut.
        sql(data(), "INSERT INTO ETAZ (ID, VAZBA, ETAZ, EKOL_HOD, VEK) VALUES (7, 3, '1', 'ABC', 40);"
                    "INSERT INTO BEZLESI (ID, VAZBA, BZL, BZL_VYUZ) VALUES (4, 2, 1, '" +
                        plny_ + "');");
        // Both spellings, "ano" and " A N O", have to count as switched on: blanks and case do not
        // matter.
        forest::ZapisDoIni((mrv() / "mrv.ini").string(), "ObecneParametry", "VerzeProTremaly", "ano");
        forest::ZapisDoIni((mrv() / "mrv.ini").string(), "ObecneParametry", "VerzeProDolmansko", " A N O");
    }
    // 30 characters, 15 of them two bytes long: the column is full.
    const std::string plny_ = [] {
        // Fifteen times "ža" makes 30 characters but 45 bytes, so a width counted in bytes would
        // cut the text.
        std::string t;
        for (int i = 0; i < 15; ++i) t += "ža";
        return t;
    }();
};

TEST_F(Ovr98Upgrade, TemplatesOpenWithoutAnyUpgrade) {
    zaloz();
    // Taken before the module exists, so that any change made by opening shows up in the
    // comparison.
    const std::string pred = schema(data()) + schema(mrv());
    {
        TOvr98 modul;
        EXPECT_TRUE(modul.TB_ETAZ.active());
        EXPECT_TRUE(modul.Tb_ZvlSt.active());
        EXPECT_TRUE(modul.TB_ID.active());
        EXPECT_TRUE(modul.TB_OrgUr1.active());
        EXPECT_TRUE(modul.Tb_cisSchu.active());
        EXPECT_EQ(modul.AdresarDat(), data().string());
    }
    EXPECT_EQ(schema(data()) + schema(mrv()), pred);
    EXPECT_TRUE(scripted_->texts().empty());
}

TEST_F(Ovr98Upgrade, MappingNamesColumnsOfTheTemplate) {
    auto sablona = db::Database::openFolder(program() / "PRAZDDATA" / "ZDROJ", true);
    // An entry may lack a column or a colour column. An empty name is skipped, since there is
    // nothing to look up.
    for (const auto& s : forest::SloupceGen98()) {
        auto def = sablona->tableDef(s.tabulka);
        if (!s.sloupec.empty()) {
            EXPECT_NE(def.field(s.sloupec), nullptr) << s.tabulka << "." << s.sloupec;
        }
        if (!s.barva.empty()) {
            EXPECT_NE(def.field(s.barva), nullptr) << s.tabulka << "." << s.barva;
        }
    }
    // The lookup by table name ignores case: the lower-case name finds the same three entries.
    EXPECT_EQ(forest::SloupceTabulky98("ps_pozn").size(), 3u);
}

TEST_F(Ovr98Upgrade, OldestDataSetGetsEveryColumnOnceAndKeepsItsRows) {
    zalozNejstarsi();
    const auto ocekavane = sloupce(program() / "PRAZDDATA" / "ZDROJ");
    {
        TOvr98 modul;
        // The switches written to mrv.ini by zalozNejstarsi must have been read, as they decide
        // which columns are added.
        EXPECT_TRUE(modul.VerzeProTremaly);
        EXPECT_TRUE(modul.VerzeProDolmansko);
        EXPECT_TRUE(modul.Tb_ZvlSt.active());
    }
    // Not const, because the lookup with [] below creates an empty set for a table that is absent.
    // Its columns are then all reported as missing.
    auto po = sloupce(data());
    for (const auto& [tabulka, pole] : ocekavane) {
        // The sets are compared both ways: a missing column and a surplus one are separate
        // failures. std::set keeps its entries sorted, as set_difference requires.
        std::set<std::string> chybi, navic;
        std::set_difference(pole.begin(), pole.end(), po[tabulka].begin(), po[tabulka].end(),
                            std::inserter(chybi, chybi.end()));
        std::set_difference(po[tabulka].begin(), po[tabulka].end(), pole.begin(), pole.end(),
                            std::inserter(navic, navic.end()));
        // The message is evaluated on failure alone, so begin() is not dereferenced while the set
        // is empty.
        EXPECT_TRUE(chybi.empty()) << tabulka << " lacks " << *chybi.begin();
        EXPECT_TRUE(navic.empty()) << tabulka << " has " << *navic.begin();
    }
    db::Table etaz(data().string(), "ETAZ.DB");
    etaz.open();
    // The new column is filled from EKOL_HOD as it is added, and the other values of the row stay
    // as they were.
    EXPECT_EQ(etaz.field("STR_VRS").asString(), "ABC");
    EXPECT_EQ(etaz.field("VEK").asInteger(), 40);
    db::Table bzl(data().string(), "BEZLESI.DB");
    bzl.open();
    // All 30 characters are still there after the column was given the template's width.
    EXPECT_EQ(bzl.field("BZL_VYUZ").asString(), plny_);
    EXPECT_EQ(bzl.field("BZL").asInteger(), 1);

    // A second opening changes nothing.
    const std::string pred = schema(data());
    { TOvr98 znovu; }
    EXPECT_EQ(schema(data()), pred);
}

TEST_F(Ovr98Upgrade, EditionSwitchesOffAddNoEditionColumns) {
    zalozNejstarsi();
    // Overwrites the "ano" set by zalozNejstarsi; the other edition switch stays on. The three
    // columns checked as absent thus depend on VerzeProTremaly.
    forest::ZapisDoIni((mrv() / "mrv.ini").string(), "ObecneParametry", "VerzeProTremaly", "NE");
    { TOvr98 modul; }
    auto d = db::Database::openFolder(data(), true);
    EXPECT_EQ(d->tableDef("ETAZ").field("STR_VRS"), nullptr);
    EXPECT_EQ(d->tableDef("POROST").field("ZONACE"), nullptr);
    EXPECT_EQ(d->tableDef("PS").field("MNG_REZIM"), nullptr);
    // This column comes with or without the edition switch, which shows that the upgrade did run.
    EXPECT_NE(d->tableDef("PS").field("TYPMANAG"), nullptr);
}

// Another program holds the table exclusively while the module is created.
TEST_F(Ovr98Upgrade, TableHeldByAnotherProgramIsNeitherAlteredNorMadeAgain) {
    zalozNejstarsi();
    // Two pipes keep the processes in step: through ready the child reports that it holds the
    // lock, through done the parent tells it to let go.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const std::string slozka = data().string();
    // The fork comes before any module exists, so the child inherits no open tables of one.
    pid_t pid = fork();
    if (pid == 0) {
        int kod = 0;
        try {
            // The lock lasts until the end of the try block. The blocking read on done keeps it
            // alive while the parent tries to open the module.
            db::detail::TableLock drzeni(slozka, "ETAZ", db::detail::LockMode::Exclusive, true, "ETAZ");
            char c = 1;
            if (write(ready[1], &c, 1) != 1) kod = 2;
            if (read(done[0], &c, 1) != 1) kod = 3;
        } catch (...) {
            kod = 1;
        }
        // Leaves without running the test framework's cleanup or static destructors a second time
        // in the child. The code tells the parent which step failed: 1 the lock, 2 the write, 3
        // the read.
        _exit(kod);
    }
    char c = 0;
    // Waits until the lock is really held; without this the module might open the table first.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    try {
        TOvr98 modul;
        ADD_FAILURE() << "the module opened a table another program holds";
    } catch (const db::DbError& e) {
        // The error has to name both the table and the folder, so a user can tell which data set
        // is in use.
        EXPECT_NE(std::string(e.what()).find("ETAZ"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(data().string()), std::string::npos) << e.what();
    }
    c = 1;
    ASSERT_EQ(write(done[1], &c, 1), 1);
    int status = 0;
    // Waiting for the child's end ensures that the lock is released before ETAZ is opened below.
    waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);

    auto d = db::Database::openFolder(data(), true);
    // No PROC_HS means that the table was not altered, and the surviving 'ABC' means that it was
    // not replaced by an empty one.
    EXPECT_EQ(d->tableDef("ETAZ").field("PROC_HS"), nullptr);
    db::Table etaz(data().string(), "ETAZ.DB");
    etaz.open();
    EXPECT_EQ(etaz.field("EKOL_HOD").asString(), "ABC");
}

TEST_F(Ovr98Upgrade, MissingManagementTablesAreCreated) {
    zaloz();
    auto m = db::Database::openFolder(mrv());
    // Two tables vanish completely and three others lose a column each, so both kinds of repair
    // are exercised in one opening.
    m->deleteTable("ORGUR1");
    m->deleteTable("CisSCHU");
    m->dropFields("OLH", {"CIS_LIC"});
    m->dropFields("KATASTRY", {"ORP"});
    m->dropFields("TAB_HS", {"ODVOZ_TEZ"});
    {
        TOvr98 modul;
        EXPECT_TRUE(modul.TB_OrgUr1.active());
        EXPECT_TRUE(modul.Tb_cisSchu.active());
        EXPECT_TRUE(modul.TB_OLH.hasField("CIS_LIC"));
        EXPECT_TRUE(modul.TB_KATAStry.hasField("ORP"));
        EXPECT_TRUE(modul.TB_HS.hasField("ODVOZ_TEZ"));
    }
    const auto texty = scripted_->texts();
    // Five repairs yield just two messages, in this order. The rest happen without telling the
    // user.
    ASSERT_EQ(texty.size(), 2u);
    EXPECT_EQ(texty[0], "Zapiš čiselník správ( lesních závodů ).");
    EXPECT_EQ(texty[1], "V tabulce OLH vyplňte kolonky ICO_RC,OKR_URAD,CIS_LIC(číslo licence).Použijte program KEV98.");
    // After the repairs the management set must equal the template again, table for table.
    EXPECT_EQ(schema(mrv()), schema(program() / "PRAZDDATA" / "MRV"));
}

TEST_F(Ovr98Upgrade, ReadOnlyModuleRunsNoUpgrade) {
    zalozNejstarsi();
    const std::string pred = schema(data());
    // Must be set before the module is created, as the constructor decides by it whether to
    // upgrade.
    forest::Ovr98Nastaveni().JenCteni = true;
    {
        TOvr98 modul;
        EXPECT_TRUE(modul.TB_ETAZ.readOnly());
        // The oldest data set has no ZvlSt. A read-only module may not create it, so the table
        // stays closed and the opening still succeeds.
        EXPECT_FALSE(modul.Tb_ZvlSt.active());
    }
    EXPECT_EQ(schema(data()), pred);
}

// --- INI handling ---------------------------------------------------------------------------------

TEST_F(Ovr98Upgrade, OnlyManagerNEKeepsTheFolderWithoutAsking) {
    zaloz();
    // The lower-case "ne" does not suppress the folder question, and the entry leads to another
    // folder than the one chosen below.
    zapisQdn("PATH=" + (dir_.path() / "jinde").string(), "ne");
    scripted_->answer("Vyhledej adresář dat kevu.", data().string());
    TOvr98 modul;
    EXPECT_EQ(modul.AdresarDat(), data().string());
    // The chosen folder replaces the old entry, and the scripted answer has been used up, so the
    // question was really asked.
    EXPECT_EQ(forest::CtiZIni(qdn(), "DATABASE", "DATA", ""), "PATH=" + data().string());
    EXPECT_EQ(scripted_->pendingAnswers(), 0u);
}

TEST_F(Ovr98Upgrade, SourceToLoadFromUsesItsOwnKey) {
    zaloz();
    // With this setting the chooser shows a different title and the result goes to DataNacist,
    // leaving the DATA entry untouched.
    forest::Ovr98Nastaveni().ZdrojNacitani = true;
    zapisQdn("PATH=/nikde", "ANO");
    scripted_->answer("Vyhledej adresář dat kevu ze kterého budeš načítat.", data().string());
    TOvr98 modul;
    EXPECT_EQ(forest::CtiZIni(qdn(), "DATABASE", "DataNacist", ""), "PATH=" + data().string());
    EXPECT_EQ(forest::CtiZIni(qdn(), "DATABASE", "DATA", ""), "PATH=/nikde");
}

TEST_F(Ovr98Upgrade, LeavingTheChooserEndsTheProgramWritingNothing) {
    // The data set is deliberately not founded, so the last check can show that leaving the
    // chooser creates no folder.
    zapisQdn("PATH=" + data().string(), "ANO");
    const std::string pred = readFile(qdn());
    scripted_->answer("<cancel>");
    EXPECT_THROW({ TOvr98 modul; }, forest::KonecProgramu);
    EXPECT_EQ(scripted_->texts().back(), "Neúspěšné otevření souboru s údaji.");
    // The INI file must be identical byte for byte: neither the path nor the manager entry is
    // rewritten on the way out.
    EXPECT_EQ(readFile(qdn()), pred);
    EXPECT_FALSE(stdfs::exists(data()));
}

TEST_F(Ovr98Upgrade, ManagementFolderLiesBesideTheDataFolder) {
    // An entry ending in a separator puts MRV inside the data folder.
    zaloz();
    kopirujSlozku(program() / "PRAZDDATA" / "MRV", data() / "MRV");
    // The last part of the path is replaced by MRV. An entry ending in "zdroj" leads to the MRV
    // folder next to it; with a separator at the end the last part is empty, and MRV is looked for
    // inside zdroj.
    zapisQdn("PATH=" + data().string() + "/", "NE");
    TOvr98 modul;
    EXPECT_EQ(modul.AdresarMRV(), data().string() + "/MRV");
}

TEST_F(Ovr98Upgrade, ModelSettingsReachThePlanTree) {
    zaloz();
    // "a no" counts as yes, like the edition switches, while the cadastre mode is passed on as the
    // text stands.
    forest::ZapisDoIni((mrv() / "mrv.ini").string(), "ObecneParametry", "probirky_Z_Tabulky", "a no");
    forest::ZapisDoIni((mrv() / "mrv.ini").string(), "ObecneParametry", "Katastr6mist9Mist", "9mist");
    std::string rezim;
    bool probirky = false, prazdna = false;
    // The callbacks are registered before the module is created, because its constructor calls
    // them. The flag of the third one is true here, as the management set has no MelDRVyhl table
    // yet.
    forest::NastavModelu98({[&](const std::string& r) { rezim = r; }, [&](bool p) { probirky = p; },
                            [&](const std::vector<forest::RadekMZD>&, bool p) { prazdna = p; }});
    { TOvr98 modul; }
    EXPECT_EQ(rezim, "9mist");
    EXPECT_TRUE(probirky);
    EXPECT_TRUE(prazdna);

    sql(mrv(), "CREATE TABLE MelDRVyhl (oHS INTEGER, LT CHAR(5), hDR CHAR(3), p INTEGER, DR CHAR(40))");
    std::vector<forest::RadekMZD> radky;
    // The first two callbacks are left empty this time, and the module has to cope with that.
    forest::NastavModelu98({{}, {}, [&](const std::vector<forest::RadekMZD>& r, bool p) {
                                radky = r;
                                prazdna = p;
                            }});
    { TOvr98 modul; }
    // The flag was still true from the first module, so false proves a new call. The list of rows
    // is empty in either case; the flag alone tells a missing table from one without rows.
    EXPECT_FALSE(prazdna) << "an empty MelDRVyhl is a loaded table without rows";
    EXPECT_TRUE(radky.empty());
}

}  // namespace
}  // namespace fptest
