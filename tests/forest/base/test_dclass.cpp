/*
 * Exercises TDatabaseClass, which presents the records of a table, a query or a text file as
 * elements, over small databases built by the fixture. The source settings are filled in first,
 * and the source is opened by the first call that needs it. After that GetItem, FindByName and
 * IndexOf share one position and usually one record element, so the tests mix these calls to show
 * that none leaves the next at a wrong record. Failed openings are counted through a replaced beep
 * handler. NtyUsek and the sequential search of TKSekvenFind are checked beside it.
 */
#include "forest/base/E_dclass.h"

#include "forest/base/KSekvenFind.h"
#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/Framework.h"
#include "platform/db/table.h"
#include "platform/os/os.h"
#include "platform/text/text.h"
#include "tests/forest/base/test_ciselnik_fixture.h"

#include <gtest/gtest.h>

using namespace forest;
namespace db = platform::db;

namespace {

class DatabaseClassTest : public fptest::CiselnikFixture {
protected:
    void SetUp() override {
        CiselnikFixture::SetUp();
        fw::registerFramework();
        registerCiselniky();
        previousBeep_ = platform::os::setBeepHandler([this] { ++beeps_; });
        // Codes whose order differs between Czech and byte order.
        sql(ciselnik(), "INSERT INTO \"Cis_ost\" (\"KOD\", \"POPIS\") VALUES "
                        "('H1', 'hráz'), ('CH1', 'chata'), ('Č1', 'čistírna'), ('C1', 'cesta')");
    }
    void TearDown() override {
        // The handler installed in SetUp captures this, so the previous one must be back before
        // the fixture object is destroyed.
        platform::os::setBeepHandler(previousBeep_);
        CiselnikFixture::TearDown();
    }

    // Builds a class over one table with the same field as key and as name. An element's address
    // is then its name plus a semicolon, as in "H1;". Nothing is opened here.
    std::unique_ptr<TDatabaseClass> trida(const std::string& file, const std::string& key) {
        auto c = std::make_unique<TDatabaseClass>();
        c->DataSourcePath = ciselnik().string();
        c->DataSource = file;
        c->AdressField = key;
        c->NameField = key;
        return c;
    }

    int beeps_ = 0;
    platform::os::BeepHandler previousBeep_;
};

}  // namespace

TEST(NtyUsek, KusyStredniku) {
    EXPECT_EQ(NtyUsek("A;B;C", 2), "B");
    EXPECT_EQ(NtyUsek("A;B", 3), "");
    EXPECT_EQ(NtyUsek("A", 1), "A");
    EXPECT_EQ(NtyUsek("A;B;", 3), "");
    EXPECT_EQ(NtyUsek(";B", 1), "");
    EXPECT_EQ(NtyUsek("A;B", 0), "");
    TDatabaseClass c;
    // A closing semicolon adds no field: "ODD;DIL;" counts 2, and an empty list counts 0.
    for (auto [fields, count] : std::vector<std::pair<std::string, int>>{
             {"KOD", 1}, {"ODD;DIL;", 2}, {"ODD;DIL;POR", 3}, {"", 0}}) {
        c.AdressField = fields;
        EXPECT_EQ(c.PocetKlicovychPoli(), count) << fields;
    }
}

// The records are walked in the order of the primary index, which is the
// Czech collation: "Č" after "C", "CH" after "H".
TEST_F(DatabaseClassTest, ProchazeniZaznamuVCeskemPoradi) {
    auto c = trida("Cis_ost.db", "KOD");
    ASSERT_EQ(c->GetCount(), 4);
    EXPECT_FALSE(c->IsEmpty());
    EXPECT_EQ(c->PropertyCount(), 2);
    EXPECT_EQ(c->RecordSize(), 4 + 41);
    // The record size of 45 covers both fields, so four records make 180.
    EXPECT_EQ(c->GetSize(), 4 * 45);
    std::vector<std::string> names;
    TElement* first = c->GetItem(0);
    for (int i = 0; i < c->GetCount(); ++i) {
        TElement* e = c->GetItem(i);
        EXPECT_EQ(e, first) << "one record element, reused";
        names.push_back(e->GetName());
        EXPECT_EQ(static_cast<TVirtualElement*>(e)->ElementAdress, e->GetName() + ";");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"C1", "Č1", "H1", "CH1"}));
    // Jumps back and forth.
    EXPECT_EQ(c->GetItem(2)->GetName(), "H1");
    EXPECT_EQ(c->GetItem(1)->GetName(), "Č1");
    EXPECT_EQ(c->GetItem(3)->GetName(), "CH1");
}

