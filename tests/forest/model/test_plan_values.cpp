// Computed values and names of the plan tree: stocks and volumes, MZD and
// intervention codes, code-list names, categories and organisation levels,
// protection codes, owner and office codes.
#include "forest/model/E_LesOdd.h"
#include "forest/model/EKolDot.h"

#include "forest/base/LesCisVam.h"
#include "forest/base/LesCisVamKPV.h"
#include "forest/model/Dreviny.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/model/ObjemoveRovnice.h"
#include "framework/E_props.h"
#include "framework/Framework.h"
#include "platform/text/regional.h"
#include "tests/forest/base/test_ciselnik_fixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace forest;

namespace {

// Builds a one-branch plan tree, fills its fields, and compares the values and names it computes
// with figures worked out by hand. Tests write through plain fields or by property name, then read
// back through methods or property names, so conversions in both directions are covered. Names and
// codes come from a hub or container that a test attaches to the root; without one, the fallbacks
// answer. The model also keeps global state, such as the without-bark switch and the cadastre
// mode, which outlives a single tree and is therefore dealt with in the teardown.
class PlanValues : public fptest::CiselnikFixture {
protected:
    // The tree is created last, after the registrations and the base fixture. Each level is made
    // through its list with NovyPrvek and then fetched from the parent, which hands back the
    // element just created. The result is division 12, part a, stand 1, group 1, storey 1, the
    // keys that the table rows inserted by the tests refer to.
    void SetUp() override {
        fw::registerFramework();
        registerELesObec();
        registerLesCisVam();
        CiselnikFixture::SetUp();
        registerForestModel();
        lhc_ = std::make_unique<TLHCMoje>();
        lhc_->OddeleniMN()->NovyPrvek("12");
        odd_ = lhc_->Oddeleni();
        odd_->SetODD(12);
        odd_->DilecMN()->NovyPrvek("a");
        dil_ = odd_->Dilec();
        dil_->SetDIL("a");
        dil_->PorostMN()->NovyPrvek("1");
        por_ = dil_->Porost();
        por_->SetPOR("1");
        por_->PorostniSkupinaMN()->NovyPrvek("1");
        psk_ = por_->PorostniSkupina();
        psk_->SetPSK("1");
        psk_->EtazMN()->NovyPrvek("1");
        etaz_ = psk_->Etaz();
        etaz_->SetETAZ("1");
    }
    // The tree goes first, because a hub attached to it holds tables opened from the base
    // fixture's folders. The raw pointers into the tree are dangling from then on.
    void TearDown() override {
        lhc_.reset();
        VychoziStavModelu();
        CiselnikFixture::TearDown();
    }

    // The hub over the test folder, a member of the unit; the data-set tables
    // of the management-set folder put in as a data module puts them.
    tciselnik* pripojHub() {
        // Created with a bare new and handed to the tree through AddElement; no test deletes it.
        // TAB_HS is not among the tables attached here, so a test that needs it must attach it to
        // the returned hub.
        auto* hub = new tciselnik(ciselnik());
        hub->SetTB_Mel_Drev(otevri(mrv(), "MEL_DREV.DB"));
        hub->SetTb_PorKtg1(otevri(mrv(), "KATEGPOR.DB"));
        hub->Settb_Katastry(otevri(mrv(), "KATASTRY.DB"));
        hub->Settb_OLH(otevri(mrv(), "OLH.DB"));
        lhc_->AddElement(hub);
        return hub;
    }
    TCiselVamir* pripojKontejner() {
        auto* c = new TCiselVamir();
        c->SetName("CiselVamir");
        lhc_->AddElement(c);
        return c;
    }
    // Relies on the storey's current species being the one just added. Pointers from earlier calls
    // stay in use, so one test can hold several species of the same storey. Calling it again with
    // the same abbreviation is allowed.
    TDrevina* drevina(const std::string& zkratka, std::int32_t zast) {
        etaz_->DrevinaMN()->NovyPrvekVzdy(zkratka);
        TDrevina* d = etaz_->Drevina();
        d->SetDR_ZKR(zkratka);
        d->ZAST = zast;
        return d;
    }
    TZalesneni* zalesneni(const std::string& zkratka, std::int32_t podil) {
        etaz_->ZalesneniMN()->NovyPrvekVzdy(zkratka);
        TZalesneni* z = etaz_->Zalesneni();
        z->SetZAL_DR(zkratka);
        z->ZAL_DR_P = podil;
        return z;
    }
    static std::string cti(TElement* e, const char* jmeno) { return GetPropByName(e, jmeno); }
    // A failed ASSERT_TRUE leaves only this helper, not the calling test, which carries on with
    // the old value; the streamed property name tells which write was refused. Writes that are
    // expected to fail must call SetPropByName directly.
    static void zapis(TElement* e, const char* jmeno, const std::string& hodnota) {
        ASSERT_TRUE(SetPropByName(e, jmeno, hodnota)) << jmeno;
    }

    // Sole owner of the whole tree; the pointers below are borrowed from it and must not be
    // deleted.
    std::unique_ptr<TLHC> lhc_;
    TOddeleni* odd_ = nullptr;
    TDilec* dil_ = nullptr;
    TPorost* por_ = nullptr;
    TPorostniSkupina* psk_ = nullptr;
    TEtaz* etaz_ = nullptr;
};

}  // namespace

// --- Stock, volume, site class ---------------------------------------------------------------

