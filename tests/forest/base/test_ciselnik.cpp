#include "forest/base/Lescisel.h"

#include "forest/base/E_dclass.h"
#include "forest/base/KSekvenFind.h"
#include "framework/E_props.h"
#include "framework/Framework.h"
#include "platform/db/table.h"
#include "platform/text/text.h"
#include "tests/forest/base/test_ciselnik_fixture.h"

#include <gtest/gtest.h>

using namespace forest;
namespace db = platform::db;
using T = TabulkaCiselniku;

namespace {

class CiselnikTest : public fptest::CiselnikFixture {};

}  // namespace

// Every property with a file opens its table from the folder built from the
// schema, once; the properties of a data set stay empty and are never tried.
TEST_F(CiselnikTest, KazdaVlastnostOteviraSvouTabulkuJednou) {
    tciselnik hub(ciselnik());
    for (int i = 0; i < PocetTabulekCiselniku; ++i) {
        auto t = static_cast<T>(i);
        const PopisTabulkyCiselniku& popis = PopisTabulky(t);
        SCOPED_TRACE(popis.vlastnost);
        EXPECT_FALSE(hub.OtevreniZkouseno(t));
        TTabulka first = hub.Tabulka(t);
        if (!popis.soubor) {
            EXPECT_FALSE(first);
            EXPECT_FALSE(hub.OtevreniZkouseno(t));
            continue;
        }
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->active());
        EXPECT_TRUE(platform::text::equalAsciiNoCase(first->name(), db::Database::tableNameOf(popis.soubor)));
        EXPECT_TRUE(hub.OtevreniZkouseno(t));
        EXPECT_EQ(hub.Tabulka(t), first);
    }
    EXPECT_TRUE(scripted_->shown().empty());
    // The accessors are the same properties.
    EXPECT_EQ(hub.Tb_LT(), hub.Tabulka(T::Tb_LT));
    EXPECT_NE(hub.tb_KU6a(), hub.tb_KU6b());
    EXPECT_EQ(hub.tb_KU6b()->name(), "KU");
}

TEST_F(CiselnikTest, TabulkaKteraSeNeotevreNeniZkousenaZnovuAOhlasiSeJednou) {
    sql(ciselnik(), "DROP TABLE \"Cis_Podob\"");
    tciselnik hub(ciselnik());
    EXPECT_FALSE(hub.tb_Podob());
    ASSERT_EQ(scripted_->shown().size(), 1u);
    EXPECT_NE(scripted_->shown()[0].text.find("Cis_Podob.db"), std::string::npos);
    // Created afterwards, the table is still not opened, and nothing more is shown.
    sql(ciselnik(), "CREATE TABLE \"Cis_Podob\" (\"KOD\" CHAR(5), \"POPIS\" CHAR(60))");
    EXPECT_FALSE(hub.tb_Podob());
    EXPECT_EQ(scripted_->shown().size(), 1u);
    EXPECT_EQ(HodnotaZCiselniku(hub.tb_Podob(), "KOD", "1a", "POPIS"), "*zz1*1a");
    // Other properties are not affected.
    EXPECT_TRUE(hub.Tb_LT());
}

TEST_F(CiselnikTest, BezSlozkyCiselnikuJednaZpravaAZnackyZz1) {
    tciselnik hub(dir_.path() / "nic");
    EXPECT_FALSE(hub.Tb_LT());
    EXPECT_FALSE(hub.tb_DrevCis());
    EXPECT_FALSE(hub.Tb_LT());
    EXPECT_TRUE(hub.OtevreniZkouseno(T::tb_DrevCis));
    ASSERT_EQ(scripted_->shown().size(), 1u);
    EXPECT_EQ(scripted_->shown()[0].kind, platform::ui::Kind::Warning);
    EXPECT_NE(scripted_->shown()[0].text.find("Cis_LT.db"), std::string::npos);
    EXPECT_EQ(HodnotaZCiselniku(hub.Tb_LT(), "KOD", "3K1", "POPIS"), "*zz1*3K1");
    EXPECT_FALSE(JeHodnotaVTabulce(hub.Tb_LT(), "KOD", "3K1", false, true));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "nic"));
}

