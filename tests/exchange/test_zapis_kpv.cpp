// Writing the plan tree into the customer's schema, against the throwaway
// PostgreSQL cluster of scripts/test.
#include <gtest/gtest.h>

#include "exchange/ZapisKPV.h"
#include "forest/db/PrikazOra.h"
#include "platform/ui/scripted.h"
#include "tests/exchange/kpv_celek.h"
#include "tests/forest/unit/kpv_server.h"
#include "tests/support/support.h"

namespace {

using namespace forest;
namespace ui = platform::ui;

class ZapisKPVTest : public testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<fptest::KpvServer>();
        if (!server_->dostupny()) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
        scripted_ = ui::installScripted();
        NastavCestuChybyORA(dir_ / "ChybyORA.TXT");
        db_.NastavPrihlaseni(fptest::KpvServer::kAlias, server_->uzivatel(), server_->heslo());
        db_.Pripoj();
    }
    void TearDown() override {
        NastavCestuChybyORA({});
        ui::installBackend(nullptr);
    }
    std::string log() {
        return std::filesystem::exists(dir_ / "ChybyORA.TXT") ? fptest::readFile(dir_ / "ChybyORA.TXT") : std::string();
    }
    long long radku(const std::string& tabulka, const std::string& podminka = "TRUE") {
        return server_->pocet("SELECT COUNT(*) FROM " + tabulka + " WHERE " + podminka);
    }

    std::unique_ptr<fptest::KpvServer> server_;
    std::shared_ptr<ui::ScriptedBackend> scripted_;
    fptest::TempDir dir_;
    TDatabazeOra db_;
};

TEST_F(ZapisKPVTest, ACompartmentGivesItsRowsWithTheValueForms) {
    fptest::CelekKPV c;
    ASSERT_TRUE(VlozLHC_KPV(c.lhc, db_));
    const VysledekKPV v = UlozOddeleni_KPV(*c.odd, db_);
    EXPECT_TRUE(v.zapsano);
    EXPECT_TRUE(v.vynechane.empty());
    EXPECT_EQ(log(), "");
    const std::pair<const char*, long long> ocekavane[] = {
        {"T_LHC", 1}, {"T_ODD", 1},   {"T_DIL", 1},    {"T_POR", 2},    {"T_KATEG", 1}, {"T_ZVS", 1}, {"T_PSK", 3},
        {"T_ETAZ", 2}, {"T_DREVIN", 2}, {"T_POSKOZ", 2}, {"T_ZAL_DR", 1}, {"T_BZL", 1},   {"T_JP", 1}};
    for (const auto& [t, n] : ocekavane) EXPECT_EQ(radku(t), n) << t;

    EXPECT_EQ(server_->radky("SELECT LHC_KOD, LHC_ID, LHP_OD, LHP_DO, LHC_NAZ FROM T_LHC"),
              std::vector<std::string>{"41|0|2020-01-01|2029-12-31|Lhota"});
    // One organisation level: the second and third are null; a blank SDR_POR
    // is written and kept as "N"; the stand text's first line, apostrophe and all.
    EXPECT_EQ(server_->radky("SELECT LHC_ID, ODD, DIL, POR, MAJ_KOD, ORG_UR1, ORG_UR2, ORG_UR3, PAS_OHR, SDR_POR, "
                             "OLH, POR_TEXT FROM T_POR ORDER BY POR"),
              (std::vector<std::string>{"0|5|a|1|2005|12|<null>|<null>|B|N|1|Žlutý kůň u Nováků' cesty",
                                        "0|5|a|2|2005|<null>|<null>|<null>|C|A|1|"}));
    EXPECT_EQ(c.por1->SDR_POR, "N");
    EXPECT_EQ(server_->radky("SELECT PORADI, KATEGORIE, KAT_SPEC FROM T_KATEG"), std::vector<std::string>{"0|10a|3"});
    EXPECT_EQ(server_->text("SELECT ZVL_STATUT FROM T_ZVS"), "12");
    // Areas to two decimals; quality and office null when 0; TER_TYP without
    // blanks, "0" when empty.
    EXPECT_EQ(server_->radky("SELECT PSK_P0, PSK_V, PSK_P, KVAL_P, LES_URAD, SLT, TER_TYP, PSK_TEXT FROM T_PSK "
                             "WHERE POR = '1' ORDER BY PSK"),
              (std::vector<std::string>{"2.5|2.4|2.35|<null>|<null>|5S|5|Příkrý svah 'Na Skále'",
                                        "0|0|1|3|<null>||7|"}));
    EXPECT_EQ(server_->text("SELECT TER_TYP FROM T_PSK WHERE POR = '2'"), "0");
    // num: a decimal comma becomes a point, empty is null.
    EXPECT_EQ(server_->radky("SELECT ETAZ_PP, PRO_NAL, TV_NAL, TO_DUVOD, HOSP_TV, ODVOZ_TEZ FROM T_ETAZ WHERE POR = '1'"),
              std::vector<std::string>{"2.3|1.5|<null>|2|P|D"});
    EXPECT_EQ(server_->radky("SELECT DR_ZKR, PROC_SOUS, ZDR_REP, VYSKA, HMOT, DR_CBP, HK FROM T_DREVIN ORDER BY DR_ZKR"),
              (std::vector<std::string>{"BK|0||0|0|<null>|0", "SM|12||25|0|<null>|0"}));
    // Repeated damage kinds are freed; 150 is written and kept as 99.
    EXPECT_EQ(server_->radky("SELECT DR_ZKR, PROC_SOUS, POSKOZ_D, POSKOZ_R FROM T_POSKOZ ORDER BY POSKOZ_D"),
              (std::vector<std::string>{"SM|12|3|99", "SM|12|5|99"}));
    EXPECT_EQ(c.sm->PoskozeniMN()->MemberCount(), 2u);
    EXPECT_EQ(c.sm->PoskozeniMN()->Poskozeni()->GetPropertyValue("POSKOZ_R"), "99");
    EXPECT_EQ(server_->radky("SELECT BZL, BZL_P, BZL_DRUH, MAJ_KOD FROM T_BZL"), std::vector<std::string>{"1|0.4|R|2005"});
    EXPECT_EQ(server_->radky("SELECT JP, LES_URAD, JP_P FROM T_JP"), std::vector<std::string>{"2|0|0.2"});
}

