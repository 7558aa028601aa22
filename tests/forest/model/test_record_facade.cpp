// The record facade: the data names against their levels, always and
// guarded reads, phantoms, the readers of their own, conditions on the
// facade, the conditional bulk edit and the query columns.
#include "forest/model/EKolDot.h"

#include "forest/base/ERozhodnuti.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/LesMajetky.h"
#include "forest/base/LesPodminky.h"
#include "forest/model/LHEvidence.h"
#include "forest/model/ModelRegistrace.h"
#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/Framework.h"
#include "framework/T_loader.h"
#include "framework/T_saver.h"
#include "platform/text/text.h"
#include "platform/ui/scripted.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace forest;
namespace ui = platform::ui;
using U = TUrovenPrezentace;

// A facade with test properties: "Pocitej" records the row it is applied
// on, "PridejDrevinu" adds a species to the current storey, "SmazRadek"
// frees the current damage row.
class TPocitajiciPrez : public TLHCPrezCele {
    FP_CLASS(TPocitajiciPrez, TLHCPrezCele)
public:
    using TLHCPrezCele::TLHCPrezCele;
    // Paths are kept as text and not as pointers, because some of the properties below free the
    // very row they have just recorded.
    std::vector<std::string> navstivene;

    static std::string nazev(TElement* e) { return e ? e->GetName() : std::string("-"); }
    // The current row as the sets hold it, without creating anything.
    std::string radek() {
        // Needs a current compartment, sub-compartment and stand. Below the stand the path simply
        // ends at the first level that is missing, so a storey without species gives stand, group
        // and storey.
        TOddeleni* odd = LHC()->Oddeleni();
        TDilec* dil = odd->Dilec();
        TPorost* por = dil->Porost();
        std::string r = nazev(por);
        TPorostniSkupina* psk = por->PorostniSkupina();
        if (psk && por->PorostniSkupinaMN()->MemberCount() > 0) {
            r += "/" + nazev(psk);
            TEtaz* etaz = psk->Etaz();
            if (etaz) {
                r += "/" + nazev(etaz);
                if (TDrevina* dr = etaz->Drevina()) {
                    r += "/" + nazev(dr);
                    if (TPoskozeni* p = dr->Poskozeni()) r += "/" + nazev(p);
                }
            }
        }
        return r;
    }
};

// The properties are write-only and ignore the value: the write itself is the signal that the bulk
// edit has reached a row. Each records the row before it changes anything, since afterwards the
// row may be gone.
FP_DEFINE_CLASS(TPocitajiciPrez,
    fw::wo<[](TPocitajiciPrez& f, bool) { f.navstivene.push_back(f.radek()); }>("Pocitej").notStored(),
    fw::wo<[](TPocitajiciPrez& f, bool) {
        f.navstivene.push_back(f.radek());
        TEtaz* etaz = f.LHC()->AktualniEtazKdyzJe();
        // Lengthens the very set that the bulk edit is walking through at that moment.
        etaz->DrevinaMN()->NovyPrvekVzdy("JD");
    }>("PridejDrevinu").notStored(),
    fw::wo<[](TPocitajiciPrez& f, bool) {
        f.navstivene.push_back(f.radek());
        TDrevina* dr = f.LHC()->AktualniDrevinaKdyzJe();
        // The species may be missing on the branch and the damage row may be missing under the
        // species; in both cases only the visit is recorded.
        if (TPoskozeni* p = dr ? dr->Poskozeni() : nullptr) dr->PoskozeniMN()->FreeElement(p);
    }>("SmazRadek").notStored(),
    fw::wo<[](TPocitajiciPrez& f, bool) {
        f.navstivene.push_back(f.radek());
        TDilec* dil = f.LHC()->AktualniDilecKdyzJe();
        // Frees the stand while the walk is still inside its groups, storeys and species, the
        // hardest case for pointers held by the walk.
        dil->PorostMN()->FreeElement(dil->Porost());
    }>("SmazPorost").notStored())

namespace {

// Shared ground of the facade tests: registered classes, a scripted user interface and, after each
// test, the model's default state.
class RecordFacade : public testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        scripted_ = ui::installScripted();
    }
    void TearDown() override {
        // The facade's switches belong to the whole model and not to one object, so a test that
        // changes them would otherwise influence the ones that follow.
        VychoziStavModelu();
        ui::installBackend(nullptr);
    }
    std::shared_ptr<ui::ScriptedBackend> scripted_;
};

// Gives a row the marks of one read from storage. Without them the tree built by a test would
// itself count as newly created, and a check that reading stores nothing could not succeed. All
// rows share the id 1, so nothing here may rely on unique ids.
void jakoNacteny(TObecnyLesniPrvek* p) {
    p->Puvodni_oznaceni = "x";
    p->RId = 1;
}

// unit / compartment 7 / sub-compartment A / stand 1 / group 2 / storey 1 / SM 60, BK 40
struct Strom {
    // Owns the whole tree; the raw pointers below only look into it and stay null until their step
    // has run.
    std::unique_ptr<TLHC> lhc = std::make_unique<TLHCMoje>();
    TOddeleni* odd = nullptr;
    TDilec* dil = nullptr;
    TPorost* por = nullptr;
    TPorostniSkupina* psk = nullptr;
    TEtaz* etaz = nullptr;
    TDrevina* sm = nullptr;
    TDrevina* bk = nullptr;
    // Declared after the unit because it is initialised from it; members are destroyed in reverse
    // order, so the facade also goes before the unit it points to.
    TLHCPrezCele prez{lhc.get()};

