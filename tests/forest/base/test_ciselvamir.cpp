// The code-list container: its sets, the computed columns of its rows, the
// decision types read from CisDokum.DB, the expansion of MZD rows and the
// recommended treatment of a management set.
#include "forest/base/LesCisVam.h"

#include "forest/base/ERozhodnuti.h"
#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/Framework.h"
#include "tests/forest/base/test_ciselnik_fixture.h"

#include <gtest/gtest.h>

using namespace forest;
namespace ui = platform::ui;

namespace {

// Shared setup for the container tests that need no tables. Messages go to the scripted backend,
// where a test can read them back.
class CiselVamir : public testing::Test {
protected:
    void SetUp() override {
        // The classes are registered before a test builds any element. SetUp runs for each test,
        // so these calls have to stand being repeated within one process.
        fw::registerFramework();
        registerELesObec();
        registerLesCisVam();
        scripted_ = ui::installScripted();
    }
    void TearDown() override {
        // This function is kept outside the container and would outlive the test that set it, so
        // it is cleared here for the next one.
        NastavProcentoObnovniTezby(nullptr);
        ui::installBackend(nullptr);
    }

    // Names come in the order of Members(), so comparing the result checks the order of the
    // elements as well as their presence.
    static std::vector<std::string> jmena(TEntity& e) {
        std::vector<std::string> v;
        for (TElement* m : e.Members()) v.push_back(m->GetName());
        return v;
    }

    std::shared_ptr<ui::ScriptedBackend> scripted_;
};

// Stands in for the plan tree's root, which carries the unit's code.
class TLHCZkouska : public TObecnyLesniPrvek {
    FP_CLASS(TLHCZkouska, TObecnyLesniPrvek)
public:
    std::int32_t LHC_KOD = 0;
};
// Publishes the member as a property under the name "LHC_KOD", the name the rows are asked for
// below.
FP_DEFINE_CLASS(TLHCZkouska, fw::field<&Self::LHC_KOD>("LHC_KOD"))

}  // namespace

TEST_F(CiselVamir, SetsAreCreatedInOrderWithTheirNamesPrefixesAndMemberClasses) {
    TCiselVamir c;
    // Nothing has been added yet: the constructor alone must create these fifteen sets, in this
    // order.
    EXPECT_EQ(jmena(c), (std::vector<std::string>{
                            "THospSoubMrvMN", "TLesTypMrvMN", "TDrKtgMrvMN", "TSpecPodHSMrvMN", "TProbirkaMrvMN",
                            "TCisHsMN", "TMZDHospSoubMN", "OrgUr1MN", "OrgUr2MN", "OrgUr3MN", "CisSCHUMN", "TOLHMN",
                            "katastryMN", "TmajetkyMN", "TTypRozhodnutiMN"}));
    struct Ocekavano {
        TLesniMnozina* mnozina;
        const char* predpona;
        const fw::ClassInfo& prvek;
    };
    const Ocekavano sady[] = {
        {c.HospSoubMrvMN(), "HospSoubMrv", THospSoubMrv::staticClass()},
        {c.LesTypMrvMN(), "LesTypMrv", TLesTypMrv::staticClass()},
        {c.DrKtgMrvMN(), "DrKtgMrv", TDrKtgMrv::staticClass()},
        {c.SpecPodHSMrvMN(), "SpecPodHSMrv", TSpecPodHSMrv::staticClass()},
        {c.ProbirkaMrvMN(), "ProbirkaMrv", TProbirkaMrv::staticClass()},
        {c.CisHsMN(), "CiHS", TCisHs::staticClass()},
        {c.MZDHospSoubMN(), "MzdHS", TMZDHospSoub::staticClass()},
        {c.OrgUrMN(2), "OrgUr", TOrgUr::staticClass()},
        {c.CisSCHUMN(), "SCHU", TCisSCHU::staticClass()},
        {c.SeznamOLH(), "CiOLH", TOLH::staticClass()},
        {c.KatastryMN(), "KodPop", TKodPopis::staticClass()},
        {c.MajetkyMN(), "CiMaj", Tmajetky::staticClass()},
        {c.TypyRozhodnutiMN(), "TypRozh", TTypRozhodnuti::staticClass()},
    };
    for (const Ocekavano& s : sady) {
        ASSERT_NE(s.mnozina, nullptr);
        EXPECT_EQ(s.mnozina->PredponaName, s.predpona);
        // The addresses are compared, because staticClass() returns a reference to the one
        // description of a class. Equal addresses therefore mean the same row class.
        EXPECT_EQ(&s.mnozina->TridaPrvku(), &s.prvek) << s.predpona;
    }
    EXPECT_TRUE(c.DrKtgMrvMN()->GetKTGaZvlStDohromady());
    // Levels run from 1 to 3. Any other number tested here, such as 4, gives null instead of a new
    // set.
    EXPECT_EQ(c.OrgUrMN(4), nullptr);
    EXPECT_TRUE(c.KatastryMN()->InheritsFrom(TKodPopisMN::staticClass()));
    EXPECT_TRUE(c.OrgUrMN(1)->InheritsFrom(TKodPopisMN::staticClass()));
}

