// The generation-97 data module and its compartment I/O, on data sets made
// from the generation-97 schema.
#include <map>
#include <set>

#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/Lescisel.h"
#include "forest/db/dtbles97.h"
#include "forest/model/ModelRegistrace.h"
#include "framework/Framework.h"
#include "platform/db/query.h"
#include "tests/forest/db/gen98_fixture.h"

namespace db = platform::db;
using namespace forest;

namespace fptest {
namespace {

// Goes two levels up from the fixtures folder: root/a/b would give
// root/resources/schema/gen97.sql.
const stdfs::path SchemaGen97 = stdfs::path(FP_FIXTURES_DIR).parent_path().parent_path() / "resources/schema/gen97.sql";

// Every row of every table of a folder, as text, in stored order.
std::string vypis(const stdfs::path& slozka) {
    // Two such dumps are compared to prove that a data set did not change. Ordering by rowid makes
    // the text repeatable and also exposes rows that were stored again in a different order.
    std::string v;
    auto databaze = db::Database::openFolder(slozka, true);
    for (const std::string& t : databaze->tableNames()) {
        db::Query q(slozka.string());
        q.setSql("SELECT * FROM \"" + t + "\" ORDER BY rowid");
        q.open();
        v += t + ":\n";
        for (q.first(); !q.eof(); q.next()) {
            for (int i = 0; i < q.fieldCount(); ++i) v += q.field(i).asString() + ";";
            v += "\n";
        }
    }
    return v;
}

// Expects a query whose first column is a number, such as count(*). It reaches the data by the
// name TOvr::JmenoDat and not by folder as vypis does, and the tests build the module before
// calling it.
int pocet(const std::string& sql) {
    db::Query q(TOvr::JmenoDat);
    q.setSql(sql);
    q.open();
    return static_cast<int>(q.field(0).asInteger());
}

// Takes the program folder, qdn.ini and scripted backend from Gen98Fixture, but makes its own data
// set from the generation-97 schema in place of the templates.
class Gen97 : public Gen98Fixture {
protected:
    void SetUp() override {
        Gen98Fixture::SetUp();
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        VychoziStavModelu();
        for (const stdfs::path& s : {data(), mrv()}) {
            stdfs::create_directories(s);
            // Both folders get the same schema script, so the data folder and the management-set
            // folder each have its full set of tables.
            db::Database::openFolder(s)->runSchemaFile(SchemaGen97);
        }
        // The only header row. Compartments inserted by the tests refer to it with VAZBA 1.
        sql(data(), "INSERT INTO LHC (ID, LHC_KOD, LHC_NAZ, Puv_Dat, ETAT_TO, ETAT_TV) VALUES (1, 901, 'Bor', '0', 5, 6)");
    }
    void TearDown() override {
        // The module is released first, while the program folder and settings it was opened with
        // are still in place; the base TearDown resets them.
        m_.reset();
        VychoziStavModelu();
        Gen98Fixture::TearDown();
    }
    TOvr& modul() {
        // Built on first use, so a test can change columns, rows or qdn.ini beforehand. Calling
        // m_.reset() and then modul() opens the data set again.
        if (!m_) m_ = std::make_unique<TOvr>();
        return *m_;
    }
    // Loads the compartment at position kolikaty, counted from zero, and gives null when the table
    // is empty. NactiOddeleni_db also advances the table, so calling it directly afterwards loads
    // the next compartment.
    std::unique_ptr<TOddeleni> nacti(int kolikaty = 0) {
        modul().TB_ODD.first();
        for (int i = 0; i < kolikaty; ++i) modul().TB_ODD.next();
        return NactiOddeleni_db(modul());
    }
    std::vector<std::string> zpravy() const { return scripted_->texts(); }

