#pragma once

#include "values/picture.h"

namespace monoslate {

// How a picture is turned before it is placed, after the orientation its
// camera stored has been applied: rotated clockwise by `rotation` degrees
// (0, 90, 180 or 270), then mirrored left to right when `mirror`, then top to
// bottom when `flip`.
struct Turn {
    int rotation = 0;
    bool mirror = false;
    bool flip = false;

    constexpr bool isNone() const { return rotation == 0 && !mirror && !flip; }
    constexpr bool swapsAxes() const { return rotation == 90 || rotation == 270; }
    friend bool operator==(const Turn&, const Turn&) = default;
};

// The size of a picture of `size` once turned.
constexpr Size TurnedSize(Size size, const Turn& turn)
{
    return turn.swapsAxes() ? size.transposed() : size;
}

} // namespace monoslate
