/*
 * Places a picture either afresh or on top of what an earlier call left, with one helper filling
 * in only the missing planes. An empty plane means not placed yet, so a luma kept from a grey
 * request stays when colour is asked for later.
 */
#include "place/place.h"

#include "place/luma.h"
#include "place/placing.h"

namespace monoslate {

namespace {

// Places what `placed` still lacks: the luma alone, or the chroma (and the
// luma, if it has none yet) from the colours placed.
void complete(
    Placed& placed, const SourcePicture& source, const PlaceOptions& options, const Placement& placement, bool inColour)
{
    if (!inColour) {
        if (placed.luma.values.empty())
            placed.luma = PlaceLuma(source, options, placement);
        return;
    }
    if (!placed.chroma.a.empty())
        return;
    const Picture colour = PlaceColour(source, options, placement);
    placed.chroma = ChromaOf(colour);
    // The colours are already at hand, so the luma is read from them and the source is not scaled
    // a second time.
    if (placed.luma.values.empty())
        placed.luma = LumaOf(colour);
}

} // namespace

Placed Place(const SourcePicture& source, const PlaceOptions& options, const Placement& placement, bool inColour)
{
    Placed placed;
    complete(placed, source, options, placement, inColour);
    return placed;
}

const Placed& PlacementCache::place(
    const SourcePicture& source, const PlaceOptions& options, const Placement& placement, bool inColour)
{
    // Pictures are compared by pointer; holding a share of the last one keeps its address from
    // being reused by another.
    if (m_picture != source.pixels || m_pictureSize != source.size || m_options != options
        || m_panel != placement.panel) {
        m_placed = {};
        m_picture = source.pixels;
        m_pictureSize = source.size;
        m_options = options;
        m_panel = placement.panel;
    }
    complete(m_placed, source, options, placement, inColour);
    return m_placed;
}

} // namespace monoslate
