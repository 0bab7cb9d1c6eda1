#pragma once

#include "picture.h"

#include <cstdint>
#include <vector>

namespace monoslate {

// The placed picture alone, for firmware that draws it at its own position:
// width × height pixels in raster order, eight to a byte with the first pixel
// in the most significant bit, the bit stream running on across row ends.
// Bit value 1 is black (the opposite of MonoFrame). The last
// (width × height mod 8) pixels are dropped, so the length is
// ⌊width × height / 8⌋ bytes.
struct PartialImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    int length() const { return static_cast<int>(bytes.size()); }
    friend bool operator==(const PartialImage&, const PartialImage&) = default;
};

// Packs `rect` of a black-and-white picture (a pixel whose red component is
// not 255 counts as black). `rect` must lie inside the picture.
PartialImage PackPartialImage(const Picture& blackAndWhite, Rect rect);

} // namespace monoslate
