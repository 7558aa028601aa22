/*
 * Checks the species functions against fixed values: grouping by abbreviation, growth classes,
 * bark factors, and site indexes absolute and relative. The group number links them: 0 to 12 have
 * height curves, 13 has none, and 14 stands for an unknown species. The tests share no state and
 * mostly run through tables of cases, printing the abbreviation when one fails. Where a function
 * also returns a distance through a reference, the variable starts with a value that shows whether
 * it was written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "forest/model/Dreviny.h"

using namespace forest;

namespace {

// The number is a group in the first test and a growth class in the second.
struct Zkratka {
    const char* zkratka;
    int skupina;
};

TEST(SkupinaDreviny, GroupsOfAbbreviations) {
    // Short names are padded on the right but not trimmed on the left, so "SM " is found and " SM"
    // is not. The last case is cut after three bytes, in the middle of a UTF-8 letter, and must
    // not be taken for SM.
    const Zkratka pripady[] = {
        // the first and the last row of the table, and one row of every group
        {"SM", 0}, {"KR", 13}, {"SMP", 0}, {"SOJ", 0}, {"JX", 0}, {"BL", 1}, {"VJ", 1},
        {"MDX", 2}, {"JDX", 3}, {"SOL", 4}, {"PL", 4}, {"CER", 4}, {"KJ", 5}, {"LTX", 5},
        {"JSU", 6}, {"MK", 7}, {"JR", 7}, {"OLZ", 8}, {"OS", 9}, {"LMX", 9}, {"HB", 10},
        {"AK", 11}, {"DG", 12}, {"KOS", 13}, {"JAL", 13},
        // upper-cased, padded, only the first three characters compared
        {"sm", 0}, {"SM ", 0}, {"dbz", 4}, {"SMXY", 0}, {"DBZZZ", 4},
        // not in the table
        {"S", 14}, {"ZZ", 14}, {"", 14}, {" SM", 14}, {"XXX", 14}, {"SM\xC3\xA1", 14},
    };
    for (const auto& p : pripady) EXPECT_EQ(SkupinaDreviny(p.zkratka), p.skupina) << p.zkratka;
}

TEST(SkupinaDreviny, GrowthTableClassesAndGroups) {
    // Class 4 also takes everything unknown. SMXY lands there although its group is 0, so the
    // class cannot be worked out from the group.
    const Zkratka tridy[] = {
        {"SM", 0}, {"SOU", 4}, {"BO", 1}, {"MD", 1}, {"JD", 0}, {"DB", 3}, {"SOL", 4}, {"BK", 2},
        {"TP", 2}, {"DG", 0}, {"KR", 4}, {"db", 3}, {"SMXY", 4}, {"ZZ", 4}, {"", 4},
    };
    for (const auto& p : tridy) EXPECT_EQ(RustovaTridaDreviny(p.zkratka), p.skupina) << p.zkratka;

    // Indexed by class. The way back loses detail: TP has class 2, which leads to group 5, the
    // group of BK.
    const int skupinyTrid[] = {0, 1, 5, 4, 14};
    for (int t = 0; t < 5; ++t) EXPECT_EQ(SkupinaZRustoveTridy(t), skupinyTrid[t]);
    EXPECT_EQ(SkupinaZRustoveTridy(5), 14);
    EXPECT_EQ(SkupinaZRustoveTridy(-1), 14);

    EXPECT_EQ(ZkratkaSkupinyDreviny(0), "SM ");
    EXPECT_EQ(ZkratkaSkupinyDreviny(9), "TP ");
    EXPECT_EQ(ZkratkaSkupinyDreviny(13), "KR ");
    // Group 14 and numbers outside the range share "XXX", which itself maps back to 14. Two-letter
    // names come padded to three characters.
    EXPECT_EQ(ZkratkaSkupinyDreviny(14), "XXX");
    EXPECT_EQ(ZkratkaSkupinyDreviny(15), "XXX");
    EXPECT_EQ(ZkratkaSkupinyDreviny(-1), "XXX");
}

TEST(SkupinaDreviny, ConifersAndBarkFactors) {
    for (const char* z : {"SM", "BO", "MD", "JD", "DG", "jdo"}) EXPECT_TRUE(JeJehlicnan(z)) << z;
    for (const char* z : {"DB", "BK", "JS", "AK", "KR", "ZZ"}) EXPECT_FALSE(JeJehlicnan(z)) << z;

    // The conifer factor is 0.90909 and the other 0.86956. Removing bark multiplies, adding it
    // divides, and both round to the nearest whole number: 100 becomes 90.909 and then 91, and 91
    // / 0.90909 gives 100.1001 and then 100.
    EXPECT_EQ(ObjemBezKury(100, "SM"), 91);  // 90.909
    EXPECT_EQ(ObjemBezKury(100, "BK"), 87);  // 86.956
    EXPECT_EQ(ObjemBezKury(100000, "MD"), 90909);
    EXPECT_EQ(ObjemBezKury(100000, "ZZ"), 86956);  // unknown species: the broadleaf factor
    EXPECT_EQ(ObjemSKurou(90909, "SM"), 100000);
    EXPECT_EQ(ObjemSKurou(86956, "DB"), 100000);
    EXPECT_EQ(ObjemSKurou(91, "SM"), 100);  // 100.1001
    EXPECT_EQ(ObjemSKurou(87, "BK"), 100);  // 100.0506
    EXPECT_EQ(ObjemBezKury(0, "SM"), 0);
    EXPECT_EQ(ObjemBezKury(-100, "SM"), -91);
    // Values past the integer range saturate instead of failing.
    EXPECT_EQ(ObjemSKurou(1e300, "SM"), INT_MAX);
    // Converting a double outside the int range, or a NaN, is undefined in C++, so the limits have
    // to be applied before the conversion.
    EXPECT_EQ(ObjemBezKury(-1e300, "BK"), INT_MIN);
    EXPECT_EQ(ObjemBezKury(std::nan(""), "BK"), 0);
}

TEST(BonitaAZVyskyAVeku, NoAnswerForYoungStoreysAndGroupsWithoutCurves) {
    // An arbitrary start value: when the answer is 0, the distance must be left untouched. Age 15
    // still gets no answer, while the tests below start at 16.
    double rozdil = 7.5;
    EXPECT_EQ(BonitaAZVyskyAVeku("SM", 15, 10, rozdil), 0);
    EXPECT_EQ(rozdil, 7.5);
    EXPECT_EQ(BonitaAZVyskyAVeku("KR", 60, 10, rozdil), 0);
    EXPECT_EQ(rozdil, 7.5);
    EXPECT_EQ(BonitaAZVyskyAVeku("ZZZ", 60, 10, rozdil), 0);
    EXPECT_EQ(rozdil, 7.5);
}

TEST(BonitaAZVyskyAVeku, CurvesPassThroughTheSiteIndexAtAge100) {
    // The three arrays run in parallel, indexed by group number: a species of the group, its
    // lowest and its highest site index.
    const char* skupiny[] = {"SM", "BO", "MD", "JD", "DB", "BK", "JS", "BR", "OL", "TP", "HB", "AK", "DG"};
    const int od[] = {14, 12, 14, 18, 12, 16, 18, 12, 16, 16, 10, 10, 26};
    const int po[] = {38, 34, 40, 40, 34, 38, 34, 30, 30, 30, 22, 24, 40};
    for (int g = 0; g < 13; ++g) {
        EXPECT_EQ(NejnizsiBonitaA(g), od[g]);
        EXPECT_EQ(NejvyssiBonitaA(g), po[g]);
        // A site index is the height reached at age 100, so height 14 at that age must return 14
        // with a distance of practically zero. Curves are two apart.
        for (int s = od[g]; s <= po[g]; s += 2) {
            double rozdil = -1;
            EXPECT_EQ(BonitaAZVyskyAVeku(skupiny[g], 100, s, rozdil), s) << skupiny[g];
            EXPECT_LT(rozdil, 1e-9);
        }
    }
    EXPECT_EQ(NejnizsiBonitaA(13), 0);
    EXPECT_EQ(NejvyssiBonitaA(14), 0);
}

TEST(BonitaAZVyskyAVeku, AnswerIsEvenAndWithinTheGroupsRange) {
    const char* skupiny[] = {"SM", "BO", "MD", "JD", "DB", "BK", "JS", "BR", "OL", "TP", "HB", "AK", "DG"};
    for (int g = 0; g < 13; ++g) {
        // Heights from 0 to 60 lie well outside the curves on both sides, and the answer must
        // still be the nearest end of the range, not 0. The loops make 13 * 17 * 21 = 4641 cases.
        for (int vek = 16; vek <= 300; vek += 17) {
            for (int vyska = 0; vyska <= 60; vyska += 3) {
                double rozdil = -1;
                const int s = BonitaAZVyskyAVeku(skupiny[g], vek, vyska, rozdil);
                ASSERT_EQ(s % 2, 0);
                ASSERT_GE(s, NejnizsiBonitaA(g));
                ASSERT_LE(s, NejvyssiBonitaA(g));
                // Fails if the distance was never written, since it starts at -1.
                ASSERT_GE(rozdil, 0);
                ASSERT_TRUE(std::isfinite(rozdil));
            }
        }
    }
}

TEST(BonitaAZVyskyAVeku, NearestCurveAndItsDistance) {
    struct Pripad {
        const char* zkratka;
        int vek;
        double vyska;
        int bonita;
        double rozdil;
    };
    // Outside the curves the end one is taken: TP gives its highest, 30, and JD its lowest, 18.
    // The distance is positive in both directions, so it does not tell on which side the height
    // lies.
    const Pripad pripady[] = {
        {"SM", 50, 18, 26, 0.4914721871556189},
        {"BK", 80, 25, 28, 0.4356616121053989},
        {"DB", 120, 26, 26, 1.0360020410281834},
        {"DG", 40, 20, 38, 0.2153499421263021},
        {"HB", 60, 15, 18, 0.6575410385663893},
        {"JS", 30, 12, 26, 0.0411887940831388},
        {"BO", 16, 3, 18, 0.3500172488141322},
        {"TP", 200, 40, 30, 9.442587280328766},  // beyond the highest curve
        {"JD", 70, 10, 18, 3.4400448116322213},  // below the lowest: height and age disagree
    };
    for (const auto& p : pripady) {
        double rozdil = -1;
        EXPECT_EQ(BonitaAZVyskyAVeku(p.zkratka, p.vek, p.vyska, rozdil), p.bonita) << p.zkratka;
        EXPECT_NEAR(rozdil, p.rozdil, 1e-9) << p.zkratka;
    }
}

TEST(RelativniBonita, RowsByGroupAndAge) {
    struct Pripad {
        const char* zkratka;
        int vek;
        int bonitaA;
        int trida;
    };
    // The result runs from 1 to 9, with 0 for no answer. Columns cover site indexes 10 to 41, two
    // in each, so 14 and 15 share one. The upper age of a row belongs to it: SM at 40 gives 8, at
    // 41 already 9.
    const Pripad pripady[] = {
        // corners of the table
        {"SM", 20, 10, 9}, {"SM", 20, 41, 1}, {"HB", 51, 10, 9}, {"HB", 51, 40, 1},
        // age classes of the seven-row groups
        {"SM", 40, 14, 8}, {"SM", 41, 14, 9}, {"SM", 120, 24, 6}, {"SM", 121, 24, 7},
        {"BO", 80, 24, 3}, {"BO", 81, 24, 4}, {"BK", 120, 12, 9}, {"BK", 121, 12, 8},
        {"DB", 20, 12, 8}, {"DB", 41, 12, 9}, {"DB", 110, 10, 9},
        // DB over 120 years uses the row of JS
        {"DB", 130, 10, 3}, {"JS", 30, 10, 3}, {"JS", 200, 28, 2},
        // groups with two or three rows
        {"JD", 50, 18, 6}, {"JD", 51, 18, 8}, {"MD", 50, 26, 2}, {"MD", 51, 20, 5},
        {"MD", 90, 16, 7}, {"MD", 91, 16, 8}, {"AK", 50, 12, 9}, {"AK", 51, 12, 8},
        {"HB", 50, 16, 7}, {"HB", 51, 16, 6},
        // one row each
        {"DG", 5, 38, 4}, {"DG", 300, 40, 3}, {"OL", 60, 22, 4}, {"BR", 60, 22, 2},
        // OS is a poplar by group but takes the birch row; other poplars the TP row
        {"OS", 50, 22, 2}, {"OS ", 50, 22, 2}, {"os", 50, 22, 2}, {"TP", 50, 22, 9}, {"TP", 50, 32, 1},
        // the column holds two site indexes
        {"SM", 30, 11, 9}, {"SM", 30, 14, 8}, {"SM", 30, 15, 8},
        // outside the columns, and groups 13 and 14
        {"SM", 30, 9, 0}, {"SM", 30, 42, 0}, {"SM", 30, 0, 0}, {"SM", 30, -5, 0},
        {"KR", 30, 20, 0}, {"ZZ", 30, 20, 0},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(RelativniBonita(p.zkratka, p.vek, p.bonitaA), p.trida) << p.zkratka << " " << p.vek << " " << p.bonitaA;
    // The range has to be checked before any column is computed, as subtracting from INT_MIN would
    // overflow.
    EXPECT_EQ(RelativniBonita("SM", 30, INT_MIN), 0);
}

TEST(RelativniBonita, LinearConversions) {
    // The relative index is (top - A) / 2, limited to 1 to 9, with top = 36 for group 0: A = 29
    // gives 3.5 and A = 10 gives 13, lowered to 9. Group 12 has top = 40, hence 5 for 30. Groups
    // without a top return 0, outside the limits.
    EXPECT_EQ(BonitaRZBonityA(0, 36), 1);  // 0 raised to 1
    EXPECT_EQ(BonitaRZBonityA(0, 10), 9);  // 13 lowered to 9
    EXPECT_EQ(BonitaRZBonityA(0, 30), 3);
    EXPECT_EQ(BonitaRZBonityA(0, 29), 3.5);
    EXPECT_EQ(BonitaRZBonityA(12, 30), 5);
    EXPECT_EQ(BonitaRZBonityA(10, 20), 2);
    EXPECT_EQ(BonitaRZBonityA(13, 30), 0);
    EXPECT_EQ(BonitaRZBonityA(14, 30), 0);

    // The inverse is top - 2 * R: 36 - 6 = 30 for group 0 and 40 - 18 = 22 for group 12.
    EXPECT_EQ(BonitaAZBonityR(0, 3), 30);
    EXPECT_EQ(BonitaAZBonityR(3, 1), 36);
    EXPECT_EQ(BonitaAZBonityR(12, 9), 22);
    EXPECT_EQ(BonitaAZBonityR(13, 3), 0);
    EXPECT_EQ(BonitaAZBonityR(14, 3), 0);
    EXPECT_EQ(BonitaAZBonityR(-1, 3), 0);
    // The upper values of all groups, read back through the conversion.
    const int horni[] = {36, 32, 34, 38, 32, 36, 34, 30, 30, 32, 24, 26, 40};
    for (int g = 0; g < 13; ++g) EXPECT_EQ(BonitaAZBonityR(g, 0), horni[g]) << g;
}

}  // namespace
