// The record facade's computation and proposal actions: the management set
// by the special conditions, thinning by area and by the thinning table,
// regeneration felling, afforestation, clearing interventions, and the two
// divisions that have no area to divide by.
#include "forest/model/EKolDot.h"
#include "forest/model/EKolDotAkce.h"

#include "forest/base/LesCisVam.h"
#include "forest/base/LesCisVamMrv.h"
#include "forest/model/E_LesOddHS.h"
#include "forest/model/E_LesOddPrepocty.h"
#include "forest/model/ModelRegistrace.h"
#include "framework/Framework.h"
#include "platform/ui/scripted.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace forest;
namespace ui = platform::ui;

namespace {

// Builds one storey to compute on, with a table container hung into the same plan. The tests fill
// the tables through kontejner_, and the actions have to find them by way of the plan.
class FacadeComputations : public testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        registerELesObec();
        registerLesCisVam();
        registerForestModel();
        scripted_ = ui::installScripted();
        lhc_->OddeleniMN()->NovyPrvek("7");
        TOddeleni* odd = lhc_->Oddeleni();
        odd->DilecMN()->NovyPrvek("A");
        TDilec* dil = odd->Dilec();
        dil->PorostMN()->NovyPrvek("1");
        TPorost* por = dil->Porost();
        por->PorostniSkupinaMN()->NovyPrvek("2");
        psk_ = por->PorostniSkupina();
        // The group area of 2.0 and the storey area of 1.5 differ on purpose, so a result shows
        // which of the two it was taken from.
        psk_->SetPlocha(2.0);
        psk_->EtazMN()->NovyPrvek("1");
        etaz_ = psk_->Etaz();
        etaz_->SetETAZ("1");
        etaz_->ETAZ_PS = 1.5;
        etaz_->VEK = 60;
        kontejner_ = new TCiselVamir();
        kontejner_->SetName("CiselVamir");
        // From here the plan owns the container. kontejner_ is a plain pointer that dangles once
        // lhc_ is reset.
        lhc_->AddElement(kontejner_);
    }
    void TearDown() override {
        // Detached first, because the facade still points to the plan that the next line destroys.
        prez_.NastavLHC(nullptr);
        lhc_.reset();
        VychoziStavModelu();
        ui::installBackend(nullptr);
    }

    TDrevina* druh(const std::string& zkratka, std::int32_t zast) {
        etaz_->DrevinaMN()->NovyPrvekVzdy(zkratka);
        TDrevina* d = etaz_->Drevina();
        d->SetDR_ZKR(zkratka);
        d->ZAST = zast;
        return d;
    }
    // Rows are labelled by their count and appended, so the order of the calls is the order in
    // which the conditions are tried. The minimum is passed as text, as the row stores it.
    TSpecPodHSMrv* podminka(const std::string& text, const std::string& hs, const std::string& minimum) {
        TSpecPodHSMrvMN* m = kontejner_->SpecPodHSMrvMN();
        m->NovyPrvekVzdy(std::to_string(m->MemberCount() + 1));
        auto* r = static_cast<TSpecPodHSMrv*>(m->Member(m->MemberCount() - 1));
        r->PodminHS = text;
        r->UrciHS = hs;
        r->MinZastoupHS = minimum;
        return r;
    }
    void spust(std::string_view akce) { ASSERT_TRUE(prez_.SetPropertyValue(akce, "True")) << akce; }
    std::vector<std::string> zpravy() {
        std::vector<std::string> v = scripted_->texts();
        scripted_->clearShown();
        return v;
    }

    std::shared_ptr<ui::ScriptedBackend> scripted_;
    std::unique_ptr<TLHC> lhc_ = std::make_unique<TLHCMoje>();
    TLHCPrezCele prez_{lhc_.get()};
    TPorostniSkupina* psk_ = nullptr;
    TEtaz* etaz_ = nullptr;
    TCiselVamir* kontejner_ = nullptr;
};

}  // namespace

// --- Management set -----------------------------------------------------------------------------------

TEST_F(FacadeComputations, SpecialConditionsWithoutSpeciesTakeTheLastThatHolds) {
    podminka("VEK > 10", "41", "0");
    podminka("VEK > 20", "43", "0");
    // At age 60 the first two conditions hold and this one does not. The later of the two that
    // hold gives 43.
    podminka("VEK > 90", "45", "0");
    spust("VypoctiHospSoub");
    EXPECT_EQ(etaz_->HS, 43);
    EXPECT_TRUE(etaz_->GetBylEditovan());
}

