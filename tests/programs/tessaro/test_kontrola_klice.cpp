// The key check of a unit's species rows against the plan database server,
// on the throwaway PostgreSQL cluster of scripts/test.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "forest/db/UDtb_Les.h"
#include "platform/db/table.h"
#include "platform/ui/scripted.h"
#include "programs/tessaro/KontrolaKlice.h"
#include "tests/forest/db/lhp160_zaznamy.h"
#include "tests/forest/db/viz_server.h"
#include "tests/forest/unit/standard_slozka.h"
#include "tests/support/support.h"

namespace {

using namespace tessaro;
using Texty = std::vector<std::string>;

class KontrolaKliceTest : public testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<fptest::VizServer>();
        if (!server_->dostupny()) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
        scripted_ = platform::ui::installScripted();
        scripted_->setEcho(&echo_);
        form_.LHP_DATABASE().NastavPrihlaseni(fptest::VizServer::kAlias, server_->uzivatel(), server_->heslo());
        form_.LHP_DATABASE().Pripoj();
        // Unit 123/0: storey 1a1/1/1 with JD and SM, 2ab1/1/1 with SM, 3a1/1/1
        // without species; unit 200 only under the ID 5.
        for (const char* s :
             {"INSERT INTO LHC (LHC_KOD, LHC_KOD_ID, LHP_OD) VALUES (123, 0, DATE '2010-01-01'), "
              "(200, 5, DATE '2015-01-01')",
              "INSERT INTO ETAZ (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, ETAZ) VALUES "
              "(123, 0, 1, 0, 'a', '1', '1', '1'), (123, 0, 2, 0, 'ab', '1', '1', '1'), (123, 0, 3, 0, 'a', '1', '1', '1')",
              "INSERT INTO DREVINA (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, ETAZ, DR_ZKR, DR_ID) VALUES "
              "(123, 0, 1, 0, 'a', '1', '1', '1', 'JD', 0), (123, 0, 1, 0, 'a', '1', '1', '1', 'SM', 1), "
              "(123, 0, 2, 0, 'ab', '1', '1', '1', 'SM', 0)"})
            server_->sql(s);
        k_.viz = &form_;
        k_.slozka = dir_.path();
        k_.prubeh = [this](std::string_view t) { prubeh_.emplace_back(t); };
        k_.zobraz = [this](const std::filesystem::path& slozka, const std::string& tabulka, const std::string& titulek) {
            okna_.push_back(titulek + ": " + radky(slozka, tabulka));
        };
    }
    void TearDown() override {
        if (!scripted_) return;
        fptest::ocekavejSkryteHeslo(*scripted_, echo_.str(), server_->heslo());
        platform::ui::installBackend(nullptr);
    }
    // The rows of a table in key order, "ODD DIL POR PSK ETAZ DR_ZKR ID".
    static std::string radky(const std::filesystem::path& slozka, const std::string& tabulka) {
        platform::db::Table t(slozka.string(), tabulka);
        t.open();
        std::string s;
        for (t.first(); !t.eof(); t.next()) {
            s += "[" + t.field("ODD").asString();
            for (const char* p : {"DIL", "POR", "PSK", "ETAZ", "DR_ZKR"}) s += " " + t.field(p).asString();
            s += " " + std::to_string(t.field("ID").asInteger()) + "]";
        }
        return s;
    }

    std::unique_ptr<fptest::VizServer> server_;
    std::shared_ptr<platform::ui::ScriptedBackend> scripted_;
    std::ostringstream echo_;
    fptest::TempDir dir_;
    forest::TFU_DTB_LES form_;
    KontrolaKlice k_;
    Texty prubeh_, okna_;
};

TEST_F(KontrolaKliceTest, AStandardFoldersKeysAgainstVIZ) {
    // SM twice in 1a1 (VIZ once): the second is missing in VIZ; "ab" and
    // "ac" are not cut to "a".
    fptest::standard98(dir_.path() / "ishul",
                       {"123|1|a|1|1|1|SM", "123|1|a|1|1|1|BK", "123|1|a|1|1|1|SM", "123|2|ab|1|1|1|SM",
                        "123|2|ac|1|1|1|SM"},
                       {}, {});
    k_.adresar = (dir_.path() / "ishul").string();
    ASSERT_TRUE(KontrolaKliceProtiVIZ(ZdrojKontroly::Standard, k_));
    EXPECT_EQ(okna_, (Texty{"Zobrazené řádky jsou v IS DIZ, ale nejsou v VIZ: [1 a 1 1 1 BK 2][1 a 1 1 1 SM 3]"
                            "[2 ac 1 1 1 SM 5]",
                            "Zobrazené řádky jsou v VIZ, ale nejsou v IS DIZ: [1 a 1 1 1 JD 1][3 a 1 1 1  4]"}));
    EXPECT_EQ(prubeh_.front(), "Kontroluji radek 1");
    EXPECT_NE(std::find(prubeh_.begin(), prubeh_.end(), "Zkontrolovano radku 5"), prubeh_.end());
    EXPECT_EQ(prubeh_.back(), "Připravuje se kontroly provedeny.");
}