TEST_F(PlanValues, MeanTreeVolumeByTheGroupOfTheNumericSpeciesCode) {
    // The numeric species code is read from a table, so the hub has to be attached before DR_KOD
    // is asked. That code then selects the volume formula.
    pripojHub();
    TDrevina* sm = drevina("SM", 100);
    sm->TLOUSTKA = 30;
    sm->VYSKA = 25;
    EXPECT_EQ(sm->DR_KOD(), 1);
    EXPECT_DOUBLE_EQ(sm->HMOT(), 0.84);
    EXPECT_EQ(cti(sm, "HMOT_XML"), "0.84");
    // Thin stems give no volume: with TLOUSTKA 6 the result is exactly 0, although the height is
    // still 25.
    sm->TLOUSTKA = 6;
    EXPECT_DOUBLE_EQ(sm->HMOT(), 0.0);
    // A species the table lacks has no numeric code.
    TDrevina* xx = drevina("XY", 0);
    EXPECT_EQ(xx->DR_KOD(), -1);
    // A zero TLOUSTKA yields the neutral factor 1.0, so multiplying by it changes nothing.
    sm->TLOUSTKA = 0;
    EXPECT_DOUBLE_EQ(sm->StihlKoef(), 1.0);
}

TEST_F(PlanValues, StoreySumsReducedAreasAndStocking) {
    // Group area and storey area are both 2.0, so the storey covers the whole group and the
    // reduced areas can be compared directly with either.
    psk_->SetPlocha(2.0);
    etaz_->ZAKM = 8;
    etaz_->ETAZ_PP = 2.0;
    TDrevina* sm = drevina("SM", 60);
    TDrevina* bk = drevina("BK", 40);
    sm->ZasTabHa = 400;
    sm->ZasCel = 480;
    sm->TO = 100;
    sm->PROC_SOUS = 10;
    bk->ZasTabHa = 0;  // no table stock: the share of the storey's area
    bk->ZasCel = 200;
    bk->TV = 30;
    EXPECT_EQ(cti(etaz_, "Etaz_ZAS_CELK"), "680");
    EXPECT_EQ(cti(etaz_, "ZastoupeniDrevin"), "100");
    // 10 percent of the spruce stock of 480; beech has no PROC_SOUS and adds nothing.
    EXPECT_EQ(cti(etaz_, "Etaz_OBJ_SOUS"), "48");
    // Total stock divided by table stock per hectare: 480 / 400 = 1.2. Beech has no table stock to
    // divide by, so it takes 40 percent of the 2.0 ha, which is 0.8.
    EXPECT_DOUBLE_EQ(sm->RedukovanaPlochaDrDleZasoby(), 1.2);
    EXPECT_DOUBLE_EQ(bk->RedukovanaPlochaDrDleZasoby(), 0.8);
    EXPECT_DOUBLE_EQ(etaz_->RedukovanaPlochaEtDleZasoby(), 2.0);
    // Reduced area over group area in tenths: 2.0 / 2.0 * 10 = 10. This is computed from the
    // stocks and differs from the entered ZAKM of 8.
    EXPECT_DOUBLE_EQ(etaz_->PocitaneZakmeneniFlo(), 10.0);
    EXPECT_EQ(sm->ZastoupenizRedukPl(), 75);  // 1.2 * 100 / (8 * 2 / 10)
    // The opposite direction, from share and stocking to stock: 400 per ha * 60 % * 0.8 * 2.0 ha =
    // 384, compared with the entered 480.
    EXPECT_EQ(sm->DR_ZAS_CELzeZASTaZAKM(), 384);
    // The beech zero takes part in the minimum; it is not skipped as a missing value.
    EXPECT_EQ(etaz_->NejmensiTabulkovaZasoba(), 0);
    EXPECT_EQ(etaz_->DruhVykonu(), 10);  // TV 30 < TO 100
    // The reduced areas read with bark while the without-bark switch is on.
    NastavZasobyBezKury(true);
    EXPECT_DOUBLE_EQ(sm->RedukovanaPlochaDrDleZasoby(), 1.2);
    // Reading the reduced area must leave the switch on; if it stayed off, the storey sum below
    // would come out with bark.
    EXPECT_TRUE(ZasobyBezKury());
    // Bark is taken off species by species, each with its own conversion, and the results are then
    // added. Converting the sum of 680 at once would need a single species and could round
    // differently.
    EXPECT_EQ(cti(etaz_, "Etaz_ZAS_CELK"), std::to_string(ObjemBezKury(480, "SM") + ObjemBezKury(200, "BK")));
    // Must be switched back here, since the stock total of the whole plan further down is expected
    // with bark.
    NastavZasobyBezKury(false);
    // A stand group below 0.005 ha has no computed stocking.
    psk_->SetPlocha(0.004);
    EXPECT_DOUBLE_EQ(etaz_->PocitaneZakmeneniFlo(), 0.0);
    // Subtree totals: both storey sums of the felling.
    EXPECT_EQ(cti(por_, "TezbyCelkem"), "130");
    // The same 480 + 200, this time gathered from the root down through every level.
    EXPECT_EQ(cti(lhc_.get(), "ZasobaCelkem"), "680");
    // The list splits fellings by kind of tree: spruce counts as conifer with TO 100, beech as
    // broadleaf with TV 30.
    EXPECT_EQ(cti(etaz_->DrevinaMN(), "TO_jehlicnata"), "100");
    EXPECT_EQ(cti(etaz_->DrevinaMN(), "TV_listnata"), "30");
}

