#pragma once

#include "values/names.h"

namespace monoslate {

// How grey becomes black and white: a threshold alone, error diffusion
// (each pixel's error spread over the pixels not yet done, by the named
// kernel), an ordered threshold map tiled over the frame, or direct binary
// search (an error-diffusion frame refined dot by dot against a model of the
// eye).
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

// In the order the window and the help offer them.
template <>
inline constexpr NameTable<Dither, 13> kNames<Dither>{{{
    {Dither::None, "none", "None (threshold)"},
    {Dither::FloydSteinberg, "floyd-steinberg", "Floyd–Steinberg"},
    {Dither::Atkinson, "atkinson", "Atkinson"},
    {Dither::JarvisJudiceNinke, "jarvis-judice-ninke", "Jarvis–Judice–Ninke"},
    {Dither::Stucki, "stucki", "Stucki"},
    {Dither::Burkes, "burkes", "Burkes"},
    {Dither::Sierra, "sierra", "Sierra"},
    {Dither::SierraLite, "sierra-lite", "Sierra Lite"},
    {Dither::Bayer2, "bayer2", "Bayer 2 × 2"},
    {Dither::Bayer4, "bayer4", "Bayer 4 × 4"},
    {Dither::Bayer8, "bayer8", "Bayer 8 × 8"},
    {Dither::BlueNoise, "blue-noise", "Blue noise"},
    {Dither::DirectBinarySearch, "dbs", "Binary search"},
}}};

constexpr bool IsOrdered(Dither dither)
{
    return dither >= Dither::Bayer2 && dither <= Dither::BlueNoise;
}

} // namespace monoslate