TEST_F(KontrolaKliceTest, AUnitVIZHoldsOnlyUnderAnotherIDEndsTheCheck) {
    fptest::standard98(dir_.path() / "ishul", {"200|1|a|1|1|1|SM"}, {}, {});
    k_.adresar = (dir_.path() / "ishul").string();
    EXPECT_FALSE(KontrolaKliceProtiVIZ(ZdrojKontroly::Standard, k_));
    EXPECT_NE(echo_.str().find("hledam lhc :200: OD : ale nasel jsem lhc :200: OD :1.1.2015"), std::string::npos);
    EXPECT_TRUE(okna_.empty());
    // A folder that does not exist ends the check quietly.
    k_.adresar = (dir_.path() / "neni").string();
    EXPECT_FALSE(KontrolaKliceProtiVIZ(ZdrojKontroly::Standard, k_));
    EXPECT_TRUE(scripted_->texts().size() == 1);
}

TEST_F(KontrolaKliceTest, OldRecordsKeysAgainstVIZ) {
    // Unit 123456/0 as old records reach VIZ: stands "a".
    for (const char* q :
         {"INSERT INTO LHC (LHC_KOD, LHC_KOD_ID) VALUES (123456, 0)",
          "INSERT INTO ETAZ (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, ETAZ) VALUES "
          "(123456, 0, 1, 0, 'a', 'a', '1', '1'), (123456, 0, 3, 0, 'a', 'a', '1', '1')",
          "INSERT INTO DREVINA (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, ETAZ, DR_ZKR, DR_ID) VALUES "
          "(123456, 0, 1, 0, 'a', 'a', '1', '1', 'SM', 0), (123456, 0, 1, 0, 'a', 'a', '1', '1', 'JD', 1), "
          "(123456, 0, 3, 0, 'a', 'a', '1', '1', 'BK', 0)"})
        server_->sql(q);
    // D2..D5 the unit code, D7 compartment, D8 sub-compartment, D16 group
    // and storey, D18 share, D23 species; a share without digits is no species.
    auto zaznam = [](const char* odd, const char* podil, const char* dr) {
        return fptest::zaznamLHP160(
            {{2, "1"}, {3, "23"}, {4, "45"}, {5, "6"}, {7, odd}, {8, "a"}, {16, "1"}, {18, podil}, {23, dr}});
    };
    const auto soubor = dir_.path() / "123456.01V";
    std::ofstream(soubor, std::ios::binary) << zaznam("1", "60", "SM") << "\r\n"
                                            << zaznam("1", "40", "JD") << "\r\n"
                                            << zaznam("3", "x", "BK") << "\r\n";
    k_.soubory = {soubor.string()};
    ASSERT_TRUE(KontrolaKliceProtiVIZ(ZdrojKontroly::StareLHP, k_)) << echo_.str();
    EXPECT_EQ(okna_, (Texty{"Zobrazené řádky jsou ve starém LHP, ale nejsou v VIZ: [3 a a 1 1  3]",
                            "Zobrazené řádky jsou v VIZ, ale nejsou ve starém LHP: [3 a a 1 1 BK 3]"}));
    EXPECT_NE(std::find_if(prubeh_.begin(), prubeh_.end(),
                           [](const std::string& t) { return t.rfind("Kontrola starého LHP \"", 0) == 0; }),
              prubeh_.end());

    // A file that is not there stops the check.
    k_.soubory = {(dir_.path() / "124000.01V").string()};
    EXPECT_FALSE(KontrolaKliceProtiVIZ(ZdrojKontroly::StareLHP, k_));
    EXPECT_NE(echo_.str().find("Soubor \"" + k_.soubory[0] + "\"starého LHP byl špatně vybrán."), std::string::npos);

    // No file chosen: the check ends without asking VIZ.
    k_.soubory.clear();
    scripted_->answer("<cancel>");
    const auto pred = scripted_->texts().size();
    EXPECT_FALSE(KontrolaKliceProtiVIZ(ZdrojKontroly::StareLHP, k_));
    EXPECT_EQ(scripted_->texts().size(), pred + 1);  // the chooser alone
}

}  // namespace