TEST_F(PlanValues, SiteClassesAndGenePoolClass) {
    TDrevina* sm = drevina("SM", 100);
    // A number such as 24 is taken as the absolute class and stored unchanged. A small one such as
    // 5 is read as a relative class and converted for the species group, rounding halves to even.
    // Zero means no class and is not converted.
    zapis(sm, "BON_A", "24");
    EXPECT_EQ(sm->BON_A, 24);
    zapis(sm, "BON_A", "5");
    EXPECT_EQ(sm->BON_A, static_cast<int>(platform::text::roundHalfEvenToInt(BonitaAZBonityR(SkupinaSM, 5))));
    zapis(sm, "BON_A", "0");
    EXPECT_EQ(sm->BON_A, 0);
    // The stored relative class wins; else it is derived.
    sm->BON_R = 3;
    EXPECT_EQ(cti(sm, "BON_R"), "3");
    etaz_->VEK = 35;
    TDrevina* ol = drevina("OL", 0);
    EXPECT_EQ(cti(ol, "GEN_KLAS"), "C");
    etaz_->VEK = 55;
    EXPECT_EQ(cti(sm, "GEN_KLAS"), "");
    // A stored letter that is not an accepted class reads as empty, while an accepted one is given
    // in upper case whatever case it was stored in.
    sm->GEN_KLAS = "s";
    EXPECT_EQ(cti(sm, "GEN_KLAS"), "");
    sm->GEN_KLAS = "b";
    EXPECT_EQ(cti(sm, "GEN_KLAS"), "B");
    // A table stock recomputed through the forest base's hook.
    sm->TLOUSTKA = 30;
    sm->VYSKA = 25;
    // Starts at the root and has to reach the species five levels down. It needs TLOUSTKA and
    // VYSKA, which is why both are set first. The check for a value above zero rules out that both
    // sides agree merely by being 0.
    PrepocitejTabulkoveZasoby(lhc_.get());
    EXPECT_EQ(sm->ZasTabHa, sm->VypoctenaTabulkovaZasoba());
    EXPECT_GT(sm->ZasTabHa, 0);
}

TEST_F(PlanValues, GenePoolClassCAboveTheAgeLimitOfTheSpecies) {
    struct Pripad {
        const char* zkratka;
        std::int32_t vek;
        const char* trida;
    };
    // The pairs sit on both sides of a strict limit: OL at 30 is still empty and at 31 is C, SM
    // changes between 60 and 61. Lower-case "ol" shows that case does not matter. DG is empty at
    // 40 and C at 61.
    const Pripad pripady[] = {{"OL", 30, ""}, {"ol", 31, "C"}, {"DG", 40, ""}, {"JDO", 41, "C"},
                              {"SM", 31, ""}, {"SM", 60, ""},  {"SM", 61, "C"}, {"DG", 61, "C"}};
    for (const Pripad& p : pripady) {
        TDrevina* d = drevina(p.zkratka, 100);
        // The age belongs to the storey and is shared by all species in it, so it is set again
        // before each read. Species from earlier rounds remain in the storey.
        etaz_->VEK = p.vek;
        EXPECT_EQ(cti(d, "GEN_KLAS"), p.trida) << p.zkratka << " " << p.vek;
    }
}

// --- MZD and intervention codes --------------------------------------------------------------

TEST_F(PlanValues, MzdByManagementSetPassesAndFallbacks) {
    // Four rows for the search order: one listing full forest types, one with the shortened type
    // 5S, one with the general mark X, and one of another management set, 6, which must not be
    // picked for set 5.
    sql(mrv(),
        "INSERT INTO MEL_DREV (Cislo_HS, Mel_dr1, Mel_dr2, Mel_dr3, MZD, LT) VALUES"
        " (5, 'DB', 'JD', 'bk', 20, '5S1 5S2'), (5, 'LP', NULL, NULL, 25, '5S'),"
        " (5, 'JV', NULL, NULL, 30, 'X'), (6, 'DB', NULL, NULL, 15, '5S1');");
    pripojHub();
    etaz_->HS = 5;
    psk_->SetLT("5S1");
    // The row naming 5S1 in full wins over the shortened 5S (25) and the general X (30).
    EXPECT_EQ(cti(etaz_, "MZDDleHS"), "20");
    psk_->SetLT("5K1");
    // No row of set 5 names 5K1 or 5K, so the search falls through to the X row.
    EXPECT_EQ(cti(etaz_, "MZDDleHS"), "30");
    EXPECT_EQ(etaz_->VsechnyMZDr(), "JV");
    psk_->SetLT("5S1");
    // The species of the matching row come first and those of the X row follow. LP is left out
    // because its 5S row is not used once the full type has matched. The table's lower-case "bk"
    // comes out in capitals.
    EXPECT_EQ(etaz_->VsechnyMZDr(), "DB,JD,BK,JV");

    // With no afforestation rows the share answers 100, not 0. Once rows exist only the listed
    // species count: BK 30 is in the list for 5S1, SM 70 is not, so the result is 30.
    EXPECT_EQ(cti(etaz_, "MZDzeZales"), "100");
    TZalesneni* bk = zalesneni("BK", 30);
    zalesneni("SM", 70);
    EXPECT_TRUE(bk->ZAL_DRjeMelioracni());
    EXPECT_EQ(cti(etaz_, "MZDzeZales"), "30");

    // With the X row gone nothing in set 5 fits 5K1. The table still has rows, so the answer is 0
    // and the built-in table is not consulted.
    sql(mrv(), "DELETE FROM MEL_DREV WHERE LT = 'X';");
    psk_->SetLT("5K1");
    EXPECT_EQ(etaz_->MZDDleHS(), 0);
}

TEST_F(PlanValues, MzdWithoutTableRowsUsesTheBuiltInTable) {
    pripojHub();
    psk_->SetLT("5S1");
    drevina("SM", 100);
    // The expected value is taken from the built-in table for the same forest type and the
    // storey's species, so this checks which source is used and not the percentage itself.
    EXPECT_EQ(etaz_->MZDDleHS(), MZDPodleLesnihoTypu("5S1", "SM").procento);
}