    // Prazdny stops at the sub-compartment, with no stand at all. Uplny goes on to the storey with
    // two species.
    enum Tvar { Prazdny, Uplny };
    explicit Strom(Tvar tvar = Prazdny, std::int32_t cislo = 7) {
        lhc->OddeleniMN()->NovyPrvek(std::to_string(cislo));
        odd = lhc->Oddeleni();
        odd->SetODD(cislo);
        jakoNacteny(odd);
        odd->DilecMN()->NovyPrvek("A");
        dil = odd->Dilec();
        dil->SetDIL("A");
        jakoNacteny(dil);
        // The order is fixed: each step builds on the pointer that the one before it has set.
        if (tvar == Uplny) porost().skupina().etazSDrevinami();
    }
    // Like the next two steps, it adds the row, fetches it as the current one, labels it and marks
    // it as loaded. It returns the tree itself so that a test can chain just the levels it needs.
    Strom& porost() {
        dil->PorostMN()->NovyPrvek("1");
        por = dil->Porost();
        por->SetPOR("1");
        jakoNacteny(por);
        return *this;
    }
    Strom& skupina() {
        por->PorostniSkupinaMN()->NovyPrvek("2");
        psk = por->PorostniSkupina();
        psk->SetPSK("2");
        jakoNacteny(psk);
        return *this;
    }
    Strom& etazSDrevinami() {
        psk->EtazMN()->NovyPrvek("1");
        etaz = psk->Etaz();
        etaz->SetETAZ("1");
        etaz->VEK = 60;
        jakoNacteny(etaz);
        // BK is added last and so is the current species of a fresh tree. Tests that are about SM
        // have to make it current themselves.
        sm = druh("SM", 60);
        bk = druh("BK", 40);
        return *this;
    }
    // Needs the storey. Through NovyPrvekVzdy the same abbreviation can be added more than once.
    TDrevina* druh(const std::string& zkratka, std::int32_t zast) {
        etaz->DrevinaMN()->NovyPrvekVzdy(zkratka);
        TDrevina* d = etaz->Drevina();
        d->SetDR_ZKR(zkratka);
        d->ZAST = zast;
        jakoNacteny(d);
        return d;
    }
    // The extent is a percentage of the species, not of the storey; the test of the damage share
    // multiplies it by ZAST.
    TPoskozeni* poskozeni(TDrevina* d, std::int32_t druh, std::int32_t rozsah) {
        d->PoskozeniMN()->NovyPrvekVzdy(std::to_string(druh));
        TPoskozeni* p = d->Poskozeni();
        p->SetPOSKOZ_D(druh);
        p->POSKOZ_R = rozsah;
        return p;
    }
    std::string cti(std::string_view jmeno) { return prez.GetPropertyValue(jmeno); }
    bool pis(std::string_view jmeno, std::string_view hodnota) { return prez.SetPropertyValue(jmeno, hodnota); }
};

std::string text(std::string_view s) { return std::string(s); }

// Every data name with the property of its level it presents (empty for
// the readers of their own).
struct Jmeno {
    std::string jmeno;
    // Null for readers that have no single property behind them. Their two property names are then
    // empty as well and there is nothing to compare.
    const fw::ClassInfo* trida;
    std::string cteni, zapisDo;
    bool zapis;
};
// Unfolds the facade's vocabulary into single names. Most rows stand for one name, but a Majetek
// row stands for the whole list of owner items and a Kurovec row for a numbered series.
std::vector<Jmeno> vsechnaJmena() {
    std::vector<Jmeno> v;
    for (const TPolozkaPrezentace& r : SlovnikPrezentace()) {
        using Druh = TPolozkaPrezentace::Druh;
        switch (r.druh) {
        case Druh::Vlastnost: {
            // An empty read name means that the level's property is called the same as the
            // facade's. An empty write target in turn means that writing goes to the property that
            // is read.
            const std::string cteni = text(r.cteni.empty() ? r.jmeno : r.cteni);
            v.push_back({text(r.jmeno), &TridaUrovne(r.uroven), cteni,
                         r.zapisDo.empty() ? cteni : text(r.zapisDo), r.zapis});
            break;
        }
        case Druh::Zvlastni: v.push_back({text(r.jmeno), nullptr, {}, {}, r.zapis}); break;
        case Druh::Majetek:
            for (const TMajetekPrezentace& m : MajetkovePolozky())
                v.push_back({text(m.jmeno), &Tmajetky::staticClass(),
                             text(m.vlastnostMajetku.empty() ? m.jmeno : m.vlastnostMajetku), {}, false});
            break;
        case Druh::Kurovec:
            // The opening state has the number 0 and no increase or decrease beside it. With
            // twelve times three more names this row yields 37.
            v.push_back({"KonStavKurovce0", nullptr, {}, {}, false});
            for (int n = 1; n <= 12; ++n)
                for (const char* k : {"PrirustekKurovce", "UbytekKurovce", "KonStavKurovce"})
                    v.push_back({k + std::to_string(n), nullptr, {}, {}, false});
            break;
        }
    }
    return v;
}

}  // namespace

// --- The vocabulary ---------------------------------------------------------------------------

TEST_F(RecordFacade, EveryNamePresentsAPropertyOfItsLevelWithItsType) {
    const std::vector<Jmeno> jmena = vsechnaJmena();
    // Fixed totals, so that a name added or dropped by accident is noticed. Whoever extends the
    // vocabulary on purpose changes them too.
    EXPECT_EQ(jmena.size(), 395u);
    EXPECT_EQ(MajetkovePolozky().size(), 54u);
    std::set<std::string> ruzna;
    const fw::ClassInfo& prez = TLHCPrezCele::staticClass();
    for (const Jmeno& j : jmena) {
        SCOPED_TRACE(j.jmeno);
        // The second part of the insert result is false for a name that is already in the set,
        // which shows a name presented twice.
        EXPECT_TRUE(ruzna.insert(j.jmeno).second) << "twice";
        const fw::PropInfo* p = prez.findProp(j.jmeno);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->writable(), j.zapis);
        EXPECT_TRUE(p->readable());
        // The facade only presents data that its levels hold, so none of its names may be stored
        // on their own.
        EXPECT_TRUE(p->neverStored());
        if (!j.trida) continue;
        const fw::PropInfo* q = j.trida->findProp(j.cteni);
        ASSERT_NE(q, nullptr) << j.trida->name();
        EXPECT_TRUE(q->readable());
        // Compares the type descriptions themselves, not their names, so both properties must
        // share one and the same description.
        EXPECT_EQ(p->type, q->type);
        if (j.zapis) {
            const fw::PropInfo* z = j.trida->findProp(j.zapisDo);
            ASSERT_NE(z, nullptr);
            EXPECT_TRUE(z->writable());
        }
    }
}

