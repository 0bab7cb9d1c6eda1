/*
 * Builds the colour form of a placed picture and reduces it to chromaticity. PlaceColour starts
 * from an opaque background, and the shared template overwrites only the pixels the picture
 * covers.
 */
#include "place/oklab.h"
#include "place/placed_over_background.h"
#include "place/placing.h"

#include <algorithm>

namespace monoslate {

Picture PlaceColour(const SourcePicture& source, const PlaceOptions& options, const Placement& placement)
{
    Picture colour(placement.panel, options.background == Background::White ? kOpaqueWhite : kOpaqueBlack);
    std::uint32_t* out = colour.data();
    PlaceOverBackground(
        source, options, placement, [out](std::size_t i, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
            out[i] = kOpaqueBlack | r << 16 | g << 8 | b;
        });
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
        // The alpha byte is dropped, so that runs are compared by colour alone; a run of equal
        // pixels is converted once.
        const std::uint32_t rgb = in[i] & 0xFFFFFFu;
        if (i == 0 || rgb != last) {
            lab = OklabOf(rgb);
            last = rgb;
        }
        // At L = 0 the division is skipped and the zeros from construction stay. With L = 2000 and
        // a = 500 the result is 500 × 4096 / 2000 = 1024.
        if (lab.L > 0) {
            chroma.a[i] = static_cast<std::int16_t>(std::clamp(lab.a * 4096 / lab.L, -8192, 8192));
            chroma.b[i] = static_cast<std::int16_t>(std::clamp(lab.b * 4096 / lab.L, -8192, 8192));
        }
    }
    return chroma;
}

} // namespace monoslate
