/*
 * Lays a picture in colour over a plain background and derives from the result the chromaticity of
 * each pixel. The source is turned first, then scaled to the placed size, then blended into the
 * part of the panel it covers. Chromaticity is worked out afterwards from the finished opaque
 * pixels, background included.
 */
#include "placed_colour.h"

#include "oklab.h"
#include "resample.h"

#include <algorithm>

namespace monoslate {

Picture PlaceColour(const SourcePicture& source, const Turn& turn, const Placement& placement, Background background)
{
    Picture colour(placement.panel, background == Background::White ? kOpaqueWhite : kOpaqueBlack);
    // With nothing to lay, the panel is background alone.
    if (placement.width <= 0 || placement.height <= 0 || source.isNull())
        return colour;
    // Without a turn this stays empty and the source's own pixels are scaled, which saves a copy.
    const Picture turned = turn.isNone() ? Picture() : Turned(*source.pixels, turn);
    const Picture scaled = Resample(turn.isNone() ? *source.pixels : turned, {placement.width, placement.height});
    const Rect visible = placement.visibleRect();
    const std::uint32_t white = background == Background::White ? 1 : 0;
    for (int y = visible.y; y < visible.y + visible.height; ++y) {
        // Panel coordinates less the placement's corner give coordinates in the scaled picture.
        const std::uint32_t* in = scaled.row(y - placement.y0);
        std::uint32_t* out = colour.row(y);
        for (int x = visible.x; x < visible.x + visible.width; ++x) {
            const std::uint32_t p = in[x - placement.x0];
            // What the background adds: a channel of 64 at alpha 128 becomes 64 + 127 = 191 over
            // white and stays 64 over black.
            const std::uint32_t under = white * (255 - (p >> 24));
            const std::uint32_t r = std::min<std::uint32_t>(((p >> 16) & 0xFF) + under, 255);
            const std::uint32_t g = std::min<std::uint32_t>(((p >> 8) & 0xFF) + under, 255);
            const std::uint32_t b = std::min<std::uint32_t>((p & 0xFF) + under, 255);
            out[x] = kOpaqueBlack | r << 16 | g << 8 | b;
        }
    }
    return colour;
}

ChromaPlane ChromaOf(const Picture& colour)
{
    const auto count = static_cast<std::size_t>(colour.width()) * static_cast<std::size_t>(colour.height());
    ChromaPlane chroma{colour.size(), std::vector<std::int16_t>(count), std::vector<std::int16_t>(count)};
    const std::uint32_t* in = colour.data();
    std::uint32_t last = 0;
    Oklab lab;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t rgb = in[i] & 0xFFFFFFu;
        if (i == 0 || rgb != last) {
            lab = OklabOf(rgb);
            last = rgb;
        }
        // Black has no lightness to divide by and keeps its zeros. Otherwise L = 100 and a = 300
        // would give 12288, which the clamp brings to 8192; the limits also keep the value within
        // sixteen bits.
        if (lab.L > 0) {
            chroma.a[i] = static_cast<std::int16_t>(std::clamp(lab.a * 4096 / lab.L, -8192, 8192));
            chroma.b[i] = static_cast<std::int16_t>(std::clamp(lab.b * 4096 / lab.L, -8192, 8192));
        }
    }
    return chroma;
}

} // namespace monoslate
