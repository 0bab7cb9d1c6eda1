#pragma once

// Inside dithering: what the modes share, the error diffusion kernels and
// the ordered threshold maps.

#include "values/dither_mode.h"

#include <array>
#include <cstdint>
#include <vector>

namespace monoslate {

struct Tap {
    int dx, dy, weight;
};

template <std::size_t N>
struct Kernel {
    int divisor;
    std::array<Tap, N> taps;
};

// The error diffusion kernels, rightwards (a right-to-left row mirrors them).
// Taps on the pixel's own row come first.
inline constexpr Kernel<4> kFloydSteinberg{16, {{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}}};
inline constexpr Kernel<6> kAtkinson{8, {{{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}}};
inline constexpr Kernel<12> kJarvisJudiceNinke{48,
    {{{1, 0, 7}, {2, 0, 5}, {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3}, {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5},
        {1, 2, 3}, {2, 2, 1}}}};
inline constexpr Kernel<12> kStucki{42,
    {{{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}, {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4},
        {1, 2, 2}, {2, 2, 1}}}};
inline constexpr Kernel<7> kBurkes{
    32, {{{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}}};
inline constexpr Kernel<10> kSierra{32,
    {{{1, 0, 5}, {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2}, {-1, 2, 2}, {0, 2, 3},
        {1, 2, 2}}}};
inline constexpr Kernel<3> kSierraLite{4, {{{1, 0, 2}, {-1, 1, 1}, {0, 1, 1}}}};

// Columns of room on each side of the error rows: a tap that falls outside
// the rectangle lands there and is never read.
inline constexpr int kMargin = 2;

// Calls `visit.template operator()<K>()` with the kernel of an error
// diffusion mode; false for any other mode.
template <typename Visit>
bool VisitKernel(Dither dither, Visit&& visit)
{
    switch (dither) {
    case Dither::FloydSteinberg: visit.template operator()<kFloydSteinberg>(); return true;
    case Dither::Atkinson: visit.template operator()<kAtkinson>(); return true;
    case Dither::JarvisJudiceNinke: visit.template operator()<kJarvisJudiceNinke>(); return true;
    case Dither::Stucki: visit.template operator()<kStucki>(); return true;
    case Dither::Burkes: visit.template operator()<kBurkes>(); return true;
    case Dither::Sierra: visit.template operator()<kSierra>(); return true;
    case Dither::SierraLite: visit.template operator()<kSierraLite>(); return true;
    default: return false;
    }
}

// An ordered mode's thresholds, in levels, side × side (a power of two),
// row by row: (2 rank + 1) / (2 N²) of white for rank 0 to N² − 1.
struct ThresholdMap {
    int side;
    std::vector<std::uint16_t> thresholds;
};

// The map of an ordered mode (Bayer2, Bayer4, Bayer8, BlueNoise).
const ThresholdMap& ThresholdMapOf(Dither dither);

} // namespace monoslate
