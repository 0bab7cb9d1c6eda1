#pragma once

#include "picture.h"

namespace monoslate {

// Where a picture of a given size lands on the frame. The picture is shrunk
// just enough to fit both frame dimensions (never enlarged), then zoomed.
struct Placement {
    double r0 = 0; // w / 360
    double r1 = 0; // h / 240
    double ratio = 1; // the divisor used: the larger of r0 and r1, at least 1
    double zoom = 1; // zoom percent / 100
    int width = 0; // pw: the placed picture's width, may exceed the frame
    int height = 0; // ph
    int x0 = 0; // top-left corner of the placed picture
    int y0 = 0;

    // True when the placed picture covers the frame exactly; no partial image
    // is made then.
    bool fillsFrame() const;
    // The placed rectangle clipped to the frame: the pixels a partial image holds.
    Rect visibleRect() const;
};

Placement ComputePlacement(Size objectSize, int zoomPercent, bool centre);

// The size a picture of `upright` size needs to be decoded at, at least: its
// placement at the largest zoom, never more than the picture itself.
Size LargestPlacement(Size upright);

} // namespace monoslate
