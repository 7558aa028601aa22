/*
 * Tests the lists a unit derives from its map folder and its stored owner rows, and the caching of
 * the map lists. Small P0110.DBF tables are written into map blocks, and a unit bound to polozka_
 * by NavazPolozku turns them into lists of compartments or stands with their block. The results
 * are kept in the "pom" folder, where a later unit bound to the same entry finds them without
 * reading the maps again. Owner rows come from a model file in "spol" and are reduced with the
 * help of the owners register, which has to be filled first.
 */
#include <gtest/gtest.h>

#include "forest/base/ERozhodnuti.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/LesMajetky.h"
#include "forest/base/SouborModelu.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/SeznamyCelku.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/E_type.h"
#include "framework/Framework.h"
#include "platform/db/database.h"
#include "platform/db/dbf.h"
#include "platform/ui/scripted.h"
#include "tests/support/support.h"

namespace {

using namespace forest;
namespace db = platform::db;
using Texty = std::vector<std::string>;

// One row of a map table. The pointers are only borrowed, and the tests pass string literals.
struct RadekP0110 {
    const char* odd;
    const char* dil;
    const char* por;
    const char* psk;
};

// "<maps>/<block>/DET.BLK/P0110.DBF" with the rows; without DILEC when `bezDilce`.
void zapisP0110(const std::filesystem::path& blok, const std::vector<RadekP0110>& radky, bool bezDilce = false) {
    std::filesystem::create_directories(blok / "DET.BLK");
    const std::string soubor = (blok / "DET.BLK" / "P0110.DBF").string();
    std::vector<db::FieldDef> pole = {{"ODDELENI", db::FieldType::Alpha, 4}};
    if (!bezDilce) pole.push_back({"DILEC", db::FieldType::Alpha, 2});
    pole.push_back({"POROST", db::FieldType::Alpha, 2});
    pole.push_back({"SKUPINA", db::FieldType::Alpha, 6});
    db::DbfFile::create(soubor, pole);
    db::DbfFile t;
    t.open(soubor, false);
    for (const RadekP0110& r : radky) {
        t.append();
        t.field("ODDELENI").setString(r.odd);
        // The column does not exist in a table made without DILEC, so it must not be addressed
        // there.
        if (!bezDilce) t.field("DILEC").setString(r.dil);
        t.field("POROST").setString(r.por);
        t.field("SKUPINA").setString(r.psk);
        t.post();
    }
    // The table is closed before a unit comes to read it.
    t.close();
}

// Prepares one list entry with separate folders for the unit's own cache, the common data and the
// maps. Nothing is bound to it here; each test decides when a unit gets the entry.
class CacheTest : public testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        registerForestUnit();
        registerERozhodnuti();
        registerLesCisVam();
        ui_ = platform::ui::installScripted();
        NastavAdresarProgramu(program_.path());
        for (const char* s : {"pom", "spol", "mapy"}) std::filesystem::create_directories(data_ / s);
        polozka_.AdresarPomDat_SC = (data_ / "pom").string();
        polozka_.AdresarSpolecnychPomDat_SC = (data_ / "spol").string();
        polozka_.AdresarMapy_SC = (data_ / "mapy").string();
        // Written in small letters with spaces around it on purpose: the tests expect the blocks
        // to be read all the same.
        polozka_.TypMapyLHP_St_SC = " ferum ";
    }
    void TearDown() override { NastavAdresarProgramu({}); }
    std::filesystem::path blok(const std::string& jmeno) const { return data_.path() / "mapy" / jmeno; }

    fptest::TempDir program_, data_;
    TpolozkaSeznamuCelku polozka_;
    std::shared_ptr<platform::ui::ScriptedBackend> ui_;
};

// Flattens a list to "name=value" texts, so that order and content are compared in one step.
Texty radky(TStringListElement* seznam) {
    Texty out;
    for (int i = 0; i < static_cast<int>(seznam->MemberCount()); ++i)
        out.push_back(seznam->GetNameAt(i) + "=" + seznam->GetValueAt(i));
    return out;
}

