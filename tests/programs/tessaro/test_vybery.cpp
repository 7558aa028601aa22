// Selections: the filters on a compartment in memory, the dialog's check and
// the run between two generation-98 data sets.
#include <functional>

#include "forest/base/LesniFunkce.h"
#include "programs/tessaro/Vybery.h"
#include "tests/programs/tessaro/model_fixture.h"
#include "tests/programs/tessaro/tessaro_fixture.h"

namespace fptest {
namespace {

using namespace forest;

// Compartment 7, sub-compartment a, stands 1..n each with one stand group
// (and what a case adds).
struct Vyber {
    // Root of the model. The raw pointers below point into it, so they are good only as long as
    // this object lives.
    std::unique_ptr<TLHC> lhc = std::make_unique<TLHCMoje>();
    TOddeleni* odd = nullptr;
    // Meant for building stands before the filter runs. A filter may take the sub-compartment
    // away, so results are read through odd instead.
    TDilec* dil = nullptr;
    Vyber() {
        lhc->OddeleniMN()->NovyPrvek("7");
        odd = lhc->Oddeleni();
        odd->SetODD(7);
        odd->DilecMN()->NovyPrvek("a");
        dil = odd->Dilec();
        dil->SetDIL("a");
    }
    // Adds a stand to sub-compartment a and reads it back as the current one straight after the
    // insert. With sSkupinou false the stand gets no areal row at all, which is what the clean-up
    // cases need.
    TPorost* porost(const std::string& por, bool sSkupinou = true) {
        dil->PorostMN()->NovyPrvek(por);
        TPorost* p = dil->Porost();
        p->SetPOR(por);
        if (sSkupinou) {
            p->PorostniSkupinaMN()->NovyPrvek("1");
            p->PorostniSkupina()->SetPSK("1");
        }
        return p;
    }
    // The designations of the stands left, with their areal rows counted.
    std::string zbyle() {
        std::string v;
        // Both loops go by position and stop at the first null, so an empty compartment gives an
        // empty string.
        for (int i = 0; TDilec* d = odd->DilecDlePoradi(i); ++i)
            for (int j = 0; TPorost* p = d->PorostDlePoradi(j); ++j) {
                int n = 0;
                // Either set may be missing and then counts as 0. The casts give both pointers the
                // one type that the braced list needs.
                for (auto* m : {static_cast<TLesniMnozina*>(p->PorostniSkupinaMNKdyzJe()),
                                static_cast<TLesniMnozina*>(p->BezlesiMNKdyzJe())})
                    n += m ? static_cast<int>(m->MemberCount()) : 0;
                // A stand that lost its rows still shows, as in "a1:1 a2:0", so a case can tell a
                // dropped row from a dropped stand.
                v += (v.empty() ? "" : " ") + d->GetDIL() + p->GetPOR() + ":" + std::to_string(n);
            }
        return v;
    }
};

// One case: priprav fills a fresh model, filtr runs on its compartment, and ocekavano is compared
// with the text from zbyle().
struct Pripad {
    const char* nazev;
    std::function<void(Vyber&)> priprav;
    std::function<void(TOddeleni&)> filtr;
    std::string ocekavano;
};

const Pripad pripady[] = {
    {"categories: the whole list must equal the value",
     [](Vyber& v) {
         // The filter value " 10" has a leading blank and must still match "10". Stand 2 holds
         // "10/21a", which contains 10 but is not equal to it, so the whole stand goes.
         v.porost("1")->Kategorie1MN()->SetNovaKategorieVcetnePrekryvu("10");
         v.porost("2")->Kategorie1MN()->SetNovaKategorieVcetnePrekryvu("10/21a");
     },
     [](TOddeleni& o) { tessaro::VyberDleKategorii(o, " 10"); }, "a1:1"},
    {"special status without overlap: one row equal is enough",
     [](Vyber& v) {
         TPorost* p = v.porost("1");
         p->ZVL_ST_Pridej("7");
         p->ZVL_ST_Pridej("56");
         v.porost("2")->ZVL_ST_Pridej("56");
     },
     [](TOddeleni& o) { tessaro::VyberDleZvlStBezPrekryvu(o, "7"); }, "a1:1"},
    {"special statuses with overlap: the joined list",
     [](Vyber& v) {
         // Same stand 1 as in the case before, but now its two rows must join to "7/56". Stand 2
         // has 7 alone and goes.
         TPorost* p = v.porost("1");
         p->ZVL_ST_Pridej("7");
         p->ZVL_ST_Pridej("56");
         v.porost("2")->ZVL_ST_Pridej("7");
     },
     [](TOddeleni& o) { tessaro::VyberDleZvlSt(o, "7/56"); }, "a1:1"},
    {"an organisation level cleared to empty keeps only stands without it",
     [](Vyber& v) {
         // An empty value is a real condition here, unlike for KAT_PAR_KOD below; only "*" leaves
         // a level unfiltered.
         v.porost("1")->SetORG_UROVENn(1, "12");
         v.porost("2");
     },
     [](TOddeleni& o) { tessaro::VyberDleOrgUrovni(o, "", "*", "*"); }, "a2:1"},
    {"nature protection EVL with any code keeps rows with a code other than 0",
     [](Vyber& v) {
         // Only rows are dropped: stand 2 with code 0 and stand 3 with no code set both stay in
         // the list with 0 rows.
         v.porost("1")->PorostniSkupina()->SetEVL_KOD("12");
         v.porost("2")->PorostniSkupina()->SetEVL_KOD("0");
         v.porost("3");
     },
     [](TOddeleni& o) { tessaro::VyberDleOchranyPrirody(o, "EVL", "*"); }, "a1:1 a2:0 a3:0"},
    {"the zone of EVL reads 0: zone 2 drops every row",
     [](Vyber& v) { v.porost("1")->PorostniSkupina()->SetEVL_KOD("12"); },
     [](TOddeleni& o) { tessaro::VyberDleZony(o, "EVL", "2"); }, "a1:0"},
    {"office and cadastral area by number; empty rows and stands then cleaned up",
     [](Vyber& v) {
         v.porost("1")->PorostniSkupina()->KU_KOD = 600001;
         TPorost* p = v.porost("2");
         // Stand 2 loses this row but keeps the Bezlesi row with 600001, hence "a2:1". Stand 3
         // never had a row and goes only in the clean-up, which therefore has to run after the
         // filter.
         p->PorostniSkupina()->KU_KOD = 600002;
         p->BezlesiMN()->NovyPrvek("1");
         p->Bezlesi()->KU_KOD = 600001;
         v.porost("3", false);
     },
     [](TOddeleni& o) {
         tessaro::VyberDleKU_KOD(o, 600001);
         tessaro::OdstranPrazdnePorostyADilce(o);
     },
     "a1:1 a2:1"},
    {"KAT_PAR_KOD: \"*\" and empty do not filter",
     [](Vyber& v) { v.porost("1")->PorostniSkupina()->POT_VLAST = 3; },
     [](TOddeleni& o) {
         // Both calls run on the same compartment, so the row with 3 has to survive each of them.
         tessaro::VyberDleKAT_PAR_KOD(o, "*");
         tessaro::VyberDleKAT_PAR_KOD(o, " ");
     },
     "a1:1"},
    {"KAT_PAR_KOD 4",
     [](Vyber& v) {
         v.porost("1")->PorostniSkupina()->POT_VLAST = 3;
         v.porost("2")->PorostniSkupina()->POT_VLAST = 4;
     },
     [](TOddeleni& o) { tessaro::VyberDleKAT_PAR_KOD(o, " 4"); }, "a1:0 a2:1"},
    {"a sub-compartment left without stands goes",
     [](Vyber& v) { v.porost("1", false); }, [](TOddeleni& o) { tessaro::OdstranPrazdnePorostyADilce(o); }, ""},
};

using VyberyFiltry = ModelovyTest<Pripad>;

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Pripad.
// A failure then prints the case name.
void PrintTo(const Pripad& p, std::ostream* os) { *os << p.nazev; }

TEST_P(VyberyFiltry, KeepOnlyWhatMatches) {
    Vyber v;
    GetParam().priprav(v);
    GetParam().filtr(*v.odd);
    EXPECT_EQ(v.zbyle(), GetParam().ocekavano);
}

// Test names may not hold blanks or punctuation, so the index is used: c0, c1 and so on. A case
// inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Pripady, VyberyFiltry, testing::ValuesIn(pripady),
                         [](const testing::TestParamInfo<Pripad>& i) { return "c" + std::to_string(i.index); });

class Vybery : public TessaroFixture {
protected:
    // The inherited progress field is attached to celek_, so that a test can ask afterwards which
    // messages were shown.
    void SetUp() override {
        TessaroFixture::SetUp();
        celek_.PolePrubehu = &pole_;
    }
    stdfs::path cil() const { return data().parent_path() / "cil"; }
    // Writes the source folder under DataNacist and the target through zapisQdn. Vybery gets
    // neither as an argument, so this must come before the run.
    void cesty(const stdfs::path& zdroj, const stdfs::path& c) {
        forest::ZapisDoIni(qdn(), "DATABASE", "DataNacist", "PATH=" + zdroj.string());
        zapisQdn("PATH=" + c.string(), "NE");
    }
    forest::TLesniCelek celek_;
};

TEST_F(Vybery, TheDialogRefusesAParcelCategoryThatIsNoWholeNumber) {
    tessaro::TS_UrOkrLogika d;
    d.FormShow();
    EXPECT_EQ(d.Filtry.KAT_PAR_KOD, "*");
    d.Filtry.KAT_PAR_KOD = "x";
    EXPECT_FALSE(d.OKBtn());
    EXPECT_FALSE(d.Vysledek());
    EXPECT_EQ(scripted_->texts(), std::vector<std::string>{"KAT_PAR_KOD musí být celé číslo nebo *."});
    // The same dialog is confirmed again after the refusal; blanks around the number are accepted.
    d.Filtry.KAT_PAR_KOD = " 12 ";
    EXPECT_TRUE(d.OKBtn());
    EXPECT_TRUE(d.Vysledek());
}

TEST_F(Vybery, EveryFilterAtStarCopiesEveryCompartment) {
    zalozData(data(), {1, 2});
    // The target starts with compartment 9, which is absent from the expected result: the run
    // replaces the old compartments rather than adding to them.
    zalozData(cil(), {9});
    cesty(data(), cil());
    // The reply has to be queued before the run that asks for it.
    scripted_->answer("Ano");
    EXPECT_TRUE(tessaro::Vybery(celek_, {}, nullptr));
    EXPECT_EQ(obsah98(cil()), (std::vector<std::string>{"41 Lhota", "1:41/100", "2:42/100"}));
}

TEST_F(Vybery, ACompartmentLeftEmptyIsNotWritten) {
    zalozData(data(), {1, 2});
    zalozData(cil(), {9});
    cesty(data(), cil());
    scripted_->answer("Ano");
    tessaro::FiltryVyberu f;
    f.LES_URAD = "12a";  // filters by 12: no row has it
    // A selection that matches nothing still counts as success. The target keeps its "41 Lhota"
    // entry and loses compartment 9.
    EXPECT_TRUE(tessaro::Vybery(celek_, f, nullptr));
    EXPECT_EQ(obsah98(cil()), std::vector<std::string>{"41 Lhota"});
    // Shows that the compartment was skipped before saving, not saved and then removed.
    EXPECT_FALSE(pole_.ma("Ukládám oddělení 1"));
}

TEST_F(Vybery, TheSourceFolderAsTargetIsRefused) {
    zalozData(data(), {1});
    // Source and target are the same folder. No reply is queued, as the run must end with the
    // message alone and leave the data as it was.
    cesty(data(), data());
    EXPECT_FALSE(tessaro::Vybery(celek_, {}, nullptr));
    EXPECT_EQ(scripted_->texts(),
              std::vector<std::string>{"Zdrojový adresář musí být různý od adresáře do kterého se bude ukládat."});
    EXPECT_EQ(obsah98(data()), (std::vector<std::string>{"41 Lhota", "1:41/100"}));
}

}  // namespace
}  // namespace fptest