TEST_F(RecordFacade, ReadingEveryNameOverEmptyLevelsStoresNothing) {
    Strom s;
    // The answers are thrown away; only what the reads leave behind in the tree matters here.
    for (const Jmeno& j : vsechnaJmena()) s.cti(j.jmeno);
    for (const char* bar : {"MAJ_KOD_BAR", "HOSP_ZP_BAR", "ETAZ_PS_BAR", "ZAST_BAR", "BON_A_BAR"}) s.cti(bar);
    // The walks created the levels down to the storey as phantoms, the
    // species for the one unguarded species reader (StihlKoef), no damage or
    // afforestation row (their readers are guarded), and a phantom
    // management-record row.
    TEtaz* etaz = s.lhc->AktualniEtazKdyzJe();
    ASSERT_NE(etaz, nullptr);
    EXPECT_TRUE(etaz->JeFantom());
    ASSERT_EQ(etaz->DrevinaMN()->MemberCount(), 1u);
    EXPECT_TRUE(etaz->Drevina()->JeFantom());
    EXPECT_EQ(etaz->Drevina()->PoskozeniMN()->MemberCount(), 0u);
    EXPECT_EQ(etaz->ZalesneniMN()->MemberCount(), 0u);
    ASSERT_EQ(etaz->RadekLHEvidenceMN()->MemberCount(), 1u);
    EXPECT_TRUE(static_cast<TObecnyLesniPrvek*>(etaz->RadekLHEvidenceMN()->Member(0))->JeFantom());
    // This is the real point: phantoms count neither as edited nor as new, so looking at empty
    // levels does not make the compartment appear changed.
    EXPECT_FALSE(s.odd->BylEditovanNeboNoveVytvorenRekurz());
    EXPECT_FALSE(s.dil->GetBylEditovan());
}

// --- Levels ----------------------------------------------------------------------------------

TEST_F(RecordFacade, ReadingPorCreatesOneVzdyStandThatTheNextReadFinds) {
    Strom s;
    // POR presents the stand's POR, which a phantom does not hold: its
    // label is only in its name.
    EXPECT_EQ(s.cti("POR"), "");
    ASSERT_EQ(s.dil->PorostMN()->MemberCount(), 1u);
    TPorost* vzdy = s.dil->Porost();
    EXPECT_EQ(vzdy->GetName(), "POR Vzdy");
    EXPECT_EQ(s.dil->PorostMN()->GetJmenoAktualnihoPrvku(), "Vzdy");
    // The second read has to find the phantom through its name "Vzdy". If it did not, every
    // refresh of a form would add another stand.
    EXPECT_EQ(s.cti("POR"), "");
    EXPECT_EQ(s.dil->PorostMN()->MemberCount(), 1u);
    EXPECT_EQ(s.dil->Porost(), vzdy);
    EXPECT_TRUE(vzdy->JeFantom());
    EXPECT_FALSE(s.odd->BylEditovanNeboNoveVytvorenRekurz());
    // A write makes the row data, without marking it edited.
    EXPECT_TRUE(s.pis("PAS_OHR", "a"));
    EXPECT_FALSE(vzdy->JeFantom());
    EXPECT_FALSE(vzdy->GetBylEditovan());
    // The stand is not edited, but it is now a real row without the marks of a loaded one, so the
    // compartment reports something new below it.
    EXPECT_TRUE(s.odd->BylEditovanNeboNoveVytvorenRekurz());
}

TEST_F(RecordFacade, SpeciesWriteWithoutCurrentSpeciesCreatesVzdyBesideTheOthers) {
    Strom s(Strom::Uplny);
    s.etaz->DrevinaMN()->SetAktualniPrvek(nullptr);
    // Without a current species there are three ways, shown one after the other: this accessor
    // takes the first existing species, a write through the facade makes a new row "Vzdy", and a
    // guarded read takes the last species.
    EXPECT_EQ(s.lhc->AktualniDrevinaVzdyN(), s.sm);

    s.etaz->DrevinaMN()->SetAktualniPrvek(nullptr);
    EXPECT_TRUE(s.pis("ZAST", "30"));
    ASSERT_EQ(s.etaz->DrevinaMN()->MemberCount(), 3u);
    TDrevina* vzdy = s.etaz->Drevina();
    EXPECT_EQ(vzdy->GetName(), "DREV Vzdy");
    EXPECT_EQ(vzdy->ZAST, 30);
    EXPECT_EQ(s.sm->ZAST, 60);

    // A guarded reader makes the last species current and creates nothing.
    s.etaz->DrevinaMN()->SetAktualniPrvek(nullptr);
    // The last species is the row just made, hence its 30 and not the 60 or 40 of the others.
    EXPECT_EQ(s.cti("ZAST"), "30");
    EXPECT_EQ(s.etaz->Drevina(), vzdy);
    EXPECT_EQ(s.etaz->DrevinaMN()->MemberCount(), 3u);
}

