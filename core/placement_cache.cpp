/*
 * Keeps the last placed luma and chromaticity and makes each only when it is first asked for. Both
 * getters check the settings first, so a plane that is still filled afterwards belongs to the
 * current placement. The references they return point into the cache, and a later call with other
 * settings replaces what they show.
 */
#include "placement_cache.h"

namespace monoslate {

void PlacementCache::follow(const SourcePicture& source, const ConversionSettings& settings, const Placement& placement)
{
    if (m_picture != source.pixels || m_pictureSize != source.size || m_zoomPercent != settings.zoomPercent
        || m_centre != settings.centre || m_background != settings.background || m_panel != placement.panel
        || m_turn != settings.turn) {
        // Both planes go together, or one could outlive the settings it was made with.
        m_luma = {};
        m_chroma = {};
        m_picture = source.pixels;
        m_pictureSize = source.size;
        m_zoomPercent = settings.zoomPercent;
        m_centre = settings.centre;
        m_background = settings.background;
        m_panel = placement.panel;
        m_turn = settings.turn;
    }
}

const LumaPlane& PlacementCache::placedLuma(
    const SourcePicture& source, const ConversionSettings& settings, const Placement& placement)
{
    follow(source, settings, placement);
    if (m_luma.values.empty())
        m_luma = PlaceLuma(source, settings.turn, placement, settings.background);
    return m_luma;
}

const ChromaPlane& PlacementCache::placedChroma(
    const SourcePicture& source, const ConversionSettings& settings, const Placement& placement)
{
    follow(source, settings, placement);
    if (m_chroma.a.empty()) {
        const Picture colour = PlaceColour(source, settings.turn, placement, settings.background);
        m_chroma = ChromaOf(colour);
        // A luma placed earlier is kept; a missing one comes from these colours, sparing a later
        // placedLuma its own scaling.
        if (m_luma.values.empty())
            m_luma = LumaOf(colour);
    }
    return m_chroma;
}

} // namespace monoslate
