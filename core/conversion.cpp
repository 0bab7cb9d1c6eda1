#include "conversion.h"

#include "black_and_white.h"
#include "byte_list.h"
#include "conversion_log.h"
#include "four_greys.h"
#include "frame_packing.h"
#include "three_colours.h"

#include <algorithm>
#include <array>

namespace monoslate {

namespace {

// Every pixel's value: black and white, four greys, or inks.
FramePixels decide(const SourcePicture& source, const ConversionSettings& settings, const Placement& p,
    PlacementCache& cache, const std::atomic<bool>* cancel)
{
    const Rect picture = p.visibleRect();
    switch (LevelCount(settings.format)) {
    case 4: return FourGreys(cache.placedLuma(source, settings, p), picture, settings, cancel);
    case 3: {
        const ChromaPlane& chroma = cache.placedChroma(source, settings, p);
        return ThreeColours(cache.placedLuma(source, settings, p), chroma, picture, settings, cancel);
    }
    default: return BlackAndWhite(cache.placedLuma(source, settings, p), picture, settings, cancel);
    }
}

} // namespace

std::string ConversionSettingsError(const ConversionSettings& settings)
{
    if (std::string error = FrameFormatError(settings.format); !error.empty())
        return error;
    if (settings.dither == Dither::DirectBinarySearch && LevelCount(settings.format) == 3)
        return "Direct binary search makes black and white or four greys; for black, white and an accent choose "
               "error diffusion.";
    return {};
}

ConversionResult ConvertPicture(const SourcePicture& source, const ConversionSettings& settings, PlacementCache* cache,
    const std::atomic<bool>* cancel)
{
    ConversionResult result;
    result.objectWidth = source.size.width;
    result.objectHeight = source.size.height;
    // The placement is worked out for the picture as turned.
    result.placement = ComputePlacement(
        TurnedSize(source.size, settings.turn), settings.zoomPercent, settings.centre, settings.format.panel);
    const Placement& p = result.placement;
    result.logRows = PlacementLogRows(settings, source.size, p);

    PlacementCache fresh;
    const FramePixels pixels = decide(source, settings, p, cache ? *cache : fresh, cancel);
    result.workingFrame = PreviewOf(pixels, settings.format);
    result.frame = PackFrame(pixels, settings.format);
    result.frameByteList = ByteList(result.frame.bytes);
    result.logRows.push_back("Full-size");
    result.logRows.push_back("Size of t: " + std::to_string(result.frame.bytes.size()));

    if (p.fillsFrame()) {
        result.logRows.push_back("Cannot produce a partial image");
        return result;
    }
    // When the placed picture runs past the panel, the partial image holds
    // the part inside it and declares that size.
    result.partial = PackPartial(pixels, p.visibleRect(), settings.format);
    result.partialByteList = ByteList(result.partial->bytes);
    result.logRows.push_back("Partial");
    result.logRows.push_back("Size of t: " + std::to_string(result.partial->bytes.size()));
    return result;
}

int AutoThreshold(const SourcePicture& source, const ConversionSettings& settings, PlacementCache* cache)
{
    const Placement p = ComputePlacement(
        TurnedSize(source.size, settings.turn), settings.zoomPercent, settings.centre, settings.format.panel);
    PlacementCache fresh;
    const LumaPlane& luma = (cache ? *cache : fresh).placedLuma(source, settings, p);
    const Rect r = p.visibleRect();
    std::array<std::uint32_t, 256> histogram{};
    for (int y = r.y; y < r.y + r.height; ++y) {
        const std::uint8_t* row = luma.row(y);
        for (int x = r.x; x < r.x + r.width; ++x)
            ++histogram[Toned(row[x], settings.brightness, settings.contrast)];
    }
    const int t = OtsuThreshold(histogram);
    return t < 0 ? settings.threshold : std::clamp(t, kMinThreshold, kMaxThreshold);
}

} // namespace monoslate