TEST_F(ZapisKPVTest, AValueThatIsNoNumberLeavesOutItsOwnRowOnly) {
    fptest::CelekKPV c;
    fptest::nastav(c.por1, {{"ZVL_STATUT", "1a"}});
    const VysledekKPV v = UlozOddeleni_KPV(*c.odd, db_);
    EXPECT_TRUE(v.zapsano);
    EXPECT_EQ(v.vynechane, std::vector<std::string>{"T_ZVS " + c.por1->CeleOznaceni()});
    EXPECT_EQ(radku("T_ZVS"), 0);
    EXPECT_EQ(radku("T_POR"), 2);
    EXPECT_EQ(radku("T_DREVIN"), 2);
    // One entry: the statement's two lines, no value.
    EXPECT_EQ(log(), "\r\n****\r\nINSERT INTO T_ZVS (LHC_ID, ODD, DIL, POR, MAJ_KOD, ZVL_STATUT)\r\n"
                     "VALUES      (:p1,:p2,:p3,:p4,:p5,:p6)\r\n");

    // A storey's num that is no number leaves out the storey row; its species stay.
    fptest::CelekKPV d;
    fptest::nastav(d.por1->PorostniSkupinaDlePoradi(0)->EtazDlePoradi(0), {{"TV_NAL", "1 2"}});
    fptest::nastav(d.por1, {{"POR", "4"}});
    const VysledekKPV w = UlozOddeleni_KPV(*d.odd, db_);
    EXPECT_TRUE(w.zapsano);
    ASSERT_EQ(w.vynechane.size(), 1u);
    EXPECT_EQ(w.vynechane[0].rfind("T_ETAZ ", 0), 0u);
    EXPECT_EQ(radku("T_ETAZ", "POR = '4'"), 0);
    EXPECT_EQ(radku("T_DREVIN", "POR = '4'"), 2);
}

TEST_F(ZapisKPVTest, AStatementTheServerRefusesLeavesItsCompartmentUnwritten) {
    server_->sql("ALTER TABLE T_ETAZ ADD CHECK (VEK < 500)");
    fptest::CelekKPV c;
    fptest::nastav(c.por1->PorostniSkupinaDlePoradi(0)->EtazDlePoradi(0), {{"VEK", "900"}});
    const VysledekKPV v = UlozOddeleni_KPV(*c.odd, db_);
    EXPECT_FALSE(v.zapsano);
    for (const char* t : {"T_ODD", "T_DIL", "T_POR", "T_KATEG", "T_PSK", "T_ETAZ"}) EXPECT_EQ(radku(t), 0) << t;
    EXPECT_NE(log().find("INSERT INTO T_ETAZ"), std::string::npos);

    // The next compartment is written on the same connection.
    EXPECT_TRUE(UlozOddeleni_KPV(*c.odd7, db_).zapsano);
    EXPECT_EQ(server_->radky("SELECT ODD, DIL, POR, PSK_P, PSK_TEXT FROM T_PSK"),
              std::vector<std::string>{"7|b|3|1.25|Čáslavská"});
    EXPECT_EQ(log().find(server_->heslo()), std::string::npos);
    for (const auto& s : scripted_->shown()) EXPECT_EQ(s.text.find(server_->heslo()), std::string::npos);
}

TEST(HodnotyKPV, RealsAreRoundedAfterSixSignificantDigits) {
    const struct {
        double v;
        int desetin;
        double ocekavano;
    } pripady[] = {{12.3456, 2, 12.35}, {0.4567, 3, 0.457}, {-2.345, 2, -2.35}, {1234567.891, 2, 1234570},
                   {0.004, 2, 0}, {0.005, 2, 0.01}, {99.9999, 3, 100}};
    for (const auto& p : pripady) EXPECT_DOUBLE_EQ(ZaokrouhliKPV(p.v, p.desetin), p.ocekavano) << p.v;
}

TEST(HodnotyKPV, ANumGivenAsTextIsADecimalNumberOrEmpty) {
    const struct {
        const char* text;
        bool platne, prazdne;
        double cislo;
    } pripady[] = {{"", true, true, 0},     {"  ", true, true, 0},  {"1,5", true, false, 1.5},
                   {" 3 ", true, false, 3}, {"-0,25", true, false, -0.25}, {"1 2", false, false, 0},
                   {"abc", false, false, 0}, {"1e5", false, false, 0}, {"inf", false, false, 0}};
    for (const auto& p : pripady) {
        double c = 0;
        bool prazdne = false;
        EXPECT_EQ(CisloKPV(p.text, c, prazdne), p.platne) << p.text;
        EXPECT_EQ(prazdne, p.prazdne) << p.text;
        if (p.platne && !p.prazdne) {
            EXPECT_DOUBLE_EQ(c, p.cislo) << p.text;
        }
    }
}

}  // namespace
