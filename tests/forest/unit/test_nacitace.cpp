// The readers of the source kinds behind the forest unit's compartment
// protocol: generation-98 data sets founded from the templates, and the plan
// database server on the throwaway PostgreSQL cluster of scripts/test.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <sstream>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesMajetky.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/UDtb_Les.h"
#include "forest/db/ZapisOra.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/NacitaceZdroju.h"
#include "framework/Framework.h"
#include "framework/T_grp.h"
#include "tests/forest/db/gen98_fixture.h"
#include "tests/forest/db/viz_celek.h"
#include "tests/forest/db/viz_server.h"
#include "tests/forest/unit/protokol.h"

namespace {

using namespace forest;
using Texty = std::vector<std::string>;
using Cisla = std::vector<std::int32_t>;
using fptest::projdi;

// Records the progress texts a loader shows.
class Pole : public TextovePole {
public:
    void zobrazText(std::string_view text) override { texty.emplace_back(text); }
    Texty texty;
};

// Records the progress forms a loader shows.
struct Prubeh {
    std::string titulek;
    int maximum = -1;
    std::vector<int> pozice;
};
class ZaznamGauge : public fw::GaugeForm {
public:
    explicit ZaznamGauge(Prubeh& p) : p_(p) {}
    void SetMaxValue(int value) override { p_.maximum = value; }
    void SetProgress(int value) override { p_.pozice.push_back(value); }
    void SetCaption(const std::string& caption) override { p_.titulek = caption; }

private:
    Prubeh& p_;
};

// The names of a column choice's items.
Texty polozky(TLesniStringListElement* seznam) {
    Texty t;
    TStringListElement* l = seznam->GetStringListElement();
    for (int i = 0; l && i < l->GetCount(); ++i) t.push_back(l->GetNameAt(i));
    return t;
}

TPorost* porost(TOddeleni* odd, std::size_t i) {
    return dynamic_cast<TPorost*>(odd->Dilec()->PorostMN()->Member(i));
}

// --- A data set of generation 98 ------------------------------------------------------------------

class Kev98Test : public fptest::Gen98Fixture {
protected:
    void SetUp() override {
        Gen98Fixture::SetUp();
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        VychoziStavModelu();
        RegistrujNacitaceZdroju();
        predchozi_ = fw::SetGaugeFormFactory([this] { return std::make_unique<ZaznamGauge>(prubeh_.emplace_back()); });
        zaloz();
        sql(data(), "INSERT INTO LHC (ID, LHC_KOD, LHC_NAZ, Puv_Dat, LHO) VALUES (1, 901, 'Bor', 'KEV 98', 'N')");
        // Stored in this order, so the table's order is not the numeric one.
        TOvr98 modul;
        modul.TB_LHC.first();
        for (std::int32_t cislo : {1000, 7, 123, 12}) {
            TLHCMoje lhc;
            ASSERT_TRUE(UlozOddeleni_DB98(*oddeleni(lhc, cislo), modul, true));
        }
    }
    void TearDown() override {
        fw::SetGaugeFormFactory(predchozi_);
        for (std::uint8_t druh : {ZdrojKev98, ZdrojVIZ}) RegistrujNacitac(druh, nullptr);
        VychoziStavModelu();
        Gen98Fixture::TearDown();
    }
    // Compartment `cislo` with sub-compartment a holding stands 1 and 2 of
    // owner 1/10, each with one group, storey and species.
    static TOddeleni* oddeleni(TLHC& lhc, std::int32_t cislo) {
        lhc.OddeleniMN()->NovyPrvek(std::to_string(cislo));
        TOddeleni* odd = lhc.Oddeleni();
        odd->SetODD(cislo);
        odd->DilecMN()->NovyPrvek("a");
        odd->Dilec()->SetDIL("a");
        for (const char* p : {"1", "2"}) {
            odd->Dilec()->PorostMN()->NovyPrvek(p);
            TPorost* por = odd->Dilec()->Porost();
            por->SetPOR(p);
            por->MAJ_DRUH = 1;
            por->MAJ_KOD = 10;
            por->PorostniSkupinaMN()->NovyPrvek("1");
            por->PorostniSkupina()->SetPSK("1");
            por->PorostniSkupina()->EtazMN()->NovyPrvek("1");
            TEtaz* e = por->PorostniSkupina()->Etaz();
            e->SetETAZ("1");
            e->DrevinaMN()->NovyPrvekVzdy("SM");
            e->Drevina()->SetDR_ZKR("SM");
            e->Drevina()->ZAST = 100;
        }
        return odd;
    }