// A position outside the records has no record element, and the records
// asked for afterwards are still the right ones.
TEST_F(DatabaseClassTest, PoziceMimoZaznamyNedavaZadnyPrvek) {
    auto c = trida("Cis_ost.db", "KOD");
    struct Krok {
        int pozice;
        const char* jmeno;  // nullptr: no record element
    };
    // Positions past either end are mixed with valid ones. After 10 and 11 fail, position 2 must
    // still give H1, so a failed move may not shift the point from which the next one is reckoned.
    for (const Krok& k : {Krok{3, "CH1"}, Krok{4, nullptr}, Krok{1, "Č1"}, Krok{10, nullptr}, Krok{11, nullptr},
                          Krok{2, "H1"}, Krok{-1, nullptr}, Krok{3, "CH1"}, Krok{0, "C1"}, Krok{-3, nullptr},
                          Krok{1, "Č1"}}) {
        TElement* e = c->GetItem(k.pozice);
        if (k.jmeno) {
            ASSERT_NE(e, nullptr) << k.pozice;
            EXPECT_EQ(e->GetName(), k.jmeno) << k.pozice;
        } else {
            EXPECT_EQ(e, nullptr) << k.pozice;
        }
    }
    // This table opens but holds no records, so even position 0 lies outside. The beep count stays
    // at zero because that is not an opening failure.
    auto prazdna = trida("Cis_Podob.db", "KOD");
    EXPECT_EQ(prazdna->GetItem(0), nullptr);
    EXPECT_EQ(beeps_, 0);
}

TEST_F(DatabaseClassTest, PrijatyPrvekZaznamuZustava) {
    auto c = trida("Cis_ost.db", "KOD");
    TOwnerEntity holder;
    TElement* adopted = c->GetItem(1);
    // Giving the record element an owner takes it out of reuse. The next GetItem has to make a
    // fresh element, otherwise the adopted one would change from Č1 to H1 under its owner. The
    // fresh element is then reused in turn, as the last check shows.
    holder.AddElement(adopted);
    TElement* next = c->GetItem(2);
    EXPECT_NE(next, adopted);
    EXPECT_EQ(adopted->GetName(), "Č1");
    EXPECT_EQ(adopted->GetPropertyValue("POPIS"), "čistírna");
    EXPECT_EQ(next->GetPropertyValue("POPIS"), "hráz");
    EXPECT_EQ(c->GetItem(3), next);
}

TEST_F(DatabaseClassTest, HledaniPodleJmenaAIndex) {
    auto c = trida("Cis_ost.db", "KOD");
    // Moves to the last record, so that the match for "č1" at position 1 lies behind the current
    // one.
    c->GetItem(3);
    // Found also before the current record, compared in upper case.
    TElement* e = c->FindByName("č1");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetName(), "Č1");
    EXPECT_EQ(e->GetPropertyValue("popis"), "čistírna");
    EXPECT_EQ(c->FindByName("X9"), nullptr);

    // IndexOf compares the probe's ElementAdress and not its name, which is empty here. Letter
    // case is ignored, so "ch1;" matches CH1 at position 3.
    TVirtualElement probe("", "ch1;", nullptr);
    EXPECT_EQ(c->IndexOf(&probe), 3);
    EXPECT_EQ(c->GetItem(3)->GetName(), "CH1");
    probe.ElementAdress = "Q;";
    EXPECT_EQ(c->IndexOf(&probe), -1);
    // An element of a class without a record address gives -1, although its name equals an
    // existing key.
    TNameElement other("C1");
    EXPECT_EQ(c->IndexOf(&other), -1);
    // Back to relative moves after an index look-up.
    probe.ElementAdress = "C1;";
    EXPECT_EQ(c->IndexOf(&probe), 0);
    EXPECT_EQ(c->GetItem(1)->GetName(), "Č1");
}

