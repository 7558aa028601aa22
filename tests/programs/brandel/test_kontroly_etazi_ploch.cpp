// Checks of storeys: clearings, afforestation, intervention areas, stocking,
// shares and labels, one case per edge with the rows and notices it gives.
#include "programs/brandel/KontrolyKatalogu.h"
#include "tests/programs/brandel/katalog_fixture.h"

using namespace forest;
using fptest::KatalogFixture;

namespace {

using K = KatalogFixture;

// The cases here mix two forms of expected rows, with the storey in its own column or named just
// in the text; r4 and r3 build them. One case also expects notices, as a further list after the
// rows.
class EtazePloch : public fptest::PripadyKatalogu {};
TEST_P(EtazePloch, Case) { Spust(); }

// The age is a required argument because many of these checks depend on it. The storey is returned
// so that a case with one more field to set can do so in the same statement.
TEtaz* etazSe(TPorostniSkupina* s, const std::string& e, int vek) {
    TEtaz* x = K::etaz(s, e);
    x->VEK = vek;
    return x;
}

// plocha is the afforested area and podil the share of the species in percent. The two are
// independent: a case about shares passes an area of 0.
TZalesneni* zal(TEtaz* e, const std::string& dr, double plocha, int podil) {
    TZalesneni* z = K::zalesneni(e, dr);
    z->ZAL_P = plocha;
    z->ZAL_DR_P = podil;
    return z;
}

TPorostniSkupina* skupinaSPlochou(TPorost* p, const std::string& psk, double plocha) {
    TPorostniSkupina* s = K::skupina(p, psk);
    s->SetPlocha(plocha);
    return s;
}

// The rows below start with "7|A|a|" because of this compartment and stand. Cases that need
// several groups keep the returned stand and add the groups to it.
TPorost* porostA(K& f) { return K::porost(f.dilec("A"), "a"); }

// For rows that belong to the group: the storey column is empty and the storey appears in the
// message. psk is given padded, " 1 " for a group made as "1".
std::string r3(const std::string& psk, int cislo, const std::string& zprava) {
    return "7|A|a|" + psk + "||" + std::to_string(cislo) + "|" + zprava;
}
// For rows that name the storey in its column, again with the padded label.
std::string r4(const std::string& psk, const std::string& etaz, int cislo, const std::string& zprava) {
    return "7|A|a|" + psk + "|" + etaz + "|" + std::to_string(cislo) + "|" + zprava;
}

INSTANTIATE_TEST_SUITE_P(
    Kontroly, EtazePloch,
    testing::Values(
        fptest::PripadKatalogu{
            "ClearingsAndTheirLabels",
            [](K& f) {
                auto* p = porostA(f);
                auto* s1 = K::skupina(p, "1");
                // The correct clearing: label 0, age 0, no species, and an afforested area equal
                // to the 0.5 ha of the storey. It gives no row.
                auto* holina = etazSe(s1, "0", 0);
                holina->ETAZ_PP = 0.5;
                zal(holina, "BK", 0.5, 100);
                // Age 0 under a label that is not a clearing's is reported twice, by 44 for the
                // group and by 56 for the storey. The storey "02" adds a species and with it a row
                // of 42.
                etazSe(s1, "01", 0);
                K::drevina(etazSe(s1, "02", 0), "SM");
                // The reverse error: a clearing's label with an age of 5 and no species breaks 43,
                // 45 and 56 together.
                etazSe(K::skupina(p, "2"), "0", 5);
                auto* mala = etazSe(K::skupina(p, "3"), "0", 0);
                mala->ETAZ_PP = 0.5;
                // 0.3 ha afforested on a clearing of 0.5 ha is the one mismatch in group 3, so 46
                // stands alone.
                zal(mala, "BK", 0.3, 100);
            },
            {42, 43, 44, 45, 46, 56},
            {r3(" 1 ", 44, "V etáži \"01 \" je věk roven 0 ale označení neodpovídá holině."),
             r4(" 1 ", "01 ", 56, "Věk etáže 0 neodpovídá označení skupiny."),
             r3(" 1 ", 42, "V etáži \"02 \" je věk roven 0 ale existují dřevinné řádky."),
             r3(" 1 ", 44, "V etáži \"02 \" je věk roven 0 ale označení neodpovídá holině."),
             r4(" 1 ", "02 ", 56, "Věk etáže 0 neodpovídá označení skupiny."),
             r3(" 2 ", 43, "V etáži \" 0 \" je věk různý od 0 ale neexistují dřevinné řádky."),
             r3(" 2 ", 45, "V etáži \" 0 \" je věk různý od 0 ale označení odpovídá holině."),
             r4(" 2 ", " 0 ", 56, "Věk etáže 5 neodpovídá označení skupiny."),
             r3(" 3 ", 46, "V etáži \" 0 \" je plocha zalesnění různá od plochy holiny.")}},
        fptest::PripadKatalogu{"AfforestationSharesAndArea",
                               [](K& f) {
                                   auto* s = f.skupina1();
                                   auto* e1 = etazSe(s, "01", 5);
                                   // The shares add up to 60 + 30 = 90 and are reported, while the
                                   // single 100 in the next storey passes. Storeys 03 and 04 have
                                   // no afforestation rows, and 47 does not treat that as a sum of
                                   // 0.
                                   zal(e1, "SM", 0, 60);
                                   zal(e1, "BK", 0, 30);
                                   zal(etazSe(s, "02", 5), "BK", 0, 100);
                                   // A felled area of 0.004 counts as none, so no afforestation is
                                   // asked for. At 0.006 the missing afforestation is reported by
                                   // 49.
                                   etazSe(s, "03", 5)->TO_P = 0.004;
                                   etazSe(s, "04", 5)->TO_P = 0.006;
                               },
                               {100, 47, 49},
                               {r3(" 1 ", 47, "V etáži \"01 \" není součet procenta zalesnění roven 100."),
                                r3(" 1 ", 49, "V etáži \"04 \" není plocha zalesnění rovna ploše těžby.")}},
        fptest::PripadKatalogu{
            "InterventionAreasAgainstTheGroupArea",
            [](K& f) {
                // The group has exactly 1 ha, so an area in hectares can be read directly as its
                // part of the group.
                auto* s = skupinaSPlochou(porostA(f), "1", 1.0);
                auto* e1 = etazSe(s, "01", 50);
                // Neither area exceeds the group, but 0.60 + 0.50 = 1.10 does, which gives 51. 53
                // comes as well, because the thinning alone leaves part of the group out; the
                // partial final felling is not reported for that.
                e1->TV_P = 0.60;
                e1->TO_P = 0.50;
                // A felling that is too large is caught alone by 50 and again in the sum with an
                // absent thinning by 51. The cleaning of 1.5 in the next storey gives two rows in
                // the same way, both from 52.
                etazSe(s, "02", 50)->TO_P = 1.2;
                etazSe(s, "03", 50)->PRO_P = 1.5;
                auto* e4 = etazSe(s, "04", 50);
                // 0.004 is too small to count as a cleaning, so 54 does not call it partial; the
                // 0.5 in the next storey is reported.
                e4->PRO_P = 0.004;
                e4->TV_P = 0.3;
                etazSe(s, "05", 50)->PRO_P = 0.5;
                // A thinning of 1.2 ha enters three comparisons, alone, with the final felling and
                // with the cleaning, so one wrong figure gives three rows, two of 51 and one of
                // 52.
                etazSe(s, "06", 50)->TV_P = 1.2;
            },
            {50, 51, 52, 53, 54},
            {r3(" 1 ", 51, "V etáži \"01 \" je plocha těžby předmýtní+obnovní 1,100 větší než plocha skupiny 1,000."),
             r3(" 1 ", 53, "V etáži \"01 \" je plocha těžby předmýtní menší než plocha skupiny."),
             r3(" 1 ", 50, "V etáži \"02 \" je plocha těžby mýtní větší než plocha skupiny."),
             r3(" 1 ", 51, "V etáži \"02 \" je plocha těžby předmýtní+obnovní 1,200 větší než plocha skupiny 1,000."),
             r3(" 1 ", 52, "V etáži \"03 \" je plocha prořezávky větší než plocha skupiny."),
             r3(" 1 ", 52,
                "V etáži \"03 \" je plocha prořezávky + plocha těžby předmýtní 1,500 větší než plocha skupiny 1,000."),
             r3(" 1 ", 53, "V etáži \"04 \" je plocha těžby předmýtní menší než plocha skupiny."),
             r3(" 1 ", 54, "V etáži \"05 \" je plocha prořezávky menší než plocha skupiny."),
             r3(" 1 ", 51, "V etáži \"06 \" je plocha těžby předmýtní 1,200 větší než plocha skupiny 1,000."),
             r3(" 1 ", 51, "V etáži \"06 \" je plocha těžby předmýtní+obnovní 1,200 větší než plocha skupiny 1,000."),
             r3(" 1 ", 52,
                "V etáži \"06 \" je plocha prořezávky + plocha těžby předmýtní 1,200 větší než plocha skupiny 1,000.")}},
        fptest::PripadKatalogu{"BeatingUp",
                               [](K& f) {
                                   auto* s = f.skupina1();
                                   auto* e1 = etazSe(s, "01", 5);
                                   // A young storey at stocking 8 with no beating up planned is
                                   // reported by 59 as lacking it.
                                   e1->ZAKM = 8;
                                   auto* e2 = etazSe(s, "02", 5);
                                   // At stocking 10 there is nothing to fill, so the planned
                                   // beating up is itself the error. The kind is set on the storey
                                   // here and not on the afforestation row.
                                   e2->ZAKM = 10;
                                   e2->ZAL_DRUH = "1";
                                   zal(e2, "BK", 0.2, 100);
                                   auto* e3 = etazSe(s, "03", 20);
                                   e3->ZAKM = 8;
                                   e3->ZAL_DRUH = "2";
                                   // Stocking 8 does allow beating up, but 0.5 ha of it would
                                   // cover the whole 0.5 ha of the storey, which 60 reports as too
                                   // large.
                                   e3->ETAZ_PS = 0.5;
                                   zal(e3, "BK", 0.5, 100);
                               },
                               {59, 60},
                               {r4(" 1 ", "01 ", 59, "Není navrženo vylepšení. Věk etáže je 5, zakmenění je 8."),
                                r4(" 1 ", "02 ", 60, "Je navrženo vylepšení. Věk etáže je 5, zakmenění je 10."),
                                r4(" 1 ", "03 ", 60, "Je navržena příliš velká plocha vylepšení.  ")}},
        fptest::PripadKatalogu{"SharesOfTheSpecies",
                               [](K& f) {
                                   auto* s = f.skupina1();
                                   auto* e1 = etazSe(s, "01", 50);
                                   // Two faults in one storey: the sum is 60 + 0 and not 100, and
                                   // BK has a share of zero. They give separate rows. Storey 03
                                   // has no species, and its empty sum is not reported.
                                   K::drevina(e1, "SM")->ZAST = 60;
                                   K::drevina(e1, "BK")->ZAST = 0;
                                   K::drevina(etazSe(s, "02", 50), "SM")->ZAST = 100;
                                   etazSe(s, "03", 50);
                               },
                               {58},
                               {r4(" 1 ", "01 ", 58, "V etáži \"01 \" není součet zastoupení dřevin roven 100."),
                                r4(" 1 ", "01 ", 58, "V etáži \"01 \" u dřeviny \"BK\" je zastoupení rovno 0.")}},
        fptest::PripadKatalogu{"Stocking",
                               [](K& f) {
                                   auto* p = porostA(f);
                                   auto* s1 = skupinaSPlochou(p, "1", 1.0);
                                   auto* e1 = etazSe(s1, "01", 50);
                                   // Stocking is also computed from the stock: 150 out of a table
                                   // stock of 300 per hectare on 1 ha is one half, or 5 in tenths,
                                   // against the entered 8.
                                   e1->ZAKM = 8;
                                   auto* sm = K::drevina(e1, "SM");
                                   sm->ZAST = 100;
                                   sm->ZasTabHa = 300;
                                   sm->ZasCel = 150;
                                   // Eleven is above the usual range. The next storey has 0 at age
                                   // 50, and 0 is accepted on clearings alone.
                                   etazSe(s1, "02", 50)->ZAKM = 11;
                                   etazSe(s1, "03", 50)->ZAKM = 0;
                                   auto* s2 = skupinaSPlochou(p, "2", 1.0);
                                   // Two storeys with 6 and 4 make 10 together and give no row. In
                                   // group 3 a storey with 6 stands alone and is reported, so a
                                   // low stocking is judged together with the rest of its group.
                                   etazSe(s2, "01", 50)->ZAKM = 6;
                                   etazSe(s2, "02", 50)->ZAKM = 4;
                                   auto* jedina = etazSe(skupinaSPlochou(p, "3", 1.0), "01", 50);
                                   jedina->ZAKM = 6;
                                   K::drevina(jedina, "SM")->ZAST = 100;
                               },
                               {55},
                               {r4(" 1 ", "01 ", 55, " Zakmenění vypočtené ze zásoby je 5 a v zápisníku je 8."),
                                r4(" 1 ", "02 ", 55, " Zakmenění 11 je neobvyklé."),
                                r4(" 1 ", "03 ", 55, "Věk=50.  Zakmenění 0 jinde než na holině nesmí být."),
                                r4(" 3 ", "01 ", 55, " Zakmenění 6 je neobvyklé.")}},
        fptest::PripadKatalogu{"IndexLetters",
                               [](K& f) {
                                   auto* p = porostA(f);
                                   auto* s1 = K::skupina(p, "1");
                                   // In group 1 the same number stands with and without a letter,
                                   // and 122 reports both storeys. The plain 01 does not count as
                                   // company for 01a, which is also told that it stands alone and
                                   // needs no letter.
                                   K::etaz(s1, "01");
                                   K::etaz(s1, "01a");
                                   // The label 04 occurs in both groups of the stand and 85
                                   // reports it in each of them.
                                   K::etaz(s1, "04");
                                   auto* s2 = K::skupina(p, "2");
                                   K::etaz(s2, "02a");
                                   // The letter p is treated differently from a: 03p gets the row
                                   // of 122 for standing alone, but not the row of 85 that 02a
                                   // gets.
                                   K::etaz(s2, "03p");
                                   K::etaz(s2, "04");
                               },
                               {85, 122},
                               {r4(" 1 ", "01 ", 122, "Etáž 01  je bez indexu ,ale porost obsahuje i etáž s indexem."),
                                r4(" 1 ", "01a", 122, "Etáž 01a je s indexem ,ale porost obsahuje i etáž bez indexu"),
                                r4(" 1 ", "01a", 122,
                                   "Pokud je etáž 01a v porostu a věkovém stupni sama, nemá obsahovat index."),
                                r4(" 1 ", "04 ", 85, "Etáž 04 : Problém s indexem."),
                                r4(" 2 ", "02a", 85, "Etáž 02a: Problém s indexem."),
                                r4(" 2 ", "02a", 122,
                                   "Pokud je etáž 02a v porostu a věkovém stupni sama, nemá obsahovat index."),
                                r4(" 2 ", "03p", 122,
                                   "Pokud je etáž 03p v porostu a věkovém stupni sama, nemá obsahovat index."),
                                r4(" 2 ", "04 ", 85, "Etáž 04 : Problém s indexem.")}},
        fptest::PripadKatalogu{"RepeatedLabelsAndLabelNumbers",
                               [](K& f) {
                                   auto* p = porostA(f);
                                   // Repetition is looked for across the stand, so equal labels in
                                   // two groups give a row in each. Age 25 fits the label 03,
                                   // counting classes of ten years, and 56 stays silent.
                                   etazSe(K::skupina(p, "1"), "03", 25);
                                   etazSe(K::skupina(p, "2"), "03", 25);
                                   auto* s3 = K::skupina(p, "3");
                                   // 175 years belong to class 18, so the label matches the age
                                   // and 56 has no objection; 87 reports the number because it is
                                   // above 17.
                                   etazSe(s3, "18", 175);
                                   // not a number: compared with the age class as -2, never above 17
                                   etazSe(s3, "ab", 20);
                               },
                               {56, 82, 86, 87},
                               {r4(" 1 ", "03 ", 86, "V porostu se vyskytují dvě etáže stejného názvu."),
                                r4(" 2 ", "03 ", 86, "V porostu se vyskytují dvě etáže stejného názvu."),
                                r4(" 3 ", "18 ", 87, "Označení etáže je větší než 17."),
                                r4(" 3 ", " ab", 56, "Věk etáže 20 neodpovídá označení skupiny.")}},
        fptest::PripadKatalogu{"ShortLabelShowsTheNotices",
                               [](K& f) { K::etaz(f.skupina1(), ""); },
                               {85, 122, 86},
                               {r4(" 1 ", "", 86, "V porostu se vyskytují dvě etáže stejného názvu.")},
                               {"V etáži Porost: ODD 7Aa Skup:  1  Etáž:  krátké označení etáže.**",
                                "V etáži Porost: ODD 7Aa Skup:  1  Etáž:  krátké označení etáže.**",
                                "V Porost: ODD 7Aa podivná chyba při kontrole jedinečnosti etáže."}}),
    fptest::NazevPripadu);

// A species repeated in the afforestation rows gives one row however many
// rows repeat it.  (Only the rows of 100 are looked at: the walk cannot make
// a second row of the same species current by its label.)
TEST_F(KatalogFixture, RepeatedAfforestationSpeciesGivesOneRow) {
    // Two repeats in the first storey and three in the second must both come out as one row. The
    // third storey has BK once, and BK in storey 02 does not count against it, so repetition is a
    // matter of one storey.
    TPorostniSkupina* s = skupina1();
    TEtaz* dva = etaz(s, "01");
    zalesneni(dva, "SM");
    zalesneni(dva, "SM");
    TEtaz* tri = etaz(s, "02");
    for (int i = 0; i < 3; ++i) zalesneni(tri, "BK");
    zalesneni(etaz(s, "03"), "BK");
    kontroluj({100});
    std::vector<std::string> r;
    // The bars on both sides tie the search to the number column, so a message that merely
    // contains 100 does not count.
    for (const std::string& radek : radky())
        if (radek.find("|100|") != std::string::npos) r.push_back(radek);
    // The storey column is empty and the message does not name the storey, so the two rows are
    // identical. Their number is what shows that each of the first two storeys gave exactly one.
    EXPECT_EQ(r, std::vector<std::string>(2, "7|A|a| 1 ||100|V zalesnění se opakuje dřevina."));
}

// Labels the plan tree never holds (it normalises every storey label) still
// get the answers of their rules.
TEST(OznaceniEtaze, NumberAndNormalForm) {
    // Blanks on either side do not prevent the label from being read as a number. A label with any
    // other character, or an empty one, gives -2, which cannot be confused with the 0 of a
    // clearing.
    EXPECT_EQ(brandel::CisloEtaze("18 "), 18);
    EXPECT_EQ(brandel::CisloEtaze("12"), 12);
    EXPECT_EQ(brandel::CisloEtaze(" 0 "), 0);
    EXPECT_EQ(brandel::CisloEtaze("1x "), -2);
    EXPECT_EQ(brandel::CisloEtaze(""), -2);
    // The normal form has three characters, a number of two digits and then a blank or a letter.
    // "12" is short by its blank, although CisloEtaze reads it as 12 all the same, so a readable
    // number does not prove a correct label.
    EXPECT_FALSE(brandel::OznaceniEtazeJeSpravne("12"));
    EXPECT_TRUE(brandel::OznaceniEtazeJeSpravne("12 "));
    EXPECT_TRUE(brandel::OznaceniEtazeJeSpravne("01a"));
    EXPECT_FALSE(brandel::OznaceniEtazeJeSpravne("1"));
}

}  // namespace
