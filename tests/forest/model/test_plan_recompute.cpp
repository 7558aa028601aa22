// Recomputation in the plan tree: species index and thinning percentages,
// stock and thinning recomputation, area changes of stand groups and storeys.
#include "forest/model/E_LesOddPrepocty.h"

#include "forest/model/E_LesOddUpravy.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/LesCisVamMrv.h"
#include "forest/model/E_LesOddHS.h"

#include "forest/base/LesniFunkce.h"
#include "forest/model/IndexDreviny.h"
#include "forest/model/MensuracniPomucky.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/model/ObjemoveRovnice.h"
#include "forest/model/TabulkyZasobAProbirek.h"
#include "framework/E_props.h"
#include "framework/Framework.h"
#include "platform/ui/scripted.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace forest;
namespace ui = platform::ui;

namespace {

// Each test starts from one small tree: plan, compartment 12, part "a", stand "1", a group "1"
// with area 2.0 and a storey "1". That 2.0 is the divisor or factor behind many of the expected
// numbers below. Tests hang species and afforestation rows on the storey, mark fields as entered
// by hand with modra(), run a recomputation, and read back both the fields and the messages caught
// by scripted_.
class Prepocty : public testing::Test {
protected:
    // lhc_ already exists here, because its member initialiser runs before SetUp. The model state
    // is set back before the tree is filled, so a "no to all" answer or a once-per-run message
    // from an earlier test does not carry over. NovyPrvek makes the new element the current one,
    // which is why the getter without arguments right after it returns that element.
    void SetUp() override {
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        VychoziStavModelu();
        scripted_ = ui::installScripted();
        lhc_->OddeleniMN()->NovyPrvek("12");
        odd_ = lhc_->Oddeleni();
        odd_->SetODD(12);
        odd_->DilecMN()->NovyPrvek("a");
        TDilec* dil = odd_->Dilec();
        dil->SetDIL("a");
        dil->PorostMN()->NovyPrvek("1");
        por_ = dil->Porost();
        por_->SetPOR("1");
        psk_ = skupina("1", 2.0);
        etaz_ = etaz("1");
    }
    // The tree goes first, while the scripted backend is still installed. odd_, por_, psk_ and
    // etaz_ point into that tree and must not be used after the reset.
    void TearDown() override {
        lhc_.reset();
        VychoziStavModelu();
        ui::installBackend(nullptr);
    }

    // Adds a group to por_ and leaves it as the stand's current one. psk_ still points to the
    // group from SetUp, so helpers that default to psk_ keep working on group "1".
    TPorostniSkupina* skupina(const std::string& psk, double plocha) {
        por_->PorostniSkupinaMN()->NovyPrvek(psk);
        TPorostniSkupina* p = por_->PorostniSkupina();
        p->SetPSK(psk);
        p->SetPlocha(plocha);
        ZajistiVlastnosti(p);
        return p;
    }
    // A default argument cannot name a non-static member, so nullptr stands for psk_ and is
    // replaced in the first line. drevina() does the same with etaz_.
    TEtaz* etaz(const std::string& etaz, TPorostniSkupina* p = nullptr) {
        p = p ? p : psk_;
        p->EtazMN()->NovyPrvek(etaz);
        TEtaz* e = p->Etaz();
        e->SetETAZ(etaz);
        ZajistiVlastnosti(e);
        return e;
    }
    // zast is the species' share in percent. It is written straight to the field, so no balancing
    // runs and a test may set up shares that do not add up to 100, such as 60 and 50.
    TDrevina* drevina(const std::string& zkratka, std::int32_t zast, TEtaz* e = nullptr) {
        e = e ? e : etaz_;
        e->DrevinaMN()->NovyPrvek(zkratka);
        TDrevina* d = e->Drevina();
        d->SetDR_ZKR(zkratka);
        d->ZAST = zast;
        ZajistiVlastnosti(d);
        return d;
    }
    // Rows always go onto etaz_. podil is a percentage of the afforestation area and plocha the
    // row's own area; the two are not made to agree here.
    TZalesneni* zalesneni(const std::string& zkratka, std::int32_t podil, double plocha = 0) {
        etaz_->ZalesneniMN()->NovyPrvek(zkratka);
        TZalesneni* z = etaz_->Zalesneni();
        z->SetZAL_DR(zkratka);
        z->ZAL_DR_P = podil;
        z->ZAL_P = plocha;
        return z;
    }
    // clAqua is the colour that BarvaJeModra recognises. The recomputations read it as "entered by
    // hand": such a field is either kept as it is or taken as the source from which the others are
    // worked out.
    static void modra(TElement* e, const char* jmeno) { NastavBarvuVlastnosti(e, jmeno, clAqua); }

