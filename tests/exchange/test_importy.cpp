// The import runs of standard folders made here with the writing rules
// (Czech names in code page 852) into generation-98 and generation-97 data
// sets and the plan database server; the result is checked by loading the
// target.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "exchange/ImportyStandardu.h"
#include "exchange/fst/I_lhcstd.h"
#include "forest/base/LesCisVam.h"
#include "forest/db/PrikazOra.h"
#include "forest/db/SpOraKPV.h"
#include "forest/db/Sp_ovr.h"
#include "forest/db/UDtb_Les.h"
#include "forest/db/dtbles97.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/Framework.h"
#include "tests/forest/db/gen98_fixture.h"
#include "tests/forest/db/viz_server.h"
#include "tests/forest/unit/kpv_server.h"
#include "tests/forest/unit/standard_slozka.h"

namespace {

using namespace forest;
namespace stdfs = std::filesystem;
using Cisla = std::vector<std::int32_t>;

// Collects the progress texts of a run in order, so that a test can look for one of them
// afterwards.
class Pole : public TextovePole {
public:
    void zobrazText(std::string_view text) override { texty.emplace_back(text); }
    std::vector<std::string> texty;
};

// The column order is tied to the two helpers below: pp() writes its values in this order, and
// slozka() converts the one at index 5, PSK_TEXT. The generation-97 tests use the list of the same
// name in fptest instead.
const std::vector<std::string> sloupcePP = {"LHC_KOD", "ODD", "DIL", "POR", "PSK", "PSK_TEXT", "ETAZ", "VEK",
                                            "DR_ZKR", "ZAST"};

// A row of PP.FST with a Czech stand-group text.
std::string pp(int odd, const char* dil, const char* drevina) {
    // For (1, "a", "SM") the row is 123|1|a|1|1|Smrková tyčovina|1|40|SM|100, ten values for the
    // ten columns. Unit, stand, group and storey are fixed, so rows of one compartment and
    // sub-compartment differ in the species only.
    return "123|" + std::to_string(odd) + "|" + dil + "|1|1|Smrková tyčovina|1|40|" + drevina + "|100";
}

// Each test follows the same path: slozka() writes a standard folder, an import run carries it
// into the target, and cilovaOddeleni() loads the target again and sums it up as short strings.
// Nothing is judged by the state the run leaves in memory alone.
class ImportTest : public fptest::Gen98Fixture {
protected:
    // The base fixture comes first, since it prepares the folders and the scripted user interface
    // used here. The model is then put into its initial state before zaloz() makes the empty
    // target sets.
    void SetUp() override {
        Gen98Fixture::SetUp();
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        VychoziStavModelu();
        registerForestUnit();
        zaloz();
        celek_.PolePrubehu = &pole_;
    }
    void TearDown() override {
        // The readers and the recogniser are registered through free functions and outlive the
        // fixture. Each one is taken out here, so that no test starts with what a run before it
        // has registered.
        for (std::uint8_t druh : {ZdrojLHP160, ZdrojKev97, ZdrojKev98, ZdrojVIZ, ZdrojIS97, ZdrojIS98, ZdrojIS2000})
            RegistrujNacitac(druh, nullptr);
        NastavRozpoznaniStandardu(nullptr);
        VychoziStavModelu();
        Gen98Fixture::TearDown();
    }
    stdfs::path ishul() const { return dir_.path() / "ishul"; }
    // A standard-98 folder whose PP.FST has the columns above, names in 852.
    void slozka(const std::vector<std::string>& radkyPP, const std::vector<std::string>& bzl,
                const std::vector<std::string>& jp) {
        // The helper writes the whole folder first, with no stand rows. PP.FST is then written
        // over with the columns above, so the order of the two steps matters.
        fptest::standard98(ishul(), {}, bzl, jp);
        forest::ZapisovacDatStandardu z(sloupcePP);
        for (const std::string& r : radkyPP) {
            auto hodnoty = fptest::rozdelRadek(r, sloupcePP.size());
            // The row is split into values first, and only the text column is then brought into
            // code page 852, the coding of a real standard folder.
            hodnoty[5] = DoStandardu852(ZeStandardu(hodnoty[5]));
            z.Radek(hodnoty);
        }
        z.Uloz(ishul() / "PP.FST");
    }
    // The compartments of the target data set: number, sub-compartments,
    // non-stocked rows and other-land rows.
    std::vector<std::string> cilovaOddeleni() {
        celek_.NastavOvr98(nullptr);  // the run's module lets the data set go
        TOvr98 modul;
        std::vector<std::string> out;
        modul.TB_ODD.open();
        // The loop has no next() of its own: NactiOddeleni_DB98 reads the rows of one compartment
        // and leaves the table behind them. Adding a next() here would skip compartments.
        for (modul.TB_ODD.first(); !modul.TB_ODD.eof();) {
            auto odd = NactiOddeleni_DB98(modul, true);
            std::string s = std::to_string(odd->GetODD()) + ":";
            int bzl = 0, jp = 0;
            for (TElement* d : odd->DilecMN()->Members()) {
                auto* dil = dynamic_cast<TDilec*>(d);
                s += dil->GetDIL();
                for (TElement* p : dil->PorostMN()->Members()) {
                    auto* por = dynamic_cast<TPorost*>(p);
                    bzl += static_cast<int>(por->BezlesiMN()->MemberCount());
                    jp += static_cast<int>(por->JinyPozemekMN()->MemberCount());
                    // A group text that did not survive the way through code page 852 leaves a "?"
                    // in the result, which makes the comparison in the calling test fail.
                    for (TElement* k : por->PorostniSkupinaMN()->Members())
                        if (dynamic_cast<TPorostniSkupina*>(k)->PSK_TEXT != "Smrková tyčovina") s += "?";
                }
            }
            // Compartment 2 with sub-compartments a and b and one non-stocked row reads "2:ab bzl1
            // jp0".
            out.push_back(s + " bzl" + std::to_string(bzl) + " jp" + std::to_string(jp));
        }
        return out;
    }
    void predchoziOddeleni() {
        // One compartment 77 already in the target.
        TOvr98 modul;
        modul.TB_LHC.open();
        modul.TB_LHC.first();
        // The unit table gets a row when it is empty, and the unit is stored before its
        // compartment.
        if (modul.TB_LHC.eof()) modul.TB_LHC.append();
        TLHCMoje lhc;
        lhc.LHC_KOD = 5;
        UlozLHC_DB98(lhc, modul);
        lhc.OddeleniMN()->NovyPrvek("77");
        lhc.Oddeleni()->SetODD(77);
        lhc.Oddeleni()->DilecMN()->NovyPrvek("z");
        lhc.Oddeleni()->Dilec()->SetDIL("z");
        // A failed ASSERT leaves this helper only; the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(UlozOddeleni_DB98(*lhc.Oddeleni(), modul, true));
    }

