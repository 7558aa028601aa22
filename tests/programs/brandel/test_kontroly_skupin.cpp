// Checks of stand groups and of non-stocked, other and remaining land: one
// case per edge, each with the set it runs and the rows it writes.
#include "forest/base/ELesObec.h"
#include "forest/base/SdileneDialogy.h"
#include "tests/programs/brandel/katalog_fixture.h"

using namespace forest;
using fptest::KatalogFixture;

namespace {

using K = KatalogFixture;

// A case builds groups, storeys or land rows in one stand, runs the listed check numbers and
// compares the error rows with the expected ones. The cases are data in the list below, each with
// a name, a builder, the check numbers and the rows, and Spust() runs the current one. A row is
// split by bars into compartment, sub-compartment, stand, group, a field that stays empty in these
// cases, check number and note. Items that pass stand beside items that fail, and what shows that
// they pass is that no expected row names them.
class Skupiny : public fptest::PripadyKatalogu {};
TEST_P(Skupiny, Case) { Spust(); }

// The labels made here are the "A|a" of the expected rows, so changing either one changes the rows
// of the whole suite.
TPorost* porostA(K& f) { return K::porost(f.dilec("A"), "a"); }

// Returns the storey so that a caller can set a further field in the same statement, as the case
// for check 114 does with the urgency fields.
TEtaz* etazSe(TPorostniSkupina* s, const std::string& e, int vek, int zakm) {
    TEtaz* x = K::etaz(s, e);
    x->VEK = vek;
    x->ZAKM = zakm;
    return x;
}

// Takes the common base, so groups and the three kinds of land row share it. The last three
// arguments are all doubles and easy to swap: registered area, area, then Plocha0. The text of
// check 98 prints them in another order, with the area first.
void plochy(TLesniPlosnyPrvek* e, int kvalita, double vymera, double plocha, double plocha0) {
    e->KVAL_P = kvalita;
    e->Vymera = vymera;
    e->SetPlocha(plocha);
    e->Plocha0 = plocha0;
}

// Long enough that the finished note outgrows the 250 characters kept of it. At namespace scope
// the lambdas below can use both strings without a capture.
const std::string dlouhy(256, 'x');
// One character over the limit of 30 that the notes of check 117 quote.
const std::string vyuziti31(31, 'v');

// Googletest makes a fresh fixture for each case, so nothing built in one reaches the next. The
// case names end up in test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Kontroly, Skupiny,
    testing::Values(
        fptest::PripadKatalogu{"LabelsOfTheGroupAgainstItsStoreys",
                               [](K& f) {
                                   auto* p = porostA(f);
                                   // The label equals that of the only storey, so this group gives
                                   // no row.
                                   K::etaz(K::skupina(p, "01"), "01");
                                   auto* s = K::skupina(p, "2");
                                   // Two storeys need a joined label. The note lists them from the
                                   // higher to the lower, "02/01", although they are added here in
                                   // the opposite order.
                                   K::etaz(s, "01");
                                   K::etaz(s, "02");
                               },
                               {83},
                               {"7|A|a| 2 ||83| Označení PSK \" 2 \" neodpovídá označení etáží \"02/01\"."}},
        fptest::PripadKatalogu{"SingleStoreyNeverGives111",
                               [](K& f) {
                                   auto* p = porostA(f);
                                   // The same sum of 12 as in group 2, but from one storey, so
                                   // there is no row. This shows that the number of storeys
                                   // matters and not just the sum.
                                   etazSe(K::skupina(p, "1"), "01", 50, 12);
                                   auto* s2 = K::skupina(p, "2");
                                   // 6 + 6 = 12 over two storeys is reported.
                                   etazSe(s2, "01", 50, 6);
                                   etazSe(s2, "02", 20, 6);
                                   auto* s3 = K::skupina(p, "3");
                                   // 4 + 4 = 8 is an ordinary sum, so two storeys alone are not
                                   // enough for a row.
                                   etazSe(s3, "01", 50, 4);
                                   etazSe(s3, "02", 20, 4);
                               },
                               {111},
                               {"7|A|a| 2 ||111|Suma zakmenění všech etáží ve skupině 12 je neobvyklé."}},
        fptest::PripadKatalogu{"UrgentInterventionsAt30And40But41",
                               [](K& f) {
                                   auto* p = porostA(f);
                                   auto* s1 = K::skupina(p, "1");
                                   // Ages 30 and 40 both count as up to 40 years, so the two
                                   // urgent interventions clash. The storey of exactly 40 holds
                                   // the inclusive end of the range.
                                   etazSe(s1, "01", 30, 8)->TV_NAL = "1";
                                   etazSe(s1, "04", 40, 2)->TV_NAL = "1";
                                   auto* s2 = K::skupina(p, "2");
                                   etazSe(s2, "01", 30, 8)->TV_NAL = "1";
                                   // One year past the limit, and with the urgency in TO_NAL
                                   // instead of TV_NAL. Only the storey of 30 is left within the
                                   // 40 years, and the group gives no row.
                                   etazSe(s2, "05", 41, 2)->TO_NAL = "1";
                               },
                               {114},
                               {"7|A|a| 1 ||114|V por. skupině je naléhavý zásah do 40 let a zároveň další naléhavé "
                                "zásahy "}},
        fptest::PripadKatalogu{"OfficeAndMunicipalityCodes",
                               [](K& f) {
                                   auto* p = porostA(f);
                                   // Checks 25 and 105 read the same field against different code
                                   // lists. 3701 is in neither, so this group gives two rows.
                                   K::skupina(p, "1")->LLES_URAD = 3701;
                                   // Accepted by both checks.
                                   K::skupina(p, "2")->LLES_URAD = 201101;
                                   // Accepted by check 25 but not by 105, so only one row follows.
                                   K::skupina(p, "3")->LLES_URAD = 37;
                               },
                               {25, 105},
                               {"7|A|a| 1 ||25|Označení okresního úřadu \"3701\" není v číselníku.",
                                "7|A|a| 1 ||105|Označení obce s rozšířenou působností \"3701\" není v číselníku.",
                                "7|A|a| 3 ||105|Označení obce s rozšířenou působností \"37\" není v číselníku."}},
        fptest::PripadKatalogu{"SiteTypeGroupByLetterCase",
                               [](K& f) {
                                   auto* p = porostA(f);
                                   auto* s1 = K::skupina(p, "1");
                                   s1->SetLT("5S1");
                                   // Lower case on purpose: "5s" agrees with the "5S" that begins
                                   // "5S1", so the comparison must ignore letter case.
                                   s1->SetSLT("5s");
                                   auto* s2 = K::skupina(p, "2");
                                   s2->SetLT("5S1");
                                   // Differs from "5S" in the digit, which is a real mismatch.
                                   s2->SetSLT("4S");
                               },
                               {107},
                               {"7|A|a| 2 ||107|Sopubor lesních typů \"4S\" se liší od lesního typu \"5S1\"."}},
        fptest::PripadKatalogu{"CodeListsOfTheGroup",
                               [](K& f) {
                                   auto* p = porostA(f);
                                   auto* s1 = K::skupina(p, "1");
                                   // Each code of this group is in its list, so the group has no
                                   // row and proves the accepting side of all seven checks.
                                   s1->POT_VLAST = 3;
                                   s1->TER_TYP = "12";
                                   s1->KU_KOD = 600001;
                                   s1->KVAL_P = 1;
                                   s1->DAN = "A";
                                   s1->HOSP_ZP = 1;
                                   auto* s2 = K::skupina(p, "2");
                                   s2->POT_VLAST = 7;
                                   s2->TER_TYP = "99";
                                   // This one field gives two rows, from checks 106 and 31. Within
                                   // a group the rows come in the order 23, 24, 106, 26, 29, 31,
                                   // 16 and not by number.
                                   s2->KU_KOD = 600009;
                                   s2->KVAL_P = 5;
                                   // DAN is left unset in this group, which is where the row of
                                   // check 29 with the empty code comes from.
                                   s2->HOSP_ZP = 2;
                                   // an empty terrain type passes, an empty tax code fails
                                   K::skupina(p, "3")->DAN = "A";
                               },
                               {23, 24, 106, 26, 29, 31, 16},
                               {"7|A|a| 2 ||23|Označení potencionálního vlastníka \"7\" neni v číselníku.",
                                "7|A|a| 2 ||24|Označení teréního typu \"99\" není v číselníku.",
                                "7|A|a| 2 ||106|Označení 6-ti místného katastru \"600009\" není v číselníku.",
                                "7|A|a| 2 ||26|Označení kvality plochy \"5\" není v číselníku.",
                                "7|A|a| 2 ||29|Označení osvobození od daně \"\" není v číselníku.",
                                "7|A|a| 2 ||31|Číslo katastru  \"600009\" není v číselníku.",
                                "7|A|a| 2 ||16|Hospodářský způsob \"2\" neni v číselníku.",
                                "7|A|a| 3 ||106|Označení 6-ti místného katastru \"0\" není v číselníku.",
                                "7|A|a| 3 ||26|Označení kvality plochy \"0\" není v číselníku.",
                                "7|A|a| 3 ||31|Číslo katastru  \"0\" není v číselníku.",
                                "7|A|a| 3 ||16|Hospodářský způsob \"0\" neni v číselníku."}},
        fptest::PripadKatalogu{"QualityAndAreaOfTheGroupAt2Decimals",
                               [](K& f) {
                                   auto* p = porostA(f);
                                   // 2.004 rounds to 2.00 and equals the area, as quality 1
                                   // requires.
                                   plochy(K::skupina(p, "1"), 1, 2.004, 2.00, 2.00);
                                   // 2.006 rounds to 2.01, which differs from 2.00, so check 68
                                   // reports it. Together with 2.004 this fixes the comparison at
                                   // two decimals.
                                   plochy(K::skupina(p, "2"), 1, 2.006, 2.00, 2.00);
                                   // Quality 2 turns the rule round: here equal areas are the
                                   // error, reported by check 69.
                                   plochy(K::skupina(p, "3"), 2, 2.00, 2.00, 2.00);
                               },
                               {68, 69},
                               {"7|A|a| 2 ||68| Kvalita plochy je 1 a plocha skupiny se nerovná výměře.",
                                "7|A|a| 3 ||69| Kvalita plochy je 2 a plocha skupiny se rovná výměře."}},
        fptest::PripadKatalogu{"GroupAreaRoundsRegisteredAreaHalfAwayFromZero",
                               [](K& f) {
                                   auto* p = porostA(f);
                                   // 1.005 has to become 1.01 to match. The nearest double lies
                                   // slightly below 1.005, so plain rounding of the binary value
                                   // would give 1.00 and a false row. Plocha0 is 0 so that it
                                   // cannot supply the match instead.
                                   plochy(K::skupina(p, "1"), 1, 1.005, 1.01, 0);
                                   // The area 1.0 matches neither 1.2 nor 0.5, and check 98 needs
                                   // both to differ.
                                   plochy(K::skupina(p, "2"), 1, 1.2, 1.0, 0.5);
                               },
                               {98},
                               {"7|A|a| 2 ||98| Plocha skupiny v LHP 1,000 se nerovná výmeře 1,200 ani ploše "
                                "0,50000."}},
        fptest::PripadKatalogu{"AreaFamilyOfLandRows",
                               [](K& f) {
                                   auto* p = porostA(f);
                                   // Gives two rows: quality 1 with 0.2 against 0.3 for check 68,
                                   // and an area equal to neither other value for check 98.
                                   plochy(K::pozemek<TBezlesi>(p, 4), 1, 0.3, 0.2, 0.1);
                                   // Quality 0 is held to the same equality as quality 1, so 0
                                   // against 1.0 gives check 68. Check 98 stays silent, with the
                                   // area and Plocha0 both 0.
                                   plochy(K::pozemek<TJinyPozemek>(p, 2), 0, 1.0, 0, 0);
                                   // Equal areas under quality 2 give check 69. This row comes
                                   // first although the item is made last: rows follow the kind of
                                   // land, with remaining land first, then other land, then
                                   // non-stocked land.
                                   plochy(K::pozemek<TOstatni>(p, 3), 2, 0.5, 0.5, 0.5);
                               },
                               {68, 69, 98},
                               {"7|A|a|||69| Kvalita plochy u ostatní 3 je 2 a plocha skupiny se rovná výměře.",
                                "7|A|a|||68| Kvalita plochy u jiného pozemku 2 je 0 a plocha skupiny se nerovná "
                                "výměře.",
                                "7|A|a|||68| Kvalita plochy u bezlesí 4 je 1 a plocha skupiny se nerovná výměře.",
                                "7|A|a|||98| Plocha bezlesí 4 v LHP 0,200 se nerovná výmeře 0,300 ani ploše "
                                "0,100."}},
        fptest::PripadKatalogu{"AreaMismatchOfOtherAndRemainingLand",
                               [](K& f) {
                                   auto* p = porostA(f);
                                   // 0.8 differs from both 1.0 and 0.7. Quality 2 plays no part,
                                   // because only check 98 runs.
                                   plochy(K::pozemek<TJinyPozemek>(p, 2), 2, 1.0, 0.8, 0.7);
                                   plochy(K::pozemek<TOstatni>(p, 3), 2, 1.0, 0.8, 0.7);
                               },
                               {98},
                               {"7|A|a|||98| Plocha ostatniho pozemnku  3 v LHP 0,800 se nerovná výmeře 1,000 ani "
                                "ploše 0,700.",
                                "7|A|a|||98| Plocha jineho pozemku  2 v LHP 0,800 se nerovná výmeře 1,000 ani ploše "
                                "0,700."}},
        fptest::PripadKatalogu{"LengthsOfTexts",
                               [](K& f) {
                                   auto* p = porostA(f);
                                   // Short label and no texts, so it gives no row.
                                   K::skupina(p, "1");
                                   // Sixteen characters against a limit of 15. The group column of
                                   // the rows keeps only the first twelve, "1234567890ab", while
                                   // the note quotes the full label.
                                   auto* s = K::skupina(p, "1234567890abcdef");
                                   s->SetLT("5S12");
                                   s->SetSLT("5S1");
                                   // The expected note is cut to 250 characters: ten for the field
                                   // name, space and opening quote, then 240 of the 256 letters.
                                   // The end of the sentence is lost.
                                   s->PSK_TEXT = dlouhy;
                                   // Land rows are filled through the property name, and the note
                                   // quotes that same name. Their rows come before those of the
                                   // group, which was made earlier.
                                   K::pozemek<TOstatni>(p, 3)->SetPropertyValue("OP_DRUH", "XYZ");
                                   K::pozemek<TJinyPozemek>(p, 2)->SetPropertyValue("JP_VYUZ", vyuziti31);
                                   auto* b = K::pozemek<TBezlesi>(p, 4);
                                   b->SetPropertyValue("BZL_VYUZ", vyuziti31);
                                   b->SetPropertyValue("BZL_DRUH", "ABC");
                               },
                               {117},
                               {"7|A|a|||117|V ostatním pozemku 3 je OP_DRUH \"XYZ\" delší než 2 znaky.",
                                "7|A|a|||117|V jiném pozemku 2 je JP_VYUZ \"" + vyuziti31 + "\" delší než 30 znaků.",
                                "7|A|a|||117|V bezlesí 4 je BZL_VYUZ \"" + vyuziti31 + "\" delší než 30 znaků.",
                                "7|A|a|||117|V bezlesí 4 je BZL_DRUH \"ABC\" delší než 2 znaky.",
                                "7|A|a|1234567890ab||117|PSK \"1234567890abcdef\" je delší než 15 znaků.",
                                "7|A|a|1234567890ab||117|SLT \"5S1\" je delší než 2 znaky.",
                                "7|A|a|1234567890ab||117|LT \"5S12\" je delší než 3 znaky.",
                                "7|A|a|1234567890ab||117|" + ("PSK_TEXT \"" + dlouhy).substr(0, 250)}},
        fptest::PripadKatalogu{"PartialAreasOfTheStoreysAgainstTheGroup",
                               [](K& f) {
                                   auto* p = porostA(f);
                                   auto* s = K::skupina(p, "1");
                                   s->SetPlocha(1.0);
                                   auto* e1 = K::etaz(s, "01");
                                   // 0.6 + 0.5 = 1.1 against a group area of 1.0 gives one row for
                                   // the group as a whole.
                                   e1->ETAZ_PP = 0.6;
                                   // Tested storey by storey and not as a sum: 1.002 exceeds 1.0
                                   // and is reported.
                                   e1->ETAZ_PS = 1.002;
                                   auto* e2 = K::etaz(s, "02");
                                   e2->ETAZ_PP = 0.5;
                                   // Larger than 1.0 by only 0.0005, which is within what the
                                   // check lets pass.
                                   e2->ETAZ_PS = 1.0005;
                                   auto* s2 = K::skupina(p, "2");
                                   s2->SetPlocha(1.0);
                                   // A sum of 1.0004 still counts as equal to 1.0, so the group
                                   // gives no row.
                                   K::etaz(s2, "01")->ETAZ_PP = 1.0004;
                               },
                               {96},
                               {"7|A|a| 1 ||96|V porostní skupině  1  je součet parciálních ploch etáží(suma "
                                "ETAZ_PP=1,100) různý od plochy skupiny(PSK_P=1,000).",
                                "7|A|a| 1 ||96|V etáž 01  má plochu skutečnou ETAZ_PS=1,002 větší než plochu "
                                "skupiny PSK_P=1,000)."}}),
    fptest::NazevPripadu);

// The terrain group is computed through the record facade and the stored
// one is left as it was, with no question.
TEST_F(KatalogFixture, TerrainGroupIsComputedAndPutBack) {
    auto* p = porost(dilec("A"), "a");
    auto* s1 = skupina(p, "1");
    // Type "12" computes to the stored "A", so this group gives no row.
    s1->TER_TYP = "12";
    s1->Terenni_skupina = "A";
    auto* s2 = skupina(p, "2");
    // Type "14" computes to "B" against the stored "A", the one mismatch expected.
    s2->TER_TYP = "14";
    s2->Terenni_skupina = "A";
    kontroluj({108});
    EXPECT_EQ(radky(), (std::vector<std::string>{
                           "7|A|a| 2 ||108|V datech je terenni skupina \"A\" ale vypočtená je \"B\"."}));
    // Both groups are looked at, since the computed value must not stay behind whether or not it
    // agreed with the stored one.
    EXPECT_EQ(s1->Terenni_skupina, "A");
    EXPECT_EQ(s2->Terenni_skupina, "A");
    // Restoring the value is not enough: the group must not be left marked as edited either.
    EXPECT_FALSE(s2->GetBylEditovan());
    EXPECT_TRUE(scripted_->texts().empty());
}

}  // namespace