TEST_F(RecordFacade, GuardedReadersOfAStoreyWithoutSpecies) {
    Strom s;
    s.porost().skupina();
    s.psk->EtazMN()->NovyPrvek("1");
    s.etaz = s.psk->Etaz();
    // Without a species the guarded readers answer fixed empty values: three spaces for the
    // abbreviation, "0" for numbers and True for the conifer question. The count below confirms
    // that no row was made for them.
    EXPECT_EQ(s.cti("DR_ZKR"), "   ");
    EXPECT_EQ(s.cti("ZAST"), "0");
    EXPECT_EQ(s.cti("Jehlicnaty"), "True");
    EXPECT_EQ(s.cti("Jehlicnaty_ZAL"), "True");
    EXPECT_EQ(s.cti("POSKOZ_D"), "0");
    EXPECT_EQ(s.cti("POSKOZ_RZaEtaz"), "0");
    EXPECT_EQ(s.cti("ZAL_DR"), "");
    EXPECT_EQ(s.cti("ZAST_BAR"), "0");
    EXPECT_EQ(s.etaz->DrevinaMN()->MemberCount(), 0u);
    // StihlKoef is read by the always form: it creates the species.
    s.cti("StihlKoef");
    EXPECT_EQ(s.etaz->DrevinaMN()->MemberCount(), 1u);
    // Removes the species made by the always form, so that the write below again starts from a
    // storey without any.
    s.etaz->DrevinaMN()->FreeAll();

    EXPECT_TRUE(s.pis("ZAST", "25"));
    ASSERT_EQ(s.etaz->DrevinaMN()->MemberCount(), 1u);
    EXPECT_EQ(s.etaz->Drevina()->GetName(), "DREV Vzdy");
    EXPECT_EQ(s.etaz->Drevina()->ZAST, 25);
    EXPECT_FALSE(s.etaz->Drevina()->JeFantom());
}

TEST_F(RecordFacade, PosledniDrevina) {
    Strom s;
    s.porost().skupina();
    // No storey: 0, and none is created.
    EXPECT_EQ(s.cti("PosledniDrevina"), "0");
    EXPECT_EQ(s.psk->EtazMN()->MemberCount(), 0u);
    s.psk->EtazMN()->NovyPrvek("1");
    s.etaz = s.psk->Etaz();
    EXPECT_EQ(s.cti("PosledniDrevina"), "0");
    s.druh("SM", 100);
    EXPECT_EQ(s.cti("PosledniDrevina"), "1");
    s.etaz->DrevinaMN()->SetAktualniPrvek(nullptr);
    // With no current species the answer is still "1", while an empty storey gave "0".
    EXPECT_EQ(s.cti("PosledniDrevina"), "1");

    // The new species becomes current, so the next step has to go back to the first one
    // explicitly.
    s.druh("BK", 0);
    s.pis("NastavNaPrvniDrevinu", "True");
    EXPECT_EQ(s.etaz->Drevina(), s.etaz->DrevinaDlePoradi(0));
    EXPECT_EQ(s.cti("PosledniDrevina"), "0");
    s.pis("NastavNaDalsiDrevinu", "True");
    EXPECT_EQ(s.cti("DR_ZKR"), "BK");
    EXPECT_EQ(s.cti("PosledniDrevina"), "1");
    // At the end of the set the step does nothing: BK stays current and the position is not lost.
    s.pis("NastavNaDalsiDrevinu", "True");
    EXPECT_EQ(s.cti("DR_ZKR"), "BK");
}

// --- Readers of their own --------------------------------------------------------------------

TEST_F(RecordFacade, OwnerNamePiecesCutAt255Characters) {
    Strom s(Strom::Uplny);
    auto* cisel = new TCiselVamir();
    cisel->SetName("CiselVamir");
    // The unit takes over the register, so it is freed together with the tree.
    s.lhc->AddElement(cisel);
    cisel->MajetkyMN()->NovyPrvek("5");
    auto* majetek = static_cast<Tmajetky*>(cisel->MajetkyMN()->AktualniPrvek());
    majetek->MAJ_KOD_C = "5";
    majetek->MAJ_DRUH_C = "1";
    // The stand's code and kind select the owner row. The stand holds them as numbers and the
    // register as text, so 5 must match "5" and 1 must match "1".
    s.por->MAJ_KOD = 5;
    s.por->MAJ_DRUH = 1;

    // Two-byte letters throughout, so a cut inside a letter would show.
    auto jmeno = [](std::size_t n) {
        // The characters repeat in the pattern two bytes, two bytes, one byte. A shorter name is
        // always the beginning of a longer one, which the next helper relies on.
        std::string t;
        for (std::size_t i = 0; i < n; ++i) t += i % 3 == 0 ? "ř" : i % 3 == 1 ? "á" : "x";
        return t;
    };
    // Characters od to od + n as text, cut at the byte length of the first od characters. For
    // dil(255, 1) the beginning is 85 patterns of 5 bytes, 425 bytes, and what remains is one "ř".
    auto dil = [&](std::size_t od, std::size_t n) { return jmeno(od + n).substr(jmeno(od).size()); };
    struct Pripad {
        std::size_t n;
        std::string prvni, druhy, treti;
    };
    // Lengths on both sides of each limit: 255, 510 and 765 fill one, two and three pieces
    // exactly. At 766 the last character appears in no piece, while the full name still has it.
    const Pripad pripady[] = {
        {255, jmeno(255), "", ""},
        {256, jmeno(255), dil(255, 1), ""},
        {510, jmeno(255), dil(255, 255), ""},
        {511, jmeno(255), dil(255, 255), dil(510, 1)},
        {765, jmeno(255), dil(255, 255), dil(510, 255)},
        {766, jmeno(255), dil(255, 255), dil(510, 255)},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.n);
        majetek->MAJ_NAZ_C = jmeno(p.n);
        EXPECT_EQ(s.cti("MAJ_NAZ"), jmeno(p.n));
        EXPECT_EQ(s.cti("MAJ_NAZ1"), p.prvni);
        EXPECT_EQ(s.cti("MAJ_NAZ2"), p.druhy);
        EXPECT_EQ(s.cti("MAJ_NAZ3"), p.treti);
    }

    // The owner register: the row of the stand's kind and code.
    majetek->JmePrijm_C = "Jan Novák";
    majetek->KOD_C = 17;
    majetek->OLH_C = "204";
    majetek->SetLesniPoz_C(1.23456);
    EXPECT_EQ(s.cti("JmePrijm_C"), "Jan Novák");
    EXPECT_EQ(s.cti("KOD_C"), "17");
    // Here the names differ: ODB_SPR_C presents the register's OLH_C.
    EXPECT_EQ(s.cti("ODB_SPR_C"), "204");
    EXPECT_EQ(s.cti("LesniPoz_C"), GetPropByName(majetek, "LesniPoz_C"));
    // No register row has the code 6, so the readers answer empty values instead of keeping those
    // of the former owner.
    s.por->MAJ_KOD = 6;
    EXPECT_EQ(s.cti("JmePrijm_C"), "");
    EXPECT_EQ(s.cti("KOD_C"), "0");
}