TEST_F(FacadeComputations, SpecialConditionsCountTheSharesOfTheSpecies) {
    druh("SM", 30);
    druh("SM", 30);
    druh("BK", 40);
    TSpecPodHSMrv* r = podminka("DR_ZKR = 'SM'", "25", "50");
    spust("VypoctiHospSoub");
    // The two SM rows are added up, 30 + 30 = 60, which passes the minimum of 50. BK with 40 is
    // the current species and does not count towards the condition.
    EXPECT_EQ(r->ZastoupHS, 60);
    EXPECT_EQ(etaz_->HS, 25);

    // Above no minimum, the greatest share of at least 50 still decides.
    etaz_->HS = 0;
    r->MinZastoupHS = "70";
    r->UrciHS = "27";
    spust("VypoctiHospSoub");
    EXPECT_EQ(etaz_->HS, 27);
}

TEST_F(FacadeComputations, HandEnteredSetIsKeptOnNo) {
    podminka("", "25", "0");
    etaz_->HS = 13;
    etaz_->VytvorVlastnosti();
    // Blue marks the set as entered by hand, and this is what makes the action ask before
    // replacing 13.
    NastavBarvuVlastnosti(etaz_, "HS", clAqua);
    scripted_->answer("Ne");
    spust("VypoctiHospSoub");
    EXPECT_EQ(etaz_->HS, 13);
    // The storey counts as edited even after "Ne", although its set was kept.
    EXPECT_TRUE(etaz_->GetBylEditovan());
    ASSERT_FALSE(scripted_->shown().empty());
    EXPECT_EQ(scripted_->shown().back().title, "Dotaz na změnu hospodářského souboru.");

    scripted_->answer("Ano");
    spust("VypoctiHospSoub");
    EXPECT_EQ(etaz_->HS, 25);
    // After "Ano" the colour changes too, from blue to the one with code 2, so the set no longer
    // passes for a hand-entered one.
    EXPECT_EQ(BarvaNaKod(BarvaVlastnosti(etaz_, "HS")), 2);
}

// --- Values derived from a hand-entered source -----------------------------------------------------

TEST_F(FacadeComputations, ThinningPerHectareWithoutThinningAreaIsZero) {
    TDrevina* sm = druh("SM", 100);
    sm->VytvorVlastnosti();
    sm->ObjemHaTV = 7;
    ASSERT_TRUE(sm->SetPropertyValue("DR_TV", "40"));
    NastavBarvuVlastnosti(sm, "DR_TV", clAqua);
    // The area is the divisor, so zero has to give 0 and not a division. With 2.0 below, the same
    // 40 gives 40 / 2.0 = 20.
    etaz_->TV_P = 0;
    spust("DopoctiTVHa_Proc");
    EXPECT_EQ(sm->GetPropertyValue("N_ObjemHaTV"), "0");
    EXPECT_EQ(sm->N_ProcentoTV, 0);  // no total stock to take a share of

    etaz_->TV_P = 2.0;
    spust("DopoctiTVHa_Proc");
    EXPECT_EQ(sm->GetPropertyValue("N_ObjemHaTV"), "20");
}

TEST_F(FacadeComputations, StockDerivationsLeaveSpeciesWithoutABlueSource) {
    TDrevina* sm = druh("SM", 30);
    TDrevina* bk = druh("BK", 70);
    sm->VytvorVlastnosti();
    bk->VytvorVlastnosti();
    ASSERT_TRUE(bk->SetPropertyValue("DR_ZAS_HA", "250"));
    NastavBarvuVlastnosti(bk, "DR_ZAS_HA", clAqua);
    // The colour and the stock are noted before the run. BK has the blue source, and the
    // comparison shows that SM, which has none, comes through the same action unchanged.
    const TColor barvaZast = BarvaVlastnosti(sm, "ZAST");
    const std::string zasobaHa = sm->GetPropertyValue("DR_ZAS_HA");
    spust("DopoctiPoDR_ZAS_HA");
    EXPECT_EQ(sm->ZAST, 30);
    EXPECT_EQ(sm->GetPropertyValue("DR_ZAS_HA"), zasobaHa);
    EXPECT_EQ(BarvaVlastnosti(sm, "ZAST"), barvaZast);
    EXPECT_FALSE(sm->GetBylEditovan());
}

