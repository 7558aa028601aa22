// The login to the plan database server, the log of failed statements, the
// small dialogs and the customer-schema form, against the throwaway
// PostgreSQL cluster of scripts/test.
#include <gtest/gtest.h>

#include <sstream>

#include "forest/db/PrikazOra.h"
#include "forest/db/SpOraKPV.h"
#include "forest/db/UVybBase.h"
#include "framework/E_props.h"
#include "platform/ui/scripted.h"
#include "tests/forest/db/viz_server.h"
#include "tests/support/support.h"

namespace {

using namespace forest;
namespace ui = platform::ui;

// Each test runs against its own server object, a scripted dialog backend and an error log in a
// temporary directory. A test queues its answers first, calls the code that opens dialogs, then
// reads what was shown by index, so an added or dropped dialog shifts the indexes it checks.
class PrihlaseniOraTest : public testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<fptest::VizServer>();
        // The skip leaves SetUp before scripted_ is set. TearDown still runs after a skip and
        // takes the null pointer as the sign that nothing was installed and nothing needs undoing.
        if (!server_->dostupny()) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
        scripted_ = ui::installScripted();
        scripted_->setEcho(&echo_);
        NastavCestuChybyORA(dir_ / "ChybyORA.TXT");
    }
    void TearDown() override {
        if (!scripted_) return;
        // Runs while the backend is still installed, with everything the dialogs echoed during the
        // test, so a test that logs in by typing the password is covered without a check of its
        // own.
        fptest::ocekavejSkryteHeslo(*scripted_, echo_.str(), server_->heslo());
        // The log path and the backend are set through free functions, not through the fixture, so
        // they would outlive it and reach the next test if they were not reset here.
        NastavCestuChybyORA({});
        ui::installBackend(nullptr);
    }
    // Answers the login dialog.
    void prihlas(const std::string& uzivatel, const std::string& heslo, const std::string& alias) {
        // The answers form a queue, so they must stand in the order in which the dialog asks: user
        // name, password, alias.
        scripted_->answer(uzivatel);
        scripted_->answer(heslo);
        scripted_->answer(alias);
    }

    std::unique_ptr<fptest::VizServer> server_;
    std::shared_ptr<ui::ScriptedBackend> scripted_;
    std::ostringstream echo_;
    fptest::TempDir dir_;
};

TEST_F(PrihlaseniOraTest, LoginAsksUntilItConnectsOrIsCancelled) {
    TDatabazeOra db;
    // Storno at once: not connected, nothing else shown.
    scripted_->answer("<cancel>");
    EXPECT_FALSE(PripojDatabazi(db, "LHP", "LHP"));
    EXPECT_FALSE(db.Pripojena());
    ASSERT_EQ(scripted_->shown().size(), 1u);
    EXPECT_EQ(scripted_->shown()[0].title, kTitulekVybBase);
    EXPECT_EQ(scripted_->shown()[0].text, "USER NAME :");
    scripted_->clearShown();

    // A wrong password: the server's error, the message, the dialog again
    // offering what was typed; the right one connects.
    prihlas("<default>", "spatne-heslo", fptest::VizServer::kAlias);
    // "<default>" accepts what the dialog offers. In the first round that is the user name passed
    // by the caller, here the alias typed in the failed round.
    prihlas(server_->uzivatel(), server_->heslo(), "<default>");
    EXPECT_TRUE(PripojDatabazi(db, server_->uzivatel(), "LHP"));
    EXPECT_TRUE(db.Pripojena());
    const auto& s = scripted_->shown();
    // Three prompts (0 to 2), the server's error (3), the message (4) and three prompts again (5
    // to 7).
    ASSERT_EQ(s.size(), 8u);
    // The password prompt is recorded as stars, not as the text typed.
    EXPECT_EQ(s[1].answer, "***");
    EXPECT_EQ(s[3].kind, ui::Kind::Error);
    EXPECT_EQ(s[4].text, kDatabaziNelzePripojit);
    EXPECT_EQ(s[5].answer, server_->uzivatel());
    EXPECT_EQ(s[7].answer, fptest::VizServer::kAlias);  // the alias typed before is offered
    EXPECT_EQ(db.Alias(), fptest::VizServer::kAlias);

    // Connected: true at once, no dialog.
    scripted_->clearShown();
    EXPECT_TRUE(PripojDatabazi(db, "LHP", "LHP"));
    EXPECT_TRUE(scripted_->shown().empty());
}

TEST_F(PrihlaseniOraTest, CustomerSchemaLogsInWithTheSettings) {
    TFOraKPV kpv;
    EXPECT_TRUE(kpv.PripojDatabazi());
    EXPECT_TRUE(scripted_->shown().empty());

    server_->sql("INSERT INTO C_054 VALUES (41, '7', 'Ing. Novák')");
    ASSERT_TRUE(SetPropByName(kpv, "VLHC_ID", "41"));
    // The name is found by the code '7' within the unit set through VLHC_ID. A code without a row
    // comes back between hyphens instead of raising an error.
    EXPECT_EQ(kpv.JmenoOLH("7"), "Ing. Novák");
    EXPECT_EQ(kpv.JmenoOLH("8"), "-8-");
    EXPECT_EQ(kpv.NazevKatastru("600016"), "-600016-");

    // A wrong configured password: the error, the message, then the dialog.
    platform::SuiteSettings::current().login.customerPassword = "spatne";
    // A new object is needed, because kpv is already connected and would not try the changed
    // password.
    TFOraKPV druhy;
    scripted_->answer("<cancel>");
    EXPECT_FALSE(druhy.PripojDatabazi());
    const auto& s = scripted_->shown();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].kind, ui::Kind::Error);
    EXPECT_EQ(s[1].text, kDatabaziNelzePripojit);
    EXPECT_EQ(s[2].title, kTitulekVybBase);
}

