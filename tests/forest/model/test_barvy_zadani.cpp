// The colour states of a compartment derived from how its values were
// entered: by the storey's way of ascertaining the stock, and by the entry
// kinds of the areas, afforestation rows and stocks.
#include "forest/model/E_LesOddBarvy.h"

#include <gtest/gtest.h>

#include <memory>

#include "forest/model/ModelRegistrace.h"
#include "framework/Framework.h"
#include "platform/ui/scripted.h"

using namespace forest;

namespace {

class BarvyZadani : public testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        VychoziStavModelu();
        ui_ = platform::ui::installScripted();
        lhc_->OddeleniMN()->NovyPrvek("3");
        odd_ = lhc_->Oddeleni();
        odd_->SetODD(3);
        odd_->DilecMN()->NovyPrvek("a");
        odd_->Dilec()->SetDIL("a");
        odd_->Dilec()->PorostMN()->NovyPrvek("1");
        por_ = odd_->Dilec()->Porost();
        por_->SetPOR("1");
    }
    void TearDown() override {
        lhc_.reset();
        VychoziStavModelu();
        platform::ui::installBackend(nullptr);
    }

    // A new storey in a new stand group of the area given.
    TEtaz* etaz(const std::string& psk, double plocha) {
        por_->PorostniSkupinaMN()->NovyPrvek(psk);
        TPorostniSkupina* p = por_->PorostniSkupina();
        p->SetPSK(psk);
        p->SetPlocha(plocha);
        p->EtazMN()->NovyPrvek("1");
        TEtaz* e = p->Etaz();
        e->SetETAZ("1");
        e->ETAZ_PS = plocha;
        ZajistiVlastnosti(e);
        return e;
    }
    static TDrevina* drevina(TEtaz* e, const std::string& zkratka) {
        e->DrevinaMN()->NovyPrvek(zkratka);
        TDrevina* d = e->Drevina();
        d->SetDR_ZKR(zkratka);
        ZajistiVlastnosti(d);
        return d;
    }
    static TZalesneni* zalesneni(TEtaz* e, const std::string& zkratka, std::int32_t zpusob) {
        e->ZalesneniMN()->NovyPrvek(zkratka);
        TZalesneni* z = e->Zalesneni();
        z->SetZAL_DR(zkratka);
        z->ZpZadZal = zpusob;
        ZajistiVlastnosti(z);
        return z;
    }
    // The stored codes of the fields' states: 5 hand-entered, 0 derived, 1 white.
    static std::string kody(TElement* e, std::initializer_list<const char*> pole) {
        std::string s;
        for (const char* p : pole) s += std::to_string(BarvaNaKod(BarvaVlastnosti(e, p)));
        return s;
    }

    std::unique_ptr<TLHC> lhc_ = std::make_unique<TLHCMoje>();
    TOddeleni* odd_ = nullptr;
    TPorost* por_ = nullptr;
    std::shared_ptr<platform::ui::ScriptedBackend> ui_;
};

TEST_F(BarvyZadani, StockFieldsByTheWayTheStockWasAscertained) {
    struct Pripad {
        std::int32_t zpusob;
        std::string zpzadzas;
        std::string barvy;  // ZAST, DR_ZAS_HA, DR_ZAS_CEL, VYCETNI_ZAKLADNA, POCET_KMENU
    };
    const std::vector<Pripad> pripady = {{1, "2", "00500"}, {2, "1", "05000"}, {3, "4", "00050"},
                                         {5, "3", "00005"}, {4, "x", "11111"}, {0, "x", "11111"}};
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.zpusob);
        TEtaz* e = etaz(std::to_string(p.zpusob + 1), 1.0);
        e->M_Z_ZASOBY = p.zpusob;
        for (const char* zkratka : {"SM", "BK"}) {
            TDrevina* d = drevina(e, zkratka);
            d->ZPZADZAS = "x";
            for (const char* pole : {"ZAST", "DR_ZAS_HA", "DR_ZAS_CEL", "VYCETNI_ZAKLADNA", "POCET_KMENU"})
                NastavBarvuVlastnosti(d, pole, clWhite);
        }
        DoplnBarvyDleM_Z_ZASOBY(*odd_);
        for (int i = 0; i < 2; ++i) {
            TDrevina* d = e->DrevinaDlePoradi(i);
            EXPECT_EQ(d->ZPZADZAS, p.zpzadzas);
            EXPECT_EQ(kody(d, {"ZAST", "DR_ZAS_HA", "DR_ZAS_CEL", "VYCETNI_ZAKLADNA", "POCET_KMENU"}), p.barvy);
        }
    }
}