TEST_F(PlanValues, StoreyMustCarryMzdOrRegenerationFelling) {
    etaz_->ZAL_DRUH = "4";
    EXPECT_TRUE(etaz_->MusiBytMZD());
    etaz_->ZAL_DRUH = "2";
    EXPECT_FALSE(etaz_->MusiBytMZD());
    etaz_->MZD = 20;
    // The stored 20 is held back from the XML value while ZAL_DRUH 2 does not call for MZD.
    EXPECT_EQ(cti(etaz_, "MZD_xml"), "");
    etaz_->VEK = 85;
    etaz_->TO_DUVOD = "3";
    EXPECT_TRUE(etaz_->MusiBytDTO());
    etaz_->TO_DUVOD = "08";
    EXPECT_FALSE(etaz_->MusiBytDTO());
    // An empty text is accepted and stored as -1, meaning not entered. The readings below turn
    // that into "0", so the -1 does not leak into the output.
    zapis(etaz_, "MZDs", "");
    EXPECT_EQ(etaz_->MZD, -1);
    EXPECT_EQ(cti(etaz_, "MZDi"), "0");
    EXPECT_EQ(cti(etaz_, "MZD_xml"), "0");
    // Text that is not a number is refused as a whole, and the field keeps its earlier -1.
    EXPECT_FALSE(SetPropByName(etaz_, "MZDs", "x1"));
    EXPECT_EQ(etaz_->MZD, -1);
    // The three urgency codes are translated only on reading: 0 becomes 3, 4 becomes 1, and 7 has
    // no counterpart and gives an empty text. The stored code stays as entered.
    etaz_->TO_NAL = "0";
    etaz_->TV_NAL = "4";
    etaz_->PRO_NAL = "7";
    EXPECT_EQ(cti(etaz_, "TO_NAL_HOSP"), "3");
    EXPECT_EQ(cti(etaz_, "TV_NAL_XML"), "1");
    EXPECT_EQ(cti(etaz_, "PRO_NAL_XML"), "");
    EXPECT_EQ(etaz_->PRO_NAL, "7");
}

// --- Names -----------------------------------------------------------------------------------

TEST_F(PlanValues, NamesFromTheHubAndTheirMarkers) {
    TDrevina* sm = drevina("SM", 100);
    EXPECT_EQ(cti(sm, "DR_NAZ"), "SM");  // without a hub the abbreviation
    pripojHub();
    EXPECT_EQ(cti(sm, "DR_NAZ"), "smrk ztepilý");
    EXPECT_EQ(cti(sm, "DR_ZKR_nazev"), "smrk ztepilý");
    EXPECT_EQ(cti(sm, "Zkratka_nebo_Nazev_nemecky"), "FI");
    EXPECT_EQ(cti(sm, "Cislo_SLHP"), "1");
    EXPECT_EQ(cti(sm, "DR_ZKRvPoradku"), "True");
    TDrevina* xy = drevina("XY", 0);
    EXPECT_EQ(cti(xy, "DR_ZKRvPoradku"), "False");
    // An unknown abbreviation yields a text opening with a marker instead of an empty name.
    // Callers have to recognise the marker, so only the prefix is compared here.
    EXPECT_EQ(cti(xy, "DR_NAZ").substr(0, 5), "*zz2*");

    por_->PorostniSkupinaMN();
    psk_->PLT = "101";
    EXPECT_EQ(cti(psk_, "PLT_nazev"), "smrkové porosty kyselých stanovišť");

    // Six-digit cadastral codes; a nine-digit one with an empty container set.
    psk_->KU_KOD = 600001;
    EXPECT_EQ(cti(psk_, "KU_NAZ"), "Lesná u Kamenice");

    por_->BezlesiMN()->NovyPrvek("1");
    TBezlesi* b = por_->Bezlesi();
    b->VYUZITI = "9";
    EXPECT_EQ(cti(b, "BZL_DRUHVPoradku"), "False");

    // Special statuses: the short names joined by "/".
    por_->ZvlStMN()->NovyPrvekVzdy("1");
    por_->ZvlStMN()->ZvlSt()->SetZVL_STATUT("1");
    por_->ZvlStMN()->NovyPrvekVzdy("2");
    por_->ZvlStMN()->ZvlSt()->SetZVL_STATUT("2");
    EXPECT_EQ(cti(por_, "ZVL_STATUT_nazev"), "MCHÚ/GZ");
}

TEST_F(PlanValues, CadastreWithoutSourcesAndRegions) {
    TCiselVamir* c = pripojKontejner();
    (void)c;
    psk_->KU_KOD = 123456789;
    // With an empty container and no hub there is nothing to look the code up in, and the
    // placeholder "xx" is returned.
    EXPECT_EQ(cti(psk_, "NazevKatastru"), "xx");
    pripojHub();
    psk_->LLES_URAD = 201101;
    EXPECT_EQ(cti(psk_, "KRAJ"), "CZ020");
    EXPECT_EQ(cti(psk_, "LES_URAD_Nazev"), "Kamenice");
    // An office code with no region gives a marker text, not an empty string.
    psk_->LLES_URAD = 150000;
    EXPECT_EQ(cti(psk_, "KRAJ"), "*++");
}

