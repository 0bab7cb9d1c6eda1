/*
 * Works out tone per luma rather than per pixel: each table runs all 256 lumas through Toned, and
 * a pixel then costs one lookup.
 */
#include "quantise/grey_levels.h"

#include "quantise/tone.h"

#include <algorithm>

namespace monoslate {

std::array<std::uint16_t, 256> GreyLevelTable(const ToneOptions& s)
{
    std::array<std::uint16_t, 256> levelOf{};
    // A toned luma equal to the threshold lands on kNeutralThreshold, so raising the threshold
    // darkens and lowering it lightens. The sum can leave 0 to 255, hence the clamp before the
    // narrowing cast.
    const int shift = kNeutralThreshold - s.threshold;
    for (int l = 0; l < 256; ++l) {
        const int toned = Toned(static_cast<std::uint8_t>(l), s.brightness, s.contrast);
        levelOf[static_cast<std::size_t>(l)]
            = Light(static_cast<std::uint8_t>(std::clamp(toned + shift, 0, 255)), s.gamma);
    }
    return levelOf;
}

std::vector<std::uint16_t> GreyLevels(const LumaPlane& luma, Rect rect, const ToneOptions& s)
{
    const std::array<std::uint16_t, 256> levelOf = GreyLevelTable(s);
    // Holds the rectangle alone, so its first row is rect.y of the plane. The rectangle must lie
    // within the plane, and neither side may be negative.
    std::vector<std::uint16_t> levels(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const std::uint8_t* in = luma.row(y) + rect.x;
        std::uint16_t* out
            = levels.data() + static_cast<std::size_t>(y - rect.y) * static_cast<std::size_t>(rect.width);
        for (int x = 0; x < rect.width; ++x)
            out[x] = levelOf[in[x]];
    }
    return levels;
}

std::array<std::uint8_t, 256> ThresholdTable(const ToneOptions& s)
{
    std::array<std::uint8_t, 256> whiteOf{};
    for (int l = 0; l < 256; ++l)
        whiteOf[static_cast<std::size_t>(l)]
            = s.threshold < Toned(static_cast<std::uint8_t>(l), s.brightness, s.contrast) ? 1 : 0;
    return whiteOf;
}

} // namespace monoslate
