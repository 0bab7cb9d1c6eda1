#pragma once

#include "values/frame_format.h"
#include "values/picture.h"
#include "values/place_options.h"
#include "values/turn.h"

namespace monoslate {

// Where a picture of a given size lands on a panel. The picture is shrunk
// just enough to fit both of the panel's dimensions (never enlarged), then
// zoomed.
struct Placement {
    Size panel = kDefaultPanel;
    double r0 = 0; // w / panel width
    double r1 = 0; // h / panel height
    double ratio = 1; // the divisor used: the larger of r0 and r1, at least 1
    double zoom = 1; // zoom percent / 100
    int width = 0; // pw: the placed picture's width, may exceed the panel
    int height = 0; // ph
    int x0 = 0; // top-left corner of the placed picture
    int y0 = 0;

    // True when the placed picture covers the panel exactly; no partial
    // image is made then.
    bool fillsFrame() const;
    // The placed rectangle clipped to the panel: the pixels a partial image holds.
    Rect visibleRect() const;
};

Placement ComputePlacement(Size objectSize, int zoomPercent, bool centre, Size panel = kDefaultPanel);

// The size a picture of `upright` size needs to be decoded at, at least, for
// a panel when turned as `turn` says: its placement at the largest zoom (in
// the picture's own orientation), never more than the picture itself.
Size LargestPlacement(Size upright, Size panel = kDefaultPanel, const Turn& turn = {});

} // namespace monoslate