TEST_F(BarvyZadani, StoreyAreasByWhetherTheyFollowTheGroupArea) {
    // Felling entered as area and equal to the group area, thinning on part
    // of it, no cleaning: derived, hand-entered, derived; ETAZ_PS follows.
    TEtaz* a = etaz("1", 2.0);
    drevina(a, "SM")->ZpZadTO = " 2";
    a->TO_P = 2.0;
    a->TV_P = 0.5;
    // A partial storey with its own felling area.
    TEtaz* b = etaz("2", 2.0);
    drevina(b, "SM")->ZpZadTO = "2";
    b->ETAZ_PS = 1.5;
    b->TO_P = 0.7;
    b->TV_P = 1.5;
    b->PRO_P = 0.0005;
    // A storey with a hand-entered field is left alone.
    TEtaz* c = etaz("3", 2.0);
    drevina(c, "SM")->ZpZadTO = "2";
    c->TO_P = 0.5;
    NastavBarvuVlastnosti(c, "VEK", clAqua);
    for (TEtaz* e : {a, b, c})
        for (const char* pole : {"TO_P_KEV", "TV_P_KEV", "PRO_P", "ETAZ_PS"}) NastavBarvuVlastnosti(e, pole, clWhite);

    DoplnBarvyDleZpusobuZadani(*odd_);
    EXPECT_EQ(kody(a, {"TO_P_KEV", "TV_P_KEV", "PRO_P", "ETAZ_PS"}), "0500");
    EXPECT_TRUE(a->GetBylEditovan());
    EXPECT_EQ(kody(b, {"TO_P_KEV", "TV_P_KEV", "PRO_P", "ETAZ_PS"}), "5005");
    EXPECT_EQ(kody(c, {"TO_P_KEV", "TV_P_KEV", "PRO_P", "ETAZ_PS"}), "1111");
    EXPECT_FALSE(c->GetBylEditovan());
}

TEST_F(BarvyZadani, AfforestationAndStockEntryKinds) {
    TEtaz* e = etaz("1", 1.0);
    TZalesneni* podil = zalesneni(e, "SM", 1);
    TZalesneni* plocha = zalesneni(e, "BK", 2);
    TZalesneni* modry = zalesneni(e, "DB", 2);
    NastavBarvuVlastnosti(modry, "ZAL_DR_P", clAqua);
    TDrevina* bezModre = drevina(e, "SM");
    TDrevina* sModrou = drevina(e, "BK");
    NastavBarvuVlastnosti(sModrou, "DR_ZAS_CEL", clAqua);

    DoplnBarvyDleZpusobuZadani(*odd_);
    EXPECT_EQ(kody(podil, {"ZAL_DR_P", "ZAL_P_st"}), "50");
    EXPECT_TRUE(podil->GetBylEditovan());
    EXPECT_EQ(kody(plocha, {"ZAL_DR_P", "ZAL_P_st"}), "05");
    EXPECT_EQ(kody(modry, {"ZAL_DR_P", "ZAL_P_st"}), "50");
    EXPECT_FALSE(modry->GetBylEditovan());
    // Without a hand-entered stock field the share is marked.
    EXPECT_EQ(kody(bezModre, {"ZAST", "DR_ZAS_HA", "DR_ZAS_CEL"}), "500");
    EXPECT_EQ(kody(sModrou, {"ZAST", "DR_ZAS_HA", "DR_ZAS_CEL"}), "005");
}

}  // namespace
