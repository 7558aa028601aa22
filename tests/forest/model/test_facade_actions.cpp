// The record facade's actions, checks and messages: tidying labels and
// codes, duplicate labels, adding and removing rows (also under the bulk
// edit), the special statuses, the checks of codes, labels, ages and stock
// colours, and the messages.
#include "forest/model/EKolDot.h"
#include "forest/model/EKolDotAkce.h"

#include "forest/base/LesPodminky.h"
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

// Gives the element a nonempty original label and a row id, so that the tests can treat it as a
// stored row. The id defaults to 1, so elements of different levels share it unless the caller
// passes another.
void jakoNacteny(TObecnyLesniPrvek* p, std::int32_t rid = 1) {
    p->Puvodni_oznaceni = "x";
    p->RId = rid;
}

// Builds one branch of the plan tree, from division 7 down to storey 1, and keeps a raw pointer to
// each level. The tree owns the elements. A test that frees one has to drop the pointer itself.
class FacadeActions : public testing::Test {
protected:
    void SetUp() override {
        // Member initialisers run before SetUp, so lhc_ and prez_ exist already at this point. The
        // rows below are added after the classes are registered.
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        scripted_ = ui::installScripted();
        lhc_->OddeleniMN()->NovyPrvek("7");
        // A row is added through its set and then fetched as the current element of the parent.
        // This works because adding a row makes it the current one, and the helpers below depend
        // on the same effect.
        odd_ = lhc_->Oddeleni();
        odd_->SetODD(7);
        jakoNacteny(odd_);
        dil_ = dilec("A");
        por_ = porost(dil_, "1");
        por_->PorostniSkupinaMN()->NovyPrvek("2");
        psk_ = por_->PorostniSkupina();
        psk_->SetPSK("2");
        jakoNacteny(psk_);
        psk_->EtazMN()->NovyPrvek("1");
        etaz_ = psk_->Etaz();
        etaz_->SetETAZ("1");
        etaz_->VEK = 60;
        jakoNacteny(etaz_);
    }
    void TearDown() override {
        // The facade holds a raw pointer to the plan, so it is detached before the plan is
        // destroyed. The model state reached through Stav() is shared between tests, and one of
        // them sets NabizetZast100 there.
        prez_.NastavLHC(nullptr);
        lhc_.reset();
        VychoziStavModelu();
        ui::installBackend(nullptr);
    }

    // NovyPrvekVzdy adds a row even when the label is taken, which the duplicate tests need: two
    // calls with "Z" give two rows. The new row becomes the current one, so an action run next
    // works on it and not on dil_.
    TDilec* dilec(const std::string& oznaceni) {
        odd_->DilecMN()->NovyPrvekVzdy(oznaceni);
        TDilec* d = odd_->Dilec();
        d->SetDIL(oznaceni);
        jakoNacteny(d);
        return d;
    }
    TPorost* porost(TDilec* dil, const std::string& oznaceni) {
        dil->PorostMN()->NovyPrvekVzdy(oznaceni);
        TPorost* p = dil->Porost();
        p->SetPOR(oznaceni);
        jakoNacteny(p);
        return p;
    }
    // Needs a living etaz_. The species added last is the current one, so tests that act on an
    // earlier species select it again with SetAktualniPrvek.
    TDrevina* druh(const std::string& zkratka, std::int32_t zast = 0) {
        etaz_->DrevinaMN()->NovyPrvekVzdy(zkratka);
        TDrevina* d = etaz_->Drevina();
        d->SetDR_ZKR(zkratka);
        d->ZAST = zast;
        jakoNacteny(d);
        return d;
    }
    // The row id is a required argument because it decides what a removal does: the row with 11 is
    // kept among the deleted ones, while those with -1 are freed.
    TPoskozeni* poskozeni(TDrevina* d, std::int32_t kod, std::int32_t rid) {
        d->PoskozeniMN()->NovyPrvekVzdy(std::to_string(kod));
        TPoskozeni* p = d->Poskozeni();
        p->SetPOSKOZ_D(kod);
        p->RId = rid;
        return p;
    }
    // An action runs when "True" is written to the property that bears its name. The ASSERT leaves
    // this helper alone, so after an unknown action the test goes on and may fail again further
    // down.
    void spust(std::string_view akce) { ASSERT_TRUE(prez_.SetPropertyValue(akce, "True")) << akce; }
    // Checks answer as text. std::stoi throws when the text does not begin with a number, so an
    // answer without a number fails the test instead of passing for 0.
    int cti(std::string_view jmeno) { return std::stoi(prez_.GetPropertyValue(jmeno)); }
    // Copies the texts before clearing them, so that each comparison covers just the messages
    // since the previous call.
    std::vector<std::string> zpravy() {
        std::vector<std::string> v = scripted_->texts();
        scripted_->clearShown();
        return v;
    }

