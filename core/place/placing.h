#pragma once

// Inside placing: the planes Place is made of.

#include "values/picture.h"
#include "values/place_options.h"
#include "values/placement.h"
#include "values/planes.h"
#include "values/source_picture.h"

namespace monoslate {

// The placed picture as luma: the background over the whole panel, and over
// it the source, turned and scaled to its placement, clipped to the panel. A
// premultiplied source pixel laid over the background gives source +
// background × (255 − alpha) / 255, which for black and white is exact: the
// source, or the source plus 255 − alpha.
LumaPlane PlaceLuma(const SourcePicture& source, const PlaceOptions& options, const Placement& placement);

// The placed picture in colour, for frames of black, white and an accent,
// laid as PlaceLuma lays it, every pixel opaque and each channel clamped to
// 255: the colours whose luma PlaceLuma gives.
Picture PlaceColour(const SourcePicture& source, const PlaceOptions& options, const Placement& placement);

// The chromaticity of every pixel of a panel: its Oklab a and b over its L
// (OklabOf), in 4096ths, within ±2, zero for black.
ChromaPlane ChromaOf(const Picture& colour);

} // namespace monoslate