TEST_F(RecordFacade, OddDilPorPskEtMinus) {
    // Group "2" and storey "1" are held as " 2 " and " 1 ": the key is the
    // one the storey's management-record rows carry.
    for (const auto& [cislo, klic] :
         {std::pair{7, "---7A1 2  1 "}, {1234, "1234A1 2  1 "}, {12345, "12345A1 2  1 "}}) {
        Strom s(Strom::Prazdny, cislo);
        s.porost().skupina();
        s.psk->EtazMN()->NovyPrvek("1");
        s.psk->Etaz()->SetETAZ("1");
        EXPECT_EQ(s.cti("OddDilPorPskEtMinus"), klic);
        TRadekLHEvidence r;
        r.ODD = cislo;
        r.DIL = "A";
        r.POR = "1";
        // The record row is given the bare "2" and "1" and still produces the padded key, so both
        // sides meet whichever form was stored.
        r.PSKUlozene = "2";
        r.ETAZUlozene = "1";
        EXPECT_EQ(r.OddDilPorPskEtMinus(), klic);
    }
    // Over empty levels the key reads the phantoms' labels and stores nothing.
    Strom s;
    EXPECT_EQ(s.cti("OddDilPorPskEtMinus"), "---7A" + s.lhc->AktualniPorostVzdy()->GetPOR() +
                                                  s.lhc->AktualniPorostniSkupinaVzdy()->GetPSK() +
                                                  s.lhc->AktualniEtazVzdy()->GetETAZ());
    EXPECT_FALSE(s.odd->BylEditovanNeboNoveVytvorenRekurz());
}

TEST_F(RecordFacade, ExceptionsOfTheSameNameRule) {
    Strom s(Strom::Uplny);
    s.lhc->LHP_OD = "2010";
    s.lhc->LHP_Z_LIC = "L12";
    EXPECT_EQ(s.cti("LHO_OD"), "2010");
    EXPECT_EQ(s.cti("LHO_OD"), s.cti("LHP_OD"));
    EXPECT_EQ(s.cti("LHO_Z_LIC"), "L12");
    EXPECT_FALSE(s.pis("LHP_OD", "2011"));  // unit names are read only

    // One of the names whose target is called differently: OLH is written to OLH_98 of the stand.
    EXPECT_TRUE(s.pis("OLH", "123"));
    EXPECT_EQ(s.por->OLH_98, "123");
    EXPECT_TRUE(s.pis("POR_TEXT_string", "a@$&b"));
    EXPECT_EQ(s.cti("POR_TEXT_string"), s.por->POR_TEXT_Vse());
    EXPECT_TRUE(s.pis("KategorieVcetnePrekryvu", "10/32a"));
    // The slash separates categories, so the one text becomes two rows, and reading joins them
    // again into the same text.
    EXPECT_EQ(s.por->Kategorie1MN()->MemberCount(), 2u);
    EXPECT_EQ(s.cti("KategorieVcetnePrekryvu"), "10/32a");
    EXPECT_TRUE(s.pis("PSK_XML", "3"));
    EXPECT_EQ(s.psk->GetPSK(), s.cti("PSK"));
    EXPECT_EQ(s.cti("PSK_XML"), GetPropByName(s.psk, "PSK_XML"));
    EXPECT_TRUE(s.pis("ZAL_P_ETAZ", "0,5"));
    EXPECT_EQ(s.cti("ZAL_P_ETAZ"), GetPropByName(s.etaz, "ZAL_P"));
    EXPECT_EQ(s.cti("ProcentoTODleObmObn"), s.cti("PROC_HS"));
    EXPECT_EQ(s.cti("MusiBytMZDi"), s.etaz->MusiBytMZD() ? "1" : "0");
    // The group is 3 since the write to PSK_XML above. The stand's label 1 does not appear in this
    // designation.
    EXPECT_EQ(s.cti("PSK_CELEOZNACENI"), "7A3");
    EXPECT_FALSE(s.pis("VEK_neni", "1"));
    EXPECT_FALSE(s.pis("PSK_CELEOZNACENI", "1"));
}

TEST_F(RecordFacade, DamageShareInTheStoreyBelongsToTheFirstSpeciesWithTheCode) {
    Strom s(Strom::Uplny);
    s.poskozeni(s.sm, 3, 50);
    s.poskozeni(s.bk, 3, 25);
    s.poskozeni(s.bk, 4, 100);
    s.etaz->DrevinaMN()->SetAktualniPrvek(s.sm);
    // 0.5 × 0.6 + 0.25 × 0.4
    EXPECT_EQ(s.cti("POSKOZ_RZaEtaz"), "40");
    EXPECT_EQ(s.cti("POSKOZ_D"), "3");
    s.etaz->DrevinaMN()->SetAktualniPrvek(s.bk);
    s.bk->PoskozeniMN()->SetAktualniPrvek(s.bk->PoskozeniMN()->Member(0));
    // BK has code 3 too, but SM comes first and already shows the sum of both. Showing it again
    // would count the damage twice when the rows are added up.
    EXPECT_EQ(s.cti("POSKOZ_RZaEtaz"), "0");
    s.bk->PoskozeniMN()->SetAktualniPrvek(s.bk->PoskozeniMN()->Member(1));
    // Code 4 occurs only at BK, so it is shown there: 1.0 × 0.4 gives 40.
    EXPECT_EQ(s.cti("POSKOZ_RZaEtaz"), "40");
}

