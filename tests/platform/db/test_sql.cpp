// Local SQL over the tables of one or several folders and over dBase files.
#include "helpers.h"
#include "platform/db/dbf.h"
#include "platform/db/query.h"

using namespace dbtest;
namespace stdfs = std::filesystem;

namespace {

// A small generation-98-like data set: units, compartments and storeys.
struct DataSet : Folder {
    // VAZBA holds the ID of the row one level up: ODDELENI points to LHC, ETAZ to ODDELENI. So
    // compartment 7 owns storeys of 1.5 and 2.25, compartment 8 one of 4 and compartment 9 one of
    // 0.5; the values expected below follow from these.
    DataSet() {
        db->runSchema(
            "CREATE TABLE LHC (ID FLOAT, LHC_KOD INTEGER, LHC_NAZ CHAR(40), PRIMARY KEY (ID));"
            "CREATE TABLE ODDELENI (ID FLOAT, VAZBA FLOAT, ODD INTEGER, PRIMARY KEY (ID));"
            "CREATE TABLE ETAZ (ID FLOAT, VAZBA FLOAT, ETAZ CHAR(3), EKOL_HOD CHAR(3), "
            "  PLOCHA FLOAT, PRIMARY KEY (ID));");
        Table lhc(path(), "LHC.DB"), odd(path(), "ODDELENI.DB"), etaz(path(), "ETAZ.DB");
        lhc.open();
        odd.open();
        etaz.open();
        addRows(lhc, {{1, 123456, "Horní Les"}});
        addRows(odd, {{1, 1, 7}, {2, 1, 8}, {3, 1, 9}});
        addRows(etaz, {{1, 1, "11", "A", 1.5}, {2, 1, "12", "B", 2.25}, {3, 2, "11", "A", 4},
                       {4, 3, "11", "C", 0.5}});
    }
};

}  // namespace