    std::deque<Prubeh> prubeh_;
    fw::GaugeFormFactory predchozi_;
};

TEST_F(Kev98Test, EveryCompartmentOnceInTableOrderAndAgainAfterPriprav) {
    TLesniCelek celek;
    Pole pole;
    celek.PolePrubehu = &pole;
    celek.OtevriZdroj(false, data().string(), false);
    ASSERT_EQ(celek.VlastniDruhZdroje(), ZdrojKev98);

    EXPECT_EQ(projdi(celek), (Cisla{1000, 7, 123, 12}));
    EXPECT_EQ(celek.GetLHC()->Oddeleni()->GetODD(), 12);  // the last stays valid
    EXPECT_EQ(celek.GetLHC()->OddeleniMN()->MemberCount(), 1u);
    EXPECT_EQ(celek.GetLHC()->Oddeleni()->Dilec()->PorostMN()->MemberCount(), 2u);
    EXPECT_EQ(celek.SeznamOddeleni(), (Texty{"  7", " 12", "123", "1000"}));
    EXPECT_EQ(pole.texty, Texty{"Z kevu 98 načteno oddělení 1000"});
    ASSERT_EQ(prubeh_.size(), 1u);
    EXPECT_EQ(prubeh_[0].titulek, "Načítám  seznam oddělení z kevu98");
    EXPECT_EQ(prubeh_[0].maximum, 4);

    // The open step: the header, the data set's folders.
    EXPECT_EQ(celek.JakBylNacten, "Kev98-Paradox");
    EXPECT_EQ(celek.GetLHC()->LHC_KOD, 901);
    EXPECT_EQ(celek.GetLHC()->LHC_NAZ, "Bor");
    EXPECT_EQ(celek.ZdrojNazev(), data().string());
    EXPECT_EQ(celek.AdresarStandardu, data().string());
    EXPECT_EQ(celek.MRVNazev(), mrv().string());
    EXPECT_EQ(celek.AdresarTabulky_TBSepMaj(), data().string() + "/TBSepMaj.DB");
    EXPECT_EQ(celek.GetPropertyValue("ZdrojNazev"), data().string());

    EXPECT_EQ(projdi(celek), (Cisla{1000, 7, 123, 12}));
}

TEST_F(Kev98Test, OwnerTransformationsAndManagersOnEveryCompartment) {
    TLesniCelek celek;
    celek.OtevriZdroj(false, data().string(), false);
    TTransforDleMajiteleMN* radky = celek.TransforDleMajiteleMN();
    radky->NovyPrvekVzdy("0");
    auto* t = dynamic_cast<TTransforDleMajitele*>(radky->AktualniPrvek());
    t->ODD = 7;
    t->DIL = "a";
    t->POR = "2";
    t->MAJ_DRUH = 2;
    t->MAJ_KOD = 20;
    TmajetkyMN* majetky = celek.CiselVamir()->MajetkyMN();
    majetky->NovyPrvekVzdy("1");
    auto* m = dynamic_cast<Tmajetky*>(majetky->AktualniPrvek());
    m->MAJ_DRUH_C = "2";
    m->MAJ_KOD_C = "20";
    m->OLH_C = "555";

    celek.Priprav();
    celek.NactiDalsiOddeleni(false);
    TOddeleni* odd = celek.GetLHC()->Oddeleni();
    ASSERT_EQ(odd->GetODD(), 7);
    EXPECT_EQ(porost(odd, 0)->MAJ_KOD, 10);
    EXPECT_EQ(porost(odd, 0)->OLH_98, "0");  // as stored: its owner is not listed
    EXPECT_EQ(porost(odd, 1)->MAJ_KOD, 20);
    EXPECT_EQ(porost(odd, 1)->MAJ_DRUH, 2);
    EXPECT_EQ(porost(odd, 1)->OLH_98, "555");
    celek.NactiDalsiOddeleni(false);
    EXPECT_EQ(porost(celek.GetLHC()->Oddeleni(), 1)->MAJ_KOD, 10);  // rows of 7 only
}

TEST_F(Kev98Test, FormsSetHowTheUnitWasLoaded) {
    TLesniCelek celek;
    EXPECT_EQ(celek.ZdrojNazev(), "Pěkná blbost");
    EXPECT_EQ(celek.MRVNazev(), "");
    EXPECT_EQ(celek.AdresarTabulky_TBSepMaj(), "");
    EXPECT_EQ(celek.SeznamExportStandard(), nullptr);
    EXPECT_EQ(scripted_->texts(), Texty{"Nevím jak byl načten lesní celek."});

    // A program that reads code lists through the data module while on
    // another kind leaves the data set's value behind.
    celek.NastavDruhZdroje(ZdrojExport2000);
    celek.Ovr98();
    EXPECT_EQ(celek.JakBylNacten, "Kev98-Paradox");
    EXPECT_EQ(celek.AdresarTabulky_TBSepMaj(), data().string() + "/TBSepMaj.DB");
}

TEST_F(Kev98Test, ExportColumnChoiceFromUnivExpElseFromTheManagementSetFolder) {
    const std::string sekce = "[PolozkyStandardu_ExportDoStandardu]\r\n";
    fptest::writeFile(mrv() / "MRV.INI", sekce + "1=ODD\r\n2=DIL\r\n");
    TLesniCelek celek;
    celek.JakBylNacten = "Kev98-Paradox";
    TLesniStringListElement* seznam = celek.SeznamExportStandard();
    ASSERT_NE(seznam, nullptr);
    EXPECT_EQ(seznam->GetName(), "SeznamExportStandard");
    EXPECT_EQ(polozky(seznam), (Texty{"ODD", "DIL"}));
    EXPECT_EQ(celek.SeznamExportStandard(), seznam);  // made once

    fptest::writeFile(program() / "UnivExp.ini", sekce + "1=POR\r\n");
    TLesniCelek univ;
    univ.JakBylNacten = "Kev97-Paradox";
    ASSERT_NE(univ.SeznamExportStandard(), nullptr);
    EXPECT_EQ(polozky(univ.SeznamExportStandard()), Texty{"POR"});
}

// --- The plan database server ---------------------------------------------------------------------

class VizTest : public testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<fptest::VizServer>();
        if (!server_->dostupny()) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
        scripted_ = platform::ui::installScripted();
        scripted_->setEcho(&echo_);
        NastavAdresarProgramu(dir_.path());
        NastavCestuChybyORA(dir_ / "ChybyORA.TXT");
        RegistrujNacitaceZdroju();
        // Unit 41/0 with compartments 5 and 12, and a unit 50/0 without any.
        TDatabazeOra db;
        prihlas(db);
        fptest::Celek c;
        ASSERT_TRUE(VlozLHC_Ora(c.lhc, db));
        ASSERT_TRUE(VlozOddeleni_Ora(*c.odd, db));
        c.odd->SetODD(12);
        ASSERT_TRUE(VlozOddeleni_Ora(*c.odd, db));
        server_->sql("INSERT INTO LHC (LHC_KOD, LHC_KOD_ID, LHC_NAZ) VALUES (50, 0, 'Horní')");
    }
    void TearDown() override {
        if (!scripted_) return;
        fptest::ocekavejSkryteHeslo(*scripted_, echo_.str(), server_->heslo());
        for (std::uint8_t druh : {ZdrojKev98, ZdrojVIZ}) RegistrujNacitac(druh, nullptr);
        NastavCestuChybyORA({});
        NastavAdresarProgramu({});
        platform::ui::installBackend(nullptr);
    }
    void prihlas(TDatabazeOra& db) {
        db.NastavPrihlaseni(fptest::VizServer::kAlias, server_->uzivatel(), server_->heslo());
        db.Pripoj();
    }

    std::unique_ptr<fptest::VizServer> server_;
    std::shared_ptr<platform::ui::ScriptedBackend> scripted_;
    std::ostringstream echo_;
    fptest::TempDir dir_;
};

