// The level-by-level transfer between two data sets: whole data sets, merges,
// the conflict answers, failures rolled back, missing columns, deleting in
// the target and the codes of a browse row.
#include "tests/programs/ostrel/ostrel_fixture.h"

namespace db = platform::db;
namespace ui = platform::ui;

namespace fptest {
namespace {

using Shown = ui::ScriptedBackend::Shown;

// Sorts what the scripted interface recorded into questions and plain messages, so tests can check
// that nothing was asked as well as what was said. It also supplies the browse row that tells a
// transfer or a deletion how deep to go.
class Sehrani : public OstrelFixture {
protected:
    std::vector<std::string> otazky() const {
        std::vector<std::string> v;
        // Anything that is not a message counts as a question, so dialogs with buttons and text
        // inputs are in one list in the order shown.
        for (const auto& s : scripted_->shown())
            if (s.what != Shown::What::Message) v.push_back(s.text);
        return v;
    }
    std::vector<std::string> zpravy() const {
        std::vector<std::string> v;
        for (const auto& s : scripted_->shown())
            if (s.what == Shown::What::Message) v.push_back(s.text);
        return v;
    }
    // The browse row of the given key columns (a query of constants).
    db::Query& radek(const std::string& select) {
        // One query object serves all calls and is closed before it is reused, so a returned
        // reference shows the new row after the next call. The column names matter: odd, dil, por
        // and psk select the level.
        dotaz_.close();
        dotaz_.setDatabaseName(zdroj().string());
        dotaz_.setSql("select " + select);
        dotaz_.open();
        return dotaz_;
    }
    db::Query dotaz_;
};

TEST_F(Sehrani, AllDataIntoAnEmptyTargetCopiesEveryRowWithNewIdsAndAsksNothing) {
    naplnZdroj(zdroj());
    // The data goes in before the modules are created over the folders named in the ini file.
    otevri();
    ostrel::PrenesVsechnaOddeleni(Z(), C());

    EXPECT_TRUE(otazky().empty());
    EXPECT_TRUE(zpravy().empty());
    EXPECT_EQ(sirotci(cil()), 0);
    // Every source row, the notes of every stand and group (an empty one where
    // the source has none), the unit header taken over.
    const std::vector<std::pair<const char*, int>> pocty = {
        {"LHC", 1},     {"ODDELENI", 2}, {"DILEC", 3},  {"POROST", 4},  {"POR_POZN", 5},
        {"PREKRYV", 1}, {"ZvlSt", 1},    {"PS", 5},     {"PS_POZN", 5}, {"ETAZ", 2},
        {"DREVINA", 2}, {"POSKOZ", 1},   {"NAVRH", 4},  {"BEZLESI", 1}, {"JINE_POZ", 1},
        {"OST_POZ", 1}};
    for (const auto& [tabulka, n] : pocty) EXPECT_EQ(pocet(cil(), tabulka), n) << tabulka;
    // New IDs from the target's counters, which now stand at the last one given.
    EXPECT_EQ(radky(cil(), "select Tabulka, ID from ID order by Tabulka"),
              (std::vector<std::string>{"BEZLESI|1", "DILEC|3", "DREVINA|2", "ETAZ|2", "JINE_POZ|1", "NAVRH|4",
                                        "ODDELENI|2", "OST_POZ|1", "POR_POZN|5", "POROST|4", "PREKRYV|1",
                                        "PS|5", "PS_POZN|5", "ZVL_STAT|1"}));
    EXPECT_EQ(radky(cil(), "select max(ID) from ETAZ"), std::vector<std::string>{"2"});
    // The values travel with their rows, the stand's text lines in order.
    EXPECT_EQ(radky(cil(), "select O.ODD, D.DIL, P.POR, S.PSK, S.PSK_P, E.VEK, R.DR_ZKR, K.Druh_poskozeni "
                           "from ODDELENI O, DILEC D, POROST P, PS S, ETAZ E, DREVINA R, POSKOZ K "
                           "where D.VAZBA = O.ID and P.VAZBA = D.ID and S.VAZBA = P.ID and E.VAZBA = S.ID "
                           "and R.VAZBA = E.ID and K.VAZBA = R.ID"),
              std::vector<std::string>{"5|a|1|1|2,5|60|SM|3"});
    // The empty notes added for the other stands are filtered out; ordering by the new IDs proves
    // that the lines were copied in sequence.
    EXPECT_EQ(radky(cil(), "select POZNAMKA from POR_POZN where POZNAMKA <> '' order by ID"),
              (std::vector<std::string>{"první řádek", "druhý řádek"}));
    EXPECT_EQ(radky(cil(), "select N_Druh_vykonu from NAVRH order by N_Druh_vykonu"),
              (std::vector<std::string>{"3", "10", "11", "12"}));
}

TEST_F(Sehrani, AnExistingCompartmentIsMergedAndItsExistingSubCompartmentsAsk) {
    naplnZdroj(zdroj());
    // The counters in table ID match the highest IDs already used. New rows are numbered on from
    // them, so lower values would lead to IDs given twice.
    sql(cil(), R"(
INSERT INTO LHC (ID, LHC_KOD) VALUES (1, 901);
INSERT INTO ODDELENI (ID, VAZBA, ODD) VALUES (1, 1, 5);
INSERT INTO DILEC (ID, VAZBA, DIL) VALUES (2, 1, 'a');
INSERT INTO POROST (ID, VAZBA, POR) VALUES (3, 2, '9');
INSERT INTO ID (Tabulka, ID) VALUES ('ODDELENI', 1), ('DILEC', 2), ('POROST', 3);
)");
    otevri();
    // One answer is enough. Compartment 5 is merged without a question, 5b and 7 are new, and
    // stands 1 and 2 do not clash with stand 9 in the target.
    scripted_->answer(std::string(ostrel::TextSehrat));
    ostrel::PrenesVsechnaOddeleni(Z(), C());

    EXPECT_EQ(otazky(), std::vector<std::string>{" Dílec \"5a\" již existuje."});
    EXPECT_EQ(scripted_->shown().at(0).buttons,
              (std::vector<std::string>{std::string(ostrel::TextNenahravat), std::string(ostrel::TextDalsi),
                                        std::string(ostrel::TextPrehrat), std::string(ostrel::TextSehrat)}));
    // Four stands from the source and the target's own 9 make five lines, so merging removed
    // nothing.
    EXPECT_EQ(radky(cil(), "select O.ODD, D.DIL, P.POR from ODDELENI O, DILEC D, POROST P "
                           "where D.VAZBA = O.ID and P.VAZBA = D.ID order by O.ODD, D.DIL, P.POR"),
              (std::vector<std::string>{"5|a|1", "5|a|2", "5|a|9", "5|b|1", "7|a|1"}));
    EXPECT_EQ(pocet(cil(), "ODDELENI"), 2);
    EXPECT_EQ(pocet(cil(), "PS"), 5);
    EXPECT_EQ(sirotci(cil()), 0);
    // Compartment 5 kept its row and used no new ID; just 7 took one, moving the counter from 1 to
    // 2.
    EXPECT_EQ(radky(cil(), "select ID from ID where Tabulka = 'ODDELENI'"), std::vector<std::string>{"2"});
}

// A conflict on stand "a" of sub-compartment 5a; the target also holds stand
// "A", and its stand "a" has group 1 with a storey, category T1 and status X.
struct Konflikt {
    // Becomes part of the test's name, so it may hold letters, digits and underscores but no
    // spaces.
    const char* nazev;
    // Button texts and typed designations in the order in which the dialogs ask for them;
    // "<cancel>" closes the input.
    std::vector<std::string> odpovedi;
    std::vector<std::string> zpravy;
    // Listed by ID, so a stand that was deleted and copied anew moves behind the ones that stayed.
    std::vector<std::string> porosty;     // the target's stands afterwards
    std::vector<std::string> kategorie;   // categories of the target stands, "stand|category"
    std::vector<std::string> statuty;     // special statuses, "stand|status"
    std::int64_t etazi;                   // storeys in the target
};

// Runs one and the same conflict with different answers; the data is fixed in the test body, and
// the parameter holds the answers and the expected target.
class KonfliktPorostu : public Sehrani, public testing::WithParamInterface<Konflikt> {};

TEST_P(KonfliktPorostu, AnswersOfTheConflictDialog) {
    const Konflikt& k = GetParam();
    // Group 1 exists on both sides and group 2 is in the source alone. The single storey hangs on
    // group 1, so copying group 2 leaves the storey count unchanged.
    sql(zdroj(), R"(
INSERT INTO LHC (ID, LHC_KOD) VALUES (1, 901);
INSERT INTO ODDELENI (ID, VAZBA, ODD) VALUES (11, 1, 5);
INSERT INTO DILEC (ID, VAZBA, DIL) VALUES (12, 11, 'a');
INSERT INTO POROST (ID, VAZBA, POR) VALUES (13, 12, 'a');
INSERT INTO PREKRYV (ID, VAZBA, KTG_STR) VALUES (16, 13, '10');
INSERT INTO ZvlSt (VAZBA, ID, ZVL_STATUT) VALUES (13, 17, 'Z1');
INSERT INTO PS (ID, VAZBA, PSK) VALUES (18, 13, '1'), (19, 13, '2');
INSERT INTO ETAZ (ID, VAZBA, ETAZ) VALUES (20, 18, '1');
)");
    // Stands a and A differ in case alone and must be kept apart. The counters start at 100, so
    // copied rows get IDs above the old ones and sort after them.
    sql(cil(), R"(
INSERT INTO LHC (ID, LHC_KOD) VALUES (1, 901);
INSERT INTO ODDELENI (ID, VAZBA, ODD) VALUES (1, 1, 5);
INSERT INTO DILEC (ID, VAZBA, DIL) VALUES (2, 1, 'a');
INSERT INTO POROST (ID, VAZBA, POR) VALUES (3, 2, 'a'), (4, 2, 'A');
INSERT INTO PREKRYV (ID, VAZBA, KTG_STR) VALUES (5, 3, 'T1');
INSERT INTO ZvlSt (VAZBA, ID, ZVL_STATUT) VALUES (3, 6, 'X');
INSERT INTO PS (ID, VAZBA, PSK) VALUES (7, 3, '1');
INSERT INTO ETAZ (ID, VAZBA, ETAZ) VALUES (8, 7, '1'), (9, 7, '2');
INSERT INTO DREVINA (ID, VAZBA, DR_ZKR) VALUES (10, 8, 'SM');
INSERT INTO POSKOZ (VAZBA, Druh_poskozeni) VALUES (10, 1);
INSERT INTO NAVRH (ID, VAZBA, N_Druh_vykonu) VALUES (11, 8, 11);
INSERT INTO ID (Tabulka, ID) VALUES ('POROST', 100), ('PS', 100), ('ETAZ', 100), ('PREKRYV', 100), ('ZVL_STAT', 100);
)");
    otevri();
    for (const auto& o : k.odpovedi) scripted_->answer(o);
    // The row stops at the stand, so the whole stand is transferred. PrenosOk comes back even when
    // the answer was not to overwrite.
    EXPECT_EQ(ostrel::PrenesRadek(Z(), C(), radek("5 as odd, 'a' as dil, 'a' as por"), true), ostrel::PrenosOk);

    // A dialog that was expected but not shown would leave an answer waiting, which the other
    // checks might miss.
    EXPECT_EQ(scripted_->pendingAnswers(), 0u);
    EXPECT_EQ(otazky().front(), " Porost \"5aa\" již existuje.");
    EXPECT_EQ(zpravy(), k.zpravy);
    EXPECT_EQ(radky(cil(), "select POR from POROST order by ID"), k.porosty);
    EXPECT_EQ(radky(cil(), "select P.POR, K.KTG_STR from POROST P, PREKRYV K where K.VAZBA = P.ID order by K.ID"),
              k.kategorie);
    EXPECT_EQ(radky(cil(), "select P.POR, Z.ZVL_STATUT from POROST P, ZvlSt Z where Z.VAZBA = P.ID order by Z.ID"),
              k.statuty);
    EXPECT_EQ(pocet(cil(), "ETAZ"), k.etazi);
    EXPECT_EQ(sirotci(cil()), 0);
}

// Short names keep the table below readable. They are taken from the program's own constants, so a
// reworded button does not break the cases.
const std::string D(ostrel::TextDalsi), P(ostrel::TextPrehrat), N(ostrel::TextNenahravat), S(ostrel::TextSehrat);

// The target begins with 2 storeys. A new stand B adds the source's one and makes 3; replacing
// drops both and copies one. After replacing, a has a fresh ID and is listed behind A. When
// merging, group 2 is new and asks nothing, so one answer for group 1 follows.
INSTANTIATE_TEST_SUITE_P(
    Odpovedi, KonfliktPorostu,
    testing::Values(
        // A refused designation brings the dialog back with "D": closed again,
        // the same designation is checked again.
        Konflikt{"DelkaOznaceni", {D, "AB", "<cancel>", N},
                 {"Porost se označuje jedním znakem.", "Porost se označuje jedním znakem."},
                 {"a", "A"}, {"a|T1"}, {"a|X"}, 2},
        Konflikt{"OznaceniExistuje", {D, "A", N}, {"Porost s tímto označením již existuje."}, {"a", "A"},
                 {"a|T1"}, {"a|X"}, 2},
        Konflikt{"NoveOznaceni", {D, "B"}, {}, {"a", "A", "B"}, {"a|T1", "B|10"}, {"a|X", "B|Z1"}, 3},
        // "P" takes the target stand with its groups, storeys, species, damages,
        // proposals, categories and statuses, and copies the source's.
        Konflikt{"Prehrat", {P}, {}, {"A", "a"}, {"a|10"}, {"a|Z1"}, 1},
        // "S" keeps the target's categories; its group 1 asks in turn.
        Konflikt{"Sehrat", {S, N}, {}, {"a", "A"}, {"a|T1"}, {"a|X"}, 2},
        Konflikt{"Nenahravat", {N}, {}, {"a", "A"}, {"a|T1"}, {"a|X"}, 2}),
    [](const testing::TestParamInfo<Konflikt>& i) { return std::string(i.param.nazev); });

TEST_F(Sehrani, ReplacingWipesTheOldSubtreeWithoutOrphans) {
    naplnZdroj(zdroj());
    otevri();
    ostrel::PrenesVsechnaOddeleni(Z(), C());
    // The first transfer has filled the target, so the second meets its own copy of 5a1 and the
    // one question is answered with replacing.
    scripted_->answer(P);
    ostrel::PrenesRadek(Z(), C(), radek("5 as odd, 'a' as dil, '1' as por"), true);
    EXPECT_EQ(pocet(cil(), "POROST"), 4);
    // Both species, the damage and the four proposals belong to 5a1. Old rows left behind would
    // double these counts, and a copy that did not happen would leave 0.
    EXPECT_EQ(pocet(cil(), "DREVINA"), 2);
    EXPECT_EQ(pocet(cil(), "POSKOZ"), 1);
    EXPECT_EQ(pocet(cil(), "NAVRH"), 4);
    EXPECT_EQ(pocet(cil(), "POR_POZN"), 5);
    EXPECT_EQ(sirotci(cil()), 0);
}

TEST_F(Sehrani, AFailureHalfWayLeavesTheTargetAsItWas) {
    naplnZdroj(zdroj());
    sql(cil(), R"(
INSERT INTO LHC (ID, LHC_KOD) VALUES (1, 901);
INSERT INTO ODDELENI (ID, VAZBA, ODD) VALUES (1, 1, 9);
INSERT INTO ID (Tabulka, ID) VALUES ('ODDELENI', 1);
)");
    // The first species row passes and the second is refused, so the failure comes when
    // compartment, stand and storey rows are already written and have to be taken back.
    sqlite(cil(), "CREATE TRIGGER selhani BEFORE INSERT ON DREVINA WHEN (SELECT count(*) FROM DREVINA) >= 1 "
                  "BEGIN SELECT RAISE(ABORT, 'disk plný'); END;");
    // Taken before the modules open. The listing covers the rows of all tables, the ID counters
    // included, so numbers used up by the failed copy must be returned as well.
    const std::string pred = vypis(cil());
    otevri();
    // The second species row fails: the compartment copied so far goes.
    EXPECT_THROW(ostrel::PrenesRadek(Z(), C(), radek("5 as odd"), true), db::DbError);
    EXPECT_EQ(vypis(cil()), pred);
    // "Všechna data" stops at the failing compartment; nothing of it stays.
    EXPECT_THROW(ostrel::PrenesVsechnaOddeleni(Z(), C()), db::DbError);
    EXPECT_EQ(vypis(cil()), pred);
    // The modules go on working after the rollback.
    sqlite(cil(), "DROP TRIGGER selhani;");
    // The same modules are used again without reopening, so the rollback must leave them able to
    // start and finish another transfer.
    EXPECT_EQ(ostrel::PrenesRadek(Z(), C(), radek("7 as odd"), true), ostrel::PrenosOk);
    EXPECT_EQ(radky(cil(), "select ODD from ODDELENI order by ODD"), (std::vector<std::string>{"7", "9"}));
    EXPECT_EQ(sirotci(cil()), 0);
}

class ChybejiciSloupec : public Sehrani {
protected:
    void SetUp() override {
        Sehrani::SetUp();
        naplnZdroj(zdroj());
        // The added column is filled from the designation, n1 or n2, so a copied value can be
        // traced to its stand.
        sql(zdroj(), "ALTER TABLE POROST ADD COLUMN NOVY_SL CHAR(4); UPDATE POROST SET NOVY_SL = 'n' || POR;");
        // The target already has 5a1 but not 5a2. The first test below therefore has to go through
        // the conflict dialog, the second does not.
        sql(cil(), R"(
INSERT INTO LHC (ID, LHC_KOD) VALUES (1, 901);
INSERT INTO ODDELENI (ID, VAZBA, ODD) VALUES (1, 1, 5);
INSERT INTO DILEC (ID, VAZBA, DIL) VALUES (2, 1, 'a');
INSERT INTO POROST (ID, VAZBA, POR) VALUES (3, 2, '1');
INSERT INTO PS (ID, VAZBA, PSK) VALUES (4, 3, '1');
INSERT INTO ID (Tabulka, ID) VALUES ('ODDELENI', 1), ('DILEC', 2), ('POROST', 3), ('PS', 4);
)");
    }
};

TEST_F(ChybejiciSloupec, NoToAddingColumnsAfterReplacingEndsTheProgramAndKeepsTheTarget) {
    const std::string pred = vypis(cil());
    otevri();
    scripted_->answer(P);
    // The order of answers matters: replacing is chosen first, the question about the columns
    // comes after it. The refusal thus falls into a transfer that has begun to replace the stand.
    scripted_->answer("Ne");
    EXPECT_THROW(ostrel::PrenesRadek(Z(), C(), radek("5 as odd, 'a' as dil, '1' as por"), true),
                 forest::KonecProgramu);
    EXPECT_EQ(zpravy(), std::vector<std::string>{"V tabulce TB_Porost = POROST.DB chybí sloupec NOVY_SL"});
    EXPECT_EQ(otazky().back(), "Mám doplnit chybějící sloupečky do tabulky POROST.DB?");
    // The old stand is still there with its group, so leaving through the exception also undid the
    // replacement.
    EXPECT_EQ(vypis(cil()), pred);
}

TEST_F(ChybejiciSloupec, YesAddsTheColumnAndCopiesTheRow) {
    otevri();
    // 5a2 is new to the target, which makes the missing column the one thing asked about.
    scripted_->answer("Ano");
    EXPECT_EQ(ostrel::PrenesRadek(Z(), C(), radek("5 as odd, 'a' as dil, '2' as por"), true), ostrel::PrenosOk);
    // The row that was there before has no value in the new column; the copied one brings n2
    // along.
    EXPECT_EQ(radky(cil(), "select POR, NOVY_SL from POROST order by ID"), (std::vector<std::string>{"1|", "2|n2"}));
    const auto def = db::Database::openFolder(cil(), true)->tableDef("POROST");
    // An ASSERT, because the next line dereferences the same pointer.
    ASSERT_NE(def.field("NOVY_SL"), nullptr);
    EXPECT_EQ(def.field("NOVY_SL")->size, 4);
}

TEST(NazevTypuSloupce, NamesEveryTypeAndRefusesNone) {
    using T = db::FieldType;
    // An Alpha field is named one longer than its size, 10 giving CHAR(11). AutoInc has no name of
    // its own and comes out as "Neznámý" without an error. The mixed capitals are part of the
    // expected texts.
    const std::vector<std::pair<db::FieldDef, std::string>> typy = {
        {{"A", T::Alpha, 10}, "CHAR(11)"}, {{"S", T::Short}, "INTEGER"},     {{"I", T::Integer}, "Integer"},
        {{"L", T::Logical}, "Boolean"},     {{"F", T::Float}, "Float"},       {{"M", T::Money}, "Currency"},
        {{"D", T::Date}, "Date"},           {{"T", T::Time}, "Time"},         {{"TS", T::Timestamp}, "DateTime"},
        {{"ME", T::Memo}, "Memo"},          {{"AI", T::AutoInc}, "Neznámý"}};
    for (const auto& [pole, nazev] : typy) EXPECT_EQ(ostrel::NazevTypuSloupce(pole), nazev) << pole.name;
}

TEST_F(Sehrani, BrowseRowsGiveTheirCodesAndMessages) {
    naplnZdroj(zdroj());
    otevri();
    // Every entry goes one level deeper and fails there, so the code names the first level that
    // was not found. Group 4 is chosen because 5a1 has nothing under that number, neither a group
    // nor a land row.
    const std::vector<std::tuple<std::string, int, std::string>> radkyDotazu = {
        {"1 as x", ostrel::ChybiSloupecODD, "Z tabulky nelze načítat, chybí sloupec ODD "},
        {"9 as odd", ostrel::NeniOddeleni, "Oddělní 9 není v načítané databázi."},
        {"5 as odd, 'q' as dil", ostrel::NeniDilec, "Dílec 5q není v načítané databázi."},
        {"5 as odd, 'a' as dil, '9' as por", ostrel::NeniPorost, "Porost  5a9 není v načítané databázi."},
        {"5 as odd, 'a' as dil, '1' as por, '4' as psk", ostrel::NeniSkupina,
         "Skupina  5a14 není v načítané databázi."},
    };
    for (const auto& [select, kod, zprava] : radkyDotazu) {
        scripted_->clearShown();
        EXPECT_EQ(ostrel::PrenesRadek(Z(), C(), radek(select), true), kod) << select;
        EXPECT_EQ(zpravy(), std::vector<std::string>{zprava});
    }
    // A row that fails lower down, such as the unknown group in 5a1, must not leave the levels
    // above it behind in the target.
    EXPECT_EQ(pocet(cil(), "ODDELENI"), 0);
    // A group key may name bare land, other land or another plot: the path
    // down to the stand is completed and only that row comes with it.
    EXPECT_EQ(ostrel::PrenesRadek(Z(), C(), radek("5 as odd, 'a' as dil, '1' as por, '8' as psk"), true),
              ostrel::PrenosOk);
    EXPECT_EQ(radky(cil(), "select P.POR, O.OST from POROST P, OST_POZ O where O.VAZBA = P.ID"),
              std::vector<std::string>{"1|8"});
    EXPECT_EQ(pocet(cil(), "PS"), 0);
    EXPECT_EQ(radky(cil(), "select KTG_STR from PREKRYV"), std::vector<std::string>{"10"});
    EXPECT_EQ(sirotci(cil()), 0);
}

TEST_F(Sehrani, WholeTableStopsOnlyWhenTheRowsHaveNoCompartment) {
    naplnZdroj(zdroj());
    auto& v = otevri();
    v.Query1.setDatabaseName(zdroj().string());
    // The unknown compartment is put first, so 7 arrives only if the loop goes on after the
    // message.
    v.Query1.setSql("select 9 as odd union all select 7 as odd");
    v.Query1.open();
    v.ButCelTabClick();
    EXPECT_EQ(zpravy(), std::vector<std::string>{"Oddělní 9 není v načítané databázi."});
    EXPECT_EQ(radky(cil(), "select ODD from ODDELENI"), std::vector<std::string>{"7"});

    scripted_->clearShown();
    // Two rows without the column and one message: here the loop ends at the first row, as the
    // others lack the column as well.
    v.Query1.setSql("select 1 as x union all select 2 as x");
    v.Query1.open();
    v.ButCelTabClick();
    EXPECT_EQ(zpravy(), std::vector<std::string>{"Z tabulky nelze načítat, chybí sloupec ODD "});
}

TEST_F(Sehrani, ASourceAndTargetInOneFolderAreRefused) {
    naplnZdroj(zdroj());
    // The key is changed before otevri, so both modules open on the same folder.
    forest::ZapisDoIni(qdn(), "DATABASE", "DATA", "PATH=" + zdroj().string());
    otevri();
    // A try block and not EXPECT_THROW, since the text of the exception has to name the folder.
    try {
        ostrel::PrenesVsechnaOddeleni(Z(), C());
        FAIL() << "no refusal";
    } catch (const ostrel::StejnaSlozka& e) {
        EXPECT_NE(std::string(e.what()).find(zdroj().filename().string()), std::string::npos) << e.what();
    }
    // Still two compartments, so nothing was copied back into the source before the refusal.
    EXPECT_EQ(pocet(zdroj(), "ODDELENI"), 2);
}

TEST_F(Sehrani, ANewCompartmentDesignationMustBeAFreeWholeNumber) {
    naplnZdroj(zdroj());
    sql(cil(), "INSERT INTO LHC (ID, LHC_KOD) VALUES (1, 901); INSERT INTO ODDELENI (ID, VAZBA, ODD) VALUES "
                  "(1, 1, 5), (2, 1, 7); INSERT INTO ID (Tabulka, ID) VALUES ('ODDELENI', 2);");
    otevri();
    // Three rounds of the dialog: "x" is no number, "07" is read as 7 and that is taken, and "12"
    // is free and accepted.
    for (const char* o : {"x", "07", "12"}) {
        scripted_->answer(D);
        scripted_->answer(o);
    }
    // A compartment named by a browse row does ask when it exists, unlike in the transfer of all
    // data, where it is merged silently.
    ostrel::PrenesRadek(Z(), C(), radek("5 as odd"), true);
    EXPECT_EQ(zpravy(), (std::vector<std::string>{"Oddělení se označuje celým číslem.",
                                                  "Oddělení s tímto označením již existuje."}));
    EXPECT_EQ(radky(cil(), "select ODD from ODDELENI order by ODD"), (std::vector<std::string>{"5", "7", "12"}));
    // The two sub-compartments are a and b copied under 12; the target's own 5 and 7 had none and
    // received none.
    EXPECT_EQ(pocet(cil(), "DILEC"), 2);
}

// --- Deleting in the target ------------------------------------------------------------------

TEST_F(Sehrani, DeletingTheOnlyGroupRemovesItsEmptiedParents) {
    naplnZdroj(zdroj());
    otevri();
    ostrel::PrenesVsechnaOddeleni(Z(), C());
    // 7a1 holds group 1 only: all of compartment 7 goes.
    scripted_->answer("Ano");
    // Group, stand, sub-compartment and compartment go in turn, because each is empty once the one
    // below it has been removed.
    EXPECT_TRUE(ostrel::SmazRadekCile(C(), radek("7 as odd, 'a' as dil, '1' as por, '1' as psk")));
    EXPECT_EQ(otazky().back(), "Mám opravdu smazat skupinu 7 a 1 1");
    EXPECT_EQ(radky(cil(), "select ODD from ODDELENI"), std::vector<std::string>{"5"});
    // 5a1 still holds group 2 and its land rows: deleting group 1 leaves the stand.
    scripted_->answer("Ano");
    ostrel::SmazRadekCile(C(), radek("5 as odd, 'a' as dil, '1' as por, '1' as psk"));
    scripted_->answer("Ano");
    ostrel::SmazRadekCile(C(), radek("5 as odd, 'a' as dil, '1' as por, '2' as psk"));
    // Stand 1 has lost both groups but still holds bare land 3, other plot 7 and other land 8, and
    // so it stays beside stand 2.
    EXPECT_EQ(radky(cil(), "select POR from POROST where VAZBA = (select ID from DILEC where DIL = 'a') order by POR"),
              (std::vector<std::string>{"1", "2"}));
    // The storeys and all that hangs on them belonged to the two deleted groups, so these four
    // tables must end up empty.
    EXPECT_EQ(pocet(cil(), "ETAZ"), 0);
    EXPECT_EQ(pocet(cil(), "DREVINA"), 0);
    EXPECT_EQ(pocet(cil(), "NAVRH"), 0);
    EXPECT_EQ(pocet(cil(), "POSKOZ"), 0);
    // "Ne" deletes nothing.
    const std::string pred = vypis(cil());
    scripted_->answer("Ne");
    // The return value tells a refusal from a deletion, and the unchanged listing confirms that
    // the question comes before any row is touched.
    EXPECT_FALSE(ostrel::SmazRadekCile(C(), radek("5 as odd, 'b' as dil")));
    EXPECT_EQ(otazky().back(), "Mám opravdu smazat dílec 5b");
    EXPECT_EQ(vypis(cil()), pred);
    EXPECT_EQ(sirotci(cil()), 0);
}

}  // namespace
}  // namespace fptest
