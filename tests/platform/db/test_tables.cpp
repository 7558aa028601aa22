// Table stores of folders: definitions, names, structure changes, locks,
// read-only folders and damaged files.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "helpers.h"
#include "platform/db/locks.h"
#include "platform/db/query.h"
#include "tests/platform/unprivileged.h"

using namespace dbtest;
namespace stdfs = std::filesystem;

namespace {

// Rows in these tests are written in this field order: {1, 10, 1, "SM"} means VAZBA 1,
// N_Druh_vykonu 10, ID 1 and N_Zkratka_dreviny "SM". The first three fields form the key, so two
// rows may share VAZBA and N_Druh_vykonu as long as ID differs.
TableDef navrhDef() {
    TableDef d;
    d.fields = {F("VAZBA", FieldType::Float), F("N_Druh_vykonu", FieldType::Short),
                F("ID", FieldType::Float), F("N_Zkratka_dreviny", FieldType::Alpha, 3)};
    d.primaryKey = {"VAZBA", "N_Druh_vykonu", "ID"};
    d.indexes = {IndexDef{"ccc", {"ID"}}};
    return d;
}

// Gives one "name:size:mtime" string per entry, so comparing two listings shows a file added,
// removed, resized or written again. Sorted because directory_iterator promises no order. The
// folder should hold plain files only, as file_size is not meant for directories.
std::vector<std::string> listing(const stdfs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : stdfs::directory_iterator(dir))
        names.push_back(e.path().filename().string() + ":" +
                        std::to_string(stdfs::file_size(e.path())) + ":" +
                        std::to_string(stdfs::last_write_time(e.path()).time_since_epoch().count()));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

namespace {
// Declared ahead because tests above the definition call it; the unnamed namespace reopened
// further down is the same one, so both refer to one function.
int otherProgram(const std::string& action, const std::string& folder);
}

TEST(Tables, DefinitionRoundTripsEveryFieldType) {
    Folder f;
    TableDef d;
    d.fields = {F("A", FieldType::Alpha, 12), F("S", FieldType::Short),   F("I", FieldType::Integer),
                F("N", FieldType::Float),     F("M$", FieldType::Money),  F("L", FieldType::Logical),
                F("D", FieldType::Date),      F("T", FieldType::Time),    F("TS", FieldType::Timestamp),
                F("MEMO", FieldType::Memo),   F("AUTO", FieldType::AutoInc)};
    d.fields[2].required = true;
    d.primaryKey = {"I", "A"};
    // The last flag of IndexDef makes an index unique, the one before it makes it the primary key.
    d.indexes = {IndexDef{"podle_n", {"N", "D"}}, IndexDef{"jedinecny", {"S"}, false, true}};
    f.db->createTable("PRVKY", d);

    // Created as "PRVKY" and asked for as "prvky": table names are found whatever their case.
    TableDef back = f.db->tableDef("prvky");
    // An ASSERT, because the loop below indexes both lists and must not run past a shorter one.
    ASSERT_EQ(back.fields.size(), d.fields.size());
    for (std::size_t i = 0; i < d.fields.size(); ++i) {
        EXPECT_EQ(back.fields[i].name, d.fields[i].name);
        EXPECT_EQ(back.fields[i].type, d.fields[i].type) << d.fields[i].name;
    }
    EXPECT_EQ(back.fields[0].size, 12);
    EXPECT_TRUE(back.fields[2].required);
    EXPECT_EQ(back.primaryKey, (std::vector<std::string>{"I", "A"}));
    ASSERT_EQ(back.indexes.size(), 2u);
    // The indexes do not come back in the order they were defined: "jedinecny" was given second
    // and is read first.
    EXPECT_EQ(back.indexes[0].name, "jedinecny");
    EXPECT_TRUE(back.indexes[0].unique);
    EXPECT_EQ(back.indexes[1].name, "podle_n");
    EXPECT_EQ(back.indexes[1].fields, (std::vector<std::string>{"N", "D"}));
    EXPECT_TRUE(stdfs::exists(f.dir / "tables.sqlite"));
}

TEST(Tables, IndexNamesBelongToTheirTable) {
    Folder f;
    // SQLite wants index names unique in the whole database file, so two tables can both own a
    // "ccc" only if the store keeps the names apart and tableDef gives back the plain one.
    f.db->createTable("NAVRH", navrhDef());
    f.db->createTable("ZvlSt", navrhDef());  // the same index name "ccc" again
    EXPECT_EQ(f.db->tableDef("ZVLST").indexes.at(0).name, "ccc");
    // Lookup ignores case, but the list keeps the spelling used at creation.
    EXPECT_EQ(f.db->tableNames(), (std::vector<std::string>{"NAVRH", "ZvlSt"}));
}

TEST(Tables, TablesAreAddressedAsTableFiles) {
    Folder f;
    f.db->createTable("LHC", navrhDef());
    defineDatabase("DB_KV98_TEST", f.path());

    // Both the database name and the table name differ in case from what was defined, and the
    // ".db" ending is not part of the table's name.
    Table byName("db_kv98_test", "lhc.db");
    byName.open();
    EXPECT_EQ(byName.name(), "LHC");
    byName.close();

    // With an empty database name the folder comes from the path itself, and its last part names
    // the table.
    Table byPath("", (f.dir / "Lhc.DB").string());
    byPath.open();
    // The database reports its folder with links resolved, so the expected path has to be made
    // canonical too; a temporary folder may lie behind a link.
    EXPECT_EQ(byPath.database()->folder(), stdfs::canonical(f.dir.path()));

    // A second module points its own name at the same folder.
    renameDatabase("DB_KV98_TEST", "Bp_kvV_TEST");
    // Renaming moves the definition: the old name stops resolving, while the new one is found in
    // any case and leads to the same LHC.
    EXPECT_FALSE(findDatabase("DB_KV98_TEST"));
    Table renamed("BP_KVV_TEST", "LHC.DB");
    renamed.open();
    EXPECT_TRUE(renamed.active());
    // The definition belongs to the program and not to a local object, so it is taken out here
    // rather than left for later tests.
    removeDatabase("Bp_kvV_TEST");

    // The folder exists but the table does not: exists() answers without throwing, and only open()
    // turns the absence into an error.
    Table missing("", (f.dir / "NENI.DB").string());
    EXPECT_FALSE(missing.exists());
    EXPECT_THROW(missing.open(), DbError);
}

TEST(Tables, CreateReplaceEmptyAndDelete) {
    Folder f;
    f.db->createTable("T", navrhDef());
    Table t(f.path(), "T.DB");
    t.open();
    addRows(t, {{1, 10, 1, "SM"}, {1, 10, 2, "BK"}});
    t.close();
    // The table is closed by now, so the refusal comes from the name being taken and not from an
    // open table.
    EXPECT_THROW(f.db->createTable("T", navrhDef()), DbError);

    // Emptying removes the rows and keeps the definition, so the same Table object opens again.
    // The row added next reuses the key (1, 10, 1), which would collide if the old row were still
    // there.
    f.db->emptyTable("t");
    t.open();
    EXPECT_TRUE(t.isEmpty());
    addRows(t, {{1, 10, 1, "SM"}});
    t.close();

    // The third argument allows replacing an existing table; the row just added goes with the old
    // one, hence the count of 0.
    f.db->createTable("T", navrhDef(), true);
    t.open();
    EXPECT_EQ(t.recordCount(), 0);
    t.close();

    f.db->deleteTable("t");
    EXPECT_FALSE(f.db->tableExists("T"));
}

// The names listed again after another program created and dropped tables
// of the folder.
TEST(Tables, TableNamesFollowOtherProgramsChanges) {
    Folder f;
    f.db->createTable("T", navrhDef());
    // Listing before the other connection does anything matters: a list remembered from this call
    // would be out of date at the next one.
    EXPECT_EQ(f.db->tableNames(), std::vector<std::string>{"T"});
    sqlite3* other = nullptr;
    // A bare SQLite connection goes round the Database object, which therefore can learn of the
    // changes only from the file.
    ASSERT_EQ(sqlite3_open_v2((f.dir / "tables.sqlite").c_str(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE U (A INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(f.db->tableNames(), (std::vector<std::string>{"T", "U"}));
    ASSERT_EQ(sqlite3_exec(other, "DROP TABLE T", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_FALSE(f.db->tableExists("t"));
    // findTable takes any case and returns the stored spelling.
    EXPECT_EQ(f.db->findTable("u"), "U");
}

TEST(Tables, AddAndDropColumnsKeepTheRows) {
    Folder f;
    f.db->createTable("PS", navrhDef());
    Table t(f.path(), "PS.DB");
    t.open();
    addRows(t, {{1, 10, 1, "SM"}, {2, 11, 5, "DB"}});
    t.close();

    // Both columns are added by one call while the table holds two rows, which have to survive it.
    f.db->alterTable("PS", {{AlterOp::Kind::Add, F("TXTNEPIS", FieldType::Alpha, 255)},
                            {AlterOp::Kind::Add, F("TXTNEPIS_br", FieldType::Integer)}});
    ASSERT_NE(f.db->tableDef("PS").field("TXTNEPIS"), nullptr);
    EXPECT_EQ(f.db->tableDef("PS").field("txtnepis")->size, 255);

    // ID is part of the primary key: refused, and nothing of the statement applies.
    EXPECT_THROW(f.db->alterTable("PS", {{AlterOp::Kind::Add, F("NOVE", FieldType::Integer)},
                                         {AlterOp::Kind::Drop, F("VAZBA", FieldType::Float)}}),
                 DbError);
    // The refused call listed the addition of NOVE before the drop of the key field VAZBA. If the
    // operations were applied one by one, NOVE would have stayed behind.
    EXPECT_EQ(f.db->tableDef("PS").field("NOVE"), nullptr);

    // One added and one original column go together; TXTNEPIS stays so that its values can be read
    // below.
    f.db->dropFields("PS", {"N_Zkratka_dreviny", "TXTNEPIS_br"});
    t.open();
    EXPECT_EQ(t.fieldNames(),
              (std::vector<std::string>{"VAZBA", "N_Druh_vykonu", "ID", "TXTNEPIS"}));
    EXPECT_EQ(column(t, "N_Druh_vykonu"), (std::vector<std::string>{"10", "11"}));
    // Rows that existed before the column was added read as empty in it.
    EXPECT_EQ(column(t, "TXTNEPIS"), (std::vector<std::string>{"", ""}));
}

TEST(Tables, DroppingAnIndexedColumnDropsItsIndex) {
    Folder f;
    f.db->createTable("NAVRH", navrhDef());
    f.db->dropFields("NAVRH", {"N_Zkratka_dreviny"});
    f.db->addIndex("NAVRH", IndexDef{"zkr", {"VAZBA", "ID"}});
    // The table now has two indexes, "ccc" on ID and "zkr" on VAZBA and ID. Deleting one by name
    // must leave the other, even though both cover ID.
    f.db->deleteIndex("NAVRH", "ccc");
    auto d = f.db->tableDef("NAVRH");
    ASSERT_EQ(d.indexes.size(), 1u);
    EXPECT_EQ(d.indexes[0].name, "zkr");
}

TEST(Tables, PrimaryIndexAddedAfterCreationAndDuplicateRowsRefused) {
    Folder f;
    TableDef d;
    d.fields = {F("VAZBA", FieldType::Float), F("ID", FieldType::Float),
                F("ZVL_STATUT", FieldType::Alpha, 4)};
    // No primary key is defined, which is what lets the table accept the repeated rows below.
    f.db->createTable("ZvlSt", d);
    Table t(f.path(), "ZvlSt.DB");
    t.open();
    // The second and third rows share VAZBA 1 and ID 1, so no unique key over these two fields can
    // be built on them.
    addRows(t, {{2, 1, "A"}, {1, 1, "B"}, {1, 1, "C"}});
    t.close();
    // The flag true asks for a primary key. The duplicates are reported as KeyViolation, and the
    // table must be left without a key, as the next check shows.
    EXPECT_THROW(f.db->addIndex("ZvlSt", IndexDef{"ccc", {"VAZBA", "ID"}, true}), KeyViolation);
    EXPECT_TRUE(f.db->tableDef("ZvlSt").primaryKey.empty());

    f.db->emptyTable("ZvlSt");
    // The same request succeeds once the rows are gone. The index shows up as primaryKey, not
    // among the named indexes.
    f.db->addIndex("ZvlSt", IndexDef{"ccc", {"VAZBA", "ID"}, true});
    EXPECT_EQ(f.db->tableDef("ZvlSt").primaryKey, (std::vector<std::string>{"VAZBA", "ID"}));
    // An empty index name stands for the primary key.
    f.db->deleteIndex("ZvlSt", "");
    EXPECT_TRUE(f.db->tableDef("ZvlSt").primaryKey.empty());
}

TEST(Tables, SchemaFileCreatesTables) {
    Folder f;
    auto file = f.dir / "schema.sql";
    // The script covers a comment line, a table called ID that also has a field ID, and a quoted
    // name with its file ending. The index statement then refers to that table as plain DREVINA,
    // so the ending must have been dropped.
    fptest::writeFile(file,
                      "-- counters\n"
                      "CREATE TABLE ID (TABULKA CHAR(8), ID FLOAT, PRIMARY KEY (TABULKA));\n"
                      "CREATE TABLE \"DREVINA.DB\" (VAZBA FLOAT NOT NULL, ID FLOAT, DR_ZKR CHAR(3),\n"
                      "  POZNAMKA BLOB(20,1), DATUM DATE);\n"
                      "CREATE INDEX VAZBA ON DREVINA (VAZBA);\n");
    f.db->runSchemaFile(file);
    auto d = f.db->tableDef("DREVINA");
    // Fields are counted from 0: 3 is POZNAMKA, whose BLOB(20,1) becomes a memo, and 4 is DATUM.
    // NOT NULL on field 0 turns into required.
    EXPECT_EQ(d.fields.at(3).type, FieldType::Memo);
    EXPECT_EQ(d.fields.at(4).type, FieldType::Date);
    EXPECT_TRUE(d.fields.at(0).required);
    EXPECT_EQ(d.indexes.at(0).name, "VAZBA");
    EXPECT_EQ(f.db->tableDef("ID").primaryKey, (std::vector<std::string>{"TABULKA"}));

    // A faulty script leaves nothing behind.
    fptest::writeFile(file, "CREATE TABLE A (X INTEGER); CREATE TABLE B (Y NEZNAMY(;");
    // The first statement is valid and only the second is faulty. Running them without a common
    // transaction would leave table A in the folder.
    EXPECT_THROW(f.db->runSchemaFile(file), DbError);
    EXPECT_FALSE(f.db->tableExists("A"));
}

TEST(Tables, DamagedDatabaseFileGivesAClearErrorAndStaysAsItWas) {
    fptest::TempDir dir;
    // An SQLite file starts with a fixed header text, so a run of one letter cannot pass for a
    // database.
    std::string garbage(4096, 'x');
    fptest::writeFile(dir / "tables.sqlite", garbage);
    // Stands outside the try block: opening the folder must succeed on a damaged file, and the
    // error is expected only when the table is opened.
    auto db = Database::openFolder(dir.path());
    Table t(dir.path().string(), "LHC.DB");
    try {
        t.open();
        FAIL() << "a damaged file opened";
    } catch (const DbError& e) {
        // The message has to name the file, so that a user can tell which one is damaged.
        EXPECT_NE(std::string(e.what()).find("tables.sqlite"), std::string::npos) << e.what();
    }
    // Compared byte for byte: the failed open must neither repair nor recreate the file, and it
    // must not leave a lock file either.
    EXPECT_EQ(fptest::readFile(dir / "tables.sqlite"), garbage);
    EXPECT_FALSE(stdfs::exists(dir / "tables.lock"));
}

TEST(Tables, ReadOnlyDatabaseNameRefusesEveryWrite) {
    Folder f;
    f.db->createTable("LHC", navrhDef());
    {
        Table t(f.path(), "LHC.DB");
        t.open();
        addRows(t, {{1, 10, 1, "SM"}});
    }
    // The block above has closed its table, so the lock file can go; the listing taken next then
    // holds only the table store.
    stdfs::remove(f.dir / "tables.lock");
    auto before = listing(f.dir.path());

    // The third argument makes the name read-only. The restriction comes from this definition
    // alone, not from the permissions of the folder.
    defineDatabase("JEN_CTENI_TEST", f.path(), true);
    Table t("JEN_CTENI_TEST", "LHC.DB");
    t.open();
    EXPECT_TRUE(t.readOnly());
    EXPECT_EQ(column(t, "N_Zkratka_dreviny"), (std::vector<std::string>{"SM"}));
    // Writing is tried by every route used here: changing a row, adding one, creating a table and
    // running SQL. Each must throw, while reading above still works.
    EXPECT_THROW(t.edit(), DbError);
    EXPECT_THROW(t.append(), DbError);
    EXPECT_THROW(Database::open("JEN_CTENI_TEST")->createTable("X", navrhDef()), DbError);
    Query q("JEN_CTENI_TEST");
    q.setSql("UPDATE LHC SET ID = 5");
    EXPECT_THROW(q.execSql(), DbError);
    t.close();
    removeDatabase("JEN_CTENI_TEST");
    // The table store is untouched (the folder itself is writable, so the
    // open was registered in the lock file like any other).
    auto after = listing(f.dir.path());
    // Only the lock file's entry is dropped before comparing; the colon in the prefix is the
    // separator listing() puts after the name.
    after.erase(std::remove_if(after.begin(), after.end(),
                               [](const std::string& s) { return s.rfind("tables.lock:", 0) == 0; }),
                after.end());
    EXPECT_EQ(after, before);
}

TEST(Tables, ReadOnlyMediumOpensWithoutWritingAnything) {
    Folder f;
    f.db->createTable("LHC", navrhDef());
    {
        Table t(f.path(), "LHC.DB");
        t.open();
        addRows(t, {{1, 10, 1, "SM"}});
    }
    // Without this, a lock file would already be there and the comparison could not show that the
    // open creates none.
    stdfs::remove(f.dir / "tables.lock");
    // The journal the commits keep, zeroed, is no unfinished commit.
    ASSERT_TRUE(stdfs::exists(f.dir / "tables.sqlite-journal"));
    auto before = listing(f.dir.path());
    // The read-only mount is made inside the started program, which also does the opening. It
    // answers 4 when the mount is not possible, and the test is then skipped instead of failed.
    int rc = otherProgram("romedium", f.path());
    if (rc == 4) GTEST_SKIP() << "no private read-only mount on this system";
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(listing(f.dir.path()), before);
}

TEST(Tables, FolderWithoutWriteAccessOpensReadOnly) {
    fptest::TempDir dir;
    {
        auto db = Database::openFolder(dir.path());
        db->createTable("LHC", navrhDef());
        Table t(dir.path().string(), "LHC.DB");
        t.open();
        addRows(t, {{1, 10, 1, "SM"}});
    }
    // The database and table are closed at the end of the block, so the lock file can be removed
    // while the folder is still writable.
    stdfs::remove(dir / "tables.lock");
    // Others may read the file but not write it, and the folder loses its write permission even
    // for the owner, so no new file can appear beside it. Execute permission stays, as entering
    // the folder needs it.
    stdfs::permissions(dir / kTablesFileName, stdfs::perms::owner_read | stdfs::perms::owner_write |
                                                  stdfs::perms::others_read);
    stdfs::permissions(dir.path(), stdfs::perms::owner_read | stdfs::perms::owner_exec |
                                       stdfs::perms::others_read | stdfs::perms::others_exec);
    auto before = listing(dir.path());
    // Root writes anywhere: the open runs in a child that has given root up.
    const std::string folder = dir.path().string();
    EXPECT_TRUE(fptest::inUnprivilegedChild([&] {
        Table t(folder, "LHC.DB");
        t.open();
        // The outcome is gathered in one bool because an EXPECT failing in a child process would
        // not be counted by this one.
        bool ok = t.readOnly() && column(t, "N_Zkratka_dreviny") == std::vector<std::string>{"SM"};
        try {
            t.append();
            // Reached only if append() did not throw, that is, if a table that cannot be written
            // accepted a new row.
            ok = false;
        } catch (const DbError&) {
        }
        t.close();
        return ok;
    }));
    EXPECT_EQ(listing(dir.path()), before);
}

TEST(Tables, ExclusiveOpenConflictsInsideTheProgram) {
    Folder f;
    f.db->createTable("TAB_HS", navrhDef());
    Table shared(f.path(), "TAB_HS.DB");
    shared.open();
    Table excl(f.path(), "TAB_HS.DB");
    excl.setExclusive(true);
    // One shared holder is enough to refuse an exclusive open, even from the same program.
    EXPECT_THROW(excl.open(), LockError);
    shared.close();
    excl.open();
    Table again(f.path(), "TAB_HS.DB");
    // The exclusive holder refuses both kinds of open, first shared and then exclusive.
    EXPECT_THROW(again.open(), LockError);
    again.setExclusive(true);
    EXPECT_THROW(again.open(), LockError);
    excl.close();
    // Still set to exclusive; the two refused opens must leave the object usable and no lock of
    // their own.
    again.open();
}

// A folder path locked again after its folder's locks all went is resolved
// afresh: a link moved meanwhile leads the lock to the new folder's lock file.
TEST(Tables, ALinkMovedBetweenLocksLeadsToTheNewFolder) {
    fptest::TempDir dir;
    for (const char* d : {"a", "b"}) stdfs::create_directory(dir / d);
    const stdfs::path link = dir / "data";
    stdfs::create_directory_symlink(dir / "a", link);
    // Released at once, so that no lock of the folder remains when the link is moved.
    detail::TableLock(link, "T", detail::LockMode::Shared, true, "T").release();
    EXPECT_TRUE(stdfs::exists(dir / "a" / "tables.lock"));
    // Removes the link itself; folder "a" and its lock file stay.
    stdfs::remove(link);
    stdfs::create_directory_symlink(dir / "b", link);
    // The path is the same text as before. Were its earlier resolution remembered, the lock would
    // land in "a" and no lock file would appear in "b".
    detail::TableLock lock(link, "T", detail::LockMode::Shared, true, "T");
    EXPECT_TRUE(stdfs::exists(dir / "b" / "tables.lock"));
}

namespace {

// Another program of the suite: this test executable started again with
// FPDB_PROBE="<action>|<folder>", which does the action before main() and
// ends with 0 (done), 1 (refused by a lock) or 2 (another error).
int probeAction(const std::string& action, const std::string& folder) {
    // Has codes of its own so that a failure tells its step: 4 for no mount, 5 for a table that is
    // writable or lacks its single row, 6 for an edit that was accepted. The mount must come
    // before the first open.
    if (action == "romedium") {
        if (!mountReadOnly(folder)) return 4;
        try {
            Table t(folder, "LHC.DB");
            t.open();
            if (!t.readOnly() || t.recordCount() != 1) return 5;
            try {
                t.edit();
                return 6;
            } catch (const DbError&) {
            }
            t.close();
            t.setExclusive(true);  // nothing to hold on a read-only medium
            t.open();
            return 0;
        } catch (...) {
            return 2;
        }
    }
    try {
        // Opens no Table, so a refusal here comes from the structure change itself.
        if (action == "empty") {
            Database::openFolder(folder)->emptyTable("TAB_HS");
            return 0;
        }
        if (action == "query") {
            Query q(folder);
            q.setSql("select count(*) from TAB_HS");
            q.open();
            return 0;
        }
        Table t(folder, "TAB_HS.DB");
        // "exclusive" and "hold" both open exclusively; only "shared" does not.
        t.setExclusive(action != "shared");
        t.open();
        // _exit runs no destructors, so the table is never closed and the lock can go only with
        // the process.
        if (action == "hold") _exit(0);  // ends without closing
        return 0;
    } catch (const LockError&) {
        return 1;
    } catch (...) {
        return 2;
    }
}

// Its initializer runs before main(), so a started probe never reaches the tests. Without
// FPDB_PROBE it yields false and the program goes on as usual.
const bool probeRun = [] {
    if (const char* p = std::getenv("FPDB_PROBE")) {
        std::string s = p;
        // Splits at the first bar: "shared|/tmp/x" gives "shared" and "/tmp/x". A bar inside the
        // folder path does no harm.
        auto bar = s.find('|');
        _exit(probeAction(s.substr(0, bar), s.substr(bar + 1)));
    }
    return false;
}();

int otherProgram(const std::string& action, const std::string& folder) {
    // The link leads to the running executable whatever name or directory it was started with.
    std::string exe = stdfs::read_symlink("/proc/self/exe").string();
    pid_t pid = fork();
    if (pid == 0) {
        // Set in the child only, so the parent and the probes it starts later do not inherit it.
        setenv("FPDB_PROBE", (action + "|" + folder).c_str(), 1);
        // A fork alone would carry over the parent's memory with its open tables; exec starts
        // afresh, as a separate program would.
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; 3 is not used by probeAction.
        _exit(3);
    }
    int status = 0;
    // Waits for the probe to end, so the caller's locks are held during its whole run. A probe
    // killed by a signal gives -1, which matches no expected code.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Tables, ExclusiveOpenIsHonouredByOtherPrograms) {
    (void)probeRun;
    Folder f;
    f.db->createTable("TAB_HS", navrhDef());
    std::string folder = f.path();
    {
        // Stays open during all four probes, each of which must be refused by a lock (1) and not
        // fail for another reason (2).
        Table excl(folder, "TAB_HS.DB");
        excl.setExclusive(true);
        excl.open();
        EXPECT_EQ(otherProgram("shared", folder), 1);
        EXPECT_EQ(otherProgram("exclusive", folder), 1);
        EXPECT_EQ(otherProgram("empty", folder), 1);  // structure changes wait too
        EXPECT_EQ(otherProgram("query", folder), 1);  // and so does SQL
    }
    {
        Table shared(folder, "TAB_HS.DB");
        shared.open();
        // A shared holder refuses only what needs the table alone; another shared open and a query
        // get through.
        EXPECT_EQ(otherProgram("exclusive", folder), 1);
        EXPECT_EQ(otherProgram("empty", folder), 1);
        EXPECT_EQ(otherProgram("shared", folder), 0);
        EXPECT_EQ(otherProgram("query", folder), 0);
    }
    // Both tables above went out of scope with their blocks, so nothing stands in the way of an
    // exclusive open.
    EXPECT_EQ(otherProgram("exclusive", folder), 0);
    // A holder that ends without closing leaves no lock behind.
    EXPECT_EQ(otherProgram("hold", folder), 0);
    Table t(folder, "TAB_HS.DB");
    // Exclusive is the strictest check, since a leftover lock of either kind would refuse it.
    t.setExclusive(true);
    EXPECT_NO_THROW(t.open());
}

TEST(Tables, EveryPostIsOnDiskWhenItReturns) {
    Folder f;
    f.db->createTable("LHC", navrhDef());
    Table t(f.path(), "LHC.DB");
    t.open();
    addRows(t, {{1, 10, 1, "SM"}});
    // Another connection (another program) sees the row at once.
    sqlite3* other = nullptr;
    // The table is still open here. SQLite shows another connection only committed data, so a row
    // waiting in an open transaction would give a count of 0.
    ASSERT_EQ(sqlite3_open_v2((f.dir / "tables.sqlite").c_str(), &other, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(other, "SELECT count(*) FROM LHC", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close(other);
    // Rollback journal, not WAL.
    EXPECT_FALSE(stdfs::exists(f.dir / "tables.sqlite-wal"));
}
