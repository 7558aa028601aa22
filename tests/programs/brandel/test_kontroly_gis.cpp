// The comparison with the GIS area table P0110 and harvest table P0135,
// written here as dBase files in the folder the key FERUM of qdn.ini names:
// the compartment passes with their marks and sums, and the element checks
// that read them.
#include <map>

#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_vyhso.h"
#include "platform/fs/settings.h"
#include "tests/exchange/ferum_tabulky.h"
#include "tests/programs/brandel/katalog_fixture.h"

using namespace forest;
namespace stdfs = std::filesystem;
using platform::db::FieldType;

namespace {

// Each test builds its compartment with the inherited helpers, writes the dBase table it needs
// with tabulka, runs kontroluj over a set of check numbers and compares the resulting error rows
// as text. What the fixture changes outside its own objects (ini key, drive mapping, program
// directory, question flags) is set in SetUp and undone or reset in TearDown.
class Gis : public fptest::KatalogFixture {
protected:
    void SetUp() override {
        KatalogFixture::SetUp();
        // Made first, because qdn.ini is written into this folder below and the program directory
        // is pointed at it.
        stdfs::create_directories(dir_.path() / "program");
        NastavAdresarProgramu(dir_.path() / "program");
        // Copied before drive C is redirected to the temporary folder. TearDown assigns this copy
        // back, so taking it any later would carry the redirected drive over to the tests that
        // follow.
        puvodni_ = platform::SuiteSettings::current();
        platform::SuiteSettings::current().drives['C'] = dir_.path();
        // The key holds the full path of a table file, not just its folder. No table exists until
        // tabulka is called, so a test that leaves it out runs with the key naming a file that is
        // not there.
        ZapisDoIni((dir_.path() / "program" / "qdn.ini").string(), "DATABASE", "FERUM",
                   gis().string() + "\\P0110.dbf");
        // Both flags are references to state shared by the whole process. Clearing them does not
        // silence every question: CompartmentMissingFromTheTable and P0135Missing start with them
        // false and still get one each.
        brandel::PtatSeNaP0110() = false;
        brandel::PtatSeNaP0135() = false;
    }
    void TearDown() override {
        // Set to true outright and not to a remembered value, since SetUp does not save what the
        // flags held.
        brandel::PtatSeNaP0110() = true;
        brandel::PtatSeNaP0135() = true;
        // The drive mapping and the program directory point below dir_ until here, so they are
        // taken back before the base fixture is torn down.
        platform::SuiteSettings::current() = puvodni_;
        NastavAdresarProgramu({});
        KatalogFixture::TearDown();
    }

    stdfs::path gis() const { return dir_.path() / "gis"; }

    // A table of the named columns (a column of the list below), one text per
    // column and row.
    void tabulka(const std::string& soubor, const std::vector<std::string>& sloupce,
                 const std::vector<std::vector<std::string>>& radky) {
        // Type, width and decimals come from this list, so a test gives only names and texts.
        // PLOCHA has four decimals and VYMERA two, so 1.239 fits the first but not the second. A
        // new column has to be entered here before a test can use it.
        static const std::map<std::string, fptest::SloupecFerumu> znama{
            {"ODDELENI", {"ODDELENI", FieldType::Integer, 4}},
            {"DILEC", {"DILEC", FieldType::Alpha, 2}},
            {"POROST", {"POROST", FieldType::Alpha, 2}},
            {"SKUPINA", {"SKUPINA", FieldType::Alpha, 10}},
            {"CISLO", {"CISLO", FieldType::Integer, 8}},
            {"PLOCHA", {"PLOCHA", FieldType::Float, 10, 4}},
            {"VYMERA", {"VYMERA", FieldType::Float, 10, 2}},
            {"KOD_SRF", {"KOD_SRF", FieldType::Integer, 6}},
            {"MAJ_DRUH", {"MAJ_DRUH", FieldType::Alpha, 2}},
            {"MAJ_KOD", {"MAJ_KOD", FieldType::Integer, 6}},
            {"VLASTNIK", {"VLASTNIK", FieldType::Alpha, 8}},
            {"KU_KOD", {"KU_KOD", FieldType::Integer, 9}},
            {"KATUZE_KOD", {"KATUZE_KOD", FieldType::Alpha, 12}},
            {"SK_PARC", {"SK_PARC", FieldType::Alpha, 5}},
            {"POT_VLAST", {"POT_VLAST", FieldType::Integer, 2}},
            {"KatPar_KOD", {"KatPar_KOD", FieldType::Alpha, 4}},
            {"KVALITA", {"KVALITA", FieldType::Integer, 2}},
            {"POZNAMKA", {"POZNAMKA", FieldType::Alpha, 30}},
            {"DRUH_BZL", {"DRUH_BZL", FieldType::Alpha, 2}},
        };
        std::vector<fptest::SloupecFerumu> s;
        // The columns are laid out in the order of sloupce, so the cells of each row must follow
        // that order. A name absent from the list makes at() throw std::out_of_range, which fails
        // the test before a table is written.
        for (const std::string& jmeno : sloupce) s.push_back(znama.at(jmeno));
        fptest::zapisTabulkuFerumu(gis() / soubor, s, radky);
    }

