// Row IDs, finders, appenders, the wipe and the table rules of a
// generation-98 data module, on a data set founded from the templates.
#include "tests/forest/db/gen98_fixture.h"

namespace db = platform::db;
using forest::TOvr98;

namespace fptest {
namespace {

// The fixture founds the data set, creates one module on it and gives it a single management-set
// row with ID 1. Tests then add rows from the top level down, since an appender links its row to
// the current row of the level above.
class Ovr98Radky : public Gen98Fixture {
protected:
    void SetUp() override {
        Gen98Fixture::SetUp();
        // The data set must exist before the module does, because the constructor of TOvr98 opens
        // its tables.
        zaloz();
        m_ = std::make_unique<TOvr98>();
        auto& lhc = m_->TB_LHC;
        lhc.append();
        // The ID is set by hand, so the first compartment finds a parent 1 and no counter is
        // touched for it.
        lhc.field("ID").setInteger(1);
        lhc.field("LHC_KOD").setInteger(901);
        lhc.post();
    }
    void TearDown() override {
        // The module is destroyed before the base fixture cleans up, so no table of it outlives
        // the data set.
        m_.reset();
        Gen98Fixture::TearDown();
    }
    // Appends a row through the appender and posts it with the designation.
    std::int64_t pridej(void (TOvr98::*pridavac)(), db::Table& t, const char* pole, const db::Value& hodnota) {
        (m_.get()->*pridavac)();
        // A null pole posts the row with just what the appender filled in.
        if (pole) t.field(pole).setValue(hodnota);
        t.post();
        // The posted row stays current, which lets a following call for the level below hang its
        // row on it.
        return t.field("ID").asInteger();
    }
    // Compartment 5, sub-compartment a, stand 1, stand group, storey.
    void strom(int vek = 30) {
        // The order is fixed: each call relies on the row posted just before it as its parent.
        // Swapping two levels would link rows to a wrong parent or to none.
        pridej(&TOvr98::PridejRadekOddeleni, m_->TB_ODD, "ODD", 5);
        pridej(&TOvr98::PridejRadekDilce, m_->TB_DL, "DIL", "a");
        pridej(&TOvr98::PridejRadekPorostu, m_->TB_Porost, "POR", "1");
        pridej(&TOvr98::PridejRadekPSK, m_->TB_SK, "PSK", "1");
        // The storey needs two fields before its post and pridej sets one, so it is filled here by
        // hand. The age decides the urgency of later proposals.
        m_->PridejRadekEtaze();
        m_->TB_ETAZ.field("ETAZ").setString("1");
        m_->TB_ETAZ.field("VEK").setInteger(vek);
        m_->TB_ETAZ.post();
    }
    // Builds the search key for the finders: the ID of the parent row, the designation as text and
    // the row's own ID. A finder for compartments or sub-compartments returns true when the three
    // agree with one row.
    static std::unique_ptr<forest::TObecnyLesniPrvek> prvek(std::int32_t vazba, std::string oznaceni,
                                                            std::int32_t rid) {
        auto p = std::make_unique<forest::TObecnyLesniPrvek>();
        p->Vazba = vazba;
        p->Puvodni_oznaceni = std::move(oznaceni);
        p->RId = rid;
        return p;
    }
    // Reads the counter through a table object of its own, so the cursor of the module's TB_ID
    // stays where it is. Returns -1 if no counter has that name, which keeps a missing counter
    // apart from a value.
    std::int64_t citac(const char* tabulka) {
        db::Table t(data().string(), "ID.DB");
        t.open();
        return t.findKey({tabulka}) ? t.field("ID").asInteger() : -1;
    }

