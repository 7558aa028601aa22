// The customer-schema look-ups: the statements and their bound values (with a
// fake in place of the server), and the look-ups themselves against the
// throwaway PostgreSQL cluster that scripts/test starts (FP_PG_CONNINFO,
// FP_PG_USER, FP_PG_PASSWORD).
#include "forest/base/LesCisVamKPV.h"

#include <unistd.h>

#include <cstdlib>
#include <map>

#include "forest/base/LesCisVam.h"
#include "platform/db/server.h"
#include "platform/fs/settings.h"

#include <gtest/gtest.h>

using namespace forest;
namespace db = platform::db;

namespace {

// Answers from a map of (table, bound values) instead of a server.
class TCiselnikyKPVZkouska : public TCiselnikyKPV {
public:
    // One recorded query: the statement, its bound values in order and the column asked for.
    struct Dotaz {
        std::string sql;
        Parametry parametry;
        std::string sloupec;
    };
    std::vector<Dotaz> dotazy;
    std::map<std::string, std::string> odpovedi;  // "<column>|<values joined by |>"

protected:
    // Records the query first, so misses are kept too, then joins the column and the bound values
    // into a key: JMENO with 41 and 7 gives "JMENO|41|7". Parameter names and the statement are
    // not part of the key. No entry means no row.
    std::optional<std::string> PrvniHodnota(const std::string& sql, const Parametry& parametry,
                                            std::string_view sloupec) override {
        dotazy.push_back({sql, parametry, std::string(sloupec)});
        std::string klic(sloupec);
        for (const auto& [jmeno, hodnota] : parametry) klic += "|" + hodnota;
        if (auto it = odpovedi.find(klic); it != odpovedi.end()) return it->second;
        return std::nullopt;
    }
};

}  // namespace

TEST(CiselnikyKPV, LookUpsBindTheirValuesAndAnswerTheCodeWhenThereIsNoRow) {
    TCiselnikyKPVZkouska k;
    k.VLHC_ID = "41";
    k.odpovedi["JMENO|41|7"] = "Ing. Novák";
    k.odpovedi["MAJ_NAZ|41|2005|1"] = "Obec Lhota";
    // Values stand in the order they are bound: code 12, unit 41, level 2. The call below takes
    // the level first and the code second.
    k.odpovedi["POPIS|12|41|2"] = "polesí Horní";
    // Cadastral units are not tied to a forest unit, so this key lacks the 41.
    k.odpovedi["POPIS|600016"] = "Adamov";

    EXPECT_EQ(k.JmenoOLH("7"), "Ing. Novák");
    EXPECT_EQ(k.NazevMajetku("2005", "1"), "Obec Lhota");
    EXPECT_EQ(k.PopisOrgUrovne("2", "12"), "polesí Horní");
    EXPECT_EQ(k.NazevKatastru("600016"), "Adamov");

    // Without a row the code itself comes back between hyphens, so the reader still sees which
    // code had no name.
    EXPECT_EQ(k.JmenoOLH("8"), "-8-");
    EXPECT_EQ(k.NazevMajetku("2006", "1"), "-2006-");
    EXPECT_EQ(k.PopisOrgUrovne("1", "12"), "-12-");
    EXPECT_EQ(k.NazevKatastru("x' OR '1'='1"), "-x' OR '1'='1-");

    // The values never enter the statements.
    ASSERT_EQ(k.dotazy.size(), 8u);
    EXPECT_EQ(k.dotazy[0].sql, "SELECT * FROM C_054 WHERE LHC_ID = :lhc_id AND KOD = :kod");
    EXPECT_EQ(k.dotazy[1].sql,
              "SELECT * FROM C_MAJ WHERE LHC_ID = :lhc_id AND MAJ_KOD = :maj_kod AND MAJ_DRUH = :maj_druh");
    EXPECT_EQ(k.dotazy[2].sql, "SELECT * FROM C_ORG_UR WHERE KOD = :kod AND LHC_ID = :lhc_id AND PORADI = :poradi");
    EXPECT_EQ(k.dotazy[3].sql, "SELECT * FROM C_KU WHERE KOD = :kod");
    EXPECT_EQ(k.dotazy[7].parametry, (std::vector<std::pair<std::string, std::string>>{{"kod", "x' OR '1'='1"}}));
}