TEST_F(FacadeComputations, StockMethodFilledOnlyWhenEmptyAndNotEntered) {
    struct Pripad {
        std::int32_t pred;
        bool modra;
        std::int32_t po;
    };
    // Just the first case is filled with 4. An existing 2 stays, and so does a zero the user
    // entered, which is told from an empty value by its blue colour alone.
    for (const Pripad& p : {Pripad{0, false, 4}, Pripad{2, false, 2}, Pripad{0, true, 0}}) {
        etaz_->VytvorVlastnosti();
        etaz_->M_Z_ZASOBY = p.pred;
        // Both colours are set explicitly because the storey is shared by the cases and would
        // otherwise keep the colour of the one before.
        NastavBarvuVlastnosti(etaz_, "M_Z_ZASOBY", p.modra ? clAqua : clWhite);
        spust("M_Z_ZASOBYVypln4");
        EXPECT_EQ(etaz_->M_Z_ZASOBY, p.po) << p.pred << " " << p.modra;
    }
}

// --- Thinning -------------------------------------------------------------------------------------------

TEST_F(FacadeComputations, ThinningAreaByAge) {
    // The two ages lie on either side of the limit: 40 still gives urgency "1" and 41 gives "0".
    // The area comes from the storey, 1.5, in both.
    for (const auto& [vek, nalehavost] : {std::pair{40, "1"}, std::pair{41, "0"}}) {
        etaz_->VEK = vek;
        spust("NavrhniTVJenPlochu");
        EXPECT_EQ(etaz_->TV_NAL, nalehavost) << vek;
        EXPECT_DOUBLE_EQ(etaz_->TV_P, 1.5);
        EXPECT_EQ(etaz_->TV_POC, 1);
    }
}

TEST_F(FacadeComputations, ThinningTablePercentageBySpeciesPlace) {
    // For a share of 20 the 15 drops to 7 for DBS, rises to 30 for BRP and drops to 5 for SM. At a
    // share of 25 it stays 15. Twice 60 would be 120, and the result stops at 100.
    EXPECT_EQ(UpravProcentoProbirkyDlePodilu(15, 20, "DBS"), 7);   // place 30
    EXPECT_EQ(UpravProcentoProbirkyDlePodilu(15, 20, "BRP"), 30);  // place 52
    EXPECT_EQ(UpravProcentoProbirkyDlePodilu(15, 25, "DBS"), 15);
    EXPECT_EQ(UpravProcentoProbirkyDlePodilu(60, 20, "BRP"), 100);
    EXPECT_EQ(UpravProcentoProbirkyDlePodilu(15, 20, "SM"), 5);
}

TEST_F(FacadeComputations, ThinningTableRowsApplyToTheirSpecies) {
    TProbirkaMrvMN* radky = kontejner_->ProbirkaMrvMN();
    radky->NovyPrvekVzdy("1");
    auto* radek = static_cast<TProbirkaMrv*>(radky->Member(0));
    radek->Drevina = "SM,BK";
    // Written in lower case and with a trailing blank, and the row still applies.
    radek->Podminka = "vzdy ";
    // All the columns get the same percentage, so the result does not depend on which one the age
    // or the share selects.
    for (int n = 1; n <= PocetProcentTV; ++n) radek->SetProcTV(n, 12);
    TDrevina* sm = druh("SM", 50);
    TDrevina* jd = druh("JD", 50);
    // JD is not in the list of the row and must stay at 0. It is made current so that the test can
    // see the action put the current species back after its walk.
    etaz_->DrevinaMN()->SetAktualniPrvek(jd);
    spust("NavrhniTVPuv");
    EXPECT_EQ(sm->N_ProcentoTV, 12);
    EXPECT_EQ(jd->N_ProcentoTV, 0);
    EXPECT_EQ(etaz_->Drevina(), jd);
    EXPECT_DOUBLE_EQ(etaz_->TV_P, 1.5);

    // A percentage entered by hand stays with the blue rule.
    sm->VytvorVlastnosti();
    sm->N_ProcentoTV = 5;
    NastavBarvuVlastnosti(sm, "N_ProcentoTV", clAqua);
    spust("NavrhniKubikyTVTabulVynechModre");
    EXPECT_EQ(sm->N_ProcentoTV, 5);
    // This action ignores the blue colour and overwrites the 5 that the one before it left in
    // place.
    spust("NavrhniJenKubikyTVTabul");
    EXPECT_EQ(sm->N_ProcentoTV, 12);
}

// --- Regeneration felling, afforestation, recommended intervention ---------------------------------------

