#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "forest/model/ObjemoveRovnice.h"

using namespace forest;

namespace {

void OcekavejBlizko(long double skutecna, double ocekavana, const std::string& co) {
    EXPECT_NEAR(static_cast<double>(skutecna), ocekavana, std::fabs(ocekavana) * 1e-11 + 1e-15) << co;
}

// Values of every species group's equations, worked out independently of this
// code in double precision.
TEST(TabulkoveObjemy, EveryGroupsEquations) {
    struct Pripad {
        const char* zkratka;
        int d, h;
        double V, M, Z, T;
    };
    const Pripad pripady[] = {
        {"SM", 10, 12, 0.05278201824597313, 0.04533048070752638, 187.218740006144, 160.7880062938552},
        {"SM", 25, 28, 0.6601669171468592, 0.653547829887739, 622.6400193282561, 616.3971911708476},
        {"BO", 10, 12, 0.04642666074273874, 0.03305965095155722, 155.02527175487998, 110.39091097432011},
        {"BO", 25, 28, 0.6084269948408674, 0.6015491987176702, 512.4720839251199, 506.67898378006663},
        {"MD", 10, 12, 0.055804231924510735, 0.04801309451529949, 170.253597013696, 146.4835508541043},
        {"MD", 25, 28, 0.6750429001011972, 0.6693897825426703, 555.996185267904, 551.340019271727},
        {"JD", 10, 12, 0.05778595651156017, 0.049475928781938634, 209.96669545497596, 179.77200513815487},
        {"JD", 25, 28, 0.7182543180004014, 0.7131767346067296, 664.6568346186237, 659.9581500143383},
        {"DB", 10, 12, 0.04918158292156732, 0.03919093247942313, 134.46865038400003, 107.15295207563355},
        {"DB", 25, 28, 0.6732739615992065, 0.6731517073975879, 451.39449865280005, 451.3125336917361},
        {"BK", 10, 12, 0.05174716694981176, 0.04471666445131078, 145.96115551728002, 126.1304994826493},
        {"BK", 25, 28, 0.6646848129884199, 0.6699046495203239, 446.44626034672, 449.9522476263336},
        {"JS", 10, 12, 0.04467356799520436, 0.035745596024506006, 106.258812289536, 85.0230852067448},
        {"JS", 25, 28, 0.6178217925262179, 0.6374749794108928, 340.11378815846393, 350.9329595143357},
        {"BR", 10, 12, 0.04323231952077106, 0.03244884651592732, 106.53221621498881, 79.95979793082593},
        {"BR", 25, 28, 0.5721439914751942, 0.5883423709739432, 388.8974916198911, 399.9078478400589},
        {"OL", 10, 12, 0.04640332789009191, 0.03657349749017561, 93.35275115072001, 73.57740845653568},
        {"OL", 25, 28, 0.6206234062116988, 0.6169993592497748, 343.27896587328013, 341.2744344925524},
        {"TP", 10, 12, 0.04577914857034011, 0.03484064021176373, 65.65081679696002, 49.96415527730523},
        {"TP", 25, 28, 0.7114473295299366, 0.7407792643989479, 410.07870195024003, 426.9856482237196},
        {"HB", 10, 12, 0.07258849044079442, 0.06601018448433037, 108.59572923648, 98.75428015626304},
        {"HB", 25, 28, 1.0615473509481563, 1.2750326365739815, 406.52322231551994, 488.2781493586171},
        {"AK", 10, 12, 0.04320305447088419, 0.03276997558789905, 91.055099632512, 69.06625998219765},
        {"AK", 25, 28, 0.6438963530472893, 0.7052363592599863, 386.899888188288, 423.75743743957},
        {"DG", 10, 12, 0.05778595651156017, 0.049475928781938634, 198.42122599134083, 169.88685553744548},
        {"DG", 25, 28, 0.7182543180004014, 0.7131767346067296, 581.4822632230592, 577.3715678753781},
    };
    for (const auto& p : pripady) {
        const std::string co = std::string(p.zkratka) + " " + std::to_string(p.d) + "/" + std::to_string(p.h);
        const TabulkoveObjemyVysledek o = TabulkoveObjemy(p.zkratka, p.d, p.h);
        OcekavejBlizko(o.V, p.V, co + " V");
        OcekavejBlizko(o.M, p.M, co + " M");
        OcekavejBlizko(o.Z, p.Z, co + " Z");
        OcekavejBlizko(o.T, p.T, co + " T");
    }
    // Species of a group share its equations; JD and DG differ only in Z.
    EXPECT_EQ(TabulkoveObjemy("JDO", 25, 28).T, TabulkoveObjemy("JD", 25, 28).T);
    EXPECT_EQ(TabulkoveObjemy("jdo", 25, 28).T, TabulkoveObjemy("JD", 25, 28).T);
    EXPECT_EQ(TabulkoveObjemy("DG", 25, 28).M, TabulkoveObjemy("JD", 25, 28).M);
}

TEST(TabulkoveObjemy, ZeroBelowSixAndWithoutEquation) {
    for (auto [d, h] : {std::pair{5, 20}, {20, 5}, {5, 5}, {0, 0}, {-10, 30}}) {
        const TabulkoveObjemyVysledek o = TabulkoveObjemy("SM", d, h);
        EXPECT_EQ(o.V, 0);
        EXPECT_EQ(o.M, 0);
        EXPECT_EQ(o.Z, 0);
        EXPECT_EQ(o.T, 0);
    }
    EXPECT_GT(TabulkoveObjemy("SM", 6, 6).T, 0);
    for (const char* z : {"KR", "KOS", "TS", "JAL", "ZZ", ""}) {
        const TabulkoveObjemyVysledek o = TabulkoveObjemy(z, 30, 25);
        EXPECT_EQ(o.V, 0) << z;
        EXPECT_EQ(o.M, 0) << z;
        EXPECT_EQ(o.Z, 0) << z;
        EXPECT_EQ(o.T, 0) << z;
    }
}

TEST(TabulkoveObjemy, StockByHeightContinuesAsALineAboveTheCap) {
    // Z of SM is capped at 45 m and grows by 38 per metre above; BO and DB
    // by 23 and BK by 32 above 40 m.
    const auto z = [](const char* zkratka, int h) { return static_cast<double>(TabulkoveObjemy(zkratka, 30, h).Z); };
    EXPECT_NEAR(z("SM", 50) - z("SM", 45), 190, 1e-9);
    EXPECT_NEAR(z("BO", 42) - z("BO", 40), 46, 1e-9);
    EXPECT_NEAR(z("DB", 42) - z("DB", 40), 46, 1e-9);
    EXPECT_NEAR(z("BK", 42) - z("BK", 40), 64, 1e-9);
    // The groups without a cap keep their polynomial.
    EXPECT_GT(std::fabs(z("MD", 42) - z("MD", 40) - 46), 1);
}

TEST(TabulkoveObjemy, SmallStemsAndLimits) {
    // A small positive T of a group other than SM stays.
    const TabulkoveObjemyVysledek bo = TabulkoveObjemy("BO", 7, 9);
    EXPECT_NEAR(static_cast<double>(bo.T), 3.3906139800308277, 1e-9);
    // OL below V 0.011 and TP below V 0.01 have no mean stem and no table stock.
    for (const char* z : {"OL", "TP"}) {
        const TabulkoveObjemyVysledek o = TabulkoveObjemy(z, 6, 6);
        EXPECT_GT(o.V, 0) << z;
        EXPECT_LT(o.V, 0.01) << z;
        EXPECT_EQ(o.M, 0) << z;
        EXPECT_EQ(o.T, 0) << z;
    }
    // JS: a thick, low stem gives V <= 0, which becomes 1e-05; T stays finite.
    const TabulkoveObjemyVysledek js = TabulkoveObjemy("JS", 200, 6);
    EXPECT_EQ(js.V, 1e-05L);
    EXPECT_TRUE(std::isfinite(static_cast<double>(js.T)));
    EXPECT_NEAR(static_cast<double>(js.T), 18596208.044549607, 1e-3);
    // Huge inputs neither fail nor give negative results.
    for (const char* z : {"SM", "BO", "MD", "JD", "DB", "BK", "JS", "BR", "OL", "TP", "HB", "AK", "DG"}) {
        const TabulkoveObjemyVysledek o = TabulkoveObjemy(z, 1e6, 1e4);
        EXPECT_GE(o.M, 0) << z;
        EXPECT_FALSE(o.T < 0) << z;
    }
}

TEST(VycetniZakladna, BasalAreaOfTheTableStock) {
    EXPECT_NEAR(static_cast<double>(VycetniZakladna("SM", 25, 28)), 46.29699530137711, 1e-9);
    EXPECT_NEAR(static_cast<double>(VycetniZakladna("DB", 25, 28)), 32.910461693183976, 1e-9);
    EXPECT_NEAR(static_cast<double>(VycetniZakladna("OL", 25, 28)), 27.151171598285405, 1e-9);
    EXPECT_EQ(VycetniZakladna("OL", 6, 6), 0);  // M is 0
    EXPECT_EQ(VycetniZakladna("SM", 5, 28), 0);
    EXPECT_EQ(VycetniZakladna("KR", 25, 28), 0);
}

TEST(ProcentoObnovniTezby, TableByAgeAndPeriod) {
    struct Pripad {
        int vek, obmyti, doba, procento;
    };
    const Pripad pripady[] = {
        {100, 100, 30, 50},   // row 4, column 3
        {111, 100, 30, 100},  // row 6
        {100, 100, 15, 67},   // 1.5 goes to column 2
        {100, 100, 25, 67},   // 2.5 goes to column 2 as well
        {100, 100, 5, 0},     // 0.5 goes to 0
        {100, 100, 4, 0},
        {100, 100, 6, 86},    // 0.6 goes to column 1
        {100, 100, 65, 29},   // 6.5 goes to column 6
        {100, 100, 66, 0},    // 6.6 goes to 7
        {100, 100, -10, 0},
        // rows at their edges
        {60, 100, 60, 0}, {61, 100, 60, 8}, {70, 100, 60, 8}, {71, 100, 40, 12},
        {81, 100, 10, 12}, {90, 100, 20, 25}, {91, 100, 10, 86}, {101, 100, 30, 88},
        {110, 100, 50, 50}, {120, 100, 50, 88}, {121, 100, 60, 100},
        // ages far outside stay in the first and the last row
        {0, 100, 60, 0}, {-500, 100, 60, 0}, {500, 100, 10, 100},
        {INT_MAX, INT_MIN, 10, 100}, {INT_MIN, INT_MAX, 10, 0},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(ProcentoObnovniTezby(p.vek, p.obmyti, p.doba), p.procento)
            << p.vek << " " << p.obmyti << " " << p.doba;
}

TEST(MZDPodleLesnihoTypu, RowByForestTypeAndMainSpecies) {
    struct Pripad {
        const char* typ;
        const char* hlavni;
        const char* dreviny;
        int procento;
    };
    const Pripad pripady[] = {
        {"3K9", "SM", ",BK,JD,LP,DB,DBZ,DG,", 30},                 // row 26
        {"3K9", "BO", ",BK,DB,DBZ,LP,JD,", 30},                    // row 27
        {"3K9", "BK", ",BK,DB,DBZ,JD,LP,", 30},                    // row 28
        {"3K", "BK", ",BK,DB,DBZ,LP,HB,JD,", 25},                  // row 33
        {"3K", "BO", ",BK,DB,DBZ,LP,HB,JD,", 25},                  // row 32
        {"3K", "DB", ",BK,LP,HB,JD,DB,DBZ,", 25},                  // row 12
        {"3K", "SM", ",BK,DB,DBZ,LP,HB,JD,DG,", 25},               // row 31
        {" 3 K 9 ", "SM", ",BK,JD,LP,DB,DBZ,DG,", 30},             // blanks removed
        {"0M", "SM", ",BK,DB,DBZ,JR,JD,DBC,BR,", 5},               // row 1
        {"9Y", "SM", ",JR,", 0},                                   // row 87
        {"0R5", "SM", ",BRP,KOS,", 1},                             // row 83 (list without the last comma)
        {"0R1", "SM", ",BRP,BL,", 5},                              // row 82 by its first two characters
        {"4A9", "SM", ",BK,DB,DBZ,LP,JV,KL,JS,JL,JD,HB,BRK,TR,", 30},  // row 21 by the whole code
        {"4A7", "SM", ",BK,JD,JV,KL,JS,JL,LP,HB,DG,", 30},         // row 29 by "4A,"
        {"4A7", "BK", ",BK,JD,JV,KL,JS,JL,LP,HB,", 30},            // row 30
        {"2S6", "DB", ",BK,LP,HB,JD,DB,DBZ,", 25},                 // row 12, whole code
        {"1M", "", ",DB,DBZ,BR,HB,LP,JD,DBC,", 15},                // no main species: the rows for any
    };
    for (const auto& p : pripady) {
        const MZDVysledek v = MZDPodleLesnihoTypu(p.typ, p.hlavni);
        EXPECT_EQ(v.dreviny, p.dreviny) << p.typ << " " << p.hlavni;
        EXPECT_EQ(v.procento, p.procento) << p.typ << " " << p.hlavni;
    }
    for (const char* typ : {"", "   ", "ZZ", "9Q", "9Q9"}) {
        const MZDVysledek v = MZDPodleLesnihoTypu(typ, "SM");
        EXPECT_EQ(v.dreviny, "") << typ;
        EXPECT_EQ(v.procento, -1) << typ;
    }
}

TEST(MZDPodleLesnihoTypu, SoilImprovingSpecies) {
    EXPECT_TRUE(JeMelioracniDrevinou("dbz", "3K9", "SM"));
    EXPECT_TRUE(JeMelioracniDrevinou(" DG", "3K9", "SM"));
    EXPECT_FALSE(JeMelioracniDrevinou("DG", "3K9", "BO"));
    EXPECT_FALSE(JeMelioracniDrevinou("SM", "3K9", "SM"));
    EXPECT_FALSE(JeMelioracniDrevinou("B", "3K9", "SM"));   // a part of an abbreviation is not one
    EXPECT_FALSE(JeMelioracniDrevinou("", "3K9", "SM"));
    EXPECT_FALSE(JeMelioracniDrevinou("BK", "ZZ", "SM"));   // no row
}

}  // namespace