    // Compartment 5: sub-compartment a with stand 1 (group 1, storey 1 of
    // the species given), sub-compartment b with stand 2.
    TOddeleni* oddeleni(TLHC& lhc, std::initializer_list<const char*> dreviny) {
        // At each level the new element becomes the current one, which Oddeleni(), Dilec(),
        // Porost() and the like then return, so the setters have to follow their own NovyPrvek
        // call. The returned pointer refers into lhc's tree, so lhc must outlive it.
        lhc.OddeleniMN()->NovyPrvek("5");
        TOddeleni* odd = lhc.Oddeleni();
        odd->SetODD(5);
        for (const char* d : {"a", "b"}) {
            odd->DilecMN()->NovyPrvek(d);
            odd->Dilec()->SetDIL(d);
            odd->Dilec()->PorostMN()->NovyPrvek(*d == 'a' ? "1" : "2");
            odd->Dilec()->Porost()->SetPOR(*d == 'a' ? "1" : "2");
        }
        TPorost* por = odd->DilecDlePoradi(0)->PorostDlePoradi(0);
        por->PorostniSkupinaMN()->NovyPrvek("1");
        TPorostniSkupina* psk = por->PorostniSkupina();
        psk->SetPSK("1");
        psk->SetPSK_P(2.0);
        psk->EtazMN()->NovyPrvek("1");
        TEtaz* e = psk->Etaz();
        e->SetETAZ("1");
        e->VEK = 60;
        e->ETAZ_PP = 2.0;
        for (const char* kod : dreviny) {
            e->DrevinaMN()->NovyPrvekVzdy(kod);
            e->Drevina()->SetDR_ZKR(kod);
            e->Drevina()->ZAST = 30;
        }
        return odd;
    }
    static TEtaz* etaz(TOddeleni* odd) {
        // Follows the first child at each level down to the storey that oddeleni() filled;
        // positions count from zero.
        return odd->DilecDlePoradi(0)->PorostDlePoradi(0)->PorostniSkupinaDlePoradi(0)->EtazDlePoradi(0);
    }

