#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace monoslate {

// How grey becomes black and white: a threshold alone, error diffusion
// (each pixel's error spread over the pixels not yet done, by the named
// kernel), an ordered threshold map tiled over the frame, or direct binary
// search (an error-diffusion frame refined dot by dot against a model of the
// eye; dither_dbs.h).
enum class Dither {
    None,
    FloydSteinberg,
    Atkinson,
    JarvisJudiceNinke,
    Stucki,
    Burkes,
    Sierra,
    SierraLite,
    Bayer2,
    Bayer4,
    Bayer8,
    BlueNoise,
    DirectBinarySearch,
};

// clang-format off
inline constexpr std::array kDithers = {
    Dither::None,   Dither::FloydSteinberg, Dither::Atkinson,   Dither::JarvisJudiceNinke,
    Dither::Stucki, Dither::Burkes,         Dither::Sierra,     Dither::SierraLite,
    Dither::Bayer2, Dither::Bayer4,         Dither::Bayer8,     Dither::BlueNoise,
    Dither::DirectBinarySearch,
};
// clang-format on

// The mode's name, as monoslate-cli takes it: "none", "floyd-steinberg",
// "atkinson", "jarvis-judice-ninke", "stucki", "burkes", "sierra",
// "sierra-lite", "bayer2", "bayer4", "bayer8", "blue-noise", "dbs".
std::string_view DitherName(Dither dither);
std::optional<Dither> DitherNamed(std::string_view name);

bool IsErrorDiffusion(Dither dither);

// Grey levels, in 4080ths of white.
inline constexpr int kLevelWhite = 4080;

// Turns a rectangle of levels (width × height, row by row) into white
// (1) and black (0). Error diffusion goes row by row, every other row from
// right to left when `serpentine`; a level plus its error becomes white from
// half of white up, and the error, level + error − (white or black), spreads
// over the kernel's pixels within the rectangle, each share rounded towards
// zero. An ordered map tiles the frame from its top-left corner (the
// rectangle's corner standing at `originX`, `originY`); a level becomes
// white above the map's threshold there, (2 rank + 1) / (2 N²) of white for
// rank 0 to N² − 1. Direct binary search starts from kDbsStart's frame and
// refines it (RefineByBinarySearch); `cancel`, when given and set from
// another thread, stops the search early, and the frame is then one part of
// the way there, for the caller to throw away. The other modes ignore it.
void DitherLevels(Dither dither, bool serpentine, std::span<const std::uint16_t> levels, int width, int height,
    int originX, int originY, std::span<std::uint8_t> white, const std::atomic<bool>* cancel = nullptr);

// The levels of four greys' outputs, black to white, rising (the first 0,
// the last kLevelWhite).
using FourLevels = std::array<std::uint16_t, 4>;

// Turns a rectangle of levels into four greys, 0 (black) to 3 (white), the
// outputs standing at `outputs`, as DitherLevels does into two: error
// diffusion takes the nearest output (the upper one on a tie) and spreads
// the level plus its error less that output's level; an ordered map makes
// a level between outputs k and k + 1 the upper one where its share of the
// step, in kLevelWhite, is above the map's threshold there; direct binary
// search refines kDbsStart's four-grey frame (RefineFourLevels); `none`
// takes the nearest output.
void DitherFourLevels(Dither dither, bool serpentine, std::span<const std::uint16_t> levels, int width, int height,
    int originX, int originY, const FourLevels& outputs, std::span<std::uint8_t> values,
    const std::atomic<bool>* cancel = nullptr);

} // namespace monoslate