TEST_F(DatabaseClassTest, HodnotaPolePodleKlice) {
    auto c = trida("Cis_ost.db", "KOD");
    EXPECT_EQ(c->HodnotaPole("POPIS", "H1;"), "hráz");
    // Unlike FindByName and IndexOf, this look-up respects letter case. A key that is not found
    // gives an empty text, while an unknown field throws.
    EXPECT_EQ(c->HodnotaPole("POPIS", "h1;"), "");
    EXPECT_EQ(c->HodnotaPole("POPIS", "Z;"), "");
    EXPECT_THROW(c->HodnotaPole("NENI", "H1;"), db::DbError);

    // A table without an index, and a key that is not the index, are scanned.
    auto plt = std::make_unique<TDatabaseClass>();
    plt->DataSourcePath = mrv().string();
    plt->DataSource = "PLT_LT.DB";
    plt->AdressField = "PLT";
    EXPECT_EQ(plt->HodnotaPole("LT", "102;"), "3K, 3I");
    EXPECT_EQ(plt->HodnotaPole("LT", "101;"), ",3K9,5S1,");
    auto ktg = std::make_unique<TDatabaseClass>();
    ktg->DataSourcePath = mrv().string();
    ktg->DataSource = "KATEGPOR.DB";
    ktg->AdressField = "ID";
    EXPECT_EQ(ktg->HodnotaPole("Kategorie", "4;"), "32a");
    // Positions count from zero, so 6 is the seventh record and its address is "7;".
    TElement* row = ktg->GetItem(6);
    EXPECT_EQ(row->GetPropertyValue("Poznamka"), "Porost 1b2");
    EXPECT_EQ(row->GetPropertyValue("ElementAdress"), "7;");
}

TEST_F(DatabaseClassTest, ZdrojKteryNelzeOtevrit) {
    auto missing = trida("NENI.DB", "KOD");
    EXPECT_EQ(missing->GetCount(), 0);
    EXPECT_EQ(beeps_, 1);
    // One beep per failed opening.
    EXPECT_EQ(missing->GetItem(0), nullptr);
    EXPECT_EQ(missing->FindByName("A"), nullptr);
    EXPECT_EQ(missing->IndexPole("KOD"), -1);
    EXPECT_EQ(missing->RecordSize(), 0);
    EXPECT_TRUE(missing->IsEmpty());
    // Every call retries the opening: GetCount gave the first beep, then GetItem, FindByName,
    // IndexPole, RecordSize and IsEmpty gave one each, which makes six.
    EXPECT_EQ(beeps_, 6);

    auto qbe = trida("Cis_LT.db", "KOD");
    // This source type is refused without a beep, so the count stays at six although the table
    // itself exists.
    qbe->DataSourceType = TDSType::dstQBE;
    EXPECT_EQ(qbe->GetCount(), 0);
    EXPECT_FALSE(qbe->OtevriZdroj());
    EXPECT_EQ(beeps_, 6);

    // The names take effect at the next opening.
    missing->DataSource = "Cis_LT.db";
    EXPECT_EQ(missing->GetCount(), 3);
}

TEST_F(DatabaseClassTest, DotazJakoTridaPrvku) {
    auto q = std::make_unique<TDatabaseClass>();
    q->DataSourceType = TDSType::dstSQL;
    q->DataSourcePath = ciselnik().string();
    // The list entries together form one statement. Cis_LT has three records and the condition
    // leaves two.
    q->SQL = {"SELECT KOD, POPIS FROM Cis_LT", "WHERE KOD <> '0X9'"};
    q->AdressField = "KOD";
    q->NameField = "KOD";
    ASSERT_EQ(q->GetCount(), 2);
    EXPECT_EQ(q->GetItem(1)->GetName(), "5S1");
    EXPECT_EQ(q->HodnotaPole("POPIS", "3K1;"), "kyselá buková bika");
    ASSERT_NE(q->FindByName("5s1"), nullptr);
}