    std::unique_ptr<TOvr98> m_;
};

// NoveID keeps its counter under the first eight characters of the name. ZVL_STATUT and ZVL_STAT
// therefore draw from the same counter, though they number rows of two different tables.
TEST_F(Ovr98Radky, CountersStartAtOneAndAreSharedByTheirFirstEightCharacters) {
    EXPECT_EQ(pridej(&TOvr98::PridejRadekOddeleni, m_->TB_ODD, "ODD", 5), 1);
    EXPECT_EQ(m_->TB_ODD.field("VAZBA").asInteger(), 1);
    EXPECT_EQ(citac("ODDELENI"), 1);

    forest::NoveID(m_->TB_ID, m_->Tb_ZvlSt, "ZVL_STATUT");
    // Cancelling drops the row but does not give its number back: the first call took 1, so the
    // next one gets 2.
    m_->Tb_ZvlSt.cancel();
    forest::NoveID(m_->TB_ID, m_->TB_PREKRYV1, "ZVL_STAT");
    EXPECT_EQ(m_->TB_PREKRYV1.field("ID").asInteger(), 2);
    EXPECT_EQ(citac("ZVL_STAT"), 2);
}

// A finder has to work in whatever index order the caller has set, from whatever row is current,
// and must leave that order as it was.
TEST_F(Ovr98Radky, FindersFindEveryChildWhateverTheOrder) {
    const auto odd = pridej(&TOvr98::PridejRadekOddeleni, m_->TB_ODD, "ODD", 5);
    std::vector<std::int64_t> dilce;
    // Entered as c, a, b, the children get rising IDs, so the order by ID and the order by DIL
    // differ.
    for (const char* d : {"c", "a", "b"}) dilce.push_back(pridej(&TOvr98::PridejRadekDilce, m_->TB_DL, "DIL", d));
    m_->TB_DL.setIndexFieldNames("DIL");
    const char* oznaceni[] = {"c", "a", "b"};
    // The visits go to b, then c, then a. In DIL order that is the second, the last and the first
    // row, so a finder that searches just forward from the current row would miss a.
    for (int i : {2, 0, 1}) {
        auto p = prvek(static_cast<std::int32_t>(odd), oznaceni[i], static_cast<std::int32_t>(dilce[i]));
        ASSERT_TRUE(m_->NajdiRadekDilce(*p)) << "child " << i + 1;
        EXPECT_EQ(m_->TB_DL.field("DIL").asString(), oznaceni[i]);
        EXPECT_EQ(m_->TB_DL.indexFieldNames(), "DIL") << "the caller's order is kept";
    }
    // Designation and ID belong to the existing child a, but the parent is one too high, so the
    // finder must refuse it.
    auto jinehoRodice = prvek(static_cast<std::int32_t>(odd) + 1, "a", static_cast<std::int32_t>(dilce[1]));
    EXPECT_FALSE(m_->NajdiRadekDilce(*jinehoRodice));
    auto jineId = prvek(static_cast<std::int32_t>(odd), "a", 99);
    EXPECT_FALSE(m_->NajdiRadekDilce(*jineId));

    // In the table's own order the designation must match as well.
    m_->TB_DL.setIndexFieldNames("VAZBA;ID");
    // In ID order the rows are c, a, b. The visits a, b, c end with a step back to the first row.
    for (int i : {1, 2, 0}) {
        auto p = prvek(static_cast<std::int32_t>(odd), oznaceni[i], static_cast<std::int32_t>(dilce[i]));
        ASSERT_TRUE(m_->NajdiRadekDilce(*p)) << "child " << i + 1;
        EXPECT_EQ(m_->TB_DL.field("ID").asInteger(), dilce[static_cast<std::size_t>(i)]);
    }
    // The ID is that of a while the designation says b: a match on parent and ID alone is not
    // enough.
    auto jineOznaceni = prvek(static_cast<std::int32_t>(odd), "b", static_cast<std::int32_t>(dilce[1]));
    EXPECT_FALSE(m_->NajdiRadekDilce(*jineOznaceni));
    EXPECT_EQ(m_->TB_DL.indexFieldNames(), "VAZBA;ID");

    // ODD is a number field, so the finder has to convert the designation first. Text that is no
    // number gives false here, whereas JeOddeleniVLHC throws for "5a".
    auto oddeleni = prvek(1, "5", static_cast<std::int32_t>(odd));
    EXPECT_TRUE(m_->NajdiRadekOddeleni(*oddeleni));
    EXPECT_FALSE(m_->NajdiRadekOddeleni(*prvek(1, "6", static_cast<std::int32_t>(odd))));
    EXPECT_FALSE(m_->NajdiRadekOddeleni(*prvek(2, "5", static_cast<std::int32_t>(odd))));
    EXPECT_FALSE(m_->NajdiRadekOddeleni(*prvek(1, "x", static_cast<std::int32_t>(odd)))) << "no number";
    // Blanks around the number are ignored.
    EXPECT_TRUE(m_->JeOddeleniVLHC(" 5 "));
    EXPECT_FALSE(m_->JeOddeleniVLHC("6"));
    EXPECT_THROW(m_->JeOddeleniVLHC("5a"), std::invalid_argument);
}

TEST_F(Ovr98Radky, WipeAsksOnlyForRealCompartmentsAndKeepsTheCounters) {
    pridej(&TOvr98::PridejRadekOddeleni, m_->TB_ODD, "ODD", 0);
    // No answer is scripted before this call, and the wipe goes through without one.
    m_->VymazZdroj(true);  // a single compartment 0: no question
    EXPECT_TRUE(m_->TB_ODD.isEmpty());
    EXPECT_TRUE(m_->TB_LHC.isEmpty());
    // The counter survives the wipe, so the next compartment gets ID 2 and an old ID is not used
    // again.
    EXPECT_EQ(citac("ODDELENI"), 1);

    // The wipe took the management-set row too. New compartments need a parent, so it is put back
    // first.
    m_->TB_LHC.append();
    m_->TB_LHC.field("ID").setInteger(1);
    m_->TB_LHC.post();
    EXPECT_EQ(pridej(&TOvr98::PridejRadekOddeleni, m_->TB_ODD, "ODD", 1), 2);
    pridej(&TOvr98::PridejRadekOddeleni, m_->TB_ODD, "ODD", 2);
    // The refusal must leave both compartments in place; the question has to state how many there
    // are.
    scripted_->answer("Dotaz na úplné vymazání zdroje", "Ne");
    m_->VymazZdroj(true);
    EXPECT_EQ(m_->TB_ODD.recordCount(), 2);
    EXPECT_NE(scripted_->shown().back().text.find("Data obsahují 2 různých oddělení."), std::string::npos);
    // Leaving the program from the question raises KonecProgramu before anything is deleted, so
    // the count is still 2.
    scripted_->answer("ukončit");
    EXPECT_THROW(m_->VymazZdroj(true), forest::KonecProgramu);
    EXPECT_EQ(m_->TB_ODD.recordCount(), 2);
}

TEST_F(Ovr98Radky, CascadeDeletionTakesEveryRowUnderTheLevelAndNothingElse) {
    // Counts the stored rows through a separate table object, whatever the module's own linked or
    // filtered tables happen to show.
    const auto pocet = [&](const char* tabulka) {
        db::Table t(data().string(), std::string(tabulka) + ".DB");
        t.open();
        return t.recordCount();
    };
    strom();
    m_->PridejRadekDreviny();
    m_->TB_DR.field("DR_ZKR").setString("SM");
    m_->TB_DR.post();
    m_->PridejRadekPoskozeni();
    m_->Tb_Poskoz.field("Druh_poskozeni").setInteger(3);
    m_->Tb_Poskoz.post();
    m_->PridejRadekNavrhu1();
    m_->Tb_navrh1.field("N_Druh_vykonu").setInteger(9);  // a kind none of the four views shows
    m_->Tb_navrh1.post();
    m_->PridejRadekPsPozn();
    m_->TB_PS_POZN.post();
    // Pairs each appender with the table it fills, so one loop can append and post a row for each
    // pair. No further field is set before the post.
    const std::pair<void (TOvr98::*)(), db::Table TOvr98::*> radkyPorostu[] = {
        {&TOvr98::PridejRadekBZL, &TOvr98::Tb_BZL},          {&TOvr98::PridejRadekJP, &TOvr98::Tb_jine},
        {&TOvr98::PridejRadekOST, &TOvr98::Tb_OST},          {&TOvr98::PridejRadekPorPozn, &TOvr98::TB_POR_POZN},
        {&TOvr98::PridejRadekKategorie, &TOvr98::TB_PREKRYV1}, {&TOvr98::PridejZvlSt, &TOvr98::Tb_ZvlSt}};
    for (const auto& [pridavac, tabulka] : radkyPorostu) {
        (m_.get()->*pridavac)();
        (m_.get()->*tabulka).post();
    }
    // A second compartment with a stand of its own stays.
    pridej(&TOvr98::PridejRadekOddeleni, m_->TB_ODD, "ODD", 6);
    pridej(&TOvr98::PridejRadekDilce, m_->TB_DL, "DIL", "a");
    pridej(&TOvr98::PridejRadekPorostu, m_->TB_Porost, "POR", "1");

    ASSERT_TRUE(m_->JeOddeleniVLHC("5"));
    m_->SmazOddeleni();
    // One row is left per level, the one of compartment 6. The tables below hold nothing because
    // the second stand was given no rows of its own.
    for (const char* t : {"ODDELENI", "DILEC", "POROST"}) EXPECT_EQ(pocet(t), 1) << t;
    for (const char* t : {"PS", "ETAZ", "DREVINA", "POSKOZ", "NAVRH", "PS_POZN", "BEZLESI", "JINE_POZ", "OST_POZ",
                          "POR_POZN", "PREKRYV", "ZvlSt"})
        EXPECT_EQ(pocet(t), 0) << t;
    EXPECT_TRUE(m_->JeOddeleniVLHC("6"));
}

TEST_F(Ovr98Radky, DeletingAllRowsOfAClosedTableLeavesItOpenAndEmpty) {
    pridej(&TOvr98::PridejRadekOddeleni, m_->TB_ODD, "ODD", 1);
    pridej(&TOvr98::PridejRadekOddeleni, m_->TB_ODD, "ODD", 2);
    m_->TB_ODD.close();
    // The deletion opens a closed table itself and does not close it again, so callers must expect
    // it active afterwards.
    forest::SmazVsechnyRadky(m_->TB_ODD);
    EXPECT_TRUE(m_->TB_ODD.active());
    EXPECT_TRUE(m_->TB_ODD.isEmpty());
}

TEST_F(Ovr98Radky, StandGroupsGetTheirNameAndRoundedAreas) {
    strom();
    struct Pripad {
        double zadano, ulozeno;
    };
    // Areas are rounded to two places, with an exact half going to the even digit: 12.5 hundredths
    // become 12 and 37.5 become 38. The double nearest to 1.005 lies just below it, so it ends at
    // 1.0.
    for (auto [zadano, ulozeno] : {Pripad{0.125, 0.12}, Pripad{0.375, 0.38}, Pripad{1.005, 1.0}}) {
        m_->PridejRadekPSK();
        m_->TB_SK.field("PSK_P").setFloat(zadano);
        m_->TB_SK.post();
        EXPECT_DOUBLE_EQ(m_->TB_SK.field("PSK_P").asFloat(), ulozeno) << zadano;
        // The test sets no name, so "vv" comes from the module.
        EXPECT_EQ(m_->TB_SK.field("PSK").asString(), "vv");
    }
}

TEST_F(Ovr98Radky, NewThinningRowTakesItsUrgencyFromTheAge) {
    // The two ages sit on either side of the limit: 40 still gives urgency 1, 41 gives 2.
    for (int vek : {40, 41}) {
        // The second pass builds a second tree beside the first. The counts further down still
        // expect 1, since TB_NAVRH shows the proposals of the current storey.
        strom(vek);
        m_->PridejRadekDreviny();
        m_->TB_DR.field("DR_ZKR").setString("SM");
        m_->TB_DR.post();
        // A plain insert, not an appender: urgency, species, kind and parent are filled in by the
        // rule that runs on insertion.
        m_->TB_NAVRH.insert();
        EXPECT_EQ(m_->TB_NAVRH.field("N_NALEHAVOST").asString(), vek == 40 ? "1" : "2");
        EXPECT_EQ(m_->TB_NAVRH.field("N_Zkratka_Dreviny").asString(), "SM");
        EXPECT_EQ(m_->TB_NAVRH.field("N_Druh_vykonu").asInteger(), 11);
        EXPECT_EQ(m_->TB_NAVRH.field("VAZBA").asInteger(), m_->TB_ETAZ.field("ID").asInteger());
        m_->TB_NAVRH.post();
        EXPECT_EQ(m_->TB_NAVRH.recordCount(), 1);
        // The new row has kind 11 and must not turn up in the TB_TEZOB view.
        EXPECT_EQ(m_->TB_TEZOB.recordCount(), 0);
    }
}

TEST_F(Ovr98Radky, ProposalRowsFollowSpeciesRows) {
    // Age 60 lies above the limit of 40, so each proposal below carries urgency 2.
    strom(60);
    auto drevina = [&](const char* zkratka) {
        m_->PridejRadekDreviny();
        m_->TB_DR.field("DR_ZKR").setString(zkratka);
        m_->TB_DR.post();
    };
    drevina("SM");
    EXPECT_EQ(m_->TB_NAVRH.recordCount(), 0) << "a storey without proposals gets none";
    // The first proposal is made by hand and takes SM from the current species row. From then on
    // the storey has proposals, and a new species row brings one along.
    m_->TB_NAVRH.insert();
    m_->TB_NAVRH.post();
    // A species row entered as a grid enters it: inserted, filled, posted.
    m_->TB_DR.insert();
    // The ID is given directly here, without drawing on the counter.
    m_->TB_DR.field("ID").setInteger(50);
    m_->TB_DR.field("DR_ZKR").setString("BK");
    m_->TB_DR.post();
    forest::ZapisRozpracovany(m_->TB_NAVRH);
    ASSERT_EQ(m_->TB_NAVRH.recordCount(), 2);
    std::string zkratky;
    for (m_->TB_NAVRH.first(); !m_->TB_NAVRH.eof(); m_->TB_NAVRH.next())
        zkratky += m_->TB_NAVRH.field("N_Zkratka_Dreviny").asString() + m_->TB_NAVRH.field("N_NALEHAVOST").asString() + ";";
    // The string checks order, species and urgency together: SM was there first, BK followed when
    // its species row was posted.
    EXPECT_EQ(zkratky, "SM2;BK2;");
    EXPECT_EQ(m_->TB_TEZOB.recordCount(), 0);
}

TEST_F(Ovr98Radky, AfforestationRowsAreCheckedBeforeTheyAreStored) {
    strom();
    // Rows go in through Tb_navrh1, whose post accepts even kind 6 or an unknown species. That
    // makes it possible to store a bad row and then meet the check in TB_ZAL.
    auto zalesneni = [&](int druh, const char* drevina) {
        m_->PridejRadekNavrhu1();
        m_->Tb_navrh1.field("N_Druh_vykonu").setInteger(druh);
        m_->Tb_navrh1.field("N_Zkratka_Dreviny").setString(drevina);
        m_->Tb_navrh1.field("N_Plocha").setFloat(1.5);
        m_->Tb_navrh1.post();
    };
    auto uprav = [&](double plocha) {
        // The edit goes to the first row of the view, so each case clears the older proposals
        // beforehand.
        m_->TB_ZAL.first();
        m_->TB_ZAL.edit();
        m_->TB_ZAL.field("N_Plocha").setFloat(plocha);
        m_->TB_ZAL.post();
    };
    zalesneni(6, "SM");
    EXPECT_THROW(uprav(2.25), db::Abort);
    // A refused post leaves the row in editing. It has to be cancelled before the refresh can show
    // the stored value, still 1.5 and not 2.25.
    m_->TB_ZAL.cancel();
    m_->TB_ZAL.refresh();
    EXPECT_DOUBLE_EQ(m_->TB_ZAL.field("N_Plocha").asFloat(), 1.5) << "kind 6 is never stored";
    // Kind 6 is refused silently, while a wrong species below is reported with its place:
    // compartment 5, sub-compartment a, stand 1.
    EXPECT_TRUE(scripted_->texts().empty());

    forest::SmazVsechnyRadky(m_->Tb_navrh1);
    zalesneni(3, "XYZ");
    EXPECT_THROW(uprav(2.25), db::Abort);
    EXPECT_EQ(scripted_->texts().back(), "Chybně zales.dřevina 5a1 1 \"XYZ\"");
    m_->TB_ZAL.cancel();

    forest::SmazVsechnyRadky(m_->Tb_navrh1);
    zalesneni(3, "BK");
    // 2.125 is an exact half, so it is rounded to the even digit and stored as 2.12.
    uprav(2.125);
    m_->TB_ZAL.refresh();
    EXPECT_DOUBLE_EQ(m_->TB_ZAL.field("N_Plocha").asFloat(), 2.12);
}

TEST_F(Ovr98Radky, EmptySpeciesRowGivesWayToANewOne) {
    strom();
    m_->PridejRadekDreviny();
    m_->TB_DR.post();  // no abbreviation
    EXPECT_EQ(m_->TB_DR.recordCount(), 1);
    // Starting a new species row removes the one left without an abbreviation. After the cancel
    // neither remains; had the old row stayed, the count would be 1.
    m_->TB_DR.insert();
    m_->TB_DR.cancel();
    EXPECT_EQ(m_->TB_DR.recordCount(), 0);
}

TEST_F(Ovr98Radky, ARepeatedDamageKindIsRefusedAndDropped) {
    strom();
    m_->PridejRadekDreviny();
    m_->TB_DR.field("DR_ZKR").setString("BK");
    m_->TB_DR.post();
    for (int i = 0; i < 2; ++i) {
        m_->PridejRadekPoskozeni();
        m_->Tb_Poskoz.field("Druh_poskozeni").setInteger(3);
        // The grade differs, 1 and then 2, so it shows later which of the two rows survived. The
        // second post does not throw: it reports the repeated kind and drops the new row.
        m_->Tb_Poskoz.field("Stupen_poskozeni").setInteger(i + 1);
        m_->Tb_Poskoz.post();
    }
    EXPECT_EQ(scripted_->texts().back(),
              "U jedné dřeviny se nemůže vyskytovat dvakrát stejny druh poškozeni. Ruším poslední řádek.");
    EXPECT_EQ(m_->Tb_Poskoz.recordCount(), 1);
    m_->Tb_Poskoz.first();
    EXPECT_EQ(m_->Tb_Poskoz.field("Stupen_poskozeni").asInteger(), 1);
    // For damage the parent is the species row and the designation is the kind as text. The own ID
    // is given as 0 and the row is found all the same.
    auto p = prvek(static_cast<std::int32_t>(m_->TB_DR.field("ID").asInteger()), "3", 0);
    EXPECT_TRUE(m_->NajdiRadekPoskozeni(*p));
    // The rule is attached again: the next repeated kind is refused as well.
    m_->PridejRadekPoskozeni();
    m_->Tb_Poskoz.field("Druh_poskozeni").setInteger(3);
    m_->Tb_Poskoz.post();
    EXPECT_EQ(m_->Tb_Poskoz.recordCount(), 1);
}

TEST_F(Ovr98Radky, TwoRenamedModulesWriteIntoTheirOwnDataSets) {
    // The first module is already open under the default names. Renaming its three databases lets
    // a second module open another folder without drawing the first one along.
    m_->PresmerujDatabazi(TOvr98::Databaze::Data, "Bp_kvV");
    m_->PresmerujDatabazi(TOvr98::Databaze::MRV, "Bp_MRVV");
    m_->PresmerujDatabazi(TOvr98::Databaze::Ciselnik, "Bp_CisV");
    const stdfs::path druhy = dir_.path() / "druha" / "zdroj";
    kopirujSlozku(program() / "PRAZDDATA" / "ZDROJ", druhy);
    kopirujSlozku(program() / "PRAZDDATA" / "MRV", dir_.path() / "druha" / "MRV");
    // The INI entry must point to the second folder before cil is created, because the constructor
    // reads its path from there.
    zapisQdn("PATH=" + druhy.string(), "NE");
    TOvr98 cil;
    cil.PresmerujDatabazi(TOvr98::Databaze::Data, "Bp_kvP");
    cil.PresmerujDatabazi(TOvr98::Databaze::MRV, "Bp_MRVP");
    cil.PresmerujDatabazi(TOvr98::Databaze::Ciselnik, "Bp_CisP");
    EXPECT_EQ(cil.TB_ODD.databaseName(), "Bp_kvP");
    EXPECT_EQ(m_->TB_ODD.databaseName(), "Bp_kvV");

    pridej(&TOvr98::PridejRadekOddeleni, m_->TB_ODD, "ODD", 7);
    // The second data set is a bare template copy, so it needs its own management-set row before a
    // compartment can be added.
    cil.TB_LHC.append();
    cil.TB_LHC.field("ID").setInteger(1);
    cil.TB_LHC.post();
    cil.PridejRadekOddeleni();
    cil.TB_ODD.field("ODD").setInteger(8);
    cil.TB_ODD.post();
    // Reads by folder path and not by database name, so the result shows where the rows really
    // landed.
    auto oddeleni = [](const stdfs::path& slozka) {
        db::Table t(slozka.string(), "ODDELENI.DB");
        t.open();
        std::string s;
        for (t.first(); !t.eof(); t.next()) s += t.field("ODD").asString() + ";";
        return s;
    };
    EXPECT_EQ(oddeleni(data()), "7;");
    EXPECT_EQ(oddeleni(druhy), "8;");

    // Done last, since it takes the database name away from cil. A rename has to fail with DbError
    // once the old name is gone.
    db::removeDatabase("Bp_kvP");
    EXPECT_THROW(cil.PresmerujDatabazi(TOvr98::Databaze::Data, "Bp_kvX"), db::DbError);
}

}  // namespace
}  // namespace fptest
