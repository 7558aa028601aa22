// The plan tree: levels, sets, navigation, phantoms, deleted twins, full
// labels, registration and the model-file round trip.
#include "forest/model/E_LesOdd.h"

#include "forest/base/LesCisVam.h"
#include "forest/model/LHEvidence.h"
#include "forest/model/ModelRegistrace.h"
#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/Framework.h"
#include "framework/T_loader.h"
#include "framework/T_saver.h"
#include "platform/ui/scripted.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace forest;
namespace ui = platform::ui;

namespace {

// Each test gets the element classes registered and a scripted user interface installed, so a test
// can check that nothing was shown to the user through scripted_->texts().
class PlanTree : public testing::Test {
protected:
    // The framework is registered first, then the forest base, then the model. registerForestModel
    // also puts the shared model state back to its start values, so a test does not inherit a
    // switch left on by an earlier one.
    void SetUp() override {
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        scripted_ = ui::installScripted();
    }
    // The backend is installed globally, outside the fixture, so it has to be taken out again
    // here; dropping scripted_ alone would not uninstall it.
    void TearDown() override { ui::installBackend(nullptr); }

    // A loaded compartment: stored rows (RId set, not new).
    static void jakoNacteny(TLesniPrvek* p, std::int32_t rid = 1) {
        // The value "x" only has to differ from NovyPrvekZnacka, the mark of a new element.
        // Together with an RId other than -1 it makes the removal code treat the element as a
        // stored row.
        p->Puvodni_oznaceni = "x";
        p->RId = rid;
    }

    std::shared_ptr<ui::ScriptedBackend> scripted_;
};

// unit / compartment 12 / sub-compartment a / stand 1 / group " 1" / storey " 1 " / species SM, BK
struct Strom {
    // The unit owns the whole tree. The raw pointers below are borrowed and go stale once their
    // element is freed, as happens to bk in the removal and round-trip tests.
    std::unique_ptr<TLHC> lhc = std::make_unique<TLHCMoje>();
    TOddeleni* odd = nullptr;
    TDilec* dil = nullptr;
    TPorost* por = nullptr;
    TPorostniSkupina* psk = nullptr;
    TEtaz* etaz = nullptr;
    TDrevina* sm = nullptr;
    TDrevina* bk = nullptr;