TEST(CiselnikyKPV, TheContainerKeepsTheLookUpsItIsGiven) {
    TCiselVamir c;
    EXPECT_EQ(c.CiselnikyKPV(), nullptr);
    TCiselnikyKPVZkouska k;
    c.PripojCiselnikyKPV(&k);
    EXPECT_EQ(c.CiselnikyKPV(), &k);
    // The container only stores the pointer and does not own the look-ups, which live on the stack
    // here. Null detaches them.
    c.PripojCiselnikyKPV(nullptr);
    EXPECT_EQ(c.CiselnikyKPV(), nullptr);
}

TEST(CiselnikyKPV, WithoutASessionTheLookUpRaisesADatabaseError) {
    TCiselnikyKPV k;
    // A missing session must not look like a missing row, which would give "-7-".
    EXPECT_THROW(k.JmenoOLH("7"), db::DbError);
}

namespace {

class CiselnikyKPVServer : public testing::Test {
protected:
    void SetUp() override {
        const char* c = std::getenv("FP_PG_CONNINFO");
        // The skip leaves SetUp before anything is connected. TearDown still runs afterwards,
        // which is why it first asks whether the session is connected.
        if (!c) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
        const char* u = std::getenv("FP_PG_USER");
        const char* p = std::getenv("FP_PG_PASSWORD");
        // The session finds its server through this alias, so the entry must exist before connect.
        platform::SuiteSettings::current().aliases["KPV_ZKOUSKA"] = std::string("postgresql://") + c;
        session_.setAlias("KPV_ZKOUSKA");
        session_.connect(u ? u : "", p ? p : "");
        // A schema of this process's own (ctest runs tests side by side).
        schema_ = "kpv_" + std::to_string(getpid());
        exec("CREATE SCHEMA " + schema_);
        // The look-ups name their tables without a schema, and this setting directs those names to
        // the schema just created.
        exec("SET search_path TO " + schema_);
        exec("CREATE TABLE C_054 (LHC_ID INTEGER, KOD VARCHAR(10), JMENO VARCHAR(40))");
        exec("CREATE TABLE C_MAJ (LHC_ID INTEGER, MAJ_KOD INTEGER, MAJ_DRUH INTEGER, MAJ_NAZ VARCHAR(80))");
        exec("CREATE TABLE C_ORG_UR (LHC_ID INTEGER, KOD VARCHAR(10), PORADI INTEGER, POPIS VARCHAR(80))");
        exec("CREATE TABLE C_KU (KOD INTEGER, POPIS VARCHAR(80))");
        // Each table but C_KU has a second row differing in one key column only, so a look-up that
        // ignored that column could return the wrong text.
        exec("INSERT INTO C_054 VALUES (41, '7', 'Ing. Novák'), (42, '7', 'jiný celek')");
        exec("INSERT INTO C_MAJ VALUES (41, 2005, 1, 'Obec Lhota'), (41, 2005, 2, 'jiný druh')");
        exec("INSERT INTO C_ORG_UR VALUES (41, '12', 1, 'lesní správa'), (41, '12', 2, 'polesí Horní')");
        exec("INSERT INTO C_KU VALUES (600016, 'Adamov')");
        // The tables are committed so that a later rollback cannot remove them.
        session_.commit();
    }
    void TearDown() override {
        if (!session_.connected()) return;
        // After a failed statement PostgreSQL refuses further commands in the transaction. The
        // rollback ends it, so that the schema can still be dropped.
        session_.rollback();
        exec("SET client_min_messages TO WARNING");
        exec("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
        session_.commit();
    }
    void exec(const std::string& sql) {
        db::ServerQuery q(session_);
        q.setSql(sql);
        q.execSql();
    }

    db::ServerSession session_;
    std::string schema_;
};

}  // namespace

TEST_F(CiselnikyKPVServer, LookUpsOfTheCustomerSchema) {
    TCiselnikyKPV k(&session_);
    k.VLHC_ID = "41";
    EXPECT_EQ(k.JmenoOLH("7"), "Ing. Novák");
    EXPECT_EQ(k.NazevMajetku("2005", "1"), "Obec Lhota");
    EXPECT_EQ(k.PopisOrgUrovne("2", "12"), "polesí Horní");
    EXPECT_EQ(k.NazevKatastru("600016"), "Adamov");
    // KOD is a text column here, so the odd value is simply compared, matches nothing and comes
    // back between hyphens.
    EXPECT_EQ(k.JmenoOLH("7' OR '1'='1"), "-7' OR '1'='1-");
    EXPECT_EQ(k.NazevMajetku("2005", "3"), "-2005-");
    // KOD of C_KU is an integer, so text that is no number raises an error instead of counting as
    // a missing row. This check stands last because it leaves the transaction failed.
    EXPECT_THROW(k.NazevKatastru("není číslo"), db::DbError);
}
