#include "forest/model/TabulkyZasobAProbirek.h"

#include <algorithm>

#include "forest/model/MensuracniPomucky.h"

namespace forest {

using model_detail::ZaokrouhliNaInt;

namespace {

// Stock of coppice oak (m3/ha); row r is the height 8 + 2r m, column c the age
// 20 + 10c years.  The last row repeats the row of 22 m and the last column
// the column of 80 years, for the interpolation at the upper edges.
constexpr int kVymladkovyDub[9][8] = {
    {30, 42, 53, 60, 60, 60, 60, 60},          // 8 m
    {52, 63, 75, 80, 85, 86, 86, 86},          // 10 m
    {88, 91, 94, 98, 103, 105, 106, 106},      // 12 m
    {121, 122, 122, 122, 123, 124, 124, 124},  // 14 m
    {170, 165, 156, 152, 151, 151, 150, 150},  // 16 m
    {200, 196, 193, 187, 182, 180, 178, 178},  // 18 m
    {226, 226, 225, 223, 220, 216, 212, 212},  // 20 m
    {261, 261, 261, 261, 261, 259, 251, 251},  // 22 m
    {261, 261, 261, 261, 261, 259, 251, 251},  // 24 m
};

// Thinning percentages [kind 1..5][stocking 7..10][column 1..9].
constexpr int kProbirky[5][4][9] = {
    {
        {0, 1, 2, 2, 2, 2, 2, 2, 2},
        {0, 2, 3, 3, 2, 2, 2, 2, 2},
        {0, 7, 4, 3, 3, 3, 3, 2, 2},
        {0, 14, 12, 11, 9, 8, 7, 6, 6},
    },
    {
        {10, 4, 4, 4, 3, 2, 2, 2, 2},
        {29, 4, 4, 4, 4, 3, 3, 3, 2},
        {38, 16, 7, 5, 4, 4, 3, 3, 3},
        {47, 24, 17, 12, 10, 8, 7, 6, 6},
    },
    {
        {4, 4, 5, 5, 4, 3, 3, 3, 2},
        {6, 4, 6, 6, 5, 4, 3, 3, 3},
        {14, 7, 7, 6, 6, 5, 4, 3, 3},
        {19, 15, 14, 12, 11, 10, 9, 8, 8},
    },
    {
        {0, 2, 1, 2, 2, 2, 1, 1, 1},
        {0, 10, 4, 2, 2, 2, 2, 1, 1},
        {0, 16, 13, 10, 6, 4, 2, 1, 1},
        {0, 21, 21, 18, 16, 13, 11, 10, 9},
    },
    {
        {0, 3, 3, 3, 3, 2, 2, 2, 2},
        {0, 8, 3, 4, 3, 3, 2, 2, 2},
        {0, 17, 9, 3, 3, 3, 2, 2, 2},
        {0, 26, 17, 12, 10, 8, 7, 6, 6},
    },
};

int Zaokrouhli(double x) { return ZaokrouhliNaInt(x); }

// The table value for an age 20..80 and a height 8..22: along the age at the
// two neighbouring table heights, then along the height.
int HodnotaVymladkovehoDubu(int vek, int vyska) {
    const int c = (vek - 20) / 10;
    const int m = vek % 10;
    const int r = (vyska - 8) / 2;
    const int lichy = vyska % 2;
    const auto& t = kVymladkovyDub;
    const int w1 = t[r][c] + Zaokrouhli(m * (t[r][c + 1] - t[r][c]) / 10.0);
    const int w2 = t[r + 1][c] + Zaokrouhli(m * (t[r + 1][c + 1] - t[r + 1][c]) / 10.0);
    return w1 + Zaokrouhli(lichy * (w2 - w1) / 2.0);
}

}  // namespace

int ZasobaVymladkovehoDubu(int vek, int vyska) {
    vek = std::clamp(vek, 20, 80);
    if (vyska < 8) return 0;
    if (vyska <= 22) return HodnotaVymladkovehoDubu(vek, vyska);
    const int vysoka = HodnotaVymladkovehoDubu(vek, 22);
    const int nizka = HodnotaVymladkovehoDubu(vek, 20);
    const double prirustek = (vysoka - nizka) / 2.0 * (static_cast<double>(vyska) - 22);
    return Zaokrouhli(static_cast<double>(vysoka) + Zaokrouhli(prirustek));
}

int HodnotaTabulkyProbirek(int druh, int zakmeneni, int sloupec) {
    if (sloupec > 9) sloupec = 9;
    if (zakmeneni < 7) return 0;
    if (druh < 1 || druh > 5 || zakmeneni > 10 || sloupec < 1) return 0;
    return kProbirky[druh - 1][zakmeneni - 7][sloupec - 1];
}

}  // namespace forest