TEST(LocalSql, SelectWithJoinsGroupsAndParameters) {
    DataSet d;
    Query q(d.path());
    // The bound of 0.75 drops the storey of 0.5 and compartment 9 with it. Compartment 7 sums 1.5
    // + 2.25 = 3.75 over two rows, 8 has 4 over one, and DESC puts 8 first.
    q.setSql(
        "SELECT o.ODD, SUM(e.PLOCHA) AS PLOCHA, COUNT(*) AS POCET\n"
        "FROM ODDELENI o JOIN \"ETAZ.DB\" e ON e.VAZBA = o.ID\n"
        "WHERE o.VAZBA = :lhc AND e.PLOCHA > :min\n"
        "GROUP BY o.ODD ORDER BY o.ODD DESC;");
    // Parameter names match whatever the case, and the leading colon may be given or left out.
    q.setParam("LHC", 1);
    q.setParam(":min", 0.75);
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(column(q, "ODD"), (std::vector<std::string>{"8", "7"}));
    EXPECT_EQ(column(q, "PLOCHA"), (std::vector<std::string>{"4", "3,75"}));
    EXPECT_EQ(column(q, "pocet"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(q.field("ODD").type(), FieldType::Integer);

    q.setSql("select distinct ETAZ from etaz order by ETAZ");
    q.open();
    EXPECT_EQ(column(q, "ETAZ"), (std::vector<std::string>{"11", "12"}));

    q.setSql("select * from etaz where ETAZ = ?");
    q.setParams({"12"});
    q.open();
    EXPECT_EQ(column(q, "ID"), (std::vector<std::string>{"2"}));
}

TEST(LocalSql, UpdateAndAlterTableNamedByPath) {
    DataSet d;
    std::string etaz = "'" + (d.dir / "etaz.db").string() + "'";
    Query q;  // no database: the tables are named by path
    q.setSql("ALTER TABLE " + etaz + "\nADD STR_VRS CHAR(3), ADD STR_VRS_BR INTEGER");
    q.execSql();
    q.setSql("UPDATE " + etaz + "\nset STR_VRS=EKOL_HOD");
    EXPECT_EQ(q.execSql(), 4);
    q.setSql("update ETAZ set PLOCHA = PLOCHA * :k where ETAZ = :e");
    // The bare name ETAZ needs a database; setting it after setSql() is early enough, as the
    // statement runs at execSql().
    q.setDatabaseName(d.path());
    q.setParam("k", 2);
    q.setParam("e", "11");
    // Three storeys are coded 11: their 1.5, 4 and 0.5 become 3, 8 and 1, while the 2.25 of storey
    // 12 stays.
    EXPECT_EQ(q.execSql(), 3);

    Table t(d.path(), "ETAZ.DB");
    t.open();
    EXPECT_EQ(column(t, "STR_VRS"), (std::vector<std::string>{"A", "B", "A", "C"}));
    EXPECT_EQ(column(t, "PLOCHA"), (std::vector<std::string>{"3", "2,25", "8", "1"}));

    // The widening of a column through a temporary one keeps the values.
    for (const char* s : {"ALTER TABLE ETAZ ADD EKOL_HOD_pom CHAR(70)",
                          "UPDATE ETAZ SET EKOL_HOD_pom = EKOL_HOD", "ALTER TABLE ETAZ DROP EKOL_HOD",
                          "ALTER TABLE ETAZ ADD EKOL_HOD CHAR(70)",
                          "UPDATE ETAZ SET EKOL_HOD = EKOL_HOD_pom",
                          "ALTER TABLE ETAZ DROP EKOL_HOD_pom"}) {
        // The order counts: the values wait in EKOL_HOD_pom while the three-character column is
        // dropped and made anew with 70, and the temporary column goes only after they are copied
        // back.
        q.setSql(s);
        q.execSql();
    }
    // t was opened before the column changed, so refresh() has to reload the structure as well as
    // the rows.
    t.refresh();
    EXPECT_EQ(t.field("EKOL_HOD").size(), 70);
    EXPECT_EQ(column(t, "EKOL_HOD"), (std::vector<std::string>{"A", "B", "A", "C"}));
}

TEST(LocalSql, TablesOfTwoFolders) {
    DataSet source;
    Folder target;
    target.db->runSchema("CREATE TABLE ODDELENI (ID FLOAT, VAZBA FLOAT, ODD INTEGER);");
    Table t(target.path(), "ODDELENI.DB");
    t.open();
    addRows(t, {{10, 1, 8}, {11, 1, 20}});

    Query q(target.path());
    // Both folders have an ODDELENI; the bare name means the one in target, the path the one in
    // source. Target has compartments 8 and 20, source 7, 8 and 9, so IN leaves 8 alone.
    q.setSql("SELECT o.ODD, l.LHC_NAZ FROM ODDELENI o, '" + (source.dir / "LHC.DB").string() +
             "' l WHERE o.VAZBA = l.ID AND o.ODD IN (SELECT ODD FROM '" +
             (source.dir / "ODDELENI.DB").string() + "') ORDER BY o.ODD");
    q.open();
    EXPECT_EQ(column(q, "ODD"), (std::vector<std::string>{"8"}));
    EXPECT_EQ(q.field("LHC_NAZ").asString(), "Horní Les");

    // Copying rows from the other folder.
    q.setSql("INSERT INTO ODDELENI SELECT ID + 100, VAZBA, ODD FROM '" +
             (source.dir / "oddeleni.db").string() + "'");
    // Source rows 1 to 3 arrive as 101 to 103 beside the existing 10 and 11, which makes five.
    EXPECT_EQ(q.execSql(), 3);
    t.refresh();
    EXPECT_EQ(t.recordCount(), 5);
}

// A query given its open Database runs there until another database is named.
TEST(LocalSql, AGivenDatabaseServesUntilAnotherIsNamed) {
    Folder a, b;
    // The same table in both folders, with 1 in one and 2 in the other: the number read tells
    // which database answered.
    for (Folder* f : {&a, &b}) f->db->runSchema("CREATE TABLE T (N INTEGER);");
    a.db->runSchema("INSERT INTO T VALUES (1);");
    b.db->runSchema("INSERT INTO T VALUES (2);");
    Query q;
    q.setDatabaseName(a.path());
    q.setDatabase(a.db);
    q.setSql("SELECT N FROM T");
    q.open();
    EXPECT_EQ(column(q, "N"), (std::vector<std::string>{"1"}));
    // Naming the same folder again still reads from a; the switch comes with b.path() below, where
    // the SQL kept from before runs against b.
    q.setDatabaseName(a.path());
    q.open();
    EXPECT_EQ(column(q, "N"), (std::vector<std::string>{"1"}));
    q.setDatabaseName(b.path());
    q.open();
    EXPECT_EQ(column(q, "N"), (std::vector<std::string>{"2"}));
}

TEST(LocalSql, OtherFolderNamedWithUriCharacters) {
    Folder main;
    main.db->runSchema("CREATE TABLE ODDELENI (ID FLOAT, ODD INTEGER);");
    fptest::TempDir dir;
    // In a URI "%" starts an escape, "?" the query and "#" the fragment, so this name works only
    // if it is escaped or not treated as a URI.
    const stdfs::path other = dir / "Plán 100% #2?x=1";
    stdfs::create_directory(other);
    Database::openFolder(other)->runSchema("CREATE TABLE LHC (ID FLOAT, LHC_NAZ CHAR(40));");
    Table t(other.string(), "LHC.DB");
    t.open();
    addRows(t, {{1, "Horní Les"}});
    t.close();

    Query q(main.path());
    q.setSql("SELECT LHC_NAZ FROM '" + (other / "LHC.DB").string() + "'");
    q.open();
    EXPECT_EQ(column(q, "LHC_NAZ"), (std::vector<std::string>{"Horní Les"}));
    // Nothing was made at a path cut short at "?" or "#".
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir.path()), stdfs::directory_iterator()), 1);
}

