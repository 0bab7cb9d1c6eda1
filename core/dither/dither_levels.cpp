/*
 * Turns a rectangle of grey levels into two or four output values per pixel. Ordered modes compare
 * each level with a threshold map repeated over the plane; error diffusion modes spread each
 * pixel's rounding error over pixels not yet visited, with the quantiser as a template parameter
 * so that both output counts run the same loops. Direct binary search diffuses with kDbsStart
 * first, then hands that result on for refinement. The threshold maps are built on first use and
 * shared by later calls.
 */
#include "dither/dither.h"

#include "dither/blue_noise_map.h"
#include "dither/dither_dbs.h"
#include "dither/dither_kernels.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace monoslate {

namespace {

// Black or white: white from half of white up.
struct TwoLevels {
    struct Choice {
        int value; // what the pixel becomes
        int level; // its level
    };
    Choice operator()(int level) const
    {
        const int isWhite = 2 * level >= kLevelWhite ? 1 : 0;
        // Negating 1 sets every bit, so the mask keeps kLevelWhite; negating 0 leaves level 0.
        return {isWhite, kLevelWhite & -isWhite};
    }
};

// The nearest of four levels, the upper one on a tie.
struct NearestOfFour {
    // Must ascend, since the choice counts the midpoints a level has reached.
    FourLevels outputs;
    TwoLevels::Choice operator()(int level) const
    {
        // With outputs 0, 100, 300 and 4080, level 200 reaches the midpoints 50 and 200 but not
        // 2190, so k is 2 and the level 300.
        int k = 0;
        for (int i = 0; i < 3; ++i)
            k += 2 * level >= outputs[static_cast<std::size_t>(i)] + outputs[static_cast<std::size_t>(i) + 1] ? 1 : 0;
        return {k, outputs[static_cast<std::size_t>(k)]};
    }
};

// Shares for the pixel's own row travel in the two carries, those for later rows go into `below`;
// `errors` is only read here, so the caller must clear it before the row is reused.
template <const auto& K, int Step, typename Quantise>
void diffuseRow(const std::uint16_t* levels, std::uint8_t* out, const int* errors, int* const below[2], int width,
    const Quantise& quantise)
{
    int carry1 = 0; // for the next pixel
    int carry2 = 0; // for the one after
    for (int i = 0; i < width; ++i) {
        const int x = Step > 0 ? i : width - 1 - i;
        // Not clamped: the value may leave 0 to kLevelWhite, and the excess passes on as error
        // instead of being lost.
        const int value = levels[x] + errors[x] + carry1;
        const TwoLevels::Choice c = quantise(value);
        out[x] = static_cast<std::uint8_t>(c.value);
        const int e = value - c.level;
        // The carries move up one pixel before the taps add to them; the other way round, this
        // pixel's shares would land one pixel too early.
        carry1 = carry2;
        carry2 = 0;
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            (
                [&] {
                    constexpr Tap t = K.taps[I];
                    // Floyd-Steinberg splits an error of 100 into 43, 18, 31 and 6; the remaining
                    // 2 are dropped. An error of -100 gives the same shares negated, so rounding
                    // favours neither direction.
                    const int share = e * t.weight / K.divisor; // towards zero
                    if constexpr (t.dy == 0) {
                        if constexpr (t.dx == 1)
                            carry1 += share;
                        else
                            carry2 += share;
                    } else {
                        // Step mirrors the tap on right-to-left rows. The column can run from -2
                        // to width + 1, which the margins absorb.
                        below[t.dy - 1][x + t.dx * Step] += share;
                    }
                }(),
                ...);
        }
        (std::make_index_sequence<K.taps.size()>{});
    }
}

