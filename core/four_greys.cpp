/*
 * Builds the panel's four-grey picture: background first, then the placed rectangle by thresholds
 * or dithering, and inversion last, so that it covers the background too.
 */
#include "four_greys.h"

#include "grey_levels.h"
#include "placed_pixels.h"

#include <algorithm>

namespace monoslate {

FourLevels FourGreyLevels(Gamma gamma)
{
    return {Light(0, gamma), Light(85, gamma), Light(170, gamma), Light(255, gamma)};
}

FramePixels FourGreys(const LumaPlane& luma, Rect r, const ConversionSettings& s, const std::atomic<bool>* cancel)
{
    FramePixels greys = BackgroundPixels(luma, 3);
    if (r.width > 0 && r.height > 0) {
        if (s.dither == Dither::None) {
            // The grey depends on luma alone, so 256 entries serve every pixel.
            std::array<std::uint8_t, 256> greyOf{};
            for (int l = 0; l < 256; ++l) {
                const int toned = Toned(static_cast<std::uint8_t>(l), s.brightness, s.contrast);
                int grey = 0;
                // The grey is the number of thresholds passed. Threshold 128 gives 64, 128 and
                // 192, so a toned luma of 150 becomes 2; threshold 230 gives 166, 230 and 254,
                // which 255 still passes.
                for (const int step : {-kGreyThresholdSpread, 0, kGreyThresholdSpread})
                    grey += toned > std::clamp(s.threshold + step, 0, 254) ? 1 : 0;
                greyOf[static_cast<std::size_t>(l)] = static_cast<std::uint8_t>(grey);
            }
            MapRect(luma, r, greyOf, greys);
        } else {
            const std::vector<std::uint16_t> levels = GreyLevels(luma, r, s);
            std::vector<std::uint8_t> dithered(levels.size());
            // Passing the rectangle's position keeps ordered patterns aligned to the panel.
            DitherFourLevels(
                s.dither, s.serpentine, levels, r.width, r.height, r.x, r.y, FourGreyLevels(s.gamma), dithered, cancel);
            PutRect(dithered, r, greys);
        }
    }
    if (s.invert) {
        for (std::uint8_t& v : greys.values)
            v = static_cast<std::uint8_t>(3 - v);
    }
    return greys;
}

} // namespace monoslate
