/*
 * Builds a small unit in memory around compartment 7, runs the check driver over it and reads the
 * error table back as text. SetUp registers the models, gives the code-list hub its tables and
 * creates the error table. A test then builds from the top down, passing the sub-compartment to
 * porost, the stand to skupina and the group to etaz, before it calls kontroluj and compares
 * radky.
 */
#pragma once
// A unit in memory with one compartment, the code-list hub over the test
// folder (with the data-set tables of its management-set folder) and the
// error table in a data folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/Lescisel.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "framework/Framework.h"
#include "platform/db/table.h"
#include "programs/brandel/Kontroly.h"
#include "tests/forest/base/test_ciselnik_fixture.h"

namespace fptest {

class BrandelFixture : public CiselnikFixture {
protected:
    void SetUp() override {
        fw::registerFramework();
        forest::registerELesObec();
        forest::registerLesCisVam();
        CiselnikFixture::SetUp();
        forest::registerForestModel();
        forest::VychoziStavModelu();
        lhc_ = std::make_unique<forest::TLHCMoje>();
        hub_ = new forest::tciselnik(ciselnik());
        hub_->Settb_Majetky(otevri(mrv(), "MAJETKY.DB"));
        hub_->Settb_OLH(otevri(mrv(), "OLH.DB"));
        hub_->SetTb_OrgUr1(otevri(mrv(), "ORGUR1.DB"));
        hub_->SetTb_OrgUr2(otevri(mrv(), "ORGUR2.DB"));
        hub_->SetTb_PorKtg1(otevri(mrv(), "KATEGPOR.DB"));
        hub_->SetTb_PorZvlSt(otevri(mrv(), "ZvlStPOR.DB"));
        // The unit is handed the bare pointer; hub_ stays here so that a test can swap single
        // tables later.
        lhc_->AddElement(hub_);
        lhc_->OddeleniMN()->NovyPrvek("7");
        odd_ = lhc_->Oddeleni();
        odd_->SetODD(7);
        // The folder has to be there before the error table is created in it.
        std::filesystem::create_directories(data());
        chyby_ = std::make_unique<platform::db::Table>(data().string(), "TB_CHYBY.DB");
        brandel::VytvorTabulkuChyb(*chyby_);
    }
    void TearDown() override {
        // The table is closed before the base fixture's teardown, because its file lies under that
        // fixture's dir_.
        chyby_.reset();
        lhc_.reset();
        forest::VychoziStavModelu();
        CiselnikFixture::TearDown();
    }

public:
    // Public from here on, as the catalogue's cases build their data through a fixture reference
    // from outside the class.
    std::filesystem::path data() const { return dir_.path() / "data"; }

    // The label goes to the collection and then to the member's own field. A second call with "A"
    // adds a second member "A", which the driver reports as a 999 row.
    forest::TDilec* dilec(const std::string& dil) {
        odd_->DilecMN()->NovyPrvekVzdy(dil);
        forest::TDilec* d = odd_->Dilec();
        d->SetDIL(dil);
        return d;
    }
    static forest::TPorost* porost(forest::TDilec* d, const std::string& por) {
        d->PorostMN()->NovyPrvekVzdy(por);
        forest::TPorost* p = d->Porost();
        p->SetPOR(por);
        return p;
    }
    static forest::TPorostniSkupina* skupina(forest::TPorost* p, const std::string& psk) {
        p->PorostniSkupinaMN()->NovyPrvek(psk);
        forest::TPorostniSkupina* s = p->PorostniSkupina();
        s->SetPSK(psk);
        return s;
    }
    static forest::TEtaz* etaz(forest::TPorostniSkupina* s, const std::string& e) {
        s->EtazMN()->NovyPrvekVzdy(e);
        forest::TEtaz* x = s->EtazMN()->Etaz();
        x->SetETAZ(e);
        return x;
    }
    static void kategorie(forest::TPorost* p, const std::string& k) {
        p->Kategorie1MN()->NovyPrvekVzdy(k);
        p->Kategorie1MN()->Kategorie1()->KATEGORIE = k;
    }

    // Does not empty the table first, and an empty list still walks the compartment, so 999 rows
    // can appear.
    void kontroluj(std::initializer_list<int> cisla) {
        brandel::TMnozinaKontrol m;
        for (int n : cisla) m.Pridej(n);
        brandel::KontrolujOddeleni(*odd_, *chyby_, m);
    }

    // The rows of the error table: "Odd|Dil|Por|Skup|Etaz|CisKont|Poznamka".
    std::vector<std::string> radky() {
        // An empty key leaves nothing between its bars: check 2 on a lone "B" reads "7|B||||2|"
        // and then the message.
        std::vector<std::string> v;
        auto& t = *chyby_;
        for (t.first(); !t.eof(); t.next()) {
            std::string s;
            for (const char* pole : {"Odd", "Dil", "Por", "Skup", "Etaz", "CisKont"}) s += t.field(pole).asString() + "|";
            v.push_back(s + t.field("Poznamka").asString());
        }
        return v;
    }

protected:
    // hub_ and odd_ are used only while lhc_ lives; nothing here deletes them.
    std::unique_ptr<forest::TLHCMoje> lhc_;
    forest::tciselnik* hub_ = nullptr;
    forest::TOddeleni* odd_ = nullptr;
    std::unique_ptr<platform::db::Table> chyby_;
};

}  // namespace fptest
