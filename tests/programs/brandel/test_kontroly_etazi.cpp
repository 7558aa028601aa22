// Checks of storeys: codes, the management set and the proposed
// interventions, one case per edge with the rows it writes.
#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/LesCisVamMrv.h"
#include "tests/programs/brandel/katalog_fixture.h"

using namespace forest;
using fptest::KatalogFixture;

namespace {

using K = KatalogFixture;

// An empty class again, so that the storey cases run under their own suite name. The cases are
// independent: their plans are built by the etaze helper, one function for each storey.
class Etaze : public fptest::PripadyKatalogu {};
TEST_P(Etaze, Case) { Spust(); }

// The storeys of group " 1 " of stand "a", each set up by its function.
void etaze(K& f, std::initializer_list<std::function<void(TEtaz&)>> nastaveni) {
    // The area of the group is left as the fixture gives it, unlike in the tests that measure
    // interventions against it.
    TPorostniSkupina* s = f.skupina1();
    int i = 0;
    for (const auto& n : nastaveni) {
        // Labels follow the position in the list, starting from "01". The prefix "0" suits up to
        // nine functions; a tenth would get the label "010", which radek could not match.
        TEtaz* e = K::etaz(s, "0" + std::to_string(++i));
        // The age has to be set before n runs, because several functions replace it with their
        // own.
        e->VEK = 50;
        n(*e);
    }
}

// etaz is the position of the function in the list, counted from one, and the blank after it pads
// the label to three characters. It does not fit rows whose storey column is empty, such as those
// of 104.
std::string radek(int etaz, int cislo, const std::string& zprava) {
    return "7|A|a| 1 |0" + std::to_string(etaz) + " |" + std::to_string(cislo) + "|" + zprava;
}

INSTANTIATE_TEST_SUITE_P(
    Kontroly, Etaze,
    testing::Values(
        fptest::PripadKatalogu{"CodesOfTheStorey",
                               [](K& f) {
                                   etaze(f, {[](TEtaz& e) {
                                                 // The valid counterpart of the next storey, with no
                                                 // row expected. TV_NAL is left unset, so check 13
                                                 // does not report a missing urgency.
                                                 e.HS = 13;
                                                 e.TO_DUVOD = "1";
                                                 e.PRO_NAL = "1";
                                                 e.TO_NAL = "2";
                                                 e.HOSP_TV = "V";
                                                 e.M_Z_ZASOBY = 1;
                                             },
                                             [](TEtaz& e) {
                                                 // Six codes are wrong and each is reported by its
                                                 // own check. The seventh row, from 17, comes from
                                                 // M_Z_ZASOBY, which is not set here: its 0 is not in
                                                 // the code list, so a missing method is reported,
                                                 // unlike a missing urgency.
                                                 e.HS = 77;
                                                 e.TO_DUVOD = "9";
                                                 e.PRO_NAL = "3";
                                                 e.TV_NAL = "4";
                                                 e.TO_NAL = "9";
                                                 e.HOSP_TV = "X";
                                             }});
                               },
                               {9, 27, 12, 13, 14, 15, 17},
                               {radek(2, 9, "Hospodářský soubor \"77\" neni v číselníku."),
                                radek(2, 27, "Důvod těžby \"9\" neni v číselníku."),
                                radek(2, 12, "Naléhavost prořezávky \"3\" neni v číselníku."),
                                radek(2, 13, "Naléhavost těžby výchovné \"4\" neni v číselníku."),
                                radek(2, 14, "Naléhavost těžby obnovní \"9\" neni v číselníku."),
                                radek(2, 15, "Hospodářský tvar \"X\" neni v číselníku."),
                                radek(2, 17, "Metoda zjištení zásoby \"0\" neni v číselníku.")}},
        fptest::PripadKatalogu{"UrgencyWithoutPassesOrArea",
                               [](K& f) {
                                   // Passes and area are both zero, but one row is expected: the
                                   // missing passes are reported and the area is not mentioned as
                                   // well.
                                   etaze(f, {[](TEtaz& e) { e.TV_NAL = "2"; },
                                             [](TEtaz& e) {
                                                 e.TV_NAL = "2";
                                                 e.TV_POC = 1;
                                                 // With a pass present the area is examined. 0.004
                                                 // counts as zero and is reported, while 0.005 in the
                                                 // next storey counts as an area; this fits rounding
                                                 // to two decimals. The last two storeys put the
                                                 // cleaning through 63, where two passes without an
                                                 // urgency are enough to have the area examined, so
                                                 // the message quotes an empty urgency.
                                                 e.TV_P = 0.004;
                                             },
                                             [](TEtaz& e) {
                                                 e.TV_NAL = "2";
                                                 e.TV_POC = 1;
                                                 e.TV_P = 0.005;
                                             },
                                             [](TEtaz& e) { e.PRO_NAL = "1"; },
                                             [](TEtaz& e) { e.PRO_POC = 2; }});
                               },
                               {62, 63},
                               {radek(1, 62, "Naléhavost těžby výchovné je \"2\" a pocet zásahů je \"0\"."),
                                radek(2, 62, "Naléhavost těžby výchovné je \"2\" a plocha zásahu je 0."),
                                radek(4, 63, "Naléhavost prořezávky je \"1\" a pocet zásahů je \"0\"."),
                                radek(5, 63, "Naléhavost prořezávky je \"\" a plocha zásahu je 0.")}},
        fptest::PripadKatalogu{"CleaningOnAClearingAndInAnOldStorey",
                               [](K& f) {
                                   // A single planned pass on a storey of age 0 is enough for 64;
                                   // no area is needed.
                                   etaze(f, {[](TEtaz& e) {
                                                 e.VEK = 0;
                                                 e.PRO_POC = 1;
                                             },
                                             [](TEtaz& e) {
                                                 // Age 31 is the first above the limit and 0.006
                                                 // counts as an area, so 57 reports it. The next two
                                                 // storeys change one condition each: at 0.004 there
                                                 // is no cleaning to speak of, and at age 30 even a
                                                 // whole hectare passes.
                                                 e.VEK = 31;
                                                 e.PRO_P = 0.006;
                                             },
                                             [](TEtaz& e) {
                                                 e.VEK = 31;
                                                 e.PRO_P = 0.004;
                                             },
                                             [](TEtaz& e) {
                                                 e.VEK = 30;
                                                 e.PRO_P = 1;
                                             }});
                               },
                               {64, 57},
                               {radek(1, 64, "Prořezávka na holině"),
                                radek(2, 57, "Věk etáže 31 neodpovídá návrhu prořezávky.")}},
        fptest::PripadKatalogu{"RotationAndRegenerationAgainstTheManagementSetTable",
                               [](K& f) {
                                   etaze(f, {[](TEtaz& e) {
                                                 // These figures agree with the table for set 13, so
                                                 // no row is expected.
                                                 e.HS = 13;
                                                 e.OBMYTI = 100;
                                                 e.OBN_DOBA = 20;
                                                 e.POC_OBNOVY = 2;
                                             },
                                             [](TEtaz& e) {
                                                 // Both comparisons fail and give a row each. The
                                                 // rotation is 110 against 120 in the table. The
                                                 // second row quotes 1, which is POC_OBNOVY and not
                                                 // the OBN_DOBA of 30, so the table's 3 is compared
                                                 // with the number of regenerations.
                                                 e.HS = 45;
                                                 e.OBMYTI = 110;
                                                 e.OBN_DOBA = 30;
                                                 e.POC_OBNOVY = 1;
                                             },
                                             // the set of the first storey again, after another one
                                             [](TEtaz& e) {
                                                 // If the lookup for set 45 were still in use here,
                                                 // 100 would be compared with 120 and a row would
                                                 // appear. The storey after it has the unknown set 77
                                                 // and gives no row of 41, since there is nothing to
                                                 // compare with.
                                                 e.HS = 13;
                                                 e.OBMYTI = 100;
                                                 e.OBN_DOBA = 20;
                                                 e.POC_OBNOVY = 2;
                                             },
                                             [](TEtaz& e) { e.HS = 77; }});
                               },
                               {41},
                               {radek(2, 41, "Hospodářský soubor \"45\" má v MRV obmýtí 120 ,ale v zápisníku je 110"),
                                radek(2, 41,
                                      "Hospodářský soubor \"45\" má v MRV obnovní dobu 3 ,ale v zápisníku je 1")}},
        fptest::PripadKatalogu{"MultiplePassesNeedUrgency1",
                               [](K& f) {
                                   // Two cleanings with urgency 1 satisfy the rule, so the first
                                   // storey gives no row.
                                   etaze(f, {[](TEtaz& e) {
                                                 e.PRO_POC = 2;
                                                 e.PRO_NAL = "1";
                                             },
                                             [](TEtaz& e) {
                                                 // One pass of each kind is not a repeated
                                                 // intervention, but together they require the
                                                 // cleaning to have urgency 1. TV_NAL stays unset,
                                                 // and the message speaks of the cleaning alone.
                                                 e.PRO_POC = 1;
                                                 e.TV_POC = 1;
                                                 e.PRO_NAL = "2";
                                             },
                                             [](TEtaz& e) {
                                                 // Repeated thinning is judged by TV_NAL and, in the
                                                 // next storey, repeated cleaning by PRO_NAL, each
                                                 // with its own message.
                                                 e.TV_POC = 2;
                                                 e.TV_NAL = "2";
                                             },
                                             [](TEtaz& e) {
                                                 e.PRO_POC = 2;
                                                 e.PRO_NAL = "2";
                                             }});
                               },
                               {67},
                               {radek(2, 67, "Navržena proř. i TV. Proř. musí mít naléhavost 1"),
                                radek(3, 67, "Násobná probírka musí mít naléhavost 1"),
                                radek(4, 67, "Násobná prořezávka musí mít naléhavost 1")}},
        fptest::PripadKatalogu{"FellingCodesWithoutAreaOrVolumes",
                               [](K& f) {
                                   // Urgency 1 without any felled area or volume breaks two
                                   // checks: 104 misses the figures and 91 reports the urgent
                                   // felling as such. Rows of 104 have an empty storey column, so
                                   // they are written out without radek.
                                   etaze(f, {[](TEtaz& e) {
                                                 e.TO_NAL = "1";
                                                 e.TO_ZPUSOB = "0";
                                             },
                                             [](TEtaz& e) {
                                                 // An area with no felled volume in the species is
                                                 // accepted. The reverse, a volume of 10 with no area
                                                 // in the third storey, is reported by 104.
                                                 e.TO_DUVOD = "2";
                                                 e.TO_P = 0.5;
                                             },
                                             [](TEtaz& e) { K::drevina(&e, "SM")->TO = 10; }});
                               },
                               {104, 91},
                               {"7|A|a| 1 ||104| V etáži \"01 \" je TO_NAL=\"1\" a není tam DR_TO ani TO_P.",
                                radek(1, 91, "V etáži se vyskytuje naléhavá mýtní těžba."),
                                "7|A|a| 1 ||104| V etáži \"03 \" je DR_TO a není TO_P."}},
        fptest::PripadKatalogu{"AreasOfCleaningAndThinningAt0004",
                               [](K& f) {
                                   etaze(f, {[](TEtaz& e) {
                                                 // 0.004 counts as no cleaning at all, so neither its
                                                 // two passes nor its presence beside the thinning is
                                                 // reported.
                                                 e.PRO_P = 0.004;
                                                 e.PRO_POC = 2;
                                                 e.TV_P = 0.0041;
                                                 e.TV_POC = 1;
                                             },
                                             [](TEtaz& e) {
                                                 // Just above the limit both areas count. 89 then
                                                 // wants exactly one pass of each, and both 2 and 0
                                                 // fail, giving two rows; 93 adds a third because
                                                 // cleaning and thinning meet in one storey. The
                                                 // third storey needs no area: a thinning volume in a
                                                 // species is enough for 90.
                                                 e.PRO_P = 0.0041;
                                                 e.PRO_POC = 2;
                                                 e.TV_P = 0.0041;
                                             },
                                             [](TEtaz& e) { K::drevina(&e, "SM")->TV = 5; }});
                               },
                               {89, 90, 93},
                               {radek(2, 89, "Nasobnost prořezávky \"2\" je různá od 1."),
                                radek(2, 89, "Nasobnost probírky \"0\" je různá od 1."),
                                radek(2, 93, "V etáži se vyskytuje prořezávka i probírka."),
                                radek(3, 90, "V probírce jsou zadány kubíky.")}},
        fptest::PripadKatalogu{"SoilImprovingShare",
                               [](K& f) {
                                   etaze(f, {[](TEtaz& e) {
                                                 // At age 90 a share is required, so 92 is satisfied
                                                 // by any entry, even 999. That value has a check of
                                                 // its own, 112, and it also fails 118.
                                                 e.VEK = 90;
                                                 e.SetMZDs("999");
                                             },
                                             [](TEtaz& e) {
                                                 // An empty share at the age that needs one is
                                                 // reported by 92 as missing; 118 has no demand to
                                                 // test and stays silent.
                                                 e.VEK = 90;
                                                 e.SetMZDs("");
                                             },
                                             [](TEtaz& e) {
                                                 // At age 20 no share should be entered, hence the
                                                 // row of 92. The pair 100 and 101 encloses the limit
                                                 // of 118: 100 passes, 101 in the next storey is
                                                 // reported.
                                                 e.VEK = 20;
                                                 e.SetMZDs("100");
                                             },
                                             [](TEtaz& e) {
                                                 e.VEK = 20;
                                                 e.SetMZDs("101");
                                             }});
                               },
                               {92, 112, 118},
                               {radek(1, 112,
                                      "V etáži se vyskytuje MZD 999, nebo tam bylo vloženo dle Morvik a přepsáno."),
                                radek(1, 118, "Dřeviny k zalesnění nesplňují požedované procento MZD."),
                                radek(2, 92, "V etáži musí být MZD a není zadáno."),
                                radek(3, 92, "V etáži se vyskytuje MZD a nemá být."),
                                radek(4, 92, "V etáži se vyskytuje MZD a nemá být."),
                                radek(4, 118, "Dřeviny k zalesnění nesplňují požedované procento MZD.")}}),
    fptest::NazevPripadu);

// The management set computed from the decision tables of the unit's
// container: taken without a question, the entered set, its field state and
// the edit mark left as they were.
class SouborDleMrv : public KatalogFixture {
protected:
    // The base SetUp has to run first, because lhc_ is used here to take the container. The
    // container gets its name before it is added. The pointer is handed to lhc_ and is not deleted
    // in this class.
    void SetUp() override {
        KatalogFixture::SetUp();
        auto* kontejner = new TCiselVamir();
        kontejner->SetName("CiselVamir");
        lhc_->AddElement(kontejner);
        // The decision table gets a single row. It is added under the label "1" and then fetched
        // back as member 0, which holds as long as nothing else has been added to the table before
        // it.
        TSpecPodHSMrvMN* m = kontejner->SpecPodHSMrvMN();
        m->NovyPrvekVzdy("1");
        auto* r = static_cast<TSpecPodHSMrv*>(m->Member(0));
        // The condition is text evaluated for the storey; the age of 50 used in the test meets VEK
        // > 10, so the row can yield set 41. The minimum share is "0".
        r->PodminHS = "VEK > 10";
        r->UrciHS = "41";
        r->MinZastoupHS = "0";
    }
};

TEST_F(SouborDleMrv, ComputedWithoutAQuestionAndPutBack) {
    TPorostniSkupina* s = skupina1();
    // The entered set equals the computed one, so check 10 has nothing to report for this storey.
    TEtaz* stejny = etaz(s, "01");
    stejny->VEK = 50;
    stejny->HS = 41;
    TEtaz* rucne = etaz(s, "02");
    rucne->VEK = 50;
    rucne->HS = 13;
    // The colour marks the field before the check runs, so that the test can see whether computing
    // the set disturbs it. The mark does not silence check 10, unlike the one on DR_TO in check
    // 121.
    rucne->VytvorVlastnosti();
    NastavBarvuVlastnosti(rucne, "HS", clAqua);
    TEtaz* druhy = etaz(s, "03");
    druhy->VEK = 50;
    druhy->HS = 13;
    // The set is 13 as in the second storey, but here there is a species row with a full share.
    // The expected message then says that no matching row was found, instead of naming 41.
    drevina(druhy, "SM")->ZAST = 100;
    kontroluj({10});
    EXPECT_EQ(radky(), (std::vector<std::string>{
                           radek(2, 10, "Hospodářský soubor zadaný \"13\" je různý od souboru vypočteného \"41\" dle MRV."),
                           radek(3, 10, "V MORVIK jsem nenašel odpovídající řádek pro kategorii, zvl.st. a ochranu "
                                        "přírody. ")}));
    // No dialog may have been shown while the set was being computed.
    EXPECT_TRUE(scripted_->shown().empty());
    // The check may write the computed set into the storey while it works, so the entered value is
    // read again afterwards in all three storeys: after a match, after a difference and after a
    // failed search.
    EXPECT_EQ(stejny->HS, 41);
    EXPECT_EQ(rucne->HS, 13);
    EXPECT_EQ(druhy->HS, 13);
    EXPECT_EQ(BarvaVlastnosti(rucne, "HS"), clAqua);
    // The edit mark is tested on the two storeys that gave a row. A mark left behind would make a
    // plan look changed although it had only been checked.
    EXPECT_FALSE(rucne->GetBylEditovan());
    EXPECT_FALSE(druhy->GetBylEditovan());
}

}  // namespace