template <const auto& K, typename Quantise = TwoLevels>
void diffuse(bool serpentine, std::span<const std::uint16_t> levels, int width, int height, std::span<std::uint8_t> out,
    const Quantise& quantise = {})
{
    // Three error rows in turn: this one's, and the two below it.
    const auto stride = static_cast<std::size_t>(width + 2 * kMargin);
    // Each row pointer skips its left margin, so column 0 is the rectangle's first pixel and
    // negative columns stay inside the store.
    std::vector<int> store(3 * stride, 0);
    int* rows[3] = {store.data() + kMargin, store.data() + stride + kMargin, store.data() + 2 * stride + kMargin};
    for (int y = 0; y < height; ++y) {
        const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        int* const below[2] = {rows[1], rows[2]};
        // Rows count from the rectangle's top, so the first one runs left to right wherever the
        // rectangle lies.
        if (serpentine && y % 2 == 1)
            diffuseRow<K, -1>(levels.data() + offset, out.data() + offset, rows[0], below, width, quantise);
        else
            diffuseRow<K, 1>(levels.data() + offset, out.data() + offset, rows[0], below, width, quantise);
        // The used row, margins included, must be zero before the rotation makes it the farthest
        // row below; old error would otherwise be added again two rows later.
        std::fill(rows[0] - kMargin, rows[0] - kMargin + stride, 0);
        std::rotate(rows, rows + 1, rows + 3);
    }
}

// Returns false and leaves `out` untouched when the mode has no kernel.
template <typename Quantise>
bool diffuseBy(Dither dither, bool serpentine, std::span<const std::uint16_t> levels, int width, int height,
    std::span<std::uint8_t> out, const Quantise& quantise)
{
    return VisitKernel(
        dither, [&]<const auto & K>() { diffuse<K>(serpentine, levels, width, height, out, quantise); });
}

// The Bayer matrix of side n (a power of two), ranks 0 to n² − 1.
std::vector<int> bayer(int n)
{
    std::vector<int> m{0};
    // Each pass doubles the side: every quarter is a copy of the smaller matrix times 4 plus its
    // own offset, so consecutive ranks fall in different quarters. From {0} the first pass gives
    // 0, 2 over 3, 1.
    for (int side = 1; side < n; side *= 2) {
        std::vector<int> next(static_cast<std::size_t>(4 * side * side));
        const int quarters[4] = {0, 2, 3, 1}; // top left, top right, bottom left, bottom right
        for (int q = 0; q < 4; ++q) {
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    const int nx = x + (q % 2) * side;
                    const int ny = y + (q / 2) * side;
                    next[static_cast<std::size_t>(ny * 2 * side + nx)]
                        = 4 * m[static_cast<std::size_t>(y * side + x)] + quarters[q];
                }
            }
        }
        m = std::move(next);
    }
    return m;
}

ThresholdMap thresholdMap(std::span<const int> ranks, int side)
{
    ThresholdMap map{side, std::vector<std::uint16_t>(ranks.size())};
    const int cells = side * side;
    // The odd numerator puts each threshold in the middle of its rank's step: side 2 gives 510,
    // 1530, 2550 and 3570. All stay below kLevelWhite, so level 0 never passes one and full white
    // passes them all.
    for (std::size_t i = 0; i < ranks.size(); ++i)
        map.thresholds[i] = static_cast<std::uint16_t>((2 * ranks[i] + 1) * kLevelWhite / (2 * cells));
    return map;
}

void ordered(const ThresholdMap& map, std::span<const std::uint16_t> levels, int width, int height, int originX,
    int originY, std::span<std::uint8_t> white)
{
    // Works as a modulo because the side is a power of two. Adding the origin ties the pattern to
    // the plane, not to the rectangle's corner.
    const int mask = map.side - 1;
    for (int y = 0; y < height; ++y) {
        const std::uint16_t* row = map.thresholds.data() + ((y + originY) & mask) * map.side;
        const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const std::uint16_t* in = levels.data() + offset;
        std::uint8_t* out = white.data() + offset;
        for (int x = 0; x < width; ++x)
            out[x] = in[x] > row[(x + originX) & mask] ? 1 : 0;
    }
}