    std::shared_ptr<ui::ScriptedBackend> scripted_;
    // Has to stay above prez_: members are initialised in the order of declaration, and the facade
    // is built from lhc_.get().
    std::unique_ptr<TLHC> lhc_ = std::make_unique<TLHCMoje>();
    TLHCPrezCele prez_{lhc_.get()};
    TOddeleni* odd_ = nullptr;
    TDilec* dil_ = nullptr;
    TPorost* por_ = nullptr;
    TPorostniSkupina* psk_ = nullptr;
    TEtaz* etaz_ = nullptr;
};

using Zpravy = std::vector<std::string>;

}  // namespace

// --- Tidying ------------------------------------------------------------------------------------

TEST_F(FacadeActions, TidyingWritesOnlyAChangedValueAndMarksItEdited) {
    // The blank and the digit are dropped and the letter is raised: " b1" becomes "B". Stand
    // labels go the other way, so "A " becomes "a" below.
    dil_->SetDIL(" b1");
    spust("UpravDIL");
    EXPECT_EQ(dil_->GetDIL(), "B");
    EXPECT_TRUE(dil_->GetBylEditovan());

    por_->SetPOR("A ");
    spust("UpravPOR");
    EXPECT_EQ(por_->GetPOR(), "a");
    EXPECT_TRUE(por_->GetBylEditovan());

    // Nothing to change: nothing marked.
    psk_->LT = "3K";
    spust("UpravLT");
    EXPECT_FALSE(psk_->GetBylEditovan());
    // A blank inside the value goes as well as the leading one, while the digit is kept: " 3 k"
    // becomes "3K".
    psk_->LT = " 3 k";
    spust("UpravLT");
    EXPECT_EQ(psk_->LT, "3K");
    EXPECT_TRUE(psk_->GetBylEditovan());

    // Runs after the tidying on purpose: it takes over the present LT, so the stored text is the
    // tidied "3K".
    spust("DoplnSLT");
    EXPECT_EQ(psk_->SLTUlozene, "3K");

    // An empty label stays empty.
    TDilec* prazdny = dilec("");
    spust("UpravDIL");
    EXPECT_EQ(prazdny->GetDIL(), "");
    EXPECT_FALSE(prazdny->GetBylEditovan());
}

TEST_F(FacadeActions, SpeciesCodesAreTidiedOnlyWhenTheStoreyHasSpecies) {
    spust("UpravDR_ZKR");
    // The KdyzJe accessor may return null when there is no set of species. Null counts as zero
    // rows here, and calling MemberCount on it unguarded would crash.
    EXPECT_EQ(etaz_->DrevinaMNKdyzJe() ? etaz_->DrevinaMNKdyzJe()->MemberCount() : 0u, 0u);
    TDrevina* d = druh("s m");
    d->GEN_KLAS = "a1";
    spust("UpravDR_ZKR");
    spust("UpravGEN_KLAS");
    // The inner blank is removed, the letters are raised and the code is filled up to three
    // characters, so "s m" ends as "SM " with a trailing blank.
    EXPECT_EQ(d->GetDR_ZKR(), "SM ");
    EXPECT_EQ(d->GEN_KLAS, "A1");
    EXPECT_TRUE(d->GetBylEditovan());
}

