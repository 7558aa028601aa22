// The table cursor: order, moves, key searches, ranges, master/detail,
// bookmarks, editing, events and transactions.
#include <algorithm>
#include <map>

#include "helpers.h"
#include "platform/db/query.h"

using namespace dbtest;

namespace {

TableDef simpleDef(FieldType keyType = FieldType::Integer, int keySize = 0) {
    TableDef d;
    d.fields = {F("KOD", keyType, keySize), F("POPIS", FieldType::Alpha, 20)};
    d.primaryKey = {"KOD"};
    return d;
}

TableDef navrhDef() {
    TableDef d;
    d.fields = {F("VAZBA", FieldType::Float), F("N_Druh_vykonu", FieldType::Short),
                F("ID", FieldType::Float), F("N_Zkratka_dreviny", FieldType::Alpha, 3)};
    d.primaryKey = {"VAZBA", "N_Druh_vykonu", "ID"};
    return d;
}

TableDef linkedDef(const char* designation, FieldType type = FieldType::Integer) {
    TableDef d;
    d.fields = {F("ID", FieldType::Float), F("VAZBA", FieldType::Float), F(designation, type, 3)};
    d.primaryKey = {"ID"};
    d.indexes = {IndexDef{"VAZBA", {"VAZBA"}}};
    return d;
}

}  // namespace

TEST(Cursor, MovesThroughRowsInKeyOrderAcrossBatches) {
    Folder f;
    f.db->createTable("T", simpleDef());
    Table t(f.path(), "T.DB");
    t.open();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_TRUE(t.eof() && t.bof());
    std::vector<int> keys;
    for (int i = 0; i < 300; ++i) keys.push_back((i * 7919) % 300);  // every key once, shuffled
    for (int k : keys) addRows(t, {{k, "r" + std::to_string(k)}});

    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) expected.push_back(std::to_string(i));
    EXPECT_EQ(column(t, "KOD"), expected);
    EXPECT_EQ(t.recordCount(), 300);

    // Backwards from the end.
    std::vector<std::string> back;
    for (t.last(); !t.bof(); t.prior()) back.push_back(t.field("kod").asString());
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, expected);

    t.first();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.moveBy(250), 250);
    EXPECT_EQ(t.field("KOD").asInteger(), 250);
    EXPECT_EQ(t.moveBy(100), 49);
    EXPECT_EQ(t.field("KOD").asInteger(), 299);
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.field("KOD").asInteger(), 299);  // stays on the last row
    EXPECT_EQ(t.moveBy(-299), -299);
    EXPECT_EQ(t.field("KOD").asInteger(), 0);
}

TEST(Cursor, TextKeysSortInCzechOrder) {
    Folder f;
    f.db->createTable("SLOVA", simpleDef(FieldType::Alpha, 10));
    Table t(f.path(), "SLOVA.DB");
    t.open();
    std::vector<std::string> czech = {"cesta", "čas", "dům", "hrad", "chata", "ibis",
                                      "rak",   "řeka", "sova", "šála", "zima", "žába"};
    std::vector<std::string> shuffled = {"žába", "hrad", "šála", "cesta", "chata", "řeka",
                                         "ibis", "zima", "čas", "sova", "rak", "dům"};
    for (auto& w : shuffled) addRows(t, {{w, w}});
    EXPECT_EQ(column(t, "KOD"), czech);
    // Key searches use the same order: "ch" lies after "h".
    t.findNearest({"hz"});
    EXPECT_EQ(t.field("KOD").asString(), "chata");
}