    TLesniCelek celek_;
    Pole pole_;
};

// Three files feed one result. Compartment 1 joins "a" of PP with "c" of JP, compartment 2 joins
// "a" of PP with "b" of BZL, and compartment 3 exists in BZL only. Each must be stored once, with
// its parts from all the files.
TEST_F(ImportTest, PPBZLAndJPMergedByCompartmentIntoAGeneration98Set) {
    slozka({pp(1, "a", "SM"), pp(2, "a", "BK")}, {"123|2|b|1|1|0.5", "123|3|a|1|1|0.7"}, {"123|1|c|1|9|0.2"});
    EXPECT_TRUE(ImportStandardu98(CilKev98, nullptr, ishul().string(), celek_));
    EXPECT_EQ(cilovaOddeleni(), (std::vector<std::string>{"1:ac bzl0 jp1", "2:ab bzl1 jp0", "3:a bzl1 jp0"}));
    for (const char* t : {"Ulozeno oddeleni 1", "Ulozeno oddeleni 2", "Ulozeno oddeleni 3", "hotovo"})
        EXPECT_NE(std::find(pole_.texty.begin(), pole_.texty.end(), t), pole_.texty.end()) << t;
    EXPECT_NE(std::find(pole_.texty.begin(), pole_.texty.end(), "Z IS DIZ nastavuju PP \"1,a,1,1,1,SM\""),
              pole_.texty.end());
    // The name does not occur in the rows above; it comes from the unit file that the folder
    // helper writes.
    EXPECT_EQ(celek_.GetLHC()->LHC_NAZ, "Žďár");
}

TEST_F(ImportTest, TheFoldersCodeListsAndOwnersReachTheTargetOnceAlsoOnASecondRun) {
    slozka({pp(1, "a", "SM")}, {}, {});
    fptest::writeFile(ishul() / "cis_052.FST",
                      ObsahCiselnikuStandardu("Org", {"Kod", "Popis"}, {{"1", DoStandardu852("Správa Jih")}, {"2", "B"}}));
    ZapisovacDatStandardu maj({"MAJ_KOD", "MAJ_NAZ", "MAJ_DRUH"});
    maj.Radek({"11", DoStandardu852("Obec Štěpánov"), "2"});
    maj.Radek({"12", "Lesy", "3"});
    maj.Uloz(ishul() / "MAJ.FST");
    ASSERT_TRUE(ImportStandardu98(CilKev98, nullptr, ishul().string(), celek_));
    // An answer is queued for the second run only: by then the target holds data and the run asks
    // whether to empty it.
    scripted_->answer("Ano");
    ASSERT_TRUE(ImportStandardu98(CilKev98, nullptr, ishul().string(), celek_));
    // Two entries after two runs show that the code list was not added a second time; a plain
    // append would give four.
    EXPECT_EQ(celek_.CiselVamir()->OrgUrMN(1)->MemberCount(), 2u);
    // The unit lets go of the data set before its tables are opened directly.
    celek_.NastavOvr98(nullptr);
    platform::db::Table t(mrv().string(), "ORGUR1.DB");
    t.setReadOnly(true);
    t.open();
    std::vector<std::string> popisy;
    for (t.first(); !t.eof(); t.next()) popisy.push_back(t.field("POPIS").asString());
    EXPECT_EQ(popisy, (std::vector<std::string>{"Správa Jih", "B"}));
    platform::db::Table m(mrv().string(), "MAJETKY.DB");
    m.setReadOnly(true);
    m.open();
    std::vector<std::string> majetky;
    for (m.first(); !m.eof(); m.next()) majetky.push_back(m.field("MAJ_NAZ").asString());
    EXPECT_EQ(majetky, (std::vector<std::string>{"Obec Štěpánov", "Lesy"}));
}

// The prepared compartment 77 tells the cases apart. It is gone after "Ano" and stays after "Ne",
// and the 2000 run keeps it without an answer being queued.
TEST_F(ImportTest, EmptyingTheTargetIsAskedIn98AndNotIn2000) {
    struct Pripad {
        const char* nazev;
        bool s2000;
        const char* odpoved;  // to the emptying question; null: none asked
        std::vector<std::string> oddeleni;
    };
    const Pripad pripady[] = {
        {"98, emptied", false, "Ano", {"4:a bzl0 jp0"}},
        {"98, kept", false, "Ne", {"77:z bzl0 jp0", "4:a bzl0 jp0"}},
        {"2000 keeps", true, nullptr, {"77:z bzl0 jp0", "4:a bzl0 jp0"}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // Each case starts from a freshly made data set, otherwise compartment 4 of the case
        // before would still be there.
        stdfs::remove_all(data());
        zaloz();
        predchoziOddeleni();
        slozka({pp(4, "a", "SM")}, {}, {});
        if (p.odpoved) scripted_->answer(p.odpoved);
        TLesniCelek celek;
        EXPECT_TRUE(p.s2000 ? ImportStandardu2000(CilKev98, nullptr, nullptr, ishul().string(), celek)
                            : ImportStandardu98(CilKev98, nullptr, ishul().string(), celek));
        // The case has its own unit, which cilovaOddeleni() does not know of: that helper releases
        // only the fixture's one.
        celek.NastavOvr98(nullptr);
        EXPECT_EQ(cilovaOddeleni(), p.oddeleni);
    }
}

TEST_F(ImportTest, BadCompartmentNumbersAreRefusedBeforeAnythingIsWritten) {
    for (const char* spatne : {"32001", "x"}) {
        SCOPED_TRACE(spatne);
        // Four good rows stand before the bad one. The refusal must name row 5, and the good
        // compartments 1 to 3 must not have reached the target either, so the whole column is
        // checked ahead of the first write.
        slozka({pp(1, "a", "SM"), pp(1, "a", "BK"), pp(2, "a", "SM"), pp(3, "a", "SM"),
                std::string("123|") + spatne + "|a|1|1|T|1|40|SM|100"},
               {}, {});
        EXPECT_FALSE(ImportStandardu98(CilKev98, nullptr, ishul().string(), celek_));
        const std::string zprava = scripted_->texts().back();
        EXPECT_NE(zprava.find("PP.FST"), std::string::npos) << zprava;
        EXPECT_NE(zprava.find("řádek 5"), std::string::npos) << zprava;
        EXPECT_FALSE(celek_.MaOvr98());  // the target was not even opened
        EXPECT_TRUE(cilovaOddeleni().empty());
    }
}

TEST_F(ImportTest, FolderOfOneFileAndAMissingFolder) {
    // The stand file has a head but no rows, so the compartments come from the non-stocked areas
    // alone: two rows in 5 and one in 6.
    slozka({}, {"123|5|a|1|1|0.5", "123|5|a|1|2|0.1", "123|6|b|2|1|0.2"}, {});
    EXPECT_TRUE(ImportStandardu98(CilKev98, nullptr, ishul().string(), celek_));
    EXPECT_EQ(cilovaOddeleni(), (std::vector<std::string>{"5:a bzl2 jp0", "6:b bzl1 jp0"}));
    // Only PP.FST: every compartment of it, on top of the kept ones.
    slozka({pp(7, "a", "SM"), pp(9, "c", "BK")}, {}, {});
    // slozka() writes these two files even when it gets no rows for them, so they are deleted to
    // leave a folder that really lacks them.
    stdfs::remove(ishul() / "BZL.FST");
    stdfs::remove(ishul() / "JP.FST");
    // The target still holds compartments 5 and 6, so the question about emptying comes. After
    // "Ne" the new 7 and 9 are added to them.
    scripted_->answer("Ne");
    EXPECT_TRUE(ImportStandardu98(CilKev98, nullptr, ishul().string(), celek_));
    EXPECT_EQ(cilovaOddeleni(),
              (std::vector<std::string>{"5:a bzl2 jp0", "6:b bzl1 jp0", "7:a bzl0 jp0", "9:c bzl0 jp0"}));

    const std::string chybi = (dir_.path() / "neni").string();
    EXPECT_FALSE(ImportStandardu97(CilKev97, nullptr, chybi, celek_));
    EXPECT_EQ(scripted_->texts().back(), "Adresář ISHÚL \"" + chybi + "\" neexistuje.");
    // A cancelled chooser is reported the same way.
    scripted_->answer("<cancel>");
    // The text "Vyber si sam." in place of a folder makes the run open the folder chooser, which
    // takes the queued cancel.
    EXPECT_FALSE(ImportStandardu98(CilKev98, nullptr, "Vyber si sam.", celek_));
    EXPECT_EQ(scripted_->texts().back(), "Adresář ISHÚL \"NicSeNavybralo\" neexistuje.");
}

TEST_F(ImportTest, A97FolderIntoAGeneration97Set) {
    const stdfs::path schema = stdfs::path(FP_FIXTURES_DIR).parent_path().parent_path() / "resources/schema/gen97.sql";
    // The base fixture has made generation-98 sets. Both folders are replaced by empty ones with
    // the generation-97 schema before the run.
    stdfs::remove_all(data());
    stdfs::remove_all(mrv());
    for (const stdfs::path& s : {data(), mrv()}) {
        stdfs::create_directories(s);
        platform::db::Database::openFolder(s)->runSchemaFile(schema);
    }
    stdfs::create_directories(ishul());
    fptest::zapisStandard(ishul() / "PP.FST", fptest::sloupcePP,
                          {"123|3|a|1|1|1|SM", "123|3|a|1|1|1|BK", "123|8|b|2|1|2|DB"});
    // The sub-compartment is left empty in this row. The other land must still be stored under
    // compartment 8 and be found by the count below.
    fptest::zapisStandard(ishul() / "JP.FST", fptest::sloupceJP97, {"123|8||4|0.2"});
    // Nothing of an earlier unit of the window is carried over.
    celek_.GetLHC()->LHC_NAZ = "Předchozí";
    celek_.GetLHC()->OddeleniMN()->NovyPrvek("55");
    ASSERT_TRUE(ImportStandardu97(CilKev97, nullptr, ishul().string(), celek_));
    TOvr& modul = celek_.Ovr();
    // The result is read through the module the run has left open in the unit, not through a new
    // one as in cilovaOddeleni().
    modul.Tb_LHC.first();
    EXPECT_EQ(modul.Tb_LHC.field("LHC_KOD").asInteger(), 123);
    // The folder has no unit file, so the code 123 can come only from the rows and the name has to
    // be empty. "Předchozí" here would mean that the earlier unit had leaked in.
    EXPECT_EQ(modul.Tb_LHC.field("LHC_NAZ").asString(), "");
    Cisla oddeleni;
    std::size_t drevin = 0, jinych = 0;
    modul.TB_ODD.first();
    // NactiOddeleni_db moves on by itself and returns null behind the last compartment, which ends
    // the loop.
    while (auto odd = NactiOddeleni_db(modul, nullptr)) {
        oddeleni.push_back(odd->GetODD());
        for (TElement* d : odd->DilecMN()->Members())
            for (TElement* p : dynamic_cast<TDilec*>(d)->PorostMN()->Members()) {
                auto* por = dynamic_cast<TPorost*>(p);
                jinych += por->JinyPozemekMN()->MemberCount();
                for (TElement* k : por->PorostniSkupinaMN()->Members())
                    for (TElement* e : dynamic_cast<TPorostniSkupina*>(k)->EtazMN()->Members())
                        drevin += dynamic_cast<TEtaz*>(e)->DrevinaMN()->MemberCount();
            }
    }
    EXPECT_EQ(oddeleni, (Cisla{3, 8}));
    // SM and BK in compartment 3 and DB in compartment 8 make three. Compartment 55 of the earlier
    // unit is missing from the list above, as it must be.
    EXPECT_EQ(drevin, 3u);
    EXPECT_EQ(jinych, 1u);
}

// --- The plan database server -------------------------------------------------------------------

class ImportVizTest : public ImportTest {
protected:
    // The check for the server comes before the base SetUp, so a skipped test makes no data sets.
    // The connection is opened here because the import gets the form with its database already
    // connected.
    void SetUp() override {
        server_ = std::make_unique<fptest::VizServer>();
        if (!server_->dostupny()) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
        ImportTest::SetUp();
        NastavCestuChybyORA(dir_.path() / "ChybyORA.TXT");
        form_.LHP_DATABASE().NastavPrihlaseni(fptest::VizServer::kAlias, server_->uzivatel(), server_->heslo());
        form_.LHP_DATABASE().Pripoj();
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a skip in SetUp. The base part was not set up in
        // that case, so it must not be taken down.
        if (!server_->dostupny()) return;
        NastavCestuChybyORA({});
        ImportTest::TearDown();
    }
    // The compartments of the unit in the server's stand table.
    Cisla oddeleniNaServeru(int kod, int id) {
        // A connection of its own is used, so only rows the import has committed are seen.
        TDatabazeOra db;
        db.NastavPrihlaseni(fptest::VizServer::kAlias, server_->uzivatel(), server_->heslo());
        db.Pripoj();
        platform::db::ServerQuery q(db.Sezeni());
        q.setSql("select distinct ODD from POROST where LHC_KOD = :kod and LHC_KOD_ID = :id order by ODD");
        q.setParam("kod", platform::db::Value(static_cast<std::int64_t>(kod)));
        q.setParam("id", platform::db::Value(static_cast<std::int64_t>(id)));
        q.open();
        Cisla out;
        for (q.first(); !q.eof(); q.next()) out.push_back(static_cast<std::int32_t>(q.value(0).integer()));
        return out;
    }

    std::unique_ptr<fptest::VizServer> server_;
    TFU_DTB_LES form_;
};

// The unit keeps the code 123 from its rows, with the id 0, and no answers are queued. No message
// may mention LHC_KOD, which the question for a new code would do.
TEST_F(ImportVizTest, A97FolderGoesToTheServerUnderItsOwnCode) {
    stdfs::create_directories(ishul());
    fptest::zapisStandard(ishul() / "PP.FST", fptest::sloupcePP, {"123|1|a|1|1|1|SM", "123|2|a|1|1|1|BK"});
    fptest::zapisStandard(ishul() / "JP.FST", fptest::sloupceJP97, {"123|2|b|9|0.2"});
    EXPECT_TRUE(ImportStandardu97(CilVIZ, &form_, ishul().string(), celek_));
    EXPECT_EQ(oddeleniNaServeru(123, 0), (Cisla{1, 2}));
    for (const auto& t : scripted_->texts()) EXPECT_EQ(t.find("LHC_KOD"), std::string::npos) << t;
}

TEST_F(ImportVizTest, The98RunAsksForANewUnitCode) {
    slozka({pp(1, "a", "SM"), pp(2, "a", "BK")}, {}, {});
    // Cancelled: nothing imported.
    scripted_->answer("<cancel>");
    EXPECT_FALSE(ImportStandardu98(CilVIZ, &form_, ishul().string(), celek_));
    EXPECT_TRUE(oddeleniNaServeru(123, 0).empty());
    // A code already on the server is refused and asked again.
    server_->sql("INSERT INTO LHC (LHC_KOD, LHC_KOD_ID, LHC_NAZ) VALUES (50, 0, 'Horní')");
    // The answers are used in pairs, code and id: 50 with 0 is the unit inserted above and is
    // refused, then 51 with 3 is free and accepted.
    for (const char* a : {"50", "0", "51", "3"}) scripted_->answer(a);
    TLesniCelek celek;
    EXPECT_TRUE(ImportStandardu98(CilVIZ, &form_, ishul().string(), celek));
    const auto texty = scripted_->texts();
    EXPECT_NE(std::find(texty.begin(), texty.end(),
                        "Nelze zkopírovat. LHC_KOD \"50\", LHC_KOD_ID \"0\" již existuje. Zadej znovu."),
              texty.end());
    EXPECT_EQ(oddeleniNaServeru(51, 3), (Cisla{1, 2}));
    // The folder's own code 123 must not appear on the server, since all rows were given the code
    // from the dialog.
    EXPECT_TRUE(oddeleniNaServeru(123, 0).empty());
}

// --- Into the customer's schema --------------------------------------------------------------

class ImportKpvTest : public ImportTest {
protected:
    void SetUp() override {
        server_ = std::make_unique<fptest::KpvServer>();
        if (!server_->dostupny()) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
        ImportTest::SetUp();
        NastavCestuChybyORA(dir_.path() / "ChybyORA.TXT");
        form_.KPV_Database().NastavPrihlaseni(fptest::KpvServer::kAlias, server_->uzivatel(), server_->heslo());
        form_.KPV_Database().Pripoj();
        // The row of unit 50 serves twice: as the existing unit that the dialog must refuse, and
        // as the one row that T_LHC still has to hold after a run that wrote nothing.
        server_->sql("INSERT INTO T_LHC (LHC_KOD, LHC_ID, LHC_NAZ) VALUES (50, 0, 'Horní')");
        fptest::standard98(ishul(), {}, {}, {}, "2000");
        slozka({pp(1, "a", "SM"), pp(2, "a", "BK")}, {}, {});
    }
    void TearDown() override {
        if (!server_->dostupny()) return;
        fptest::ocekavejSkryteHeslo(*scripted_, "", server_->heslo());
        NastavCestuChybyORA({});
        ImportTest::TearDown();
    }

    std::unique_ptr<fptest::KpvServer> server_;
    TFOraKPV form_;
};

TEST_F(ImportKpvTest, TheUnitCodeComesFromTheDialogAndAnExistingOneIsAskedAgain) {
    // An existing unit: the message and the dialog again; cancelled: nothing written.
    for (const char* a : {"50", "0", "<cancel>"}) scripted_->answer(a);
    EXPECT_FALSE(ImportStandardu2000(CilZakaznik, nullptr, &form_, ishul().string(), celek_));
    const auto texty = scripted_->texts();
    EXPECT_NE(std::find(texty.begin(), texty.end(),
                        "Nelze zkopírovat. LHC_KOD \"50\", LHC_KOD_ID \"0\" již existuje. Zadej znovu."),
              texty.end());
    EXPECT_EQ(server_->pocet("SELECT COUNT(*) FROM T_LHC"), 1);
    EXPECT_EQ(server_->pocet("SELECT COUNT(*) FROM T_ODD"), 0);

    for (const char* a : {"51", "3"}) scripted_->answer(a);
    TLesniCelek celek;
    celek.PolePrubehu = &pole_;
    EXPECT_TRUE(ImportStandardu2000(CilZakaznik, nullptr, &form_, ishul().string(), celek));
    // Code and id come from the dialog, but the name comes from the folder. The compartments and
    // groups below carry only the id 3, so that is what links them to the unit.
    EXPECT_EQ(server_->radky("SELECT LHC_KOD, LHC_ID, LHC_NAZ FROM T_LHC WHERE LHC_ID = 3"),
              std::vector<std::string>{"51|3|Žďár"});
    EXPECT_EQ(server_->radky("SELECT LHC_ID, ODD FROM T_ODD ORDER BY ODD"), (std::vector<std::string>{"3|1", "3|2"}));
    EXPECT_EQ(server_->radky("SELECT DISTINCT LHC_ID, PSK_TEXT FROM T_PSK"),
              std::vector<std::string>{"3|Smrková tyčovina"});
    EXPECT_NE(std::find(pole_.texty.begin(), pole_.texty.end(), "Do KPV oddeleni 2"), pole_.texty.end());
}

// The value "1a" costs its T_ZVS row only. Both stands are stored, the run still returns true, and
// the user learns of the gap from one message.
TEST_F(ImportKpvTest, ASpecialStatusThatIsNoWholeNumberIsLeftOutAndNamedAtTheEnd) {
    fptest::zapisStandard(ishul() / "PP.FST", {"LHC_KOD", "ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR", "ZVL_STATUT"},
                          {"123|1|a|1|1|1|SM|1a", "123|2|a|1|1|1|SM|31"});
    for (const char* a : {"51", "3"}) scripted_->answer(a);
    EXPECT_TRUE(ImportStandardu2000(CilZakaznik, nullptr, &form_, ishul().string(), celek_));
    EXPECT_EQ(server_->radky("SELECT ODD, ZVL_STATUT FROM T_ZVS"), std::vector<std::string>{"2|31"});
    EXPECT_EQ(server_->pocet("SELECT COUNT(*) FROM T_POR"), 2);
    const auto texty = scripted_->texts();
    EXPECT_NE(std::find(texty.begin(), texty.end(), "Vynechané řádky s hodnotou, která není číslo: T_ZVS 1a1."),
              texty.end())
        << ::testing::PrintToString(texty);
    const std::string log = fptest::readFile(dir_.path() / "ChybyORA.TXT");
    // The log holds the statement with its placeholders and not the values that were to be stored.
    EXPECT_EQ(log, "\r\n****\r\nINSERT INTO T_ZVS (LHC_ID, ODD, DIL, POR, MAJ_KOD, ZVL_STATUT)\r\n"
                   "VALUES      (:p1,:p2,:p3,:p4,:p5,:p6)\r\n");
}

TEST_F(ImportKpvTest, AUnitRowTheServerRefusesEndsTheRunWithNothingWritten) {
    // The constraint makes the server itself refuse the unit row after the dialog has accepted 51
    // and 3. Without a unit the compartments would have nothing to belong to, so the run stops
    // there and T_LHC keeps just the row from SetUp.
    server_->sql("ALTER TABLE T_LHC ADD CHECK (LHC_KOD <> 51)");
    for (const char* a : {"51", "3"}) scripted_->answer(a);
    EXPECT_FALSE(ImportStandardu2000(CilZakaznik, nullptr, &form_, ishul().string(), celek_));
    EXPECT_EQ(server_->pocet("SELECT COUNT(*) FROM T_ODD"), 0);
    EXPECT_EQ(server_->pocet("SELECT COUNT(*) FROM T_LHC"), 1);
    const auto texty = scripted_->texts();
    EXPECT_NE(std::find(texty.begin(), texty.end(),
                        "Řádek LHC nelze do schématu zákazníka zapsat (viz ChybyORA.TXT). Nic nebylo importováno."),
              texty.end());
}

TEST_F(ImportKpvTest, ACompartmentTheServerRefusesIsLeftOutAndNamed) {
    // Here the refusal comes one level lower, at the sub-compartment of compartment 1. Its T_ODD
    // row must vanish too, so a compartment is stored whole or not at all.
    server_->sql("ALTER TABLE T_DIL ADD CHECK (ODD <> 1)");
    for (const char* a : {"51", "3"}) scripted_->answer(a);
    // The run returns false although the unit and compartment 2 stay in the schema; the result
    // means "not everything was written", not "nothing".
    EXPECT_FALSE(ImportStandardu2000(CilZakaznik, nullptr, &form_, ishul().string(), celek_));
    EXPECT_EQ(server_->radky("SELECT ODD FROM T_ODD"), std::vector<std::string>{"2"});
    EXPECT_EQ(server_->pocet("SELECT COUNT(*) FROM T_POR WHERE ODD = 1"), 0);
    EXPECT_EQ(server_->pocet("SELECT COUNT(*) FROM T_LHC WHERE LHC_ID = 3"), 1);
    const auto texty = scripted_->texts();
    EXPECT_NE(std::find(texty.begin(), texty.end(), "Do schématu zákazníka nebyla zapsána oddělení: 1."), texty.end());
}

}  // namespace
