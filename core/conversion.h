#pragma once

#include "conversion_settings.h"
#include "mono_frame.h"
#include "partial_image.h"
#include "picture.h"
#include "placed_luma.h"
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
    Picture workingFrame; // the panel's size, every pixel opaque black or white
    Frame frame;
    std::string frameByteList;
    std::optional<PartialImage> partial; // absent when the picture fills the panel
    std::optional<std::string> partialByteList;
    std::vector<std::string> logRows;
};

// Turns, scales, places, thresholds or dithers, and packs one picture for
// the settings' panel and layout, stage by stage: the picture turned and
// placed as luma (PlaceLuma, which a cache keeps), its grey levels
// thresholded or dithered (BlackAndWhite), the pixels packed in the layout
// (PackFrame, PackPartial) and written as byte lists. Pure: the source is
// only read, and the result is the same with or without a cache,
// warm or cold. `cancel`, when given, can stop a direct binary search from
// another thread (see DitherLevels): the result of a cancelled conversion is
// not the picture's and is for throwing away.
ConversionResult ConvertPicture(const SourcePicture& source, const ConversionSettings& settings,
    PlacementCache* cache = nullptr, const std::atomic<bool>* cancel = nullptr);

// The threshold that parts the placed picture's levels, after brightness
// and contrast, best (Otsu's), kept within 32 to 192; the settings' own
// threshold when nothing is placed.
int AutoThreshold(const SourcePicture& source, const ConversionSettings& settings, PlacementCache* cache = nullptr);

} // namespace monoslate
