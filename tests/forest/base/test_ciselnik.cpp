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

// The cursor as a search left it, for comparing two ways of searching.
std::string stavKurzoru(db::Table& t, bool nalezeno) {
    return std::string(nalezeno ? "nalezeno " : "nenalezeno ") + (t.bof() ? "bof " : "") + (t.eof() ? "eof " : "") +
           (t.eof() ? std::string() : t.field("KOD").asString() + "/" + t.field("POPIS").asString());
}

// While a read of the folder is held the search from the top takes its row
// from an index of the table: the same answer and the same current row as
// the walk row by row, in the table's order, with a range set, and case-blind
// on letters outside ASCII.
TEST_F(CiselnikTest, HledaniOdZacatkuJakoPruchod) {
    sql(ciselnik(), "INSERT INTO \"Cis_SLT\" (\"KOD\", \"POPIS\") VALUES ('ab', 'malá'), ('AB', 'velká'), "
                    "('Šk', 'háček'), ('ık', 'bez tečky')");
    auto slt = otevri(ciselnik(), "Cis_SLT.db");
    auto pruchod = otevri(ciselnik(), "Cis_SLT.db");
    db::ReadTransaction cteni(*slt->database());
    ASSERT_NE(slt->database()->readVersion(), 0u);
    auto porovnej = [&] {
        for (const std::string kod : {"ab", "AB", "Ab", "šk", "ŠK", "Šk", "IK", "ık", "İK", "5s", "5S", "0X", "zz", ""})
            for (bool velka : {false, true}) {
                TKSekvenFind find;
                find.DataSource = pruchod.get();
                find.DataField = "KOD";
                find.FindStyle = TFindStyle::FromTop;
                const bool b = find.Najdi(kod, velka);
                EXPECT_EQ(stavKurzoru(*slt, NajdiOdZacatku(slt, "KOD", kod, velka)), stavKurzoru(*pruchod, b))
                    << kod << (velka ? " case-sensitive" : " case-blind");
            }
    };
    porovnej();
    EXPECT_EQ(HodnotaZCiselniku(slt, "KOD", "šK", "POPIS"), "háček");
    for (auto* t : {slt.get(), pruchod.get()}) t->setIndexFieldNames("POPIS");
    porovnej();
    for (auto* t : {slt.get(), pruchod.get()}) t->setRange({db::Value("l")}, {db::Value("w")});
    porovnej();
}

// A write between two searches shows in the second: one of this program
// through the same folder at once, one of another connection (here the
// folder opened read-only, as the hub opens it) at its next read.
TEST_F(CiselnikTest, HledaniOdZacatkuVidiZapisy) {
    auto zapis = otevri(ciselnik(), "Cis_SLT.db");
    auto prepis = [&](const std::string& kod, const std::string& popis) {
        ASSERT_TRUE(zapis->findKey({db::Value(kod)}));
        zapis->edit();
        zapis->field("POPIS").setValue(db::Value(popis));
        zapis->post();
    };
    {
        auto slt = otevri(ciselnik(), "Cis_SLT.db");
        ASSERT_EQ(slt->database(), zapis->database());
        db::ReadTransaction cteni(*slt->database());
        EXPECT_EQ(HodnotaZCiselniku(slt, "KOD", "5s", "POPIS"), "svěží jedlosmrková");
        EXPECT_EQ(HodnotaZCiselniku(slt, "KOD", "7Q", "POPIS"), "*zz2*7Q");
        prepis("5S", "jedna");
        EXPECT_EQ(HodnotaZCiselniku(slt, "KOD", "5s", "POPIS"), "jedna");
        zapis->append();
        zapis->field("KOD").setValue(db::Value("7Q"));
        zapis->field("POPIS").setValue(db::Value("nový"));
        zapis->post();
        EXPECT_EQ(HodnotaZCiselniku(slt, "KOD", "7Q", "POPIS"), "nový");
        EXPECT_TRUE(JeHodnotaVTabulce(slt, "KOD", "7q", false, false));
    }
    auto ctena = std::make_shared<db::Table>(ciselnik().string(), "Cis_SLT.db");
    ctena->setReadOnly(true);
    ctena->open();
    ASSERT_NE(ctena->database(), zapis->database());
    {
        db::ReadTransaction cteni(*ctena->database());
        EXPECT_EQ(HodnotaZCiselniku(ctena, "KOD", "5S", "POPIS"), "jedna");
    }
    prepis("5S", "dva");
    {
        db::ReadTransaction cteni(*ctena->database());
        EXPECT_EQ(HodnotaZCiselniku(ctena, "KOD", "5S", "POPIS"), "dva");
        EXPECT_TRUE(JeHodnotaVTabulce(ctena, "KOD", "7Q", true, false));
    }
    zapis->deleteRecord();
    {
        db::ReadTransaction cteni(*ctena->database());
        EXPECT_FALSE(JeHodnotaVTabulce(ctena, "KOD", "5S", true, false));
    }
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