TEST(LocalSql, SelectOverADbaseFile) {
    DataSet d;
    auto file = d.dir / "P0110.dbf";
    FieldDef plocha = F("PLOCHA", FieldType::Float, 12);
    plocha.decimals = 4;
    DbfFile::create(file.string(), {F("ODDELENI", FieldType::Integer, 4), F("DILEC", FieldType::Alpha, 2),
                                    F("POROST", FieldType::Alpha, 2), F("SKUPINA", FieldType::Alpha, 20),
                                    plocha, F("CISLO", FieldType::Integer, 8)});
    {
        DbfFile dbf;
        dbf.open(file.string(), false);
        std::vector<std::vector<Value>> rows = {{7, "b", "1", "1a", 2.5, 1},
                                                {7, "a", "2", "žlutá", 1.25, 2},
                                                {8, "a", "1", "1a", 3.0, 3}};
        for (auto& r : rows) {
            dbf.append();
            for (std::size_t i = 0; i < r.size(); ++i) dbf.field(static_cast<int>(i)).setValue(r[i]);
            dbf.post();
        }
    }
    Query q;
    // As the GIS table reader writes it: the path in apostrophes, in another case.
    q.addLine("Select * from ");
    q.addLine("'" + (d.dir / "p0110.DBF").string() + "'");
    q.addLine("where (ODDELENI=7)");
    q.addLine("ORDER BY DILEC,POROST,SKUPINA ;");
    q.open();
    // WHERE drops the row of compartment 8. DILEC sorts first, so the row with "a" comes before
    // the one with "b" whatever their SKUPINA.
    EXPECT_EQ(column(q, "SKUPINA"), (std::vector<std::string>{"žlutá", "1a"}));
    EXPECT_TRUE(q.hasField("PLOCHA") && q.hasField("CISLO"));
    q.first();
    EXPECT_DOUBLE_EQ(q.field("PLOCHA").asFloat(), 1.25);

    // Joined with a local table.
    Query j(d.path());
    // The two rows of compartment 7 fold into one under DISTINCT; 7 matches ID 1 and 8 matches ID
    // 2.
    j.setSql("select distinct p.ODDELENI, o.ID from '" + file.string() +
             "' p join ODDELENI o on o.ODD = p.ODDELENI order by 1");
    j.open();
    EXPECT_EQ(column(j, "ID"), (std::vector<std::string>{"1", "2"}));

    // An UPDATE on a dBase file is refused with an error; changes to such a file go through
    // DbfFile.
    q.setSql("UPDATE '" + file.string() + "' SET PLOCHA = 0");
    EXPECT_THROW(q.execSql(), DbError);
}

TEST(LocalSql, ValuesAreBoundNeverSpliced) {
    DataSet d;
    Query q(d.path());
    q.setSql("UPDATE LHC SET LHC_NAZ = :naz");
    q.setParam("naz", "O'Brien\"; DROP TABLE LHC; --");
    EXPECT_EQ(q.execSql(), 1);
    q.setSql("SELECT LHC_NAZ FROM LHC WHERE LHC_NAZ = :naz");
    // The value of naz outlives setSql(), so the second statement needs no setParam() of its own.
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("LHC_NAZ").asString(), "O'Brien\"; DROP TABLE LHC; --");
    EXPECT_TRUE(d.db->tableExists("LHC"));

    // A table whose name needs quoting.
    d.db->runSchema("CREATE TABLE \"2001ku3q852\" (KOD INTEGER)");
    // A name starting with a digit has to be quoted; inside the quotes the ".DB" is still taken
    // off to find the table.
    q.setSql("insert into \"2001ku3q852.DB\" values (1)");
    EXPECT_EQ(q.execSql(), 1);
}

TEST(LocalSql, ErrorsNameWhatIsWrong) {
    DataSet d;
    Query q(d.path());
    // "no error" contains none of the words searched for, so a statement that succeeds by mistake
    // fails its check.
    auto error = [&](const std::string& sql) {
        q.setSql(sql);
        try {
            q.open();
        } catch (const DbError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(error("select * from NENI").find("NENI"), std::string::npos);
    EXPECT_NE(error("select NENI from LHC").find("NENI"), std::string::npos);
    // A parameter that was not set is an error, not a null that would quietly match nothing.
    EXPECT_NE(error("select * from LHC where ID = :chybi").find("chybi"), std::string::npos);
    EXPECT_NE(error("select * from '/neni/slozka/X.DB'").find("neexistuje"), std::string::npos);
    q.setSql("ALTER TABLE LHC ADD X NEZNAMY, DROP NENI");
    EXPECT_THROW(q.execSql(), DbError);
    EXPECT_EQ(d.db->tableDef("LHC").field("X"), nullptr);  // all or nothing
    // ID 1 is already in the data set, and the primary key refuses a second one.
    q.setSql("INSERT INTO ODDELENI VALUES (1, 1, 1)");
    EXPECT_THROW(q.execSql(), KeyViolation);
}