    // Owns the whole tree; the raw pointers below only refer to elements inside it.
    std::unique_ptr<TLHC> lhc_ = std::make_unique<TLHCMoje>();
    TOddeleni* odd_ = nullptr;
    TPorost* por_ = nullptr;
    TPorostniSkupina* psk_ = nullptr;
    TEtaz* etaz_ = nullptr;
    // Stands in for the user. answer() must be called before the code that asks; shown() then
    // holds the dialogs with title and text, and texts() just their texts.
    std::shared_ptr<ui::ScriptedBackend> scripted_;
};

// --- Species index and thinning percentages -----------------------------------------------------

TEST_F(Prepocty, SpeciesAbbreviationsAreNormalisedAndIndexed) {
    // Normalising turns letters into capitals, drops blanks and pads to three characters, so "sm"
    // and "S M" both become "SM " and find the same index.
    EXPECT_EQ(NormalizujZkratkuDreviny("sm"), "SM ");
    EXPECT_EQ(NormalizujZkratkuDreviny("S M"), "SM ");
    EXPECT_EQ(IndexDreviny("S M"), 1);
    EXPECT_EQ(SkupinaDrevinyProbirek("sm"), 0);
    EXPECT_EQ(IndexDreviny("SOU"), 82);
    EXPECT_EQ(IndexDreviny("db"), 29);
    EXPECT_EQ(SkupinaDrevinyProbirek("HB"), 10);
    // Only ASCII letters are raised; the bytes of "č" pass through unchanged.
    EXPECT_EQ(VelkaPismenaASCII("aZč1"), "AZč1");
    EXPECT_TRUE(scripted_->texts().empty());
    // A malformed abbreviation: 83 and 14, reported once per run.
    EXPECT_EQ(IndexDreviny("X"), 83);
    EXPECT_EQ(SkupinaDrevinyProbirek("X"), 14);
    // Three letters, but not a known species, so it ends at the same 83 as the too short "X".
    // Three failed lookups leave a single message.
    EXPECT_EQ(IndexDreviny("QQQ"), 83);
    EXPECT_EQ(scripted_->texts(), std::vector<std::string>{"Chybné zadání dřeviny"});
}

TEST_F(Prepocty, ThinningPercentagesFromTheTables) {
    EXPECT_EQ(ProcentoTVzTabulek("KOS", 10, 30, 'K', 0, 50, 50), 99);
    EXPECT_EQ(ProcentoTVzTabulek("KOS", 8, 120, 'K', 0, 50, 50), 99);
    // Group 0: the table by site index, else by the forest-type letter.
    EXPECT_EQ(ProcentoTVzTabulek("SM", 9, 50, 'K', 0, 50, 50), HodnotaTabulkyProbirek(1, 9, 4));
    // The last argument of HodnotaTabulkyProbirek is the age column: 50 years is column 4 and 60
    // years column 5, while ages below 20 use column 1 and ages above 100 column 9. For spruce the
    // letter 'B' selects table 2 instead of 1, and a fifth argument of 30 selects table 2 even
    // with the letter 'K'.
    EXPECT_EQ(ProcentoTVzTabulek("SM", 9, 50, 'B', 0, 50, 50), HodnotaTabulkyProbirek(2, 9, 4));
    EXPECT_EQ(ProcentoTVzTabulek("SM", 9, 50, 'K', 30, 50, 50), HodnotaTabulkyProbirek(2, 9, 4));
    EXPECT_EQ(ProcentoTVzTabulek("BO", 9, 50, 'K', 0, 50, 50), HodnotaTabulkyProbirek(3, 9, 4));
    EXPECT_EQ(ProcentoTVzTabulek("BK", 9, 50, 'K', 0, 50, 50), HodnotaTabulkyProbirek(4, 9, 4));
    EXPECT_EQ(ProcentoTVzTabulek("DB", 9, 50, 'K', 0, 50, 50), HodnotaTabulkyProbirek(5, 9, 4));
    // Age 55 at stocking 12: halfway between the 50- and 60-year cells of stocking 10.
    const double pul = (HodnotaTabulkyProbirek(1, 10, 4) + HodnotaTabulkyProbirek(1, 10, 5)) / 2.0;
    // nearbyint rounds a half to the even neighbour in the default rounding mode, so a mean of
    // 12.5 would give 12. A plain +0.5 rounding would give 13 and disagree with the function.
    EXPECT_EQ(ProcentoTVzTabulek("SM", 12, 55, 'K', 0, 50, 50), static_cast<int>(std::nearbyint(pul)));
    // Young and old ages take the end columns; a low stocking gives 0.
    EXPECT_EQ(ProcentoTVzTabulek("SM", 8, 10, 'K', 0, 50, 50), HodnotaTabulkyProbirek(1, 8, 1));
    EXPECT_EQ(ProcentoTVzTabulek("SM", 8, 130, 'K', 0, 50, 50), HodnotaTabulkyProbirek(1, 8, 9));
    EXPECT_EQ(ProcentoTVzTabulek("SM", 6, 50, 'K', 0, 50, 50), 0);
}

TEST_F(Prepocty, ThinningPercentagesOfAMinorSpeciesAreAdjusted) {
    // The last two arguments decide on the adjustment: with 50 and 50 the table value comes back
    // as it is, with 20 and 80 the species counts as minor. Both lambdas otherwise ask for the
    // same cell, so the ratio between them is the adjustment alone.
    const auto zaklad = [](const char* zkratka) { return ProcentoTVzTabulek(zkratka, 10, 40, 'K', 0, 50, 50); };
    const auto primes = [](const char* zkratka) { return ProcentoTVzTabulek(zkratka, 10, 40, 'K', 0, 20, 80); };
    // A base value of 0 would let the third below pass without showing anything, since 0 / 3 is 0
    // as well. The divisions are integer divisions and drop the remainder.
    ASSERT_GT(zaklad("SM"), 0);
    EXPECT_EQ(primes("SM"), zaklad("SM") / 3);         // spruce: a third
    EXPECT_EQ(primes("DB"), zaklad("DB") / 2);         // oak: half
    EXPECT_EQ(primes("BR"), std::min(zaklad("BR") * 2, 100));  // birch: double, at most 100
    EXPECT_EQ(primes("PL"), zaklad("PL"));             // position 58 unchanged
    // A birch whose doubled value passes 100 is capped only when adjusted.
    for (int vek = 20; vek <= 100; vek += 10)
        EXPECT_LE(ProcentoTVzTabulek("BR", 10, vek, 'K', 0, 20, 80), 100);
}

// --- Stock and thinning recomputation ------------------------------------------------------------

TEST_F(Prepocty, ThinningFollowsTheEntryKindOfTheBlueField) {
    etaz_->TV_P = 2.0;
    TDrevina* d = drevina("SM", 100);
    d->ZasHa = 400;
    d->N_ProcentoTV = 10;
    d->TV = 100;
    modra(d, "N_ProcentoTV");
    modra(d, "DR_TV");
    // The total of 100 over the thinning area 2.0 gives 50 per hectare, and 50 of the 400 in stock
    // is 12.5 %. The percentage of 10 entered earlier is overwritten although it is blue too.
    PrepoctiProbirkuDreviny(*d);  // by total: the blue DR_TV wins
    EXPECT_EQ(ZpZadTVT(*d), TVDleCEL);
    EXPECT_EQ(d->ObjemHaTV, 50);
    EXPECT_EQ(d->N_ProcentoTV, 12);  // 12.5 rounded halves to even
    EXPECT_EQ(d->TV, 100);
    EXPECT_TRUE(d->GetBylEditovan());

    // With DR_TV no longer blue, the percentage leads. It is the rounded 12 stored by the previous
    // run, not 12.5, so the volume per hectare becomes 400 * 12 % = 48 and the total 48 * 2.0 = 96
    // instead of 100.
    NastavBarvuVlastnosti(d, "DR_TV", clYellow);
    PrepoctiProbirkuDreviny(*d);  // by percentage now
    EXPECT_EQ(d->ObjemHaTV, 48);
    EXPECT_EQ(d->TV, 96);

    d->ZpZadTV = "5";
    EXPECT_EQ(ZpZadTVT(*d), TVDleProc);
    // The stored fields now agree with each other, so kinds "5" and "3" meet at the same value: 12
    // % of 400 is 48, and so is 96 / 2.0.
    EXPECT_EQ(KontrolniN_ObjemHaTV(*d), 48);
    d->ZpZadTV = "3";
    EXPECT_EQ(KontrolniN_ObjemHaTV(*d), 48);
    // Without a thinning area there is nothing to divide the total of 96 by; the result is 0.
    etaz_->TV_P = 0;
    EXPECT_EQ(KontrolniN_ObjemHaTV(*d), 0);
}

TEST_F(Prepocty, ControlStocksByTheStoredEntryKind) {
    TDrevina* d = drevina("SM", 60);
    d->ZasHa = 300;
    d->ZasCel = 500;
    etaz_->ZAKM = 10;
    d->TLOUSTKA = 30;
    d->VYSKA = 25;
    d->ZPZADZAS = "6";
    // Kind "6" returns the stored stock per hectare as it is and stays silent. The total is not
    // covered by this kind, so it comes from the tables together with a message, even though
    // ZasCel holds 500.
    EXPECT_EQ(KontrolniDR_ZAS_HA(*d), 300);
    EXPECT_TRUE(scripted_->texts().empty());
    EXPECT_EQ(KontrolniDR_ZAS_CEL(*d), VypoctenaDR_ZAS_CELzTabulek(*d));
    ASSERT_EQ(scripted_->texts().size(), 1u);
    EXPECT_NE(scripted_->texts()[0].find("Chybný zp.zad.zas.-Počítám DR_ZAS_CEL z tabulek."), std::string::npos);
    // Under kind "2" the total leads: 500 over the group area 2.0 gives 250 per hectare, and the
    // stored 300 is ignored.
    d->ZPZADZAS = "2";
    EXPECT_EQ(KontrolniDR_ZAS_HA(*d), 250);
    EXPECT_EQ(KontrolniDR_ZAS_CEL(*d), 500);
    // A group without area: the message and the table value, never a division by 0.
    psk_->SetPlocha(0.0005);
    // The message from kind "6" is still in the list; without clearing it the count below would be
    // two. An area of 0.0005 is treated like none, where a plain division would give 500 / 0.0005
    // = 1 000 000 per hectare.
    scripted_->clearShown();
    EXPECT_EQ(KontrolniDR_ZAS_HA(*d), VypoctenaDR_ZAS_HAzTabulek(*d));
    ASSERT_EQ(scripted_->texts().size(), 1u);
    EXPECT_EQ(scripted_->texts()[0], d->CeleOznaceni() + "Chybný zp.zad.zas.-Počítám DR_ZAS_HA z tabulek.");
    d->ZPZADZAS = "";
    EXPECT_EQ(KontrolniDR_ZAS_HA(*d), VypoctenaDR_ZAS_HAzTabulek(*d));
    EXPECT_GT(VypoctenaDR_ZAS_HAzTabulek(*d), 0);
}

TEST_F(Prepocty, StemCountWithoutAMeanStemIsZeroAndReportedOnce) {
    TDrevina* d = drevina("KOS", 100);  // no volume equation
    d->TLOUSTKA = 20;
    d->VYSKA = 15;
    d->ZasCel = 300;
    // Shows that HMOT() is not the reason for the zero: it gives a usable volume even here. The
    // stem count divides the total stock by HMOT_vratTab() instead, as the spruce case below
    // spells out, and that has no value for a species without an equation.
    ASSERT_GT(d->HMOT(), 0.0001);
    EXPECT_EQ(POCET_KMENUVypocteny(*d), 0);
    EXPECT_EQ(POCET_KMENUVypocteny(*d), 0);
    EXPECT_EQ(scripted_->texts().size(), 1u);
    TDrevina* sm = drevina("SM", 0);
    sm->TLOUSTKA = 30;
    sm->VYSKA = 25;
    sm->ZasCel = 300;
    EXPECT_EQ(POCET_KMENUVypocteny(*sm), model_detail::ZaokrouhliNaInt(300 / sm->HMOT_vratTab()));
}

TEST_F(Prepocty, CurrentIncrementIsCapped) {
    TDrevina* d = drevina("SM", 100);
    d->DR_CBP = 1200;
    // Reading the field by its name returns the capped text and raises the message that names the
    // species.
    EXPECT_EQ(d->GetPropertyValue("DR_CBP"), "999");
    ASSERT_EQ(scripted_->texts().size(), 1u);
    EXPECT_EQ(scripted_->texts()[0], "Ve dřevině " + d->CeleOznaceni() + " příliš velký CBP.");
    d->DR_CBP = 0;
    EXPECT_EQ(DR_CBP(*d), 0);  // no code-list hub: no growth table
}

TEST_F(Prepocty, FellingVolumeFollowsTheFellingArea) {
    TDrevina* a = drevina("SM", 60);
    TDrevina* b = drevina("BK", 40);
    a->ZasCel = 600;
    b->ZasCel = 400;
    b->TO = 7;
    modra(b, "DR_TO");
    etaz_->TO_P = 2.0;  // the whole group
    // The volume is the total stock times the felling area over the group area: 600 * 2.0 / 2.0 =
    // 600, and later 600 * 0.5 / 2.0 = 150. The blue DR_TO of the beech keeps its 7.
    PrepoctiTOetaze(*etaz_);
    EXPECT_EQ(a->TO, 600);
    EXPECT_EQ(b->TO, 7);
    etaz_->TO_P = 0.5;
    PrepoctiTOetaze(*etaz_);
    EXPECT_EQ(a->TO, 150);
    // With this felling method the volumes are left alone: TO stays at 150, where the area of 1.0
    // would otherwise give 600 * 1.0 / 2.0 = 300.
    etaz_->TO_ZPUSOB = "5";
    etaz_->TO_P = 1.0;
    PrepoctiTOetaze(*etaz_);
    EXPECT_EQ(a->TO, 150);
}

TEST_F(Prepocty, MixedEntryKindsUnderStockMethod4) {
    etaz_->ZAKM = 10;
    etaz_->ETAZ_PP = 2.0;
    etaz_->M_Z_ZASOBY = 4;
    TDrevina* ha = drevina("SM", 30);
    ha->TLOUSTKA = 30;
    ha->VYSKA = 25;
    ha->ZasTabHa = 500;
    ha->ZasHa = 250;
    modra(ha, "DR_ZAS_HA");
    TDrevina* zast = drevina("BK", 30);
    zast->TLOUSTKA = 30;
    zast->VYSKA = 25;
    zast->ZasTabHa = 400;
    modra(zast, "ZAST");
    // Guards the setup: one row is led by its stock per hectare and the other by its share, and
    // this mixture must be recognised as kind 2 for the numbers below to apply.
    ASSERT_EQ(DruhZadaniZasobEtaze(*etaz_), 2);
    // The share row's stock from the tables: its reduced area is that stock / 400.
    const double redZast = VypoctenaDR_ZAS_CELzTabulek(*zast) / 400.0;
    PrepoctiZasobyEtaze(*etaz_);
    // 250 per hectare on the area of 2.0 makes 500. Divided by the table stock of 500 this is the
    // reduced area 1.0 that enters the share below.
    EXPECT_EQ(ha->ZasCel, 500);
    const int podil = model_detail::ZaokrouhliNaInt(1.0 / (1.0 + redZast) * 100.0);
    EXPECT_EQ(ha->ZAST, podil);  // 500 / 500: a reduced area of 1.0
    EXPECT_EQ(zast->ZAST, 100 - podil);  // the remaining row takes the difference
    EXPECT_EQ(zast->ZasHa, VypoctenaDR_ZAS_HAzTabulek(*zast));
    EXPECT_EQ(zast->ZasCel, VypoctenaDR_ZAS_CELzTabulek(*zast));
    EXPECT_TRUE(ha->GetBylEditovan());
}

TEST_F(Prepocty, StockRecomputationByStemsAndBasalArea) {
    etaz_->ZAKM = 8;
    TDrevina* d = drevina("SM", 100);
    d->TLOUSTKA = 30;
    d->VYSKA = 25;
    // The table stock has to be there before the recomputation, because the reduced area is the
    // total stock divided by it, and the stocking is worked out from that reduced area.
    d->ZasTabHa = d->VypoctenaTabulkovaZasoba();
    d->POCET_KMENU = 1000;
    modra(d, "POCET_KMENU");
    PrepoctiZasobyEtaze(*etaz_);
    EXPECT_EQ(d->ZasCel, model_detail::ZaokrouhliNaInt(d->HMOT() * 1000));
    EXPECT_EQ(d->ZasHa, model_detail::ZaokrouhliNaInt(d->ZasCel / 2.0));
    EXPECT_EQ(d->ZAST, 100);
    // Stocking is the reduced area over the group area in tenths, so the 8 set at the start is
    // replaced. A reduced area of 1.5 on 2.0, for instance, would give 7.5 before rounding.
    EXPECT_EQ(etaz_->ZAKM, model_detail::ZaokrouhliNaInt(d->RedukovanaPlochaDrDleZasoby() / 2.0 * 10));
}

TEST_F(Prepocty, TheWithoutBarkSwitchIsGivenBack) {
    TDrevina* d = drevina("SM", 100);
    d->ZasHa = 100;
    modra(d, "DR_ZAS_HA");
    NastavZasobyBezKury(true);
    PrepoctiZasobyEtaze(*etaz_);
    EXPECT_TRUE(ZasobyBezKury());
    // 100 per hectare times 2.0. The switch is off while the stocks are worked out and back on
    // when the call returns.
    EXPECT_EQ(d->ZasCel, 200);  // with-bark values worked on
    // A group area of 0 makes the recomputation leave early. The switch must be given back on this
    // path too, or later reads of stocks would silently use the other setting.
    psk_->SetPlocha(0);
    PrepoctiZasobyEtaze(*etaz_);  // early stop
    EXPECT_TRUE(ZasobyBezKury());
}

TEST_F(Prepocty, SharesFromStocksAreBalanced) {
    etaz_->ETAZ_PP = 2.0;
    // No stock to take shares from: shares 60 and 50 stay; the larger row
    // (not entered by hand) becomes 50 unasked.
    TDrevina* a = drevina("SM", 60);
    TDrevina* b = drevina("BK", 50);
    a->ZasTabHa = b->ZasTabHa = 100;
    PrepoctiZastoupeniZeZasob(*etaz_);
    EXPECT_EQ(a->ZAST, 50);
    EXPECT_EQ(b->ZAST, 50);
    EXPECT_TRUE(scripted_->shown().empty());
    // Volny holds the share from before the run. Only the row that changed is marked as edited,
    // which keeps the untouched one out of the set of changed elements.
    EXPECT_EQ(a->Volny, 60);
    EXPECT_TRUE(a->GetBylEditovan());
    EXPECT_FALSE(b->GetBylEditovan());

    // Shares from the stocks.
    a->ZasCel = 120;
    b->ZasCel = 80;
    // Both table stocks are 100, so the reduced areas are 1.2 and 0.8 and the shares 60 and 40.
    PrepoctiZastoupeniZeZasob(*etaz_);
    EXPECT_EQ(a->ZAST, 60);
    EXPECT_EQ(b->ZAST, 40);
    // The stocks are taken away again so that the next run cannot derive shares from them and has
    // to balance the shares as entered.
    a->ZasCel = b->ZasCel = 0;

    // A blue row to balance: asked; "Ne" restores every share.
    NastavBarvuVlastnosti(a, "ZAST", clAqua);
    a->ZAST = 70;
    // 70 and 40 add up to 110, and the larger row, which would have to give way, is blue now. That
    // is what turns the silent correction above into a question.
    scripted_->answer("Ne");
    PrepoctiZastoupeniZeZasob(*etaz_);
    EXPECT_EQ(a->ZAST, 70);
    EXPECT_EQ(b->ZAST, 40);
    ASSERT_EQ(scripted_->shown().size(), 1u);
    EXPECT_NE(scripted_->shown()[0].text.find("se bude měnit zastoupení, přestože byla zadána ručně."),
              std::string::npos);
}

// --- Area changes ----------------------------------------------------------------------------------

TEST_F(Prepocty, PartialAreasByStocking) {
    psk_->SetPlocha(3.0);
    TEtaz* druha = etaz("2");
    etaz_->ZAKM = 6;
    druha->ZAKM = 3;
    // The area of 3.0 is divided in the ratio of the stockings, 6 to 3, which gives 2.0 and 1.0.
    RozdelParcialniPlochy(*psk_);
    EXPECT_DOUBLE_EQ(etaz_->ETAZ_PP, 2.0);
    EXPECT_DOUBLE_EQ(druha->ETAZ_PP, 1.0);
    EXPECT_TRUE(etaz_->GetBylEditovan());
    // No stocking at all: equal parts.
    etaz_->ZAKM = druha->ZAKM = 0;
    RozdelParcialniPlochy(*psk_);
    EXPECT_DOUBLE_EQ(etaz_->ETAZ_PP, 1.5);
    EXPECT_DOUBLE_EQ(druha->ETAZ_PP, 1.5);
}

TEST_F(Prepocty, HandEnteredPartialAreas) {
    psk_->SetPlocha(3.0);
    TEtaz* druha = etaz("2");
    TEtaz* treti = etaz("3");
    etaz_->ZAKM = 5;
    druha->ZAKM = 4;
    treti->ZAKM = 2;
    etaz_->ETAZ_PP = 1.0;
    modra(etaz_, "ETAZ_PP");
    // The blue 1.0 is taken off first; the remaining 2.0 is divided 4 to 2. Results are kept to
    // two decimals, 1.33 and 0.67, and still add up to 2.0.
    RozdelParcialniPlochy(*psk_);
    EXPECT_DOUBLE_EQ(etaz_->ETAZ_PP, 1.0);
    EXPECT_NEAR(druha->ETAZ_PP, 1.33, 1e-9);
    EXPECT_NEAR(treti->ETAZ_PP, 0.67, 1e-9);

    // The hand-entered areas exceed the group: asked; "Ne všem" keeps them from now on.
    etaz_->ETAZ_PP = 3.5;
    scripted_->answer("Ne všem");
    RozdelParcialniPlochy(*psk_);
    // The second call meets the same excess of 3.5 over 3.0 but does not ask again, since the
    // answer for all is remembered in the model state. The free storeys keep the areas from the
    // first division.
    RozdelParcialniPlochy(*psk_);
    EXPECT_EQ(scripted_->shown().size(), 1u);
    EXPECT_NEAR(druha->ETAZ_PP, 1.33, 1e-9);
    const std::string otazka = scripted_->texts()[0];
    EXPECT_NE(otazka.find("Ve skupině " + psk_->CeleOznaceni() + " je suma ručně zadanych parciálních ploch "),
              std::string::npos)
        << otazka;
    EXPECT_NE(otazka.find("500 vyšší než PSK_P =   3"), std::string::npos) << otazka;
}

TEST_F(Prepocty, PartialAreaWeightsOfZeroGiveZero) {
    psk_->SetPlocha(3.0);
    TEtaz* druha = etaz("2");
    etaz_->ZAKM = 5;
    etaz_->ETAZ_PP = 2.0;
    modra(etaz_, "ETAZ_PP");
    druha->ZAKM = 0;
    druha->ETAZ_PP = 0;
    // An area of 1.0 is left over, but the only free storey has stocking 0 and area 0, so there is
    // no weight to divide it by. It stays undistributed and one message is shown.
    RozdelParcialniPlochy(*psk_);
    EXPECT_DOUBLE_EQ(druha->ETAZ_PP, 0.0);
    EXPECT_DOUBLE_EQ(etaz_->ETAZ_PP, 2.0);  // no remainder step
    EXPECT_EQ(scripted_->texts().size(), 1u);
}

TEST_F(Prepocty, MoreThan20StoreysWithHandEnteredAreasKeepTheirAreas) {
    psk_->SetPlocha(30.0);
    etaz_->ZAKM = 1;
    etaz_->ETAZ_PP = 1.0;
    modra(etaz_, "ETAZ_PP");
    std::vector<TEtaz*> dalsi;
    // Together with the storey from SetUp this makes 21, one above the limit. Were the areas
    // divided, the remaining 29.0 over 20 equal storeys would give 1.45 each instead of the 0.5
    // they keep.
    for (int i = 2; i <= 21; ++i) {
        TEtaz* e = etaz(std::to_string(i));
        e->ZAKM = 1;
        e->ETAZ_PP = 0.5;
        dalsi.push_back(e);
    }
    RozdelParcialniPlochy(*psk_);
    for (TEtaz* e : dalsi) EXPECT_DOUBLE_EQ(e->ETAZ_PP, 0.5);
    ASSERT_EQ(scripted_->texts().size(), 1u);
    EXPECT_NE(scripted_->texts()[0].find("více než 20 etáží"), std::string::npos);
}

TEST_F(Prepocty, FellingAreaWrites) {
    TDrevina* a = drevina("SM", 60);
    TDrevina* b = drevina("BK", 40);
    a->ZasCel = 600;
    b->ZasCel = 400;
    a->TO = 100;
    b->TO = 80;
    modra(b, "DR_TO");
    etaz_->TO_P = 1.0;
    // The volume is worked out anew from the stock, 600 * 2.0 / 2.0, and not scaled from the old
    // 100, which would give 200. The blue 80 of the beech stays.
    SetTO_P_KEV(*etaz_, 2.0);  // the group's area
    EXPECT_EQ(a->TO, 600);
    EXPECT_EQ(b->TO, 80);
    SetTO_P_KEV(*etaz_, 1.0);
    EXPECT_EQ(a->TO, 300);
    etaz_->TO_P = 0;
    // Coming from a felling area of 0 the volume ends at 0, not at 600 * 1.5 / 2.0 = 450; the new
    // area itself is stored.
    SetTO_P_KEV(*etaz_, 1.5);  // from 0
    EXPECT_EQ(a->TO, 0);
    EXPECT_DOUBLE_EQ(etaz_->TO_P, 1.5);
    // Through the name.
    etaz_->SetPropertyValue("TO_P_KEV", "0.75");
    EXPECT_DOUBLE_EQ(etaz_->TO_P, 0.75);
}

TEST_F(Prepocty, AfforestationFollowsTheFellingAreaOfKind3) {
    // This kind ties the afforestation area to the felling area: a change from 1.0 to 1.5 moves
    // both, and SetTO_P_ZAL below writes 0.8 into both.
    etaz_->SetZAL_DRUH("3");
    zalesneni("SM", 100, 1.0);
    etaz_->TO_P = 1.0;
    SetTO_P_KEV(*etaz_, 1.5);
    EXPECT_NEAR(etaz_->ZAL_P(), 1.5, 1e-9);
    EXPECT_NEAR(etaz_->ZAL_P_KEV(), 1.5, 1e-9);
    SetTO_P_ZAL(*etaz_, 0.8);
    EXPECT_NEAR(etaz_->ZAL_P(), 0.8, 1e-9);
    EXPECT_DOUBLE_EQ(etaz_->TO_P, 0.8);
}

TEST_F(Prepocty, AfforestationAreaWrite) {
    TZalesneni* a = zalesneni("SM", 30);
    TZalesneni* b = zalesneni("BK", 30);
    // Each row gets its percentage of the area, 2.0 * 30 % = 0.6. The rows add up to just 1.2, yet
    // ZAL_P_KEV() still returns 2.0, because it reads the stored area and not the sum of the rows.
    SetZAL_P_KEV(*etaz_, 2.0);
    EXPECT_DOUBLE_EQ(a->ZAL_P, 0.6);
    EXPECT_DOUBLE_EQ(b->ZAL_P, 0.6);
    EXPECT_DOUBLE_EQ(etaz_->ZAL_P_KEV(), 2.0);
    a->ZAL_DR_P = b->ZAL_DR_P = 50;
    // The same area is written again, and the rows must still follow their new percentages: a
    // write of an unchanged value is not skipped.
    etaz_->SetPropertyValue("ZAL_P_KEV", "2");
    EXPECT_DOUBLE_EQ(a->ZAL_P, 1.0);
    EXPECT_DOUBLE_EQ(b->ZAL_P, 1.0);
    // The stored afforestation area is a stored value now (copies and model files keep it).
    std::unique_ptr<TObecnyLesniPrvek> kopie(etaz_->VytvorKopii());
    EXPECT_DOUBLE_EQ(static_cast<TEtaz*>(kopie.get())->ZalPUlozena, 2.0);
}

TEST_F(Prepocty, GroupAreaChangeRescalesTheStoreys) {
    etaz_->ETAZ_PS = 1.7;
    etaz_->ZAKM = 10;
    etaz_->TV_P = 1.0;
    // The group grows from 2.0 to 3.0, so the thinning area is scaled by 1.5. The storey area is
    // not scaled, which would give 1.7 * 1.5 = 2.55; a single storey simply gets the full 3.0.
    // StaraPlocha keeps the area from before the write.
    psk_->SetPropertyValue("PSK_P_KEV", "3");
    EXPECT_DOUBLE_EQ(psk_->Plocha(), 3.0);
    EXPECT_DOUBLE_EQ(psk_->StaraPlocha, 2.0);
    EXPECT_DOUBLE_EQ(etaz_->ETAZ_PS, 3.0);  // the only storey takes the group area
    EXPECT_DOUBLE_EQ(etaz_->TV_P, 1.5);
    EXPECT_DOUBLE_EQ(etaz_->ETAZ_PP, 3.0);
    // An area up to 0.001 is not taken, the recomputation still runs with A = S.
    SetPSK_P_KEV(*psk_, 0.0005);
    EXPECT_DOUBLE_EQ(psk_->Plocha(), 3.0);
    EXPECT_DOUBLE_EQ(etaz_->TV_P, 1.5);
    // A blue thinning area stays.
    modra(etaz_, "TV_P_KEV");
    // Doubling the group would bring the thinning area to 3.0 if it were not blue.
    SetPSK_P_KEV(*psk_, 6.0);
    EXPECT_DOUBLE_EQ(etaz_->TV_P, 1.5);
}

TEST_F(Prepocty, GroupAreaOfZeroBeforeTheChangeIsReported) {
    psk_->SetPlocha(0);
    etaz_->ETAZ_PS = 1.0;
    // With an old area of 0 there is no ratio to scale by, so the storey area stays at 1.0 and a
    // message names the group.
    SetPSK_P_KEV(*psk_, 2.0);
    EXPECT_DOUBLE_EQ(etaz_->ETAZ_PS, 1.0);
    ASSERT_FALSE(scripted_->texts().empty());
    EXPECT_EQ(scripted_->texts()[0],
              "U skupiny " + psk_->CeleOznaceni() + " je plocha skupiny rovna 0. Pravděpodobně chyba v P0110.");
    EXPECT_DOUBLE_EQ(etaz_->ETAZ_PP, 2.0);  // the partial areas still follow
}

TEST_F(Prepocty, FellingAreaQuestionAnsweredNoForAll) {
    TEtaz* druha = etaz("2");
    for (TEtaz* e : {etaz_, druha}) {
        // Both storeys have a hand-entered felling area, so each of them would raise the question
        // when the group area changes.
        e->TO_P = 0.5;
        TDrevina* d = drevina("SM", 100, e);
        d->ZpZadTO = "3";
        d->ZasCel = 100;
        d->TO = 30;
        modra(e, "TO_P_KEV");
    }
    scripted_->answer("Ne všem");
    // The group doubles, which would take the felling areas from 0.5 to 1.0. One "no to all"
    // covers both storeys: the areas stay, and the answer is kept in the model state for later
    // changes.
    SetPSK_P_KEV(*psk_, 4.0);
    EXPECT_EQ(scripted_->shown().size(), 1u);
    EXPECT_EQ(scripted_->shown()[0].title, "Dotaz na změnu těž.plochy.");
    for (TEtaz* e : {etaz_, druha}) {
        TDrevina* d = e->DrevinaDlePoradi(0);
        // Refusing the change also turns the species' felling volume into a hand-entered one, with
        // kind "2" instead of "3" and a blue DR_TO, so that later recomputations leave it alone.
        EXPECT_EQ(d->ZpZadTO, "2");
        EXPECT_TRUE(BarvaJeModra(BarvaVlastnosti(d, "DR_TO")));
        EXPECT_FALSE(e->TO_PMenit);
        EXPECT_DOUBLE_EQ(e->TO_P, 0.5);
    }
    EXPECT_TRUE(Stav().OdpovedVsemZmenaPlochyTO);
}

TEST_F(Prepocty, FellingAreaAndAfforestationFollowTheGroupArea) {
    etaz_->TO_P = 1.0;
    zalesneni("SM", 100, 1.0);
    TDrevina* d = drevina("SM", 100);
    d->ZasCel = 400;
    d->TO = 200;
    // Run before the area changes, while 1.0 / 2.0 still gives the share of 0.5. On the new area
    // of 3.0 that share makes 1.5, and the afforestation area goes along with it.
    SpoctiPodil_TO_P(*odd_);
    EXPECT_DOUBLE_EQ(etaz_->Podil_TO_P, 0.5);
    SetPSK_P_KEV(*psk_, 3.0);
    EXPECT_DOUBLE_EQ(etaz_->TO_P, 1.5);
    EXPECT_NEAR(etaz_->ZAL_P(), 1.5, 1e-9);
    EXPECT_NEAR(etaz_->ZAL_P_KEV(), 1.5, 1e-9);
}

TEST_F(Prepocty, ChangeFlagsOfTheCompartment) {
    etaz_->ETAZ_PS = 2.0;
    etaz_->PRO_P = 1.0;
    // An area is flagged to follow the group when it equals the group's 2.0 within a small
    // tolerance: 2.004 still counts, 1.0 does not.
    etaz_->TV_P = 2.004;
    // No felling area is set in this test; the flag for it comes from the species' entry kind,
    // which is recognised despite the leading blank.
    drevina("SM", 100)->ZpZadTO = " 3";
    NastavPriznakyMenit(*odd_);
    EXPECT_TRUE(etaz_->ETAZ_PSMenit);
    EXPECT_FALSE(etaz_->PRO_PMenit);
    EXPECT_TRUE(etaz_->TV_PMenit);
    EXPECT_TRUE(etaz_->TO_PMenit);
    EXPECT_FALSE(etaz_->PlochaZalesneniMenit);
}

TEST_F(Prepocty, AreaByQualityCode) {
    psk_->Plocha0 = 1.234;
    psk_->Vymera = 2.345;
    // The quality code chooses the source of the group area: 2 takes Plocha0 and 1 takes Vymera.
    // Either is rounded to two decimals, 1.234 to 1.23 and 2.345 to 2.35.
    psk_->SetPropertyValue("PSK_KVAL_BezVypoctu", "2");
    EXPECT_EQ(psk_->KVAL_P, 2);
    EXPECT_NEAR(psk_->Plocha(), 1.23, 1e-9);
    EXPECT_DOUBLE_EQ(psk_->StaraPlocha, 2.0);
    psk_->SetPropertyValue("PSK_KVAL_Vypocet", "1");
    EXPECT_NEAR(psk_->Plocha(), 2.35, 1e-9);
}

// --- Felling map ---------------------------------------------------------------------------------

TEST_F(Prepocty, InterventionAreasByHatchingCode) {
    psk_->SRAFA = 31006;
    // The hatching code decides which field stands behind the one name: 31006 leads to the
    // thinning area and 31004 to PlochaPRO_P0135.
    psk_->SetPropertyValue("Pl_Zasahu_P0135", "1.2");
    EXPECT_DOUBLE_EQ(psk_->PlochaTV_P0135, 1.2);
    psk_->PlochaPRO_P0135 = 0.4;
    psk_->SRAFA = 31004;
    EXPECT_DOUBLE_EQ(Pl_Zasahu_P0135(*psk_), 0.4);
    psk_->SRAFA = 0;
    EXPECT_DOUBLE_EQ(Pl_Zasahu_P0135(*psk_), 0.0);
    // With code 0 no field is selected, so reading gives 0 and a write is dropped.
    SetPl_Zasahu_P0135(*psk_, 3.0);
    EXPECT_DOUBLE_EQ(psk_->TO_P_P0135, 0.0);
}

TEST_F(Prepocty, FellingAreaFromTheMapGoesOntoTheOldestStorey) {
    TEtaz* stara = etaz("2");
    etaz_->VEK = 40;
    stara->VEK = 90;
    TDrevina* d = drevina("SM", 100, stara);
    d->ZasCel = 400;
    // No storey has a felling area yet, so the age decides and the 90-year-old one takes it. Its
    // species follows: 400 * 0.8 / 2.0 = 160.
    SetSkup_TO_P(*psk_, 0.8);
    EXPECT_DOUBLE_EQ(stara->TO_P, 0.8);
    EXPECT_DOUBLE_EQ(etaz_->TO_P, 0.0);
    EXPECT_EQ(d->TO, 160);
    EXPECT_DOUBLE_EQ(Skup_TO_P(*psk_), 0.8);
    // Two felling storeys: the message once, both take the area.
    etaz_->TO_P = 0.3;
    SetSkup_TO_P(*psk_, 0.5);
    EXPECT_DOUBLE_EQ(etaz_->TO_P, 0.5);
    EXPECT_DOUBLE_EQ(stara->TO_P, 0.5);
    EXPECT_EQ(scripted_->texts().size(), 1u);
}

TEST_F(Prepocty, ThinningAreaFromTheMapNeedsOneStorey) {
    TEtaz* druha = etaz("2");
    // The map gives one area for the whole group, so the target must be unambiguous. With no
    // thinning storey or with two of them a message is shown and nothing is written; with exactly
    // one, that storey takes the area.
    SetSkup_TV_P(*psk_, 1.0);
    ASSERT_EQ(scripted_->texts().size(), 1u);
    EXPECT_NE(scripted_->texts()[0].find("neni v Kevu předmýtní těžba"), std::string::npos);
    etaz_->TV_P = 0.5;
    druha->TV_P = 0.2;
    SetSkup_TV_P(*psk_, 1.0);
    EXPECT_DOUBLE_EQ(etaz_->TV_P, 0.5);
    EXPECT_NE(scripted_->texts()[1].find("je předmýtní těžba ve více etážích"), std::string::npos);
    druha->TV_P = 0;
    SetSkup_TV_P(*psk_, 1.0);
    EXPECT_DOUBLE_EQ(etaz_->TV_P, 1.0);
}

TEST_F(Prepocty, MapCodesMergeIntoTheStoreys) {
    etaz_->TO_NAL = "3";
    // A code from the map replaces the stored one here when it is lower: 2 replaces 3, but 4 does
    // not replace 2. An empty field takes whatever comes, with blanks removed.
    etaz_->SetPropertyValue("TO_NAL_P0135", "2");
    EXPECT_EQ(etaz_->TO_NAL, "2");
    SetTO_NAL_P0135(*etaz_, "4");
    EXPECT_EQ(etaz_->TO_NAL, "2");
    etaz_->TO_NAL.clear();
    SetTO_NAL_P0135(*etaz_, " 4");
    EXPECT_EQ(etaz_->TO_NAL, "4");
    etaz_->TO_ZPUSOB = "3";
    // Unlike the urgency code above, a higher method replaces the stored one, 5 over 3, while "0"
    // counts as no entry.
    SetTO_ZPUSOB_P0135(*etaz_, "5");
    EXPECT_EQ(etaz_->TO_ZPUSOB, "5");
    SetTO_ZPUSOB_P0135(*etaz_, "0");
    EXPECT_EQ(etaz_->TO_ZPUSOB, "5");
}

// --- Editing helpers ------------------------------------------------------------------------------

TEST_F(Prepocty, WholeStandCopy) {
    TPorostniSkupina* druha = skupina("2", 1.0);
    etaz("1", druha);
    etaz("2", druha);
    // Goes onto psk_, although group "2" was added last, so both groups have two storeys to be
    // copied.
    etaz("2");
    TDrevina* d = drevina("SM", 100);
    modra(d, "ZAST");
    d->PoskozeniMN()->NovyPrvek("1");
    // Four levels get a record number, so a copy that kept it at some level would show up below.
    // The explicit list type is needed because the four pointers are of different classes.
    for (TObecnyLesniPrvek* p : std::initializer_list<TObecnyLesniPrvek*>{por_, psk_, etaz_, d}) p->RId = 7;
    // The caller owns the copy. Its elements get -1 as record number and so cannot be mistaken for
    // the stored originals, while values, colours and nested damage rows are carried over.
    std::unique_ptr<TPorost> kopie(KopieCela(*por_));
    ASSERT_EQ(kopie->PorostniSkupinaMN()->MemberCount(), 2u);
    EXPECT_EQ(kopie->RId, -1);
    TPorostniSkupina* k1 = kopie->PorostniSkupinaDlePoradi(0);
    EXPECT_EQ(k1->RId, -1);
    EXPECT_EQ(k1->EtazMN()->MemberCount(), 2u);
    EXPECT_EQ(kopie->PorostniSkupinaDlePoradi(1)->EtazMN()->MemberCount(), 2u);
    TDrevina* kd = k1->EtazDlePoradi(0)->DrevinaDlePoradi(0);
    ASSERT_NE(kd, nullptr);
    EXPECT_EQ(kd->RId, -1);
    EXPECT_EQ(kd->ZAST, 100);
    EXPECT_TRUE(BarvaJeModra(BarvaVlastnosti(kd, "ZAST")));
    EXPECT_EQ(kd->PoskozeniMN()->MemberCount(), 1u);
    EXPECT_NE(kd, d);
}

TEST_F(Prepocty, ClearingFellings) {
    TDrevina* a = drevina("SM", 60);
    TDrevina* b = drevina("BK", 40);
    b->TO = 50;
    modra(b, "DR_TO");
    etaz_->TO_P = 1;
    etaz_->TO_NAL = "1";
    // The spruce has no felling and stays unmarked; the beech loses its 50 and the blue colour,
    // and is marked as edited.
    ZrusTO(*etaz_);
    EXPECT_FALSE(a->GetBylEditovan());
    EXPECT_TRUE(b->GetBylEditovan());
    EXPECT_EQ(b->TO, 0);
    EXPECT_EQ(BarvaVlastnosti(b, "DR_TO"), clInfoBk);
    EXPECT_TRUE(etaz_->TO_NAL.empty());
    a->TV = 10;
    etaz_->TV_P = 1;
    ZrusTV(*etaz_);
    EXPECT_EQ(a->TV, 0);
    EXPECT_DOUBLE_EQ(etaz_->TV_P, 0);
    etaz_->ETAZ_PS = 2;
    etaz_->TO_P = 0.5;
    // The thinning area becomes what the felling leaves of the storey: 2.0 - 0.5 = 1.5.
    NastavProbirkuNaZbytek(*etaz_);
    EXPECT_DOUBLE_EQ(etaz_->TV_P, 1.5);
}

TEST_F(Prepocty, ClearingAStoredAfforestationKeepsItsRows) {
    zalesneni("SM", 100, 1.0)->RId = 5;
    etaz_->RId = 3;
    etaz_->Puvodni_oznaceni = "x";  // a loaded storey
    // The row has a record number, so it is moved to the deleted elements rather than just
    // dropped; otherwise its stored record would have no trace left in the tree.
    ZrusZalesneni(*etaz_);
    EXPECT_EQ(etaz_->ZalesneniMN()->MemberCount(), 0u);
    EXPECT_TRUE(etaz_->MaSmazany());
    EXPECT_EQ(etaz_->ZAL_DRUH_Cteni(), "-");
    EXPECT_DOUBLE_EQ(etaz_->ZAL_P_KEV(), 0);
}

TEST_F(Prepocty, MergingGroupsKeepsTheStoredOnes) {
    psk_->RId = 11;
    por_->RId = 9;
    por_->Puvodni_oznaceni = "x";  // a loaded stand
    TPorostniSkupina* g2 = skupina("2", 1.0);
    TPorostniSkupina* g3 = skupina("3", 1.0);
    g2->RId = 12;
    TEtaz* e2 = etaz("2", g2);
    etaz("3", g3);
    e2->RId = 21;
    etaz_->ETAZ_PP = 1.2;
    etaz_->ZAKM = 10;
    e2->ETAZ_PP = 0.8;
    e2->ZAKM = 5;
    // The first group of the list takes over the storeys of the others. They move as the same
    // objects, so e2 is still valid afterwards, and its Vazba now holds record number 11 of the
    // new parent. Group 3 was given no record number and therefore leaves nothing among the
    // deleted ones.
    SlucSkupinyDleSeznamu(*odd_->Dilec(), "1/2/3", false);
    EXPECT_EQ(por_->PorostniSkupinaMN()->MemberCount(), 1u);
    EXPECT_EQ(psk_->EtazMN()->MemberCount(), 3u);
    EXPECT_EQ(e2->Vazba, 11);
    EXPECT_TRUE(e2->GetBylEditovan());
    EXPECT_EQ(por_->SmazanyPorostniSkupinaMN()->MemberCount(), 1u);  // the stored group 2
    EXPECT_EQ(psk_->GetPSK(), psk_->PSKzEtazi3());
    // The last group added was the current one before; after the merge the surviving group has to
    // be.
    EXPECT_EQ(por_->PorostniSkupina(), psk_);
}

TEST_F(Prepocty, GroupAreaFromItsStoreys) {
    TEtaz* druha = etaz("2");
    etaz_->ETAZ_PP = 1.2;
    etaz_->ZAKM = 10;
    druha->ETAZ_PP = 0.8;
    druha->ZAKM = 5;
    // The group area is the sum 1.2 + 0.8. Each stocking is then related to the whole group
    // instead of the storey's part: 10 * 1.2 / 2.0 = 6 and 5 * 0.8 / 2.0 = 2, with both storeys
    // now covering the full 2.0.
    PrepocitejZEtazi(*psk_);
    EXPECT_DOUBLE_EQ(psk_->Plocha(), 2.0);
    EXPECT_EQ(etaz_->ZAKM, 6);
    EXPECT_EQ(druha->ZAKM, 2);
    EXPECT_DOUBLE_EQ(druha->ETAZ_PS, 2.0);
    EXPECT_DOUBLE_EQ(psk_->Vymera, 2.0);
    // No partial areas: kept, with a message.
    etaz_->ETAZ_PP = druha->ETAZ_PP = 0;
    PrepocitejZEtazi(*psk_);
    EXPECT_EQ(etaz_->ZAKM, 6);
    EXPECT_EQ(scripted_->texts().size(), 1u);
}

TEST_F(Prepocty, GroupsNamedInAlsoLists) {
    // The list starts after "take::", with or without the accent, has commas between its names and
    // ends at the semicolon. Blanks around a name are ignored, both in the text and in the
    // argument.
    psk_->PSK_TEXT = "Pozn. také:: 2,3; dál";
    bool chyba = false;
    EXPECT_TRUE(JeSkupinaVSeznamuTake(psk_, "2", chyba));
    EXPECT_TRUE(JeSkupinaVSeznamuTake(psk_, " 3", chyba));
    EXPECT_FALSE(JeSkupinaVSeznamuTake(psk_, "4", chyba));
    EXPECT_FALSE(chyba);
    // A blank before the colons is reported, but the list is still read, so the result and the
    // error flag are both true.
    psk_->PSK_TEXT = "take :: 2;";
    EXPECT_TRUE(JeSkupinaVSeznamuTake(psk_, "2", chyba));
    EXPECT_TRUE(chyba);
    EXPECT_NE(scripted_->texts()[0].find("nesmí být ve slově \"take::\" mezery."), std::string::npos);
    psk_->PSK_TEXT = "take:: 2";
    // The flag is still true from the case above; without this reset the check below would prove
    // nothing. Here the closing semicolon is missing, and the list is not accepted.
    chyba = false;
    EXPECT_FALSE(JeSkupinaVSeznamuTake(psk_, "2", chyba));
    EXPECT_TRUE(chyba);
    psk_->PSK_TEXT = "take:: 5;";
    const NalezenaSkupina n = NajdiSkupinuDleTake(*odd_->Dilec()->PorostMN(), "5");
    EXPECT_EQ(n.skupina, psk_);
    EXPECT_TRUE(n.jedina);
}

TEST_F(Prepocty, SiteTypeOfTheLargestArea) {
    psk_->SetSLT("3K");
    TPorostniSkupina* bez = skupina("2", 5.0);
    bez->SetSLT(" ");
    // By area 3K has 2.0 and 5B has 1.0. If the 5.0 of the group without a type went to 5B, that
    // type would win with 6.0.
    TPorostniSkupina* jina = skupina("3", 1.0);
    jina->SetSLT("5B");
    // The group without a site type counts for none (it used to be credited to 5B).
    EXPECT_EQ(SLTSNejvetsiPlochouPorostu(*por_), "3K");
    EXPECT_EQ(SLTSNejvetsiPlochouOddeleni(*odd_), "3K");
}

TEST_F(Prepocty, SmallHelpers) {
    TDilec* dil = odd_->Dilec();
    for (const char* p : {"b", "d"}) {
        dil->PorostMN()->NovyPrvek(p);
        dil->Porost()->SetPOR(p);
    }
    // The stands are now a, b and d, which leaves c as the first gap.
    por_->SetPOR("a");
    EXPECT_EQ(PrvniVolnePismeno(*dil->PorostMN()), "c");
    EXPECT_TRUE(JeUrovenNadrazenaNeboStejna(2, 12));
    // Not a comparison of numbers: 6 is above 8 but not above 7, as level numbers on different
    // branches are not related.
    EXPECT_FALSE(JeUrovenNadrazenaNeboStejna(6, 7));
    EXPECT_TRUE(JeUrovenNadrazenaNeboStejna(6, 8));
    EXPECT_EQ(TiskZTextu("Tisknout"), 0);
    EXPECT_EQ(TiskZTextu("NETISKNOUT"), 1);
    EXPECT_EQ(TiskZTextu(""), 2);
    std::string text = "x";
    // An unknown code leaves the string untouched, so the caller has to give it a sensible value
    // first.
    TextTisku(5, text);
    EXPECT_EQ(text, "x");
    TextTisku(2, text);
    EXPECT_EQ(text, "podle dat");
}

TEST_F(Prepocty, DescriptionsOfTheOldRecords) {
    TOwPopisText blok;
    // The block is matched by the end of this text, "012a": compartment 12 with leading zero and
    // part "a".
    blok.Texty[0] = "xxxxxxxx012a";
    blok.Texty[1] = "mlazina";
    blok.Texty[4] = "zdravy";
    TOwPopisText druhy;
    druhy.Texty = blok.Texty;
    // Both blocks carry the same key, yet the stand gets a single set of eight rows and one
    // message. Row i comes from Texty[i + 1], so Texty[4] lands in row 3, and an empty text leaves
    // a row of 22 blanks.
    DoplnPopisyPorostuZTLH(*odd_, {&blok, &druhy});
    TStringListElement* t = por_->POR_TEXT();
    ASSERT_EQ(t->MemberCount(), 8u);
    EXPECT_EQ(t->GetValueAt(0), "Popis porostu: mlazina");
    EXPECT_EQ(t->GetValueAt(3), "Zdravotní stav: zdravy");
    EXPECT_EQ(t->GetValueAt(1), std::string(22, ' '));
    EXPECT_EQ(scripted_->texts().size(), 1u);
}

// --- Management set from the decision tables -----------------------------------------------------

class PrepoctyHS : public Prepocty {
protected:
    // Adds a small decision table to the tree. Row 1 has SM as main species and leads to set 11;
    // row 2 has BK as main and JD as supporting species and leads to set 12. The base SetUp must
    // run first, since lhc_, psk_ and por_ are used here. The hub gets its name because it is
    // looked up by "CiselVamir".
    void SetUp() override {
        Prepocty::SetUp();
        registerLesCisVam();
        auto* c = new TCiselVamir();
        c->SetName("CiselVamir");
        lhc_->AddElement(c);
        for (int i = 1; i <= 2; ++i) {
            c->HospSoubMrvMN()->NovyPrvek(std::to_string(i));
            auto* r = JakoTrida<THospSoubMrv>(c->HospSoubMrvMN()->AktualniPrvek());
            r->CisRad1 = i;
            r->SetSlHospSoub(0, std::to_string(10 + i));
        }
        c->LesTypMrvMN()->NovyPrvek("1");
        JakoTrida<TLesTypMrv>(c->LesTypMrvMN()->AktualniPrvek())->SetSlLesTyp(0, "3K");
        radek(*c, 1, "10", "SM", "");
        radek(*c, 2, "10", "BK", "JD");
        // Matches the type "3K" of the table by its first two characters. Together with category
        // "10", which both rows carry, this leaves the species as the only thing that decides
        // between them.
        psk_->SetLT("3K1");
        por_->Kategorie1MN()->NovyPrvek("1");
        JakoTrida<TKategorie1>(por_->Kategorie1MN()->AktualniPrvek())->KATEGORIE = "10";
    }
    static void radek(TCiselVamir& c, int cislo, const char* ktg, const char* dreviny, const char* podpurne) {
        c.DrKtgMrvMN()->NovyPrvek(std::to_string(cislo));
        auto* r = JakoTrida<TDrKtgMrv>(c.DrKtgMrvMN()->AktualniPrvek());
        r->CisRadku = cislo;
        r->Ktg_ZvlSt = ktg;
        r->ZkrDrev = dreviny;
        r->DrevPodpur = podpurne;
    }
};

TEST_F(PrepoctyHS, TheLargestShareDecides) {
    drevina("SM", 60);
    drevina("BK", 40);
    // Spruce holds 60 %, more than half, so its main row decides alone. Reading by name gives the
    // same number as text.
    EXPECT_EQ(HSdleMorvikNas(*etaz_), 11);
    EXPECT_EQ(etaz_->GetPropertyValue("HSdleMorvikNas"), "11");
    EXPECT_TRUE(scripted_->texts().empty());
}

TEST_F(PrepoctyHS, SupportingSharesDecideBelowHalf) {
    drevina("SM", 40);
    drevina("BK", 35);
    drevina("JD", 25);  // no main row; supporting for set 12
    // No species reaches half. With its supporting species, set 12 has 35 + 25 = 60 against the 40
    // of spruce, although spruce is the largest single share.
    EXPECT_EQ(HSdleMorvikNas(*etaz_), 12);
}

TEST_F(PrepoctyHS, ErrorsAreShownOrStored) {
    drevina("JD", 100);
    // JD appears only as a supporting species, so no row has it as the main one; the result is 0
    // with a message.
    EXPECT_EQ(HSdleMorvikNas(*etaz_), 0);
    ASSERT_EQ(scripted_->texts().size(), 1u);
    EXPECT_EQ(scripted_->texts()[0], etaz_->CeleOznaceni() +
                                         " : V MORVIK jsem nenašel odpovídající řádek pro kategorii, zvl.st. a "
                                         "ochranu přírody. ");
    // This text in the field switches the reporting: the next error is written into the field
    // itself instead of being shown, so the number of messages stays at one.
    etaz_->ChybaHSDleMrv = "ZAPIS CHYBU";
    EXPECT_EQ(HSdleMorvikNas(*etaz_), 0);
    EXPECT_EQ(scripted_->texts().size(), 1u);
    EXPECT_NE(etaz_->ChybaHSDleMrv.view().find("V MORVIK jsem nenašel"), std::string_view::npos);
    // An unknown forest type is caught before the rows are searched; HSProDrevinu hands the error
    // back in its result.
    psk_->SetLT("9Z");
    EXPECT_EQ(HSProDrevinu(*etaz_, "SM", false).chyba, "Lesni typ \"9Z\" neni v Morvik.");
}

TEST_F(PrepoctyHS, AfforestationRowsDecideWithoutSpecies) {
    zalesneni("BK", 100);
    // Without species in the storey the afforestation row stands in for them, and BK leads to set
    // 12.
    EXPECT_EQ(HSdleMorvikNas(*etaz_), 12);
    EXPECT_EQ(zasahDleMRV(*etaz_), JakoTrida<TCiselVamir>(lhc_->FindByName("CiselVamir"))->DoporucenyZasah(0, 0));
}

}  // namespace