TEST_F(DatabaseClassTest, TextovaTabulkaJakoTridaPrvku) {
    fptest::writeFile(dir_ / "POSKOZ.SCH",
                      "[POSKOZ]\r\nFILETYPE=VARYING\r\nCHARSET=ANSIINTL\r\nDELIMITER=\"\r\nSEPARATOR=;\r\n"
                      "Field1=KOD,CHAR,3,00,00\r\nField2=POPIS,CHAR,30,00,00\r\n");
    // The text is written in code page 1250, so the accented value read below also proves the
    // conversion on reading.
    fptest::writeFile(dir_ / "POSKOZ.TXT", platform::text::to1250("\"1\";\"ohryz\"\r\n\"2\";\"loupání\"\r\n"));
    TDatabaseClass c;
    c.DataSourceType = TDSType::dstText;
    c.DataSourcePath = dir_.path().string();
    // The lower-case name must still find POSKOZ.TXT and the schema beside it, which supplies the
    // field names.
    c.DataSource = "poskoz.txt";
    c.AdressField = c.NameField = "KOD";
    ASSERT_EQ(c.GetCount(), 2);
    EXPECT_EQ(c.GetItem(1)->GetPropertyValue("POPIS"), "loupání");
    EXPECT_EQ(c.HodnotaPole("POPIS", "1;"), "ohryz");
    EXPECT_EQ(beeps_, 0);
    // A full path in DataSource works too, even with DataSourcePath still set.
    c.DataSource = (dir_.path() / "POSKOZ.TXT").string();
    EXPECT_EQ(c.FindByName("2")->GetName(), "2");
}

TEST_F(DatabaseClassTest, VlastnostiPublikovaneATridaVRegistru) {
    TElementClass cls = FindElementClass("TDatabaseClass");
    ASSERT_NE(cls, nullptr);
    // The registry hands over a new object that the caller has to free, hence the unique_ptr.
    std::unique_ptr<TElement> e(static_cast<TElement*>(cls->create()));
    EXPECT_TRUE(SetPropByName(*e, "DataSourcePath", ciselnik().string()));
    EXPECT_TRUE(SetPropByName(*e, "DataSource", "Cis_SLT.db"));
    EXPECT_TRUE(SetPropByName(*e, "AdressField", "KOD"));
    EXPECT_TRUE(SetPropByName(*e, "DataSourceType", "dstTable"));
    // The count comes from the table's fields, so this read depends on the source properties
    // having been set by name above.
    EXPECT_EQ(GetPropByName(*e, "PropertyCount"), "2");
    EXPECT_EQ(GetPropByName(*e, "DataSourceType"), "dstTable");
    EXPECT_NE(FindElementClass("TVirtualElement"), nullptr);
    EXPECT_NE(FindElementClass("TDatabaseMel_DrevClass"), nullptr);
}

TEST_F(DatabaseClassTest, MelioracniDrevinyHospodarskehoSouboru) {
    // The first row leaves gaps on purpose: Mel_DR2 is blank and Mel_DR4 is null, and both must be
    // skipped without leaving a doubled "&". The LT text has outer blanks, a double blank and a
    // semicolon, which must all vanish from the joined list.
    sql(mrv(), "DROP TABLE \"MEL_DREV\"; CREATE TABLE \"MEL_DREV\" (\"Cislo_HS\" SMALLINT, \"Mel_DR1\" CHAR(3), \"Mel_DR2\" CHAR(3), "
               "\"Mel_DR3\" CHAR(3), \"Mel_DR4\" CHAR(3), \"Mel_DR5\" CHAR(3), \"Mel_DR6\" CHAR(3), "
               "\"Mel_DR7\" CHAR(3), \"Mel_DR8\" CHAR(3), \"Mel_DR9\" CHAR(3), \"Mel_DR10\" CHAR(3), "
               "\"MZD\" SMALLINT, \"LT\" CHAR(80), PRIMARY KEY (\"Cislo_HS\"));"
               "INSERT INTO \"MEL_DREV\" (\"Cislo_HS\", \"Mel_DR1\", \"Mel_DR2\", \"Mel_DR3\", \"Mel_DR5\", \"LT\") "
               "VALUES (21, 'BK', ' ', 'JD', 'LP', ' 3K  3I 4K; '), (23, 'DB', NULL, NULL, NULL, NULL)");
    TDatabaseMel_DrevClass c;
    c.DataSourcePath = mrv().string();
    c.DataSource = "MEL_DREV.DB";
    c.AdressField = c.NameField = "Cislo_HS";
    // DR_ZKR and LT_SLT take no position and read the current record, so a GetItem call has to
    // come before them.
    ASSERT_NE(c.GetItem(0), nullptr);
    EXPECT_EQ(c.DR_ZKR(), "BK&JD&LP");
    EXPECT_EQ(c.LT_SLT(), "3K&3I&4K");
    EXPECT_EQ(GetPropByName(c, "LT_SLT"), "3K&3I&4K");
    c.GetItem(1);
    EXPECT_EQ(c.DR_ZKR(), "DB");
    EXPECT_EQ(c.LT_SLT(), "");
}