TEST_F(CiselnikTest, ZkratkyZvlastnichStatutuZeZVL_STATKdyzChybi) {
    {
        tciselnik hub(ciselnik());
        EXPECT_EQ(hub.tb_ZVL_StatZkr()->name(), "ZVL_St_Zkr");
        EXPECT_EQ(HodnotaZCiselniku(hub.tb_ZVL_StatZkr(), "KOD", "2", "POPIS"), "GZ");
    }
    sql(ciselnik(), "DROP TABLE \"ZVL_St_Zkr\"");
    tciselnik hub(ciselnik());
    TTabulka zkr = hub.tb_ZVL_StatZkr();
    ASSERT_TRUE(zkr);
    EXPECT_EQ(zkr->name(), "ZVL_STAT");
    EXPECT_NE(zkr, hub.tb_ZVL_Stat());
    EXPECT_EQ(HodnotaZCiselniku(zkr, "KOD", "2", "POPIS"), "genová základna");
    EXPECT_TRUE(scripted_->shown().empty());
}

TEST_F(CiselnikTest, TabulkaDatovehoSouboruMaPrednost) {
    tciselnik hub(ciselnik());
    auto own = otevri(mrv(), "PLT_LT.DB");
    hub.SetTb_LT(own);
    EXPECT_EQ(hub.Tb_LT(), own);
    EXPECT_FALSE(hub.OtevreniZkouseno(T::Tb_LT));
    // A property of a data set only holds what was set.
    EXPECT_FALSE(hub.Tb_PorKtg1());
    hub.SetTb_PorKtg1(otevri(mrv(), "KATEGPOR.DB"));
    EXPECT_EQ(hub.Tb_PorKtg1()->name(), "KATEGPOR");
}

TEST_F(CiselnikTest, HodnotaZCiselnikuSeZnackami) {
    tciselnik hub(ciselnik());
    TTabulka slt = hub.Tb_SLT();
    struct P {
        std::string hledane, pole, vysledek;
        bool velka;
        std::string ocekavano;
    };
    for (const P& p : std::vector<P>{
             {"3K", "KOD", "POPIS", true, "kyselá dubobuková"},
             {"3k", "KOD", "POPIS", false, "kyselá dubobuková"},
             {"3k", "KOD", "POPIS", true, "*zz2*3k"},
             {"9Z", "KOD", "POPIS", false, "*zz2*9Z"},
             {"3K", "KOD", "NAZEV", false, "i2*zz3*3K"},
             {"3K", "Kod", "popis", false, "kyselá dubobuková"},
             {"3K", "NENI", "POPIS", false, "*zz2*3K"},
         }) {
        EXPECT_EQ(HodnotaZCiselniku(slt, p.pole, p.hledane, p.vysledek, p.velka), p.ocekavano)
            << p.hledane << " " << p.pole << " " << p.vysledek;
    }
    // A hit leaves the table on the found row.
    HodnotaZCiselniku(slt, "KOD", "5S", "POPIS");
    EXPECT_EQ(slt->field("KOD").asString(), "5S");
    // Integer codes are compared as their text.
    EXPECT_EQ(HodnotaZCiselniku(hub.tb_posk(), "KOD", "5", "POPIS"), "vítrné polomy");
    // A table that is present but closed is opened.
    slt->close();
    EXPECT_EQ(HodnotaZCiselniku(slt, "KOD", "0X", "POPIS"), "borová na extrémních stanovištích");
}