TEST_F(RecordFacade, FieldStatesRecordRowsAndAbbreviationList) {
    Strom s(Strom::Uplny);
    s.etaz->DrevinaMN()->SetAktualniPrvek(s.sm);
    // Three answers are told apart: -1 without an attribute list, 5 for a field coloured clAqua,
    // and 0 for a field whose attribute has no such colour.
    EXPECT_EQ(s.cti("ZAST_BAR"), "-1");
    s.sm->VytvorVlastnosti();
    NastavBarvuVlastnosti(s.sm, "ZAST", clAqua);
    EXPECT_EQ(s.cti("ZAST_BAR"), "5");
    EXPECT_EQ(s.cti("DR_ZAS_HA_BAR"), "0");

    // The storey's management-record rows.
    auto* evidence = new TRadekLHEvidenceMN();
    s.lhc->AddElement(evidence);
    // Two steps are needed: AddElement hands the set over to the unit, and this call tells the
    // unit which set to search for its records.
    s.lhc->NastavLHEvidenceMN(evidence);
    auto* r = new TRadekLHEvidence();
    r->ODD = 7;
    r->DIL = "A";
    r->POR = "1";
    r->PSKUlozene = s.psk->GetPSK();
    r->ETAZUlozene = "1";
    r->Rok = 2004;
    r->Plocha = 1.5;
    evidence->AddElement(r);
    EXPECT_EQ(s.cti("Rok_EV"), "2004");
    EXPECT_EQ(s.cti("Plocha_EV"), GetPropByName(r, "Plocha"));
    EXPECT_EQ(s.cti("KonStavKurovce12"), "0");

    // The text shown while no species list has been set.
    EXPECT_EQ(s.cti("ZkrUznDr"), "nil");
    TDrevinaMN radky;
    radky.NovyPrvekVzdy("SM");
    radky.NovyPrvekVzdy("BK");
    radky.NovyPrvekVzdy("SM");
    for (std::size_t i = 0; i < 3; ++i) static_cast<TDrevina*>(radky.Member(i))->SetDR_ZKR(i == 1 ? "BK" : "SM");
    s.prez.NastavZkratkyDrevin(&radky);
    EXPECT_EQ(s.cti("ZkrUznDr"), SpojRuzneZkratky(&radky));
    // The facade only borrows the list. It is taken away here because the local list is destroyed
    // before the tree and its facade.
    s.prez.NastavZkratkyDrevin(nullptr);
}

TEST_F(RecordFacade, UnitWideSwitches) {
    TLHCPrezCele a, b;
    EXPECT_EQ(a.GetPropertyValue("ProvadetDrevinaExit"), "1");
    EXPECT_EQ(a.GetPropertyValue("ZobrazovatPoskozeni"), "0");
    // Written through one facade and read through the other: the switches are shared by all of
    // them.
    a.SetPropertyValue("NastavNeProvadetExitDreviny", "True");
    EXPECT_EQ(b.GetPropertyValue("ProvadetDrevinaExit"), "0");
    // The value False still switches on. Which way the switch goes is decided by the name of the
    // property, and the value written plays no part.
    b.SetPropertyValue("NastavProvadetExitDreviny", "False");
    EXPECT_EQ(a.GetPropertyValue("ProvadetDrevinaExit"), "1");
    a.SetPropertyValue("NastavZobrazovatPoskozeni", "False");
    EXPECT_EQ(TLHCPrezCele::ZobrazovatPoskozeni(), 1);
    EXPECT_EQ(TLHCPrezCele::NabizetZast100(), 0);
    b.SetPropertyValue("NastavNabizetZast100", "False");
    EXPECT_EQ(TLHCPrezCele::NabizetZast100(), 1);
    VychoziStavModelu();
    EXPECT_EQ(TLHCPrezCele::NabizetZast100(), 0);
    EXPECT_EQ(TLHCPrezCele::ZobrazovatPoskozeni(), 0);
    // Without a unit reads answer the empty value and writes do nothing.
    EXPECT_EQ(a.GetPropertyValue("VEK"), "0");
    EXPECT_EQ(a.GetPropertyValue("POR"), "");
    // The write counts as done although there is no unit to take it, so the result alone does not
    // prove that a value was set.
    EXPECT_TRUE(a.SetPropertyValue("VEK", "5"));
}

// --- Conditions --------------------------------------------------------------------------------

TEST_F(RecordFacade, ConditionsReadTheCurrentRow) {
    Strom s(Strom::Uplny);
    s.etaz->DrevinaMN()->SetAktualniPrvek(s.sm);
    EXPECT_TRUE(PodminkaPlatiPro("VEK > 40 AND ZAST > 20", &s.prez));
    s.etaz->DrevinaMN()->SetAktualniPrvek(s.bk);
    // Exactly 20, to show that the comparison is strict. VEK does the same below with 40.
    s.bk->ZAST = 20;
    EXPECT_FALSE(PodminkaPlatiPro("VEK > 40 AND ZAST > 20", &s.prez));
    EXPECT_TRUE(PodminkaPlatiPro("DR_ZKR = 'BK' AND POR = '1'", &s.prez));
    s.etaz->VEK = 40;
    EXPECT_FALSE(PodminkaPlatiPro("VEK > 40", &s.prez));
}

// --- The conditional bulk edit -------------------------------------------------------------------

TEST_F(RecordFacade, BulkEditAppliesAtTheDeepestRowOfEveryBranch) {
    {
        // Two damage rows of the first species, none of the second.
        Strom s(Strom::Uplny);
        s.poskozeni(s.sm, 3, 10);
        s.poskozeni(s.sm, 4, 10);
        TPocitajiciPrez prez(s.lhc.get());
        // Repeated because each run leaves other rows current. The rows visited and their order
        // must not depend on where the last run ended.
        for (int i = 0; i < 3; ++i) {
            prez.navstivene.clear();
            prez.NastavVlastnostDlePodminky("", "Pocitej", "True");
            // SM is visited once for each damage row and not for itself as well. BK has no damage,
            // so there the species is the deepest row.
            EXPECT_EQ(prez.navstivene, (std::vector<std::string>{"POR 1/SKUP  2 /ETAZ  1 /DREV SM /POSK 3",
                                                                 "POR 1/SKUP  2 /ETAZ  1 /DREV SM /POSK 4",
                                                                 "POR 1/SKUP  2 /ETAZ  1 /DREV BK "}));
        }
    }
    {
        // A stand without groups with two non-stocked-land rows.
        Strom s;
        s.porost();
        for (int bzl : {3, 4}) {
            s.por->BezlesiMN()->NovyPrvek(std::to_string(bzl));
            s.por->Bezlesi()->SetBZL(bzl);
        }
        TPocitajiciPrez prez(s.lhc.get());
        for (int i = 0; i < 3; ++i) {
            prez.navstivene.clear();
            prez.NastavVlastnostDlePodminky("VZDY", "Pocitej", "True");
            // The stand itself and its two land rows. The condition "VZDY" holds everywhere, just
            // like an empty one.
            EXPECT_EQ(prez.navstivene.size(), 3u);
            EXPECT_EQ(s.por->Bezlesi()->GetBZL(), 4);
        }
    }
}