TEST_F(DatabaseClassTest, SekvencniHledani) {
    sql(ciselnik(), "INSERT INTO \"CISPOSK1\" (\"KOD\", \"POPIS\") VALUES "
                    "(1, 'ohryz'), (2, 'loupání'), (3, 'ohryz'), (4, 'polom')");
    db::Table t(ciselnik().string(), "CISPOSK1.DB");
    t.open();
    // The search keeps a pointer to the table and moves that table's own cursor. The table is
    // declared first and so outlives the search object.
    TKSekvenFind f;
    f.DataSource = &t;
    f.DataField = "POPIS";
    f.FindStyle = TFindStyle::FromTop;
    // Starting on the last record shows that FromTop ignores the cursor: the match is record 1.
    t.last();
    // The second argument asks for exact letter case. With false "OHRYZ" finds "ohryz", with true
    // it does not.
    ASSERT_TRUE(f.Najdi("OHRYZ", false));
    EXPECT_EQ(t.field("KOD").asInteger(), 1);
    EXPECT_FALSE(f.Najdi("OHRYZ", true));
    EXPECT_EQ(t.field("KOD").asInteger(), 1) << "a miss returns to where the search started";
    f.FindStyle = TFindStyle::FromNext;
    // FromNext starts behind the current record. Record 1 matches as well, but the search goes on
    // to record 3.
    ASSERT_TRUE(f.Najdi("ohryz", true));
    EXPECT_EQ(t.field("KOD").asInteger(), 3);
    f.FindStyle = TFindStyle::FromTop;
    f.ToBack = true;
    t.last();
    // Record 2 matches, but with ToBack set only the result tells so, because the cursor returns
    // to record 4.
    ASSERT_TRUE(f.Najdi("loupání", true));
    EXPECT_EQ(t.field("KOD").asInteger(), 4) << "ToBack keeps the record current before the call";
    // Records 1 and 3 match. Counting respects letter case and leaves the cursor on record 4.
    EXPECT_EQ(f.PocetShodnych("ohryz"), 2);
    EXPECT_EQ(f.PocetShodnych("OHRYZ"), 0);
    EXPECT_EQ(t.field("KOD").asInteger(), 4);
    // Upper case of Czech letters, and a number field compared as its text.
    f.ToBack = false;
    ASSERT_TRUE(f.Najdi("LOUPÁNÍ", false));
    EXPECT_EQ(t.field("KOD").asInteger(), 2);
    // Ignoring letter case does not ignore accents, so the unaccented spelling finds nothing.
    EXPECT_FALSE(f.Najdi("LOUPANI", false));
    f.DataField = "KOD";
    ASSERT_TRUE(f.Najdi("3", false));
    EXPECT_EQ(t.field("POPIS").asString(), "ohryz");
    f.DataField = "NENI";
    // A field the table lacks makes the search fail quietly, where HodnotaPole throws.
    EXPECT_FALSE(f.Najdi("ohryz", false));
}