// Setting the map folder alone is not enough. Block A holds a valid table, but without an entry
// the lists stay empty and nothing is written to the cache folder.
TEST_F(CacheTest, WithoutABoundEntryEverythingIsEmpty) {
    zapisP0110(blok("A"), {{"7", "a", "1", "1"}});
    TLesniCelek celek;
    celek.SetAdresarMapy(polozka_.AdresarMapy_SC);
    EXPECT_EQ(celek.OddeleniABlokMapy()->MemberCount(), 0u);
    EXPECT_EQ(celek.OddDilPorSkABlokMapy()->MemberCount(), 0u);
    EXPECT_EQ(celek.TransforDleMajiteleMN()->MemberCount(), 0u);
    EXPECT_EQ(celek.BlokMapyOddeleni(7), "");
    EXPECT_TRUE(std::filesystem::is_empty(data_ / "pom"));
}

// Compartment 7 is in both blocks and stays with A, which comes first. B has two rows for it, so
// the same message appears twice.
TEST_F(CacheTest, CompartmentInTwoBlocksKeepsTheFirst) {
    zapisP0110(blok("A"), {{"7", "a", "1", "1"}, {"8", "a", "1", "1"}});
    zapisP0110(blok("B"), {{"7", "b", "1", "1"}, {"7", "b", "2", "1"}, {"12", "a", "1", "1"}});
    const std::string a = blok("A").string(), b = blok("B").string();
    {
        // The inner block ends the first unit, so the second one below starts with nothing in
        // memory.
        TLesniCelek celek;
        celek.NavazPolozku(&polozka_);
        EXPECT_EQ(radky(celek.OddeleniABlokMapy()), (Texty{"  7=" + a, "  8=" + a, " 12=" + b}));
        const std::string zprava = "Oddeleni 7 je zároveň v bloku " + b + " i v bloku " + a;
        EXPECT_EQ(ui_->texts(), (Texty{zprava, zprava}));
        EXPECT_EQ(celek.BlokMapyOddeleni(12), b);
        EXPECT_EQ(celek.BlokMapyOddeleni(9), "");
    }
    // The next unit reads the cache, whatever the map folder holds now.
    ui_->clearShown();
    // With block B gone, " 12=" and its path can only come from the cache.
    std::filesystem::remove_all(blok("B"));
    TLesniCelek celek;
    celek.NavazPolozku(&polozka_);
    EXPECT_EQ(radky(celek.OddeleniABlokMapy()), (Texty{"  7=" + a, "  8=" + a, " 12=" + b}));
    EXPECT_TRUE(ui_->texts().empty());
}

std::vector<std::string> jmena(TEntity* mnozina) {
    std::vector<std::string> out;
    for (TElement* e : mnozina->Members()) out.push_back(e->GetName());
    return out;
}

// Compartment 7 lies wholly in block A, so its two stands become one row with "***" for
// sub-compartment, stand and group. Compartment 8 is split between A and B and keeps a row for
// each stand.
TEST_F(CacheTest, StandsOfACompartmentInOneBlockCollapse) {
    zapisP0110(blok("A"), {{"7", "a", "1", "1"}, {"7", "a", "2", "1 a"}, {"8", "a", "1", "1"}});
    zapisP0110(blok("B"), {{"8", "b", "1", "2"}});
    TLesniCelek celek;
    celek.NavazPolozku(&polozka_);
    TOddDilPorSkABlokMapyMN* mn = celek.OddDilPorSkABlokMapy();
    EXPECT_EQ(jmena(mn), (Texty{"OddSkBlMap 0007***", "OddSkBlMap 0008a11", "OddSkBlMap 0008b12"}));
    auto* prvni = dynamic_cast<TOddDilPorSkABlokMapy*>(mn->Member(0));
    EXPECT_EQ(prvni->SDil + prvni->SPor + prvni->SPsk, "***");
    EXPECT_EQ(prvni->SDirFerumu, blok("A").string());
    auto pomocna = db::Database::openFolder(data_ / "pom");
    // Only the finished list may remain in the cache folder: the model file exists, and there is
    // no table OddBlMap.
    EXPECT_FALSE(pomocna->tableExists("OddBlMap"));
    EXPECT_TRUE(std::filesystem::exists(data_ / "pom" / "OddSkBlMapTP.VMR"));

    // Read back from the cache by the next unit.
    TLesniCelek dalsi;
    dalsi.NavazPolozku(&polozka_);
    EXPECT_EQ(jmena(dalsi.OddDilPorSkABlokMapy()), jmena(mn));
}

