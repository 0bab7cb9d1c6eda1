#pragma once

// Placing a picture on the panel: turned, scaled to its placement and laid
// over the background, as luma and, for a frame with an accent, in colour.

#include "place/oklab.h"
#include "values/place_options.h"
#include "values/placement.h"
#include "values/planes.h"
#include "values/source_picture.h"

#include <memory>

namespace monoslate {

// The placed picture over the whole panel: its luma, and its chroma when it
// was placed in colour (the luma then comes from the same colours, and is
// the same).
struct Placed {
    LumaPlane luma;
    ChromaPlane chroma; // empty unless placed in colour
};

// Places the source, turned as the options say, at `placement` over the
// options' background; in colour for a frame of black, white and an accent.
Placed Place(const SourcePicture& source, const PlaceOptions& options, const Placement& placement, bool inColour);

// The last placement kept: it depends on the picture, the turn, the panel,
// the zoom, the centring and the background alone, so while only the other
// options change the next conversion starts from it.
class PlacementCache {
public:
    // Place's result for these: the last one when it still serves, a new
    // one otherwise.
    const Placed& place(
        const SourcePicture& source, const PlaceOptions& options, const Placement& placement, bool inColour);

private:
    std::shared_ptr<const Picture> m_picture;
    Size m_pictureSize;
    PlaceOptions m_options;
    Size m_panel;
    Placed m_placed;
};

// The picture turned.
Picture Turned(const Picture& picture, const Turn& turn);

// The luma of one pixel, truncated: 0.299 R + 0.587 G + 0.114 B in double
// precision, red and green added first.
int Luma(int r, int g, int b);

} // namespace monoslate
