#pragma once

#include "conversion_settings.h"
#include "picture.h"
#include "placement.h"
#include "source_picture.h"

#include <cstdint>
#include <vector>

namespace monoslate {

// The placed picture in colour, for frames of black, white and an accent:
// the background over the whole panel, and over it the source, turned and
// scaled to its placement, clipped to the panel, every pixel opaque. A
// premultiplied source pixel laid over the background gives, in each
// channel, source + background × (255 − alpha) / 255, clamped to 255: the
// colours whose luma PlaceLuma gives.
Picture PlaceColour(const SourcePicture& source, const Turn& turn, const Placement& placement, Background background);

// The chromaticity of every pixel of a panel: its Oklab a and b over its L
// (OklabOf), in 4096ths, within ±2 (±8,192), zero for black. Scaling a
// colour's light leaves its chromaticity as it is: a dark red and a bright
// one of the same hue and purity have the same.
struct ChromaPlane {
    Size size;
    std::vector<std::int16_t> a, b;
};

ChromaPlane ChromaOf(const Picture& colour);

} // namespace monoslate