TEST_F(PlanValues, OfficeCodeFromTheCadastreAnswersZeroForMarkers) {
    sql(mrv(), "INSERT INTO KATASTRY (KOD, POPIS, ORP) VALUES ('711111', 'Lhota', 201101);");
    pripojHub();
    psk_->KU_KOD = 711111;
    EXPECT_EQ(psk_->ORPDleKU_KOD(), 201101);
    // The property takes the cadastral code as its text, looks up the office and stores it in
    // LLES_URAD.
    zapis(psk_, "NactiORPzKU", "711111");
    EXPECT_EQ(psk_->LLES_URAD, 201101);
    psk_->KU_KOD = 799999;
    EXPECT_EQ(psk_->ORPDleKU_KOD(), 0);
    // A failed lookup overwrites the 201101 stored before with 0, so no office of another cadastre
    // is left behind.
    zapis(psk_, "NactiORPzKU", "799999");
    EXPECT_EQ(cti(psk_, "LES_URAD"), "0");

    // A cadastral table without the ORP column.
    const auto bezOrp = dir_.path() / "bezorp";
    std::filesystem::create_directories(bezOrp);
    sql(bezOrp, "CREATE TABLE KATASTRY (KOD CHAR(10), POPIS CHAR(60), PRIMARY KEY (KOD));"
                "INSERT INTO KATASTRY VALUES ('711111', 'Lhota');");
    // Swaps the table inside the hub already attached. The row for 711111 exists there too, so the
    // 0 below can come only from the absent column.
    lhc_->Ciselnik()->Settb_Katastry(otevri(bezOrp, "KATASTRY.DB"));
    psk_->KU_KOD = 711111;
    EXPECT_EQ(psk_->ORPDleKU_KOD(), 0);
    zapis(psk_, "NactiORPzKU", "711111");
    EXPECT_EQ(cti(psk_, "LES_URAD"), "0");
}

TEST_F(PlanValues, OwnerNameWithoutHubIsReportedOncePerRun) {
    // Numbers run from 2 to 100, since stand 1 already exists; together that makes 100 stands
    // asking for an owner name.
    for (int i = 0; i < 99; ++i) {
        dil_->PorostMN()->NovyPrvek(std::to_string(i + 2));
        dil_->Porost()->SetPOR(std::to_string(i + 2));
    }
    for (TElement* p : dil_->PorostMN()->Members()) EXPECT_EQ(cti(p, "MAJ_NAZ"), "");
    int hlaseni = 0;
    for (const auto& s : scripted_->shown()) hlaseni += s.text == "Jak muze byt tady nil???";
    // One message for 100 different stands means that the note of having reported is kept outside
    // the individual stand.
    EXPECT_EQ(hlaseni, 1);
}

namespace {
// Answers every query with the requested column followed by the parameter values, joined by "|". A
// test can thus see what was asked for without any database.
class KPVZkouska : public TCiselnikyKPV {
protected:
    std::optional<std::string> PrvniHodnota(const std::string&, const Parametry& parametry,
                                            std::string_view sloupec) override {
        std::string klic(sloupec);
        for (const auto& [jmeno, hodnota] : parametry) klic += "|" + hodnota;
        return klic;
    }
};
}  // namespace

TEST_F(PlanValues, OrganisationLevelNamesFromTheCustomerSchema) {
    TCiselVamir* c = pripojKontejner();
    KPVZkouska kpv;
    kpv.VLHC_ID = "41";
    c->PripojCiselnikyKPV(&kpv);
    zapis(por_, "ORG_UROVEN", "12$3$45");
    // Level 3 has no lookup and answers with a fixed text; the query is not reached.
    EXPECT_EQ(cti(por_, "ORG_UROVEN3_nazev"), "ORG_UROVEN3 neumím");
    // The echoed parameters show that the first level's value 12 and the VLHC_ID 41 both enter the
    // query.
    EXPECT_EQ(cti(por_, "ORG_UROVEN1_nazev"), "POPIS|12|41|1");
    // The container lives in the tree and outlasts the local kpv, so the pointer has to be
    // withdrawn before kpv goes out of scope.
    c->PripojCiselnikyKPV(nullptr);
}

// --- Categories, statuses, organisation levels, texts -----------------------------------------