TEST_F(FacadeComputations, RegenerationFellingOfAGroupWithoutAreaIsZero) {
    TDrevina* sm = druh("SM", 100);
    // The storey keeps its 1.5, so the way and the area of felling are still proposed. The volume
    // of the species needs the group area, and without one it becomes 0 and a message is shown.
    psk_->SetPlocha(0);
    spust("NavrhniTO");
    EXPECT_EQ(etaz_->TO_ZPUSOB, "2");
    EXPECT_DOUBLE_EQ(etaz_->TO_P, 1.5);
    EXPECT_EQ(sm->GetPropertyValue("DR_TO"), "0");
    const auto texty = zpravy();
    ASSERT_EQ(texty.size(), 1u);
    EXPECT_NE(texty[0].find("nemá plochu"), std::string::npos);
}

TEST_F(FacadeComputations, AfforestationShareWithoutAreaStays) {
    spust("PridejZalesneni");
    TZalesneni* z = etaz_->Zalesneni();
    // A value to recognise: with no afforestation area the share cannot be computed, so the 40 has
    // to survive and a message says why.
    z->ZAL_DR_P = 40;
    spust("DopoctiZAL_DR_P");
    EXPECT_EQ(z->ZAL_DR_P, 40);
    const auto texty = zpravy();
    ASSERT_EQ(texty.size(), 1u);
    EXPECT_NE(texty[0].find("nemá plochu zalesnění"), std::string::npos);
}

TEST_F(FacadeComputations, AfforestationProposal) {
    etaz_->VEK = 0;
    spust("NavrhniZalesneni");
    EXPECT_EQ(etaz_->ZAL_DRUH_Cteni(), "1");
    // The proposed area equals the group's 2.0 and not the storey's 1.5.
    EXPECT_DOUBLE_EQ(etaz_->ZAL_P_KEV(), 2.0);
    EXPECT_EQ(etaz_->ZalesneniMN()->MemberCount(), 1u);
    // An afforestation area in place: nothing more.
    spust("NavrhniZalesneni");
    EXPECT_EQ(etaz_->ZalesneniMN()->MemberCount(), 1u);
}

TEST_F(FacadeComputations, AfforestationAreaInPlaceIsNotProposedAgain) {
    etaz_->VEK = 0;
    spust("PridejZalesneni");
    // The area of 0.5 and the kind "2" differ from what the proposal writes, 2.0 and "1", so a
    // second proposal would show.
    SetZAL_P_KEV(*etaz_, 0.5);
    etaz_->SetZAL_DRUH("2");
    etaz_->SetBylEditovan(false);
    spust("NavrhniZalesneni");
    EXPECT_DOUBLE_EQ(etaz_->ZAL_P_KEV(), 0.5);
    EXPECT_EQ(etaz_->ZAL_DRUH_Cteni(), "2");
    EXPECT_EQ(etaz_->ZalesneniMN()->MemberCount(), 1u);
    EXPECT_FALSE(etaz_->GetBylEditovan());
}

TEST_F(FacadeComputations, RecommendedIntervention) {
    kontejner_->CisHsMN()->NovyPrvekVzdy("25");
    auto* hs = static_cast<TCisHs*>(kontejner_->CisHsMN()->Member(0));
    hs->CISLO_HS = 25;
    hs->OBMYTI = 110;
    hs->OBN_DOBA = 30;
    etaz_->HS = 25;
    etaz_->VEK = 10;
    // Pins the recommendation the action will meet. An answer of "o" must write nothing, while one
    // beginning with "t" sets the way of felling to "2".
    ASSERT_EQ(zasahDleMRV(*etaz_), "o");
    spust("NavrhniZasahDleMRV");
    EXPECT_EQ(etaz_->TO_ZPUSOB, "");
    EXPECT_FALSE(etaz_->GetBylEditovan());
    // With a rotation of 110 and a period of 30, age 105 is close enough to the rotation for
    // felling to be recommended.
    etaz_->VEK = 105;
    ASSERT_EQ(zasahDleMRV(*etaz_).substr(0, 1), "t");
    spust("NavrhniZasahDleMRV");
    EXPECT_EQ(etaz_->TO_ZPUSOB, "2");
}

TEST_F(FacadeComputations, ClearingInterventionsAsksOnlyWhenThereIsOne) {
    scripted_->clearShown();
    spust("ZeptejZrusZasahy");
    EXPECT_TRUE(scripted_->shown().empty());
    // With nothing to clear there is no question, yet the storey is marked as edited all the same.
    EXPECT_TRUE(etaz_->GetBylEditovan());

    etaz_->TV_P = 1.0;
    scripted_->answer("Ne");
    spust("ZeptejZrusZasahy");
    EXPECT_DOUBLE_EQ(etaz_->TV_P, 1.0);
    scripted_->answer("Ano");
    spust("ZeptejZrusZasahy");
    EXPECT_DOUBLE_EQ(etaz_->TV_P, 0.0);
}
