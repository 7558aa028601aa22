// Writing the plan tree into the plan database and reading it back, against
// the throwaway PostgreSQL cluster of scripts/test.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "forest/db/CteniOra.h"
#include "forest/db/ZapisOra.h"
#include "forest/model/E_LesOdd.h"
#include "platform/text/regional.h"
#include "platform/ui/scripted.h"
#include "tests/forest/db/viz_celek.h"
#include "tests/forest/db/viz_server.h"
#include "tests/support/support.h"

namespace {

using namespace forest;
using fptest::Celek;
namespace ui = platform::ui;

// Writes the sample tree of Celek through TDatabazeOra and checks the resulting rows with plain
// SQL sent through server_, so the reading code cannot hide a writing error. The later tests read
// the rows back into a new tree with the Nacti functions. Refused statements go to a log file in
// the temporary folder, which log() returns. VlozOddeleni_Ora does not need VlozLHC_Ora to have
// run first; each call reports its own success.
class ZapisOraTest : public testing::Test {
protected:
    // Without a server the skip leaves SetUp at once, so neither the scripted dialogs, the log
    // path nor the connection is set up.
    void SetUp() override {
        server_ = std::make_unique<fptest::VizServer>();
        if (!server_->dostupny()) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
        scripted_ = ui::installScripted();
        NastavCestuChybyORA(dir_ / "ChybyORA.TXT");
        db_.NastavPrihlaseni(fptest::VizServer::kAlias, server_->uzivatel(), server_->heslo());
        db_.Pripoj();
        // The second stand group of the sample carries TER_TYP 7, which the tests expect to find
        // again in the table and in the tree.
        server_->sql("INSERT INTO TER_TYPY VALUES (7, 'svahy')");
    }
    // Runs after a skipped SetUp as well, so it only resets the global log path and dialog backend
    // and touches no member.
    void TearDown() override {
        NastavCestuChybyORA({});
        ui::installBackend(nullptr);
    }
    // A log that was never created reads as empty, so comparing with "" means that no statement
    // was logged.
    std::string log() {
        return std::filesystem::exists(dir_ / "ChybyORA.TXT") ? fptest::readFile(dir_ / "ChybyORA.TXT") : std::string();
    }
    long long radku(const char* tabulka) {
        return server_->pocet(std::string("SELECT COUNT(*) FROM ") + tabulka);
    }

