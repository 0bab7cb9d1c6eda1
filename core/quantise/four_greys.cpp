/*
 * Turns the placed luma into greys 0 to 3, either at once by counting the thresholds each level
 * passes, or as grey levels together with the four output levels dithering chooses between.
 */
#include "quantise/forms.h"

#include "quantise/grey_levels.h"
#include "quantise/placed_pixels.h"
#include "quantise/quantise.h"
#include "quantise/tone.h"

#include <algorithm>

namespace monoslate {

FourLevels FourGreyLevels(Gamma gamma)
{
    return {Light(0, gamma), Light(85, gamma), Light(170, gamma), Light(255, gamma)};
}

Quantised FourGreys(const LumaPlane& luma, Rect r, const ToneOptions& tone, bool dithered)
{
    Quantised q;
    q.levelCount = 4;
    q.pixels = BackgroundPixels(luma, 3);
    if (r.width <= 0 || r.height <= 0)
        return q;
    if (!dithered) {
        std::array<std::uint8_t, 256> greyOf{};
        for (int l = 0; l < 256; ++l) {
            const int toned = Toned(static_cast<std::uint8_t>(l), tone.brightness, tone.contrast);
            int grey = 0;
            // With a threshold of 128 the steps are 64, 128 and 192, so a toned level of 150
            // passes two and becomes grey 2. The clamp to 254 lets 255 pass all three even at a
            // high threshold.
            for (const int step : {-kGreyThresholdSpread, 0, kGreyThresholdSpread})
                grey += toned > std::clamp(tone.threshold + step, 0, 254) ? 1 : 0;
            greyOf[static_cast<std::size_t>(l)] = static_cast<std::uint8_t>(grey);
        }
        MapRect(luma, r, greyOf, q.pixels);
        return q;
    }
    q.rect = r;
    q.levels = GreyLevels(luma, r, tone);
    q.outputs = FourGreyLevels(tone.gamma);
    return q;
}

} // namespace monoslate
