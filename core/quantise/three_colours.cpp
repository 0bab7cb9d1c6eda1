#include "quantise/forms.h"

#include "quantise/grey_levels.h"
#include "quantise/placed_pixels.h"
#include "quantise/quantise.h"
#include "quantise/tone.h"

#include <algorithm>
#include <array>
#include <vector>

namespace monoslate {

namespace {

// The accent's hue, a unit vector in Oklab's a and b in 4096ths, and its
// chromaticity's length along it.
struct Hue {
    int a = 0, b = 0;
    int purity = 0; // the accent's chroma over its L, in 4096ths
};

Hue hueOf(std::uint32_t accent)
{
    const Oklab lab = OklabOf(accent);
    const std::int64_t length = SquareRoot(std::int64_t{lab.a} * lab.a + std::int64_t{lab.b} * lab.b);
    if (length == 0 || lab.L == 0)
        return {};
    return {static_cast<int>(lab.a * 4096 / length), static_cast<int>(lab.b * 4096 / length),
        static_cast<int>(std::min<std::int64_t>(length * 4096 / lab.L, 8192))};
}

// A threshold's light of a toned luma: half of white lies between the
// threshold and the level above it.
int thresholdLight(int toned, int threshold)
{
    return std::clamp((toned - threshold) * 16 + kLevelWhite / 2 - 8, 0, kLevelWhite);
}

// A colour's chroma along the accent's hue counts only beyond this share of
// the accent's own (1/kCoring): the faint tints of greys (a warm wall, a
// concrete floor) stay black and white dots instead of taking scattered
// accent dots. A sixteenth costs the colour photos of the quality table
// about 1 % of their mean colour difference.
constexpr int kCoring = 16;

} // namespace

Inks InksOf(const ToneOptions& tone, bool dithered, const FrameFormat& format)
{
    const std::uint32_t accent = AccentOf(format);
    const auto luma
        = static_cast<std::uint8_t>(Luma(int(accent >> 16 & 0xFF), int(accent >> 8 & 0xFF), int(accent & 0xFF)));
    const int light = dithered ? Light(luma, tone.gamma) : luma * 16;
    Inks inks;
    inks.accent = {light, hueOf(accent).purity * light / 4096};
    // Chroma weighs so that the accent lies at least half of white from
    // every grey: no grey is nearer the accent than black or white.
    if (inks.accent.chroma > 0)
        inks.chromaWeight
            = std::max(inks.chromaWeight, (4 * (kLevelWhite / 2) + inks.accent.chroma - 1) / inks.accent.chroma);
    return inks;
}

Quantised ThreeColours(const Placed& placed, Rect r, const ToneOptions& tone, bool dithered, const FrameFormat& format)
{
    const LumaPlane& luma = placed.luma;
    const ChromaPlane& chroma = placed.chroma;
    Quantised q;
    q.levelCount = 3;
    q.pixels = BackgroundPixels(luma, 1);
    if (r.width <= 0 || r.height <= 0)
        return q;
    const Hue hue = hueOf(AccentOf(format));
    // Each luma's light, as a threshold measures it or as dithering does.
    std::array<std::uint16_t, 256> lightOf{};
    if (!dithered) {
        for (int l = 0; l < 256; ++l)
            lightOf[static_cast<std::size_t>(l)] = static_cast<std::uint16_t>(
                thresholdLight(Toned(static_cast<std::uint8_t>(l), tone.brightness, tone.contrast), tone.threshold));
    } else {
        lightOf = GreyLevelTable(tone);
    }
    std::vector<InkPoint> points(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height));
    const int cored = hue.purity / kCoring;
    for (int y = r.y; y < r.y + r.height; ++y) {
        const std::size_t from
            = static_cast<std::size_t>(y) * static_cast<std::size_t>(luma.size.width) + static_cast<std::size_t>(r.x);
        const std::uint8_t* l = luma.values.data() + from;
        const auto* a = chroma.a.data() + from;
        const auto* b = chroma.b.data() + from;
        InkPoint* point = points.data() + static_cast<std::size_t>(y - r.y) * static_cast<std::size_t>(r.width);
        for (int x = 0; x < r.width; ++x) {
            const int light = lightOf[l[x]];
            const int along = std::max(0, ((a[x] * hue.a + b[x] * hue.b) >> 12) - cored);
            // Both are at least 0: the shift is the division.
            point[x] = {light, (along * light) >> 12};
        }
    }
    q.rect = r;
    q.colours = std::move(points);
    q.inks = InksOf(tone, dithered, format);
    return q;
}

} // namespace monoslate
