#pragma once

#include "values/picture.h"

#include <cstdint>
#include <vector>

namespace monoslate {

// A value for each pixel of a panel, row by row from the top left.
template <typename T>
struct PanelPlane {
    Size size;
    std::vector<T> values;

    PanelPlane() = default;
    PanelPlane(Size s, T fill)
        : size(s), values(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height), fill)
    {}
    T* row(int y) { return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width); }
    const T* row(int y) const
    {
        return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width);
    }
    friend bool operator==(const PanelPlane&, const PanelPlane&) = default;
};

// The placed picture's grey levels, 0 to 255: what placing hands on.
struct LumaPlane : PanelPlane<std::uint8_t> {
    using PanelPlane::PanelPlane;
};

// The placed picture's chromaticity, for frames of black, white and an
// accent: each pixel's Oklab a and b over its L, in 4096ths, within ±2
// (±8,192), zero for black. Scaling a colour's light leaves its
// chromaticity as it is: a dark red and a bright one of the same hue and
// purity have the same.
struct ChromaPlane {
    Size size;
    std::vector<std::int16_t> a, b;
};

// A frame's pixels before they are packed, as FrameFormat says: for a
// one-bit frame 1 is white and 0 black; four greys 0 to 3; black, white and
// an accent 0, 1 and 2. What dithering hands on.
struct FramePixels : PanelPlane<std::uint8_t> {
    using PanelPlane::PanelPlane;
};

} // namespace monoslate