// Compartment 5 is in two blocks, so its rows do not collapse. Its POROST "3" moves to the place
// of the sub-compartment and "-" fills the stand, which gives the name 0005, 3, -, 1.
TEST_F(CacheTest, WithoutDilecTheStandIsTheSubCompartment) {
    zapisP0110(blok("C"), {{"5", "", "3", "1"}}, true);
    zapisP0110(blok("D"), {{"5", "", "4", "2"}}, true);
    TLesniCelek celek;
    celek.NavazPolozku(&polozka_);
    TOddDilPorSkABlokMapyMN* mn = celek.OddDilPorSkABlokMapy();
    ASSERT_EQ(mn->MemberCount(), 2u);
    auto* r = dynamic_cast<TOddDilPorSkABlokMapy*>(mn->Member(0));
    EXPECT_EQ(r->SDil, "3");
    EXPECT_EQ(r->SPor, "-");
    EXPECT_EQ(r->GetName(), "OddSkBlMap 00053-1");
}

TEST_F(CacheTest, OwnerTransformationsAreNormalised) {
    {
        TTransforDleMajiteleMN radky;
        struct {
            // Compartments 9, 8 and 7 have two owners for the same stand and 6 has one. The rows
            // are stored in falling order, so the rising order expected below comes from the unit.
            std::int32_t odd, druh, kod;
        } r[] = {{9, 5, 50}, {9, 6, 60}, {8, 3, 30}, {8, 4, 40}, {7, 1, 10}, {7, 2, 20}, {6, 1, 1}};
        for (const auto& x : r) {
            radky.NovyPrvekVzdy(std::to_string(radky.MemberCount()));
            auto* t = dynamic_cast<TTransforDleMajitele*>(radky.AktualniPrvek());
            t->ODD = x.odd;
            t->DIL = "a";
            t->POR = "1";
            t->MAJ_DRUH = x.druh;
            t->MAJ_KOD = x.kod;
        }
        // The file must exist before the unit asks for its owner rows, since this is where it gets
        // them.
        ASSERT_TRUE(UlozSouborModelu(&radky, (data_ / "spol" / "TransMaj.VMR").string(), 0));
    }
    TLesniCelek celek;
    // The owners register lists stand 7a1 under 2/20 and stand 8a1 under 3/30.
    TmajetkyMN* majetky = celek.CiselVamir()->MajetkyMN();
    // The register is filled before the rows are first asked for, because it decides between two
    // owners of one stand. For 7 it picks the second stored row, 2/20, and for 8 the first, 3/30.
    for (auto [druh, kod, odd] : {std::tuple{"2", "20", 7}, {"3", "30", 8}}) {
        majetky->NovyPrvekVzdy(druh);
        auto* m = dynamic_cast<Tmajetky*>(majetky->AktualniPrvek());
        m->MAJ_DRUH_C = druh;
        m->MAJ_KOD_C = kod;
        m->MajPoPorostech()->NovyPrvekVzdy("1");
        auto* p = dynamic_cast<TMajPoPorostech*>(m->MajPoPorostech()->AktualniPrvek());
        p->ODD = odd;
        p->DIL = "a";
        p->POR = "1";
    }
    celek.NavazPolozku(&polozka_);
    TTransforDleMajiteleMN* mn = celek.TransforDleMajiteleMN();
    std::vector<std::string> zbyle;
    for (TElement* e : mn->Members()) {
        auto* t = dynamic_cast<TTransforDleMajitele*>(e);
        zbyle.push_back(std::to_string(t->ODD) + ":" + std::to_string(t->MAJ_DRUH) + "/" + std::to_string(t->MAJ_KOD));
    }
    // 7 and 8 keep the listed owner's row whichever comes first; of 9, not
    // listed, the second row stays.
    ASSERT_EQ(zbyle.size(), 4u);
    // The row 6:1/1 stays although the register does not list it, since no other row competes for
    // that stand.
    EXPECT_EQ(Texty(zbyle.begin(), zbyle.begin() + 3), (Texty{"6:1/1", "7:2/20", "8:3/30"}));
    EXPECT_EQ(zbyle[3].substr(0, 2), "9:");
}

}  // namespace