TEST_F(RecordFacade, BulkEditSetsTheNamedPropertyWhereTheConditionHolds) {
    Strom s(Strom::Uplny);
    s.psk->EtazMN()->NovyPrvek("2");
    TEtaz* druha = s.psk->Etaz();
    druha->SetETAZ("2");
    druha->VEK = 30;
    s.etaz->VEK = 80;
    s.bk->ZAST = 15;

    // The property name is found regardless of case. Of the three branches only SM fits, with 80
    // and 60; BK has 15, and the second storey is only 30 and has no species.
    s.prez.NastavVlastnostDlePodminky("VEK > 40 AND ZAST > 20", "dr_kval", "B");
    EXPECT_EQ(s.sm->DR_KVAL, "B");
    EXPECT_EQ(s.bk->DR_KVAL, "");
    EXPECT_FALSE(s.sm->GetBylEditovan());
    // The storey without species: ZAST is guarded, so nothing was created;
    // neither are the damage sets the species rows lack.
    EXPECT_EQ(druha->DrevinaMN()->MemberCount(), 0u);
    EXPECT_EQ(s.bk->PoskozeniMNKdyzJe(), nullptr);
    EXPECT_EQ(s.por->BezlesiMNKdyzJe(), nullptr);
    // Current rows stay on the last visited.
    EXPECT_EQ(s.psk->Etaz(), druha);

    s.prez.NastavVlastnostDlePodminky(" ", "vek", "12");
    EXPECT_EQ(s.etaz->VEK, 12);
    EXPECT_EQ(druha->VEK, 12);
    // The value is still written where the condition holds, and a text that is not a number
    // arrives as 0.
    s.prez.NastavVlastnostDlePodminky("VEK = 12", "VEK", "x");  // an integer that does not parse
    EXPECT_EQ(s.etaz->VEK, 0);

    // A condition naming a species reader is not read at the storey without
    // species (the species level is not on its branch), so no species row is
    // created there.
    s.prez.NastavVlastnostDlePodminky("StihlKoef > -1", "VEK", "13");
    EXPECT_EQ(druha->DrevinaMN()->MemberCount(), 0u);
    EXPECT_EQ(druha->VEK, 0);
    EXPECT_EQ(s.etaz->VEK, 13);
    // Back to 0, so that the check after the faulty condition can tell whether 77 was written.
    s.etaz->VEK = 0;

    // A condition that does not compile holds nowhere and is reported once.
    scripted_->clearShown();
    s.prez.NastavVlastnostDlePodminky("VEK >", "VEK", "77");
    // The same text a second time, to show that the report is not repeated for it.
    s.prez.NastavVlastnostDlePodminky("VEK >", "VEK", "77");
    EXPECT_EQ(s.etaz->VEK, 0);
    EXPECT_EQ(scripted_->shown().size(), 1u);

    // Without a unit or a current compartment nothing happens.
    TLHCPrezCele bez;
    bez.NastavVlastnostDlePodminky("", "VEK", "5");
    // A unit without compartments: the walk has nowhere to start and must not create a compartment
    // to get one.
    TLHCMoje prazdna;
    TLHCPrezCele nad(&prazdna);
    nad.NastavVlastnostDlePodminky("", "VEK", "5");
    EXPECT_EQ(prazdna.OddeleniMN()->MemberCount(), 0u);
}

TEST_F(RecordFacade, BulkEditSetsANameOnlyWhereItsLevelIsOnTheTestedBranch) {
    // A stand with a storey, a non-stocked-land row; a second stand without
    // groups.
    Strom s(Strom::Uplny);
    s.por->BezlesiMN()->NovyPrvek("3");
    s.por->Bezlesi()->SetBZL(3);
    s.por->Bezlesi()->BZL_VYUZ = "X";
    s.etaz->VEK = 60;
    s.dil->PorostMN()->NovyPrvek("2");
    TPorost* holy = s.dil->Porost();
    holy->SetPOR("2");

    // The condition speaks of the land row: neither its test nor those of the
    // species rows touch the storey.
    s.prez.NastavVlastnostDlePodminky("BZL_VYUZ = 'X'", "VEK", "99");
    EXPECT_EQ(s.etaz->VEK, 60);
    // A name of the stand, above the land row, is set there.
    s.prez.NastavVlastnostDlePodminky("BZL_VYUZ = 'X'", "LES_OBL", "7");
    // Trimmed before comparing, so the check does not depend on how the field pads its value.
    EXPECT_EQ(platform::text::trim(s.por->LES_OBL), "7");
    // The stand without groups gets no group made for a group value.
    s.prez.NastavVlastnostDlePodminky("POR = '2'", "PSK_TEXT", "t");
    // The set may be missing altogether or exist without rows; either way no group was made.
    EXPECT_EQ(holy->PorostniSkupinaMNKdyzJe() ? holy->PorostniSkupinaMNKdyzJe()->MemberCount() : 0u, 0u);
    EXPECT_EQ(s.psk->PSK_TEXT, "");
    // On the species rows the storey is on the branch.
    s.prez.NastavVlastnostDlePodminky("DR_ZKR = 'SM'", "VEK", "70");
    EXPECT_EQ(s.etaz->VEK, 70);
}

