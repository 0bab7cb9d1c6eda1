#pragma once

#include "conversion_settings.h"
#include "mono_frame.h"
#include "partial_image.h"
#include "picture.h"
#include "placement.h"
#include "source_picture.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace monoslate {

struct ConversionResult {
    int objectWidth = 0;
    int objectHeight = 0;
    Placement placement;
    Picture workingFrame; // 360 × 240, every pixel opaque black or white
    MonoFrame frame;
    std::string frameByteList;
    std::optional<PartialImage> partial; // absent when the picture fills the frame
    std::optional<std::string> partialByteList;
    std::vector<std::string> logRows;
};

// The last placement: the picture scaled to its zoom, laid at its position
// on its background and reduced to luma, before tone, threshold and
// dithering. It depends on the picture, the zoom, the centring and the
// background alone, so while only the other options change the next
// conversion starts from it.
class PlacementCache {
public:
    // The placed luma for these settings, 360 × 240 row by row: the last one
    // when it still serves, a new one otherwise.
    const std::vector<std::uint8_t>& placedLuma(
        const SourcePicture& source, const ConversionSettings& settings, const Placement& placement);

private:
    std::shared_ptr<const Picture> m_picture;
    Size m_pictureSize;
    int m_zoomPercent = -1;
    bool m_centre = false;
    Background m_background = Background::Black;
    std::vector<std::uint8_t> m_luma;
};

// Scales, places, thresholds or dithers, and packs one picture. Pure: the
// source is only read, and the result is the same with or without a cache,
// warm or cold. `cancel`, when given, can stop a direct binary search from
// another thread (see DitherLevels): the result of a cancelled conversion is
// not the picture's and is for throwing away.
ConversionResult ConvertPicture(const SourcePicture& source, const ConversionSettings& settings,
    PlacementCache* cache = nullptr, const std::atomic<bool>* cancel = nullptr);

// The threshold that parts the placed picture's levels, after brightness
// and contrast, best (Otsu's), kept within 32 to 192; the settings' own
// threshold when nothing is placed.
int AutoThreshold(const SourcePicture& source, const ConversionSettings& settings, PlacementCache* cache = nullptr);

// The luma of one pixel, truncated: 0.299 R + 0.587 G + 0.114 B in double
// precision, red and green added first.
int Luma(int r, int g, int b);

} // namespace monoslate