    // Names the stand after its sub-compartment in lower case, "B" giving "b". Only the first
    // character is shifted, so dil must not be empty and must begin with a capital from A to Z. A
    // table row meant for this stand then reads 7, B, b.
    TPorost* porostDilce(const std::string& dil) {
        std::string por = dil;
        por[0] = static_cast<char>(por[0] - 'A' + 'a');
        return porost(dilec(dil), por);
    }
    platform::SuiteSettings puvodni_;
};

TEST_F(Gis, AreaP0AndRegisteredAreaAgainstTheSumsOfTheRows) {
    // Group 1 owns two rows, 1.2 + 0.04 = 1.24, which is 0.0055 away from its 1.2345 and reports
    // under 70; its registered area of 1.24 equals the sum. Group 2 is 0.0045 away (1.239) and
    // passes 70, but its registered area is 0.01 off and reports under 71.
    TPorost* p = porostDilce("A");
    auto* s1 = skupina(p, "1");
    s1->Plocha0 = 1.2345;
    s1->Vymera = 1.24;
    auto* s2 = skupina(p, "2");
    s2->Plocha0 = 1.2345;
    s2->Vymera = 1.0;
    // The only row naming group 3 belongs to compartment 8, so it must not count for compartment
    // 7. The group is reported as absent and then compared with a sum of 0; its registered area is
    // left unset and gives no row under 71.
    auto* s3 = skupina(p, "3");
    s3->Plocha0 = 0.5;
    tabulka("P0110.DBF", {"ODDELENI", "DILEC", "POROST", "SKUPINA", "CISLO", "PLOCHA", "VYMERA"},
            {{"7", "A", "a", "1", "11", "1.2", "1.2"},
             {"7", "A", "a", "1", "12", "0.04", "0.04"},
             {"7", "A", "a", "2", "13", "1.239", "1.01"},
             {"8", "A", "a", "3", "14", "0.5", "0.5"}});
    // Check 72 has to be in the set: it matches the table rows to the groups and fills the sums
    // that 70 and 71 compare. The error rows come out group by group, with 72 ahead of 70 for
    // group 3.
    kontroluj({72, 70, 71});
    EXPECT_EQ(radky(), (std::vector<std::string>{
                           "7|A|a| 1 ||70|Není chyba, pouze námět k zamyšlení. Načtená plocha P0 skup. 1,2345 "
                           "neodpovídá ploše v P0110  1,2400.",
                           "7|A|a| 2 ||71|Výměra skupiny 1,000 neodpovídá výměře v P0110  1,010.",
                           "7|A|a| 3 ||72|Skupina není v P0110.",
                           "7|A|a| 3 ||70|Není chyba, pouze námět k zamyšlení. Načtená plocha P0 skup. 0,5000 "
                           "neodpovídá ploše v P0110  0,0000."}));
    // A mark and not a count: group 1 was matched by two rows and still holds 1.
    EXPECT_EQ(s1->KontrolaP0110, 1);
    EXPECT_DOUBLE_EQ(s2->PlochaDleP0110, 1.239);
    EXPECT_TRUE(scripted_->texts().empty());
}

// Without a GIS table the sums stay 0: every element with an area reports.
TEST_F(Gis, WithoutTheCompartmentStepTheSumsStayEmpty) {
    // These values sit at the edges. Against a sum of 0 the group's 0.0051 and 0.004 pass, while
    // the non-stocked row's 0.0052 reports under 70 and its 0.01 under 71.
    auto* s = skupina(porostDilce("A"), "1");
    s->Plocha0 = 0.0051;
    s->Vymera = 0.004;
    auto* b = pozemek<TBezlesi>(porostDilce("B"), 4);
    b->Plocha0 = 0.0052;
    b->Vymera = 0.01;
    // The cadastre and the parcel group are set because the message of 71 names the land row by
    // them; the message of 70 gives only its number.
    b->KU_KOD = 600001;
    b->SKUPPARC = "P1";
    kontroluj({70, 71});
    EXPECT_EQ(radky(), (std::vector<std::string>{
                           "7|B|b|||70|Není chyba, pouze námět k zamyšlení. U bezlesí 4 načtená plocha 0,0052 "
                           "neodpovídá ploše v P0110 0,0000.",
                           "7|B|b|||71|U bezlesí 4 katastr 600001 sk.parcel P1 výměra 0,010 neodpovídá výměře v "
                           "P0110  0,000 .",
                       }));
}

TEST_F(Gis, LabelsOfTheRowsThatTheCompartmentLacks) {
    // One group in the notebook, and three table rows that each go wrong one level deeper than the
    // one before: unknown sub-compartment, unknown stand, unknown group. The fourth row matches
    // and keeps group 1 itself from being reported.
    skupina(porostDilce("A"), "1");
    tabulka("P0110.DBF", {"ODDELENI", "DILEC", "POROST", "SKUPINA", "CISLO", "PLOCHA"},
            {{"7", "B", "a", "1", "21", "1"},
             {"7", "A", "x", "1", "22", "1"},
             {"7", "A", "a", "9", "23", "1"},
             {"7", "A", "a", "1", "24", "1"}});
    kontroluj({72});
    // Each error row is keyed to the deepest element that does exist, so the unknown group hangs
    // on stand a, the unknown stand on sub-compartment A and the unknown sub-compartment on the
    // compartment. Only the first unknown level is named: row 21 says nothing of its stand or
    // group.
    EXPECT_EQ(radky(), (std::vector<std::string>{
                           "7|A|a|||72|Skupina \"9\" je v P0110 ale není v zápisníku. Číslo plochy v P0110 je 23",
                           "7|A||||72|Porost \"x\" je v P0110 ale není v zápisníku. Číslo plochy v P0110 je 22",
                           "7|||||72|Dílec \"B\" je v P0110 ale není v zápisníku. Číslo plochy v P0110 je 21"}));
}

// A compartment the table lacks: the reader asks whether to look for another
// table; given up, the compartment and every element report.
TEST_F(Gis, CompartmentMissingFromTheTable) {
    skupina(porostDilce("A"), "1");
    tabulka("P0110.DBF", {"ODDELENI", "DILEC", "POROST", "SKUPINA", "CISLO", "PLOCHA"},
            {{"8", "A", "a", "1", "21", "1"}});
    // The answer has to be queued before the run, because the question comes up inside kontroluj.
    scripted_->answer("Ne");
    kontroluj({72});
    EXPECT_EQ(radky(), (std::vector<std::string>{"7|||||72|Oddělení \"7\" neni v P0110.",
                                                 "7|A|a| 1 ||72|Skupina není v P0110."}));
    ASSERT_EQ(scripted_->shown().size(), 1u);
    // Only the part of the text that names the compartment is compared, so the rest of the
    // question may change without failing the test.
    EXPECT_NE(scripted_->shown()[0].text.find("není oddělení 7 ."), std::string::npos);
    EXPECT_TRUE(brandel::PtatSeNaP0110() == false);
}

TEST_F(Gis, OwnerNumberOfSixDigits) {
    // Sets the owner on the stand, not on the group: the kind in MAJ_DRUH and the code in MAJ_KOD.
    // The table packs both into VLASTNIK, the first digit being the kind and the rest the code, so
    // 2 and 12345 correspond to "212345".
    auto vlastnik = [&](const std::string& dil, int druh, int kod) {
        TPorost* p = porostDilce(dil);
        p->MAJ_DRUH = druh;
        p->MAJ_KOD = kod;
        skupina(p, "1");
    };
    // "12345" splits into kind 1 and code 2345, which both agree with the notebook, so this stand
    // reports only the missing sixth digit under 75. Stand b agrees in full and has no row.
    vlastnik("A", 1, 2345);
    vlastnik("B", 2, 12345);
    // "21x" goes wrong in all three ways: too short, a tail "1x" that is not the code 100, and
    // kind 2 against 3. The rows come as 75, 74, 73, although the set lists them the other way
    // round.
    vlastnik("C", 3, 100);
    tabulka("P0110.DBF", {"ODDELENI", "DILEC", "POROST", "SKUPINA", "CISLO", "PLOCHA", "VLASTNIK"},
            {{"7", "A", "a", "1", "31", "1", "12345"},
             {"7", "B", "b", "1", "32", "1", "212345"},
             {"7", "C", "c", "1", "33", "1", "21x"}});
    kontroluj({72, 73, 74, 75});
    EXPECT_EQ(radky(),
              (std::vector<std::string>{
                  "7|A|a|||75|Číslo majitele v P0110 \"12345\" by mělo být šestimístné. ( na 1.pozici druh vlastnictví ",
                  // a tail that is no number does not match (and ends nothing)
                  "7|C|c|||75|Číslo majitele v P0110 \"21x\" by mělo být šestimístné. ( na 1.pozici druh vlastnictví ",
                  "7|C|c|||74|Číslo majitele v P0110 \"21x\" neodpovídá číslu majitele v zápisníku \"100\". Čís.pl. v "
                  "P0110 je 33",
                  "7|C|c|||73|Číslo vlastníka v P0110 \"21x\" neodpovídá druhu majetku v zápisníku \"3\". Čís.pl. v "
                  "P0110 je 33"}));
}

TEST_F(Gis, OwnerKindAndCodeFields) {
    // Here the table carries the kind and the code in two fields of their own instead of VLASTNIK.
    // The first row shows that a trailing blank in "1 " still equals 1; the second differs in both
    // fields.
    TPorost* p = porostDilce("A");
    p->MAJ_DRUH = 1;
    p->MAJ_KOD = 2345;
    skupina(p, "1");
    skupina(p, "2");
    tabulka("P0110.DBF", {"ODDELENI", "DILEC", "POROST", "SKUPINA", "CISLO", "PLOCHA", "MAJ_DRUH", "MAJ_KOD"},
            {{"7", "A", "a", "1", "41", "1", "1 ", "2345"}, {"7", "A", "a", "2", "42", "1", "2", "99"}});
    kontroluj({72, 73, 74});
    // The owner belongs to the stand, so these rows have no group key; the area number 42 is what
    // leads back to the table row concerned.
    EXPECT_EQ(radky(), (std::vector<std::string>{
                           "7|A|a|||73|Pole MAJ_DRUH v P0110 \"2\" je různá od druhu majetku v zápisníku \"1\". "
                           "Čís.pl. v P0110 je 42",
                           "7|A|a|||74|Pole MAJ_KOD v P0110 \"99\" je různá od kódu majetku v zápisníku \"2345\". "
                           "Čís.pl. v P0110 je 42"}));
}

TEST_F(Gis, CadastreParcelsOwnerAndQualityOfTheGroup) {
    TPorost* p = porostDilce("A");
    // Group 1 agrees with the table in everything but the forest office: the nine-digit code
    // starts with 1234 and the office is 1235. Check 77 tests KU_KOD and KATUZE_KOD separately,
    // which is why the same text is expected twice.
    auto* s1 = skupina(p, "1");
    s1->KU_KOD = 123456789;
    s1->LLES_URAD = 1235;
    s1->SKUPPARC = "P1";
    s1->POT_VLAST = 3;
    s1->KVAL_P = 1;
    // Group 2 differs from its row in each compared field, and KATUZE_KOD holds "60 0x", which is
    // no whole number and falls under 115. Its office 6 gives no row under 77 although the code
    // has six digits.
    auto* s2 = skupina(p, "2");
    s2->KU_KOD = 600001;
    s2->LLES_URAD = 6;
    s2->SKUPPARC = "P1";
    s2->POT_VLAST = 3;
    s2->KVAL_P = 1;
    // With office 7 the same kind of six-digit code does report, in the other wording of 77. The
    // empty or zero cells for parcels, ownership and quality meet fields left unset here and give
    // no rows.
    auto* s3 = skupina(p, "3");
    s3->KU_KOD = 600001;
    s3->LLES_URAD = 7;
    tabulka("P0110.DBF",
            {"ODDELENI", "DILEC", "POROST", "SKUPINA", "CISLO", "PLOCHA", "KU_KOD", "KATUZE_KOD", "SK_PARC",
             "POT_VLAST", "KatPar_KOD", "KVALITA"},
            {{"7", "A", "a", "1", "51", "1", "123456789", "123456789", "P1", "3", "3", "1"},
             {"7", "A", "a", "2", "52", "1", "600002", "60 0x", "P2", "4", "3", "2"},
             {"7", "A", "a", "3", "53", "1", "600001", "600001", "", "0", "", "0"}});
    kontroluj({72, 76, 77, 78, 79, 80, 115});
    EXPECT_EQ(
        radky(),
        (std::vector<std::string>{
            "7|A|a| 1 ||77| První 4 číslice k.ú. v P0110 \"123456789\" jsou různé od les.úř. v Kevu \"1235. Čís.pl. v "
            "P0110 je 51",
            "7|A|a| 1 ||77| První 4 číslice k.ú. v P0110 \"123456789\" jsou různé od les.úř. v Kevu \"1235. Čís.pl. v "
            "P0110 je 51",
            "7|A|a| 2 ||76|K.ú. v P0110 \"600002\" různý od Kevu \"600001\".Čís.pl. v P0110 je 52",
            "7|A|a| 2 ||115|Katastr \"60 0x\" není celé číslo. Čís.pl. v P0110 je 52",
            "7|A|a| 2 ||78|Skupina parcel v P0110 \"P2\" je různý od skupiny parcel v zápisníku \"P1\". Čís.pl. v P0110 "
            "je 52",
            "7|A|a| 2 ||79|POT_VLAST v P0110 \"4\" je různý od KEVU \"3\". Čís.pl. v P0110 je 52",
            "7|A|a| 2 ||80|Kvalita plochy v P0110 \"2\" je různá od kvality plochy v zápisníku \"1\". Čís.pl. v P0110 je "
            "52",
            "7|A|a| 3 ||77| K.ú. v P0110 \"600001\" není 9-ti místný, nebo první 4 číslice jsou různé od les.úř. v Kevu "
            "\"7. Čís.pl. v P0110 je 53",
            "7|A|a| 3 ||77| KATUZE_KOD v P0110 \"600001\" není 9-ti místný, nebo první 4 číslice jsou různé od les.úř. "
            "v Kevu \"7. Čís.pl. v P0110 je 53"}));
}

TEST_F(Gis, LandRowsNamedByTheRows) {
    // "5" names both an other-land row and a group: the land row is compared.
    TPorost* a = porostDilce("A");
    // JP_VYUZ is compared with POZNAMKA under 81, and JP_DRUH with DRUH_BZL under 119; both are
    // given values that differ from row 61.
    auto* jp = pozemek<TJinyPozemek>(a, 5);
    jp->JP_VYUZ = "pole";
    jp->SetPropertyValue("JP_DRUH", "AB");
    // Since the land row takes table row 61, this group stays unmatched and must turn up under 72.
    skupina(a, "5");
    // Two non-stocked rows 5: the one with the row's parcel group and
    // cadastre is compared and marked.
    TPorost* b = porostDilce("B");
    auto* prvni = pozemek<TBezlesi>(b, 5);
    prvni->SKUPPARC = "P1";
    prvni->KU_KOD = 600001;
    // As in the group test above, office 6 keeps the six-digit codes from reporting under 77, so
    // only the choice between the two rows is tested.
    prvni->LLES_URAD = 6;
    auto* druhy = pozemek<TBezlesi>(b, 5);
    druhy->SKUPPARC = "P2";
    druhy->KU_KOD = 600002;
    druhy->LLES_URAD = 6;
    // The third kind of land row: the office disagrees with the first four digits, 1235 against
    // 1234, and OP_DRUH is left empty against "ZZ", so both 77 and 119 report with the wording for
    // this kind.
    auto* ost = pozemek<TOstatni>(porostDilce("C"), 9);
    ost->KU_KOD = 123456789;
    ost->LLES_URAD = 1235;
    tabulka("P0110.DBF",
            {"ODDELENI", "DILEC", "POROST", "SKUPINA", "CISLO", "PLOCHA", "KU_KOD", "SK_PARC", "POZNAMKA", "DRUH_BZL"},
            {{"7", "A", "a", "5", "61", "0.5", "0", "", "louka", "XY"},
             {"7", "B", "b", "5", "62", "0.25", "600002", "P2", "", ""},
             {"7", "C", "c", "9", "63", "0.75", "123456789", "", "", "ZZ"}});
    kontroluj({72, 76, 77, 78, 79, 80, 81, 115, 119});
    // The comparisons of table rows with land rows come first, for all stands, and only then the
    // 72 rows of the elements that no table row matched.
    EXPECT_EQ(radky(),
              (std::vector<std::string>{
                  "7|A|a|||81|Poznámka v P0110 \"louka\" je různý od způsobu využití v zápisníku \"pole\". Čís.pl. v "
                  "P0110 je 61",
                  "7|A|a|||119|Jiný pozemek 5. DRUH_BZL v P0110 \"XY\" je různý od JP_DRUH v zápisníku \"AB\". "
                  "Čís.pl. v P0110 je 61",
                  "7|C|c|||77| První 4 číslice katastru v P0110 \"123456789\" jsou různé od čísla lesního úřadu v "
                  "zápisníku \"1235. Čís.pl. v P0110 je 63",
                  "7|C|c|||119|Ostatní pozemek 9. DRUH_BZL v P0110 \"ZZ\" je různý od OP_DRUH v zápisníku \"\". "
                  "Čís.pl. v P0110 je 63",
                  "7|A|a| 5 ||72|Skupina není v P0110.",
                  "7|B|b|||72|Bezlesí 5 katastr 600001 sk.parcel P1 není v P0110."}));
    EXPECT_EQ(jp->KontrolaP0110, 1);
    EXPECT_DOUBLE_EQ(jp->PlochaDleP0110, 0.5);
    EXPECT_EQ(druhy->KontrolaP0110, 1);
    EXPECT_DOUBLE_EQ(druhy->PlochaDleP0110, 0.25);
    // Sharing the number 5 is not enough to be marked: the mark went to the row whose parcel group
    // and cadastre agree.
    EXPECT_EQ(prvni->KontrolaP0110, 0);
    EXPECT_DOUBLE_EQ(ost->PlochaDleP0110, 0.75);
}

// A group whose rows have no area keeps the sum 0 and reports under 70.
TEST_F(Gis, RowsWithoutAnAreaLeaveTheSumEmpty) {
    auto* s = skupina(porostDilce("A"), "1");
    s->Plocha0 = 0.5;
    s->Vymera = 0.5;
    // The table has no PLOCHA column at all. The row still marks the group, so 72 is silent, and
    // VYMERA is summed on its own to 0.5, so 71 is silent too.
    tabulka("P0110.DBF", {"ODDELENI", "DILEC", "POROST", "SKUPINA", "CISLO", "VYMERA"},
            {{"7", "A", "a", "1", "81", "0.5"}});
    kontroluj({72, 70, 71});
    EXPECT_EQ(radky(), (std::vector<std::string>{"7|A|a| 1 ||70|Není chyba, pouze námět k zamyšlení. Načtená "
                                                 "plocha P0 skup. 0,5000 neodpovídá ploše v P0110  0,0000."}));
}

// The felling areas of P0135 against the groups' planned felling: 1.02 ha
// against 1.00 passes, 1.20 reports; felling on one side only reports.
TEST_F(Gis, FellingAreasAgainstP0135) {
    TPorost* p = porostDilce("A");
    // Planned felling is kept on the storey, so each group gets one storey "01" carrying TO_P.
    // Group 3 gets 0 and has only a table area; group 4 has 0.5 and no table row.
    for (auto [psk, plocha] : std::vector<std::pair<std::string, double>>{{"1", 1.0}, {"2", 1.0}, {"3", 0}, {"4", 0.5}})
        etaz(skupina(p, psk), "01")->TO_P = plocha;
    tabulka("P0135.DBF", {"ODDELENI", "DILEC", "POROST", "SKUPINA", "PLOCHA", "KOD_SRF", "CISLO"},
            {{"7", "A", "a", "1", "1.02", "1", "71"},
             {"7", "A", "a", "2", "1.2", "31002", "72"},
             {"7", "A", "a", "3", "0.3", "1", "73"},
             {"7", "A", "a", "9", "0.5", "1", "74"},
             {"7", "B", "b", "1", "0.5", "1", "75"}});
    // Overrides SetUp so that this run does ask for the place of P0135. The key is pointed at the
    // table and the folder is queued as the answer, all before the run starts.
    brandel::PtatSeNaP0135() = true;
    ZapisDoIni((dir_.path() / "program" / "qdn.ini").string(), "DATABASE", "FERUM", gis().string() + "\\P0135.dbf");
    scripted_->answer(gis().string());
    kontroluj({103});
    // Rows of the table without a group in the notebook come first: group 9 is keyed to its stand,
    // while 7Bb1 falls back to the compartment because sub-compartment B does not exist. The
    // groups follow in their order.
    EXPECT_EQ(radky(), (std::vector<std::string>{
                           "7|A|a|||103|Skupina \"7Aa9\" je v P0135 ale není v zápisníku. Číslo plochy v P0110 je 74",
                           "7|||||103|Skupina \"7Bb1\" je v P0135 ale není v zápisníku. Číslo plochy v P0110 je 75",
                           "7|A|a| 2 ||103|V P0135 je těžba 1,200 ha , ale v zápisníku je 1,000 ha.",
                           "7|A|a| 3 ||103|V P0135 je těžba 0,300 , ale v zápisníku chybí.",
                           "7|A|a| 4 ||103|V zápisníku je těžba 0,500, ale v P0135 chybí."}));
    // The run itself switches the asking off once the question has been answered.
    EXPECT_FALSE(brandel::PtatSeNaP0135());
    // The position counts from 0, so 1 is group "2". Its single table row leaves KOD_SRF in SRAFA
    // and the area in TO_P_P0135.
    TPorostniSkupina* s2 = p->PorostniSkupinaDlePoradi(1);
    EXPECT_EQ(s2->SRAFA, 31002);
    EXPECT_DOUBLE_EQ(s2->TO_P_P0135, 1.2);
    EXPECT_DOUBLE_EQ(s2->ProcTO_P0135, 100);
}

// Without P0135 (the question to look for another one answered no) every
// group with planned felling reports it missing there.
TEST_F(Gis, P0135Missing) {
    TPorost* p = porostDilce("A");
    etaz(skupina(p, "1"), "01")->TO_P = 1.0;
    // A storey without planned felling has nothing to miss in P0135, so this group gives no row.
    etaz(skupina(p, "2"), "01");
    scripted_->answer("Ne");
    kontroluj({103});
    EXPECT_EQ(radky(),
              (std::vector<std::string>{"7|A|a| 1 ||103|V zápisníku je těžba 1,000, ale v P0135 chybí."}));
    // One question for the whole run, not one for each group.
    EXPECT_EQ(scripted_->shown().size(), 1u);
}

}  // namespace