TEST_F(CiselVamir, ForestElementsReachTheContainerAndTheUnitCode) {
    // The unit holds the plan root and the container; rows below the
    // container reach both through their owners.
    auto* celek = new TObecnyLesniPrvek();
    auto* lhc = new TLHCZkouska();
    lhc->SetName("TLHC");
    lhc->LHC_KOD = 612;
    celek->AddElement(lhc);
    auto* c = new TCiselVamir();
    c->SetName("CiselVamir");
    celek->AddElement(c);

    // NovyPrvek also makes the new row the current one, which is why AktualniPrvek returns it in
    // the checks below.
    c->CisHsMN()->NovyPrvek("13");
    c->SeznamOLH()->NovyPrvek("1");
    EXPECT_EQ(c->CisHsMN()->AktualniPrvek()->GetPropertyValue("LHC_KOD"), "612");
    EXPECT_EQ(c->SeznamOLH()->AktualniPrvek()->GetPropertyValue("LHC_KOD"), "612");
    EXPECT_EQ(c->CisHsMN()->ciselVamirOwnEnt(), c);
    // The set can be reached by property name as well, and that must give the same object as the
    // method.
    EXPECT_EQ(GetObjectPropByName(c, "SeznamOLH"), c->SeznamOLH());

    // The forest managers are created again when they have been freed.
    c->FreeElement(c->SeznamOLH());
    // The old pointer is dead after FreeElement. The accessor builds a new set and adds it to the
    // container, so it is empty although row "1" was added before.
    TOLHMN* nove = c->SeznamOLH();
    ASSERT_NE(nove, nullptr);
    EXPECT_EQ(nove->PocetPrvku(), 0);
    EXPECT_GE(c->IndexOf(nove), 0);
    // Adding an element hands it to its parent, so this one delete frees the plan root, the
    // container and their rows.
    delete celek;
}

TEST_F(CiselVamir, ComputedColumnsOfTheRows) {
    TCisHs hs;
    // The three results fit the rotation less half the regeneration period, rounded down to ten,
    // plus one: 110 - 15 = 95 gives 91, 100 - 0 gives 101, and 95 - 10 = 85 gives 81.
    hs.OBMYTI = 110;
    hs.OBN_DOBA = 30;
    EXPECT_EQ(hs.GetPropertyValue("POC_OBNOVY"), "91");
    hs.OBMYTI = 100;
    hs.OBN_DOBA = 0;
    EXPECT_EQ(hs.POC_OBNOVY(), 101);
    hs.OBMYTI = 95;
    hs.OBN_DOBA = 20;
    EXPECT_EQ(hs.POC_OBNOVY(), 81);
    EXPECT_EQ(hs.GetPropertyValue("LHC_KOD"), "-1");  // no unit above

    TMZDHospSoub mzd;
    // The number is filled with zeros to five digits and the type with blanks to three characters:
    // 13 and "3K" give "00013" and "3K ".
    mzd.CISLO_HS = 13;
    mzd.LT_SLT = "3K";
    EXPECT_EQ(mzd.GetPropertyValue("CISLOHS_LTSLT"), "000133K ");
    // The widths are minimums: a six-digit number and a four-character type are joined whole, with
    // nothing cut off.
    mzd.CISLO_HS = 123456;
    mzd.LT_SLT = "3K1X";
    EXPECT_EQ(mzd.CISLOHS_LTSLT(), "1234563K1X");

    TTypRozhodnuti typ;
    // Blanks are removed everywhere, also inside the code: "S " and " 3 a" give "S3a".
    typ.Typ_Dokum = "S ";
    typ.Kod = " 3 a";
    EXPECT_EQ(typ.GetPropertyValue("JedinecnyTyp"), "S3a");

    TTransforDleMajitele t;
    // OddDilPor adds 10000 to the compartment, so 5 becomes "10005", whereas celeOzn shows the
    // plain 5.
    t.ODD = 5;
    t.DIL = "A";
    t.POR = "1";
    t.MAJ_DRUH = 2;
    t.MAJ_KOD = 317;
    EXPECT_EQ(t.GetPropertyValue("OddDilPor"), "10005A1");
    EXPECT_EQ(t.GetPropertyValue("celeOzn"), "MAJDR:2MAJKOD:317 por:\"5A1\"");
    EXPECT_EQ(t.GetPropertyValue("Zmena_nazev"), "nezmenilse");
    // The property is a text view of the number in Zmena: writing a known name stores its number,
    // here 2, and reading turns the number back into the name.
    EXPECT_TRUE(t.SetPropertyValue("Zmena_nazev", "BudeSmazan"));
    EXPECT_EQ(t.Zmena, 2);
    EXPECT_EQ(t.GetPropertyValue("Zmena_nazev"), "BudeSmazan");
    // An unknown name does not leave the old value standing: Zmena falls from 2 to 0 and a message
    // quotes the rejected text.
    t.SetPropertyValue("Zmena_nazev", "neco");
    EXPECT_EQ(t.Zmena, 0);
    EXPECT_EQ(scripted_->texts().back(), "Neznám typZmeny =\"neco\"");
}

