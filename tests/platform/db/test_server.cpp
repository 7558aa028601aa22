// Sessions to the plan database server, against the throwaway PostgreSQL
// cluster that scripts/test starts (FP_PG_CONNINFO, FP_PG_USER, FP_PG_PASSWORD).
#include <unistd.h>

#include <cstdlib>

#include "helpers.h"
#include "platform/db/server.h"
#include "platform/fs/settings.h"

using namespace dbtest;

namespace {

struct Login {
    std::string conninfo, user, password;
};

// An unset FP_PG_CONNINFO is the one case that yields nullopt. User and password fall back to
// empty text, because building a std::string from the null that getenv() returns is undefined.
std::optional<Login> serverLogin() {
    const char* c = std::getenv("FP_PG_CONNINFO");
    if (!c) return std::nullopt;
    const char* u = std::getenv("FP_PG_USER");
    const char* p = std::getenv("FP_PG_PASSWORD");
    return Login{c, u ? u : "", p ? p : ""};
}

class Server : public ::testing::Test {
protected:
    // GTEST_SKIP returns from here with session unconnected, and the test body is not run.
    // TearDown() still is, which is why it asks connected() first.
    void SetUp() override {
        auto l = serverLogin();
        if (!l) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
        login = *l;
        // Has to be in place before the session uses the alias. Stored in capitals and asked for
        // in small letters, it is found whatever the case.
        platform::SuiteSettings::current().aliases["LHP_TEST"] = "postgresql://" + login.conninfo;
        session.setAlias("lhp_test");
        session.connect(login.user, login.password);
        // Each test process has tables of its own (ctest runs tests side by side).
        table = "porost_" + std::to_string(getpid());
        exec("CREATE TABLE " + table +
             " (LHC_KOD INTEGER, ODD INTEGER, DIL VARCHAR(2), PLOCHA NUMERIC(10,2), "
             "LHP_OD DATE, POZNAMKA VARCHAR(80))");
        // PostgreSQL creates tables inside the transaction, so without this commit a test's
        // rollback() would remove the table as well, and other sessions could not see it.
        session.commit();
    }
    void TearDown() override {
        if (!session.connected()) return;
        // Ends whatever the test left open, so that uncommitted rows or a failed statement cannot
        // get in the way of the DROP.
        session.rollback();
        exec("DROP TABLE IF EXISTS " + table);
        session.commit();
    }
    // Returns the number of rows the statement touched and leaves the commit to the caller. Only
    // values can be bound, so callers join the table name into the text.
    std::int64_t exec(const std::string& sql, std::vector<std::pair<std::string, Value>> params = {}) {
        ServerQuery q(session);
        q.setSql(sql);
        for (auto& [n, v] : params) q.setParam(n, v);
        return q.execSql();
    }
    std::int64_t count() {
        ServerQuery q(session);
        q.setSql("select count(*) as pocet from " + table);
        q.open();
        return q.field("POCET").asInteger();
    }
    void insert(int odd, const std::string& note) {
        exec("insert into " + table + " (LHC_KOD, ODD, DIL, PLOCHA, LHP_OD, POZNAMKA) "
             "values (:kod, :odd, :dil, :plocha, :od, :pozn)",
             {{"kod", 123456}, {"odd", odd}, {"dil", "a"}, {"plocha", 12.5},
              {"od", "2024-01-01"}, {"pozn", note}});
    }

    Login login;
    ServerSession session;
    std::string table;
};

}  // namespace

TEST_F(Server, CommitAndRollback) {
    insert(1, "první");
    session.commit();
    insert(2, "druhý");
    EXPECT_EQ(count(), 2);
    session.rollback();
    EXPECT_EQ(count(), 1);

    // Another session sees only what was committed.
    ServerSession other;
    other.setConnectionString(login.conninfo);
    other.connect(login.user, login.password);
    insert(3, "třetí");
    ServerQuery q(other);
    q.setSql("select ODD from " + table);
    q.open();
    EXPECT_EQ(column(q, "odd"), (std::vector<std::string>{"1"}));
    session.commit();
    // Rows 1 and 3 are there now. The second open() sees the new commit, so the earlier select
    // must not have left other in a transaction with a fixed snapshot.
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
}

TEST_F(Server, BoundParametersAndTypedFields) {
    // Spliced into the SQL, the apostrophe would end the literal and "--" would comment out the
    // rest; bound, the text comes back unchanged.
    insert(7, "O'Brien's \"stand\"; --");
    ServerQuery q(session);
    q.setSql("select * from " + table + " where POZNAMKA = :pozn and ODD = :odd");
    q.setParam("pozn", "O'Brien's \"stand\"; --");
    q.setParam("odd", 7);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("POZNAMKA").asString(), "O'Brien's \"stand\"; --");
    EXPECT_EQ(q.field("LHC_KOD").type(), FieldType::Integer);
    EXPECT_EQ(q.field("LHC_KOD").asInteger(), 123456);
    EXPECT_DOUBLE_EQ(q.field("PLOCHA").asFloat(), 12.5);
    EXPECT_EQ(q.field("LHP_OD").type(), FieldType::Date);
    EXPECT_EQ(q.field("LHP_OD").asString(), "1.1.2024");
    EXPECT_EQ(exec("update " + table + " set DIL = :dil where ODD = :odd", {{"dil", "b"}, {"odd", 7}}), 1);
    EXPECT_EQ(exec("delete from " + table + " where ODD = :odd", {{"odd", 7}}), 1);
    EXPECT_EQ(count(), 0);
}

TEST_F(Server, AnEmptyResultStillHasItsFields) {
    ServerQuery q(session);
    q.setSql("select ODD, POZNAMKA from " + table + " where ODD = :odd");
    q.setParam("odd", 99);
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    // PostgreSQL folds unquoted names to small letters. field("ODD") still finds its column, and
    // with no row it is null instead of an error.
    EXPECT_EQ(q.fieldNames(), (std::vector<std::string>{"odd", "poznamka"}));
    EXPECT_TRUE(q.field("ODD").isNull());
    EXPECT_EQ(q.field("POZNAMKA").asString(), "");
}

TEST_F(Server, AFailingStatementKeepsTheWorkBeforeIt) {
    insert(1, "před chybou");
    try {
        exec("insert into neni_tabulka values (1)");
        FAIL() << "no error";
    } catch (const ServerError& e) {
        EXPECT_NE(std::string(e.what()).find("neni_tabulka"), std::string::npos) << e.what();
    }
    // After an error PostgreSQL refuses further statements until a rollback, which would also lose
    // row 1. For both rows to survive, the session has to confine the failure to its own
    // statement.
    insert(2, "po chybě");
    session.commit();
    EXPECT_EQ(count(), 2);
}

TEST_F(Server, WrongPasswordGivesTheServersMessage) {
    ServerSession other;
    other.setConnectionString("postgresql://" + login.conninfo);
    std::string wrong = "spatne-heslo-" + std::to_string(getpid());
    try {
        other.connect(login.user, wrong);
        FAIL() << "connected with a wrong password";
    } catch (const ServerError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("password authentication failed"), std::string::npos) << m;
        EXPECT_EQ(m.find(wrong), std::string::npos) << m;
        EXPECT_EQ(m.find(login.password), std::string::npos);
    }
    EXPECT_FALSE(other.connected());
    ServerSession unknown;
    // User and password are right here, so the alias is what has to fail; the error comes from
    // connect(), not from setAlias().
    unknown.setAlias("NENI_ALIAS");
    EXPECT_THROW(unknown.connect(login.user, login.password), ServerError);
}
