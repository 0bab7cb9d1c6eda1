/*
 * Lays a picture over a plane of background luma, turning each covered pixel into grey through the
 * shared term tables as it arrives, with no colour picture built in between.
 */
#include "place/luma.h"
#include "place/placed_over_background.h"
#include "place/placing.h"

namespace monoslate {

LumaPlane PlaceLuma(const SourcePicture& source, const PlaceOptions& options, const Placement& placement)
{
    LumaPlane luma(placement.panel, options.background == Background::White ? 255 : 0);
    const LumaTerms& terms = lumaTerms();
    std::uint8_t* out = luma.values.data();
    PlaceOverBackground(source, options, placement,
        [out, &terms](std::size_t i, std::uint32_t r, std::uint32_t g, std::uint32_t b) { out[i] = terms(r, g, b); });
    return luma;
}

} // namespace monoslate