TEST_F(FacadeActions, TerrainGroupByTheEditionTable) {
    struct Pripad {
        const char* kod;
        bool lomnava;
        const char* stara;
        const char* nova;
    };
    // Code 14 gives B without the VerzeProLomnava switch but keeps the old group with it, and 22
    // gives S with the switch on. The code 99, the empty code and the text "abc" clear the group.
    const Pripad pripady[] = {
        {"14", false, "x", "B"}, {"14", true, "x", "x"},  {"22", true, "x", "S"},
        {"99", false, "x", ""},  {"", true, "x", ""},     {"abc", false, "x", ""},
    };
    for (const Pripad& p : pripady) {
        lhc_->VerzeProLomnava = p.lomnava;
        psk_->TER_TYP = p.kod;
        psk_->Terenni_skupina = p.stara;
        // The stand group is reused for all the cases, so a mark left by one case would spoil the
        // check of the next. The case of 14 with the switch on is the one that must end unmarked,
        // because its value stays "x".
        psk_->SetBylEditovan(false);
        spust("DoplnTerenniSkupinu");
        EXPECT_EQ(psk_->Terenni_skupina, p.nova) << p.kod << " " << p.lomnava;
        EXPECT_EQ(psk_->GetBylEditovan(), std::string(p.stara) != p.nova) << p.kod;
    }
}

// --- Duplicate labels -------------------------------------------------------------------------------

TEST_F(FacadeActions, DuplicateStandTakesTheNextFreeLetter) {
    por_->SetPOR("a");
    porost(dil_, "b");
    // Added last and therefore current, so this stand is the one renamed. With "a" carried twice
    // and "b" taken, the next free letter is "c".
    TPorost* druhy = porost(dil_, "a");
    scripted_->clearShown();
    spust("DuplicitaPOR");
    EXPECT_EQ(druhy->GetPOR(), "c");
    EXPECT_EQ(por_->GetPOR(), "a");
    // The rename does not set the edited mark, unlike the tidying actions.
    EXPECT_FALSE(druhy->GetBylEditovan());
    EXPECT_EQ(zpravy(), Zpravy{"Porost \"a\" existuje. Přejmenuji stávající porost na \"c\""});

    // A label nobody else carries stays.
    spust("DuplicitaPOR");
    EXPECT_EQ(druhy->GetPOR(), "c");
    EXPECT_TRUE(zpravy().empty());
}

TEST_F(FacadeActions, DuplicateSubCompartmentWrapsAndEndsAtAFullAlphabet) {
    dil_->SetDIL("Z");
    TDilec* druhy = dilec("Z");
    spust("DuplicitaDIL");
    // The search goes on from the present letter and wraps round: after Z comes A, which is free
    // because the fixture's own A was renamed to Z.
    EXPECT_EQ(druhy->GetDIL(), "A");
    zpravy();

    // Adds B to Y to the A and Z already there, so the 26 letters are used up. The second "C" then
    // finds no free letter and gets "-".
    for (char c = 'B'; c <= 'Y'; ++c) dilec(std::string(1, c));
    TDilec* posledni = dilec("C");
    spust("DuplicitaDIL");
    EXPECT_EQ(posledni->GetDIL(), "-");
    EXPECT_EQ(zpravy(), Zpravy{"Oddělení už obsahuje celou abecedu dílců. Přejmenovávám dílec na \"-\"."});
}

// --- Rows ---------------------------------------------------------------------------------------------

TEST_F(FacadeActions, AddingASpeciesTwiceShowsTheBlankRow) {
    druh("SM", 70);
    Stav().NabizetZast100 = 1;
    scripted_->clearShown();
    spust("PridejDrevinu");
    TDrevina* nova = etaz_->Drevina();
    ASSERT_EQ(etaz_->DrevinaMN()->MemberCount(), 2u);
    EXPECT_EQ(nova->GetDR_ZKR(), "   ");
    EXPECT_EQ(nova->Vazba, etaz_->RId);
    // The offered share is what is missing to 100: with SM at 70 the new row gets 30. Its colour
    // code 5 is the one clAqua has in the colour test below.
    EXPECT_EQ(nova->ZAST, 30);
    EXPECT_EQ(BarvaNaKod(BarvaVlastnosti(nova, "ZAST")), 5);
    EXPECT_TRUE(zpravy().empty());

    // Moves the current row away from the blank one, so the second call has to find it and make it
    // current again. The blank row is recognised although its ZAST is already 30.
    etaz_->DrevinaMN()->SetAktualniPrvek(etaz_->DrevinaMN()->Member(0));
    spust("PridejDrevinu");
    EXPECT_EQ(etaz_->DrevinaMN()->MemberCount(), 2u);
    EXPECT_EQ(etaz_->Drevina(), nova);
    EXPECT_EQ(zpravy(), Zpravy{"Prázdný dřevinný řádek existuje. Zobrazuji existujicí dřevinný řádek."});
}

