// Checks of sub-compartments, stands and categories: one case per edge,
// each with the set it runs, the rows it writes (number, keys, message)
// and the notices it shows.
#include <functional>

#include "tests/programs/brandel/brandel_fixture.h"

using namespace forest;
using fptest::BrandelFixture;

namespace {

// One case of the parameterised test: priprav builds the notebook data, mnozina lists the checks
// to run, radky and hlaseni are what must come out. Adding a check or an edge means adding a value
// to the list below, without a new test body.
struct Pripad {
    // Becomes part of the test's name through the generator at the end of the list, so it must be
    // unique and hold only letters, digits and underscores.
    const char* nazev;
    std::function<void(BrandelFixture&)> priprav;
    std::vector<int> mnozina;
    // Compared as a whole and in order. An error row reads compartment, sub-compartment, stand and
    // group first, then the number of the check and its message.
    std::vector<std::string> radky;
    // Empty by default, and compared even then, so a case that names no notices fails as soon as
    // one is shown.
    std::vector<std::string> hlaseni = {};
};

using KontrolyPorostu = BrandelFixture;

// A stand "a" in sub-compartment "A" that passes every check of this Part
// that the cases do not aim at.
TPorost* radnyPorost(BrandelFixture& f) {
    // Called through the alias because this is a free function: porost and kategorie are static in
    // the fixture, whereas dilec needs the fixture object, which holds the compartment.
    TPorost* p = KontrolyPorostu::porost(f.dilec("A"), "a");
    KontrolyPorostu::kategorie(p, "10");
    return p;
}

// Adds the levels in the order given, and that order carries the meaning: the first code is taken
// as level 1 and the second as level 2.
void orgUrovne(TPorost* p, std::initializer_list<int> kody) {
    for (int k : kody) {
        p->Org_UrovenMN()->NovyPrvek(std::to_string(k));
        // NovyPrvek makes the new row the current one, so Org_Uroven() returns the row just added.
        // Setting the code before adding would write to the previous row.
        p->Org_UrovenMN()->Org_Uroven()->ORG_UROVEN = k;
    }
}

class Porosty : public BrandelFixture, public testing::WithParamInterface<Pripad> {};

TEST_P(Porosty, Case) {
    const Pripad& c = GetParam();
    // Gives each list one known code for the cases to hit or miss: region 20, owner kind 1,
    // level-1 unit 3 and level-2 unit 4. All cases share these rows, so a further code added here
    // could turn an expected miss into a match.
    sql(ciselnik(), "INSERT INTO \"Cis_LeOb\" (\"KOD\",\"POPIS\") VALUES ('20','x');"
                    "INSERT INTO \"DRUH_VLA\" (\"KOD\",\"POPIS\") VALUES (1,'x');");
    sql(mrv(), "INSERT INTO \"ORGUR1\" (\"KOD\",\"POPIS\") VALUES (3,'x');"
               "INSERT INTO \"ORGUR2\" (\"KOD\",\"POPIS\") VALUES (4,'x');");
    // Runs after the code lists are filled and before the checks, on this test's own fixture
    // object, so the cases do not see each other's data.
    c.priprav(*this);
    brandel::TMnozinaKontrol m;
    for (int n : c.mnozina) m.Pridej(n);
    // The overload without a run memory is used here; the one that carries answers from
    // compartment to compartment is covered by
    // UnitRowsKeptForTheRunGiveTheRowsOfEachCompartmentAlone.
    brandel::KontrolujOddeleni(*odd_, *chyby_, m);
    EXPECT_EQ(radky(), c.radky);
    EXPECT_EQ(scripted_->texts(), c.hlaseni);
}

// One character over the 255 that check 117 accepts. It stands above the list because objects at
// namespace scope are initialised in the order they are written, and an expected row is built from
// it.
const std::string dlouhy(256, 'x');

INSTANTIATE_TEST_SUITE_P(
    Kontroly, Porosty,
    testing::Values(
        Pripad{"EmptyDilGivesBothRowsOf1AndTheNoticeOf84",
               [](BrandelFixture& f) { f.dilec(""); },
               {1, 84},
               {"7|||||1|Chybné označení dílce - počet znaků různý od jedné",
                "7|||||1|Chybné označení dílce - Dílec musí být označen velkým písmenem."},
               {" V oddělení 7 chybí dílce"}},
        Pripad{"LowerCaseTwoLettersGivesBothRowsOf1",
               [](BrandelFixture& f) { f.dilec("ab"); },
               {1},
               {"7|a||||1|Chybné označení dílce - počet znaků různý od jedné",
                "7|a||||1|Chybné označení dílce - Dílec musí být označen velkým písmenem."}},
        Pripad{"DilAAndCGiveOnlyTheMissingB",
               [](BrandelFixture& f) {
                   f.dilec("A");
                   // The gap is reported on the sub-compartment that follows it, C, and A as the
                   // first one has no predecessor to miss.
                   f.dilec("C");
               },
               {2},
               {"7|C||||2|Chybí předcházející dílec \"B\""}},
        Pripad{"DilIAndQAreRefused",
               [](BrandelFixture& f) {
                   f.dilec("I");
                   f.dilec("Q");
               },
               {84},
               {"7|I||||84|Chybné označení dílce - nesmí být použito I,CH,Q.",
                "7|Q||||84|Chybné označení dílce - nesmí být použito I,CH,Q."}},
        Pripad{"StandsAAndCGiveCheck4ForB",
               [](BrandelFixture& f) {
                   auto* d = f.dilec("A");
                   KontrolyPorostu::porost(d, "a");
                   // The same rule as for sub-compartments, one level down: the row is keyed to
                   // stand c, the one after the gap.
                   KontrolyPorostu::porost(d, "c");
               },
               {4},
               {"7|A|c|||4|Chybí předcházející porost \"b\""}},
        Pripad{"StandLabels",
               [](BrandelFixture& f) {
                   auto* d = f.dilec("A");
                   // "B" fails 3 for its case and 6 for its letter, but is not a refused letter.
                   KontrolyPorostu::porost(d, "B");
                   // "q" is lower case and so passes 3; it fails 6 against A and is refused by 84.
                   // Between them the two labels show that the three checks judge independently.
                   KontrolyPorostu::porost(d, "q");
               },
               {3, 6, 84},
               {"7|A|B|||3|Chybné označení porostu - Porost musí být označen malým písmenem.",
                "7|A|B|||6|Porost je jiný než dílec", "7|A|q|||6|Porost je jiný než dílec",
                "7|A|q|||84|Chybné označení porostu - nesmí být použito i,ch,q."}},
        Pripad{"OneCategoryRowNeverGives120",
               [](BrandelFixture& f) {
                   auto& k = f;
                   // A single row 10 has nothing above or below it, so 120 stays silent for this
                   // stand.
                   KontrolyPorostu::kategorie(KontrolyPorostu::porost(k.dilec("A"), "a"), "10");
                   KontrolyPorostu::kategorie(KontrolyPorostu::porost(k.dilec("B"), "b"), "");
               },
               {120},
               // A row without a category has no label to be made current by.
               {"7|B|b|||999| Kategorie=nil."}},
        Pripad{"Categories32Then21",
               [](BrandelFixture& f) {
                   auto* p = KontrolyPorostu::porost(f.dilec("A"), "a");
                   // The order of the calls is what is tested: the first row ranks above the next,
                   // so 32 stands over 21 and is reported.
                   KontrolyPorostu::kategorie(p, "32");
                   KontrolyPorostu::kategorie(p, "21");
               },
               {120},
               {"7|A|a|||120|Kategorie 32 nesmí být nadřazená katgorii21"}},
        Pripad{"Category10WithAnOverlapAndAnEmptyRow",
               [](BrandelFixture& f) {
                   auto* p = KontrolyPorostu::porost(f.dilec("A"), "a");
                   KontrolyPorostu::kategorie(p, "10");
                   // The second row brings three findings under 120: an overlap with 10, an
                   // unfilled row, and a wrong order whose message ends without a category because
                   // the lower one is empty. The 999 row for the missing category comes last.
                   KontrolyPorostu::kategorie(p, "");
               },
               {120},
               {"7|A|a|||120|Kategorie 10 nesmí mít žádný překryv.",
                "7|A|a|||120|Kategorie obsahují nevyplněný řádek",
                "7|A|a|||120|Kategorie 10 nesmí být nadřazená katgorii", "7|A|a|||999| Kategorie=nil."}},
        Pripad{"NoCategoryGives120And7",
               [](BrandelFixture& f) { KontrolyPorostu::porost(f.dilec("A"), "a"); },
               {120, 7},
               {"7|A|a|||120|Není vyplněna kategorie", "7|A|a|||7|Není vyplněna kategorie"}},
        Pripad{"CategoryRowsAgainstTheCodeList",
               [](BrandelFixture& f) {
                   auto* p = KontrolyPorostu::porost(f.dilec("A"), "a");
                   // "32a" is found in the code list and gives no row.
                   KontrolyPorostu::kategorie(p, "32a");
                   KontrolyPorostu::kategorie(p, "99");
                   // An empty category is not looked up as an unknown code: it gives the 999 row,
                   // not a second one under 7.
                   KontrolyPorostu::kategorie(p, "");
               },
               {7},
               {"7|A|a|||7|Označení kategorie \"99\" neni v číselníku.", "7|A|a|||999| Kategorie=nil."}},
        Pripad{"NoOrganisationLevelsGive39And40",
               [](BrandelFixture& f) { radnyPorost(f); },
               {39, 40},
               {"7|A|a|||39|Neexistuje 1.organizační úroveň.", "7|A|a|||40|Neexistuje 2.organizační úroveň."}},
        Pripad{"OrganisationLevelsAgainstTheirTables",
               [](BrandelFixture& f) {
                   auto& k = f;
                   orgUrovne(KontrolyPorostu::porost(k.dilec("A"), "a"), {3, 4});
                   // Code 4 exists, but only in the table of level 2. As the stand's first level
                   // it is looked up in the table of level 1 and fails, and the second level is
                   // then missing altogether.
                   orgUrovne(KontrolyPorostu::porost(k.dilec("B"), "b"), {4});
               },
               {39, 40},
               {"7|B|b|||39|Číslo 1.organizační úrovně \"4\" neni v číselníku.",
                "7|B|b|||40|Neexistuje 2.organizační úroveň."}},
        Pripad{"PorText255Passes256IsCut",
               [](BrandelFixture& f) {
                   auto& k = f;
                   KontrolyPorostu::porost(k.dilec("A"), "a")->SetPOR_TEXT_Vse(std::string(255, 'y'));
                   // The message is cut to 250 characters: ten for POR_TEXT, the blank and the
                   // opening quote, then 240 of the 256 letters, so no closing quote is expected.
                   KontrolyPorostu::porost(k.dilec("B"), "b")->SetPOR_TEXT_Vse(dlouhy);
               },
               {117},
               {"7|B|b|||117|" + ("POR_TEXT \"" + dlouhy).substr(0, 250)}},
        Pripad{"EmptySpecialStatusPassesEmptyRegionFails",
               [](BrandelFixture& f) {
                   auto& k = f;
                   KontrolyPorostu::porost(k.dilec("A"), "a")->LES_OBL = "20";
                   // Neither stand has a special status, and 19 says nothing of either. The region
                   // is treated differently: left empty, it is looked up and reported.
                   KontrolyPorostu::porost(k.dilec("B"), "b");
               },
               {19, 20},
               {"7|B|b|||20|Označení lesní oblasti\"\" neni v číselníku."}},
        Pripad{"CodeListsOfTheStand",
               [](BrandelFixture& f) {
                   auto* p = KontrolyPorostu::porost(f.dilec("A"), "a");
                   // Nearly every value set here is missing from its list, so one stand covers a
                   // row of each check.
                   p->MAJ_DRUH = 7;
                   p->SetZVL_STATUTn(1, "9");
                   p->PAS_OHR = "X";
                   // The one valid value: 20 was put into the list by the test body, so check 20
                   // runs and must stay silent between the others.
                   p->LES_OBL = "20";
                   p->SDR_POR = "Z";
                   p->DRUH_POZ = "3";
                   // The forester's number of check 32 is not set at all, and being empty it is
                   // still reported as not in the list.
                   p->MAJ_KOD = 44;
               },
               {18, 19, 11, 20, 21, 22, 30, 32},
               {"7|A|a|||18|Označení druhu majitele\"7\" neni v číselníku.",
                "7|A|a|||19|Označení zvlaštního statusu \"9\" neni v číselníku.",
                "7|A|a|||11|Označení pasmo ohrožení\"X\" neni v číselníku.",
                "7|A|a|||21|Označení v kolonce sdružený porost\"Z\" neni v číselníku.",
                "7|A|a|||22|Označení druhu pozemku\"3\" není v číselníku.",
                "7|A|a|||30|Číslo majitele \"44\" neni v číselníku.",
                "7|A|a|||32|Číslo odb.les.hospodáře \"\" neni v číselníku."}},
        Pripad{"LandRowsWithUnknownKindsAndShortLT",
               [](BrandelFixture& f) {
                   auto* p = radnyPorost(f);
                   p->BezlesiMN()->NovyPrvek("4");
                   // Bezlesi() returns the current row, so it must be fetched after NovyPrvek has
                   // added row 4; once row 5 is added further down, the same call returns that
                   // one.
                   TBezlesi* b = p->Bezlesi();
                   b->SetBZL(4);
                   b->VYUZITI = "ZZ";
                   // A three-character forest type passes 128. Row 5 below gets only "5S" and is
                   // reported, which sets the edge between two and three characters.
                   b->SetLT("5S1");
                   p->JinyPozemekMN()->NovyPrvek("2");
                   p->JinyPozemek()->SetJP(2);
                   p->JinyPozemek()->VYUZITI = "QQ";
                   p->BezlesiMN()->NovyPrvek("5");
                   // No VYUZITI is given to this row, and 101 reports the empty abbreviation just
                   // as it does the unknown "ZZ" of row 4.
                   p->Bezlesi()->SetBZL(5);
                   p->Bezlesi()->SetLT("5S");
               },
               {101, 102, 123, 128},
               {"7|A|a|||101|V bezlesí 4 chybná zkratka.", "7|A|a|||101|V bezlesí 5 chybná zkratka.",
                "7|A|a|||102|V jinem pozemku 2 chybná zkratka.",
                "7|A|a|||128|U bezlesi 5  je chybně nebo chybí LT."}}),
    [](const testing::TestParamInfo<Pripad>& i) { return std::string(i.param.nazev); });

}  // namespace

