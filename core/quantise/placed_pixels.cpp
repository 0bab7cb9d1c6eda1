/*
 * Gives every pixel of the panel a first value from the luma, then lets a table overwrite those in
 * the placed rectangle.
 */
#include "quantise/placed_pixels.h"

#include <algorithm>

namespace monoslate {

FramePixels BackgroundPixels(const LumaPlane& luma, std::uint8_t white)
{
    FramePixels pixels(luma.size, 0);
    std::transform(luma.values.begin(), luma.values.end(), pixels.values.begin(),
        [white](std::uint8_t l) { return l == 255 ? white : std::uint8_t{0}; });
    return pixels;
}

// The rectangle is not clipped, so it must lie within both planes; an empty one writes nothing.
void MapRect(const LumaPlane& luma, Rect rect, const std::array<std::uint8_t, 256>& valueOf, FramePixels& pixels)
{
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const std::uint8_t* in = luma.row(y) + rect.x;
        std::uint8_t* out = pixels.row(y) + rect.x;
        for (int x = 0; x < rect.width; ++x)
            out[x] = valueOf[in[x]];
    }
}

} // namespace monoslate