TEST_F(CiselVamir, OnlyTheClassesModelFilesMayHoldAreRegistered) {
    for (const char* jmeno : {"Tmajetky", "TmajetkyMN", "TMajPoPorostech", "TMajPoPorostechMN", "TTransforDleMajiteleMN",
                              "TTransforDleMajitele", "THospSoubMrvMN", "THospSoubMrv", "TLesTypMrvMN", "TLesTypMrv",
                              "TDrKtgMrvMN", "TDrKtgMrv", "TSpecPodHSMrvMN", "TSpecPodHSMrv", "TProbirkaMrvMN",
                              "TProbirkaMrv", "TCisHsMN", "TCisHs", "TVybTextMN", "TVybText", "TPoznNmdDto", "TOLH",
                              "TOLHMN"})
        EXPECT_NE(FindElementClass(jmeno), nullptr) << jmeno;
    // These classes are used by the container in code but cannot be found by name, so a model file
    // naming one of them gets no class.
    for (const char* jmeno : {"TCiselVamir", "TMZDHospSoub", "TTypRozhodnuti", "TKodPopis", "TOrgUr", "TCisSCHU"})
        EXPECT_EQ(FindElementClass(jmeno), nullptr) << jmeno;

    // The caller owns the created element, hence the unique_ptr. Its three text sets must already
    // exist after construction.
    std::unique_ptr<TElement> pozn(CreateElementByClassName("TPoznNmdDto"));
    auto* p = dynamic_cast<TEntity*>(pozn.get());
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->MemberCount(), 3u);
    for (TElement* m : p->Members()) EXPECT_TRUE(m->InheritsFrom(TVybTextMN::staticClass()));
}

// --- MZD rows ------------------------------------------------------------------------------------

