#pragma once

#include <array>
#include <cstdint>

namespace monoslate {

// The blue-noise threshold map: the cells of a 64 × 64 tile, row by row,
// ranked 0 to 4095 so that every set of the lowest ranks is spread as evenly
// as it can be. Written by tools/make_blue_noise, which says how.
inline constexpr int kBlueNoiseSide = 64;
extern const std::array<std::uint16_t, kBlueNoiseSide * kBlueNoiseSide> kBlueNoiseRanks;

} // namespace monoslate
