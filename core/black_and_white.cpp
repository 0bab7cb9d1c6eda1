/*
 * Decides black or white for a whole panel by laying the background down first, writing the
 * picture's rectangle over it and inverting last, so that inversion reaches the background too.
 */
#include "black_and_white.h"

#include "dither.h"
#include "grey_levels.h"
#include "placed_pixels.h"

#include <algorithm>

namespace monoslate {

FramePixels BlackAndWhite(const LumaPlane& luma, Rect r, const ConversionSettings& s, const std::atomic<bool>* cancel)
{
    FramePixels white = BackgroundPixels(luma, 1);
    if (r.width > 0 && r.height > 0) {
        if (s.dither == Dither::None) {
            MapRect(luma, r, ThresholdTable(s), white);
        } else {
            const std::vector<std::uint16_t> levels = GreyLevels(luma, r, s);
            std::vector<std::uint8_t> dithered(levels.size());
            // The rectangle's corner goes along so that an ordered map stays aligned to the panel,
            // wherever the picture stands.
            DitherLevels(s.dither, s.serpentine, levels, r.width, r.height, r.x, r.y, dithered, cancel);
            PutRect(dithered, r, white);
        }
    }
    if (s.invert) {
        for (std::uint8_t& v : white.values)
            v ^= 1;
    }
    return white;
}

} // namespace monoslate
