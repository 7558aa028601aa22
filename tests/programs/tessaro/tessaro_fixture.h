#pragma once
// Generation-98 data sets for the conversion runs: a program folder with
// qdn.ini, a source data set "data/zdroj" beside its management-set folder
// "data/MRV", filled with a small unit written by the data module itself.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "forest/base/ELesObec.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/Framework.h"
#include "tests/forest/db/gen98_fixture.h"

namespace fptest {

class Pole : public forest::TextovePole {
public:
    void zobrazText(std::string_view text) override { texty.emplace_back(text); }
    bool ma(const std::string& t) const { return std::find(texty.begin(), texty.end(), t) != texty.end(); }
    std::vector<std::string> texty;
};

class TessaroFixture : public Gen98Fixture {
protected:
    void SetUp() override {
        Gen98Fixture::SetUp();
        fw::registerFramework();
        forest::registerELesObec();
        forest::registerForestModel();
        forest::VychoziStavModelu();
        forest::registerForestUnit();
    }
    void TearDown() override {
        forest::VychoziStavModelu();
        Gen98Fixture::TearDown();
    }

    // The unit 41 "Lhota" with the compartments given, each with
    // sub-compartment "a", stand 1, group 1, storey 1 and one species of
    // the share given, written into the data set of the folder.
    void zalozData(const stdfs::path& slozka, const std::vector<int>& oddeleni, int zastoupeni = 100) {
        if (!stdfs::exists(slozka / "tables.sqlite")) kopirujSlozku(program() / "PRAZDDATA" / "ZDROJ", slozka);
        if (!stdfs::exists(slozka.parent_path() / "MRV")) kopirujSlozku(program() / "PRAZDDATA" / "MRV", slozka.parent_path() / "MRV");
        const std::string predtim = forest::CtiZIni(qdn(), "DATABASE", "DATA", "");
        zapisQdn("PATH=" + slozka.string(), "NE");
        {
            forest::TOvr98 modul;
            modul.TB_LHC.open();
            modul.TB_LHC.first();
            if (modul.TB_LHC.eof()) modul.TB_LHC.append();
            forest::TLHCMoje lhc;
            lhc.LHC_KOD = 41;
            lhc.LHC_NAZ = "Lhota";
            forest::UlozLHC_DB98(lhc, modul);
            for (int cislo : oddeleni) {
                forest::TOddeleni* odd = noveOddeleni(lhc, cislo, 40 + cislo, zastoupeni);
                ASSERT_TRUE(forest::UlozOddeleni_DB98(*odd, modul, true));
            }
        }
        forest::ZapisDoIni(qdn(), "DATABASE", "DATA", predtim);
    }

    // Compartment `cislo` of the unit in memory: sub-compartment "a", stand 1,
    // group 1, storey 1 of the age given with one species "SM".
    static forest::TOddeleni* noveOddeleni(forest::TLHC& lhc, int cislo, int vek, int zastoupeni = 55) {
        lhc.OddeleniMN()->NovyPrvek(std::to_string(cislo));
        forest::TOddeleni* odd = lhc.Oddeleni();
        odd->SetODD(cislo);
        odd->DilecMN()->NovyPrvek("a");
        odd->Dilec()->SetDIL("a");
        odd->Dilec()->PorostMN()->NovyPrvek("1");
        odd->Dilec()->Porost()->SetPOR("1");
        auto* por = odd->Dilec()->Porost();
        por->PorostniSkupinaMN()->NovyPrvek("1");
        por->PorostniSkupina()->SetPSK("1");
        auto* psk = por->PorostniSkupina();
        psk->SetPSK_P(2.0);
        psk->EtazMN()->NovyPrvek("1");
        auto* e = psk->Etaz();
        e->SetETAZ("1");
        e->VEK = vek;
        e->ETAZ_PP = 2.0;
        e->DrevinaMN()->NovyPrvekVzdy("SM");
        e->Drevina()->SetDR_ZKR("SM");
        e->Drevina()->ZAST = zastoupeni;
        return odd;
    }

    // One text per compartment of a generation-98 data set, in table order,
    // the unit's code and name first (loaded with the colour columns unless
    // `bezBarev`).
    std::vector<std::string> popisOddeleni(const stdfs::path& slozka,
                                           const std::function<std::string(forest::TOddeleni&)>& popis,
                                           bool bezBarev = true) {
        const std::string predtim = forest::CtiZIni(qdn(), "DATABASE", "DATA", "");
        zapisQdn("PATH=" + slozka.string(), "NE");
        std::vector<std::string> out;
        {
            forest::TOvr98 modul;
            modul.TB_LHC.open();
            modul.TB_LHC.first();
            forest::TLHCMoje lhc;
            if (!modul.TB_LHC.eof()) forest::NactiLHC_DB98(lhc, modul);
            out.push_back(std::to_string(lhc.LHC_KOD) + " " + lhc.LHC_NAZ);
            modul.TB_ODD.open();
            for (modul.TB_ODD.first(); !modul.TB_ODD.eof();) out.push_back(popis(*forest::NactiOddeleni_DB98(modul, bezBarev)));
        }
        forest::ZapisDoIni(qdn(), "DATABASE", "DATA", predtim);
        return out;
    }

    // "<ODD>:<VEK>/<ZAST>" of every compartment of a generation-98 data set,
    // and the unit's name first.
    std::vector<std::string> obsah98(const stdfs::path& slozka) {
        return popisOddeleni(slozka, [](forest::TOddeleni& odd) {
            auto* e = odd.DilecDlePoradi(0)->PorostDlePoradi(0)->PorostniSkupinaDlePoradi(0)->EtazDlePoradi(0);
            return std::to_string(odd.GetODD()) + ":" + std::to_string(e->VEK) + "/" +
                   std::to_string(e->DrevinaDlePoradi(0)->ZAST);
        });
    }

    static void znacka(const stdfs::path& slozka, const std::string& jmeno) {
        std::ofstream(slozka / jmeno) << jmeno;
    }
    // The marker files of a folder, sorted; "-" when the folder is missing.
    static std::string znacky(const stdfs::path& slozka) {
        if (!stdfs::exists(slozka)) return "-";
        std::vector<std::string> z;
        for (const auto& e : stdfs::directory_iterator(slozka))
            if (e.path().extension() == ".txt") z.push_back(e.path().filename().string());
        std::sort(z.begin(), z.end());
        std::string s;
        for (const auto& x : z) s += (s.empty() ? "" : ",") + x;
        return s;
    }

    Pole pole_;
};

}  // namespace fptest