    std::unique_ptr<TOvr> m_;
};

// --- The module ---------------------------------------------------------------------------------

TEST_F(Gen97, OnlyManagerNeSkipsTheChoiceOfTheFolder) {
    // Records each request for a folder and answers that nothing was chosen.
    struct Zaznamenej : VyberAdresareDialog {
        std::vector<VolbaAdresare> volby;
        std::string vyber(const VolbaAdresare& v) override {
            volby.push_back(v);
            return std::string(NicSeNevybralo);
        }
    };
    // The setting is compared by exact case: "ne" and "Ne" bring up the chooser just as "ANO"
    // does. As nothing gets chosen, the constructor reports one message and throws KonecProgramu.
    for (const char* manager : {"ne", "Ne", "ANO"}) {
        auto dialog = std::make_shared<Zaznamenej>();
        auto predchozi = NastavVyberAdresare(dialog);
        zapisQdn("PATH=" + data().string(), manager);
        scripted_->clearShown();
        EXPECT_THROW(TOvr(), KonecProgramu) << manager;
        // Put back before the ASSERT below, since a failed ASSERT leaves the test at once and
        // would keep the recording dialog installed.
        NastavVyberAdresare(predchozi);
        ASSERT_EQ(dialog->volby.size(), 1u) << manager;
        EXPECT_EQ(dialog->volby[0].titulek, "Vyhledej adresář dat kevu97.");
        EXPECT_TRUE(dialog->volby[0].uzky);
        EXPECT_EQ(zpravy(), std::vector<std::string>{"Neuspěšné otevření souboru s údaji."});
    }
    zapisQdn("PATH=" + data().string(), "NE");
    EXPECT_EQ(modul().AdresarDat(), data().string());
    // The management-set folder is not named in qdn.ini. It is found beside the data folder:
    // data/zdroj leads to data/MRV.
    EXPECT_EQ(modul().AdresarMRV(), mrv().string());
}

TEST_F(Gen97, AnOldDataSetGetsTheMissingColumnsWithAMessageEach) {
    // The columns are dropped before the module exists, because opening it is what finds and adds
    // them. Four missing columns in three tables give four messages.
    db::Database::openFolder(data())->dropFields("BEZLESI", {"Vyuziti"});
    db::Database::openFolder(data())->dropFields("JINE_POZ", {"Vyuziti", "Kategorie"});
    db::Database::openFolder(data())->dropFields("OST_POZ", {"Vyuziti"});
    modul();
    EXPECT_EQ(zpravy(), (std::vector<std::string>{
                            "V tabulce bezlesí vyplňte kolonku Vyuziti. Použijte program Vovira.",
                            "V tabulce jiné vyplňte kolonku Vyuziti.Použijte program Vovira.",
                            "V tabulce jiné vyplňte kolonku Katgorie. Použijte program Vovira.",
                            "V tabulce ostatní vyplňte kolonku Vyuziti. Použijte program Vovira."}));
    EXPECT_TRUE(modul().Tb_jine.hasField("Kategorie"));
    EXPECT_TRUE(modul().Tb_ost.hasField("Vyuziti"));
    // Opened again, nothing is missing any more.
    m_.reset();
    scripted_->clearShown();
    modul();
    EXPECT_TRUE(zpravy().empty());
}

TEST_F(Gen97, HeaderOriginAndQuotas) {
    TLHC lhc;
    modul().Tb_LHC.first();
    NactiLHC_db(lhc, modul());
    EXPECT_EQ(lhc.LHC_KOD, 901);
    // The stored '0' is reported as "KEV 97", while 'LHP 160' further down comes through
    // unchanged.
    EXPECT_EQ(lhc.PUVOD_DAT, "KEV 97");
    EXPECT_EQ(lhc.ETAT_TO, 5);
    EXPECT_EQ(lhc.ETAT_TV, 6);

    m_.reset();
    // One missing quota column is enough to make both unknown: ETAT_TO still holds 5 in the row,
    // yet both values are read as -1.
    db::Database::openFolder(data())->dropFields("LHC", {"ETAT_TV"});
    sql(data(), "UPDATE LHC SET Puv_Dat = 'LHP 160'");
    modul().Tb_LHC.first();
    NactiLHC_db(lhc, modul());
    EXPECT_EQ(lhc.ETAT_TO, -1);
    EXPECT_EQ(lhc.ETAT_TV, -1);
    EXPECT_EQ(lhc.PUVOD_DAT, "LHP 160");

    lhc.LHC_NAZ = "Nový";
    lhc.ETAT = 11;
    UlozLHC_db(lhc, modul());
    // Looks for both new values in the same row, so the changed header was stored as one record.
    EXPECT_EQ(pocet("SELECT count(*) FROM LHC WHERE LHC_NAZ = 'Nový' AND ETAT = 11"), 1);
}

// --- Field rules -------------------------------------------------------------------------------

TEST_F(Gen97, FieldRulesOfStoreysAndAfforestation) {
    // HS 102 is left out on purpose. A search for the nearest key would land on 103, so the check
    // below shows that only an exact match fills in values.
    sql(mrv(), "INSERT INTO TAB_HS (CISLO_HS, OBMYTI, OBN_DOBA, POC_OBNOVY, POD_MEL_DR) VALUES "
               "(101, 100, 20, 2, 25), (103, 120, 30, 3, 10)");
    sql(data(), "INSERT INTO ODDELENI (ID, VAZBA, ODD) VALUES (10, 1, 5);"
                "INSERT INTO DILEC (ID, VAZBA, DIL) VALUES (20, 10, 'a');"
                "INSERT INTO POROST (ID, VAZBA, POR) VALUES (30, 20, '1');"
                "INSERT INTO PS (ID, VAZBA, PSK) VALUES (40, 30, '1');"
                "INSERT INTO ETAZ (ID, VAZBA, ETAZ, HS, OBMYTI) VALUES (50, 40, '1', 0, 7);"
                "INSERT INTO NAVRH (ID, Vazba, N_Zkratka_dreviny, N_Druh_vykonu, N_Plocha) VALUES "
                "  (60, 50, 'BK', 2, 0.5), (900001, 50, 'SM', 11, 1.0)");
    TOvr& m = modul();
    // Moving to the first compartment also positions the dependent tables level by level, so
    // TB_ETAZ stands on row 50.
    m.TB_ODD.first();
    ASSERT_FALSE(m.TB_ETAZ.eof());
    // HS 102 has no row: nothing is taken from the next set.
    m.TB_ETAZ.edit();
    m.TB_ETAZ.field("HS").setInteger(102);
    EXPECT_EQ(m.TB_ETAZ.field("OBMYTI").asInteger(), 7);
    // Setting HS to an existing set copies its values into the storey: 120, 30 and 3 under the
    // same field names, and POD_MEL_DR 10 into MZD.
    m.TB_ETAZ.field("HS").setInteger(103);
    EXPECT_EQ(m.TB_ETAZ.field("OBMYTI").asInteger(), 120);
    EXPECT_EQ(m.TB_ETAZ.field("OBN_DOBA").asInteger(), 30);
    EXPECT_EQ(m.TB_ETAZ.field("POC_OBNOVY").asInteger(), 3);
    EXPECT_EQ(m.TB_ETAZ.field("MZD").asInteger(), 10);
    m.TB_ETAZ.post();

    // A proposal row above ID 900000 is in its kind view.
    EXPECT_EQ(m.TB_NAVRH.recordCount(), 1);
    ASSERT_EQ(m.TB_ZAL.recordCount(), 1);
    m.TB_ZAL.edit();
    m.TB_ZAL.field("N_Procento").setInteger(40);
    // ZpZadTV tells which value was entered last: writing the percentage sets "1" and writing the
    // area sets "2".
    EXPECT_EQ(m.TB_ZAL.field("ZpZadTV").asString(), "1");
    m.TB_ZAL.field("N_Plocha").setFloat(0.25);
    EXPECT_EQ(m.TB_ZAL.field("ZpZadTV").asString(), "2");
    // Rounding before the post is no change of the area.
    m.TB_ZAL.field("N_Procento").setInteger(41);
    m.TB_ZAL.field("N_Plocha").setValue(db::Value(0.254));
    // Set back to "1" after the area was written. The post then rounds 0.254 to 0.25, and if that
    // rounding triggered the area rule, the stored flag would be "2".
    m.TB_ZAL.field("ZpZadTV").setString("1");
    m.TB_ZAL.post();
    EXPECT_EQ(pocet("SELECT count(*) FROM NAVRH WHERE ID = 60 AND ZpZadTV = '1' AND N_Plocha = 0.25"), 1);

    // The change hooks hear every edit of a proposal view.
    int zmeny = 0;
    m.Haky.Navrh = [&](db::Table&) { ++zmeny; };
    m.TB_ZAL.edit();
    m.TB_ZAL.field("Pocet_Zasahu").setInteger(2);
    m.TB_ZAL.cancel();
    // The edit was cancelled and never posted, so the hook runs when a field changes and not when
    // the row is stored.
    EXPECT_EQ(zmeny, 1);
}

// --- Compartments ------------------------------------------------------------------------------

TEST_F(Gen97, SavedCompartmentLoadsBack) {
    TLHC lhc;
    TOddeleni* odd = oddeleni(lhc, {"SM", "BK", "JD"});
    TEtaz* e = etaz(odd);
    // The TV values become proposal rows of kind 11, one for each of the three species, and the TO
    // values become rows of kind 10. The counts after the save rely on this.
    e->TV_P = 1.5;
    e->TV_NAL = "1";
    e->TV_POC = 1;
    e->TO_P = 0.7;
    e->TO_NAL = "2";
    e->DrevinaDlePoradi(0)->TV = 12;
    e->DrevinaDlePoradi(0)->PoskozeniMN()->NovyPrvekVzdy("3");
    e->DrevinaDlePoradi(0)->Poskozeni()->SetPOSKOZ_D(3);
    // The same damage code is added twice on purpose; only one row may reach POSKOZ.
    e->DrevinaDlePoradi(0)->PoskozeniMN()->NovyPrvekVzdy("3");
    e->DrevinaDlePoradi(0)->Poskozeni()->SetPOSKOZ_D(3);
    e->ZalesneniMN()->NovyPrvekVzdy("BK");
    e->Zalesneni()->SetZAL_DR("BK");
    e->Zalesneni()->ZAL_DRUH = "2";
    e->Zalesneni()->ZAL_P = 0.4;
    TPorost* por1 = odd->DilecDlePoradi(0)->PorostDlePoradi(0);
    por1->POR_TEXT()->NextValue("první");
    por1->POR_TEXT()->NextValue("druhý");
    por1->Kategorie1MN()->NovyPrvek("32a");
    por1->Kategorie1MN()->Kategorie1()->KATEGORIE = "32a";
    // Unlike the repeated damage, both of these are kept although they share the number 3. When
    // loaded, their names are told apart by a letter while GetBZL() stays 3.
    for (int i = 0; i < 2; ++i) {
        por1->BezlesiMN()->NovyPrvekVzdy("x");
        por1->Bezlesi()->SetBZL(3);
    }
    // Other land kept under the second sub-compartment's stand.
    TPorost* por2 = odd->DilecDlePoradi(1)->PorostDlePoradi(0);
    por2->JinyPozemekMN()->NovyPrvekVzdy("4");
    por2->JinyPozemek()->SetJP(4);
    por2->JinyPozemek()->Kategorie1MN()->SetNovaKategorieVcetnePrekryvu("10/32a");
    por2->OstatniMN()->NovyPrvekVzdy("6");
    por2->Ostatni()->SetOST(6);

    modul().Tb_LHC.first();
    ASSERT_TRUE(UlozOddeleni_db(*odd, modul()));
    EXPECT_TRUE(zpravy().empty()) << zpravy().front();
    // No cleaning row; three thinning rows, the area on the first only;
    // the repeated damage once.
    EXPECT_EQ(pocet("SELECT count(*) FROM NAVRH WHERE N_Druh_vykonu = 12"), 0);
    EXPECT_EQ(pocet("SELECT count(*) FROM NAVRH WHERE N_Druh_vykonu = 11"), 3);
    EXPECT_EQ(pocet("SELECT count(*) FROM NAVRH WHERE N_Druh_vykonu = 11 AND N_Plocha > 0"), 1);
    EXPECT_EQ(pocet("SELECT count(*) FROM NAVRH WHERE N_Druh_vykonu = 10 AND N_Plocha = 0.7"), 1);
    EXPECT_EQ(pocet("SELECT count(*) FROM POSKOZ"), 1);
    EXPECT_EQ(pocet("SELECT count(*) FROM POR_POZN"), 3);  // two lines, one empty row
    // The row is tied directly to the compartment, so the stand it was kept under is not stored.
    // That is why it moves to the first stand when loaded.
    EXPECT_EQ(pocet("SELECT count(*) FROM JINE_POZ J JOIN ODDELENI O ON J.VAZBA = O.ID"), 1);
    // The rules are back.
    EXPECT_TRUE(modul().TB_DR.afterInsert && modul().TB_NAVRH.afterInsert && modul().TB_TEZOB.beforeInsert);

    auto zpet = nacti();
    ASSERT_TRUE(zpet);
    EXPECT_EQ(zpet->GetODD(), 5);
    TEtaz* e2 = etaz(zpet.get());
    ASSERT_TRUE(e2);
    EXPECT_DOUBLE_EQ(e2->TV_P, 1.5);
    EXPECT_EQ(e2->TV_NAL, "1");
    EXPECT_DOUBLE_EQ(e2->TO_P, 0.7);
    EXPECT_EQ(e2->DrevinaMN()->MemberCount(), 3u);
    EXPECT_EQ(e2->DrevinaDlePoradi(0)->TV, 12);
    EXPECT_EQ(e2->DrevinaDlePoradi(0)->PoskozeniMN()->MemberCount(), 1u);
    EXPECT_EQ(e2->ZalesneniMN()->MemberCount(), 1u);
    TPorost* p1 = zpet->DilecDlePoradi(0)->PorostDlePoradi(0);
    EXPECT_EQ(p1->POR_TEXT()->GetValueAt(1), "druhý");
    EXPECT_EQ(p1->Kategorie1MN()->KategorieVcetnePrekryvu(), "32a");
    // 3 and 3a.
    ASSERT_EQ(p1->BezlesiMN()->MemberCount(), 2u);
    EXPECT_EQ(p1->BezlesiDlePoradi(0)->GetName(), p1->BezlesiMN()->PredponaName + " 3");
    EXPECT_EQ(p1->BezlesiDlePoradi(1)->GetName(), p1->BezlesiMN()->PredponaName + " 3a");
    EXPECT_EQ(p1->BezlesiDlePoradi(1)->GetBZL(), 3);
    // The other land comes back under the first stand of the first sub-compartment.
    ASSERT_EQ(p1->JinyPozemekMN()->MemberCount(), 1u);
    EXPECT_EQ(p1->JinyPozemekDlePoradi(0)->GetJP(), 4);
    EXPECT_EQ(p1->JinyPozemekDlePoradi(0)->Kategorie1MN()->KategorieVcetnePrekryvu(), "10/32a");
    EXPECT_EQ(p1->OstatniMN()->MemberCount(), 1u);
    EXPECT_EQ(zpet->DilecDlePoradi(1)->PorostDlePoradi(0)->JinyPozemekMN()->MemberCount(), 0u);
    // The load above moved past the only compartment, so a further call finds nothing and returns
    // null.
    EXPECT_FALSE(NactiOddeleni_db(modul()));
}

TEST_F(Gen97, RepeatedSpeciesAndACompartmentWithoutSubCompartments) {
    // Species rows are told apart by code and by PROC_SOUS. Row 71 with 100 becomes a separate
    // "SMs" beside the live SM, while the two live BK rows 72 and 73 merge into one, so four rows
    // give three members.
    sql(data(), "INSERT INTO ODDELENI (ID, VAZBA, ODD) VALUES (10, 1, 5), (11, 1, 6);"
                "INSERT INTO DILEC (ID, VAZBA, DIL) VALUES (20, 10, 'a');"
                "INSERT INTO POROST (ID, VAZBA, POR) VALUES (30, 20, '1');"
                "INSERT INTO PS (ID, VAZBA, PSK) VALUES (40, 30, '1');"
                "INSERT INTO ETAZ (ID, VAZBA, ETAZ, VEK) VALUES (50, 40, '1', 40);"
                "INSERT INTO DREVINA (ID, VAZBA, DR_ZKR, ZAST, PROC_SOUS) VALUES "
                "  (70, 50, 'SM', 50, 0), (71, 50, 'SM', 60, 100), (72, 50, 'BK', 10, 0), (73, 50, 'BK', 20, 0);"
                "INSERT INTO NAVRH (ID, Vazba, N_Zkratka_dreviny, N_Druh_vykonu) VALUES (80, 50, 'SM', 10);"
                "INSERT INTO JINE_POZ (ID, VAZBA, JP) VALUES (90, 11, 2);"
                "INSERT INTO OST_POZ (ID, VAZBA, OST) VALUES (91, 11, 3), (92, 11, 3)");
    auto odd = nacti();
    TDrevinaMN* dr = etaz(odd.get())->DrevinaMN();
    ASSERT_EQ(dr->MemberCount(), 3u);
    EXPECT_EQ(dr->DlePoradi(1)->GetName(), dr->PredponaName + " SMs");
    EXPECT_EQ(dr->DlePoradi(1)->ZAST, 60);
    EXPECT_EQ(dr->DlePoradi(2)->ZAST, 20);  // the second live row's values
    // Each BK row finds no felling row while the storey has one.
    const std::string chybi = dr->DlePoradi(2)->CeleOznaceni() + "chybí v TO dřevina . Zruš TO a navrhni jej znovu.";
    // The only felling row, 80, names SM. Rows 72 and 73 are each checked before they merge, so
    // the same message appears twice.
    EXPECT_EQ(zpravy(), (std::vector<std::string>{chybi, chybi}));

    // nacti() left the table on compartment 6. It has no sub-compartments, so the load makes one,
    // with one stand, both named "-", to carry its other land.
    auto sesta = NactiOddeleni_db(modul());
    ASSERT_TRUE(sesta);
    TDilec* dil = sesta->DilecDlePoradi(0);
    ASSERT_TRUE(dil);
    EXPECT_EQ(dil->GetDIL(), "-");
    EXPECT_EQ(dil->PorostDlePoradi(0)->GetPOR(), "-");
    EXPECT_EQ(dil->PorostDlePoradi(0)->JinyPozemekMN()->MemberCount(), 1u);
    EXPECT_EQ(dil->PorostDlePoradi(0)->OstatniMN()->MemberCount(), 1u);  // the repeated 3 skipped
}

TEST_F(Gen97, AFailedSaveLeavesTheDataSetAsItWasAndTheRulesOn) {
    TLHC lhc;
    TOddeleni* odd = oddeleni(lhc, {"SM"});
    modul().Tb_LHC.first();
    ASSERT_TRUE(UlozOddeleni_db(*odd, modul()));
    // Taken after a good save, so the comparison below covers a data set that already has rows in
    // it.
    const std::string pred = vypis(data());

    // The remaining area is the last row written; its group code is too long.
    odd->SetODD(7);
    TPorost* por = odd->DilecDlePoradi(1)->PorostDlePoradi(0);
    por->OstatniMN()->NovyPrvekVzdy("6");
    por->Ostatni()->SetOST(6);
    por->Ostatni()->SKUPPARC = "123456789012";
    scripted_->clearShown();
    EXPECT_FALSE(UlozOddeleni_db(*odd, modul()));
    ASSERT_FALSE(zpravy().empty());
    // rfind with position 0 tests only how the message begins; the database's own wording after
    // the colon is left open.
    EXPECT_EQ(zpravy().front().rfind("Chyba při ukládání ostatní plochy : ", 0), 0u) << zpravy().front();
    EXPECT_EQ(vypis(data()), pred);
    // The rules have to return on the error path too, or every later edit in this module would run
    // without them.
    EXPECT_TRUE(modul().TB_DR.afterInsert && modul().TB_DR.afterPost && modul().TB_NAVRH.afterInsert &&
                modul().TB_TEZOB.afterOpen);

    // The wipe empties every table below the header, categories included.
    por->OstatniMN()->FreeAll();
    ASSERT_TRUE(UlozOddeleni_db(*odd, modul()));
    modul().SmazVsechnaOddeleni_db();
    for (const char* t : {"ODDELENI", "DILEC", "POROST", "POR_POZN", "PREKRYV", "BEZLESI", "PS", "PS_POZN", "ETAZ",
                          "DREVINA", "NAVRH", "POSKOZ", "JINE_POZ", "OST_POZ"})
        EXPECT_EQ(pocet(std::string("SELECT count(*) FROM ") + t), 0) << t;
    // The header row is kept, so new compartments can still be attached to it.
    EXPECT_EQ(pocet("SELECT count(*) FROM LHC"), 1);
    EXPECT_FALSE(nacti());
    modul().SmazVsechnaOddeleni_db();  // nothing to wipe
}

// --- Code lists ------------------------------------------------------------------------------------

TEST_F(Gen97, CodeListsOfTheDataSet) {
    tciselnik hub(program() / "ciselnik");
    PripojCiselnik97(hub, modul());
    // The hub hands out the module's own table objects, not copies, so it must not be used after
    // the module is gone. The 98 and 99 lists share one table.
    EXPECT_EQ(hub.NastavenaTabulka(TabulkaCiselniku::tb_LeOb98).get(), &modul().Tb_leob);
    EXPECT_EQ(hub.NastavenaTabulka(TabulkaCiselniku::tb_LeOb99).get(), &modul().Tb_leob);
    EXPECT_EQ(hub.NastavenaTabulka(TabulkaCiselniku::tb_imise99).get(), &modul().tb_imise);

    TCiselVamir k;
    for (const char* jmeno : {"Novák", "Dvořák", "Svoboda"}) {
        k.SeznamOLH()->NovyPrvekVzdy(jmeno);
        auto* o = JakoTrida<TOLH>(k.SeznamOLH()->AktualniPrvek());
        o->JMENO = jmeno;
        o->KOD = std::string("K") + jmeno;
    }
    UlozCiselniky_db(k, modul());
    db::Query q(TOvr::JmenoMRV);
    q.setSql("SELECT Kod, POPIS FROM OLH ORDER BY Kod");
    q.open();
    std::vector<std::string> radky;
    for (q.first(); !q.eof(); q.next()) radky.push_back(q.field(0).asString() + q.field(1).asString());
    // The stored Kod is the position in the list, counted from zero. The KOD set above, such as
    // "KNovák", is not what gets written.
    EXPECT_EQ(radky, (std::vector<std::string>{"0Novák", "1Dvořák", "2Svoboda"}));
    // TB_OLH is still open exclusively after the save.
    EXPECT_TRUE(modul().TB_OLH.exclusive());
}

TEST_F(Gen97, ACancelledChooserOfDescriptionsLeavesTheSettingAlone) {
    // The setting starts with a value, so writing the cancelled, empty result over it would be
    // noticed.
    ZapisDoIni(qdn(), "DATABASE", "Popisy_TLH", "C:\\POPISY");
    scripted_->answer("<cancel>");
    EXPECT_TRUE(NactiPopisyTLH().empty());
    EXPECT_EQ(CtiZIni(qdn(), "DATABASE", "Popisy_TLH", ""), "C:\\POPISY");
}

}  // namespace
}  // namespace fptest