TEST_F(PlanValues, CategoriesStatusesAndOrganisationLevels) {
    TKategorie1MN* kategorie = por_->Kategorie1MN();
    // The text is split at "/" into list members, the first being the main category. Its letter
    // becomes a digit in the numeric forms: 32a gives 321.
    zapis(kategorie, "NovaKategorieVcetnePrekryvu", "32a/01");
    ASSERT_EQ(kategorie->MemberCount(), 2u);
    EXPECT_EQ(StitekPrvku(kategorie->Member(0)), "32a");
    EXPECT_EQ(cti(kategorie, "KategorieVcetnePrekryvu"), "32a/01");
    EXPECT_EQ(cti(por_, "CisHlKATEG"), "321");
    EXPECT_EQ(cti(kategorie, "KATEGORIEint"), "321");

    zapis(kategorie, "NovaKategorieVcetnePrekryvu", "31a/31c");
    EXPECT_EQ(cti(por_, "HlavniKATEGORIE"), "31a");
    // The same two members with the flag on: now 31c is chosen as the main category in place of
    // the first one.
    lhc_->VerzeProDolmsk1 = true;
    EXPECT_EQ(cti(por_, "HlavniKATEGORIE"), "31c");

    TZvlStMN* statuty = por_->ZvlStMN();
    zapis(statuty, "NovaZvlStVcetnePrekryvu", "1/2");
    // This write keeps the existing members and puts the new one in front, whereas
    // NovaZvlStVcetnePrekryvu replaces the whole list.
    zapis(statuty, "ZvlStVcetnePrekryvuBezMazani", "5");
    EXPECT_EQ(statuty->ZvlStVcetnePrekryvu(), "5/1/2");
    zapis(statuty, "NovaZvlStVcetnePrekryvu", "4/10/2");
    // The result is neither numeric nor alphabetical order, as 10 lands between 2 and 4. The sort
    // goes by a key other than the code itself.
    statuty->SeradDleCisloZvlStInduktDopredu();
    EXPECT_EQ(statuty->ZvlStVcetnePrekryvu(), "2/10/4");
    zapis(statuty, "NovaZvlStVcetnePrekryvu", "");
    // Writing the third position of an empty list fills the two before it with 0, so positions
    // keep their meaning. The organisation levels below do the same with "$".
    zapis(por_, "ZVL_STATUT3", "6");
    EXPECT_EQ(cti(por_, "ZVL_STATUTLom"), "0/0/6");
    zapis(statuty, "NovaZvlStVcetnePrekryvu", "29/53");
    // Code 29 is left out of the XML value and only 53 remains.
    EXPECT_EQ(cti(por_, "ZVL_STATUT_XML"), "53");

    zapis(por_, "ORG_UROVEN3", "7");
    EXPECT_EQ(cti(por_, "ORG_UROVEN"), "0$0$7");
    zapis(por_, "ORG_UROVEN", "12$3$45");
    // The levels are written on the stand but read from the division above it. They are packed
    // three digits each: 12 * 1000000 + 3 * 1000 + 45 = 12003045. With the PUVOD_DAT set next, the
    // packed form gives way to plain 12.
    EXPECT_EQ(odd_->Id_z_Orgur(), 12003045);
    lhc_->PUVOD_DAT = "LHP 160";
    EXPECT_EQ(odd_->Id_z_Orgur(), 12);

    psk_->PSK_TEXT = "pozn NMD:text nmd DTO:text dto";
    EXPECT_EQ(cti(psk_, "JePritomenNMD_DTO"), "True");
    // Each part runs up to the next mark, and the space before that mark stays with the preceding
    // part.
    EXPECT_EQ(cti(psk_, "Poznamka_Text"), "pozn ");
    EXPECT_EQ(cti(psk_, "NMD_Text"), "text nmd ");
    EXPECT_EQ(cti(psk_, "DTO_Text"), "text dto");
}

// --- Protection, owners, office ------------------------------------------------------------------

TEST_F(PlanValues, ProtectionSummaryRoundTrip) {
    zapis(psk_, "EVL_KOD", "12$ 34");
    EXPECT_EQ(psk_->EVL_KODmn()->MemberCount(), 2u);
    // The second write replaces the first, otherwise there would be four codes. The space after
    // "$" in the first form did not prevent the split into two.
    zapis(psk_, "EVL_KOD", "12$34");
    EXPECT_EQ(cti(psk_, "EVL_KODLom"), "12/34");
    psk_->CHKO_KOD = 5;
    psk_->CHKO_Z_KOD = 2;
    psk_->NP_KOD = 3;
    zapis(psk_, "NPR_KODLom", "8/9");
    const std::string ochrana = cti(psk_, "OCHR_PRIR");
    // Kinds without a code are omitted, and each entry ends with "; ", including the last. That
    // exact form has to be accepted again when written to the land row below.
    EXPECT_EQ(ochrana, "EVL:12/34; CHKO:5; CHKO-Z:2; NP:3; NPR:8/9; ");

    por_->BezlesiMN()->NovyPrvek("1");
    TBezlesi* b = por_->Bezlesi();
    zapis(b, "OCHR_PRIR_BZL", ochrana);
    EXPECT_EQ(cti(b, "OCHR_PRIR"), ochrana);
    // Any code in the list satisfies the question, here the second one. "*" stands for any code of
    // the kind and fails when the kind has none.
    EXPECT_TRUE(psk_->VyhovujeOchranePrirody("EVL", "34"));
    EXPECT_FALSE(psk_->VyhovujeOchranePrirody("PO", "*"));

    // Writing a summary first clears all protection, so NP drops to 0 although the new text does
    // not mention it.
    zapis(psk_, "OCHR_PRIR", "NPP:7; ");
    EXPECT_EQ(cti(psk_, "OCHR_PRIR"), "NPP:7; ");
    EXPECT_EQ(psk_->NP_KOD, 0);
}

TEST_F(PlanValues, ProtectionFromTheStandCategoryTableAskedOnce) {
    sql(mrv(),
        "DELETE FROM KATEGPOR;"
        "INSERT INTO KATEGPOR (ODD, DIL, POR, ID, SpecOchr, PskBzlJp, ochrPrir, ZONA, Org_Uroven2) VALUES"
        " ('12', 'a', '1', 1, '77', NULL, NULL, '2', '6'),"
        " ('12', 'a', '1', 2, '44', '1', 'EVL', NULL, NULL);");
    pripojHub();
    psk_->NactiOchranuPrirody(false);
    // Own-row mode takes only the row marked for the group.
    EXPECT_EQ(psk_->OCHR_PRIR(), "EVL:44; ");
    por_->PorostniSkupinaMN()->NovyPrvek("2");
    TPorostniSkupina* druha = por_->PorostniSkupina();
    druha->SetPSK("2");
    druha->NactiOchranuPrirody(false);
    // Group 2 has no row marked for it and falls back to the general row. That row names no kind
    // of protection, and its 77 and zone 2 end up as the CHKO code and zone.
    EXPECT_EQ(druha->CHKO_KOD, 77);
    EXPECT_EQ(druha->CHKO_Z_KOD, 2);

    // A differing former value: the question, answered "Ano všem" once.
    psk_->PO_KOD = 9;
    druha->PO_KOD = 9;
    // The answer has to be queued before the call. Both groups hold a PO code the table does not
    // confirm, so two questions would arise, but the first answer covers the second group as well.
    scripted_->answer("Ano všem");
    por_->DoplnOchrPrirDleKategPor();
    EXPECT_EQ(scripted_->pendingAnswers(), 0u);
    EXPECT_EQ(psk_->OCHR_PRIR(), "EVL:44; ");
    EXPECT_EQ(druha->PO_KOD, 0);
    int otazek = 0;
    // Everything shown that is not a plain message counts as a question.
    for (const auto& s : scripted_->shown()) otazek += s.what != platform::ui::ScriptedBackend::Shown::What::Message;
    EXPECT_EQ(otazek, 1);
    EXPECT_TRUE(Stav().OdpovedVsemOchrana);
}