TEST_F(CiselVamir, MzdRowsAreExpandedIntoOneRowPerSpeciesAndForestType) {
    TMZDHospSoubMN mn;
    // The given text becomes the end of the row's name, after the set's prefix: "13 - 30" is
    // stored as "MzdHS 13 - 30".
    mn.NovyPrvek("13 - 30");
    auto* a = dynamic_cast<TMZDHospSoub*>(mn.AktualniPrvek());
    a->CISLO_HS = 13;
    a->MZD = 30;
    // Species and forest types are lists separated by "$". Two species and three types give 2 x 3
    // = 6 rows.
    a->DR_ZKR = "SM$BK";
    a->LT_SLT = "3K$3I$4K";
    mn.NovyPrvek("21 - 5");
    auto* b = dynamic_cast<TMZDHospSoub*>(mn.AktualniPrvek());
    b->CISLO_HS = 21;
    b->MZD = 5;
    b->DR_ZKR = "DB";
    b->LT_SLT = "1C";
    mn.NovyPrvek("25 - 0");
    // The "$" at the end leaves an empty second type, and the missing species counts as one empty
    // species. This row therefore becomes two, named with "__2A" and "__".
    dynamic_cast<TMZDHospSoub*>(mn.AktualniPrvek())->LT_SLT = "2A$";

    mn.RozvinKombinace();

    // The rows are expanded from the last; the expanded rows are gone.
    EXPECT_EQ(jmena(mn), (std::vector<std::string>{
                             "MzdHS 25 - 0__2A", "MzdHS 25 - 0__", "MzdHS 21 - 5_DB_1C", "MzdHS 13 - 30_SM_3K",
                             "MzdHS 13 - 30_SM_3I", "MzdHS 13 - 30_SM_4K", "MzdHS 13 - 30_BK_3K",
                             "MzdHS 13 - 30_BK_3I", "MzdHS 13 - 30_BK_4K"}));
    // An expanded row copies the set number and percentage of its source, while each list is
    // replaced by the one value that also stands in the row's name.
    auto* r = dynamic_cast<TMZDHospSoub*>(mn.FindByName("MzdHS 13 - 30_BK_3I"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->CISLO_HS, 13);
    EXPECT_EQ(r->MZD, 30);
    EXPECT_EQ(r->DR_ZKR, "BK");
    EXPECT_EQ(r->LT_SLT, "3I");
    r = dynamic_cast<TMZDHospSoub*>(mn.FindByName("MzdHS 21 - 5_DB_1C"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->CISLO_HS, 21);
    EXPECT_EQ(r->MZD, 5);
}

// --- Recommended treatment ----------------------------------------------------------------------------

namespace {
// Never proposes felling, so the cases using it depend only on the ages stored in the management
// set.
int bezTezby(int, int, int) { return 0; }
// Proposes 86 from ten years before the rotation, and only for a regeneration period of exactly
// 30. With rotation 110 that starts at age 100.
int tezbaPodleVeku(int vek, int obmyti, int obnovniDoba) {
    return obnovniDoba == 30 && vek >= obmyti - 10 ? 86 : 0;
}
}  // namespace

TEST_F(CiselVamir, RecommendedTreatmentOfAManagementSet) {
    TCiselVamir c;
    c.CisHsMN()->NovyPrvek("13");
    auto* hs = dynamic_cast<TCisHs*>(c.CisHsMN()->AktualniPrvek());
    hs->CISLO_HS = 13;
    hs->OBMYTI = 110;
    hs->OBN_DOBA = 30;
    hs->POC_PROR = 20;
    hs->POC_PROB = 40;
    c.CisHsMN()->NovyPrvek("41");
    auto* mytni = dynamic_cast<TCisHs*>(c.CisHsMN()->AktualniPrvek());
    mytni->CISLO_HS = 41;
    mytni->POC_MYTKLID = 60;
    mytni->POC_PROB = 40;
    // With no current row left, DoporucenyZasah has to find the management set by the number it is
    // given.
    c.CisHsMN()->SetAktualniPrvek(nullptr);

    NastavProcentoObnovniTezby(&bezTezby);
    struct Pripad {
        int hs, vek;
        const char* zasah;
    };
    // Set 13 starts tending at 20 and thinning at 40, with 40 itself included: age 10 gives "o",
    // 30 gives "p1", and 40 gives "v10". Set 41 thins from 40, but at 70 it is past its
    // POC_MYTKLID of 60 and gives "o" again. An unknown set number gives a text, not an error.
    for (const Pripad& p : {Pripad{13, 45, "v10"}, Pripad{13, 40, "v10"}, Pripad{13, 30, "p1"}, Pripad{13, 10, "o"},
                            Pripad{41, 70, "o"}, Pripad{41, 50, "v10"}, Pripad{41, 10, "o"},
                            Pripad{99, 50, "neni soubor"}})
        EXPECT_EQ(c.DoporucenyZasah(p.hs, p.vek), p.zasah) << p.hs << " " << p.vek;

    NastavProcentoObnovniTezby(&tezbaPodleVeku);
    // A felling percentage above 0 goes before thinning. At age 100 the function gives 86, at 99
    // it gives 0 and the thinning answer returns.
    EXPECT_EQ(c.DoporucenyZasah(13, 100), "t86");
    EXPECT_EQ(c.DoporucenyZasah(13, 99), "v10");

    // Without the mensuration table the felling percentage is 0.
    NastavProcentoObnovniTezby(nullptr);
    EXPECT_EQ(c.DoporucenyZasah(13, 100), "v10");
}

// --- Decision types from CisDokum.DB ------------------------------------------------------------------

namespace {

// Tests that read CisDokum.DB from a real folder. The decision classes are registered too, because
// one test builds a TRadekRozhodnuti.
class TypyRozhodnuti : public fptest::CiselnikFixture {
protected:
    void SetUp() override {
        fw::registerFramework();
        registerELesObec();
        registerLesCisVam();
        registerERozhodnuti();
        CiselnikFixture::SetUp();
    }
    std::string soubor() const { return (ciselnik() / "CisDokum.DB").string(); }
};

}  // namespace

TEST_F(TypyRozhodnuti, RowsBecomeDecisionTypesAndARepeatedTypeIsSkipped) {
    platform::db::Database::openFolder(ciselnik())->runSchemaFile(fptest::fixturesDir() / "ciselnik" / "cisdokum.sql");
    TCiselVamir c;
    NactiTypyRozhodnuti(&c, soubor());

    TTypRozhodnutiMN* typy = c.TypyRozhodnutiMN();
    ASSERT_EQ(typy->PocetPrvku(), 2);
    // A type is named by prefix, document type and code, so "S" and "3" are found as "TypRozh
    // S-3".
    auto* s3 = dynamic_cast<TTypRozhodnuti*>(typy->FindByName("TypRozh S-3"));
    ASSERT_NE(s3, nullptr);
    EXPECT_EQ(s3->Typ_Dokum, "S");
    EXPECT_EQ(s3->Kod, "3");
    EXPECT_EQ(s3->Popis, "souhlas s těžbou");
    auto* r12 = dynamic_cast<TTypRozhodnuti*>(typy->FindByName("TypRozh R-12"));
    ASSERT_NE(r12, nullptr);
    EXPECT_EQ(r12->Popis, "rozhodnutí o výjimce");
    // Skipping a repeated type is normal and must not show a message.
    EXPECT_TRUE(scripted_->texts().empty());

    // A decision row of the unit names its type through the container.
    TObecnyLesniPrvek celek;
    c.SetName("CiselVamir");
    celek.AddElement(&c);
    auto* radek = new TRadekRozhodnuti();
    // The row stores only the code. Its name is found through the container that hangs under the
    // same unit.
    radek->TypRozh = 3;
    celek.AddElement(radek);
    EXPECT_EQ(radek->GetPropertyValue("TypRozh_nazev"), "souhlas s těžbou");
    // The container lives on the stack, and the unit would delete it as its own child. It has to
    // be taken out before the unit is destroyed, while the row, made with new, stays and is freed
    // with the unit.
    celek.RemoveElement(&c);
}

TEST_F(TypyRozhodnuti, AMissingTableIsReportedAtStepOneAndKeepsTheTypesRead) {
    TCiselVamir c;
    c.TypyRozhodnutiMN()->NovyPrvek("X-1");
    const std::string chybi = (ciselnik() / "Chybi.DB").string();
    NactiTypyRozhodnuti(&c, chybi);
    // Krok tells how far the loading got: 1 means the table could not be opened. The loader
    // reports this through a message and does not throw.
    EXPECT_EQ(scripted_->texts(),
              std::vector<std::string>{"Problémy v tabulce \"" + chybi + "\". Volejte horkou linku. Pkod= Krok=1"});
    EXPECT_EQ(c.TypyRozhodnutiMN()->PocetPrvku(), 1);
}

TEST_F(TypyRozhodnuti, OnlyTheFieldsTheTableHasAreSet) {
    // The fixture's schema already holds a CisDokum table, so it is dropped before one without
    // Popis is created.
    sql(ciselnik(),
        "DROP TABLE \"CisDokum\";"
        "CREATE TABLE \"CisDokum\" (\"Typ_Dokum\" CHAR(10), \"Kod\" CHAR(10));"
        "INSERT INTO \"CisDokum\" VALUES ('P', '7');");
    TCiselVamir c;
    NactiTypyRozhodnuti(&c, soubor());
    auto* p7 = dynamic_cast<TTypRozhodnuti*>(c.TypyRozhodnutiMN()->FindByName("TypRozh P-7"));
    ASSERT_NE(p7, nullptr);
    EXPECT_EQ(p7->Kod, "7");
    // A missing descriptive column only leaves its field empty. The type is still created and
    // nothing is reported.
    EXPECT_EQ(p7->Popis, "");
    EXPECT_TRUE(scripted_->texts().empty());
}

TEST_F(TypyRozhodnuti, ATableWithoutTheKeyFieldsStopsAtTheFirstRow) {
    sql(ciselnik(),
        "DROP TABLE \"CisDokum\";"
        "CREATE TABLE \"CisDokum\" (\"Typ_Dokum\" CHAR(10), \"Popis\" CHAR(80));"
        "INSERT INTO \"CisDokum\" VALUES ('P', 'bez kódu');");
    TCiselVamir c;
    NactiTypyRozhodnuti(&c, soubor());
    // Kod is part of the type's name, so its absence stops the loading. The table did open, hence
    // step 3 and not 1, and no half-filled type may stay in the set.
    EXPECT_EQ(scripted_->texts(),
              std::vector<std::string>{"Problémy v tabulce \"" + soubor() + "\". Volejte horkou linku. Pkod= Krok=3"});
    EXPECT_EQ(c.TypyRozhodnutiMN()->PocetPrvku(), 0);
}
