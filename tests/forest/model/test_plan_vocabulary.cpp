// The plan tree's property vocabulary, its rules, areas and attribute lists.
#include "forest/model/E_LesOdd.h"

#include "forest/base/LesCisVam.h"
#include "forest/model/ModelRegistrace.h"
#include "framework/E_props.h"
#include "framework/Framework.h"
#include "platform/text/regional.h"
#include "platform/ui/scripted.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace forest;
namespace ui = platform::ui;

namespace {

// One expected property, all as text: the class, the property name, the type in the words of typ()
// and the access in the words of pristup(). Those two functions are the other half of the
// comparison, so a changed wording there has to be changed in the table too.
struct Jmeno {
    const char* trida;
    const char* jmeno;
    const char* typ;
    const char* pristup;
};
// Rows of one class have to stand in the order in which the class publishes its new names. Rows of
// different classes may be mixed, because the test filters by class name. A class also needs an
// entry in tridy() before its rows are compared.
constexpr Jmeno Slovnik[] = {
#include "tests/forest/model/slovnik_planu.inc"
};

// Leads from the class names used in the table to the live class descriptions. The map is a local
// static, so it is built on the first call, which comes from a test body after SetUp has
// registered the model. A class listed here without table rows is expected to publish no new
// names.
const std::map<std::string, const fw::ClassInfo*>& tridy() {
    static const std::map<std::string, const fw::ClassInfo*> t = {
        {"TLesniPrvek", &TLesniPrvek::staticClass()},
        {"TLesniSlozenyPrvek", &TLesniSlozenyPrvek::staticClass()},
        {"TLesniPlosnyPrvek", &TLesniPlosnyPrvek::staticClass()},
        {"TLesniPlosnyNeporostniPrvek", &TLesniPlosnyNeporostniPrvek::staticClass()},
        {"TLHC", &TLHC::staticClass()},
        {"TOddeleni", &TOddeleni::staticClass()},
        {"TDilec", &TDilec::staticClass()},
        {"TPorost", &TPorost::staticClass()},
        {"TPorostniSkupina", &TPorostniSkupina::staticClass()},
        {"TEtaz", &TEtaz::staticClass()},
        {"TDrevina", &TDrevina::staticClass()},
        {"TPoskozeni", &TPoskozeni::staticClass()},
        {"TZalesneni", &TZalesneni::staticClass()},
        {"TKategorie1", &TKategorie1::staticClass()},
        {"TZvlSt", &TZvlSt::staticClass()},
        {"TOrg_Uroven", &TOrg_Uroven::staticClass()},
        {"TBezlesi", &TBezlesi::staticClass()},
        {"TJinyPozemek", &TJinyPozemek::staticClass()},
        {"TOstatni", &TOstatni::staticClass()},
        {"TCastParcely", &TCastParcely::staticClass()},
        {"TNasobny_LongInt", &TNasobny_LongInt::staticClass()},
        {"TNasobny_Vlastnik", &TNasobny_Vlastnik::staticClass()},
        {"TOwPopisText", &TOwPopisText::staticClass()},
        {"TRadekPole", &TRadekPole::staticClass()},
    };
    return t;
}

// Folds the kinds of a property type into the words of the table. Different integer types all
// become "integer" and different floating types "real", so a change of width does not show here.
// Class properties and the remaining kinds answer the name of their type.
std::string typ(const fw::PropInfo& p) {
    switch (p.kind()) {
    case tkLString: return "text";
    case tkInteger: return "integer";
    case tkFloat: return "real";
    case tkClass:
        // The string list class is recognised by the address of its class description, and gets a
        // word of its own instead of its class name.
        return p.type->classType == &TStringListElement::staticClass() ? "string list" : p.type->name;
    default: return p.type->name;
    }
}

// Expects a property with at least one accessor: whatever is not readable is reported as "wo".
std::string pristup(const fw::PropInfo& p) {
    if (p.readable() && p.writable()) return "rw";
    return p.readable() ? "ro" : "wo";
}

class PlanVocabulary : public testing::Test {
protected:
    // Runs before every test, so the three registrations have to bear being repeated within one
    // process. The scripted backend goes in last and collects the messages and beeps that the
    // model would otherwise show to a user.
    void SetUp() override {
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        scripted_ = ui::installScripted();
    }
    // Backend and regional settings are global to the process. Both are put back here so that one
    // test cannot change the messages or number texts of the next.
    void TearDown() override {
        ui::installBackend(nullptr);
        platform::text::RegionalSettings::current() = {};
    }
    // Tests that count messages call clearShown() just before the step they are about, because
    // texts() also holds what their preparation caused.
    std::shared_ptr<ui::ScriptedBackend> scripted_;
};

// --- The names -----------------------------------------------------------------------------

TEST_F(PlanVocabulary, EveryClassPublishesItsNamesInOrderWithTypeAndAccess) {
    for (const auto& [jmenoTridy, trida] : tridy()) {
        // The table names that are new in the class, the names it really adds, and the names that
        // it declares again over an ancestor.
        std::vector<std::string> ocekavane, skutecne, nahrazene;
        for (const Jmeno& j : Slovnik) {
            if (jmenoTridy != j.trida) continue;
            const fw::PropInfo* p = trida->findProp(j.jmeno);
            // The pointer is dereferenced on the next lines, so a missing name ends the whole test
            // here instead of only being recorded.
            ASSERT_NE(p, nullptr) << jmenoTridy << "." << j.jmeno;
            EXPECT_EQ(typ(*p), j.typ) << jmenoTridy << "." << j.jmeno;
            EXPECT_EQ(pristup(*p), j.pristup) << jmenoTridy << "." << j.jmeno;
            // A name of an ancestor declared again keeps the ancestor's place.
            if (trida->parent()->findProp(j.jmeno)) nahrazene.push_back(j.jmeno);
            else ocekavane.push_back(j.jmeno);
        }
        // Inherited properties come first in the index, and a redeclared one adds no index. With
        // 10 properties in the parent and 3 declared, one of them a repeat, the count is 12 and
        // the loop collects indices 10 and 11.
        for (int i = trida->parent()->propCount(); i < trida->propCount(); ++i) skutecne.push_back(trida->prop(i).name);
        // Comparing whole vectors catches a missing name, an extra one and a changed order at
        // once.
        EXPECT_EQ(skutecne, ocekavane) << jmenoTridy;
        // A redeclared name is absent from the index range above, so it is checked apart: the
        // lookup in the class must find a different description than the lookup in its parent.
        for (const std::string& n : nahrazene)
            EXPECT_NE(trida->findProp(n), trida->parent()->findProp(n)) << jmenoTridy << "." << n;
    }
}

// These names present a value that is kept under another name or in another format; writing
// LHO_OD, for instance, lands in LHP_OD. If they were stored too, a model file would carry the
// same value twice.
TEST_F(PlanVocabulary, AliasesAndVariantsAreNotStored) {
    for (const char* n : {"LHO_OD", "LHO_KEV", "LHC_KOD_XML", "ETAT_TO_XML"})
        EXPECT_TRUE(TLHC::staticClass().findProp(n)->neverStored()) << n;
    // The counterpart: the names that do hold the data must stay storable, or their values would
    // be lost on saving.
    for (const char* n : {"LHP_OD", "LHP_KEV", "LHC_KOD", "LHO"})
        EXPECT_FALSE(TLHC::staticClass().findProp(n)->neverStored()) << n;
    for (const char* n : {"DR_ZAS_TAB", "DR_ZAS_HAed", "DR_ZAS_HA_KEV", "POCET_KMENU_KEV", "PLOCHA_DREVINY_XML"})
        EXPECT_TRUE(TDrevina::staticClass().findProp(n)->neverStored()) << n;
    for (const char* n : {"BZL_P", "BZL_P_st", "MAJ_KOD_BZL", "LT_BZL", "SLT_BZL", "BZL_VYUZ1"})
        EXPECT_TRUE(TBezlesi::staticClass().findProp(n)->neverStored()) << n;
    EXPECT_FALSE(TPorostniSkupina::staticClass().findProp("SLT")->neverStored());
    EXPECT_TRUE(TEtaz::staticClass().findProp("TV_P_KEV")->neverStored());
}

// --- Rules -------------------------------------------------------------------------------

TEST_F(PlanVocabulary, ExchangeAndFixedWidthTexts) {
    // The _XML names write a decimal point and a fixed number of places, here two, so 2.347
    // becomes 2.35. On writing they accept a decimal comma as well.
    TEtazMoje etaz;
    etaz.TV_P = 2.347;
    EXPECT_EQ(GetPropByName(etaz, "TV_P_XML"), "2.35");
    SetPropByName(etaz, "ETAZ_PP_XML", " 1,5 ");
    EXPECT_DOUBLE_EQ(etaz.ETAZ_PP, 1.5);
    // Unlike ETAZ_PP_XML above, this name does not trim. The text with spaces fails to parse and
    // sets 0, it does not keep the earlier 2.347; the same digits without spaces give 1.5.
    SetPropByName(etaz, "TV_P_XML", " 1,5 ");
    EXPECT_DOUBLE_EQ(etaz.TV_P, 0);
    SetPropByName(etaz, "TV_P_XML", "1,5");
    EXPECT_DOUBLE_EQ(etaz.TV_P, 1.5);
    EXPECT_EQ(GetPropByName(etaz, "ZAKM_XML"), "10");
    // Only VEK changes between the two reads, so the answer of ZAKM_XML depends on it and not just
    // on a stored value of its own.
    etaz.VEK = 5;
    EXPECT_EQ(GetPropByName(etaz, "ZAKM_XML"), "0");
    // A stored "0" reads as empty, while other values are given without their surrounding spaces.
    etaz.TO_ZPUSOB = "0";
    EXPECT_EQ(GetPropByName(etaz, "TO_ZPUSOB"), "");
    etaz.TO_ZPUSOB = " 5";
    EXPECT_EQ(GetPropByName(etaz, "TO_ZPUSOB"), "5");
    etaz.PRO_NAL = " 12 ";
    EXPECT_EQ(GetPropByName(etaz, "PRO_NALi"), "12");

    TBezlesi b;
    b.SetPlocha(2.5);
    // The _st form is six characters wide, filled with spaces from the left, with a comma and two
    // places: 2.5 gives two spaces and "2,50". Writing takes a point too, as the next line shows.
    EXPECT_EQ(GetPropByName(b, "BZL_P_st"), "  2,50");
    SetPropByName(b, "BZL_V_st", " 3.25");
    EXPECT_DOUBLE_EQ(b.Vymera, 3.25);
    EXPECT_EQ(GetPropByName(b, "BZL_V_XML"), "3.2500");

    TPorostniSkupinaMoje psk;
    EXPECT_DOUBLE_EQ(psk.Plocha(), 1.0);
    psk.SetPlocha(12.3);
    psk.Vymera = 3;
    EXPECT_EQ(GetPropByName(psk, "PSK_P_XML"), "12.30");
    EXPECT_EQ(GetPropByName(psk, "PSK_V_XML"), "3.0000");
    // With this switch on, Plocha() and PSK_P answer Vymera, here 3, in place of the group's own
    // 12.3. A write to PSK_P must then leave VlastniPlocha untouched, which the last check of the
    // block holds fast.
    psk.PouzivatPlochuJakoVymeru = true;
    EXPECT_DOUBLE_EQ(psk.Plocha(), 3.0);
    EXPECT_EQ(GetPropByName(psk, "PSK_P"), "3");
    SetPropByName(psk, "PSK_P", "0,0005");
    EXPECT_DOUBLE_EQ(psk.VlastniPlocha, 12.3);

    TDrevina d;
    // An unset BON_A is exported as an empty text, not as "0".
    EXPECT_EQ(GetPropByName(d, "BON_A_XML"), "");
    SetPropByName(d, "BON_A_XML", "28");
    EXPECT_EQ(d.BON_A, 28);
    // Read through a base reference, as code that knows only the general area element would do it.
    TLesniPlosnyPrvek& plosny = psk;
    EXPECT_EQ(GetPropByName(plosny, "SCHU_KOD_XML"), "0");

    TPoskozeni p;
    // The tens are derived differently by the two names. POSKOZ_R10 cuts 25 down to 2, while
    // POSKOZ_R_xml gives 1 for 3, so that a small extent does not vanish. Writing goes back by a
    // factor of ten, 4 to 40.
    p.POSKOZ_R = 25;
    EXPECT_EQ(GetPropByName(p, "POSKOZ_R10"), "2");
    p.POSKOZ_R = 3;
    EXPECT_EQ(GetPropByName(p, "POSKOZ_R_xml"), "1");
    SetPropByName(p, "POSKOZ_R_xml", "4");
    EXPECT_EQ(p.POSKOZ_R, 40);
}

TEST_F(PlanVocabulary, LabelsRenameTheirElement) {
    TPorostMoje por;
    por.SetPOR("3");
    EXPECT_EQ(por.GetName(), "POR 3");
    // A blank label is ignored: both the label and the element name built from it stay as they
    // were.
    SetPropByName(por, "POR", "   ");
    EXPECT_EQ(por.GetPOR(), "3");
    EXPECT_EQ(por.GetName(), "POR 3");
    por.PAS_OHR = "-";
    EXPECT_EQ(GetPropByName(por, "PAS_OHR_XML"), "D");
    // Spaces are dropped inside the text as well as around it, and letters become capitals.
    por.PAS_OHR = " a b";
    EXPECT_EQ(GetPropByName(por, "PAS_OHR"), "AB");

    // NovyPrvek makes the new row current, so the pointer to the first group has to be fetched
    // before the second one is added.
    por.PorostniSkupinaMN()->NovyPrvek("1");
    TPorostniSkupina* prvni = por.PorostniSkupina();
    prvni->SetPSK("1");
    por.PorostniSkupinaMN()->NovyPrvek("2");
    TPorostniSkupina* druha = por.PorostniSkupina();
    SetPropByName(*druha, "PSK", "2");
    // Group labels are held three characters wide, the number right-aligned in the first two and a
    // letter in the third: "2" is held as " 2 " and "4a" as " 4a". The element name repeats the
    // padded form.
    EXPECT_EQ(druha->GetName(), "SKUP  2 ");
    scripted_->clearShown();
    // The write reports true even though the label is refused. The clash with the sibling shows
    // only in the unchanged label, the beeps and the message.
    EXPECT_TRUE(SetPropByName(*prvni, "PSK", "2"));
    EXPECT_EQ(prvni->GetPSK(), " 1 ");
    EXPECT_EQ(scripted_->beeps(), 32);
    EXPECT_EQ(scripted_->texts(),
              std::vector<std::string>{"Porostní skupina \" 2 \" už existuje. Stávající skupina nebude přejmenována."});
    SetPropByName(*prvni, "PSK", " 1");  // its own mark again
    EXPECT_EQ(prvni->GetPSK(), " 1 ");
    // A group outside any stand has no siblings to clash with, so the label is taken directly.
    TPorostniSkupinaMoje samotna;
    samotna.SetPSK("4a");
    EXPECT_EQ(samotna.GetName(), "SKUP  4a");
    EXPECT_EQ(GetPropByName(samotna, "PSK_XML"), "4a");

    TDrevina d;
    d.SetDR_ZKR("sm");
    // The getter gives the padded, capitalised form of three characters, the published property
    // the trimmed one.
    EXPECT_EQ(d.GetDR_ZKR(), "SM ");
    EXPECT_EQ(GetPropByName(d, "DR_ZKR"), "SM");
    // A PROC_SOUS of 100 alone changes nothing. Once the source kind is 6, the published
    // abbreviation turns to a substitute that depends on the species: SOJ for SM, SOL for BK.
    d.PROC_SOUS = 100;
    EXPECT_EQ(GetPropByName(d, "DR_ZKR"), "SM");
    d.NastavDruhZdroje(6);
    EXPECT_EQ(GetPropByName(d, "DR_ZKR"), "SOJ");
    d.SetDR_ZKR("BK");
    EXPECT_EQ(GetPropByName(d, "DR_ZKR"), "SOL");

    TLHCMoje lhc;
    SetPropByName(lhc, "LHO", " a ");
    EXPECT_EQ(lhc.LHO, "A");
    // The whole trimmed text counts, not its first letter: "a" gives A, but "ano" gives N.
    SetPropByName(lhc, "LHO", "ano");
    EXPECT_EQ(lhc.LHO, "N");
    EXPECT_EQ(GetPropByName(lhc, "UHUL_KOD"), "0");
    SetPropByName(lhc, "LHO_OD", "2010");
    EXPECT_EQ(lhc.LHP_OD, "2010");
}

TEST_F(PlanVocabulary, WithoutBarkAndInteractiveStockNames) {
    TDrevina d;
    d.SetDR_ZKR("SM");
    SetPropByName(d, "DR_ZAS_HA", "110");
    EXPECT_EQ(d.ZasHa, 110);
    // The switch is a free function that acts on the whole model, and TearDown does not reset it,
    // so the test turns it off again itself. While it is on, reads shrink the stored 110 to 100
    // and writes enlarge by the same ratio, 100 to 110 and 200 to 220.
    NastavZasobyBezKury(true);
    EXPECT_EQ(GetPropByName(d, "DR_ZAS_HA"), "100");
    SetPropByName(d, "DR_ZAS_HA_KEV", "100");
    EXPECT_EQ(d.ZasHa, 110);
    EXPECT_FALSE(d.GetBylEditovan());
    // The HAed name marks the row as edited only if the value differs from the one shown. 100 is
    // what it shows already, 200 is not. The _KEV name above wrote without marking.
    SetPropByName(d, "DR_ZAS_HAed", "100");
    EXPECT_FALSE(d.GetBylEditovan());
    SetPropByName(d, "DR_ZAS_HAed", "200");
    EXPECT_TRUE(d.GetBylEditovan());
    EXPECT_EQ(d.ZasHa, 220);
    NastavZasobyBezKury(false);
    EXPECT_EQ(GetPropByName(d, "DR_ZAS_TAB"), GetPropByName(d, "ZAS_TAB_HA"));
}

TEST_F(PlanVocabulary, StoreyRulesOverItsRows) {
    TEtazMoje etaz;
    EXPECT_EQ(GetPropByName(etaz, "ZAL_DRUH"), "-");
    for (auto [dr, podil] : {std::pair{"SM", 60}, std::pair{"BK", 40}}) {
        etaz.ZalesneniMN()->NovyPrvek(dr);
        etaz.Zalesneni()->SetZAL_DR(dr);
        etaz.Zalesneni()->ZAL_DR_P = podil;
        etaz.Zalesneni()->ZAL_DRUH = "2";
    }
    EXPECT_EQ(GetPropByName(etaz, "ZAL_DRUH"), "2");
    SetPropByName(etaz, "ZAL_DRUH", "3");
    EXPECT_TRUE(etaz.ZalesneniDlePoradi(1)->GetBylEditovan());
    EXPECT_EQ(etaz.ZalesneniDlePoradi(1)->ZAL_DRUH, "3");
    // The storey's area is divided among its rows by ZAL_DR_P: 1 becomes 0.6 for the 60 percent
    // and 0.4 for the 40 percent.
    SetPropByName(etaz, "ZAL_P", "1");
    EXPECT_DOUBLE_EQ(etaz.ZalesneniDlePoradi(0)->ZAL_P, 0.6);
    EXPECT_DOUBLE_EQ(etaz.ZalesneniDlePoradi(1)->ZAL_P, 0.4);
    EXPECT_DOUBLE_EQ(etaz.ZAL_P_KEV(), 1.0);
    // At this point the storey has only its afforestation rows, SM 60 and BK 40, and no species
    // rows.
    EXPECT_EQ(etaz.DrevinaSMaxZast(), "SM");
    EXPECT_EQ(GetPropByName(etaz, "PopisBonVekZakmZast"), "0 0 0 ");
    etaz.DrevinaMN()->NovyPrvek("DB");
    etaz.Drevina()->SetDR_ZKR("DB");
    etaz.Drevina()->ZAST = 100;
    etaz.Drevina()->BON_A = 24;
    etaz.Drevina()->PoskozeniMN()->NovyPrvek("1");
    etaz.Drevina()->PoskozeniMN()->NovyPrvek("2");
    EXPECT_EQ(GetPropByName(etaz, "PopisBonVekZakmZast"), "24 0 0 DB100");
    EXPECT_EQ(etaz.PocetPoskozeniVEtazi(), 2);
    // One species with two damage rows takes two lines, not three, because the first damage shares
    // the line of its species.
    EXPECT_EQ(etaz.PocetRadkuDrevVcetnePoskozeni(), 2);
    EXPECT_EQ(GetPropByName(etaz, "IEtaze"), "-1");
    EXPECT_EQ(GetPropByName(etaz, "M_TEZ_PROC"), "0");
}

// --- Areas -----------------------------------------------------------------------------------

TEST_F(PlanVocabulary, AreaSumsOfAStand) {
    TPorostMoje por;
    for (const char* s : {"1", "2", "3"}) {
        por.PorostniSkupinaMN()->NovyPrvek(s);
        por.PorostniSkupina()->SetPlocha(0.333);
    }
    // The total has two places before the last area goes in: 0.66 + 0.333 = 0.993, where plain
    // addition would give 0.999. With two groups left it is 0.33 + 0.333 = 0.663.
    EXPECT_NEAR(por.POR_P(), 0.993, 1e-12);
    // A deleted group counts nowhere.
    TPorostniSkupina* treti = por.PorostniSkupinaDlePoradi(2);
    // Group and stand get the marks that loaded rows carry, so that the removal treats them as
    // existing data and not as rows just created.
    treti->Puvodni_oznaceni = "x";
    treti->RId = 3;
    por.Puvodni_oznaceni = "x";
    OdeberRadek(treti);
    EXPECT_NEAR(por.POR_P(), 0.663, 1e-12);

    TPorostMoje p2;
    p2.PorostniSkupinaMN()->NovyPrvek("1");
    p2.PorostniSkupina()->SetPlocha(2.0);
    p2.BezlesiMN()->NovyPrvek("1");
    p2.Bezlesi()->SetPlocha(0.5);
    p2.OstatniMN()->NovyPrvek("1");
    p2.Ostatni()->SetPlocha(0.3);
    // Only the stocked 2.0 and the non-stocked 0.5 count; the 0.3 of the other land stays out.
    EXPECT_DOUBLE_EQ(p2.PlochaPUPFL(), 2.5);

    TDilecMoje dil;
    // The set takes over the new stand, which is why nothing here deletes it. Its group is given
    // no area, and the 1.0 expected below is the area that a new group starts with.
    dil.PorostMN()->AddElement(new TPorostMoje);
    dil.Porost()->PorostniSkupinaMN()->NovyPrvek("1");
    EXPECT_DOUBLE_EQ(dil.POR_P(), 1.0);
}

TEST_F(PlanVocabulary, SpeciesAndAfforestationAreas) {
    TEtazMoje etaz;
    etaz.ETAZ_PP = 0.55;
    for (const char* dr : {"SM", "BK"}) {
        etaz.DrevinaMN()->NovyPrvek(dr);
        etaz.Drevina()->ZAST = 50;
    }
    // Each half of 0.55 would be 0.275. The first species gets 0.27 and the last one the
    // remainder, 0.28, so the rounded parts still add up to the whole.
    etaz.DrevinaMN()->DopoctiPLOCHA_DREVINY();
    EXPECT_NEAR(etaz.DrevinaDlePoradi(0)->PLOCHA_DREVINY, 0.27, 1e-12);
    EXPECT_NEAR(etaz.DrevinaDlePoradi(1)->PLOCHA_DREVINY, 0.28, 1e-12);

    etaz.DrevinaDlePoradi(0)->ZAST = 70;
    etaz.DrevinaDlePoradi(1)->ZAST = 30;
    etaz.DrevinaMN()->NovyPrvek("JD");
    // JD comes in without a share. It is raised to 1 percent, and SM, which has the largest share,
    // gives that percent up: 70 becomes 69.
    etaz.DrevinaMN()->OdstranNuloveZastoupeni();
    EXPECT_EQ(etaz.DrevinaDlePoradi(0)->ZAST, 69);
    EXPECT_EQ(etaz.DrevinaDlePoradi(2)->ZAST, 1);

    for (const char* dr : {"SM", "BK", "JD"}) {
        etaz.ZalesneniMN()->NovyPrvek(dr);
        etaz.Zalesneni()->SetZAL_DR(dr);
    }
    etaz.ZalesneniDlePoradi(0)->ZAL_DR_P = 33;
    etaz.ZalesneniDlePoradi(1)->ZAL_DR_P = 33;
    etaz.ZalesneniDlePoradi(2)->ZAL_DR_P = 34;
    etaz.ZalesneniMN()->SetPlochaZalesneni(1.0);
    EXPECT_NEAR(etaz.ZalesneniDlePoradi(0)->ZAL_P, 0.33, 1e-12);
    EXPECT_NEAR(etaz.ZalesneniDlePoradi(2)->ZAL_P, 0.34, 1e-12);
    EXPECT_EQ(etaz.ZalesneniMN()->ProcentoZalesneni(), 100);

    etaz.ZalesneniDlePoradi(0)->ZAL_P = 0.5;
    etaz.ZalesneniDlePoradi(1)->ZAL_P = 0.25;
    etaz.ZalesneniDlePoradi(2)->ZAL_P = 0.25;
    // The reverse direction, shares from areas: 0.5 of 1.0 gives 50. The two quarters are checked
    // only by their sum, which must complete the 100.
    etaz.ZalesneniMN()->DopoctiZAL_DR_P();
    EXPECT_EQ(etaz.ZalesneniDlePoradi(0)->ZAL_DR_P, 50);
    EXPECT_EQ(etaz.ZalesneniDlePoradi(1)->ZAL_DR_P + etaz.ZalesneniDlePoradi(2)->ZAL_DR_P, 50);
    // SM 0.5 and JD 0.25 count as conifers, BK does not.
    EXPECT_NEAR(etaz.ZalesneniMN()->Pl_Jehlicnata(), 0.75, 1e-12);

    TDrevina d;
    for (int druh : {11, 23, 11}) {
        // NovyPrvekVzdy adds a row even when the name is already taken. Kinds 11, 23, 11 therefore
        // make three rows, of which the second 11 is then removed as a duplicate.
        d.PoskozeniMN()->NovyPrvekVzdy("x");
        d.PoskozeniMN()->Poskozeni()->SetPOSKOZ_D(druh);
    }
    d.PoskozeniMN()->SmazDuplicitniPoskozeni();
    ASSERT_EQ(d.PoskozeniMN()->MemberCount(), 2u);
    EXPECT_EQ(d.PoskozeniDlePoradi(1)->GetPOSKOZ_D(), 23);
}

TEST_F(PlanVocabulary, CadastreListOfAStand) {
    TPorostMoje por;
    por.SetPOR("7");
    for (int ku : {100, 200, 100}) {
        por.PorostniSkupinaMN()->NovyPrvekVzdy("x");
        por.PorostniSkupina()->KU_KOD = ku;
        por.PorostniSkupina()->SetPlocha(1.5);
    }
    // Groups of the same cadastre code are merged: 100 appears twice with 1.5 each and becomes one
    // row with 3.0. Rows of the list are numbered from 1.
    EXPECT_EQ(por.PocetKatastruZeSkupin(), 2);
    EXPECT_EQ(por.PoleKatastru()->Radek(1)->Klasifikator(), "100");
    EXPECT_DOUBLE_EQ(por.PoleKatastru()->Radek(1)->ProPlocha, 3.0);

    TPorostMoje velky;
    velky.SetPOR("9");
    // One code more than the list can hold. The count stops at 40, a single message names the
    // stand, and asking for row 41 answers null.
    for (int ku = 1; ku <= 41; ++ku) {
        velky.PorostniSkupinaMN()->NovyPrvekVzdy("x");
        velky.PorostniSkupina()->KU_KOD = ku;
    }
    scripted_->clearShown();
    EXPECT_EQ(velky.PocetKatastruZeSkupin(), 40);
    ASSERT_EQ(scripted_->texts().size(), 1u);
    EXPECT_NE(scripted_->texts()[0].find("Porost: 9"), std::string::npos);
    EXPECT_EQ(velky.PoleKatastru()->Radek(41), nullptr);

    TRadekPole r;
    scripted_->clearShown();
    r.SetKlasifikator(std::string(31, 'x'));
    EXPECT_EQ(r.Klasifikator(), std::string(30, 'x'));
    r.SetKlasifikator("ččččččččččččččččččččččččččččč");  // 30 characters, 60 bytes
    // The one message belongs to the text of 31 characters. The second text of 30 passes silently,
    // so the limit counts characters and not bytes.
    EXPECT_EQ(scripted_->texts(), std::vector<std::string>{"Pozor uřezávám Klasifikátor"});
}

// --- Attribute lists -----------------------------------------------------------------------------

TEST_F(PlanVocabulary, AttributeLists) {
    TPorostniSkupinaMoje psk;
    psk.VytvorVlastnosti();
    EXPECT_EQ(psk.Vlastnosti()->MemberCount(), 37u);
    // The index of the last attribute fixes the order of the list as well as its length.
    EXPECT_EQ(psk.Vlastnosti()->Member(36)->GetName(), "VLAS MNG_REZIM");
    TBezlesi b;
    b.VytvorVlastnosti();
    EXPECT_EQ(b.Vlastnosti()->MemberCount(), 28u);
    TEtazMoje etaz;
    etaz.VytvorVlastnosti();
    TVlastnostiMN* prvni = etaz.Vlastnosti();
    EXPECT_EQ(prvni->MemberCount(), 32u);
    scripted_->clearShown();
    // A second call warns but still builds a new list. Vlastnosti() then answers the new one,
    // while the old one remains a member of the storey, so two lists are counted.
    etaz.VytvorVlastnosti();
    EXPECT_EQ(scripted_->texts(), std::vector<std::string>{"Pozor, Vlastnosti už jsou vytvořené"});
    EXPECT_NE(etaz.Vlastnosti(), prvni);
    EXPECT_EQ(etaz.CountOfClass(TVlastnostiMN::staticClass()), 2);
    TDrevina d;
    d.VytvorVlastnosti();
    EXPECT_EQ(d.Vlastnosti()->MemberCount(), 21u);
    TLHCMoje lhc;
    lhc.VytvorVlastnosti();
    // The unit gets one attribute for each property from the index PrvniVlastniProperta() on, so
    // this number follows the class and needs no constant here.
    EXPECT_EQ(lhc.Vlastnosti()->MemberCount(),
              static_cast<std::size_t>(TLHCMoje::staticClass().propCount() - PrvniVlastniProperta()));
    TOstatni o;
    scripted_->clearShown();
    // Supplementing needs an existing list. Without one it only reports, and it does not create
    // the list on the way.
    o.DoplnVlastnostiOchrany();
    EXPECT_EQ(scripted_->texts(), std::vector<std::string>{"Pozor, vlastnosti nejdou doplnit, protože jsou nil"});
    EXPECT_EQ(o.Vlastnosti(), nullptr);
}

TEST_F(PlanVocabulary, MamodrouBarvuVProbirkachTellsWhetherAThinningValueIsBlue) {
    TDrevina d;
    d.VytvorVlastnosti();
    EXPECT_FALSE(d.MamodrouBarvuVProbirkach());
    // The colour is set on an attribute, so the list has to be created first; an uncoloured list
    // answers false above.
    NastavBarvuVlastnosti(&d, "DR_TV", clAqua);
    EXPECT_TRUE(d.MamodrouBarvuVProbirkach());
}

}  // namespace

namespace {

TEST_F(PlanVocabulary, UnitCodeForTheExportFallsBackWithOneMessagePerRun) {
    TLHCMoje lhc;
    lhc.LHC_KOD = 123456;
    EXPECT_EQ(GetPropByName(lhc, "LHC_KOD_XML"), "123456");  // no mapping asked for
    lhc.ExportProKPV = true;
    scripted_->clearShown();
    // No mapping table beside the test program: the state code, one message.
    EXPECT_EQ(lhc.LHC_KOD_XML(), 123456);
    EXPECT_EQ(lhc.LHC_KOD_XML(), 123456);
    lhc.ExportProKPV = false;
    lhc.LHC_KOD = 42;
    EXPECT_EQ(lhc.LHC_KOD_XML(), 42);
    // At most one and not exactly one: the message comes once per run of the program, so an
    // earlier use in the same process may already have spent it.
    EXPECT_LE(scripted_->texts().size(), 1u);
    SetPropByName(lhc, "LHC_KOD_XML", "7");
    EXPECT_EQ(lhc.LHC_KOD, 7);
}

}  // namespace
