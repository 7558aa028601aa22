/*
 * Turns a species abbreviation, diameter and height into stem volumes and stock per hectare, ages
 * into a felling percentage, and a forest type into a row of the soil-improving species table.
 * TabulkoveObjemy picks one set of equations by species group, and VycetniZakladna derives the
 * basal area from its result. ProcentoObnovniTezby is a plain table look-up. MZDPodleLesnihoTypu
 * searches kMZD by text matching, and JeMelioracniDrevinou tests a species against the row it
 * returns. The tables are constants and the functions here share no changing state, so they can be
 * called in any order.
 */
#include "forest/model/ObjemoveRovnice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "forest/base/LesniFunkce.h"
#include "forest/model/Dreviny.h"
#include "forest/model/MensuracniPomucky.h"
#include "platform/text/regional.h"

namespace forest {

namespace {

using R = long double;

// The forest programs' power on the extended reals of the equations.  Every
// base is positive for diameters and heights of at least 6; a base of 0 (a
// stem volume exactly at the limit of the alder and poplar equations) gives 0.
R Pw(R zaklad, R exponent) {
    // The negated comparison also catches a NaN base, which a test for zaklad <= 0 would let
    // through. Exponent 2 is exempt, so a zero or negative base can still be squared.
    if (!(zaklad > 0) && exponent != 2) return 0;
    // Base and exponent are both narrowed to double here, so a power is not computed from the full
    // extended precision of the surrounding equation.
    return Mocnina(static_cast<double>(zaklad), static_cast<double>(exponent));
}

// c0 x^5 + c1 x^4 + c2 x^3 + c3 x^2 + c4 x + c5
R Polynom5(R c0, R c1, R c2, R c3, R c4, R c5, R x) {
    // The terms are multiplied out one by one; a nested form is equal on paper but may round
    // differently in the last digits.
    return c0 * x * x * x * x * x + c1 * x * x * x * x + c2 * x * x * x + c3 * x * x + c4 * x + c5;
}

// Seven decimals, used for the stem cross-section in TabulkoveObjemy. VycetniZakladna has its own
// shorter constant, so merging the two would change results.
constexpr R kPi = 3.1415926L;

// The stem volume of the hornbeam and acacia equations, q the transformed diameter.
R ObjemHBAK(R q, R h) {
    // The hornbeam case passes 4/3 of the diameter as q, while the acacia case passes the diameter
    // itself.
    return (0.691360261L * std::exp(-39.2743790040767379L * Pw(q + 12, -0.62254676L)) - 0.0002L) * Pw(h, 1.229L);
}
// Mean stem volume matching ObjemHBAK, with the same q. It is linear in height, and h - 3 is at
// least 3 because the caller rejects heights below 6. A negative result is left for the caller to
// set to 0.
R StredniKmenHBAK(R q, R h) {
    return (1948936330.0L * std::exp(-34.4449165392520520L * Pw(q + 6, -0.09480205L)) - 0.0025L) * (h - 3);
}

}  // namespace

// Each case of the switch fills only V, M and Z; T and the lower limits are worked out once after
// the switch, so a new species group needs just those three values.
TabulkoveObjemyVysledek TabulkoveObjemy(std::string_view zkratka, double dIn, double hIn) {
    TabulkoveObjemyVysledek r;
    // Written as negated comparisons so that NaN in either measure also returns the zero result.
    // Exactly 6 is accepted, and the later logarithms, divisions by d and h, and differences such
    // as h - 4.5 rely on this lower limit.
    if (!(dIn >= 6) || !(hIn >= 6)) return r;
    const int skupina = SkupinaDreviny(zkratka);
    const R d = dIn;
    const R h = hIn;
    // Cross-section of one stem in square metres from a diameter in centimetres: d = 20 gives
    // 3.1415926 * 400 / 40000 = 0.0314. Only the oak and beech cases (SkupinaDB, SkupinaBK) use
    // it.
    const R g = kPi * d * d / 40000;
    R V = 0, M = 0, Z = 0;
    switch (skupina) {
    case SkupinaSM: {
        V = 4.01384e-05L * Pw(d + 1, 1.821816L) * Pw(h, 1.132062L);
        M = V - 0.00928540767L * Pw(d + 1, -1.02037409L) * Pw(h, 0.896100664L);
        // The polynomial is evaluated up to a height of 45 only; above that the stock grows by a
        // fixed 38 per metre. A height of 50 gives the value at 45 plus 190. The added part is 0
        // at 45, so the curve has no jump there.
        const R x = std::min(h, R(45));
        Z = Polynom5(-3.337858e-06L, 0.0002611765L, -0.007342272L, 0.4725315L, 11.43678L, -9.9649L, x);
        if (h > 45) Z += 38 * (h - 45);
        break;
    }
    case SkupinaBO: {
        // The diameter exponent itself falls as the diameter grows. This one uses the decimal
        // logarithm, unlike the natural logarithm of the SkupinaOL and SkupinaTP cases: d = 9
        // gives the exponent 2.0752378 - 0.0124923 = 2.0627455.
        V = 3.034274e-05L * Pw(d + 1, 2.0752378L - 0.0124923L * std::log10(d + 1)) * Pw(h, 0.9610277L);
        M = V - 0.071975247126L * Pw(d + 1, -2.12448503L) * Pw(h, 1.37259082L);
        // Same scheme as for SkupinaSM, but the straight part starts at 40 and adds 23 per metre.
        const R x = std::min(h, R(40));
        Z = Polynom5(-6.23041e-06L, 0.0006255685L, -0.02900866L, 0.9274968L, 5.29123L, -3.323526L, x);
        if (h > 40) Z += 23 * (h - 40);
        break;
    }
    case SkupinaMD:
        // The volume takes the bare diameter while the mean-stem correction below takes d + 1; the
        // two are not interchangeable.
        V = (0.000297247L + 5.219852e-05L * Pw(d, 1.734207L)) * Pw(h, 1.159614L);
        M = V - 0.01667506L * Pw(h, 1.083725L) * Pw(d + 1, -1.440381L);
        Z = Polynom5(-8.223272e-06L, 0.000770277L, -0.03002448L, 0.8720092L, 7.304262L, -5.010821L, h);
        break;
    // Both groups share the equations for V and M and differ only in the coefficients of the stock
    // polynomial, hence the second test of skupina.
    case SkupinaJD:
    case SkupinaDG:
        V = 4.48581e-05L * Pw(d + 1, 1.8401L) * Pw(h, 1.10613L);
        M = V - 0.0299553985L * Pw(d + 1, -1.30154794L) * Pw(h, 0.739959L);
        if (skupina == SkupinaJD)
            Z = Polynom5(-7.245857e-06L, 0.001006349L, -0.05159644L, 1.436948L, 6.483743L, -4.664736L, h);
        else
            Z = Polynom5(-6.289606e-07L, -5.065974e-05L, 0.004575053L, 0.1702549L, 13.8955L, 0.4598147L, h);
        break;
    case SkupinaDB: {
        // h * g is the volume of a cylinder with the stem's height and cross-section; the bracket
        // is the form factor that reduces it to the stem volume.
        V = h * g *
            (0.462072828L + 0.431461468L / d + 0.74623908L / (d * d) - 0.906163094L / (d * d * d) +
             0.000995857017L * h - 6.72924823e-06L * d * h - 9.81844892e-07L * d * d * h +
             7.7539933e-09L * d * d * d * h);
        // The form factor for M is split into two brackets, both multiplied by h * g; the second
        // holds the terms in 1/d^2 and 1/d^3.
        M = h * g *
                (0.446734203L + 5.98292446L / h - 2.08602528L / (h * h) - 14.9126481L / d +
                 0.0869829035L * h / d + 0.00105976318L * h * h / d) +
            h * g *
                (-26.8673666L / (d * d) + 16.7799101L * h / (d * d) - 0.221473958L * h * h / (d * d) +
                 223.051911L / (d * d * d) - 53.892038L * h / (d * d * d) - 1.01188892L * h * h / (d * d * d));
        const R x = std::min(h, R(40));
        Z = Polynom5(4.280925e-06L, -0.0007935021L, 0.04154725L, -0.5505593L, 14.23112L, -13.42907L, x);
        if (h > 40) Z += 23 * (h - 40);
        break;
    }
    case SkupinaBK: {
        V = h * g *
            (0.676631311L - 0.0142524815L * d + 0.000291806808L * d * d - 2.11296852e-06L * d * d * d -
             0.00312671449L * h + 0.000266625592L * d * h - 5.91398197e-06L * d * d * h +
             4.18813634e-08L * d * d * d * h);
        M = h * g *
            (0.564707688L - 2.32565273L / d + 39.259493L / (d * d) - 233.762065L / (d * d * d) -
             0.00141540405L * h - 1.82856747e-06L * d * h + 6.20653033e-07L * d * d * h -
             4.76942633e-09L * d * d * d * h);
        // The limit is again 40, but beech then adds 32 per metre.
        const R x = std::min(h, R(40));
        Z = Polynom5(-1.764446e-05L, 0.001914963L, -0.07104336L, 1.314453L, 3.622401L, 0.6558711L, x);
        if (h > 40) Z += 32 * (h - 40);
        break;
    }
    case SkupinaJS: {
        const R a = d + 0.8L;
        V = 3.09165768e-05L * h * a * a + 2.3670006e-07L * h * h * a * a - 1.70369517e-07L * h * a * a * a;
        // The cubic term in a outweighs the others for very thick, low stems; at h = 6 this
        // happens above a diameter of about 189. The small positive value keeps V usable as the
        // divisor for T.
        if (V <= 0) V = 1e-05L;
        const R b = d - 1;
        const R c = h - 2;
        M = -0.0002L + 4.54715242e-05L * c * b * b - 3.93837738e-08L * c * c * b * b - 7.78230466e-08L * c * b * b * b;
        Z = Polynom5(-9.034502e-06L, 0.0008566892L, -0.03115062L, 0.6900244L, 4.16648L, -4.790424L, h);
        break;
    }
    case SkupinaBR:
        V = (64.34456L * std::exp(-20.41107L * Pw(d + 8, -0.2318491L)) - 0.00023L) * Pw(h, 1.315372L);
        M = (31152.38L * std::exp(-23.18602L * Pw(d + 5.5L, -0.1425706L)) - 0.00115L) * Pw(h - 4.5L, 1.08471L);
        Z = Polynom5(-7.095541e-07L, 0.0002476178L, -0.01391729L, 0.5784896L, 3.660323L, -1.603128L, h);
        break;
    case SkupinaOL:
        // Both exponents vary with the natural logarithm: the one for the diameter falls and the
        // one for the height rises.
        V = 2.9878649e-05L * Pw(d + 1, 2.25569529L - 0.064301769L * std::log(d + 1)) *
            Pw(h, 0.771934004L + 0.063258505L * std::log(h));
        // The mean stem is derived from V instead of from d and h. Below the limit it is 0, and at
        // the limit Pw returns 0, so M starts without a jump. V = 0.111 gives 1.00849912 *
        // 0.1^0.9928, about 0.1025.
        M = V < 0.011L ? 0 : 1.00849912L * Pw(V - 0.011L, 0.9928L);
        Z = Polynom5(3.148896e-05L, -0.002171724L, 0.03740009L, 0.3607632L, 1.149221L, 0.1822508L, h);
        break;
    case SkupinaTP:
        V = 2.3284e-05L * Pw(d + 1, 1.8703L - 0.0068L * std::log(d + 1)) * Pw(h, 1.1769L + 0.0346L * std::log(h));
        // Same scheme as for SkupinaOL with a limit of 0.01.
        M = V < 0.01L ? 0 : 1.066333L * Pw(V - 0.01L, 1.027266L);
        Z = Polynom5(-7.142145e-06L, 0.0003077536L, 0.004553574L, 0.2697607L, 1.128143L, 0.7945997L, h);
        break;
    case SkupinaHB: {
        // d is a floating-point value, so dividing first loses no whole units: d = 30 gives q =
        // 40.
        const R q = d / 3 * 4;
        V = ObjemHBAK(q, h);
        M = StredniKmenHBAK(q, h);
        Z = Polynom5(-1.669336e-05L, 0.001945142L, -0.06856329L, 1.239956L, 1.17912L, -1.810632L, h);
        break;
    }
    case SkupinaAK:
        V = ObjemHBAK(d, h);
        M = StredniKmenHBAK(d, h);
        Z = Polynom5(-9.559409e-06L, 0.0005978408L, -0.009466462L, 0.3806145L, 3.173368L, 4.506102L, h);
        break;
    default:
        // Leaves before r is filled, so its zero defaults stand and VycetniZakladna also gives 0
        // for these groups.
        return r;  // groups 13 and 14 have no volume equation
    }
    // Scales the table stock by the ratio of mean-stem to stem volume: Z = 300, M = 0.45 and V =
    // 0.5 give 270. M is still unlimited here, so a negative M can make T negative, which is why T
    // has its own limit below.
    R T = V != 0 ? Z * M / V : 0;
    // Only SkupinaSM drops a stock under 5 to nothing; M and Z keep their values.
    if (skupina == SkupinaSM && T < 5) T = 0;
    if (M < 0) M = 0;
    if (T < 0) T = 0;
    r.V = V;
    r.M = M;
    r.Z = Z;
    r.T = T;
    return r;
}

long double VycetniZakladna(std::string_view zkratka, double d, double h) {
    const TabulkoveObjemyVysledek o = TabulkoveObjemy(zkratka, d, h);
    // The M test comes from the limited result, so a stem without usable mean volume has no basal
    // area even when V is positive. The V test protects the division that follows.
    if (o.M <= 0.0001L || o.V == 0) return 0;
    const R dd = d;
    // Z / V acts as the number of stems per hectare, multiplied by the cross-section of one stem:
    // Z = 300, V = 0.5 and d = 20 give 600 * 0.01 * 3.14159 = 18.85.
    return o.Z / o.V * (dd * dd / 40000) * 3.14159L;
}

namespace {

// Felling percentage by the row (age - rotation + 49) div 10, limited to 0..7,
// and the column period / 10 (1..6 for the periods 10..60).
constexpr int kProcentoObnovniTezby[8][6] = {
    {0, 0, 0, 0, 0, 0},              // age - rotation up to -40
    {0, 0, 0, 0, 2, 8},              // -39 to -30
    {0, 0, 4, 12, 18, 18},           // -29 to -20
    {12, 25, 30, 29, 25, 22},        // -19 to -10
    {86, 67, 50, 40, 33, 29},        // -9 to 0
    {100, 100, 88, 67, 50, 40},      // 1 to 10
    {100, 100, 100, 100, 88, 67},    // 11 to 20
    {100, 100, 100, 100, 100, 100},  // 21 and more
};

}  // namespace

int ProcentoObnovniTezby(int vek, int obmyti, int obnovniDoba) {
    // Halves go to the even neighbour, so a period of 25 falls in column 2 and 35 in column 4. At
    // the edges, 5 rounds to 0 and is rejected, while 65 rounds to 6 and is still accepted.
    const double sloupec = platform::text::roundHalfEven(obnovniDoba / 10.0);
    if (sloupec < 1 || sloupec > 6) return 0;
    // Widened to 64 bits so that extreme ages cannot overflow the subtraction. Age 95 with
    // rotation 100 gives 44 / 10 = 4, the row "-9 to 0"; with a period of 30 the result is 50.
    std::int64_t radek = (static_cast<std::int64_t>(vek) - obmyti + 49) / 10;  // truncates toward zero
    // Needed at both ends: a difference of -60 gives row -1 and one of 31 gives row 8, both
    // outside the table.
    radek = std::clamp<std::int64_t>(radek, 0, 7);
    return kProcentoObnovniTezby[radek][static_cast<int>(sloupec) - 1];
}

namespace {

// The built-in MZD table; the order decides which of several matching rows wins.
constexpr RadekTabulkyMZD kMZD[] = {
    {"0M,0K,0C,0Q,0P,0O,", "", 5, ",BK,DB,DBZ,JR,JD,DBC,BR,"},  // 1
    {"1M,", "", 15, ",DB,DBZ,BR,HB,LP,JD,DBC,"},  // 2
    {"0N,", "", 10, ",BK,BR,DB,DBZ,JD,"},  // 3
    {"1L,2L,", "", 15, ",LP,JV,KL,JL,HB,BB,BRK,DB,DBZ,TP,ORC,"},  // 4
    {"1U,", "", 15, ",JL,LP,OL,VR,OS,DB,DBZ,TP,"},  // 5
    {"3U,", "", 15, ",BK,JV,KL,JL,LP,JD,OL,DB,DBZ,JS,"},  // 6
    {"1N,2N,1C,2C,3N4,4N4,2M9,2K9,3M9,4M9,", "", 30, ",BK,DB,DBZ,LP,HB,JD,BR,"},  // 7
    {"1N,2N,1C,2C,3N4,4N4,2M9,2K9,3M9,4M9,", "DB", 30, ",BK,LP,HB,BR,JD,DB,DBZ,"},  // 8
    {"1A,2A,2S9,2B9,2D9,", "", 30, ",BK,DB,DBZ,LP,JV,KL,HB,JS,JD,BRK,BB,TS,"},  // 9
    {"1A,2A,2S9,2B9,2D9,", "DB", 30, ",BK,LP,JV,KL,HB,JS,JL,JD,BRK,BB,TS,DB,DBZ,"},  // 10
    {"1K,2K,1I,2I,2M,3M,4M,1S0,1S1,1S6,2S6,2S2,1S7,2S7,2S0,3K0,3K5,3I5,", "", 25, ",BK,DB,DBZ,LP,HB,JD,BR,DG,"},  // 11
    {"1K,2K,1I,2I,2M,3M,4M,1S0,1S1,1S6,2S6,2S2,1S7,2S7,2S0,3K0,3K5,3I5,", "DB", 25, ",BK,LP,HB,JD,DB,DBZ,"},  // 12
    {"1H,2H,1B,2B,1D,2D,1W,2W,1V,2V,1O,2O,1S,2S,", "", 20, ",BK,LP,HB,JV,KL,JS,JL,JD,JDO,TR,BRK,BB,DB,DBZ,"},  // 13
    {"1P,2P,1Q,2Q,3Q,4Q,3P,5Q,", "", 20, ",BK,DB,DBZ,BR,JD,OS,"},  // 14
    {"1P,2P,1Q,2Q,3Q,4Q,3P,5Q,", "DB", 20, ",BK,DB,DBZ,BR,JD,OS,"},  // 15
    {"1T,", "", 70, ",DB,DBZ,BR,OL,"},  // 16
    {"1G,", "", 70, ",OL,VR,"},  // 17
    {"3L,5L,", "", 70, ",JV,KL,OL,JS,"},  // 18
    {"3C,4C,5C,", "", 30, ",BK,DB,DBZ,LP,JD,HB,JV,KL,BRK,TR,"},  // 19
    {"3C,4C,5C,", "BO", 30, ",BK,DB,DBZ,LP,JD,HB,"},  // 20
    {"3A3,3A9,4A9,5A9,3W9,3W4,4W4,4W9,", "", 30, ",BK,DB,DBZ,LP,JV,KL,JS,JL,JD,HB,BRK,TR,"},  // 21
    {"3W,4W,5W,", "", 70, ",BK,DB,DBZ,JV,KL,JS,LP,JD,JL,HB,BRK,TR,"},  // 22
    {"0T,0G,", "", 5, ",DB,DBZ,JD,BR,OS,"},  // 23
    {"2T,3T,5T,", "", 10, ",DB,DBZ,JD,BR,OS,"},  // 24
    {"3R,5R,", "", 5, ",BR,"},  // 25
    {"3N,4N,3K9,4K9,", "", 30, ",BK,JD,LP,DB,DBZ,DG,"},  // 26
    {"3N,4N,3K9,4K9,", "BO", 30, ",BK,DB,DBZ,LP,JD,"},  // 27
    {"3N,4N,3K9,4K9,", "BK", 30, ",BK,DB,DBZ,JD,LP,"},  // 28
    {"3F,4F,3A,4A,3S9,4S9,3B6,3B9,4B4,4B6,4B9,3D6,3D9,4D9,", "", 30, ",BK,JD,JV,KL,JS,JL,LP,HB,DG,"},  // 29
    {"3F,4F,3A,4A,3S9,4S9,3B6,3B9,4B4,4B6,4B9,3D6,3D9,4D9,", "BK", 30, ",BK,JD,JV,KL,JS,JL,LP,HB,"},  // 30
    {"3K,4K,3I,4I,5M2,5M3,5M5,5K5,5K6,5I4,", "", 25, ",BK,DB,DBZ,LP,HB,JD,DG,"},  // 31
    {"3K,4K,3I,4I,5M2,5M3,5M5,5K5,5K6,5I4,", "BO", 25, ",BK,DB,DBZ,LP,HB,JD,"},  // 32
    {"3K,4K,3I,4I,5M2,5M3,5M5,5K5,5K6,5I4,", "BK", 25, ",BK,DB,DBZ,LP,HB,JD,"},  // 33
    {"3S,4S,3B,4B,3D,4D,3H,4H,", "", 25, ",BK,JD,LP,JV,KL,JS,JL,DB,DBZ,JDO,HB,TR,"},  // 34
    {"3S,4S,3B,4B,3D,4D,3H,4H,", "BK", 25, ",BK,DB,DBZ,JD,LP,JV,KL,JS,JL,HB,TR,JDO,"},  // 35
    {"3S,4S,3B,4B,3D,4D,3H,4H,", "DB", 25, ",BK,LP,JD,JV,KL,JS,JL,HB,TR,JDO,DB,DBZ,"},  // 36
    {"3V,4V,3O,", "", 25, ",BK,JD,DB,DBZ,LP,JV,KL,JS,JL,JDO,HB,"},  // 37
    {"3V,4V,3O,", "DB", 25, ",BK,LP,HB,JV,KL,JS,JL,JD,DB,DBZ,"},  // 38
    {"3V,4V,3O,", "BK", 25, ",BK,DB,DBZ,JD,LP,JV,KL,JS,JL,HB,"},  // 39
    {"4O,4P,", "", 25, ",BK,JD,DB,DBZ,LP,OS,JDO,"},  // 40
    {"4O,4P,", "BO", 25, ",BK,DB,DBZ,JD,LP,BR,OS,"},  // 41
    {"4O,4P,", "DB", 25, ",BK,JD,LP,"},  // 42
    {"5N,6N,5M9,5K9,6K9,", "", 30, ",BK,JD,JV,KL,LP,DG,"},  // 43
    {"5N,6N,5M9,5K9,6K9,", "BK", 30, ",BK,JD,JV,KL,LP,DG,"},  // 44
    {"5S9,6S9,5B9,5B6,6B9,6B6,5D9,5F,6F,5A,6A,", "", 30, ",BK,JD,JV,KL,JS,JL,LP,DG,"},  // 45
    {"5S9,6S9,5B9,5B6,6B9,6B6,5D9,5F,6F,5A,6A,", "BK", 30, ",BK,JD,JV,KL,JS,JL,LP,"},  // 46
    {"5U,", "", 30, ",BK,JL,LP,JD,JV,KL,JS,"},  // 47
    {"5K,6K,5I,6I,6M,", "", 25, ",BK,JD,LP,DG,"},  // 48
    {"5S,6S,5B,6B,5D,6D,5H,6H,", "", 25, ",BK,JD,JV,KL,JL,LP,JS,JDO,TR,"},  // 49
    {"5S,6S,5B,6B,5D,6D,5H,6H,", "BK", 25, ",BK,JD,JV,KL,JL,LP,JS,JDO,"},  // 50
    {"5V,6V,", "", 25, ",BK,JD,JV,KL,JL,LP,JS,JDO,"},  // 51
    {"5O,6O,5P,6P,6Q,", "", 25, ",BK,JD,JDO,BR,OS,"},  // 52
    {"2G,3G,4G,3V9,3V8,4V9,4V8,", "", 20, ",BK,JD,DB,DBZ,JV,KL,LP,OL,OS,"},  // 53
    {"2G,3G,4G,3V9,3V8,4V9,4V8,", "DB", 20, ",BK,JD,JV,KL,LP,DB,DBZ,"},  // 54
    {"5G,6G,", "", 15, ",BK,JD,JV,KL,OL,OS,"},  // 55
    {"5V9,6V9,5V7,6V7,6V8,", "", 20, ",BK,JD,JV,KL,OL,OS,"},  // 56
    {"0G9,0G8,", "", 5, ",JD,DB,DBZ,BR,OL,OS,"},  // 57
    {"4R,", "", 5, ",BR,JD,"},  // 58
    {"7M9,7K9,7S9,7N,7F,7A,", "", 15, ",BK,JD,JV,KL,JR,"},  // 59
    {"7M,7K,", "", 15, ",BK,JD,JR,"},  // 60
    {"7S,7B,", "", 15, ",BK,JD,JR,JV,KL,"},  // 61
    {"7V,7O,7P,7Q,", "", 10, ",BK,JD,JR,JV,KL,BR,"},  // 62
    {"8V,8O,8P,", "", 5, ",JD,JR,"},  // 63
    {"6T,7T,7G,7V9,8V9,", "", 5, ",JD,JR,"},  // 64
    {"8Q,8T,8G,7R,6R,", "", 5, ",BR,JD,JR,"},  // 65
    {"0X,", "", 10, ",BK,DB,DBZ,HB,LP,DBP,BRK,MK,BB,"},  // 66
    {"0Z,", "", 5, ",BK,BR,DB,DBZ,JD,"},  // 67
    {"0Y,", "", 5, ",BK,BR,DB,DBZ,JD,"},  // 68
    {"1X,", "", 90, ",DB,DBZ,DBP,HB,LP,BB,BRK,MK,BR,JV,KL,JS,JL,"},  // 69
    {"2X,", "", 90, ",BK,DB,DBZ,HB,LP,JV,KL,JS,JL,BRK,MK,BB,TS,"},  // 70
    {"3X,4X,", "", 80, ",BK,DB,DBZ,LP,HB,JV,KL,JS,JL,JD,BRK,MK,BB,TS,"},  // 71
    {"1Z,", "", 70, ",DB,DBZ,HB,LP,BR,BRK,MK,"},  // 72
    {"2Z,", "", 60, ",BK,DB,DBZ,LP,BR,HP,"},  // 73
    {"3Z,4Z,3Y,4Y,", "", 30, ",BK,DB,DBZ,JD,BR,"},  // 74
    {"5Z,6Z,5Y,6Y,", "", 30, ",BK,JD,BR,JR,JV,KL,"},  // 75
    {"7Y,7Z,", "", 10, ",BK,JD,BR,JR,"},  // 76
    {"8Y,", "", 5, ",BR,JR,"},  // 77
    {"1J,", "", 95, ",DB,DBZ,JV,KL,HB,LP,JL,BRK,MK,BB,TS,TR,JS,"},  // 78
    {"3J,", "", 90, ",BK,JV,KL,LP,DB,DBZ,HB,JS,JL,BRK,MK,TS,JD,"},  // 79
    {"5J,", "", 60, ",BK,JV,KL,JD,JL,LP,JS,"},  // 80
    {"6L,", "", 70, ",BK,OLS,JV,KL,JS,OL,JD,"},  // 81
    {"0R,", "", 5, ",BRP,BL,"},  // 82
    {"0R5,0R6", "", 1, ",BRP,KOS,"},  // 83
    {"8R,", "", 1, ",BRP,KOS,JR,"},  // 84
    {"9R,", "", 0, ",BRP,JR,"},  // 85
    {"8Z,8N,8F,8A,8M,8K,8S,", "", 0, ",BK,JR,BR,JV,KL,"},  // 86
    {"9K,9Z,9Y,", "", 0, ",JR,"},  // 87
};
// Stops the build when a row is added or removed, as a reminder that the row numbers beside the
// table and the count promised in the header must change with it.
static_assert(std::size(kMZD) == 87);

// Substring test in which an empty text is found nowhere.
bool Obsahuje(std::string_view kde, std::string_view co) {
    // A plain find reports an empty text at position 0, so without the first test a missing forest
    // type or main species would match rows it should not.
    return !co.empty() && kde.find(co) != std::string_view::npos;
}

}  // namespace

// The span points at the constant table itself, so it stays valid for the whole run. Element i is
// row i + 1.
std::span<const RadekTabulkyMZD> TabulkaMZD() { return kMZD; }

// One pass over the table remembers up to four candidate rows, and the best of them is chosen
// afterwards.
MZDVysledek MZDPodleLesnihoTypu(std::string_view lesniTyp, std::string_view hlavniDrevina) {
    // The code is searched for without a closing comma, whereas kod2 carries one. So "2S," finds
    // the entry 2S but not 2S9. The placeholder "xx" occurs in no row and switches the shorter
    // search off for codes of other lengths.
    const std::string kod = BezMezer(lesniTyp);
    // A three-character code also matches the rows of its first two characters.
    const std::string kod2 = kod.size() == 3 ? kod.substr(0, 2) + "," : std::string("xx");
    // a and d hold matches of the full code, b and c those of its first two characters; a and b
    // are rows for the given main species, d and c rows for any species. -1 means not found.
    int a = -1, b = -1, c = -1, d = -1;
    for (int i = 0; i < static_cast<int>(std::size(kMZD)); ++i) {
        const RadekTabulkyMZD& radek = kMZD[i];
        const bool proKazdou = radek.hlavniDrevina[0] == '\0';
        // The main species is compared as passed in, without removing blanks or changing case. An
        // empty one can match only the rows meant for any species.
        const bool proTuto = !proKazdou && Obsahuje(radek.hlavniDrevina, hlavniDrevina);
        // Later rows overwrite earlier ones, so the last match wins: 2S occurs in rows 9, 11 and
        // 13 and ends at row 13. Reordering the table can therefore change results.
        if (Obsahuje(radek.lesniTypy, kod)) {
            if (proTuto) a = i;
            if (proKazdou) d = i;
        }
        if (Obsahuje(radek.lesniTypy, kod2)) {
            if (proTuto) b = i;
            if (proKazdou) c = i;
        }
    }
    MZDVysledek vysledek;
    // The full code outranks the main species. For 3S9 with DB, row 29 (full code, any species, 30
    // percent) is taken before row 36 (3S with DB, 25 percent). For 3S5 with DB no row has the
    // full code, so row 36 applies.
    for (int i : {a, d, b, c}) {
        if (i >= 0) {
            vysledek.dreviny = kMZD[i].dreviny;
            // A share of 0 is a real result, as in row 85 for 9R; callers must test for -1 to
            // detect that no row applied.
            vysledek.procento = kMZD[i].procento;
            break;
        }
    }
    return vysledek;
}

bool JeMelioracniDrevinou(std::string_view drevina, std::string_view lesniTyp, std::string_view hlavniDrevina) {
    std::string hledana = BezMezer(drevina);
    // Only the letters a to z are raised, independent of the locale; other bytes stay as they are.
    for (char& ch : hledana)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    // The commas on both sides force a whole-name match, so DB is not found inside DBZ. An empty
    // species becomes ",,", which no list contains, and a forest type without a row has an empty
    // list; both give false.
    return Obsahuje(MZDPodleLesnihoTypu(lesniTyp, hlavniDrevina).dreviny, "," + hledana + ",");
}

}  // namespace forest
