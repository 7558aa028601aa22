// The run with every check box checked over a generation-98 data set of
// synthetic compartments, with GIS area and harvest tables that hold every
// compartment: it ends normally, asks nothing but the two folders of the GIS
// tables, finds rows of many checks and leaves the data set as it was.
#include <gmock/gmock.h>

#include <set>

#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/LesniFunkce.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/model/SyntetickyCelek.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/Framework.h"
#include "programs/brandel/KontrolyKatalogu.h"
#include "programs/brandel/SP_Kont.h"
#include "tests/exchange/ferum_tabulky.h"
#include "tests/programs/brandel/beh_fixture.h"

using namespace brandel;
namespace stdfs = std::filesystem;
using platform::db::FieldType;
using platform::ui::ScriptedBackend;

namespace {

class BehVsechKontrol : public fptest::BehFixture {
protected:
    stdfs::path gis() const { return dir_.path() / "gis"; }

    // Every row of every table of the data set but the error table, as text.
    static std::string obsah(const stdfs::path& slozka) {
        auto db = platform::db::Database::openFolder(slozka, true);
        std::string s;
        for (const auto& t : db->tableNames()) {
            if (forest::BezMezer(t) == "TB_CHyby") continue;
            platform::db::Table tabulka(slozka.string(), t);
            tabulka.open();
            s += t + "\n";
            for (tabulka.first(); !tabulka.eof(); tabulka.next()) {
                for (int i = 0; i < tabulka.fieldCount(); ++i) s += tabulka.field(i).asString() + "|";
                s += "\n";
            }
        }
        return s;
    }

    // Synthetic compartments 1 to 3 saved into the data set, and the GIS
    // tables of their stand groups (one area row per group, one harvest row
    // per compartment).
    void zapisDataSGis() {
        forest::TOvr98 modul;
        forest::TLHCMoje lhc;
        zapisLHC(modul, lhc);
        std::vector<std::vector<std::string>> p0110, p0135;
        forest::TvarSynteze tvar;
        tvar.porostuVOddeleni = 4;
        tvar.porostuVDilci = 2;
        tvar.skupinVPorostu = 2;
        int cislo = 0;
        for (int odd = 1; odd <= 3; ++odd) {
            forest::TOddeleni* o = forest::NactiSyntetickeOddeleni(lhc, odd, tvar);
            bool prvni = true;
            for (auto* d : brandel::RadkyMnoziny<forest::TDilec>(o->DilecMN()))
                for (auto* p : brandel::RadkyMnoziny<forest::TPorost>(d->PorostMNKdyzJe()))
                    for (auto* s : brandel::RadkyMnoziny<forest::TPorostniSkupina>(p->PorostniSkupinaMNKdyzJe())) {
                        const std::vector<std::string> klic{std::to_string(odd), d->GetDIL(), p->GetPOR(),
                                                            forest::BezMezer(s->GetPSK()), std::to_string(++cislo)};
                        auto radek = klic;
                        radek.push_back(std::to_string(s->Plocha()));
                        p0110.push_back(radek);
                        if (prvni) {
                            radek = klic;
                            radek.push_back("0.5");
                            radek.push_back("1");
                            p0135.push_back(radek);
                            prvni = false;
                        }
                    }
            ASSERT_TRUE(forest::UlozOddeleni_DB98(*o, modul, true));
        }
        const std::vector<fptest::SloupecFerumu> klice{{"ODDELENI", FieldType::Integer, 4},
                                                       {"DILEC", FieldType::Alpha, 2},
                                                       {"POROST", FieldType::Alpha, 2},
                                                       {"SKUPINA", FieldType::Alpha, 10},
                                                       {"CISLO", FieldType::Integer, 8}};
        auto sloupce = klice;
        sloupce.push_back({"PLOCHA", FieldType::Float, 10, 4});
        fptest::zapisTabulkuFerumu(gis() / "P0110.DBF", sloupce, p0110);
        sloupce.push_back({"KOD_SRF", FieldType::Integer, 6});
        fptest::zapisTabulkuFerumu(gis() / "P0135.DBF", sloupce, p0135);
    }
};

TEST_F(BehVsechKontrol, EveryBoxEndsNormallyAndAsksOnlyForTheGisFolders) {
    zapisDataSGis();
    const std::string pred = obsah(data());
    scripted_->answer(gis().string());
    scripted_->answer(gis().string());
    forest::TOvr98 modul;
    forest::TLesniCelek celek;
    platform::db::Table chyby;
    ProstrediBehu p;
    p.mnozina = [] {
        TMnozinaKontrol m;
        for (const Zaskrtavatko& z : Zaskrtavatka()) m.Pridej(z.cislo);
        return m;
    };
    EXPECT_NO_THROW(ProvedKontroly(celek, modul, chyby, p));

    std::vector<std::string> dotazy;
    for (const auto& s : scripted_->shown())
        if (s.what != ScriptedBackend::Shown::What::Message) dotazy.push_back(s.text);
    EXPECT_EQ(dotazy.size(), 2u) << testing::PrintToString(dotazy);

    std::set<int> cisla;
    std::set<int> oddeleni;
    for (chyby.first(); !chyby.eof(); chyby.next()) {
        cisla.insert(static_cast<int>(chyby.field("CisKont").asInteger()));
        oddeleni.insert(static_cast<int>(chyby.field("Odd").asInteger()));
    }
    EXPECT_EQ(oddeleni, (std::set<int>{1, 2, 3}));
    EXPECT_GT(cisla.size(), 10u) << testing::PrintToString(cisla);
    EXPECT_FALSE(cisla.count(999)) << "every member was made current";
    // The checker changes nothing of the data set but its error table.
    EXPECT_EQ(obsah(data()), pred);
}

}  // namespace
