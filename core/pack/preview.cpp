/*
 * Turns pixel values into opaque 32-bit colours. PreviewOf asks PreviewColour once per possible
 * value, then only looks pixels up.
 */
#include "pack/pack.h"

#include <array>

namespace monoslate {

std::uint32_t PreviewColour(const FrameFormat& format, std::uint8_t value)
{
    // The accent is tested first, since any other non-zero value counts as white.
    if (format.colours != Colours::BlackWhite)
        return value == kAccentPixel ? kOpaqueBlack | AccentOf(format) : value != 0 ? kOpaqueWhite : kOpaqueBlack;
    // Multiplying repeats the grey in all three components: value 2 gives 0xAAAAAA, 3 gives white.
    if (format.depth == 2)
        return kOpaqueBlack | 0x00'55'55'55u * (value & 3u);
    return kOpaqueBlack | (0x00FFFFFFu * (value & 1u));
}

Picture PreviewOf(const FramePixels& pixels, const FrameFormat& format)
{
    std::array<std::uint32_t, 4> colour{};
    for (unsigned v = 0; v < colour.size(); ++v)
        colour[v] = PreviewColour(format, static_cast<std::uint8_t>(v));
    Picture picture(pixels.size);
    for (int y = 0; y < pixels.size.height; ++y) {
        const std::uint8_t* in = pixels.row(y);
        std::uint32_t* out = picture.row(y);
        // The mask keeps the index inside the four entries.
        for (int x = 0; x < pixels.size.width; ++x)
            out[x] = colour[in[x] & 3u];
    }
    return picture;
}

} // namespace monoslate
