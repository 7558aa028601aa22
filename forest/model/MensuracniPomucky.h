#pragma once
// Arithmetic shared by the mensuration tables of this folder: the rounding of
// a real to an integer result.  Internal to forest/model.
#include <climits>
#include <cmath>

#include "platform/text/regional.h"

namespace forest::model_detail {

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
