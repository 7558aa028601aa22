// Reading units from the customer's schema, and source kind 9 of the forest
// unit, on the throwaway PostgreSQL cluster of scripts/test.
#include <gtest/gtest.h>

#include <sstream>

#include "forest/db/PrikazOra.h"
#include "forest/db/SpOraKPV.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/CteniKPV.h"
#include "forest/unit/E_lesCel.h"
#include "platform/ui/scripted.h"
#include "tests/forest/unit/kpv_server.h"
#include "tests/forest/unit/protokol.h"
#include "tests/support/support.h"

namespace {

using namespace forest;
using Cisla = std::vector<std::int32_t>;
using Texty = std::vector<std::string>;

// Fixture around a real PostgreSQL server. SetUp fills the schema with one unit and connects db_,
// and TearDown undoes the process-wide settings, so that the next test starts without them.
class CteniKPVTest : public testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<fptest::KpvServer>();
        // The skip leaves SetUp at once and the test body is not run, but gtest still calls
        // TearDown, with scripted_ and db_ as they were constructed.
        if (!server_->dostupny()) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
        scripted_ = platform::ui::installScripted();
        // The backend keeps the address of echo_, so the stream must outlive its use; TearDown
        // reads the collected text to check how the password was shown.
        scripted_->setEcho(&echo_);
        NastavAdresarProgramu(dir_.path());
        NastavCestuChybyORA(dir_ / "ChybyORA.TXT");
        // The alias, user and password have to be in place before Pripoj, which takes no arguments
        // of its own.
        db_.NastavPrihlaseni(fptest::KpvServer::kAlias, server_->uzivatel(), server_->heslo());
        db_.Pripoj();
        // Unit 41 (ID 3): compartment 5 of stand a1 written as the import
        // writes it, with the rows the edge cases need; compartment 0 and a
        // second row of compartment 5 in T_ODD.
        for (const char* s : {
                 "INSERT INTO T_LHC VALUES (41, 3, DATE '2020-01-01', DATE '2029-12-31', 'Lhota u Říčan')",
                 "INSERT INTO T_ODD VALUES (3, 5), (3, 0), (3, 9), (3, 5), (4, 2)",
                 "INSERT INTO T_DIL VALUES (3, 5, 'a')",
                 "INSERT INTO T_POR (LHC_ID, ODD, DIL, POR, MAJ_KOD, ORG_UR1, SDR_POR, POR_TEXT) VALUES "
                 "(3, 5, 'a', '1', 20, 4, 'A', 'Pod O''Neillovou skálou'), (3, 5, 'a', '2', 20, NULL, 'N', NULL)",
                 "INSERT INTO T_ZVS VALUES (3, 5, 'a', '1', 20, 31), (3, 5, 'a', '1', 20, 42)",
                 "INSERT INTO T_PSK (LHC_ID, ODD, DIL, POR, MAJ_KOD, PSK, PSK_P, PSK_TEXT) VALUES "
                 "(3, 5, 'a', '1', 20, '1', 2.5, 'Hřeben')",
                 "INSERT INTO T_ETAZ (LHC_ID, ODD, DIL, POR, MAJ_KOD, PSK, ETAZ, VEK) VALUES "
                 "(3, 5, 'a', '1', 20, '1', '1', 60)",
                 "INSERT INTO T_DREVIN (LHC_ID, ODD, DIL, POR, MAJ_KOD, PSK, ETAZ, DR_ZKR, PROC_SOUS, ZAST) VALUES "
                 "(3, 5, 'a', '1', 20, '1', '1', 'SM', 0, 70), (3, 5, 'a', '1', 20, '1', '1', 'BK', 0, 30), "
                 "(3, 5, 'a', '1', 20, '1', '1', 'SM', 0, 60)",
                 "INSERT INTO T_POSKOZ VALUES (3, 5, 'a', '1', 20, '1', '1', 'SM', 0, 4, 30)"})
            server_->sql(s);
    }
    void TearDown() override {
        // A null scripted_ means that SetUp stopped at the skip: none of the settings below were
        // made and there is no echo to check.
        if (!scripted_) return;
        fptest::ocekavejSkryteHeslo(*scripted_, echo_.str(), server_->heslo());
        // Takes away the reader that the kind 9 tests register; the call is made for the first
        // test too, which registers none.
        RegistrujNacitac(ZdrojKPV, nullptr);
        NastavCestuChybyORA({});
        NastavAdresarProgramu({});
        platform::ui::installBackend(nullptr);
    }

    std::unique_ptr<fptest::KpvServer> server_;
    std::shared_ptr<platform::ui::ScriptedBackend> scripted_;
    std::ostringstream echo_;
    fptest::TempDir dir_;
    // Declared last and so destroyed first: the connection object goes before the echo stream, the
    // folder and the server it was connected to.
    TDatabazeOra db_;
};

