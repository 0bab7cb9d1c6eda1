/*
 * Packs a rectangle of a picture into one continuous stream of bits, black as 1.
 */
#include "partial_image.h"

namespace monoslate {

PartialImage PackPartialImage(const Picture& blackAndWhite, Rect rect)
{
    PartialImage partial;
    partial.width = rect.width;
    partial.height = rect.height;
    const std::int64_t pixels = std::int64_t(rect.width) * rect.height;
    partial.bytes.reserve(static_cast<std::size_t>(pixels / 8));

    // These live outside the row loop so that a byte can span two rows. A 10 × 3 rectangle has 30
    // pixels: three bytes are pushed and the last six bits stay here, unused.
    std::uint8_t byte = 0;
    int filled = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const std::uint32_t* line = blackAndWhite.row(y);
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            const bool black = ((line[x] >> 16) & 0xFF) != 255;
            byte = static_cast<std::uint8_t>((byte << 1) | (black ? 1 : 0));
            if (++filled == 8) {
                partial.bytes.push_back(byte);
                byte = 0;
                filled = 0;
            }
        }
    }
    return partial;
}

} // namespace monoslate
