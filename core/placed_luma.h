#pragma once

#include "conversion_settings.h"
#include "placement.h"
#include "source_picture.h"

#include <cstdint>
#include <vector>

namespace monoslate {

// Grey levels 0 to 255 over a panel, row by row.
struct LumaPlane {
    Size size;
    std::vector<std::uint8_t> values;

    const std::uint8_t* row(int y) const
    {
        return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width);
    }
    std::uint8_t* row(int y)
    {
        return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width);
    }
};

// The luma of one pixel, truncated: 0.299 R + 0.587 G + 0.114 B in double
// precision, red and green added first.
int Luma(int r, int g, int b);

// The placed picture as luma: the background over the whole panel, and over
// it the source, turned and scaled to its placement, clipped to the panel. A
// premultiplied source pixel laid over the background gives source +
// background × (255 − alpha) / 255, which for black and white is exact: the
// source, or the source plus 255 − alpha.
LumaPlane PlaceLuma(const SourcePicture& source, const Turn& turn, const Placement& placement, Background background);

// The luma of every pixel of an opaque picture (such as PlaceColour's), by
// the same formula: PlaceLuma's bytes for the same placement.
LumaPlane LumaOf(const Picture& colour);

} // namespace monoslate
