/*
 * Turns placed luma into frame pixels in two layers: a background for the whole panel, then a
 * rectangle written over it, either looked up from the luma or copied from values prepared
 * elsewhere.
 */
#include "placed_pixels.h"

#include <algorithm>

namespace monoslate {

FramePixels BackgroundPixels(const LumaPlane& luma, std::uint8_t white)
{
    FramePixels pixels(luma.size, 0);
    std::transform(luma.values.begin(), luma.values.end(), pixels.values.begin(),
        [white](std::uint8_t l) { return l == 255 ? white : std::uint8_t{0}; });
    return pixels;
}

void MapRect(const LumaPlane& luma, Rect rect, const std::array<std::uint8_t, 256>& valueOf, FramePixels& pixels)
{
    // Nothing is clipped here, so the rectangle must lie within both planes; a height or width of
    // zero writes nothing.
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const std::uint8_t* in = luma.row(y) + rect.x;
        std::uint8_t* out = pixels.row(y) + rect.x;
        for (int x = 0; x < rect.width; ++x)
            out[x] = valueOf[in[x]];
    }
}

void PutRect(std::span<const std::uint8_t> values, Rect rect, FramePixels& pixels)
{
    // The values are packed at the rectangle's own width, while the frame advances by its full
    // row.
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        std::copy_n(values.data() + static_cast<std::size_t>(y - rect.y) * static_cast<std::size_t>(rect.width),
            rect.width, pixels.row(y) + rect.x);
}

} // namespace monoslate
