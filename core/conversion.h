#pragma once

#include "conversion_settings.h"
#include "mono_frame.h"
#include "partial_image.h"
#include "picture.h"
#include "placed_luma.h"
#include "placement.h"
#include "placement_cache.h"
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
    // The panel's size, every pixel opaque: black or white; for four greys
    // also 0x555555 and 0xAAAAAA; for black, white and an accent also the
    // accent colour (PreviewColour).
    Picture workingFrame;
    Frame frame; // in the settings' format, its planes one after the other
    std::string frameByteList; // the whole frame's bytes, every plane, as one list
    std::optional<PartialImage> partial; // absent when the picture fills the panel
    std::optional<std::string> partialByteList;
    std::vector<std::string> logRows;
};

// Turns, scales, places, thresholds or dithers, and packs one picture for
// the settings' panel and format, stage by stage: the picture turned and
// placed as luma (PlaceLuma), and in colour for an accent (PlaceColour,
// ChromaOf), which a cache keeps; its grey levels thresholded or dithered
// into black and white (BlackAndWhite) or four greys (FourGreys), or its
// colours into inks (ThreeColours); the pixels packed in the format
// (PackFrame, PackPartial) and written as byte lists. The settings must be
// valid (ConversionSettingsError); direct binary search with an accent
// gives its starting mode's frame. Pure: the source is
// only read, and the result is the same with or without a cache,
// warm or cold. `cancel`, when given, can stop a direct binary search from
// another thread (see DitherLevels): the result of a cancelled conversion is
// not the picture's and is for throwing away.
ConversionResult ConvertPicture(const SourcePicture& source, const ConversionSettings& settings,
    PlacementCache* cache = nullptr, const std::atomic<bool>* cancel = nullptr);

// Why the settings cannot be converted as they are, as a sentence for the
// user: the format's error (FrameFormatError), or direct binary search with
// an accent colour, which it does not make; empty when they can.
std::string ConversionSettingsError(const ConversionSettings& settings);

// The threshold that parts the placed picture's levels, after brightness
// and contrast, best (Otsu's), kept within 32 to 192; the settings' own
// threshold when nothing is placed.
int AutoThreshold(const SourcePicture& source, const ConversionSettings& settings, PlacementCache* cache = nullptr);

} // namespace monoslate