namespace {

using TabulkaKategorii = BrandelFixture;

// Checks 8, 125, 126 and 127 against the data set's stand-category and
// stand-type tables; 127 puts the stored protection codes back.
TEST_F(TabulkaKategorii, CategoryStatusProtectionAndStandType) {
    // Gives stand 7Aa a row of its own that disagrees with the notebook in category and
    // protection. Org_Uroven2 is left out of the insert, and no 126 row is expected for this
    // stand.
    sql(mrv(), "INSERT INTO \"KATEGPOR\" (\"ODD\",\"DIL\",\"POR\",\"ID\",\"Kategorie\",\"SpecOchr\",\"ochrPrir\") "
               "VALUES ('7','A','a',9,'21b','12','NPR');");
    // Check 125 takes the stand type for a forest type from this table, so it has to be on the hub
    // before the run.
    hub_->Settb_PLT_LT(otevri(mrv(), "PLT_LT.DB"));
    auto* p = porost(dilec("A"), "a");
    kategorie(p, "10");
    auto* s = skupina(p, "1");
    s->SetLT("5S1");
    // 101 is what the table gives for 5S1, so group 1 passes 125; group 2 has the same forest type
    // with no stand type and is the one reported.
    s->PLT = "101";
    auto* b = porost(dilec("B"), "b");
    // Equal to the category in the unit's row, which this stand takes for want of its own, so
    // check 8 is silent for it.
    kategorie(b, "21b");
    auto* sb = skupina(b, "2");
    sb->SetLT("5S1");
    kontroluj({8, 125, 126, 127});
    // For stand b, 126 comes before 125 although the set names 125 first: the order of the rows is
    // fixed by the checks, not by the set.
    const auto r = radky();
    EXPECT_EQ(r, (std::vector<std::string>{
                     "7|A|a|||8|Kategorie v tabulce  Kategorie porostů :\"21b\" se liší od kategorie v porostu \"10\"",
                     "7|A|a|||127|U por.sk.  1  je ochrana prirody  je různý od ochrany prirody dle tabulky KategPor= "
                     "NPR:12; .",
                     // the unit's row of the table gives stand b the status 3
                     "7|B|b|||126|Zvláštní statut \"\" je různý od Zvl.St. dle tabulky KategPor= \"3\".",
                     "7|B|b|||125|U por.sk.  2   je PLT= \"\" různý od PLT dle tabulky= 101."}));
    // Besides the old value, the edit flag must be clear as well, or a mere check would leave the
    // group looking changed.
    EXPECT_EQ(s->OCHR_PRIR(), "");
    EXPECT_FALSE(s->GetBylEditovan());
}

// A run keeps the table's answers for the stands and groups that take the
// unit's rows: every such stand of every compartment still gets its rows,
// and a stand with rows of its own gets its own answers, as when each
// compartment is checked alone.
TEST_F(TabulkaKategorii, UnitRowsKeptForTheRunGiveTheRowsOfEachCompartmentAlone) {
    // The row with compartment 0 is the unit's. Its codes are made to differ from those of 7Aa's
    // own row in every compared field, so an answer kept for the wrong stand would show in the
    // message.
    sql(mrv(), "UPDATE \"KATEGPOR\" SET \"SpecOchr\"='5', \"ochrPrir\"='PR' WHERE \"ODD\"='0';"
               "INSERT INTO \"KATEGPOR\" (\"ODD\",\"DIL\",\"POR\",\"ID\",\"Kategorie\",\"Org_Uroven2\","
               "\"SpecOchr\",\"ochrPrir\") VALUES ('7','A','a',9,'32','4','12','NPR');");
    // A unit holds one compartment at a time: compartment 8 is another one's.
    TOddeleni* sedm = odd_;
    TLHCMoje jina;
    // The second unit shares the hub, so both compartments are checked against the same tables.
    jina.AddElement(hub_);
    jina.OddeleniMN()->NovyPrvek("8");
    TOddeleni* osm = jina.Oddeleni();
    osm->SetODD(8);
    for (TOddeleni* o : {osm, sedm}) {
        // The fixture's dilec() works on odd_, so pointing it at each compartment in turn lets the
        // same helpers fill both; it is set back to compartment 7 after the loop.
        odd_ = o;
        TDilec* d = dilec("A");
        for (const char* por : {"a", "b"}) {
            TPorost* p = porost(d, por);
            kategorie(p, "10");
            // The group takes the stand's letter, "1a" and "1b", so the rows of 127 can be told
            // apart by group too.
            skupina(p, std::string("1") + por);
        }
    }
    odd_ = sedm;
    brandel::TMnozinaKontrol m;
    for (int n : {8, 126, 127}) m.Pridej(n);
    // One memory for both compartments. Compartment 8 goes first and uses only the unit's rows, so
    // those answers are already kept when 7Aa arrives with a row of its own and 7Ab needs the
    // unit's again.
    brandel::PametBehu pamet;
    for (TOddeleni* o : {osm, sedm}) brandel::KontrolujOddeleni(*o, *chyby_, m, pamet);
    // Copied out before the error table is made anew, since the second run has to start from an
    // empty one.
    const auto behem = radky();
    brandel::VytvorTabulkuChyb(*chyby_);
    // The reference run: the overload without a memory, so nothing is passed from one compartment
    // to the other.
    for (TOddeleni* o : {osm, sedm}) brandel::KontrolujOddeleni(*o, *chyby_, m);
    EXPECT_EQ(behem, radky());
    // compartment 8 and stand 7Ab take the unit's rows, stand 7Aa its own
    std::vector<std::string> cekane;
    for (const char* por : {"8|A|a", "8|A|b", "7|A|a", "7|A|b"}) {
        const bool vlastni = std::string(por) == "7|A|a";
        // Character 4 of a key such as "8|A|b" is the letter of the stand, which gives group "1b".
        const std::string psk = std::string("1") + por[4];
        cekane.push_back(std::string(por) + "|||8|Kategorie v tabulce  Kategorie porostů :\"" +
                         (vlastni ? "32" : "21b") + "\" se liší od kategorie v porostu \"10\"");
        cekane.push_back(std::string(por) + "|||126|Zvláštní statut \"\" je různý od Zvl.St. dle tabulky KategPor= \"" +
                         (vlastni ? "4" : "3") + "\".");
        cekane.push_back(std::string(por) + "|||127|U por.sk.  " + psk +
                         " je ochrana prirody  je různý od ochrany prirody dle tabulky KategPor= " +
                         (vlastni ? "NPR:12; ." : "PR:5; ."));
    }
    // Checked against a written-out list as well, because two runs that agree could still share
    // the same wrong rows.
    EXPECT_EQ(behem, cekane);
    // Check 127 ran twice over each of the four groups, and each must again hold the empty
    // protection code it was created with.
    for (TOddeleni* o : {osm, sedm})
        for (TPorost* p : {o->DilecMN()->Dilec()->PorostDlePoradi(0), o->DilecMN()->Dilec()->PorostDlePoradi(1)})
            EXPECT_EQ(p->PorostniSkupinaMN()->PorostniSkupina()->OCHR_PRIR(), "");
}

}  // namespace

namespace {

// The answers of the code lists are kept for the run: every stand
// with a value not in the list still gets its row.
TEST_F(TabulkaKategorii, RepeatedCodeListValuesGiveEveryRow) {
    sql(ciselnik(), "INSERT INTO \"DRUH_VLA\" (\"KOD\",\"POPIS\") VALUES (1,'x');");
    auto* a = dilec("A");
    // The first and the third stand share the unknown kind 7, with the known kind 1 between them.
    // Stand c must get its row from the kept answer, and the found code must not change what is
    // kept for 7.
    porost(a, "a")->MAJ_DRUH = 7;
    porost(a, "b")->MAJ_DRUH = 1;
    porost(a, "c")->MAJ_DRUH = 7;
    kontroluj({18});
    EXPECT_EQ(radky(), (std::vector<std::string>{"7|A|a|||18|Označení druhu majitele\"7\" neni v číselníku.",
                                                 "7|A|c|||18|Označení druhu majitele\"7\" neni v číselníku."}));
}

}  // namespace
