/*
 * Dithers only the rectangle that quantising left undecided, in a buffer of its own, then copies
 * the result into the frame. The level count picks the ditherer. Inversion comes last and covers
 * the whole frame, so pixels decided earlier are swapped too.
 */
#include "dither/dither.h"

#include "values/frame_format.h"

#include <algorithm>
#include <vector>

namespace monoslate {

FramePixels Dithered(Quantised q, const DitherOptions& options, const std::atomic<bool>* cancel)
{
    FramePixels pixels = std::move(q.pixels);
    const Rect r = q.rect;
    if (r.width > 0 && r.height > 0) {
        // Starts zeroed and is copied back whole, so any pixel the ditherer leaves unwritten lands
        // as 0.
        std::vector<std::uint8_t> values(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height));
        switch (q.levelCount) {
        case 3:
            DitherInks(options.dither, options.serpentine, q.colours, r.width, r.height, r.x, r.y, q.inks, values);
            break;
        case 4:
            DitherFourLevels(
                options.dither, options.serpentine, q.levels, r.width, r.height, r.x, r.y, q.outputs, values, cancel);
            break;
        default:
            DitherLevels(options.dither, options.serpentine, q.levels, r.width, r.height, r.x, r.y, values, cancel);
            break;
        }
        // The buffer is packed to the rectangle's width: with r.y = 10 and width 5, frame row 12
        // reads from offset 10.
        for (int y = r.y; y < r.y + r.height; ++y)
            std::copy_n(values.data() + static_cast<std::size_t>(y - r.y) * static_cast<std::size_t>(r.width), r.width,
                pixels.row(y) + r.x);
    }
    if (!options.invert)
        return pixels;
    auto swapEach = [&pixels](auto swapped) {
        for (std::uint8_t& v : pixels.values)
            v = swapped(v);
    };
    switch (q.levelCount) {
    // The accent is kept out of the XOR, which would turn 2 into 3, not an ink.
    case 3: swapEach([](std::uint8_t v) { return v == kAccentPixel ? v : static_cast<std::uint8_t>(v ^ 1); }); break;
    case 4: swapEach([](std::uint8_t v) { return static_cast<std::uint8_t>(3 - v); }); break;
    default: swapEach([](std::uint8_t v) { return static_cast<std::uint8_t>(v ^ 1); }); break;
    }
    return pixels;
}

} // namespace monoslate
