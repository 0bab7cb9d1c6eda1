#include "dither.h"

#include "blue_noise_map.h"

#include <algorithm>
#include <vector>

namespace monoslate {

namespace {

struct Tap {
    int dx, dy, weight;
};

struct Kernel {
    int divisor;
    std::vector<Tap> taps;
};

// The error diffusion kernels, rightwards (a right-to-left row mirrors them).
const Kernel& kernelOf(Dither dither)
{
    static const Kernel floydSteinberg{16, {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}};
    static const Kernel atkinson{8, {{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}};
    static const Kernel jarvisJudiceNinke{48,
                                          {{1, 0, 7},
                                           {2, 0, 5},
                                           {-2, 1, 3},
                                           {-1, 1, 5},
                                           {0, 1, 7},
                                           {1, 1, 5},
                                           {2, 1, 3},
                                           {-2, 2, 1},
                                           {-1, 2, 3},
                                           {0, 2, 5},
                                           {1, 2, 3},
                                           {2, 2, 1}}};
    static const Kernel stucki{42,
                               {{1, 0, 8},
                                {2, 0, 4},
                                {-2, 1, 2},
                                {-1, 1, 4},
                                {0, 1, 8},
                                {1, 1, 4},
                                {2, 1, 2},
                                {-2, 2, 1},
                                {-1, 2, 2},
                                {0, 2, 4},
                                {1, 2, 2},
                                {2, 2, 1}}};
    static const Kernel burkes{32, {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}};
    static const Kernel sierra{32,
                               {{1, 0, 5},
                                {2, 0, 3},
                                {-2, 1, 2},
                                {-1, 1, 4},
                                {0, 1, 5},
                                {1, 1, 4},
                                {2, 1, 2},
                                {-1, 2, 2},
                                {0, 2, 3},
                                {1, 2, 2}}};
    static const Kernel sierraLite{4, {{1, 0, 2}, {-1, 1, 1}, {0, 1, 1}}};
    switch (dither) {
    case Dither::Atkinson: return atkinson;
    case Dither::JarvisJudiceNinke: return jarvisJudiceNinke;
    case Dither::Stucki: return stucki;
    case Dither::Burkes: return burkes;
    case Dither::Sierra: return sierra;
    case Dither::SierraLite: return sierraLite;
    default: return floydSteinberg;
    }
}

void diffuse(const Kernel& kernel, bool serpentine, std::span<const std::uint16_t> levels, int width, int height,
             std::span<std::uint8_t> white)
{
    // Two rows of room on each side, so no tap needs a bounds test across;
    // taps below the last row fall into rows never read.
    constexpr int kMargin = 2;
    const int stride = width + 2 * kMargin;
    std::vector<int> error(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height + kMargin), 0);
    auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x + kMargin); };
    for (int y = 0; y < height; ++y) {
        const bool leftwards = serpentine && y % 2 == 1;
        const int step = leftwards ? -1 : 1;
        for (int i = 0; i < width; ++i) {
            const int x = leftwards ? width - 1 - i : i;
            const std::size_t here = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            const int value = levels[here] + error[at(x, y)];
            const bool isWhite = 2 * value >= kLevelWhite;
            white[here] = isWhite ? 1 : 0;
            const int e = value - (isWhite ? kLevelWhite : 0);
            for (const Tap& t : kernel.taps) {
                const int tx = x + t.dx * step;
                // Within the rectangle only: the margin catches the rest.
                if (tx >= 0 && tx < width)
                    error[at(tx, y + t.dy)] += e * t.weight / kernel.divisor;
            }
        }
    }
}

// The Bayer matrix of side n (a power of two), ranks 0 to n² − 1.
std::vector<int> bayer(int n)
{
    std::vector<int> m{0};
    for (int side = 1; side < n; side *= 2) {
        std::vector<int> next(static_cast<std::size_t>(4 * side * side));
        const int quarters[4] = {0, 2, 3, 1}; // top left, top right, bottom left, bottom right
        for (int q = 0; q < 4; ++q) {
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    const int nx = x + (q % 2) * side;
                    const int ny = y + (q / 2) * side;
                    next[static_cast<std::size_t>(ny * 2 * side + nx)] = 4 * m[static_cast<std::size_t>(y * side + x)] + quarters[q];
                }
            }
        }
        m = std::move(next);
    }
    return m;
}

void ordered(std::span<const int> ranks, int n, std::span<const std::uint16_t> levels, int width, int height,
             int originX, int originY, std::span<std::uint8_t> white)
{
    // The threshold of each rank, in levels.
    std::vector<int> threshold(ranks.size());
    const int cells = n * n;
    for (std::size_t i = 0; i < ranks.size(); ++i)
        threshold[i] = (2 * ranks[i] + 1) * kLevelWhite / (2 * cells);
    for (int y = 0; y < height; ++y) {
        const int* row = threshold.data() + ((y + originY) % n) * n;
        for (int x = 0; x < width; ++x) {
            const std::size_t here = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            white[here] = levels[here] > row[(x + originX) % n] ? 1 : 0;
        }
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
    }
    return "none";
}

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
    return dither >= Dither::FloydSteinberg && dither <= Dither::SierraLite;
}

void DitherLevels(Dither dither, bool serpentine, std::span<const std::uint16_t> levels, int width, int height,
                  int originX, int originY, std::span<std::uint8_t> white)
{
    if (width <= 0 || height <= 0)
        return;
    if (IsErrorDiffusion(dither)) {
        diffuse(kernelOf(dither), serpentine, levels, width, height, white);
        return;
    }
    switch (dither) {
    case Dither::Bayer2:
    case Dither::Bayer4:
    case Dither::Bayer8: {
        const int n = dither == Dither::Bayer2 ? 2 : dither == Dither::Bayer4 ? 4 : 8;
        static const std::vector<int> maps[] = {bayer(2), bayer(4), bayer(8)};
        ordered(maps[n == 2 ? 0 : n == 4 ? 1 : 2], n, levels, width, height, originX, originY, white);
        return;
    }
    case Dither::BlueNoise: {
        static const std::vector<int> ranks(kBlueNoiseRanks.begin(), kBlueNoiseRanks.end());
        ordered(ranks, kBlueNoiseSide, levels, width, height, originX, originY, white);
        return;
    }
    default:
        // A plain threshold at half of white.
        for (std::size_t i = 0; i < levels.size(); ++i)
            white[i] = 2 * levels[i] >= kLevelWhite ? 1 : 0;
        return;
    }
}

} // namespace monoslate
