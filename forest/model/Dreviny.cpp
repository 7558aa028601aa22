#include "forest/model/Dreviny.h"

#include <cmath>
#include <iterator>

#include "forest/base/LesniFunkce.h"
#include "forest/model/MensuracniPomucky.h"

namespace forest {

using model_detail::ZaokrouhliNaInt;

namespace {

struct RadekDreviny {
    char zkratka[4];  // three characters, two-character abbreviations with a trailing blank
    int skupina;
    int rustovaTrida;
};

// The species table (84 abbreviations).
constexpr RadekDreviny kDreviny[] = {
    {"SM ", 0, 0}, {"SMP", 0, 0}, {"SMC", 0, 0}, {"SMS", 0, 0}, {"SMO", 0, 0},
    {"SME", 0, 0}, {"SMX", 0, 0}, {"JX ", 0, 0}, {"SOU", 0, 4}, {"SOJ", 0, 4},
    {"BO ", 1, 1}, {"BOC", 1, 1}, {"BKS", 1, 1}, {"VJ ", 1, 1}, {"LMB", 1, 1},
    {"BOP", 1, 1}, {"BOX", 1, 1}, {"BL ", 1, 1},
    {"MD ", 2, 1}, {"MDX", 2, 1},
    {"JD ", 3, 0}, {"JDO", 3, 0}, {"JDJ", 3, 0}, {"JDK", 3, 0}, {"JDV", 3, 0},
    {"JDX", 3, 0},
    {"DB ", 4, 3}, {"DBS", 4, 3}, {"DBZ", 4, 3}, {"DBC", 4, 3}, {"DBP", 4, 3},
    {"DBB", 4, 3}, {"DBX", 4, 3}, {"CER", 4, 3}, {"JL ", 4, 3}, {"JLH", 4, 3},
    {"JLV", 4, 3}, {"OR ", 4, 3}, {"ORC", 4, 3}, {"PL ", 4, 3}, {"SOL", 4, 4},
    {"BK ", 5, 2}, {"JV ", 5, 2}, {"KL ", 5, 2}, {"BB ", 5, 2}, {"JVJ", 5, 2},
    {"JVX", 5, 2}, {"TR ", 5, 2}, {"STR", 5, 2}, {"HR ", 5, 2}, {"JB ", 5, 2},
    {"LTX", 5, 2}, {"LP ", 5, 2}, {"LPV", 5, 2}, {"LPS", 5, 2}, {"KS ", 5, 2},
    {"KJ ", 5, 2},
    {"JS ", 6, 2}, {"JSA", 6, 2}, {"JSU", 6, 2},
    {"BR ", 7, 2}, {"BRP", 7, 2}, {"JR ", 7, 2}, {"BRK", 7, 2}, {"MK ", 7, 2},
    {"OL ", 8, 2}, {"OLS", 8, 2}, {"OLZ", 8, 2},
    {"OS ", 9, 2}, {"TP ", 9, 2}, {"TPC", 9, 2}, {"TPX", 9, 2}, {"TPS", 9, 2},
    {"JIV", 9, 2}, {"VR ", 9, 2}, {"PJ ", 9, 2}, {"LMX", 9, 2},
    {"HB ", 10, 2},
    {"AK ", 11, 2},
    {"DG ", 12, 0},
    {"KOS", 13, 4}, {"TS ", 13, 4}, {"JAL", 13, 4}, {"KR ", 13, 4},
};
static_assert(std::size(kDreviny) == 84);

constexpr const char* kZkratkySkupin[15] = {
    "SM ", "BO ", "MD ", "JD ", "DB ", "BK ", "JS ", "BR ",
    "OL ", "TP ", "HB ", "AK ", "DG ", "KR ", "XXX",
};

constexpr int kPocetSkupinSKrivkou = 13;  // groups 0..12 have site-index curves

// Range of the absolute site index (m) of groups 0..12.
constexpr int kBonitaOd[kPocetSkupinSKrivkou] = {14, 12, 14, 18, 12, 16, 18, 12, 16, 16, 10, 10, 26};
constexpr int kBonitaDo[kPocetSkupinSKrivkou] = {38, 34, 40, 40, 34, 38, 34, 30, 30, 30, 22, 24, 40};

// Upper value of the linear conversion between absolute site index and
// relative class, groups 0..12.
constexpr int kHorniHodnota[kPocetSkupinSKrivkou] = {36, 32, 34, 38, 32, 36, 34, 30, 30, 32, 24, 26, 40};

// Site-index curve coefficients of groups 0..12: for a candidate site index s
// the curve parameters are A(s) = c0 s^5 + c1 s^4 + c2 s^3 + c3 s^2 + c4 s + c5,
// B(s) with c6..c11 and C(s) with c12..c17.
constexpr double kKrivky[kPocetSkupinSKrivkou][18] = {
    // 0 SM
    {-2.304044e-08, -3.298132e-05, 0.003637155, -0.1307877, 3.066846, -11.53434,
     6.613055e-10, -5.04623e-08, 5.442134e-07, 7.075253e-05, -0.004124547, 0.09686884,
     4.50891e-08, -8.505454e-06, 0.0005286943, -0.01380787, 0.1783321, -0.7748832},
    // 1 BO
    {3.597726e-07, -3.465371e-05, 0.0009011718, 0.004157837, 0.708835, 2.343035,
     1.709353e-10, 2.189214e-08, -4.206355e-06, 0.0002643379, -0.008044235, 0.1229302,
     6.542925e-08, -9.074047e-06, 0.0003986828, -0.006726368, 0.07088921, -0.2266258},
    // 2 MD
    {-1.128282e-06, 9.045884e-05, -0.0008155441, -0.08990404, 3.727922, -21.76176,
     3.835147e-09, -3.269676e-07, 3.905486e-06, 0.0003640033, -0.01376823, 0.17877,
     -7.17727e-08, 4.11511e-06, 6.257978e-05, -0.007330625, 0.17212, -1.100393},
    // 3 JD
    {1.65329e-06, -0.0001751517, 0.004138547, 0.1272093, -5.167828, 65.64729,
     -5.453397e-09, 5.283113e-07, -7.946327e-06, -0.0006273699, 0.02302569, -0.183186,
     3.306081e-08, -2.417973e-06, -0.0001271082, 0.01495002, -0.3886583, 3.410419},
    // 4 DB
    {1.981522e-07, -2.487129e-05, 0.0009822339, -0.01136986, 1.090875, -0.4426131,
     1.954306e-09, -2.150352e-07, 7.156478e-06, 2.68002e-05, -0.006085214, 0.1165194,
     9.64654e-08, -1.128614e-05, 0.00043738, -0.006500127, 0.06349622, -0.1840514},
    // 5 BK
    {-1.928343e-06, 0.0001657751, -0.003880168, -0.01169429, 2.648134, -16.19054,
     8.048343e-09, -8.539291e-07, 2.844903e-05, -7.853354e-05, -0.01367818, 0.2303669,
     -4.031396e-08, 9.4399e-07, 7.461541e-05, -0.001929691, 0.03163752, -0.2354654},
    // 6 JS
    {1.529042e-07, -2.072385e-05, 0.001972328, -0.1113898, 3.849772, -23.63632,
     -9.292794e-11, 1.148909e-08, -5.470603e-06, 0.0005014346, -0.01568612, 0.1914133,
     -7.10563e-09, 6.020485e-07, -0.0001184371, 0.008499026, -0.1784131, 1.385298},
    // 7 BR
    {-1.713646e-07, -1.398458e-05, 0.002274657, -0.08481061, 2.277359, -6.636608,
     4.734185e-09, -2.223046e-08, -2.537221e-05, 0.001208234, -0.02237025, 0.2030692,
     -2.233866e-08, -1.432984e-05, 0.001323294, -0.04000124, 0.5353965, -2.529534},
    // 8 OL
    {4.425651e-06, -0.0005205919, 0.02282283, -0.4588501, 5.211632, -13.14337,
     -3.55683e-08, 4.265322e-06, -0.0001915342, 0.003999899, -0.03977616, 0.1984716,
     7.839453e-07, -9.684457e-05, 0.004293596, -0.08111473, 0.6212718, -0.9455016},
    // 9 TP
    {1.700879e-07, 1.544198e-05, -0.002461942, 0.09293992, -0.3532861, 7.373779,
     -5.324919e-09, 7.530764e-08, 2.424123e-05, -0.00111876, 0.01611847, -0.02408234,
     2.493816e-07, -2.162628e-05, 0.0003529915, 0.01320233, -0.3892919, 2.844032},
    // 10 HB
    {-3.835152e-06, 0.0004787659, -0.01920268, 0.3378964, -1.630517, 7.4384,
     -1.060861e-07, 7.642516e-06, -0.0002432427, 0.00445843, -0.04713587, 0.2603153,
     6.509116e-07, -3.873089e-05, 0.001079253, -0.01871586, 0.2257518, -0.8974645},
    // 11 AK
    {4.511268e-07, 8.903867e-06, -0.001975259, 0.05940642, 0.3438057, 2.466352,
     -1.357591e-07, 6.039274e-06, -8.044033e-06, -0.002858265, 0.0400159, -0.07390255,
     1.778483e-06, -9.704786e-05, 0.001141687, 0.01882119, -0.4074228, 2.023912},
    // 12 DG
    {1.867225e-06, -2.719922e-05, -0.005458192, 0.08409866, 6.19782, -100.5137,
     -1.073444e-08, 8.448094e-07, -1.015984e-05, -0.0005982188, 0.01458878, -0.02500446,
     5.509293e-08, -9.113789e-07, -0.0001551623, 0.002336417, 0.1824447, -3.516636},
};

// Relative site class (1 best .. 9 worst) by row and by absolute site index;
// column k (0..15) holds the site indexes 2k + 10 and 2k + 11.
constexpr int kRelativniBonity[41][16] = {
    {9, 9, 8, 7, 6, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1},  //  0 SM, age <= 20
    {9, 9, 8, 7, 6, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1},  //  1 SM, 21-40
    {9, 9, 9, 7, 7, 6, 5, 4, 3, 3, 2, 1, 1, 1, 1, 1},  //  2 SM, 41-60
    {9, 9, 9, 8, 7, 6, 5, 5, 4, 3, 2, 1, 1, 1, 1, 1},  //  3 SM, 61-80
    {9, 9, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1},  //  4 SM, 81-100
    {9, 9, 9, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1},  //  5 SM, 101-120
    {9, 9, 9, 9, 9, 9, 8, 7, 5, 4, 3, 2, 1, 1, 1, 1},  //  6 SM, over 120
    {9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1},  //  7 BO, age <= 20
    {9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1},  //  8 BO, 21-40
    {9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1},  //  9 BO, 41-60
    {9, 9, 8, 7, 7, 6, 5, 3, 2, 1, 1, 1, 1, 1, 1, 1},  // 10 BO, 61-80
    {9, 9, 9, 8, 7, 6, 5, 4, 3, 1, 1, 1, 1, 1, 1, 1},  // 11 BO, 81-100
    {9, 9, 9, 9, 8, 7, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1},  // 12 BO, 101-120
    {9, 9, 9, 9, 8, 7, 6, 5, 4, 2, 1, 1, 1, 1, 1, 1},  // 13 BO, over 120
    {9, 9, 9, 9, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1},  // 14 JD, age <= 50
    {9, 9, 9, 9, 8, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1},  // 15 JD, over 50
    {9, 9, 8, 7, 6, 6, 5, 4, 2, 1, 1, 1, 1, 1, 1, 1},  // 16 MD, age <= 50
    {9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1},  // 17 MD, 51-90
    {9, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1},  // 18 MD, over 90
    {9, 9, 9, 9, 9, 9, 9, 9, 5, 5, 5, 5, 5, 5, 4, 3},  // 19 DG, any age
    {9, 9, 9, 8, 7, 6, 5, 4, 3, 1, 1, 1, 1, 1, 1, 1},  // 20 BK, age <= 20
    {9, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1},  // 21 BK, 21-40
    {9, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1},  // 22 BK, 41-60
    {9, 9, 9, 8, 7, 6, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1},  // 23 BK, 61-80
    {9, 9, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1},  // 24 BK, 81-100
    {9, 9, 9, 9, 9, 7, 6, 6, 5, 3, 2, 1, 1, 1, 1, 1},  // 25 BK, 101-120
    {9, 8, 7, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1},  // 26 BK, over 120
    {9, 8, 7, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1},  // 27 DB, age <= 20
    {9, 8, 7, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1},  // 28 DB, 21-40
    {9, 9, 8, 7, 6, 5, 5, 4, 2, 1, 1, 1, 1, 1, 1, 1},  // 29 DB, 41-60
    {9, 9, 8, 7, 7, 6, 5, 4, 2, 1, 1, 1, 1, 1, 1, 1},  // 30 DB, 61-80
    {9, 9, 9, 8, 7, 6, 5, 4, 3, 1, 1, 1, 1, 1, 1, 1},  // 31 DB, 81-100
    {9, 9, 9, 9, 8, 7, 6, 5, 3, 2, 1, 1, 1, 1, 1, 1},  // 32 DB, 101-120
    {3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 1, 1, 1, 1, 1, 1},  // 33 JS any age; DB over 120
    {5, 5, 5, 5, 5, 5, 4, 3, 2, 2, 1, 1, 1, 1, 1, 1},  // 34 OL, any age
    {3, 3, 3, 3, 3, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 35 BR and the species OS, any age
    {9, 9, 9, 8, 7, 7, 6, 5, 1, 1, 1, 1, 1, 1, 1, 1},  // 36 AK, age <= 50
    {9, 8, 8, 7, 6, 6, 5, 4, 1, 1, 1, 1, 1, 1, 1, 1},  // 37 AK, over 50
    {9, 9, 9, 9, 9, 9, 9, 9, 8, 7, 6, 1, 1, 1, 1, 1},  // 38 TP (except OS), any age
    {9, 9, 8, 7, 6, 4, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 39 HB, age <= 50
    {9, 9, 8, 6, 5, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 40 HB, over 50
};

// Age class of the groups with seven rows: <= 20, 21-40, 41-60, 61-80,
// 81-100, 101-120, over 120 -> 0..6.
int SedmVekovychTrid(int vek) {
    if (vek <= 20) return 0;
    if (vek <= 40) return 1;
    if (vek <= 60) return 2;
    if (vek <= 80) return 3;
    if (vek <= 100) return 4;
    if (vek <= 120) return 5;
    return 6;
}

// Row of the relative site class table for a group 0..12 and a storey age.
int RadekRelativniBonity(int skupina, int vek) {
    switch (skupina) {
    case SkupinaSM: return SedmVekovychTrid(vek);
    case SkupinaBO: return 7 + SedmVekovychTrid(vek);
    case SkupinaJD: return vek <= 50 ? 14 : 15;
    case SkupinaMD: return vek <= 50 ? 16 : (vek <= 90 ? 17 : 18);
    case SkupinaDG: return 19;
    case SkupinaBK: return 20 + SedmVekovychTrid(vek);
    case SkupinaDB: return 27 + SedmVekovychTrid(vek);  // over 120: row 33, shared with JS
    case SkupinaJS: return 33;
    case SkupinaOL: return 34;
    case SkupinaBR: return 35;
    case SkupinaAK: return vek <= 50 ? 36 : 37;
    case SkupinaTP: return 38;
    case SkupinaHB: return vek <= 50 ? 39 : 40;
    default: return -1;
    }
}

char VelkePismeno(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The row of the table whose abbreviation equals the text upper-cased (a..z
// only) and padded with a blank when it has exactly two characters; texts of
// any other length than two or three match no row.
const RadekDreviny* NajdiDrevinu(std::string_view text) {
    if (text.size() != 2 && text.size() != 3) return nullptr;
    const char klic[3] = {VelkePismeno(text[0]), VelkePismeno(text[1]), text.size() == 3 ? VelkePismeno(text[2]) : ' '};
    for (const RadekDreviny& r : kDreviny)
        if (r.zkratka[0] == klic[0] && r.zkratka[1] == klic[1] && r.zkratka[2] == klic[2]) return &r;
    return nullptr;
}

double Polynom5(const double* c, double s) {
    return c[0] * s * s * s * s * s + c[1] * s * s * s * s + c[2] * s * s * s + c[3] * s * s + c[4] * s + c[5];
}

bool MaKrivku(int skupina) { return skupina >= 0 && skupina < kPocetSkupinSKrivkou; }

}  // namespace

int SkupinaDreviny(std::string_view zkratka) {
    const RadekDreviny* r = NajdiDrevinu(zkratka.substr(0, 3));
    return r ? r->skupina : SkupinaNeznama;
}

int RustovaTridaDreviny(std::string_view zkratka) {
    const RadekDreviny* r = NajdiDrevinu(zkratka);
    return r ? r->rustovaTrida : 4;
}

int SkupinaZRustoveTridy(int trida) {
    switch (trida) {
    case 0: return SkupinaSM;
    case 1: return SkupinaBO;
    case 2: return SkupinaBK;
    case 3: return SkupinaDB;
    default: return SkupinaNeznama;
    }
}

std::string ZkratkaSkupinyDreviny(int skupina) {
    if (skupina < 0 || skupina > SkupinaNeznama) skupina = SkupinaNeznama;
    return kZkratkySkupin[skupina];
}

bool JeJehlicnan(std::string_view zkratka) {
    const int skupina = SkupinaDreviny(zkratka);
    return skupina < SkupinaDB || skupina == SkupinaDG;
}

int ObjemBezKury(double objem, std::string_view zkratka) {
    return ZaokrouhliNaInt(objem * (JeJehlicnan(zkratka) ? KoeficientBezKuryJehlicnany : KoeficientBezKuryListnace));
}

int ObjemSKurou(double objem, std::string_view zkratka) {
    return ZaokrouhliNaInt(objem / (JeJehlicnan(zkratka) ? KoeficientBezKuryJehlicnany : KoeficientBezKuryListnace));
}

int NejnizsiBonitaA(int skupina) { return MaKrivku(skupina) ? kBonitaOd[skupina] : 0; }
int NejvyssiBonitaA(int skupina) { return MaKrivku(skupina) ? kBonitaDo[skupina] : 0; }

int BonitaAZVyskyAVeku(std::string_view zkratka, int vek, double vyska, double& nejmensiRozdil) {
    const int skupina = SkupinaDreviny(zkratka);
    if (!MaKrivku(skupina)) return 0;
    if (vek <= 15) return 0;
    const double* c = kKrivky[skupina];
    nejmensiRozdil = 1e20;
    int vysledek = 0;
    for (int s = kBonitaOd[skupina]; s <= kBonitaDo[skupina]; s += 2) {
        const double A = Polynom5(c, s);
        const double B = Polynom5(c + 6, s);
        const double C = Polynom5(c + 12, s);
        // The curve of s is scaled so that it passes through the height s at
        // age 100.  Coefficients that give no such curve skip the candidate
        // (none of the table's candidates do).
        const double z100 = 1.0 - std::exp(-100.0 * B);
        const double z = 1.0 - std::exp(-B * vek);
        if (C == 0.0 || !(z100 > 0.0) || !(z > 0.0)) continue;
        const double h100 = A * Mocnina(z100, 1.0 / C);
        if (h100 == 0.0) continue;
        const double f = s * A / h100;
        const double h = f * Mocnina(z, 1.0 / C);
        const double d = std::fabs(h - vyska);
        if (d < nejmensiRozdil) {
            nejmensiRozdil = d;
            vysledek = s;
        }
    }
    return vysledek;
}

int RelativniBonita(std::string_view zkratka, int vek, int bonitaA) {
    int skupina = SkupinaDreviny(zkratka);
    if (!MaKrivku(skupina)) return 0;
    // The species OS (a poplar by its group) takes the birch row.
    std::string_view bezMezer = zkratka;
    while (!bezMezer.empty() && bezMezer.front() == ' ') bezMezer.remove_prefix(1);
    while (!bezMezer.empty() && bezMezer.back() == ' ') bezMezer.remove_suffix(1);
    if (bezMezer.size() == 2 && VelkePismeno(bezMezer[0]) == 'O' && VelkePismeno(bezMezer[1]) == 'S')
        skupina = SkupinaBR;
    const int radek = RadekRelativniBonity(skupina, vek);
    if (radek < 0) return 0;
    const long long k = (static_cast<long long>(bonitaA) - 8) / 2;  // truncates toward zero
    if (k < 1 || k > 16) return 0;
    return kRelativniBonity[radek][k - 1];
}

double BonitaRZBonityA(int skupina, double bonitaA) {
    if (!MaKrivku(skupina)) return 0.0;
    double r = (kHorniHodnota[skupina] - bonitaA) / 2.0;
    if (r < 1.0) r = 1.0;
    if (r > 9.0) r = 9.0;
    return r;
}

double BonitaAZBonityR(int skupina, double bonitaR) {
    if (!MaKrivku(skupina)) return 0.0;
    return kHorniHodnota[skupina] - 2.0 * bonitaR;
}

}  // namespace forest