TEST_F(FacadeActions, AddingRowsAsksAndReportsMissingLevels) {
    // The answer is scripted before the action, because the question is asked and answered inside
    // the call.
    scripted_->answer("Ne");
    spust("ZeptejSeAPridejDrevinu");
    EXPECT_EQ(etaz_->DrevinaMNKdyzJe() ? etaz_->DrevinaMNKdyzJe()->MemberCount() : 0u, 0u);
    ASSERT_FALSE(scripted_->shown().empty());
    EXPECT_EQ(scripted_->shown().back().title, "Dotaz");
    EXPECT_EQ(scripted_->shown().back().buttons, (std::vector<std::string>{"Ano", "Ne"}));
    scripted_->answer("Ano");
    spust("ZeptejSeAPridejDrevinu");
    EXPECT_EQ(etaz_->DrevinaMN()->MemberCount(), 1u);
    zpravy();

    etaz_->ZAL_DRUH = "3";
    spust("PridejZalesneni");
    ASSERT_EQ(etaz_->ZalesneniMN()->MemberCount(), 1u);
    // The new afforestation row takes its kind from the storey, "3" here, and begins with a
    // species code of three blanks.
    EXPECT_EQ(etaz_->Zalesneni()->ZAL_DRUH, "3");
    EXPECT_EQ(etaz_->Zalesneni()->GetZAL_DR(), "   ");

    // Needs the species added after "Ano". The second call finds the blank damage row and adds no
    // other one, and unlike the species action it does so without a message.
    spust("PridejPoskozeni");
    spust("PridejPoskozeni");
    EXPECT_EQ(etaz_->Drevina()->PoskozeniMN()->MemberCount(), 1u);
    EXPECT_TRUE(zpravy().empty());

    // Without a storey (a stand group with none) only the reports.
    psk_->EtazMN()->FreeElement(etaz_);
    etaz_ = nullptr;
    spust("PridejDrevinu");
    spust("PridejZalesneni");
    spust("PridejPoskozeni");
    EXPECT_EQ(zpravy(), (Zpravy{"Napřed přidej etáž", "Napřed přidej etáž", "Napřed přidej dřevinu"}));
    EXPECT_EQ(psk_->EtazMN()->MemberCount(), 0u);
}

// Stored damage rows with code 0 go to the deleted damage, new ones are
// freed; under the bulk edit the walk never touches a freed row.
TEST_F(FacadeActions, BulkEditRemovesDamageRowsOfCodeZero) {
    TDrevina* sm = druh("SM", 60);
    poskozeni(sm, 0, 11);
    TPoskozeni* tri = poskozeni(sm, 3, 12);
    // SM now has a stored zero row, a row of code 3 and a new zero row. The removals fall on both
    // sides of the row that stays, which tests the walk over a set that shrinks under it.
    poskozeni(sm, 0, -1);
    TDrevina* bk = druh("BK", 40);
    poskozeni(bk, 0, -1);

    // With an empty condition the action reaches both species, although BK is the current one.
    prez_.NastavVlastnostDlePodminky("", "SmazPoskozeni0", "True");
    ASSERT_EQ(sm->PoskozeniMN()->MemberCount(), 1u);
    EXPECT_EQ(sm->PoskozeniMN()->Member(0), tri);
    EXPECT_EQ(bk->PoskozeniMN()->MemberCount(), 0u);
    ASSERT_EQ(sm->SmazanyPoskozeniMN()->MemberCount(), 1u);
    EXPECT_EQ(static_cast<TPoskozeni*>(sm->SmazanyPoskozeniMN()->Member(0))->RId, 11);
}

// --- Special statuses ------------------------------------------------------------------------------------