TEST_F(PlanValues, OwnerCodeAndOwnerNumbers) {
    // The first digit is the kind and the other five are the number, so 00023 becomes 23. Reading
    // pads the number with zeros again.
    zapis(por_, "VLASTNIK", "100023");
    EXPECT_EQ(por_->MAJ_DRUH, 1);
    EXPECT_EQ(por_->MAJ_KOD, 23);
    EXPECT_EQ(cti(por_, "VLASTNIK"), "100023");
    // The write itself reports success, but a code that is not six digits long changes nothing and
    // only produces a message.
    zapis(por_, "VLASTNIK", "12");
    EXPECT_EQ(cti(por_, "VLASTNIK"), "100023");
    EXPECT_EQ(scripted_->texts().back(), "U porostu " + por_->CeleOznaceni() + " není vlastník \"12\" šestimístný.");

    EXPECT_EQ(cti(psk_, "CISLO_TEL_XML"), "0");
    zapis(psk_, "CISLO_TEL_XML", "5$7");
    // 7 is already in the list and is not added twice; 8 is appended at the end.
    zapis(psk_, "PridejCislo_TEL", "7");
    zapis(psk_, "PridejCislo_TEL", "8");
    EXPECT_EQ(cti(psk_, "CISLO_TEL_Lom"), "5/7/8");
}

TEST_F(PlanValues, OfficeCodeByTheCadastreMode) {
    zapis(psk_, "LES_URAD", "315");
    EXPECT_EQ(psk_->LLES_URAD, 315);
    EXPECT_EQ(cti(psk_, "LES_URAD"), "315");
    // In this mode 200000 is added on storing and taken off on reading, so 315 is kept as 200315
    // and still reads as 315.
    Stav().RezimKatastru = "KU6MIST";
    zapis(psk_, "LES_URAD", "315");
    EXPECT_EQ(psk_->LLES_URAD, 200315);
    EXPECT_EQ(cti(psk_, "LES_URAD"), "315");
    EXPECT_EQ(cti(psk_, "ORP"), "315");
    // Under the data's mode a district code stays a district code.
    Stav().RezimKatastru = "dle dat";
    // The value already stored decides here: 200315 is above the offset, so 316 is stored with the
    // offset too.
    zapis(psk_, "LES_URAD", "316");
    EXPECT_EQ(psk_->LLES_URAD, 200316);
    // An unknown mode acts as the default and is reported once.
    Stav().RezimKatastru = "jinak";
    zapis(psk_, "LES_URAD", "317");
    zapis(psk_, "LES_URAD", "318");
    EXPECT_EQ(psk_->LLES_URAD, 200318);
    int hlaseni = 0;
    // The message quotes the mode in capitals, hence the search for JINAK although "jinak" was
    // set.
    for (const auto& t : scripted_->texts()) hlaseni += t.find("JINAK") != std::string::npos;
    EXPECT_EQ(hlaseni, 1);
}

TEST_F(PlanValues, PollutionZoneReadRewritesWithoutMarkingEdited) {
    TDrevina* sm = drevina("SM", 100);
    sm->Puvodni_oznaceni = "x";
    sm->RId = 1;
    sm->SetBylEditovan(false);
    sm->IMISE = "0 1";
    // Reading has a side effect: it shows the parts with "/" and at the same time rewrites the
    // field to the compact "01". The edited flag must stay off, because the user has changed
    // nothing.
    EXPECT_EQ(cti(sm, "IMISE"), "0/1");
    EXPECT_EQ(sm->IMISE, "01");
    EXPECT_FALSE(sm->GetBylEditovan());
    zapis(sm, "IMISE", "0 / 1");
    EXPECT_EQ(sm->IMISE, "01");
    sm->IMISE = "4a";
    EXPECT_EQ(cti(sm, "IMISE"), "4a");
    // With source kind 6 the letter is dropped on reading, so 4a gives 4.
    sm->NastavDruhZdroje(6);
    EXPECT_EQ(cti(sm, "IMISE"), "4");
}

