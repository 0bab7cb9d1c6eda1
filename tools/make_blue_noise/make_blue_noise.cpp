// Writes the blue-noise threshold map that the "blue-noise" dithering mode
// uses: make_blue_noise > core/dither/blue_noise_map.cpp
//
// The map ranks the 64 × 64 cells of a torus from 0 to 4095 by Ulichney's
// void-and-cluster method: an energy of each set cell is the sum, over all
// set cells, of a Gaussian of their toroidal distance (sigma 1.5);
// 1. a first pattern of 410 set cells, chosen by a fixed linear congruential
//    generator, is relaxed by moving the set cell in the tightest cluster to
//    the largest void until that moves it back;
// 2. ranks below 410 are given by removing the tightest cluster one by one
//    from the first pattern; ranks from 410 up by filling the largest void
//    one by one, the remaining cells counting as the pattern once half are
//    set (the minority then being the unset cells).
// Ties go to the lowest index, so the map is the same on every run. It has
// no state and reads nothing.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSide = 64;
constexpr int kCells = kSide * kSide;
constexpr double kSigma = 1.5;

// The Gaussian of every toroidal offset.
std::vector<double> kernel()
{
    std::vector<double> k(kCells);
    for (int dy = 0; dy < kSide; ++dy) {
        for (int dx = 0; dx < kSide; ++dx) {
            const int x = dx < kSide / 2 ? dx : dx - kSide;
            const int y = dy < kSide / 2 ? dy : dy - kSide;
            k[dy * kSide + dx] = std::exp(-(x * x + y * y) / (2 * kSigma * kSigma));
        }
    }
    return k;
}

class Field {
public:
    explicit Field(const std::vector<double>& kernel) : m_kernel(kernel), m_energy(kCells, 0.0) {}

    void set(int cell, bool on)
    {
        const int cx = cell % kSide, cy = cell / kSide;
        const double sign = on ? 1.0 : -1.0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                m_energy[y * kSide + x]
                    += sign * m_kernel[((y - cy + kSide) % kSide) * kSide + (x - cx + kSide) % kSide];
        m_on[cell] = on;
    }
    bool on(int cell) const { return m_on[cell]; }
    // The set cell with the most energy around it (`set`), or the unset cell
    // with the least (`!set`).
    int extreme(bool set) const
    {
        int best = -1;
        for (int c = 0; c < kCells; ++c) {
            if (m_on[c] != set)
                continue;
            if (best < 0 || (set ? m_energy[c] > m_energy[best] : m_energy[c] < m_energy[best]))
                best = c;
        }
        return best;
    }

private:
    const std::vector<double>& m_kernel;
    std::vector<double> m_energy;
    std::array<bool, kCells> m_on{};
};

} // namespace

int main()
{
    const std::vector<double> k = kernel();
    Field initial(k);
    std::uint32_t seed = 12345;
    int placed = 0;
    while (placed < kCells / 10) {
        seed = seed * 1664525u + 1013904223u;
        const int cell = static_cast<int>((seed >> 8) % kCells);
        if (!initial.on(cell)) {
            initial.set(cell, true);
            ++placed;
        }
    }
    for (;;) {
        const int cluster = initial.extreme(true);
        initial.set(cluster, false);
        const int v = initial.extreme(false);
        initial.set(v, true);
        if (v == cluster)
            break;
    }
    std::array<int, kCells> rank{};
    {
        Field removing = initial;
        for (int r = placed - 1; r >= 0; --r) {
            const int cluster = removing.extreme(true);
            removing.set(cluster, false);
            rank[cluster] = r;
        }
    }
    Field filling = initial;
    for (int r = placed; r < kCells / 2; ++r) {
        const int v = filling.extreme(false);
        filling.set(v, true);
        rank[v] = r;
    }
    // The second half: the unset cells are now the minority; the tightest
    // cluster of them is the next to fill.
    Field unset(k);
    for (int c = 0; c < kCells; ++c)
        if (!filling.on(c))
            unset.set(c, true);
    for (int r = kCells / 2; r < kCells; ++r) {
        const int cluster = unset.extreme(true);
        unset.set(cluster, false);
        rank[cluster] = r;
    }

    std::printf("// Written by tools/make_blue_noise, which says how; do not edit.\n");
    std::printf("#include \"dither/blue_noise_map.h\"\n\nnamespace monoslate {\n\n");
    std::printf("// clang-format off\nconst std::array<std::uint16_t, %d> kBlueNoiseRanks = {\n", kCells);
    for (int c = 0; c < kCells; ++c)
        std::printf("%s%4d,%s", c % 16 == 0 ? "    " : "", rank[c], c % 16 == 15 ? "\n" : " ");
    std::printf("};\n// clang-format on\n\n} // namespace monoslate\n");
    return 0;
}
