#pragma once

#include "values/planes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace monoslate {

// Grey levels as dithering measures them, in 4080ths of white.
inline constexpr int kLevelWhite = 4080;

// The levels of four greys' outputs, black to white, rising (the first 0,
// the last kLevelWhite).
using FourLevels = std::array<std::uint16_t, 4>;

// A colour in the plane in which black, white and an accent mix: its light
// as the gamma measures it (0 to kLevelWhite, as a grey's level), and its
// chroma towards the accent's hue, in the same units. Black is (0, 0), white
// (kLevelWhite, 0).
struct InkPoint {
    int light = 0;
    int chroma = 0;
};

// The accent and how the nearest ink is chosen: by the distance
// light² + (chromaWeight × chroma / 4)², so that chroma weighs more than
// light (weighed so that no grey is nearer the accent than black or white).
struct Inks {
    InkPoint accent;
    int chromaWeight = 4;
};

// What quantising hands to dithering: every pixel of the panel decided so
// far, and the rectangle of the placed picture still to be decided, as grey
// levels between the form's outputs or as points among its inks.
struct Quantised {
    // The form's number of values: 2 (black and white), 4 (four greys) or
    // 3 (black, white and an accent).
    int levelCount = 2;
    // The threshold the levels were read with: the tone options' own, or
    // the one an automatic threshold found.
    int threshold = 0;
    // The background around the picture and, where nothing is left to
    // dither, the picture's own values.
    FramePixels pixels;
    // The pixels still to decide; empty when none are.
    Rect rect;
    // Black and white, four greys: each pixel's level, row by row.
    std::vector<std::uint16_t> levels;
    // Four greys: the level each output stands at.
    FourLevels outputs{};
    // Black, white and an accent: each pixel's point among the inks.
    std::vector<InkPoint> colours;
    Inks inks;
};

} // namespace monoslate
