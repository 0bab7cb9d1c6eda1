#include "black_and_white.h"

#include "dither.h"
#include "grey_levels.h"

#include <algorithm>

namespace monoslate {

FramePixels BlackAndWhite(const LumaPlane& luma, Rect r, const ConversionSettings& s, const std::atomic<bool>* cancel)
{
    FramePixels white(luma.size, 0);
    // The background: 0 or 255, kept by every threshold.
    std::transform(luma.values.begin(), luma.values.end(), white.values.begin(),
        [](std::uint8_t l) { return static_cast<std::uint8_t>(l == 255 ? 1 : 0); });
    if (r.width > 0 && r.height > 0) {
        if (s.dither == Dither::None) {
            const std::array<std::uint8_t, 256> whiteOf = ThresholdTable(s);
            for (int y = r.y; y < r.y + r.height; ++y) {
                const std::uint8_t* in = luma.row(y) + r.x;
                std::uint8_t* out = white.row(y) + r.x;
                for (int x = 0; x < r.width; ++x)
                    out[x] = whiteOf[in[x]];
            }
        } else {
            const std::vector<std::uint16_t> levels = GreyLevels(luma, r, s);
            std::vector<std::uint8_t> dithered(levels.size());
            DitherLevels(s.dither, s.serpentine, levels, r.width, r.height, r.x, r.y, dithered, cancel);
            for (int y = r.y; y < r.y + r.height; ++y)
                std::copy_n(dithered.data() + static_cast<std::size_t>(y - r.y) * static_cast<std::size_t>(r.width),
                    r.width, white.row(y) + r.x);
        }
    }
    if (s.invert) {
        for (std::uint8_t& v : white.values)
            v ^= 1;
    }
    return white;
}

} // namespace monoslate