    // Members are destroyed in reverse order: db_ goes first and server_ last, so the connection
    // object never outlives the server object.
    std::unique_ptr<fptest::VizServer> server_;
    std::shared_ptr<ui::ScriptedBackend> scripted_;
    fptest::TempDir dir_;
    TDatabazeOra db_;
};

TEST_F(ZapisOraTest, ACompartmentGivesItsRowsInTheElevenTables) {
    Celek c;
    ASSERT_TRUE(VlozLHC_Ora(c.lhc, db_));
    std::vector<std::string> prubeh;
    // The progress text arrives as a view, so it is copied into a string to be still valid after
    // the call.
    ASSERT_TRUE(VlozOddeleni_Ora(*c.odd, db_, [&](std::string_view t) { prubeh.emplace_back(t); }));
    EXPECT_EQ(log(), "");
    // The LHC row comes from VlozLHC_Ora; the other eleven tables are filled by the single call of
    // VlozOddeleni_Ora.
    const std::pair<const char*, long long> ocekavane[] = {
        {"LHC", 1},     {"MAJETEK", 1}, {"POROST", 2},    {"PREKRYV", 1},    {"PS_V_KU", 3},  {"POROST_SKUP", 3},
        {"ETAZ", 2},    {"DREVINA", 2}, {"DREV_ZALES", 1}, {"SKODY", 2},     {"BEZLESI", 1},  {"JINE_POZ", 1}};
    for (const auto& [t, n] : ocekavane) EXPECT_EQ(radku(t), n) << t;

    const std::string oddId = std::to_string(c.odd->Id_z_Orgur());
    EXPECT_EQ(oddId, "12000000");
    // In PostgreSQL, joining a null with || makes the whole text null. One unexpected null in any
    // column therefore fails the comparison, and columns that should be null are wrapped in
    // COALESCE in the queries below.
    EXPECT_EQ(server_->text("SELECT LHP_OD || '/' || ETAT_TC || '/' || UHUL_KOD || '/' || (NAHRANO = CURRENT_DATE) FROM LHC"),
              "2020-01-01/150/0/true");
    EXPECT_EQ(server_->text("SELECT MAJ_NAZ FROM MAJETEK"), "nevyplněn");
    EXPECT_EQ(server_->text("SELECT ODD_ID || '/' || SDR_POR || '/' || OR_UR1_KOD || '/' || "
                            "COALESCE(OR_UR2_KOD::text, 'null') || '/' || HIST_LHPOD FROM POROST WHERE POR = '1'"),
              oddId + "/N/12/null/2010-01-01");
    EXPECT_EQ(c.por1->SDR_POR, "N");
    // PSK is stored with a space on either side, so the condition has to carry them too. The empty
    // values must arrive as null and not as 0.
    EXPECT_EQ(server_->text("SELECT COALESCE(KVAL_P::text, 'null') || '/' || COALESCE(LES_URAD::text, 'null') || '/' || "
                            "COALESCE(TER_TYP::text, 'null') || '/' || PSK_P || '/' || SLT FROM POROST_SKUP "
                            "WHERE POR = '1' AND PSK = ' 1 '"),
              "null/null/null/2.35/5S");
    EXPECT_EQ(server_->text("SELECT KVAL_P || '/' || TER_TYP FROM POROST_SKUP WHERE POR = '1' AND PSK = ' 2 '"), "3/7");
    EXPECT_EQ(server_->text("SELECT TO_DUVOD || '/' || TV_NAL || '/' || ETAZ_PP FROM ETAZ WHERE POR = '1'"), "12/abc/2.3");
    // string_agg promises no order of its own, hence the ORDER BY. "SM0:0:12" reads as DR_ZKR SM,
    // DR_ID 0, PODIL_TN 0 and PROC_SOUSI 12.
    EXPECT_EQ(server_->text("SELECT string_agg(DR_ZKR || DR_ID || ':' || PODIL_TN || ':' || PROC_SOUSI, ',' ORDER BY DR_ID) "
                            "FROM DREVINA"),
              "SM0:0:12,BK1:0:0");
    EXPECT_EQ(server_->text("SELECT string_agg(POSKOZ_D || ':' || POSKOZ_R, ',' ORDER BY POSKOZ_D) FROM SKODY"),
              "5:99,98:99");
    EXPECT_EQ(c.sm->PoskozeniMN()->MemberCount(), 2u);
    EXPECT_EQ(c.sm->PoskozeniMN()->Poskozeni()->GetPropertyValue("POSKOZ_R"), "99");
    EXPECT_EQ(server_->text("SELECT LES_URAD || '/' || JP_ID || '/' || JP_P FROM JINE_POZ"), "0/0/0.2");
    // The two columns are joined without a separator: KATEG_URC 0 and KATEGORIE 10a give "010a".
    EXPECT_EQ(server_->text("SELECT KATEG_URC || KATEGORIE FROM PREKRYV"), "010a");
    ASSERT_FALSE(prubeh.empty());
    // Looks for one whole message, spaces included; the other progress texts and their order are
    // left open.
    EXPECT_NE(std::find(prubeh.begin(), prubeh.end(), " provedeno "), prubeh.end());
}

TEST_F(ZapisOraTest, ADamageRefusedAs98IsWrittenAs99) {
    Celek c;
    const std::string oddId = std::to_string(c.odd->Id_z_Orgur());
    // The seeded row has the same keys as the sample's own damage 98 on SM, so that insert is
    // refused. The result is 5 from the sample, 98 from this row and 99 from the second attempt.
    // The id must be the one the writer uses, or the rows would not clash.
    server_->sql("INSERT INTO SKODY VALUES (41, 0, 5, " + oddId + ", 'a', '1', ' 1 ', ' 1 ', 'SM', 0, 98, 1, 1)");
    ASSERT_TRUE(VlozOddeleni_Ora(*c.odd, db_));
    EXPECT_EQ(server_->text("SELECT string_agg(POSKOZ_D::text, ',' ORDER BY POSKOZ_D) FROM SKODY"), "5,98,99");
    EXPECT_EQ(log(), "");  // the refused first attempt is silent
}

TEST_F(ZapisOraTest, ARefusedRowLeavesNothingOfTheCompartment) {
    Celek c;
    const std::string oddId = std::to_string(c.odd->Id_z_Orgur());
    // The storey of stand 2 is there already: its insert is refused.
    server_->sql("INSERT INTO ETAZ (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, ETAZ) VALUES (41, 0, 5, " + oddId +
                 ", 'a', '2', ' 1 ', ' 1 ')");
    EXPECT_FALSE(VlozOddeleni_Ora(*c.odd, db_));
    // Stand 1 has no conflict of its own, yet its rows must be missing too: the compartment is
    // written whole or not at all.
    for (const char* t : {"MAJETEK", "POROST", "PREKRYV", "POROST_SKUP", "DREVINA", "SKODY", "BEZLESI", "JINE_POZ"})
        EXPECT_EQ(radku(t), 0) << t;
    // The one row left is the seeded one, which was there before the write and is not undone with
    // it.
    EXPECT_EQ(radku("ETAZ"), 1);
    // Searching backwards from position 0 tests only the start, so the refused ETAZ insert must be
    // the first thing in the log.
    EXPECT_EQ(log().rfind("\r\n****\r\nINSERT INTO ETAZ (LHC_KOD, LHC_KOD_ID", 0), 0u);
    // The connection goes on: the unit row can be written after it.
    EXPECT_TRUE(VlozLHC_Ora(c.lhc, db_));
    EXPECT_EQ(radku("LHC"), 1);
}

TEST_F(ZapisOraTest, ARefusedUnitRowIsLoggedAndTheCompartmentsAreStillWritten) {
    Celek c;
    // Takes the keys 41 and 0 of the sample unit, so that the insert by VlozLHC_Ora is refused.
    server_->sql("INSERT INTO LHC (LHC_KOD, LHC_KOD_ID) VALUES (41, 0)");
    EXPECT_FALSE(VlozLHC_Ora(c.lhc, db_));
    EXPECT_NE(log().find("INSERT INTO LHC (LHC_KOD"), std::string::npos);
    EXPECT_TRUE(VlozOddeleni_Ora(*c.odd, db_));
    EXPECT_EQ(radku("POROST"), 2);
}

TEST_F(ZapisOraTest, WrittenThenReadGivesTheSameTree) {
    Celek c;
    ASSERT_TRUE(VlozLHC_Ora(c.lhc, db_));
    ASSERT_TRUE(VlozOddeleni_Ora(*c.odd, db_));

    TLHCMoje lhc;
    NactiLHC_Ora(lhc, db_, "41", "0");
    EXPECT_EQ(lhc.GetPropertyValue("LHC_NAZ"), "Lhota");
    EXPECT_EQ(lhc.GetPropertyValue("LHP_DO"), "31.12.2029");
    EXPECT_EQ(lhc.GetPropertyValue("ETAT_TV"), "50");

    platform::db::ServerQuery qu(db_.Sezeni());
    // The query runs over the stands of the whole unit. NactiOddeleni_Ora moves it forward, so the
    // same query object must be passed to each call.
    OtevriPorostyLHC(qu, "41", "0");
    // The function returns a bare pointer which the caller has to delete, so it goes straight into
    // a unique_ptr.
    std::unique_ptr<TOddeleni> odd(NactiOddeleni_Ora(qu, db_, "41", "0"));
    // Both stands belong to the one compartment, so reading it uses up all rows.
    EXPECT_TRUE(qu.eof());
    EXPECT_EQ(odd->GetODD(), 5);
    EXPECT_EQ(odd->ODD_ID, 12000000);
    TDilec* dil = odd->DilecJmenem("a");
    ASSERT_NE(dil, nullptr);
    ASSERT_EQ(dil->PorostMN()->MemberCount(), 2u);
    TPorost* por = dil->PorostMN()->DlePoradi(0);
    EXPECT_EQ(por->GetPOR(), "1");
    EXPECT_EQ(por->GetPropertyValue("MAJ_KOD"), "2005");
    // Dates come back in the regional form without leading zeros: 2010-01-01 in the table is
    // 1.1.2010 in the tree.
    EXPECT_EQ(por->GetPropertyValue("HIST_LHPOD"), "1.1.2010");
    ASSERT_EQ(por->Org_UrovenMN()->MemberCount(), 3u);
    // Three levels are built for the stand: the first holds the 12 stored in OR_UR1_KOD, the last
    // holds 0.
    EXPECT_EQ(por->Org_UrovenMN()->DlePoradi(0)->ORG_UROVEN, 12);
    EXPECT_EQ(por->Org_UrovenMN()->DlePoradi(2)->ORG_UROVEN, 0);
    EXPECT_EQ(por->Kategorie1MN()->Kategorie1()->KATEGORIE, "10a");
    ASSERT_EQ(por->PorostniSkupinaMN()->MemberCount(), 2u);
    TPorostniSkupina* psk = por->PorostniSkupinaMN()->DlePoradi(0);
    // The table holds 2.35; the tree shows the number with a decimal comma.
    EXPECT_EQ(psk->GetPropertyValue("PSK_P"), "2,35");
    // A null column becomes an empty property, so a missing value stays distinct from 0.
    EXPECT_EQ(psk->GetPropertyValue("TER_TYP"), "");
    EXPECT_EQ(por->PorostniSkupinaMN()->DlePoradi(1)->GetPropertyValue("TER_TYP"), "7");
    TEtaz* et = psk->EtazMN()->DlePoradi(0);
    ASSERT_NE(et, nullptr);
    EXPECT_EQ(et->GetPropertyValue("VEK"), "80");
    EXPECT_EQ(et->GetPropertyValue("TV_NAL"), "abc");
    ASSERT_EQ(et->DrevinaMN()->MemberCount(), 2u);
    TDrevina* sm = et->DrevinaMN()->DlePoradi(0);
    EXPECT_EQ(sm->GetPropertyValue("DR_ZKR"), "SM");
    // The names differ between the two sides: the column is PROC_SOUSI, the property PROC_SOUS.
    EXPECT_EQ(sm->GetPropertyValue("PROC_SOUS"), "12");
    EXPECT_EQ(sm->PoskozeniMN()->MemberCount(), 2u);
    EXPECT_EQ(et->ZalesneniMN()->MemberCount(), 1u);
    EXPECT_EQ(por->BezlesiMN()->Bezlesi()->GetPropertyValue("BZL_DRUH"), "R");
    EXPECT_EQ(por->JinyPozemekMN()->JinyPozemek()->GetJP(), 2);

    // At the end of the query: a compartment with ODD 0 and no children.
    std::unique_ptr<TOddeleni> konec(NactiOddeleni_Ora(qu, db_, "41", "0"));
    // The end is not signalled by a null pointer, so a caller has to ask eof() before reading the
    // next compartment.
    EXPECT_EQ(konec->GetODD(), 0);
    EXPECT_EQ(konec->MemberCount() == 0 || konec->DilecMN()->MemberCount() == 0, true);
}

TEST_F(ZapisOraTest, EveryCompartmentStopsAtTheNextOnesRows) {
    // Compartments 0 and 5 (twice, under two IDs), one stand each.
    for (const char* r : {"0, 1, 'a', '1'", "5, 1, 'a', '1'", "5, 2, 'b', '1'"})
        server_->sql(std::string("INSERT INTO POROST (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR) VALUES (41, 0, ") + r +
                     ")");
    platform::db::ServerQuery qu(db_.Sezeni());
    OtevriPorostyLHC(qu, "41", "0");
    std::vector<std::pair<int, int>> precteno;
    // The loop ends only because each call uses up at least one row. Compartment 0 is a real one
    // here, so ODD 0 must not be taken for the end.
    while (!qu.eof()) {
        std::unique_ptr<TOddeleni> o(NactiOddeleni_Ora(qu, db_, "41", "0"));
        precteno.emplace_back(o->GetODD(), o->ODD_ID);
        EXPECT_EQ(o->DilecMN()->MemberCount(), 1u);
    }
    // The last two share ODD 5 and differ only in ODD_ID, so comparing ODD alone would merge them
    // into one compartment with two parts.
    EXPECT_EQ(precteno, (std::vector<std::pair<int, int>>{{0, 1}, {5, 1}, {5, 2}}));
}

}  // namespace