TEST_F(CiselnikTest, JeHodnotaVTabulce) {
    auto slt = std::make_shared<db::Table>(ciselnik().string(), "Cis_SLT.db");
    EXPECT_TRUE(JeHodnotaVTabulce(slt, "KOD", "", false, true));
    EXPECT_FALSE(JeHodnotaVTabulce(slt, "KOD", "", false, false));
    EXPECT_FALSE(slt->active());
    EXPECT_TRUE(JeHodnotaVTabulce(slt, "KOD", "5s", false, false));
    EXPECT_FALSE(JeHodnotaVTabulce(slt, "KOD", "5s", true, false));
    EXPECT_FALSE(JeHodnotaVTabulce(slt, "KOD", "7Q", false, true));
    EXPECT_FALSE(JeHodnotaVTabulce(nullptr, "KOD", "5S", false, true));
}

TEST(KategorieNaCislo, Priklady) {
    struct P {
        const char* kod;
        int cislo;
    };
    for (const P& p : std::vector<P>{{"32a", 321}, {"32A", 321}, {"32b", 322}, {"10", 100}, {"5", 50},
                                     {"", 0}, {"21 ", 210}, {" 1 ", 10}, {"xyz", 26}})
        EXPECT_EQ(KategorieNaCislo(p.kod), p.cislo) << p.kod;
}

// --- Script wrappers ------------------------------------------------------------------------

TEST_F(CiselnikTest, ObalJenNadOtevrenouTabulkou) {
    fw::registerFramework();
    registerCiselniky();
    tciselnik hub(ciselnik());
    EXPECT_THROW(hub.Tb_LTClass(), std::runtime_error);
    EXPECT_EQ(hub.GetCount(), 0);

    hub.Tb_LT();
    TDatabaseClass* lt = hub.Tb_LTClass();
    ASSERT_NE(lt, nullptr);
    EXPECT_EQ(hub.Tb_LTClass(), lt);
    EXPECT_EQ(lt->GetName(), "LT");
    EXPECT_EQ(lt->AdressField, "KOD");
    EXPECT_EQ(lt->NameField, "KOD");
    EXPECT_EQ(lt->DataSourceType, TDSType::dstTable);
    EXPECT_EQ(hub.GetCount(), 1);
    EXPECT_EQ(hub.FindByName("lt"), lt);
    EXPECT_EQ(GetObjectPropByName(&hub, "Tb_LTClass"), lt);

    // A script reaches a code by the wrapper's record elements.
    TElement* row = lt->FindByName("5s1");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetPropertyValue("POPIS"), "svěží smrková šťavelová");

    // The species wrapper names its records by "CKOD" and has no key.
    hub.tb_DrevCis();
    TDatabaseClass* dreviny = hub.Tb_DrevCisClass();
    EXPECT_EQ(dreviny->GetName(), "DREVINY");
    EXPECT_EQ(dreviny->AdressField, "");
    EXPECT_EQ(dreviny->GetItem(0)->GetName(), "BK");

    // The wrapper of the soil-improving species is of its own class.
    hub.SetTB_Mel_Drev(otevri(mrv(), "KATEGPOR.DB"));
    EXPECT_NE(dynamic_cast<TDatabaseMel_DrevClass*>(hub.Tb_Mel_DrevClass()), nullptr);
}

// The code-list folder the build lays out beside the programs holds every
// table the hub opens, empty.
TEST_F(CiselnikTest, SlozkaCiselnikuSestavenaBuildem) {
    tciselnik hub(std::filesystem::path(FP_BIN_DIR) / "ciselnik");
    for (int i = 0; i < PocetTabulekCiselniku; ++i) {
        auto t = static_cast<T>(i);
        if (!PopisTabulky(t).soubor) continue;
        TTabulka table = hub.Tabulka(t);
        ASSERT_TRUE(table) << PopisTabulky(t).vlastnost;
        EXPECT_TRUE(table->isEmpty()) << PopisTabulky(t).vlastnost;
    }
    EXPECT_TRUE(scripted_->shown().empty());
}