    // Every level follows the same order: NovyPrvek adds the child and makes it current, the plain
    // accessor fetches that current child, and the setter then fills its key property. The element
    // name and the key property are separate, so both steps are needed.
    Strom() {
        lhc->LHC_KOD = 123;
        lhc->OddeleniMN()->NovyPrvek("12");
        odd = lhc->Oddeleni();
        odd->SetODD(12);
        odd->DilecMN()->NovyPrvek("a");
        dil = odd->Dilec();
        dil->SetDIL("a");
        dil->PorostMN()->NovyPrvek("1");
        por = dil->Porost();
        por->SetPOR("1");
        por->PorostniSkupinaMN()->NovyPrvek("1");
        psk = por->PorostniSkupina();
        psk->SetPSK("1");
        psk->EtazMN()->NovyPrvek("1");
        etaz = psk->Etaz();
        etaz->SetETAZ("1");
        sm = druh("SM", 60);
        bk = druh("BK", 40);
    }
    // Leaves the added species current in the storey. After the constructor that is therefore BK,
    // not SM.
    TDrevina* druh(const std::string& zkratka, std::int32_t zast) {
        etaz->DrevinaMN()->NovyPrvek(zkratka);
        TDrevina* d = etaz->Drevina();
        d->SetDR_ZKR(zkratka);
        d->ZAST = zast;
        return d;
    }
};

// --- Levels, sets and navigation ----------------------------------------------------------------

TEST_F(PlanTree, SetsAreCreatedOnDemandAsNamedMembers) {
    TEtazMoje etaz;
    EXPECT_EQ(etaz.Drevina(), nullptr);  // the species set exists from the constructor
    // The count is taken after the species accessor has run, so the only growth measured below
    // comes from the afforestation set.
    const std::size_t pred = etaz.MemberCount();
    TZalesneniMN* zal = etaz.ZalesneniMN();
    EXPECT_EQ(etaz.MemberCount(), pred + 1);
    EXPECT_EQ(zal->GetName(), "ZalesneniMN");
    EXPECT_EQ(etaz.ZalesneniMN(), zal);
    EXPECT_EQ(zal->PredponaName, "ZAL");

    // A set freed through the element is not handed out again.
    etaz.FreeElement(zal);
    // From here zal points to a freed object and must not be used, not even through the owner.
    EXPECT_EQ(etaz.MemberCount(), pred);
    TZalesneniMN* nova = etaz.ZalesneniMN();
    ASSERT_NE(nova, nullptr);
    EXPECT_EQ(etaz.MemberCount(), pred + 1);
    // Position is checked instead of comparing nova with zal, because the allocator may hand out
    // the same address again.
    EXPECT_EQ(etaz.IndexOf(nova), static_cast<int>(pred));
    etaz.FreeElement(etaz.DrevinaMN());
    // The KdyzJe accessor only looks. Calling DrevinaMN() here would create a fresh set and hide
    // the result.
    EXPECT_EQ(etaz.DrevinaMNKdyzJe(), nullptr);
}

TEST_F(PlanTree, VzdyWalkersCreateOneChainAndFindItAgain) {
    TLHCMoje lhc;
    TDrevina* dr = lhc.AktualniDrevinaVzdy();
    ASSERT_NE(dr, nullptr);
    EXPECT_EQ(dr->GetName(), "DREV Vzdy");
    EXPECT_EQ(lhc.AktualniOddeleniVzdy()->GetName(), "ODD Vzdy");
    EXPECT_EQ(lhc.AktualniDilecVzdy()->GetName(), "DIL Vzdy");
    EXPECT_EQ(lhc.AktualniPorostVzdy()->GetName(), "POR Vzdy");
    // The spelling differs by level: compartment, sub-compartment, stand and species use "Vzdy",
    // while group and storey use "vzdy". The names are compared exactly.
    EXPECT_EQ(lhc.AktualniPorostniSkupinaVzdy()->GetName(), "SKUP vzdy");
    EXPECT_EQ(lhc.AktualniEtazVzdy()->GetName(), "ETAZ vzdy");
    // The second walk must return the same pointer, and the counts of one below confirm that
    // repeated walks did not add siblings.
    EXPECT_EQ(lhc.AktualniDrevinaVzdy(), dr);
    EXPECT_EQ(lhc.AktualniEtazVzdy()->DrevinaMN()->MemberCount(), 1u);
    EXPECT_EQ(lhc.OddeleniMN()->MemberCount(), 1u);
    // The storey's walker gives the same storey as the species' owner.
    EXPECT_EQ(dr->OwnerEtaz(), lhc.AktualniEtazVzdy());
}

TEST_F(PlanTree, KdyzJeWalkersStopAtAnEmptyLevelAndTakeTheLastMember) {
    TLHCMoje lhc;
    EXPECT_EQ(lhc.AktualniDrevinaKdyzJe(), nullptr);
    // The walk above returned null without creating a compartment, which is what separates the
    // KdyzJe walkers from the Vzdy ones.
    EXPECT_EQ(lhc.OddeleniMN()->MemberCount(), 0u);
    Strom s;
    TEtazMN* etaze = s.psk->EtazMN();
    etaze->NovyPrvek("2");
    // With no current storey the walker has to choose by itself. There are two storeys, so taking
    // the last (index 1, counted from zero) can be told apart from taking the first.
    etaze->SetAktualniPrvek(nullptr);
    TEtaz* posledni = s.psk->EtazDlePoradi(1);
    EXPECT_EQ(s.lhc->AktualniEtazKdyzJe(), posledni);
    EXPECT_EQ(etaze->Etaz(), posledni);
}

TEST_F(PlanTree, TheUnitKeepsOneCompartment) {
    Strom s;
    TOddeleniMN* mn = s.lhc->OddeleniMN();
    // The set already holds 12. Adding 13 leaves one member, now named "ODD 13", so the test asks
    // the set again and does not rely on s.odd.
    mn->NovyPrvek("13");
    EXPECT_EQ(mn->MemberCount(), 1u);
    EXPECT_EQ(mn->Oddeleni()->GetName(), "ODD 13");
}

TEST_F(PlanTree, StoreyAndGroupLabelsAreNormalised) {
    TPorostniSkupinaMoje psk;
    psk.EtazMN()->NovyPrvek("1");
    TEtaz* e = psk.Etaz();
    // Clearing the current storey first means the next check can pass only if the lookup by label
    // really finds it.
    psk.EtazMN()->SetAktualniPrvek(nullptr);
    psk.EtazMN()->SetJmenoAktualnihoPrvku(" 1");
    EXPECT_EQ(psk.Etaz(), e);
    psk.EtazMN()->SetJmenoAktualnihoPrvku("1 ");
    EXPECT_EQ(psk.Etaz(), e);
    // The label is a number padded to two places plus one place for a letter, so "1", " 1" and "1
    // " all become " 1 ". The second blank in the name comes from that padding.
    EXPECT_EQ(e->GetName(), "ETAZ  1 ");

    TPorostMoje por;
    // Each part around the slash is padded on its own: "1a" becomes " 1a" and "2" becomes " 2 ".
    por.PorostniSkupinaMN()->NovyPrvek("1a/2");
    EXPECT_EQ(por.PorostniSkupina()->GetName(), "SKUP  1a/ 2 ");
}

TEST_F(PlanTree, OrganisationalLevelsAreAlwaysNew) {
    TPorostMoje por;
    // Adding the same label twice gives two members, so a name is not a unique key in this set.
    por.Org_UrovenMN()->NovyPrvek("5");
    por.Org_UrovenMN()->NovyPrvek("5");
    ASSERT_EQ(por.Org_UrovenMN()->MemberCount(), 2u);
    EXPECT_EQ(por.Org_UrovenMN()->Member(1)->GetName(), "ORGU 5");
}

TEST_F(PlanTree, DilecJmenemKeepsTheCurrentSubCompartment) {
    Strom s;
    // Adding b makes it current, so the lookup of a below has a different current element to
    // preserve.
    s.odd->DilecMN()->NovyPrvek("b");
    TDilec* b = s.odd->Dilec();
    EXPECT_EQ(s.odd->DilecJmenem("a"), s.dil);
    EXPECT_EQ(s.odd->Dilec(), b);
    EXPECT_EQ(s.odd->DilecJmenem("zz"), nullptr);
    EXPECT_EQ(s.odd->Dilec(), b);
    // Having no current element is also a state to preserve: the lookup finds a but must not make
    // it current.
    s.odd->DilecMN()->SetAktualniPrvek(nullptr);
    EXPECT_EQ(s.odd->DilecJmenem("a"), s.dil);
    EXPECT_EQ(s.odd->Dilec(), nullptr);
}

TEST_F(PlanTree, AfterLoadPositioningFillsEmptyParts) {
    TOddeleniMoje odd;
    // On an empty compartment, positioning creates a sub-compartment and a stand, both labelled
    // "-", so the levels down to the stand are filled.
    odd.NastavAktualniNaPrvni();
    ASSERT_EQ(odd.DilecMN()->MemberCount(), 1u);
    EXPECT_EQ(odd.Dilec()->GetDIL(), "-");
    ASSERT_EQ(odd.Dilec()->PorostMN()->MemberCount(), 1u);
    EXPECT_EQ(odd.Dilec()->Porost()->GetPOR(), "-");

    Strom s;
    // This sub-compartment is current and has no stand. Positioning must move back to the first
    // one, a, and still give b its "-" stand.
    s.odd->DilecMN()->NovyPrvek("b");
    s.por->PorostniSkupinaMN()->SetAktualniPrvek(nullptr);
    s.odd->NastavAktualniNaPrvni();
    EXPECT_EQ(s.odd->Dilec(), s.dil);
    EXPECT_EQ(s.psk->OwnerPorost()->PorostniSkupina(), s.psk);
    // Index 1 is b, which shows that sub-compartments other than the current one are filled too.
    EXPECT_EQ(s.odd->DilecDlePoradi(1)->Porost()->GetPOR(), "-");
}

TEST_F(PlanTree, FullLabels) {
    Strom s;
    EXPECT_EQ(s.dil->CeleOznaceni(), "ODD 12a");
    EXPECT_EQ(s.dil->CeleOznaceniKratce(), "12a");
    EXPECT_EQ(s.psk->CeleOznaceni(), "Porost: ODD 12a1 Skup:  1 ");
    // The short form joins 12, a, 1 and 1 and drops the padding blanks of the group label, which
    // the full form above keeps.
    EXPECT_EQ(s.psk->CeleOznaceniKratce(), "12a11");
    EXPECT_EQ(s.sm->CeleOznaceni(), "Porost: ODD 12a1 Skup:  1  Etáž:  1  Drev: SM ");
    s.por->ZvlStMN()->NovyPrvek("6");
    auto* z = dynamic_cast<TZvlSt*>(s.por->ZvlStMN()->AktualniPrvek());
    z->SetZVL_STATUT("6");
    EXPECT_EQ(z->CeleOznaceni(), "12a1 zvl.st.: 6");
    TZvlSt samotny;
    samotny.SetZVL_STATUT("11");
    // Without an owner the position part is empty, but the blank before "zvl.st." stays.
    EXPECT_EQ(samotny.CeleOznaceni(), " zvl.st.: 11");
    EXPECT_EQ(s.psk->PSKzEtaziProKont1(), " 1");
}

TEST_F(PlanTree, StoreyListsOfAGroup) {
    TPorostniSkupinaMoje psk;
    // The adding order 1, 2, 0 is neither ascending nor descending, so the two lists below give
    // different sequences.
    for (const char* e : {"1", "2", "0"}) {
        psk.EtazMN()->NovyPrvek(e);
        psk.Etaz()->SetETAZ(e);
    }
    // This list runs against the adding order (0, 2, 1) and drops the letter place; the one below
    // runs from the highest label down and keeps all three places.
    EXPECT_EQ(psk.PSKzEtaziProKont1(), " 0/ 2/ 1");
    EXPECT_EQ(psk.PSKzEtazi3(), " 2 / 1 / 0 ");
    TPorostniSkupinaMoje prazdna;
    EXPECT_EQ(prazdna.PSKzEtaziProKont1(), "");
}

// --- Phantoms ----------------------------------------------------------------------------------

TEST_F(PlanTree, WalkersLeaveAStoredCompartmentUnchangedUntilAWrite) {
    TLHCMoje lhc;
    lhc.OddeleniMN()->NovyPrvek("7");
    TOddeleni* odd = lhc.Oddeleni();
    // The compartment must look stored, since a new one would already report itself as changed and
    // the check after the walks would prove nothing.
    jakoNacteny(odd);
    EXPECT_FALSE(odd->BylEditovanNeboNoveVytvorenRekurz());
    TDrevina* dr = lhc.AktualniDrevinaVzdy();
    lhc.AktualniZalesneniVzdy();
    lhc.AktualniBezlesiVzdy();
    // The walks did create elements, but as phantoms, and the recursive change check on the
    // compartment does not count them.
    EXPECT_TRUE(dr->JeFantom());
    EXPECT_TRUE(lhc.AktualniPorostVzdy()->JeFantom());
    EXPECT_FALSE(odd->BylEditovanNeboNoveVytvorenRekurz());

    // Writing one property makes the species real and its owners with it, since a stored species
    // needs a real chain above it. The bezlesi element hangs on the stand beside that path and
    // stays a phantom.
    ASSERT_TRUE(dr->SetPropertyValue("ZAST", "100"));
    EXPECT_FALSE(dr->JeFantom());
    EXPECT_FALSE(lhc.AktualniEtazVzdy()->JeFantom());
    EXPECT_FALSE(lhc.AktualniDilecVzdy()->JeFantom());
    EXPECT_TRUE(lhc.AktualniBezlesiVzdy()->JeFantom());
    EXPECT_TRUE(odd->BylEditovanNeboNoveVytvorenRekurz());
}

// --- Deleted twins -----------------------------------------------------------------------------

TEST_F(PlanTree, RemovedRowsGoToTheTwinOrAreFreed) {
    Strom s;
    // Both the owner and the row must look loaded for the removed row to be kept in the twin.
    jakoNacteny(s.etaz);
    jakoNacteny(s.sm);
    EXPECT_FALSE(s.etaz->MaSmazany());
    EXPECT_EQ(s.etaz->SmazanyDrevinaMNKdyzJe(), nullptr);  // looked for, not made
    OdeberRadek(s.sm);
    EXPECT_TRUE(s.etaz->MaSmazany());
    EXPECT_EQ(s.etaz->SmazanyDrevinaMNKdyzJe(), s.etaz->SmazanyDrevinaMN());
    EXPECT_EQ(s.etaz->SmazanyDrevinaMN()->MemberCount(), 1u);
    EXPECT_EQ(s.etaz->DrevinaMN()->MemberCount(), 1u);
    EXPECT_NE(s.etaz->Drevina(), s.sm);

    // Added since loading (RId -1): freed.
    fw::Weak<TDrevina> bk(s.bk);
    // The weak reference turns null when the species is freed; s.bk itself is stale afterwards.
    OdeberRadek(s.bk);
    EXPECT_EQ(bk.get(), nullptr);
    EXPECT_EQ(s.etaz->SmazanyDrevinaMN()->MemberCount(), 1u);

    // A stored damage row carries RId 0; a new owner frees its rows.
    TDrevina* dr = s.druh("JD", 0);
    jakoNacteny(dr);
    dr->PoskozeniMN()->NovyPrvek("11");
    // Zero counts as stored here; the value for a row added since loading is -1.
    dr->Poskozeni()->RId = 0;
    OdeberRadek(dr->Poskozeni());
    EXPECT_TRUE(dr->MaSmazany());
    TZalesneni* zal = nullptr;
    s.etaz->ZalesneniMN()->NovyPrvek("BO");
    zal = s.etaz->Zalesneni();
    zal->RId = 5;
    // The row has a stored RId of 5, but its owner now carries the mark of a new element, so the
    // row is freed and the twin stays empty.
    s.etaz->Puvodni_oznaceni = std::string(TObecnyLesniPrvek::NovyPrvekZnacka);
    s.etaz->OdeberZalesneni(zal);
    EXPECT_EQ(s.etaz->SmazanyZalesneniMN()->MemberCount(), 0u);
    EXPECT_EQ(s.etaz->ZalesneniMN()->MemberCount(), 0u);
}

TEST_F(PlanTree, AnEmptyTwinCountsAsNoDeletedRows) {
    Strom s;
    // Called only for its effect: it creates the twin set. MaSmazany must then look at the rows,
    // not at whether the set exists.
    s.por->SmazanyPorostniSkupinaMN();
    EXPECT_FALSE(s.por->MaSmazany());
    jakoNacteny(s.por);
    s.por->Kategorie1MN()->NovyPrvek("10");
    jakoNacteny(static_cast<TLesniPrvek*>(s.por->Kategorie1MN()->AktualniPrvek()));
    s.por->OdeberKategorii(s.por->Kategorie1DlePoradi(0));
    EXPECT_TRUE(s.por->MaSmazany());
}

// --- Registration and storage --------------------------------------------------------------------

TEST_F(PlanTree, OnlyTheMojeClassesAreCreatedByName) {
    EXPECT_EQ(FindElementClass("TEtaz"), nullptr);
    EXPECT_EQ(FindElementClass("TLHC"), nullptr);
    TElementClass moje = FindElementClass("TEtazMoje");
    ASSERT_NE(moje, nullptr);
    // The created element belongs to the caller, so the smart pointer takes it over.
    std::unique_ptr<TPersistent> e(moje->create());
    EXPECT_NE(dynamic_cast<TEtaz*>(e.get()), nullptr);
    for (const char* jmeno : {"TDrevina", "TPoskozeni", "TZalesneni", "TPorostniSkupinaMoje", "TZvlSt",
                              "TKategorie1", "TDilecMoje", "TPorostMoje", "TOddeleniMoje", "TLHCMoje", "TBezlesi",
                              "TJinyPozemek", "TOstatni"})
        EXPECT_NE(FindElementClass(jmeno), nullptr) << jmeno;
}

TEST_F(PlanTree, StartUpStateAndTheWithoutBarkSuspension) {
    // Both flags are set opposite to their start values, so the checks below show that registering
    // resets them.
    Stav().ZasobyBezKury = true;
    Stav().PtatSeNaParcialniPlochy = false;
    registerForestModel();
    EXPECT_FALSE(ZasobyBezKury());
    EXPECT_TRUE(Stav().PtatSeNaParcialniPlochy);

    NastavZasobyBezKury(true);
    {
        // The outer suspension remembers true, the inner one false. The switch is turned on inside
        // the inner scope and an exception leaves it, so unwinding restores false; the end of the
        // outer scope restores true.
        PozastaveniBezKury vnejsi;
        EXPECT_FALSE(ZasobyBezKury());
        try {
            PozastaveniBezKury vnitrni;
            NastavZasobyBezKury(true);
            throw std::runtime_error("x");
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(ZasobyBezKury());
    }
    EXPECT_TRUE(ZasobyBezKury());
    // The forest base's table-stock recomputation goes through the same switch.
    Strom s;
    PrepocitejTabulkoveZasoby(s.lhc.get());
    EXPECT_TRUE(ZasobyBezKury());
    NastavZasobyBezKury(false);
}

// Every stored property of the tree, element by element in walk order.
void popis(TElement* e, std::vector<std::string>& out, bool sCleny = true) {
    // The class and name line comes before the properties, so a difference in the tree's shape
    // shows up as well as a difference in values.
    out.push_back(e->ClassName() + " " + e->GetName());
    const fw::ClassInfo& c = e->classInfo();
    for (int i = 0; i < c.propCount(); ++i) {
        const fw::PropInfo& p = c.prop(i);
        // A loaded set's current element is its last member (the set's own rule).
        if (p.neverStored() || !p.readable() || !p.writable() || p.kind() == tkClass ||
            p.name == "JmenoAktualnihoPrvku" || p.name == "JmenoStarehoPrvku")
            continue;
        out.push_back("  " + p.name + "=" + GetPropAsString(e, p));
    }
    // With sCleny false only the element itself is described; the recursion uses the default, so a
    // full walk goes down to the leaves.
    if (auto* ent = dynamic_cast<TEntity*>(e); ent && sCleny)
        for (TElement* m : ent->Members()) popis(m, out);
}

TEST_F(PlanTree, ATreeSurvivesTheModelFileAndTheCopy) {
    Strom s;
    s.psk->SetPlocha(2.5);
    s.psk->Vymera = 2.75;
    s.psk->LT = "5S1";
    s.etaz->ZAKM = 9;
    s.etaz->M_TEZ_PROC = 30;
    s.sm->SetPropertyValue("DR_ZAS_HA", "250");
    s.sm->PoskozeniMN()->NovyPrvek("11");
    s.sm->Poskozeni()->SetPOSKOZ_D(11);
    s.etaz->ZalesneniMN()->NovyPrvek("BK");
    s.etaz->Zalesneni()->SetZAL_DR("BK");
    s.etaz->Zalesneni()->ZAL_P = 0.4;
    // The sequence "@$&" separates lines: after loading, the text reads as "prvni druhy" and the
    // list holds two entries.
    s.por->SetPOR_TEXT_Vse("prvni@$&druhy");
    s.por->BezlesiMN()->NovyPrvek("3");
    s.por->Bezlesi()->SetBZL(3);
    s.por->Kategorie1MN()->NovyPrvek("10");
    s.psk->EVL_KODmn()->NovyPrvek("1");
    s.lhc->LHO = "A";
    // Gives the species a stored identity, so its copy further down differs in exactly the two
    // properties that the comparison leaves out.
    jakoNacteny(s.sm);
    OdeberRadek(s.bk);  // new: freed
    s.etaz->VytvorVlastnosti();

    fptest::TempDir dir;
    fw::SaveModelFile(s.lhc.get(), dir / "strom.vmr");
    std::unique_ptr<TElement> nacteny(fw::LoadModelFile(dir / "strom.vmr"));
    ASSERT_NE(nacteny, nullptr);
    std::vector<std::string> a, b;
    popis(s.lhc.get(), a);
    popis(nacteny.get(), b);
    // The common part is compared before the sizes, so a failure names the first differing line
    // and not just two counts.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) ASSERT_EQ(a[i], b[i]) << i;
    ASSERT_EQ(a.size(), b.size());
    auto* lhc = dynamic_cast<TLHC*>(nacteny.get());
    ASSERT_NE(lhc, nullptr);
    TEtaz* etaz = lhc->AktualniEtazKdyzJe();
    ASSERT_NE(etaz, nullptr);
    EXPECT_EQ(etaz->DrevinaMN()->MemberCount(), 1u);
    // Checks the link from the species back to its set, which the property listing does not cover.
    EXPECT_EQ(etaz->DrevinaMN(), etaz->Drevina()->NadrazenaMnozina());
    EXPECT_EQ(lhc->AktualniPorostKdyzJe()->POR_TEXT_Vse(), "prvni druhy");
    EXPECT_EQ(lhc->AktualniPorostKdyzJe()->POR_TEXT()->GetCount(), 2);
    EXPECT_EQ(scripted_->texts(), std::vector<std::string>{});

    std::unique_ptr<TObecnyLesniPrvek> kopie(s.sm->VytvorKopii());
    std::vector<std::string> c, d;
    // Members are left out: the original has a damage row, and only its own properties are
    // compared here.
    popis(s.sm, c, false);
    popis(kopie.get(), d, false);
    // The copy is new and not stored; the rest is equal.
    ASSERT_EQ(c.size(), d.size());
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (c[i].find("Puvodni_oznaceni") == std::string::npos && c[i].find("RId") == std::string::npos) {
            EXPECT_EQ(c[i], d[i]);
        }
    }
}

// --- Management record --------------------------------------------------------------------------

TEST_F(PlanTree, StoreysTakeTheirManagementRecordRows) {
    Strom s;
    auto* celek = new TRadekLHEvidenceMN();
    s.lhc->AddElement(celek);
    // Adding the set to the unit is not enough; the unit is also told which of its members is the
    // management record.
    s.lhc->NastavLHEvidenceMN(celek);
    auto radek = [&](std::int32_t odd, const char* psk, const char* etaz) {
        auto* r = new TRadekLHEvidence();
        r->ODD = odd;
        r->DIL = "a";
        r->POR = "1";
        r->PSKUlozene = psk;
        r->ETAZUlozene = etaz;
        celek->AddElement(r);
        return r;
    };
    // An empty storey matches any storey of the group, so this row and the next belong to storey
    // 1. The other two differ in group or compartment, which gives the count of 2.
    radek(12, "1", "");
    radek(12, "1", "1");
    radek(12, "2", "");
    radek(11, "1", "");
    celek->SetridPodleProperty("OddDilPorPskEtMinus", true);
    TRadekLHEvidenceMN* vlastni = s.etaz->RadekLHEvidenceMN();
    EXPECT_EQ(vlastni->MemberCount(), 2u);
    EXPECT_EQ(vlastni->AktualniPrvek(), nullptr);
    // The unit's walker returns the storey's own selection, not the whole record held in celek.
    EXPECT_EQ(s.lhc->AktualniRadekLHEvidenceVzdy(), vlastni);
}

TEST_F(PlanTree, BarkBeetleMonths) {
    TRadekLHEvidenceMN mn;
    auto radek = [&](std::int32_t rok, std::int32_t mesic, std::int32_t den, std::int32_t vykon,
                     std::int32_t podvykon, double mnozstvi) {
        auto* r = new TRadekLHEvidence();
        r->Rok = rok;
        r->Mesic = mesic;
        r->Den = den;
        r->Vykon = vykon;
        r->PodVykon = podvykon;
        r->Mnozstvi = mnozstvi;
        mn.AddElement(r);
        return r;
    };
    // An empty record still gives a full table, with a closing state of 0 in December.
    EXPECT_EQ(MesiceKurovce(&mn, 2004)->Mesic(12)->KonecnyStav, 0);
    radek(2003, 5, 1, 700, 0, 10);
    // Activity 111 with sub-activity 5 is a decrease and 700 an increase, so 2003 leaves 10 - 4 =
    // 6, the opening state in month 0 of 2004.
    radek(2003, 6, 1, 111, 5, 4);
    // From day 16 on a row counts to the next month; day 15 in the row below still counts to its
    // own.
    radek(2004, 3, 16, 700, 1, 7.5);   // April, rounded 8
    radek(2004, 3, 15, 111, 5, 2);     // March
    // Day 20 would move the row past the year's end, so it stays in month 12.
    radek(2004, 12, 20, 700, 0, 5);    // December
    radek(2005, 1, 1, 700, 0, 100);    // later: ignored
    TRadekLHEvidence* r = radek(2004, 3, 9, 700, 5, 0);
    // The table is built for 2003 first, then for 2004, to show that nothing carries over from the
    // earlier call.
    TMesicKurovceMN* m = MesiceKurovce(&mn, 2003);
    m = MesiceKurovce(&mn, 2004);
    EXPECT_EQ(m->Mesic(0)->KonecnyStav, 6);
    EXPECT_EQ(m->Mesic(3)->Ubytek, 2);
    EXPECT_EQ(m->Mesic(4)->Prirustek, 8);
    EXPECT_EQ(m->Mesic(3)->KonecnyStav, 4);
    // The state runs on through the year: 6 - 2 = 4 in March, 4 + 8 = 12 in April, 12 + 5 = 17 in
    // December.
    EXPECT_EQ(m->Mesic(12)->KonecnyStav, 17);
    // The code is the activity times 1000 plus the sub-activity: 700 * 1000 + 5.
    EXPECT_EQ(r->Kod(), 700005);
    // The text joins zero-padded numbers: 0700005 for the code, 02004 for the year, 003 for the
    // month and 009 for the day.
    EXPECT_EQ(r->VykPodvykDat(), "070000502004003009");
    EXPECT_EQ(r->Srafa(), "*");
    // Twelve months plus month 0, which holds the opening state.
    EXPECT_EQ(m->MemberCount(), 13u);
    // The name carries no month number, so months are reached by index.
    EXPECT_EQ(m->Mesic(1)->GetName(), "Kurovec ");
}

}  // namespace
