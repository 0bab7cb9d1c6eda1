#pragma once

#include "values/picture.h"

namespace monoslate {

// How a camera stored a photo, as its Exif orientation tag (1 to 8) says:
// what was done to the upright picture to give the stored one.
enum class Orientation {
    Upright = 1,
    Mirrored = 2, // left and right swapped
    Turned180 = 3,
    Flipped = 4, // top and bottom swapped
    Transposed = 5, // mirrored along the top-left to bottom-right diagonal
    TurnedClockwise = 6, // to be seen, turned 90 degrees clockwise
    Transversed = 7, // mirrored along the other diagonal
    TurnedAnticlockwise = 8,
};

// True for the orientations whose stored picture is upright's width and
// height swapped.
bool SwapsAxes(Orientation orientation);

// The picture as it is meant to be seen, from the picture as stored.
Picture Upright(Picture stored, Orientation orientation);

} // namespace monoslate