TEST_F(PrihlaseniOraTest, FailedStatementsAreLoggedAndAnswerFalse) {
    TDatabazeOra db;
    db.NastavPrihlaseni(fptest::VizServer::kAlias, server_->uzivatel(), server_->heslo());
    db.Pripoj();
    platform::db::ServerQuery q(db.Sezeni());
    q.addLine("INSERT INTO NEEXISTUJE");
    q.addLine("VALUES (1)");
    EXPECT_FALSE(ProvedSQL(q));
    PrikazOra p(db.Sezeni(), "UPDATE LHC SET LHC_NAZ = :p1 WHERE žádný = 1", {DruhOra::Text});
    const HodnotaOra h[] = {HodnotaOra::text("x")};
    // PostgreSQL refuses further statements in a transaction after one has failed. Without this
    // rollback the UPDATE would fail for that reason and not for its unknown column.
    db.Rollback();
    EXPECT_FALSE(ProvedSQL(p, h));
    // An entry is a blank line, a line of asterisks and the statement with CRLF line ends. The
    // parameter stays as :p1, its value is not logged. The bytes are Windows-1250 (9E is ž, E1 is
    // á, FD is ý); the literal is split before "dn" because d would be read as another hex digit.
    EXPECT_EQ(fptest::readFile(dir_ / "ChybyORA.TXT"),
              "\r\n****\r\nINSERT INTO NEEXISTUJE\r\nVALUES (1)\r\n"
              "\r\n****\r\nUPDATE LHC SET LHC_NAZ = :p1 WHERE \x9E\xE1" "dn\xFD = 1\r\n");
    db.Rollback();
    q.setSql("INSERT INTO TER_TYPY VALUES (1, 'a')");
    EXPECT_TRUE(ProvedSQL(q));
}

TEST(DialogyOra, UnitCodeAndIdMustBeWholeNumbers) {
    auto scripted = ui::installScripted();
    // Both values are asked before they are checked, so " 12a" and "0" use up one round. The
    // second round gives "  123 ", accepted once its blanks are trimmed. That makes two prompts,
    // one message and two prompts, five in all.
    for (const char* a : {" 12a", "0", "  123 ", "0"}) scripted->answer(a);
    std::string kod = "41", id = "0";
    EXPECT_TRUE(DialogyServeru().VybLHCID(kod, id));
    EXPECT_EQ(kod, "123");
    EXPECT_EQ(id, "0");
    const auto& s = scripted->shown();
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].title, kTitulekVybLHCID);
    EXPECT_EQ(s[2].text, kZadaniNeniVPoradku);
    EXPECT_EQ(s[3].answer, "  123 ");

    // The ODD_ID offered is the first found; a text that is no number is refused.
    scripted->clearShown();
    for (const char* a : {"<default>", "x", "12"}) scripted->answer(a);
    EXPECT_EQ(DialogyServeru().VyODDID("5", {"3", "7"}), "3");
    // The "x" is refused and asked again. The 12 is accepted although it is not among the IDs
    // found, so the list serves as an offer and not as a limit.
    EXPECT_EQ(DialogyServeru().VyODDID("5", {"3", "7"}), "12");
    EXPECT_EQ(scripted->shown()[2].text, kZadaniNeniVPoradku);

    scripted->answer("NE - žádná ze změn nebude provedena");
    EXPECT_FALSE(DialogyServeru().UkonTrans());
    scripted->answer("ANO - provést definitivně změny");
    EXPECT_TRUE(DialogyServeru().UkonTrans());
    ui::installBackend(nullptr);
}

TEST(HodnotyOra, TwoDecimalsAfterSixSignificantDigits) {
    struct Pripad {
        double v, ocekavano;
    };
    // Rounding to six significant digits first changes the result at both ends. The double 1.005
    // lies slightly below its decimal value and would round to 1.00 directly; as 1.00500 it gives
    // 1.01. For 1234567.891 the six digits leave 1234570, so the decimals are gone.
    for (const Pripad& p : {Pripad{12.345, 12.35}, Pripad{1.005, 1.01}, Pripad{-2.675, -2.68},
                            Pripad{1234567.891, 1234570}, Pripad{0.0049, 0}, Pripad{0.005, 0.01},
                            Pripad{7, 7}, Pripad{0, 0}})
        EXPECT_DOUBLE_EQ(DveDesetiny(p.v), p.ocekavano) << p.v;
    EXPECT_EQ(CisloProServer(12.34), "12.34");
    EXPECT_EQ(CisloProServer(-7), "-7");
    // A day that does not exist in its month gives a null value, not a date moved into March.
    EXPECT_TRUE(HodnotaOra::datumZTextu("31.2.2020").jeNull());
    EXPECT_EQ(HodnotaOra::datumZTextu("5.1.2020").datum(), (platform::text::Date{2020, 1, 5}));
}

}  // namespace
