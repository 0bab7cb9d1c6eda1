#pragma once

#include "conversion_settings.h"
#include "placed_colour.h"
#include "placed_luma.h"
#include "placement.h"
#include "source_picture.h"

#include <memory>

namespace monoslate {

// The last placement: the picture turned, scaled to its zoom, laid at its
// position on its background and reduced to luma (and, for frames of black,
// white and an accent, kept in colour), before tone, threshold and
// dithering. It depends on the picture, the turn, the panel, the zoom, the
// centring and the background alone, so while only the other options change
// the next conversion starts from it.
class PlacementCache {
public:
    // The placed luma for these settings: the last one when it still
    // serves, a new one otherwise.
    const LumaPlane& placedLuma(
        const SourcePicture& source, const ConversionSettings& settings, const Placement& placement);
    // The placed colour's chromaticity (ChromaOf of PlaceColour), likewise;
    // the luma then comes from the same colours.
    const ChromaPlane& placedChroma(
        const SourcePicture& source, const ConversionSettings& settings, const Placement& placement);

private:
    // Forgets what was placed when the settings place the picture anew.
    void follow(const SourcePicture& source, const ConversionSettings& settings, const Placement& placement);

    std::shared_ptr<const Picture> m_picture;
    Size m_pictureSize;
    int m_zoomPercent = -1;
    bool m_centre = false;
    Background m_background = Background::Black;
    Size m_panel;
    Turn m_turn;
    LumaPlane m_luma;
    ChromaPlane m_chroma;
};

} // namespace monoslate