// Reads one compartment directly, without TLesniCelek. "3" is the LHC_ID that keys the rows, not
// the unit code 41, and the repeated rows in T_ODD, T_ZVS and T_DREVIN must not turn into repeated
// objects.
TEST_F(CteniKPVTest, RepeatedKeysMergeAndTheFirstSpecialStatusCounts) {
    TLHCMoje lhc;
    lhc.OddeleniMN()->AddElement(NactiOddeleni_KPV(db_, "3", 5));
    TOddeleni* odd = lhc.Oddeleni();
    EXPECT_EQ(odd->GetODD(), 5);
    TDilec* dil = odd->DilecDlePoradi(0);
    ASSERT_EQ(dil->PorostMN()->MemberCount(), 2u);
    TPorost* p1 = dil->PorostDlePoradi(0);
    TPorost* p2 = dil->PorostDlePoradi(1);
    EXPECT_EQ(p1->GetPropertyValue("ZVL_STATUT"), "31");
    // One description line from a filled POR_TEXT, none from an empty one.
    EXPECT_EQ(p1->POR_TEXT()->GetCount(), 1);
    // The doubled apostrophe of the INSERT is SQL quoting, so a single one is stored and expected
    // here.
    EXPECT_EQ(p1->GetPropertyValue("POR_TEXT_1Radek"), "Pod O'Neillovou skálou");
    EXPECT_EQ(p2->POR_TEXT()->GetCount(), 0);
    // A stand without T_PSK rows has no groups; an empty level makes no member.
    EXPECT_EQ(p2->PorostniSkupinaMN()->MemberCount(), 0u);
    EXPECT_EQ(p2->Org_UrovenMN()->MemberCount(), 0u);
    // Stand 1 has ORG_UR1 = 4 and no other level filled, which gives exactly one member; stand 2
    // has NULL there and gives none.
    ASSERT_EQ(p1->Org_UrovenMN()->MemberCount(), 1u);
    EXPECT_EQ(p1->Org_UrovenMN()->DlePoradi(0)->ORG_UROVEN, 4);

    ASSERT_EQ(p1->PorostniSkupinaMN()->MemberCount(), 1u);
    TPorostniSkupina* g = p1->PorostniSkupinaDlePoradi(0);
    EXPECT_EQ(g->GetPropertyValue("PSK_TEXT"), "Hřeben");
    TEtaz* e = g->EtazDlePoradi(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->VEK, 60);
    // SM twice: one species row with the later row's values; its damage read once.
    ASSERT_EQ(e->DrevinaMN()->MemberCount(), 2u);
    TDrevina* sm = e->DrevinaDlePoradi(0);
    EXPECT_EQ(sm->GetPropertyValue("DR_ZKR"), "SM");
    // The SM rows hold 70 and then 60. The result is 60, neither the first value nor the sum 130,
    // and SM keeps its place before BK.
    EXPECT_EQ(sm->ZAST, 60);
    EXPECT_EQ(sm->PoskozeniMN()->MemberCount(), 1u);
    EXPECT_EQ(e->DrevinaDlePoradi(1)->ZAST, 30);
}

// The source kind comes from the path ending in KPV-Oracle, a folder the test does not create. The
// reader must be registered before the walk, because the unit is asked for while walking.
TEST_F(CteniKPVTest, KindNineAsksForTheUnitThenReadsItsFirstCompartmentAndEnds) {
    RegistrujNacitacKPV();
    TLesniCelek celek;
    celek.OtevriZdroj(false, dir_.path().string() + "/KPV-Oracle", false);
    ASSERT_EQ(celek.VlastniDruhZdroje(), ZdrojKPV);
    // A unit the schema does not hold is asked for again.
    for (const char* a : {"41", "0", "41", "3"}) scripted_->answer(a);
    // The answers are used in pairs, code and then ID: 41/0 is refused with the message checked
    // below, 41/3 is found. The walk gives compartment 5 only, though 9 is in the list as well.
    EXPECT_EQ(fptest::projdi(celek), Cisla{5});
    EXPECT_TRUE(celek.JeKonec());
    // From the T_ODD rows of unit 3 the list drops compartment 0 and the second 5, and pads the
    // numbers to three places; compartment 2 belongs to unit 4.
    EXPECT_EQ(celek.SeznamOddeleni(), (Texty{"  5", "  9"}));
    EXPECT_EQ(celek.GetLHC()->LHC_KOD, 41);
    EXPECT_EQ(celek.GetLHC()->LHC_KOD_ID, 3);
    EXPECT_EQ(celek.GetLHC()->LHC_NAZ, "Lhota u Říčan");
    EXPECT_EQ(celek.OraKPV().GetVLHC_ID(), "3");
    EXPECT_NE(echo_.str().find("LHC_KOD \"41\", LHC_KOD_ID \"0\" ve schématu zákazníka není. Zadej znovu."),
              std::string::npos);
    EXPECT_EQ(celek.GetLHC()->Oddeleni()->DilecMN()->MemberCount(), 1u);
}

// One queued answer is enough, since cancelling the first question ends the identification. The
// kind is set directly here, so no source folder is involved, and both the walk and the list must
// stay empty.
TEST_F(CteniKPVTest, KindNineCancelledReadsNothing) {
    RegistrujNacitacKPV();
    TLesniCelek celek;
    celek.NastavDruhZdroje(ZdrojKPV);
    scripted_->answer("<cancel>");
    EXPECT_TRUE(fptest::projdi(celek).empty());
    EXPECT_TRUE(celek.SeznamOddeleni().empty());
    EXPECT_EQ(celek.GetLHC()->OddeleniMN()->MemberCount(), 0u);
}

}  // namespace