TEST_F(PlanValues, NotesFromTheStandCategoryTable) {
    sql(mrv(),
        "DELETE FROM KATEGPOR;"
        "INSERT INTO KATEGPOR (ODD, DIL, POR, ID, Poznamka, PskBzlJp) VALUES"
        " ('12', 'a', '1', 1, 'pro skupinu', '1'), ('12', 'a', '1', 2, 'pro porost', NULL),"
        " ('12', 'a', '1', 3, 'pro bezlesí', '4');");
    pripojHub();
    psk_->NactiPoznamky();
    // The repeated call must not add the note again. The two leading spaces are the separator, put
    // in even though the text was empty.
    psk_->NactiPoznamky();
    EXPECT_EQ(psk_->PSK_TEXT, "  pro skupinu");
    EXPECT_EQ(por_->POR_TEXT_Vse(), "");
    EXPECT_TRUE(psk_->GetBylEditovan());
    // A group without a row of its own takes the stand's general rows.
    por_->PorostniSkupinaMN()->NovyPrvek("2");
    TPorostniSkupina* druha = por_->PorostniSkupina();
    druha->SetPSK("2");
    druha->NactiPoznamky();
    EXPECT_EQ(druha->PSK_TEXT, "");
    // General rows are written to the stand and not to the group that asked, so the group's own
    // text stays empty.
    EXPECT_EQ(por_->POR_TEXT_Vse(), "pro porost");
    // A land row's own note goes to the stand's description, not into its land-use code.
    por_->BezlesiMN()->NovyPrvek("4");
    TBezlesi* b = por_->Bezlesi();
    // The number 4 is what links the land row to the table row whose PskBzlJp is 4.
    b->SetBZL(4);
    b->VYUZITI = "7";
    b->NactiPoznamky();
    EXPECT_EQ(b->VYUZITI, "7");
    EXPECT_EQ(por_->POR_TEXT_Vse(), "pro porost  pro bezlesí");

    // The stand's texts of the table added once each, separated by ";".
    por_->SetPOR_TEXT_Vse("stary");
    // Unlike the calls above, this takes all rows of the stand, whichever group or land row they
    // are marked for. The second call finds every text present and adds none.
    por_->PridejTextyZKategPor();
    por_->PridejTextyZKategPor();
    EXPECT_EQ(por_->POR_TEXT_Vse(), "stary;pro skupinu;pro porost;pro bezlesí;");
}

TEST_F(PlanValues, ManagerAndOwnerFromTheContainer) {
    TCiselVamir* c = pripojKontejner();
    por_->MAJ_DRUH = 1;
    por_->MAJ_KOD = 23;
    por_->OLH_98 = "5";
    EXPECT_EQ(cti(por_, "OLH_98"), "5");  // an empty owner register
    // Creates an owner row in the container for the stand's kind 1 and number 23, and makes it the
    // current one, which is how the test gets hold of it below.
    zapis(por_, "MAJ_NAZ_xml", "Obec Lhota");
    EXPECT_EQ(cti(por_, "MAJ_NAZ"), "Obec Lhota");
    auto* majetek = dynamic_cast<Tmajetky*>(c->MajetkyMN()->AktualniPrvek());
    ASSERT_NE(majetek, nullptr);
    EXPECT_EQ(majetek->MAJ_DRUH_C, "1");
    // Once the owner row names a manager, it takes precedence over the stand's own OLH_98 of 5.
    majetek->OLH_C = "7";
    EXPECT_EQ(cti(por_, "OLH_98"), "7");
    EXPECT_EQ(cti(por_, "OLH"), "7");
    c->SeznamOLH()->NovyPrvek("7");
    auto* olh = dynamic_cast<TOLH*>(c->SeznamOLH()->AktualniPrvek());
    olh->KOD = "7";
    olh->JMENO = "Ing. Novák";
    EXPECT_EQ(cti(por_, "OLH_nazev"), "Ing. Novák");
    EXPECT_EQ(cti(por_, "OLH_99"), "Ing. Novák");
    // An existing owner row is left as it is.
    zapis(por_, "MAJ_NAZ_xml", "Jiný");
    EXPECT_EQ(cti(por_, "MAJ_NAZ"), "Obec Lhota");
}

TEST_F(PlanValues, ManagerAndManagementSetChecksReadTheTables) {
    sql(mrv(), "INSERT INTO OLH (KOD, POPIS) VALUES ('1', ''), ('2', '*zz2*12'), ('3', 'Ing. Dvořák');"
               "INSERT INTO TAB_HS (CISLO_HS, NAZEV_HS) VALUES (21, '');");
    tciselnik* hub = pripojHub();
    // The shared helper leaves this table out, and the management-set check below reads it.
    hub->SetTb_HS(otevri(mrv(), "TAB_HS.DB"));
    TLHCPrezCele prez(lhc_.get());
    // A manager is in order only with a real name: an empty name, a name starting with the marker
    // and a missing code all give 0. These checks answer "1" or "0", not "True" or "False".
    for (const auto& [olh, vPoradku] : {std::pair{"1", 0}, std::pair{"2", 0}, std::pair{"3", 1}, std::pair{"9", 0}}) {
        por_->OLH_98 = olh;
        EXPECT_EQ(prez.GetPropertyValue("CisOLHvPoradku"), std::to_string(vPoradku)) << olh;
    }
    // An empty management-set name is in order; a code the table lacks is not.
    etaz_->HS = 21;
    EXPECT_EQ(prez.GetPropertyValue("CisHSvPoradku"), "1");
    etaz_->HS = 99;
    EXPECT_EQ(prez.GetPropertyValue("CisHSvPoradku"), "0");
    prez.NastavLHC(nullptr);
}

TEST_F(PlanValues, ProtectionNamesAndCodesWithoutAName) {
    sql(ciselnik(), "INSERT INTO C_OCHR_CHKO (KOD, POPIS) VALUES (5, 'Beskydy');");
    pripojHub();
    psk_->CHKO_KOD = 5;
    psk_->CHKO_Z_KOD = 2;
    psk_->PP_KOD = 8;
    EXPECT_EQ(cti(psk_, "CHKO_Nazev"), "Beskydy");
    const std::string nazvy = cti(psk_, "OCHR_PRIR_Nazvy");
    // Only the part before the "@$&" separator is compared. The zone is shown by its number, since
    // it has no name of its own.
    EXPECT_EQ(nazvy.substr(0, nazvy.find("@$&")), "Chráněná krajinná oblast: Beskydy  2.zóna ");
    // Codes without a row in their table are listed one after another. CHKO 5 was given a name
    // above and is therefore absent from the list.
    EXPECT_EQ(cti(psk_, "ChybaVOchrPrir"), "  CHKO_Z=2 ,kod není v poradku.  PP=8 ,kod není v poradku.");
}