TEST_F(VizTest, ThePickedUnitsListAndFirstCompartmentThenTheEnd) {
    TLesniCelek celek;
    Pole pole;
    celek.PolePrubehu = &pole;
    celek.OtevriZdroj(false, "ALIAS", false);
    ASSERT_EQ(celek.VlastniDruhZdroje(), ZdrojVIZ);
    prihlas(celek.DtbLes().LHP_DATABASE());
    for (const char* a : {"41", "0"}) scripted_->answer(a);

    EXPECT_EQ(projdi(celek), Cisla{5});
    EXPECT_EQ(celek.SeznamOddeleni(), (Texty{"  5", " 12"}));
    EXPECT_EQ(celek.GetLHC()->LHC_KOD, 41);
    EXPECT_EQ(celek.GetLHC()->LHC_NAZ, "Lhota");
    TOddeleni* odd = celek.GetLHC()->Oddeleni();
    ASSERT_EQ(odd->DilecMN()->MemberCount(), 1u);
    EXPECT_EQ(odd->Dilec()->PorostMN()->MemberCount(), 2u);
    const auto texty = pole.texty;
    EXPECT_NE(std::find(texty.begin(), texty.end(), "Před nastavením vazeb"), texty.end());
    EXPECT_NE(std::find(texty.begin(), texty.end(), "Z VIZ načteny polozky LHC "), texty.end());
    EXPECT_EQ(texty.back(), "Z kevu 98 načteno oddělení 5");
    celek.NactiDalsiOddeleni(false);  // only the first is read
    EXPECT_EQ(celek.GetLHC()->Oddeleni(), odd);
}

TEST_F(VizTest, NoUnitPickedOrAUnitWithoutCompartmentsReadsNothing) {
    struct {
        Texty odpovedi;
        Texty seznam;
    } pripady[] = {{{"<cancel>"}, {}}, {{"50", "0"}, {}}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.odpovedi[0]);
        TLesniCelek celek;
        celek.NastavDruhZdroje(ZdrojVIZ);
        prihlas(celek.DtbLes().LHP_DATABASE());
        for (const auto& a : p.odpovedi) scripted_->answer(a);
        EXPECT_TRUE(projdi(celek).empty());
        EXPECT_EQ(celek.SeznamOddeleni(), p.seznam);
        EXPECT_EQ(celek.GetLHC()->OddeleniMN()->MemberCount(), 0u);
    }
}

}  // namespace
