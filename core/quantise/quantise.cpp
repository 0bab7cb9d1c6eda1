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
    if (tone.autoThreshold)
        tone.threshold = ThresholdOf(placed.luma, picture, tone);
    Quantised levels = quantise(placed, picture, tone, dithered, format);
    levels.threshold = tone.threshold;
    return levels;
}

int ThresholdOf(const LumaPlane& luma, Rect r, const ToneOptions& tone)
{
    std::array<std::uint32_t, 256> histogram{};
    for (int y = r.y; y < r.y + r.height; ++y) {
        const std::uint8_t* row = luma.row(y);
        for (int x = r.x; x < r.x + r.width; ++x)
            ++histogram[Toned(row[x], tone.brightness, tone.contrast)];
    }
    const std::optional<int> t = OtsuThreshold(histogram);
    return t ? std::clamp(*t, kMinThreshold, kMaxThreshold) : tone.threshold;
}

} // namespace monoslate