TEST(Cursor, ExactAndNearestKeySearch) {
    Folder f;
    f.db->createTable("NAVRH", navrhDef());
    Table t(f.path(), "NAVRH.DB");
    t.open();
    addRows(t, {{5, 10, 1, "SM"}, {5, 11, 2, "BK"}, {5, 11, 3, "DB"}, {7, 0, 4, "SM"}});

    EXPECT_TRUE(t.findKey({5, 11}));  // leading fields only
    EXPECT_EQ(t.field("ID").asInteger(), 2);
    EXPECT_TRUE(t.findKey({"5", "11", "3"}));  // text given for number fields
    EXPECT_EQ(t.field("N_Zkratka_dreviny").asString(), "DB");
    EXPECT_FALSE(t.findKey({5, 12}));
    EXPECT_EQ(t.field("ID").asInteger(), 3);  // not found: stays

    t.findNearest({5, 12});
    EXPECT_EQ(t.field("ID").asInteger(), 4);
    t.findNearest({9});  // past the last key: the last row
    EXPECT_EQ(t.field("ID").asInteger(), 4);
    EXPECT_FALSE(t.eof() && t.bof());

    EXPECT_THROW(t.findKey({1, 2, 3, 4}), DbError);
    EXPECT_THROW(t.findKey({"x"}), DbError);

    // A named secondary index.
    Folder g;
    g.db->createTable("D", linkedDef("DR_ZKR", FieldType::Alpha));
    Table d(g.path(), "D.DB");
    d.open();
    addRows(d, {{1, 20, "SM"}, {2, 10, "BK"}, {3, 10, "DB"}});
    d.setIndexName("VAZBA");
    EXPECT_EQ(column(d, "ID"), (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_TRUE(d.findKey({20}));
    EXPECT_EQ(d.field("DR_ZKR").asString(), "SM");
    d.setIndexFieldNames("DR_ZKR");
    EXPECT_EQ(column(d, "DR_ZKR"), (std::vector<std::string>{"BK", "DB", "SM"}));
    EXPECT_THROW(d.setIndexName("neni"), DbError);
}

TEST(Cursor, RangesOnACompositeIndex) {
    Folder f;
    f.db->createTable("NAVRH", navrhDef());
    Table t(f.path(), "NAVRH.DB");
    t.open();
    addRows(t, {{5, 10, 1, "A"}, {5, 10, 2, "B"}, {5, 11, 3, "C"}, {5, 12, 4, "D"},
                {5, 0, 5, "E"},  {5, 7, 6, "F"},  {6, 10, 7, "G"}, {4, 10, 8, "H"},
                {5, 10, 900001, "I"}});
    // Text bounds, as the programs give them.
    t.setRange({"5", "10", "0"}, {"5", "10", "900000"});
    EXPECT_EQ(column(t, "N_Zkratka_dreviny"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_TRUE(t.findKey({5, 10, 2}));
    EXPECT_FALSE(t.findKey({5, 11}));  // outside the range

    t.setRange({5, 0, 0}, {5, 7, 900000});
    EXPECT_EQ(column(t, "N_Zkratka_dreviny"), (std::vector<std::string>{"E", "F"}));
    t.setRange({5}, {5});
    EXPECT_EQ(t.recordCount(), 7);
    t.cancelRange();
    EXPECT_EQ(t.recordCount(), 9);
    t.setRange({9}, {9});
    EXPECT_TRUE(t.isEmpty());
}

// A range moved from row to row, as the look-ups of the stand-category
// table move it: bounds with empty (null) fields and bounds without, the
// order switched and the range cancelled in between, the same answers each time.
TEST(Cursor, RangeMovedAcrossBoundsOfEveryShape) {
    Folder f;
    TableDef d;
    d.fields = {F("ODD", FieldType::Alpha, 4), F("DIL", FieldType::Alpha, 1), F("POR", FieldType::Alpha, 1),
                F("ID", FieldType::Float), F("KAT", FieldType::Alpha, 3)};
    d.primaryKey = {"ODD", "DIL", "POR", "ID"};
    f.db->createTable("KAT", d);
    Table t(f.path(), "KAT.DB");
    t.open();
    addRows(t, {{"1", "", "", 1, "U"}, {"1", "A", "", 2, "D"}, {"1", "A", "1", 3, "P"},
                {"1", "B", "2", 4, "Q"}, {"0", "", "", 5, "L"}});
    struct Pripad {
        std::vector<Value> od, po;
        std::vector<std::string> radky;
    };
    const std::vector<Pripad> pripady{
        // Rows with empty fields lie at the start of their compartment and sub-compartment.
        {{"1", "", "", "-1"}, {"1", "Z", "z", "99999"}, {"U", "D", "P", "Q"}},
        {{"1", "A", "", "-1"}, {"1", "B", "z", "99999"}, {"D", "P", "Q"}},
        {{"0"}, {"1", "A", "1"}, {"L", "U", "D", "P"}},
        {{"1", "A"}, {"1", "A", "0"}, {"D"}},
        {{"1", "A", "1", "-1"}, {"1", "A", "1", "99999"}, {"P"}},
        {{"1", "B", "2", "-1"}, {"1", "B", "2", "99999"}, {"Q"}},
        {{"1", "A", "", "-1"}, {"1", "A", "", "99999"}, {"D"}},
        {{"1", "", "", "-1"}, {"1", "", "", "99999"}, {"U"}},
        {{"0", "", "", "-1"}, {"0", "", "", "99999"}, {"L"}},
        {{"2", "A", "1", "-1"}, {"2", "A", "1", "99999"}, {}},
        {{"1"}, {"1"}, {"U", "D", "P", "Q"}},
        {{"0", ""}, {"1", ""}, {"L", "U"}},
        {{"1", "A"}, {"1", "A"}, {"D", "P"}},
    };
    for (int kolo = 0; kolo < 3; ++kolo) {
        for (const auto& p : pripady) {
            SCOPED_TRACE(testing::PrintToString(p.radky) + " v kole " + std::to_string(kolo));
            t.setRange(p.od, p.po);
            EXPECT_EQ(column(t, "KAT"), p.radky);
            EXPECT_EQ(t.recordCount(), static_cast<std::int64_t>(p.radky.size()));
            std::vector<std::string> zpet;
            for (t.last(); !t.bof(); t.prior()) zpet.push_back(t.field("KAT").asString());
            std::reverse(zpet.begin(), zpet.end());
            EXPECT_EQ(zpet, p.radky);
            EXPECT_EQ(t.findKey({"1", "A", "1"}), std::find(p.radky.begin(), p.radky.end(), "P") != p.radky.end());
        }
        t.cancelRange();
        EXPECT_EQ(t.recordCount(), 5);
        if (kolo == 1) {
            // Another order and back between the rounds.
            t.setIndexFieldNames("KAT");
            EXPECT_EQ(column(t, "KAT"), (std::vector<std::string>{"D", "L", "P", "Q", "U"}));
            t.setIndexName("");
        }
    }
    // A bound the field cannot hold leaves the range as it was.
    t.setRange({"1", "A", "1", "-1"}, {"1", "A", "1", "99999"});
    EXPECT_THROW(t.setRange({"1", "A", "1", "-1"}, {"12345", "A", "1", "99999"}), DbError);
    EXPECT_EQ(column(t, "KAT"), (std::vector<std::string>{"P"}));
    t.cancelRange();
    EXPECT_EQ(t.recordCount(), 5);
}

TEST(Cursor, DetailFollowsItsMaster) {
    Folder f;
    f.db->createTable("ODDELENI", linkedDef("ODD"));
    f.db->createTable("DILEC", linkedDef("DIL", FieldType::Alpha));
    f.db->createTable("POROST", linkedDef("POR", FieldType::Alpha));
    Table odd(f.path(), "ODDELENI.DB"), dil(f.path(), "DILEC.DB"), por(f.path(), "POROST.DB");
    odd.open();
    dil.open();
    por.open();
    addRows(odd, {{1, 0, 101}, {2, 0, 102}, {3, 0, 103}});
    addRows(dil, {{10, 1, "a"}, {11, 1, "b"}, {12, 2, "a"}});
    addRows(por, {{20, 10, "1"}, {21, 11, "1"}, {22, 11, "2"}});
    dil.setIndexName("VAZBA");
    por.setIndexName("VAZBA");
    dil.setMaster(&odd);
    por.setMaster(&dil);

    int scrolls = 0;
    dil.afterScroll = [&](Table&) { ++scrolls; };
    odd.first();
    EXPECT_EQ(column(dil, "DIL"), (std::vector<std::string>{"a", "b"}));
    dil.last();
    EXPECT_EQ(column(por, "POR"), (std::vector<std::string>{"1", "2"}));
    odd.next();
    EXPECT_GT(scrolls, 0);
    EXPECT_EQ(column(dil, "ID"), (std::vector<std::string>{"12"}));
    EXPECT_TRUE(por.isEmpty());
    odd.next();
    EXPECT_TRUE(dil.isEmpty());
    EXPECT_EQ(dil.recordCount(), 0);

    // A row inserted into the detail takes the master's ID.
    dil.append();
    dil.field("ID").setInteger(13);
    dil.field("DIL").setString("c");
    dil.post();
    EXPECT_EQ(dil.field("VAZBA").asInteger(), 3);
    odd.first();
    EXPECT_EQ(dil.recordCount(), 2);

    // The master's key changes: the detail follows the new value.
    odd.edit();
    odd.field("ID").setInteger(2);
    EXPECT_THROW(odd.post(), KeyViolation);
    odd.cancel();
    dil.clearMaster();
    EXPECT_EQ(dil.recordCount(), 4);
}

// Details without handlers read their rows when next used: what they show is
// what following every move would show, through changes of the master's
// order, searches, bookmarks and posts; a row being edited in a detail is
// dropped when its master moves.
TEST(Cursor, DetailsWithoutHandlersShowTheirMastersRowsWhenUsed) {
    Folder f;
    f.db->createTable("ODDELENI", linkedDef("ODD"));
    f.db->createTable("DILEC", linkedDef("DIL", FieldType::Alpha));
    f.db->createTable("POROST", linkedDef("POR", FieldType::Alpha));
    Table odd(f.path(), "ODDELENI.DB"), dil(f.path(), "DILEC.DB"), por(f.path(), "POROST.DB");
    odd.open();
    dil.open();
    por.open();
    addRows(odd, {{1, 0, 103}, {2, 0, 102}, {3, 0, 101}});
    addRows(dil, {{10, 1, "a"}, {11, 1, "b"}, {12, 2, "a"}, {13, 3, "c"}});
    addRows(por, {{20, 10, "1"}, {21, 11, "1"}, {22, 11, "2"}, {23, 13, "9"}});
    dil.setIndexName("VAZBA");
    por.setIndexName("VAZBA");
    dil.setMaster(&odd);
    por.setMaster(&dil);

    odd.first();
    odd.next();
    odd.next();
    odd.first();
    EXPECT_EQ(column(dil, "DIL"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(column(por, "POR"), (std::vector<std::string>{"1", "2"}));  // the walk ended on "b"
    dil.first();
    EXPECT_EQ(column(por, "POR"), (std::vector<std::string>{"1"}));

    // The master's order changes and back; a search and a bookmark land on a row.
    odd.setIndexFieldNames("VAZBA;ODD;ID");
    EXPECT_EQ(odd.field("ID").asInteger(), 3);
    EXPECT_EQ(por.field("POR").asString(), "9");
    ASSERT_TRUE(odd.findKey({Value(0), Value(102)}));
    const Bookmark b = odd.bookmark();
    EXPECT_FALSE(odd.findKey({Value(0), Value(999)}));
    EXPECT_EQ(dil.field("ID").asInteger(), 12);
    odd.setIndexName("");
    odd.gotoBookmark(b);
    EXPECT_EQ(odd.field("ID").asInteger(), 2);
    EXPECT_EQ(column(dil, "ID"), (std::vector<std::string>{"12"}));
    EXPECT_TRUE(por.isEmpty());

    // A stand being edited is dropped when its master moves; a new row takes
    // the link of the master's row at the time.
    dil.first();
    por.insert();
    por.field("ID").setInteger(24);
    odd.first();
    EXPECT_EQ(por.state(), TableState::Browse);
    EXPECT_EQ(por.field("POR").asString(), "1");
    dil.next();
    por.append();
    por.field("ID").setInteger(25);
    por.field("POR").setString("3");
    por.post();
    EXPECT_EQ(por.field("VAZBA").asInteger(), 11);
    odd.next();
    odd.prior();
    dil.next();
    EXPECT_EQ(column(por, "POR"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(por.recordCount(), 3);
}

TEST(Cursor, Bookmarks) {
    Folder f;
    f.db->createTable("T", simpleDef());
    Table t(f.path(), "T.DB");
    t.open();
    addRows(t, {{1, "a"}, {2, "b"}, {3, "c"}});
    t.findKey({2});
    Bookmark b = t.bookmark();
    t.last();
    t.gotoBookmark(b);
    EXPECT_EQ(t.field("POPIS").asString(), "b");
    t.next();
    EXPECT_EQ(t.field("POPIS").asString(), "c");
    t.gotoBookmark(b);
    t.deleteRecord();
    EXPECT_EQ(t.field("POPIS").asString(), "c");  // the next row after a delete
    EXPECT_FALSE(t.bookmarkValid(b));
    EXPECT_THROW(t.gotoBookmark(b), DbError);
}

TEST(Cursor, EditPostCancelAndDelete) {
    Folder f;
    f.db->createTable("T", simpleDef());
    Table t(f.path(), "T.DB");
    t.open();
    EXPECT_THROW(t.field("POPIS").setString("x"), DbError);  // not editing

    t.edit();  // on an empty table: a new row
    EXPECT_EQ(t.state(), TableState::Insert);
    t.field("KOD").setInteger(5);
    t.field("POPIS").setString("pět");
    t.post();
    addRows(t, {{1, "jedna"}, {9, "devět"}});

    t.findKey({5});
    t.edit();
    t.field("KOD").setInteger(10);  // moves to the end of the order
    t.post();
    EXPECT_EQ(t.field("POPIS").asString(), "pět");
    t.next();
    EXPECT_TRUE(t.eof());
    t.prior();
    EXPECT_EQ(t.field("KOD").asInteger(), 9);

    t.edit();
    t.field("POPIS").setString("zrušeno");
    t.cancel();
    EXPECT_EQ(t.field("POPIS").asString(), "devět");
    t.insert();
    t.field("KOD").setInteger(99);
    t.cancel();
    EXPECT_EQ(t.field("KOD").asInteger(), 9);
    EXPECT_EQ(column(t, "KOD"), (std::vector<std::string>{"1", "9", "10"}));

    // Moving posts a pending edit.
    t.first();
    t.edit();
    t.field("POPIS").setString("první");
    t.next();
    t.first();
    EXPECT_EQ(t.field("POPIS").asString(), "první");

    // Deleting from the end down to an empty table.
    t.last();
    while (!t.bof()) t.deleteRecord();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(t.recordCount(), 0);
}

TEST(Cursor, BadValuesNameTableAndField) {
    Folder f;
    TableDef d = simpleDef();
    d.fields.push_back(F("POVINNE", FieldType::Integer));
    d.fields.back().required = true;
    d.fields.push_back(F("DATUM", FieldType::Date));
    f.db->createTable("ORGUR1", d);
    Table t(f.path(), "ORGUR1.DB");
    t.open();
    addRows(t, {{1, "a", 1}});
    t.append();
    auto message = [&](auto&& action) {
        try {
            action();
        } catch (const DbError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    std::string tooLong = message([&] { t.field("POPIS").setString("123456789012345678901"); });
    EXPECT_NE(tooLong.find("ORGUR1"), std::string::npos) << tooLong;
    EXPECT_NE(tooLong.find("POPIS"), std::string::npos) << tooLong;
    EXPECT_NE(message([&] { t.field("KOD").setString("abc"); }).find("KOD"), std::string::npos);
    EXPECT_NE(message([&] { t.field("DATUM").setString("31.2.2024"); }).find("DATUM"),
              std::string::npos);
    t.field("DATUM").setString("5.3.2024");
    EXPECT_EQ(t.field("DATUM").asString(), "5.3.2024");
    t.field("KOD").setInteger(2);
    std::string required = message([&] { t.post(); });
    EXPECT_NE(required.find("POVINNE"), std::string::npos) << required;
    t.field("POVINNE").setInteger(1);
    t.field("KOD").setInteger(1);
    try {
        t.post();
        FAIL() << "duplicate key posted";
    } catch (const KeyViolation& e) {
        EXPECT_NE(std::string(e.what()).find("ORGUR1"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("KOD=1"), std::string::npos) << e.what();
        EXPECT_EQ(e.keyValues(), (std::vector<std::string>{"1"}));
    }
    EXPECT_EQ(t.state(), TableState::Insert);  // the row can be mended and posted
    t.field("KOD").setInteger(3);
    t.post();
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_THROW(t.field("NENI"), DbError);
    EXPECT_FALSE(t.hasField("NENI"));
    EXPECT_TRUE(t.hasField("popis"));
}

TEST(Cursor, EventsAndCalculatedFields) {
    Folder f;
    f.db->createTable("PS", simpleDef());
    Table t(f.path(), "PS.DB");
    FieldDef calc = F("DELKA", FieldType::Integer);
    t.addCalculatedField(calc);
    t.onCalcFields = [](Table& tb) {
        tb.field("DELKA").setInteger(static_cast<std::int64_t>(tb.field("POPIS").asString().size()));
    };
    std::vector<std::string> log;
    t.beforePost = [&](Table& tb) {
        if (tb.field("POPIS").isNull()) tb.field("POPIS").setString("vv");  // the empty-designation rule
        if (tb.field("KOD").asInteger() < 0) throw Abort();
        log.push_back("before");
    };
    t.afterPost = [&](Table&) { log.push_back("after"); };
    t.afterInsert = [&](Table& tb) { tb.field("KOD").setInteger(7); };
    t.open();
    t.append();
    t.post();
    EXPECT_EQ(t.field("POPIS").asString(), "vv");
    EXPECT_EQ(t.field("DELKA").asInteger(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));

    t.append();
    t.field("KOD").setInteger(-1);
    EXPECT_THROW(t.post(), Abort);
    EXPECT_EQ(t.state(), TableState::Insert);
    t.cancel();
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_THROW(t.field("DELKA").setInteger(1), DbError);
}

TEST(Cursor, FieldChangeEventsFollowTheirFieldAndCanBeDetached) {
    Folder f;
    f.db->createTable("PS", simpleDef());
    Table t(f.path(), "PS.DB");
    std::vector<std::string> log;
    t.setOnFieldChange("popis", [&](Table& tb) { log.push_back("popis " + tb.field("POPIS").asString()); });
    t.open();
    t.append();
    t.field("KOD").setInteger(1);
    t.field("POPIS").setString("a");
    EXPECT_EQ(log, std::vector<std::string>{"popis a"});
    // Detached, it does not run; the event handed back can be attached again.
    Table::FieldEvent puvodni = t.setOnFieldChange("POPIS", {});
    ASSERT_TRUE(puvodni);
    t.field("POPIS").setString("b");
    EXPECT_EQ(log.size(), 1u);
    t.setOnFieldChange("POPIS", std::move(puvodni));
    t.setOnFieldChange("KOD", [&](Table& tb) { tb.field("POPIS").setString("z kódu"); });
    t.field("KOD").setInteger(2);
    EXPECT_EQ(log.back(), "popis z kódu");
    t.post();
    EXPECT_EQ(log.size(), 2u);  // posting changes no field
}

TEST(Cursor, AnEditWritesTheFieldsItChangesAlsoAfterTheTableIsRebuilt) {
    Folder f;
    TableDef d;
    d.fields = {F("KOD", FieldType::Integer), F("A", FieldType::Alpha, 10), F("B", FieldType::Alpha, 10)};
    d.primaryKey = {"KOD"};
    f.db->createTable("T", d);
    Table t(f.path(), "T.DB");
    int posted = 0;
    t.afterPost = [&](Table&) { ++posted; };
    t.open();
    addRows(t, {{1, "a", "b"}});
    // A field set to what it holds, one changed and back, then one changed.
    t.edit();
    t.field("A").setString("a");
    t.field("B").setString("x");
    t.field("B").setString("b");
    t.post();
    t.edit();
    t.field("A").setString("a2");
    t.post();
    EXPECT_EQ(posted, 3);
    EXPECT_EQ(column(t, "A"), (std::vector<std::string>{"a2"}));
    EXPECT_EQ(column(t, "B"), (std::vector<std::string>{"b"}));
    // Rebuilt as KOD, B, A: a change of B takes the place a change of A had.
    Query q(f.path());
    for (const char* sql : {"ALTER TABLE T DROP A", "ALTER TABLE T ADD A CHAR(10)"}) {
        q.setSql(sql);
        q.execSql();
    }
    t.refresh();
    t.edit();
    t.field("B").setString("b2");
    t.post();
    EXPECT_EQ(column(t, "B"), (std::vector<std::string>{"b2"}));
    EXPECT_EQ(column(t, "A"), (std::vector<std::string>{""}));
}

TEST(Cursor, TwoCursorsSeeEachOthersRows) {
    Folder f;
    f.db->createTable("T", simpleDef());
    Table a(f.path(), "T.DB"), b(f.path(), "T.DB");
    a.open();
    b.open();
    addRows(a, {{1, "a"}, {3, "c"}});
    b.first();
    addRows(a, {{2, "b"}});
    b.next();
    EXPECT_EQ(b.field("KOD").asInteger(), 2);
    a.findKey({3});
    a.deleteRecord();
    b.next();
    EXPECT_TRUE(b.eof());
    b.refresh();
    EXPECT_EQ(b.recordCount(), 2);
}

TEST(Cursor, ARolledBackTransactionLeavesTheTableAsItWas) {
    Folder f;
    f.db->createTable("T", simpleDef());
    Table t(f.path(), "T.DB");
    t.open();
    addRows(t, {{1, "a"}});
    {
        Transaction tx(*f.db);
        addRows(t, {{2, "b"}, {3, "c"}});
        t.first();
        t.edit();
        t.field("POPIS").setString("změna");
        t.post();
        EXPECT_EQ(t.recordCount(), 3);
    }  // not committed
    EXPECT_EQ(column(t, "POPIS"), (std::vector<std::string>{"a"}));
    f.db->startTransaction();
    addRows(t, {{2, "b"}});
    f.db->commit();
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_THROW(f.db->commit(), DbError);
}

TEST(Cursor, CompartmentOfSixteenTablesIsWrittenAllOrNothing) {
    Folder f;
    std::vector<std::unique_ptr<Table>> tables;
    for (int i = 0; i < 16; ++i) {
        std::string name = "T" + std::to_string(i);
        f.db->createTable(name, simpleDef());
        tables.push_back(std::make_unique<Table>(f.path(), name + ".DB"));
        tables.back()->open();
        addRows(*tables.back(), {{1, "old"}});
    }
    f.db->startTransaction();
    try {
        for (int i = 0; i < 16; ++i) {
            addRows(*tables[static_cast<std::size_t>(i)], {{2, "new"}});
            if (i == 15) addRows(*tables[15], {{1, "duplicate"}});
        }
        f.db->commit();
        FAIL() << "the duplicate key was posted";
    } catch (const KeyViolation&) {
        tables[15]->cancel();  // the refused row is still being inserted
        f.db->rollback();
    }
    for (auto& t : tables) EXPECT_EQ(column(*t, "POPIS"), (std::vector<std::string>{"old"}));
}

TEST(Cursor, DetailsOfABatchOfMastersStayCurrent) {
    Folder f;
    f.db->createTable("ETAZ", linkedDef("ETAZ", FieldType::Alpha));
    f.db->createTable("DREVINA", linkedDef("DR_ZKR", FieldType::Alpha));
    Table etaz(f.path(), "ETAZ.DB"), dr(f.path(), "DREVINA.DB"), other(f.path(), "DREVINA.DB");
    etaz.open();
    dr.open();
    other.open();
    for (int e = 1; e <= 40; ++e) {
        addRows(etaz, {{e, 0, "1"}});
        for (int d = 0; d < e % 4; ++d) addRows(dr, {{e * 10 + d, e, "D" + std::to_string(d)}});
    }
    dr.setIndexName("VAZBA");
    dr.setMaster(&etaz);
    auto counts = [&] {
        std::vector<int> c;
        for (etaz.first(); !etaz.eof(); etaz.next()) {
            int n = 0;
            for (dr.first(); !dr.eof(); dr.next()) {
                EXPECT_EQ(dr.field("VAZBA").asInteger(), etaz.field("ID").asInteger());
                ++n;
            }
            EXPECT_EQ(dr.recordCount(), n);
            c.push_back(n);
        }
        return c;
    };
    auto before = counts();
    ASSERT_EQ(before.size(), 40u);
    EXPECT_EQ(before[29], 2);  // ETAZ 30

    // Rows written by another cursor show at once.
    addRows(other, {{1000, 30, "X"}});
    other.findKey({31 * 10});
    other.deleteRecord();
    auto after = counts();
    EXPECT_EQ(after[29], 3);
    EXPECT_EQ(after[30], before[30] - 1);

    // Editing the detail while walking the masters.
    for (etaz.first(); !etaz.eof(); etaz.next())
        for (dr.first(); !dr.eof(); dr.next()) {
            dr.edit();
            dr.field("DR_ZKR").setString("Z");
            dr.post();
        }
    Query q(f.path());
    q.setSql("select count(*) as N from DREVINA where DR_ZKR <> 'Z'");
    q.open();
    EXPECT_EQ(q.field("N").asInteger(), 0);
}

// The master's link field found again after the master's columns moved.
TEST(Cursor, DetailFollowsItsMasterAfterTheMastersColumnsMoved) {
    Folder f;
    TableDef etazDef = linkedDef("ETAZ", FieldType::Alpha);
    etazDef.fields.insert(etazDef.fields.begin(), F("POZN", FieldType::Alpha, 10));
    f.db->createTable("ETAZ", etazDef);
    f.db->createTable("DREVINA", linkedDef("DR_ZKR", FieldType::Alpha));
    Table etaz(f.path(), "ETAZ.DB"), dr(f.path(), "DREVINA.DB");
    etaz.open();
    dr.open();
    for (int e = 1; e <= 3; ++e) {
        addRows(etaz, {{"p", e, 100 + e, "1"}});
        addRows(dr, {{e * 10, e, "D" + std::to_string(e)}});
    }
    dr.setMaster(&etaz);
    auto dreviny = [&] {
        std::vector<std::string> v;
        for (etaz.first(); !etaz.eof(); etaz.next()) v.push_back(column(dr, "DR_ZKR").at(0));
        return v;
    };
    const std::vector<std::string> ocekavane{"D1", "D2", "D3"};
    EXPECT_EQ(dreviny(), ocekavane);
    f.db->dropFields("ETAZ", {"POZN"});  // ID moves to the first column, VAZBA to the second
    EXPECT_EQ(dreviny(), ocekavane);
}

// Rows read ahead in a read of the folder serve the next reads while nobody
// else writes, and are read again in the first read after another program
// (here another connection to the folder) wrote.
TEST(Cursor, DetailsReadAheadShowAnotherProgramsChangeInTheNextRead) {
    Folder f;
    f.db->createTable("ETAZ", linkedDef("ETAZ", FieldType::Alpha));
    f.db->createTable("DREVINA", linkedDef("DR_ZKR", FieldType::Alpha));
    Table zapis(f.path(), "DREVINA.DB");
    {
        Table etaz(f.path(), "ETAZ.DB");
        etaz.open();
        zapis.open();
        for (int e = 1; e <= 12; ++e) {  // the masters of one batch
            addRows(etaz, {{e, 0, "1"}});
            addRows(zapis, {{e * 10, e, "SM"}, {e * 10 + 1, e, "BK"}});
        }
    }
    Table etaz(f.path(), "ETAZ.DB"), dr(f.path(), "DREVINA.DB");
    etaz.setReadOnly(true);
    dr.setReadOnly(true);
    etaz.open();
    dr.open();
    auto& jinePripojeni = *dr.database();
    ASSERT_NE(&jinePripojeni, f.db.get());
    dr.setIndexFieldNames("VAZBA;ID");
    dr.setMaster(&etaz);
    dr.setReadAhead(true);
    auto dreviny = [&] {
        ReadTransaction cteni(jinePripojeni);
        std::vector<std::string> v;
        for (etaz.first(); !etaz.eof(); etaz.next())
            for (dr.first(); !dr.eof(); dr.next()) v.push_back(dr.field("DR_ZKR").asString());
        return v;
    };
    const auto pred = dreviny();
    ASSERT_EQ(pred.size(), 24u);
    EXPECT_EQ(dreviny(), pred);
    ASSERT_TRUE(zapis.findKey({50}));
    zapis.edit();
    zapis.field("DR_ZKR").setString("JD");
    zapis.post();
    auto po = pred;
    po[8] = "JD";  // ETAZ 5, its first species
    EXPECT_EQ(dreviny(), po);
}

// Masters whose IDs follow one another, lie every other number or further
// apart, among detail rows of IDs that no master has: each master gets its
// own rows whichever way the batch is read.
TEST(Cursor, DetailsReadAheadLeaveOutRowsOfOtherIds) {
    for (int krok : {1, 2, 3}) {
        SCOPED_TRACE("krok " + std::to_string(krok));
        Folder f;
        f.db->createTable("ETAZ", linkedDef("ETAZ", FieldType::Alpha));
        f.db->createTable("DREVINA", linkedDef("DR_ZKR", FieldType::Alpha));
        Table etaz(f.path(), "ETAZ.DB"), dr(f.path(), "DREVINA.DB");
        etaz.open();
        dr.open();
        constexpr int kEtazi = 40;
        f.db->startTransaction();
        for (int e = 1; e <= kEtazi; ++e) addRows(etaz, {{e * krok, 0, "1"}});
        for (int v = 1; v <= kEtazi * krok + 1; ++v)
            for (int d = 0; d < v % 3; ++d) addRows(dr, {{v * 10 + d, v, "D"}});
        f.db->commit();
        dr.setIndexFieldNames("VAZBA;ID");
        dr.setMaster(&etaz);
        dr.setReadAhead(true);
        int masters = 0;
        for (etaz.first(); !etaz.eof(); etaz.next(), ++masters) {
            const int e = static_cast<int>(etaz.field("ID").asInteger());
            std::vector<std::string> ids;
            for (int d = 0; d < e % 3; ++d) ids.push_back(std::to_string(e * 10 + d));
            EXPECT_EQ(column(dr, "ID"), ids) << "ETAZ " << e;
        }
        EXPECT_EQ(masters, kEtazi);
    }
}

// A walk over every master with its details read ahead in batches gives each
// master exactly its own rows in the detail's order: a detail ordered by
// kind before the link and held to one kind by a range, and a detail linked
// by a master field that repeats from row to row.
TEST(Cursor, DetailsReadAheadGiveEachMasterItsRows) {
    Folder f;
    f.db->createTable("ETAZ", linkedDef("ETAZ", FieldType::Alpha));
    TableDef navrh;
    navrh.fields = {F("ID", FieldType::Float), F("VAZBA", FieldType::Float), F("DRUH", FieldType::Short)};
    navrh.primaryKey = {"ID"};
    navrh.indexes = {IndexDef{"DRUH", {"DRUH", "VAZBA", "ID"}}};
    f.db->createTable("NAVRH", navrh);
    f.db->createTable("SKUPINA", linkedDef("SK", FieldType::Alpha));
    constexpr int kEtazi = 600;
    Table etaz(f.path(), "ETAZ.DB"), nav(f.path(), "NAVRH.DB"), sk(f.path(), "SKUPINA.DB");
    etaz.open();
    nav.open();
    sk.open();
    std::map<int, std::vector<std::string>> ocekavane, skupiny;
    f.db->startTransaction();
    for (int e = 1; e <= kEtazi; ++e) {
        addRows(etaz, {{e, e / 3, "1"}});  // VAZBA repeats for three storeys in a row
        // IDs not in link order, kinds 10 and 11 mixed, some storeys without rows.
        for (int k = 0; k < e % 5; ++k) {
            const int id = (kEtazi - e) * 10 + k, druh = (e + k) % 2 ? 10 : 11;
            addRows(nav, {{id, e, druh}});
            if (druh == 10) ocekavane[e].push_back(std::to_string(id));
        }
    }
    for (int v = 0; v <= kEtazi / 3; v += 2) {
        addRows(sk, {{100000 + v, v, "A"}, {90000 + v, v, "B"}});
        skupiny[v] = {std::to_string(90000 + v), std::to_string(100000 + v)};
    }
    f.db->commit();
    for (auto& [e, ids] : ocekavane) std::sort(ids.begin(), ids.end(), [](const auto& a, const auto& b) {
        return std::stoi(a) < std::stoi(b);
    });
    nav.setIndexFieldNames("DRUH;VAZBA;ID");
    nav.setRange({10}, {10});
    nav.setMaster(&etaz);
    sk.setIndexFieldNames("ID");
    sk.setMaster(&etaz, "VAZBA", "VAZBA");
    for (bool dopredu : {true, false}) {
        SCOPED_TRACE(dopredu ? "napřed" : "po jednom");
        nav.setReadAhead(dopredu);
        sk.setReadAhead(dopredu);
        int masters = 0;
        for (etaz.first(); !etaz.eof(); etaz.next(), ++masters) {
            const int e = static_cast<int>(etaz.field("ID").asInteger());
            EXPECT_EQ(column(nav, "ID"), ocekavane[e]) << "ETAZ " << e;
            EXPECT_EQ(column(sk, "ID"), skupiny[e / 3]) << "ETAZ " << e;
        }
        EXPECT_EQ(masters, kEtazi);
    }
}

// A row appended whole stores, converts and fails as the same row appended
// field by field: the same error, the same state and row after it, the same
// rows in the table.
TEST(Cursor, AppendRowActsAsAppendSetValueAndPost) {
    Folder f;
    TableDef d = simpleDef();
    d.fields[1].size = 5;
    d.fields.push_back(F("CISLO", FieldType::Float));
    d.fields.push_back(F("POZN", FieldType::Memo));
    f.db->createTable("CELE", d);
    f.db->createTable("POLI", d);
    Table cele(f.path(), "CELE.DB"), poli(f.path(), "POLI.DB");
    cele.open();
    poli.open();
    const Value nic;
    const std::vector<std::vector<Value>> radky = {
        {1, "abc", 1.5, "m"},
        {2, "", nic, std::string(300, 'x')},        // an empty text is an empty field
        {3, "abcdef", 2.0},                         // too long: the row stops at POPIS
        {4, "čáűěš", "1,5", "a"},                   // five characters of ten bytes fit
        {5, "x", "1,5x"},                           // not a number
        {static_cast<long long>(1) << 40, "y"},     // beyond a long integer
        {1, "dup"},                                 // a repeated key
        {"6", nic, nic, nic},
    };
    auto chyba = [](auto&& krok) {
        try {
            krok();
        } catch (const DbError& e) {
            std::string s = e.what();
            return s.substr(s.find(':'));  // without the table's name
        }
        return std::string();
    };
    for (const auto& r : radky) {
        SCOPED_TRACE(r[0].text());
        const std::string c = chyba([&] { cele.appendRow(r); });
        const std::string p = chyba([&] {
            poli.append();
            for (std::size_t i = 0; i < r.size(); ++i)
                if (!r[i].isNull()) poli.setValue(static_cast<int>(i), r[i]);
            poli.post();
        });
        EXPECT_EQ(c, p);
        EXPECT_EQ(cele.state(), poli.state());
        for (int i = 0; i < cele.fieldCount(); ++i) EXPECT_EQ(cele.value(i), poli.value(i)) << i;
        cele.cancel();
        poli.cancel();
    }
    for (const char* pole : {"KOD", "POPIS", "CISLO", "POZN"}) EXPECT_EQ(column(cele, pole), column(poli, pole));
    EXPECT_EQ(cele.recordCount(), 4);
}

// A table whose insert or field events watch the steps of an append runs them.
TEST(Cursor, AppendRowRunsTheEventsOfTheSteps) {
    Folder f;
    f.db->createTable("PS", simpleDef());
    Table t(f.path(), "PS.DB");
    std::vector<std::string> log;
    t.onNewRecord = [](Table& tb) { tb.field("POPIS").setString("nový"); };
    t.setOnFieldChange("KOD", [&](Table& tb) { log.push_back("kod " + tb.field("KOD").asString()); });
    t.afterPost = [&](Table&) { log.push_back("po"); };
    t.open();
    t.appendRow(std::vector<Value>{1, Value()});
    t.appendRow(std::vector<Value>{2, "b"});
    EXPECT_EQ(column(t, "POPIS"), (std::vector<std::string>{"nový", "b"}));
    EXPECT_EQ(log, (std::vector<std::string>{"kod 1", "po", "kod 2", "po"}));
}