// Four levels by an ordered map: a level between outputs k and k + 1
// becomes k + 1 where its share of the way from one to the other is above
// the map's threshold, as a share of white.
void orderedFour(const ThresholdMap& map, std::span<const std::uint16_t> levels, int width, int height, int originX,
    int originY, const FourLevels& outputs, std::span<std::uint8_t> out)
{
    // By level: the output below it and its share of the step up, in
    // 4080ths of the step.
    std::vector<std::uint8_t> below(kLevelWhite + 1);
    // Tabulated once per level so that the pixel loop needs no division. Between outputs 1000 and
    // 3000, level 1500 has share 1020, which passes one of Bayer2's four thresholds: a quarter of
    // the dots take the upper output.
    std::vector<std::uint16_t> share(kLevelWhite + 1);
    for (int level = 0; level <= kLevelWhite; ++level) {
        int k = 0;
        // Stops at 2 so that k + 1 stays a valid output; a level at the top output then has a full
        // share and becomes 3.
        while (k < 2 && level >= outputs[static_cast<std::size_t>(k) + 1])
            ++k;
        // Two equal outputs leave no step to divide by; the share is then 0 and the lower output
        // stands.
        const int low = outputs[static_cast<std::size_t>(k)], high = outputs[static_cast<std::size_t>(k) + 1];
        below[static_cast<std::size_t>(level)] = static_cast<std::uint8_t>(k);
        share[static_cast<std::size_t>(level)] = static_cast<std::uint16_t>(
            high > low ? std::clamp((level - low) * kLevelWhite / (high - low), 0, kLevelWhite) : 0);
    }
    const int mask = map.side - 1;
    for (int y = 0; y < height; ++y) {
        const std::uint16_t* row = map.thresholds.data() + ((y + originY) & mask) * map.side;
        const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const std::uint16_t* in = levels.data() + offset;
        std::uint8_t* o = out.data() + offset;
        for (int x = 0; x < width; ++x) {
            // Keeps the index inside the tables when an input level exceeds white.
            const auto level = static_cast<std::size_t>(std::min<int>(in[x], kLevelWhite));
            o[x] = static_cast<std::uint8_t>(below[level] + (share[level] > row[(x + originX) & mask] ? 1 : 0));
        }
    }
}

} // namespace

// The first call builds all four maps, and the references stay valid until the program ends. Any
// mode other than the three Bayer ones gets blue noise, so callers test IsOrdered first.
const ThresholdMap& ThresholdMapOf(Dither dither)
{
    static const ThresholdMap bayer2 = thresholdMap(bayer(2), 2);
    static const ThresholdMap bayer4 = thresholdMap(bayer(4), 4);
    static const ThresholdMap bayer8 = thresholdMap(bayer(8), 8);
    static const ThresholdMap blueNoise
        = thresholdMap(std::vector<int>(kBlueNoiseRanks.begin(), kBlueNoiseRanks.end()), kBlueNoiseSide);
    switch (dither) {
    case Dither::Bayer2: return bayer2;
    case Dither::Bayer4: return bayer4;
    case Dither::Bayer8: return bayer8;
    default: return blueNoise;
    }
}

// `serpentine` matters only to diffusion, the origin only to ordered maps, and `cancel` only to
// the refinement after it.
void DitherLevels(Dither dither, bool serpentine, std::span<const std::uint16_t> levels, int width, int height,
    int originX, int originY, std::span<std::uint8_t> white, const std::atomic<bool>* cancel)
{
    if (width <= 0 || height <= 0)
        return;
    if (IsOrdered(dither)) {
        ordered(ThresholdMapOf(dither), levels, width, height, originX, originY, white);
        return;
    }
    const bool search = dither == Dither::DirectBinarySearch;
    diffuseBy(search ? kDbsStart : dither, serpentine, levels, width, height, white, TwoLevels{});
    if (search)
        RefineByBinarySearch(levels, width, height, white, cancel);
}

void DitherFourLevels(Dither dither, bool serpentine, std::span<const std::uint16_t> levels, int width, int height,
    int originX, int originY, const FourLevels& outputs, std::span<std::uint8_t> values,
    const std::atomic<bool>* cancel)
{
    if (width <= 0 || height <= 0)
        return;
    if (IsOrdered(dither)) {
        orderedFour(ThresholdMapOf(dither), levels, width, height, originX, originY, outputs, values);
        return;
    }
    // The refinement needs a complete starting picture in `values`, so diffusion must run first.
    const bool search = dither == Dither::DirectBinarySearch;
    diffuseBy(search ? kDbsStart : dither, serpentine, levels, width, height, values, NearestOfFour{outputs});
    if (search)
        RefineFourLevels(levels, width, height, outputs, values, cancel);
}

} // namespace monoslate
