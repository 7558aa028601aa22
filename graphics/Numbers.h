#pragma once
// Conversions of doubles to 32-bit integers.  Every such conversion in the
// drawing code goes through RoundClamp: a raw cast of a value outside the
// integer range (or of NaN) is undefined behaviour, and the drawing interface
// takes pixel values only in a limited range.
#include <cmath>
#include <cstdint>

namespace graphics {

// Nearest integer, ties to even, of a finite value.
inline double RoundHalfEven(double v) {
    const double below = std::floor(v);
    const double diff = v - below;  // exact for every double
    if (diff > 0.5) return below + 1;
    if (diff < 0.5) return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// v limited to lo .. hi and rounded to the nearest integer, ties to even;
// 0 for NaN and infinities.  lo and hi must be integers inside the 32-bit
// range.
inline std::int32_t RoundClamp(double v, double lo, double hi) {
    if (!std::isfinite(v)) return 0;
    if (v > hi) v = hi;
    else if (v < lo) v = lo;
    return static_cast<std::int32_t>(RoundHalfEven(v));
}

// Rounded, values beyond +-2147483647 giving +-2147483647.
inline std::int32_t RoundSaturate(double v) { return RoundClamp(v, -2147483647.0, 2147483647.0); }

// A pixel value for the drawing interface: limited to -32000 .. 32000, then
// rounded.
inline constexpr double kPixelLimit = 32000;
inline std::int32_t ClampRoundPixel(double v) { return RoundClamp(v, -kPixelLimit, kPixelLimit); }

}  // namespace graphics