TEST_F(RecordFacade, BulkEditSkipsRowsAddedAndStopsAtRowsRemoved) {
    Strom s(Strom::Uplny);
    TPocitajiciPrez prez(s.lhc.get());
    prez.NastavVlastnostDlePodminky("", "PridejDrevinu", "True");
    EXPECT_EQ(prez.navstivene.size(), 2u);
    // Two visits added one species each. The new rows were not visited, otherwise every visit
    // would add another and the walk would not end.
    EXPECT_EQ(s.etaz->DrevinaMN()->MemberCount(), 4u);

    Strom t(Strom::Uplny);
    for (int d : {1, 2, 3}) t.poskozeni(t.sm, d, 10);
    TPocitajiciPrez mazani(t.lhc.get());
    mazani.NastavVlastnostDlePodminky("", "SmazRadek", "True");
    // Rows 0 and 1 remain in the count after the first removal; the walk
    // stops at the shortened set's end, then goes on with BK.
    EXPECT_EQ(mazani.navstivene.size(), 3u);
    // The first removal takes row 0 of three, the second takes row 1 of the two left, and index 2
    // is then past the end. The row with kind 2 is the one that remains.
    EXPECT_EQ(t.sm->PoskozeniMN()->MemberCount(), 1u);
    EXPECT_EQ(mazani.navstivene.back(), "POR 1/SKUP  2 /ETAZ  1 /DREV BK ");

    // The stand freed under the walk of its species: nothing below it is
    // touched again, and the stand set has ended.
    Strom u(Strom::Uplny);
    u.dil->PorostMN()->NovyPrvek("2");
    TPocitajiciPrez stand(u.lhc.get());
    stand.NastavVlastnostDlePodminky("", "SmazPorost", "True");
    EXPECT_EQ(stand.navstivene.size(), 1u);
    // After the removal the second stand moves to index 0. The walk would go on with index 1,
    // which no longer exists, so that stand is not visited.
    ASSERT_EQ(u.dil->PorostMN()->MemberCount(), 1u);
    EXPECT_EQ(u.dil->PorostDlePoradi(0)->GetName(), "POR 2");
}

// --- Query columns -----------------------------------------------------------------------------

TEST_F(RecordFacade, QueryColumnTexts) {
    TKolonkaDotazu k;
    EXPECT_EQ(k.GetPropertyValue("TypeKind_nazev"), "Unknown");
    EXPECT_EQ(k.GetPropertyValue("Exportovat"), "");
    // The first letter after trimming decides, in either case: " ano " and "Ahoj" become ANO,
    // everything else including an empty text becomes NE. This is another rule than that of the
    // unit's LHO, where "ano" gives N.
    for (const auto& [zapsano, ulozeno] :
         {std::pair{" ano ", "ANO"}, {"yes", "NE"}, {"Ahoj", "ANO"}, {"", "NE"}, {"ne", "NE"}}) {
        k.SetPropertyValue("Exportovat", zapsano);
        EXPECT_EQ(k.GetPropertyValue("Exportovat"), ulozeno) << zapsano;
    }
    k.SetPropertyValue("TypeKind_nazev", "String");
    EXPECT_EQ(k.GetPropertyValue("TypeKind_nazev"), "String");
    k.SetPropertyValue("TypeKind_nazev", "string");
    EXPECT_EQ(k.GetPropertyValue("TypeKind_nazev"), "String");
    // Names are expected without the prefix. "tkInteger" is not recognised, so the 5 set by
    // "String" stays, until a known name such as "DynArray" replaces it.
    k.SetPropertyValue("TypeKind_nazev", "tkInteger");
    EXPECT_EQ(k.TypKolonky, 5);
    k.SetPropertyValue("TypeKind_nazev", "DynArray");
    EXPECT_EQ(k.TypKolonky, 17);
}

TEST_F(RecordFacade, QueryDefinitionThroughAModelFile) {
    // Created by name, as the loader does it, which works only for registered classes. The smart
    // pointer owns the set, and the cast pointer below only gives access to its own fields.
    std::unique_ptr<TElement> set(CreateElementByClassName("TKolonkaDotazuMN"));
    auto* dotaz = dynamic_cast<TKolonkaDotazuMN*>(set.get());
    ASSERT_NE(dotaz, nullptr);
    EXPECT_EQ(dotaz->PredponaName, "KOL_DOT");
    dotaz->Nazev = "Porosty";
    dotaz->NovyPrvek("VEK");
    auto* k = dynamic_cast<TKolonkaDotazu*>(dotaz->AktualniPrvek());
    ASSERT_NE(k, nullptr);
    // The name of a row is made of the set's PredponaName and the text given to NovyPrvek.
    EXPECT_EQ(k->GetName(), "KOL_DOT VEK");
    k->Kolonka = "VEK";
    k->Podminka = "VEK > 40";
    k->SetExportovat("ano");
    k->SetTypeKind_nazev("Integer");
    k->DelkaFtString = 3;

    fptest::TempDir dir;
    fw::SaveModelFile(dotaz, dir / "dotaz.vmr");
    std::unique_ptr<TElement> nacteny(fw::LoadModelFile(dir / "dotaz.vmr"));
    // Loading must bring back the exact class, not just an element with the same values, so the
    // cast itself is part of the check.
    auto* zpet = dynamic_cast<TKolonkaDotazuMN*>(nacteny.get());
    ASSERT_NE(zpet, nullptr);
    EXPECT_EQ(zpet->Nazev, "Porosty");
    ASSERT_EQ(zpet->MemberCount(), 1u);
    auto* kz = dynamic_cast<TKolonkaDotazu*>(zpet->Member(0));
    ASSERT_NE(kz, nullptr);
    EXPECT_EQ(kz->GetTypeKind_nazev(), "Integer");
    EXPECT_EQ(kz->GetExportovat(), "ANO");
    EXPECT_EQ(kz->Podminka, "VEK > 40");
    EXPECT_EQ(kz->DelkaFtString, 3);
    // The facade itself is no registered class.
    EXPECT_EQ(FindElementClass("TLHCPrezCele"), nullptr);
}
