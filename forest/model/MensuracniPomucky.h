#pragma once
// Arithmetic shared by the mensuration tables of this folder: the forest
// programs' own power function and the rounding of a real to an integer
// result.  Internal to forest/model.
#include <climits>
#include <cmath>

#include "platform/text/regional.h"

namespace forest::model_detail {

// The forest programs' power (the volume equations and the site-index curves
// were fitted with it, including its cut-offs):
//   exponent 2           -> base * base (any base);
//   base > 1             -> e^(exponent * ln base);
//   otherwise            -> L = exponent * ln(1 / base); L > 80 gives 0,
//                           L < -75 gives 1e30, else 1 / e^L.
// The base must be positive otherwise; callers check that before calling, and
// a non-positive base that slips through answers 0 instead of raising.
inline double Mocnina(double zaklad, double exponent) {
    if (exponent == 2.0) return zaklad * zaklad;
    if (!(zaklad > 0.0)) return 0.0;
    if (zaklad > 1.0) return static_cast<double>(std::exp(exponent * std::log(static_cast<long double>(zaklad))));
    const long double l = exponent * std::log(1.0L / zaklad);
    if (l > 80.0L) return 0.0;
    if (l < -75.0L) return 1e30;
    return static_cast<double>(1.0L / std::exp(l));
}

// Rounds to the nearest integer, halves to even, and keeps the result inside
// the range of a 32-bit integer (NaN gives 0).
inline int ZaokrouhliNaInt(double x) {
    if (std::isnan(x)) return 0;
    if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
    const long long r = platform::text::roundHalfEvenToInt(x);
    if (r > INT_MAX) return INT_MAX;
    if (r < INT_MIN) return INT_MIN;
    return static_cast<int>(r);
}

}  // namespace forest::model_detail
