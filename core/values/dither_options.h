#pragma once

#include "values/dither_mode.h"

namespace monoslate {

// How each pixel's value is decided from its level.
struct DitherOptions {
    Dither dither = Dither::None;
    bool serpentine = true; // error diffusion alternates its direction from row to row
    bool invert = false; // black and white swapped in everything written

    friend bool operator==(const DitherOptions&, const DitherOptions&) = default;
};

} // namespace monoslate
