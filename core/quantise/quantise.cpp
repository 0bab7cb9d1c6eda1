/*
 * Chooses the quantising routine by the format's number of levels, after fixing the threshold that
 * routine will work with. An automatic threshold comes from a histogram of toned luma, parted by
 * OtsuThreshold. A separate histogram, of untoned luma, judges whether a picture looks like a
 * photograph.
 */
#include "quantise/quantise.h"

#include "quantise/forms.h"
#include "quantise/tone.h"

#include <algorithm>
#include <array>

namespace monoslate {

namespace {

Quantised quantise(
    const Placed& placed, Rect picture, const ToneOptions& tone, bool dithered, const FrameFormat& format)
{
    switch (LevelCount(format)) {
    case 4: return FourGreys(placed.luma, picture, tone, dithered);
    case 3: return ThreeColours(placed, picture, tone, dithered, format);
    default: return BlackAndWhite(placed.luma, picture, tone, dithered);
    }
}

} // namespace

Quantised Quantise(const Placed& placed, Rect picture, ToneOptions tone, bool dithered, const FrameFormat& format)
{
    // `tone` is this function's own copy, so the threshold found replaces the option for all that
    // follows and is reported in the result.
    if (tone.autoThreshold)
        tone.threshold = ThresholdOf(placed.luma, picture, tone);
    Quantised levels = quantise(placed, picture, tone, dithered, format);
    levels.threshold = tone.threshold;
    return levels;
}

bool LooksLikeAPhoto(const Picture& picture)
{
    std::array<std::uint32_t, 256> histogram{};
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint32_t* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            const auto channel = [&](int shift) { return static_cast<int>((row[x] >> shift) & 0xFF); };
            ++histogram[static_cast<std::size_t>(Luma(channel(16), channel(8), channel(0)))];
        }
    }
    const auto levels = std::count_if(histogram.begin(), histogram.end(), [](std::uint32_t n) { return n > 0; });
    std::uint64_t between = 0;
    for (std::size_t level = 32; level <= 223; ++level)
        between += histogram[level];
    // Compared by multiplying, which avoids a rounded quarter: of 10 pixels, 3 must lie between,
    // as 2 × 4 falls short.
    const auto pixels = static_cast<std::uint64_t>(picture.width()) * static_cast<std::uint64_t>(picture.height());
    return levels >= 64 && between * 4 >= pixels && pixels > 0;
}

int ThresholdOf(const LumaPlane& luma, Rect r, const ToneOptions& tone)
{
    std::array<std::uint32_t, 256> histogram{};
    for (int y = r.y; y < r.y + r.height; ++y) {
        const std::uint8_t* row = luma.row(y);
        for (int x = r.x; x < r.x + r.width; ++x)
            ++histogram[Toned(row[x], tone.brightness, tone.contrast)];
    }
    // An empty rectangle leaves the histogram empty and keeps the option's threshold. A rectangle
    // of one level yields 0, which the clamp then brings into range.
    const std::optional<int> t = OtsuThreshold(histogram);
    return t ? std::clamp(*t, kMinThreshold, kMaxThreshold) : tone.threshold;
}

} // namespace monoslate