TEST_F(FacadeActions, RebuiltStatusesKeepTheBlankRowBeingTyped) {
    TZvlStMN* statuty = por_->ZvlStMN();
    statuty->NovyPrvekVzdy("11");
    auto* ulozeny = static_cast<TZvlSt*>(statuty->Member(0));
    ulozeny->SetZVL_STATUT("11");
    jakoNacteny(ulozeny);
    statuty->NovyPrvekVzdy("");
    auto* prazdny = static_cast<TZvlSt*>(statuty->Member(1));
    // The blank row has to be current: it stands for the one the user is typing in, and it must
    // survive the rebuild as the same object.
    statuty->SetAktualniPrvek(prazdny);

    // No stand-category table: its text is empty and differs.
    spust("DoplnZvlSt");
    ASSERT_EQ(statuty->MemberCount(), 1u);
    EXPECT_EQ(statuty->Member(0), prazdny);
    EXPECT_EQ(statuty->ZvlSt(), prazdny);
    ASSERT_EQ(por_->SmazanyZvlStMN()->MemberCount(), 1u);
    // Comparing pointers shows that the stored status was moved to the deleted set and not copied.
    // That is also why ulozeny may still be used here.
    EXPECT_EQ(por_->SmazanyZvlStMN()->Member(0), ulozeny);
}

// --- Checks ---------------------------------------------------------------------------------------------

TEST_F(FacadeActions, CodeListNamesAreInOrderWithoutMarkers) {
    EXPECT_FALSE(NazevZCiselnikuVPoradku(""));
    EXPECT_FALSE(NazevZCiselnikuVPoradku("*zz2*12"));
    EXPECT_TRUE(NazevZCiselnikuVPoradku("Novák"));
    // With the second argument true an empty name is accepted, but a text with the marker "*" is
    // still refused.
    EXPECT_TRUE(NazevZCiselnikuVPoradku("", true));
    EXPECT_FALSE(NazevZCiselnikuVPoradku("*", true));
    // Without code lists a lookup names nothing; an empty code of the
    // variants is in order.
    EXPECT_EQ(cti("CisOLHvPoradku"), 0);
    EXPECT_EQ(cti("CisTER_TYPvPoradku"), 0);
    EXPECT_EQ(cti("CisIMISEvPoradku"), 1);
    EXPECT_EQ(cti("CisZVL_STATUTvPoradku"), 1);
    EXPECT_EQ(cti("CisPOSKOZ_DvPoradku"), 1);
    // The checks can be used as property names inside a condition. CisTER_TYPvPoradku was read as
    // 0 above, which is enough to make the OR hold.
    EXPECT_TRUE(PodminkaPlatiPro("CisKU_KODvPoradku = 0 OR CisTER_TYPvPoradku = 0", &prez_));
}

TEST_F(FacadeActions, LabelAndAgeChecks) {
    struct Pripad {
        const char* etaz;
        std::int32_t vek, zakm;
        int holina, zakmeneni;
    };
    // Label " 0" goes with age 0: the second case breaks this by its label and the fourth by its
    // age. The fourth also has an age of 30 without any ZAKM, so both checks answer 0 there.
    const Pripad pripady[] = {{" 0", 0, 0, 1, 1}, {"1", 0, 0, 0, 1}, {"1", 30, 7, 1, 1}, {" 0", 30, 0, 0, 0}};
    for (const Pripad& p : pripady) {
        etaz_->SetETAZ(p.etaz);
        etaz_->VEK = p.vek;
        etaz_->ZAKM = p.zakm;
        EXPECT_EQ(cti("HolinaAVek0vPoradku"), p.holina) << p.etaz << " " << p.vek;
        EXPECT_EQ(cti("Vek0aZakmvPoradku"), p.zakmeneni) << p.etaz << " " << p.vek;
    }
    etaz_->VEK = 0;
    EXPECT_EQ(cti("JeToHolina"), 1);
    // The species checks that look for species first create none.
    EXPECT_EQ(cti("DR_ZKRvPoradku"), 1);
    EXPECT_EQ(cti("VyskaAVekVPoradku"), 1);
    EXPECT_EQ(etaz_->DrevinaMNKdyzJe() ? etaz_->DrevinaMNKdyzJe()->MemberCount() : 0u, 0u);
    druh("   ");
    EXPECT_EQ(cti("DR_ZKRvPoradku"), 1);
    // Even a row with a blank species code ends the clearing state, although the age is still 0.
    EXPECT_EQ(cti("JeToHolina"), 0);
}

