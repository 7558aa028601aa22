#include <gtest/gtest.h>

#include <climits>

#include "forest/model/TabulkyZasobAProbirek.h"

using namespace forest;

namespace {

TEST(ZasobaVymladkovehoDubu, InterpolatesInTheTable) {
    struct Pripad {
        int vek, vyska, zasoba;
    };
    const Pripad pripady[] = {
        {20, 8, 30},     // corner
        {25, 8, 36},     // 30 + [5 * 12 / 10]
        {20, 9, 41},     // 30 + [1 * 22 / 2]
        {90, 10, 86},    // age taken as 80
        {80, 8, 60},     // corners
        {20, 22, 261},
        {80, 22, 251},
        {10, 8, 30},     // age taken as 20
        {-5, 12, 88},
        {50, 16, 152},   // a cell
        {25, 10, 58},    // 52 + [5.5] (halves to even)
        {35, 10, 69},    // 63 + [6]
        {55, 9, 71},     // w1 = 60, w2 = 80 + [2.5] = 82, 60 + [11]
        {40, 17, 174},   // 156 + [18.5] (halves to even)
        {30, 13, 107},   // 91 + [15.5]
        {85, 21, 232},   // 212 + [19.5]
        {75, 22, 255},   // 259 + [5 * -8 / 10]
        {20, 7, 0},      // below the table
        {50, 0, 0},
        {50, -3, 0},
    };
    for (const auto& p : pripady) EXPECT_EQ(ZasobaVymladkovehoDubu(p.vek, p.vyska), p.zasoba) << p.vek << "/" << p.vyska;
}

TEST(ZasobaVymladkovehoDubu, ContinuesTheLineAbove22Metres) {
    // At age 20 the line through 226 (20 m) and 261 (22 m) grows by 17.5 per metre.
    EXPECT_EQ(ZasobaVymladkovehoDubu(20, 23), 279);  // 261 + [17.5]
    EXPECT_EQ(ZasobaVymladkovehoDubu(20, 24), 296);  // 261 + 35
    EXPECT_EQ(ZasobaVymladkovehoDubu(20, 25), 313);  // 261 + [52.5]
    // At age 80: 212 and 251, 19.5 per metre.
    EXPECT_EQ(ZasobaVymladkovehoDubu(80, 24), 290);
    // A height far beyond the table saturates instead of overflowing.
    EXPECT_EQ(ZasobaVymladkovehoDubu(20, INT_MAX), INT_MAX);
}

TEST(HodnotaTabulkyProbirek, TableByKindStockingAndColumn) {
    struct Pripad {
        int druh, zakmeneni, sloupec, hodnota;
    };
    const Pripad pripady[] = {
        {2, 10, 1, 47},
        {2, 6, 1, 0},    // stocking below 7
        {2, 10, 12, 6},  // column above 9 counts as 9
        // corners of every kind
        {1, 7, 1, 0}, {1, 7, 9, 2}, {1, 10, 2, 14}, {1, 10, 9, 6},
        {2, 7, 1, 10}, {2, 8, 1, 29}, {2, 9, 2, 16}, {2, 10, 9, 6},
        {3, 7, 1, 4}, {3, 9, 1, 14}, {3, 10, 1, 19}, {3, 10, 9, 8},
        {4, 7, 3, 1}, {4, 8, 2, 10}, {4, 9, 3, 13}, {4, 10, 9, 9},
        {5, 7, 2, 3}, {5, 9, 2, 17}, {5, 10, 2, 26}, {5, 10, 9, 6},
        // outside the table
        {0, 10, 1, 0}, {6, 10, 1, 0}, {2, 11, 1, 0}, {2, 10, 0, 0}, {2, 10, -3, 0}, {2, INT_MIN, 1, 0},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(HodnotaTabulkyProbirek(p.druh, p.zakmeneni, p.sloupec), p.hodnota)
            << p.druh << " " << p.zakmeneni << " " << p.sloupec;
}

}  // namespace
