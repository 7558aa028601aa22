// The plan-tree library's start-up installs the mensuration tables that the
// forest base library's look-ups need.
#include "forest/model/ModelRegistrace.h"

#include "forest/base/LesCisVam.h"
#include "forest/base/Lescisel.h"
#include "framework/Framework.h"
#include "tests/forest/base/test_ciselnik_fixture.h"

#include <gtest/gtest.h>

using namespace forest;

namespace {

class ModelRegistrace : public fptest::CiselnikFixture {
protected:
    void SetUp() override {
        fw::registerFramework();
        registerELesObec();
        registerLesCisVam();
        CiselnikFixture::SetUp();
        registerForestModel();
    }
    void TearDown() override {
        NastavDrevinyRustoveTabulky({});
        NastavProcentoObnovniTezby(nullptr);
        CiselnikFixture::TearDown();
    }
};

}  // namespace

TEST_F(ModelRegistrace, RecommendedTreatmentUsesTheFellingPercentageTable) {
    TCiselVamir c;
    c.CisHsMN()->NovyPrvek("13");
    auto* hs = dynamic_cast<TCisHs*>(c.CisHsMN()->AktualniPrvek());
    hs->CISLO_HS = 13;
    hs->OBMYTI = 110;
    hs->OBN_DOBA = 30;
    hs->POC_PROB = 40;
    // Age 110 lies in the row "-9 to 0" of the rotation, period 30 in column 3.
    EXPECT_EQ(c.DoporucenyZasah(13, 110), "t50");
    EXPECT_EQ(c.DoporucenyZasah(13, 135), "t100");
    EXPECT_EQ(c.DoporucenyZasah(13, 60), "v10");
}

TEST_F(ModelRegistrace, GrowthTableLookUpUsesTheSpeciesTable) {
    tciselnik hub(ciselnik());
    TTabulka rust = hub.Tb_RustTab();
    // Spruce (growth class 0) at 35 years: the increments of the table, and
    // without bark x 0.90909.
    PrirustkyRustoveTabulky s = PrirustkyZRustoveTabulky(rust, "SM", 35, 28, 104, false);
    EXPECT_EQ(s.beznyPrirust, 12);
    PrirustkyRustoveTabulky b = PrirustkyZRustoveTabulky(rust, "SM", 35, 28, 104, true);
    EXPECT_EQ(b.beznyPrirust, 11);
    EXPECT_EQ(b.prumernaCelkovaProdukce, 11);
    // Beech (growth class 2) reads the beech rows, without bark x 0.86956.
    EXPECT_EQ(PrirustkyZRustoveTabulky(rust, "BK", 30, 30, 100, false).beznyPrirust, 9);
    EXPECT_EQ(PrirustkyZRustoveTabulky(rust, "BK", 30, 30, 100, true).beznyPrirust, 8);
}