// The check reads the colours and writes nothing.
TEST_F(FacadeActions, ColourConflictOfTheStockFields) {
    TDrevina* d = druh("SM", 50);
    d->VytvorVlastnosti();
    d->ZPZADZAS = "3";
    // Cleared just before the checks, so that the mark tested below could come only from the
    // checks or from setting the colours.
    d->SetBylEditovan(false);
    EXPECT_EQ(cti("KonfliktBarevVZasobach"), 0);
    NastavBarvuVlastnosti(d, "VYCETNI_ZAKLADNA", clAqua);
    EXPECT_EQ(cti("KonfliktBarevVZasobach"), 0);
    // One blue field was no conflict. Two blue stock fields, ZAST beside VYCETNI_ZAKLADNA, are.
    NastavBarvuVlastnosti(d, "ZAST", clAqua);
    EXPECT_EQ(cti("KonfliktBarevVZasobach"), 1);
    EXPECT_EQ(d->ZPZADZAS, "3");
    EXPECT_FALSE(d->GetBylEditovan());
    EXPECT_EQ(BarvaNaKod(BarvaVlastnosti(d, "ZAST")), 5);

    // The previous species' entry kind; the first has none.
    TDrevina* bk = druh("BK", 50);
    bk->VytvorVlastnosti();
    NastavBarvuVlastnosti(d, "ZAST", clInfoBk);
    NastavBarvuVlastnosti(d, "VYCETNI_ZAKLADNA", clInfoBk);
    // BK was added last and is current, so the check looks back at SM, where these two blue fields
    // give 1. With SM current there is no species before it and the answer is 0.
    NastavBarvuVlastnosti(d, "DR_ZAS_CEL", clAqua);
    NastavBarvuVlastnosti(d, "DR_ZAS_HA", clAqua);
    EXPECT_EQ(cti("PredchZadZasob"), 1);
    etaz_->DrevinaMN()->SetAktualniPrvek(d);
    EXPECT_EQ(cti("PredchZadZasob"), 0);

    // Stock-determination code 0 checks nothing; 2 wants DR_ZAS_HA blue everywhere.
    etaz_->M_Z_ZASOBY = 0;
    EXPECT_EQ(cti("SediBarvaZasob_a_M_Z_ZASOBY"), 1);
    etaz_->M_Z_ZASOBY = 2;
    // SM has DR_ZAS_HA blue but BK does not, so the check fails until BK is coloured as well.
    EXPECT_EQ(cti("SediBarvaZasob_a_M_Z_ZASOBY"), 0);
    NastavBarvuVlastnosti(bk, "DR_ZAS_HA", clAqua);
    EXPECT_EQ(cti("SediBarvaZasob_a_M_Z_ZASOBY"), 1);

    // The storey has no afforestation row here: the single value answers -1 and the question for
    // at least one answers 0.
    EXPECT_EQ(cti("ZAL_P_st_BAR"), -1);
    EXPECT_EQ(cti("AlesponJednoZAL_P_st_BAR"), 0);
}

// --- Messages ---------------------------------------------------------------------------------------------

TEST_F(FacadeActions, Messages) {
    scripted_->clearShown();
    spust("OzviSeNaLT");
    spust("OzviSeZakmVetsi");
    EXPECT_EQ(zpravy(), (Zpravy{"Lesní typ není vyplněn správně!", "Zakmenění příliš vysoké."}));

    TDrevina* sm = druh("SM ");
    TDrevina* bk = druh("BK ");
    druh("SM ");
    // Three species were added and the second SM was left current. Selecting the first shows that
    // a duplicate further down is found too.
    etaz_->DrevinaMN()->SetAktualniPrvek(sm);
    spust("OzviSeNaStejnouDR_ZKR");
    EXPECT_EQ(zpravy(), Zpravy{"Etáž obsahuje dvakrát dřevinu \"SM \"."});
    etaz_->DrevinaMN()->SetAktualniPrvek(bk);
    spust("OzviSeNaStejnouDR_ZKR");
    EXPECT_TRUE(zpravy().empty());

    spust("OzviSeNaKonfliktBarev");
    // The code is filled up to three characters, which explains the two blanks after BK in the
    // expected text.
    EXPECT_EQ(zpravy(), Zpravy{"Zásoba u dřeviny BK  je zadána dvěma konfliktními způsoby. Změn tlačítkem $ modrou "
                               "barvu jednoho z políček."});
}
