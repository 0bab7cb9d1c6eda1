/*
 * Turns a rectangle of grey levels into one byte a pixel, 1 for white. DitherLevels is the way in
 * and picks the method: a plain threshold, error diffusion, an ordered map, or a binary search
 * that first runs another mode and then refines its output in place. Diffusion depends on the
 * order of pixels, since each decision needs the errors left by earlier ones, while an ordered map
 * decides each pixel alone. The threshold maps are the only state kept between calls; they are
 * built once and then only read.
 */
#include "dither.h"

#include "blue_noise_map.h"
#include "dither_dbs.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace monoslate {

namespace {

// One share of a pixel's error: `dx` counts along the direction of travel, `dy` counts rows down,
// and `weight` is taken over the kernel's divisor.
struct Tap {
    int dx, dy, weight;
};

template <std::size_t N>
struct Kernel {
    int divisor;
    std::array<Tap, N> taps;
};

// The error diffusion kernels, rightwards (a right-to-left row mirrors them).
// Taps on the pixel's own row come first.
constexpr Kernel<4> kFloydSteinberg{16, {{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}}};
// These weights sum to 6 of 8, so a quarter of each error is dropped; the other kernels' weights
// sum to their divisor and pass on the whole error, rounding aside.
constexpr Kernel<6> kAtkinson{8, {{{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}}};
constexpr Kernel<12> kJarvisJudiceNinke{48,
    {{{1, 0, 7}, {2, 0, 5}, {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3}, {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5},
        {1, 2, 3}, {2, 2, 1}}}};
constexpr Kernel<12> kStucki{42,
    {{{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}, {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4},
        {1, 2, 2}, {2, 2, 1}}}};
constexpr Kernel<7> kBurkes{32, {{{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}}};
constexpr Kernel<10> kSierra{32,
    {{{1, 0, 5}, {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2}, {-1, 2, 2}, {0, 2, 3},
        {1, 2, 2}}}};
constexpr Kernel<3> kSierraLite{4, {{{1, 0, 2}, {-1, 1, 1}, {0, 1, 1}}}};

// Columns of room on each side of the error rows: a tap that falls outside
// the rectangle lands there and is never read.
constexpr int kMargin = 2;

// Decides one row and spreads its errors. Shares for the same row travel in two carries, so
// `errors` is only read; shares for later rows are added into `below`. The kernel and direction
// are template arguments, so each tap's branch is chosen at compile time.
template <const auto& K, int Step>
void diffuseRow(const std::uint16_t* levels, std::uint8_t* white, const int* errors, int* const below[2], int width)
{
    int carry1 = 0; // for the next pixel
    int carry2 = 0; // for the one after
    for (int i = 0; i < width; ++i) {
        const int x = Step > 0 ? i : width - 1 - i;
        const int value = levels[x] + errors[x] + carry1;
        const int isWhite = 2 * value >= kLevelWhite ? 1 : 0;
        white[x] = static_cast<std::uint8_t>(isWhite);
        // Minus one has every bit set, so the mask keeps all of white for a white pixel and
        // nothing for a black one. A value of 2500 turns white and leaves 2500 − 4080 = −1580, of
        // which a 7/16 tap passes on −691.
        const int e = value - (kLevelWhite & -isWhite);
        // The carries must move up before the taps add to them: what was meant for two pixels on
        // is now meant for the next.
        carry1 = carry2;
        carry2 = 0;
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            (
                [&] {
                    constexpr Tap t = K.taps[I];
                    const int share = e * t.weight / K.divisor; // towards zero
                    if constexpr (t.dy == 0) {
                        if constexpr (t.dx == 1)
                            carry1 += share;
                        else
                            carry2 += share;
                    } else {
                        // Multiplying by Step mirrors the kernel on a right-to-left row, so that a
                        // tap ahead of the pixel stays ahead of it.
                        below[t.dy - 1][x + t.dx * Step] += share;
                    }
                }(),
                ...);
        }
        (std::make_index_sequence<K.taps.size()>{});
    }
}

template <const auto& K>
void diffuse(
    bool serpentine, std::span<const std::uint16_t> levels, int width, int height, std::span<std::uint8_t> white)
{
    // Three error rows in turn: this one's, and the two below it.
    const auto stride = static_cast<std::size_t>(width + 2 * kMargin);
    std::vector<int> store(3 * stride, 0);
    int* rows[3] = {store.data() + kMargin, store.data() + stride + kMargin, store.data() + 2 * stride + kMargin};
    for (int y = 0; y < height; ++y) {
        const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        int* const below[2] = {rows[1], rows[2]};
        if (serpentine && y % 2 == 1)
            diffuseRow<K, -1>(levels.data() + offset, white.data() + offset, rows[0], below, width);
        else
            diffuseRow<K, 1>(levels.data() + offset, white.data() + offset, rows[0], below, width);
        // The finished row becomes the lowest of the three after the rotation, so it is cleared
        // first, margins included; otherwise its old errors would be added again two rows further
        // down.
        std::fill(rows[0] - kMargin, rows[0] - kMargin + stride, 0);
        std::rotate(rows, rows + 1, rows + 3);
    }
}

// The Bayer matrix of side n (a power of two), ranks 0 to n² − 1.
std::vector<int> bayer(int n)
{
    // Each pass doubles the side: a cell's rank is four times its rank in the smaller matrix plus
    // its quarter's number. Side 2 reads 0 2 / 3 1, and the top row of side 4 is then 0 8 2 10.
    std::vector<int> m{0};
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

// An ordered map's thresholds, in levels, side × side (a power of two).
struct ThresholdMap {
    int side;
    std::vector<std::uint16_t> thresholds;
};

ThresholdMap thresholdMap(std::span<const int> ranks, int side)
{
    ThresholdMap map{side, std::vector<std::uint16_t>(ranks.size())};
    const int cells = side * side;
    // Thresholds sit at the middle of equal steps: for side 2, ranks 0 to 3 give 510, 1530, 2550
    // and 3570. All lie below kLevelWhite, so full white stays white, and level 0 is never above
    // one.
    for (std::size_t i = 0; i < ranks.size(); ++i)
        map.thresholds[i] = static_cast<std::uint16_t>((2 * ranks[i] + 1) * kLevelWhite / (2 * cells));
    return map;
}

// The first call builds all four maps, and the language makes that initialisation safe when
// several threads arrive together. Any mode that is not a Bayer one gets the blue noise map.
const ThresholdMap& thresholdMapOf(Dither dither)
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

void ordered(const ThresholdMap& map, std::span<const std::uint16_t> levels, int width, int height, int originX,
    int originY, std::span<std::uint8_t> white)
{
    // Masking stands in for a remainder because the side is a power of two; it also wraps a
    // negative position properly, −1 becoming 7 for side 8.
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

} // namespace

std::string_view DitherName(Dither dither)
{
    switch (dither) {
    case Dither::None: return "none";
    case Dither::FloydSteinberg: return "floyd-steinberg";
    case Dither::Atkinson: return "atkinson";
    case Dither::JarvisJudiceNinke: return "jarvis-judice-ninke";
    case Dither::Stucki: return "stucki";
    case Dither::Burkes: return "burkes";
    case Dither::Sierra: return "sierra";
    case Dither::SierraLite: return "sierra-lite";
    case Dither::Bayer2: return "bayer2";
    case Dither::Bayer4: return "bayer4";
    case Dither::Bayer8: return "bayer8";
    case Dither::BlueNoise: return "blue-noise";
    case Dither::DirectBinarySearch: return "dbs";
    }
    // Reached only by a value outside the enumeration.
    return "none";
}

// Compares against DitherName, so each spelling is kept in one place. The match is exact, case
// included, and finds only modes listed in kDithers.
std::optional<Dither> DitherNamed(std::string_view name)
{
    for (const Dither d : kDithers) {
        if (DitherName(d) == name)
            return d;
    }
    return std::nullopt;
}

bool IsErrorDiffusion(Dither dither)
{
    // Relies on the enumeration's order: a diffusion mode must be declared between these two, and
    // no other mode may be.
    return dither >= Dither::FloydSteinberg && dither <= Dither::SierraLite;
}

void DitherLevels(Dither dither, bool serpentine, std::span<const std::uint16_t> levels, int width, int height,
    int originX, int originY, std::span<std::uint8_t> white, const std::atomic<bool>* cancel)
{
    if (width <= 0 || height <= 0)
        return;
    switch (dither) {
    case Dither::FloydSteinberg: diffuse<kFloydSteinberg>(serpentine, levels, width, height, white); return;
    case Dither::Atkinson: diffuse<kAtkinson>(serpentine, levels, width, height, white); return;
    case Dither::JarvisJudiceNinke: diffuse<kJarvisJudiceNinke>(serpentine, levels, width, height, white); return;
    case Dither::Stucki: diffuse<kStucki>(serpentine, levels, width, height, white); return;
    case Dither::Burkes: diffuse<kBurkes>(serpentine, levels, width, height, white); return;
    case Dither::Sierra: diffuse<kSierra>(serpentine, levels, width, height, white); return;
    case Dither::SierraLite: diffuse<kSierraLite>(serpentine, levels, width, height, white); return;
    case Dither::Bayer2:
    case Dither::Bayer4:
    case Dither::Bayer8:
    case Dither::BlueNoise: ordered(thresholdMapOf(dither), levels, width, height, originX, originY, white); return;
    case Dither::DirectBinarySearch: {
        // The starting frame is written into `white`, which the search then improves in place.
        // kDbsStart must be another mode, or this call would never end.
        DitherLevels(kDbsStart, serpentine, levels, width, height, originX, originY, white);
        RefineByBinarySearch(levels, width, height, white, cancel);
        return;
    }
    // This mode goes by the number of levels rather than the width and height, so `white` must be
    // at least as long. Level 2040 turns white and 2039 black.
    case Dither::None:
        // A plain threshold at half of white.
        for (std::size_t i = 0; i < levels.size(); ++i)
            white[i] = 2 * levels[i] >= kLevelWhite ? 1 : 0;
        return;
    }
}

} // namespace monoslate
