#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace monoslate {

// The placed picture alone, for firmware that draws it at its own position:
// width × height pixels. With a frame of the default layout, its bytes are
// as they have always been: raster order, eight pixels to a byte with the
// first in the most significant bit, the bit stream running on across row
// ends, bit value 1 black (the opposite of the frame), and the last
// (width × height mod 8) pixels dropped, so the length is ⌊width × height /
// 8⌋ bytes. With any other layout it is laid out as the frame is, so that
// the same call draws both (see PartialLayoutOf). It takes the frame's form:
// two bits a pixel for a packed four-grey frame (the default layout's
// running on in the same way, values inverted), and two planes, one after
// the other in `bytes`, when the frame has two.
struct PartialImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes; // the planes one after the other
    int planes = 1;
    int x = 0; // where its top left pixel stands on the panel
    int y = 0;

    // The bytes of one plane: each plane's array's length.
    int length() const { return static_cast<int>(bytes.size()) / std::max(1, planes); }
    friend bool operator==(const PartialImage&, const PartialImage&) = default;
};

} // namespace monoslate
