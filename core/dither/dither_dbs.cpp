#include "dither/dither_dbs.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

namespace monoslate {

namespace {

// The eye filter p is 0.9 of a Gaussian of sigma 1.5 pixels and 0.1 of one
// of sigma 0.7, each sampled at whole pixels and scaled to sum to 1: the
// wide one is how far the eye blends dots; the narrow one keeps the search
// from settling mid-greys into mazes of lines, which the eye picks out.
// Its autocorrelation C = p ⋆ p is the sum over the pairs (i, j) of
// w_i w_j (g_i ⋆ g_j) ⊗ (g_i ⋆ g_j), with g the one-dimensional Gaussians:
// three outer products, (1.5, 1.5), (1.5, 0.7) counted twice, and
// (0.7, 0.7). Each row below is sqrt(500000 × weight) × (g_i ⋆ g_j) from
// its centre out, rounded half up, down to its last non-zero tap (worked out
// once in double precision and written down, so no machine's exp() comes
// into it).
struct Term {
    std::span<const std::int32_t> half; // h(0), h(1), ..., h(radius)
    constexpr int radius() const { return static_cast<int>(half.size()) - 1; }
    constexpr std::int32_t at(int i) const { return half[static_cast<std::size_t>(i < 0 ? -i : i)]; }
};
constexpr std::array<std::int32_t, 8> kWide{120, 107, 77, 44, 20, 7, 2, 1};
constexpr std::array<std::int32_t, 6> kCross{72, 60, 35, 14, 4, 1};
constexpr std::array<std::int32_t, 3> kNarrow{29, 17, 4};
constexpr std::array<Term, 3> kTerms{Term{kWide}, Term{kCross}, Term{kNarrow}};

constexpr int kRadius = 7;
constexpr int kSide = 2 * kRadius + 1;
// Rows of the change tables are a tap longer, a zero, so that adding one
// is whole groups of four.
constexpr int kRow = kSide + 1;

constexpr std::array<std::int32_t, kSide* kSide> kTaps = [] {
    std::array<std::int32_t, kSide * kSide> taps{};
    for (const Term& t : kTerms)
        for (int dy = -t.radius(); dy <= t.radius(); ++dy)
            for (int dx = -t.radius(); dx <= t.radius(); ++dx)
                taps[static_cast<std::size_t>((dy + kRadius) * kSide + dx + kRadius)] += t.at(dx) * t.at(dy);
    return taps;
}();

constexpr std::int64_t kTapSum = [] {
    std::int64_t sum = 0;
    for (std::int32_t t : kTaps)
        sum += t;
    return sum;
}();
constexpr std::int32_t kCentre = kTaps[kRadius * kSide + kRadius];

// C sums to 499,537 with C(0) = 20,425. Every error and level is within
// ±kLevelWhite (levels above white count as white), so every blurred one, a sum of them weighted by C, stays
// within 32 bits.
static_assert(kTapSum == 499537 && kCentre == 20425);
static_assert(kTapSum * kLevelWhite <= std::numeric_limits<std::int32_t>::max());
static_assert(kLevelWhite % 2 == 0);

// The levels a pixel can take, by its value in the frame (0 black, 1
// white). The blurred error and the lone-dot rule below are written for any
// such list; the trials, divided through by 2 × kLevelWhite, and the change
// tables assume two levels a whole white apart.
constexpr std::array<int, 2> kOutput{0, kLevelWhite};

// A neighbour, in the order of the trials: right, lower right, below, lower
// left, left, upper left, above, upper right.
struct Step {
    int dx, dy;
};
constexpr std::array<Step, 8> kNeighbours{{{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};

class Search {
public:
    Search(std::span<const std::uint16_t> levels, int width, int height, std::span<std::uint8_t> white)
        : m_width(width), m_height(height), m_stride(width + 2 * kRow),
          m_c(static_cast<std::size_t>(m_stride) * static_cast<std::size_t>(height + 2 * kRow), 0),
          m_gStride(width + 2),
          m_g(static_cast<std::size_t>(m_gStride) * static_cast<std::size_t>(height + 2), kOutside),
          m_mayFlip(levels.size()), m_white(white), m_blocksAcross((width + kBlock - 1) / kBlock),
          m_touched(
              static_cast<std::size_t>(m_blocksAcross) * static_cast<std::size_t>((height + kBlock - 1) / kBlock), 0)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                m_g[gIndex(x, y)] = white[static_cast<std::size_t>(y * width + x)] != 0 ? 1 : 0;
        for (std::size_t k = 0; k < kNeighbours.size(); ++k) {
            const Step n = kNeighbours[k];
            m_gStep[k] = n.dy * m_gStride + n.dx;
            m_cStep[k] = n.dy * m_stride + n.dx;
            m_swapCost[k] = std::int64_t{kLevelWhite}
                * (kCentre - kTaps[static_cast<std::size_t>((n.dy + kRadius) * kSide + n.dx + kRadius)]);
        }
        for (int dy = 0; dy < kSide; ++dy) {
            for (int dx = 0; dx < kSide; ++dx) {
                const std::int32_t t = kLevelWhite * kTaps[static_cast<std::size_t>(dy * kSide + dx)];
                m_gain[static_cast<std::size_t>(dy * kRow + dx)] = t;
                m_loss[static_cast<std::size_t>(dy * kRow + dx)] = -t;
            }
        }
        setUp(levels);
    }

    // One pass in reading order; returns the pixels changed, or −1 when
    // cancelled. A pixel whose trials found nothing, with nothing changed
    // within reach since, would find nothing again: the pass skips blocks of
    // pixels untouched since the last pass, which changes nothing but the
    // time.
    int pass(const std::atomic<bool>* cancel)
    {
        ++m_pass;
        int changed = 0;
        for (int y = 0; y < m_height; ++y) {
            const std::int32_t* touched = m_touched.data() + static_cast<std::size_t>(y / kBlock * m_blocksAcross);
            for (int bx = 0; bx < m_blocksAcross; ++bx) {
                if (touched[bx] < m_pass - 1)
                    continue;
                for (int x = bx * kBlock; x < std::min(m_width, (bx + 1) * kBlock); ++x)
                    changed += trial(x, y);
            }
            if (cancel && cancel->load(std::memory_order_relaxed))
                return -1;
        }
        return changed;
    }

    void write() const
    {
        for (int y = 0; y < m_height; ++y)
            std::copy_n(m_g.data() + gIndex(0, y), m_width,
                m_white.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width));
    }

private:
    static constexpr std::uint8_t kOutside = 0xFF;
    static constexpr int kBlock = 8;

    std::size_t gIndex(int x, int y) const { return static_cast<std::size_t>((y + 1) * m_gStride + x + 1); }
    std::size_t cIndex(int x, int y) const { return static_cast<std::size_t>((y + kRow) * m_stride + x + kRow); }

    // C * v for v on the padded grid, zero outside the rectangle, one outer
    // product at a time: along the rows, then down the columns. Exact: the
    // sums are whole numbers within 32 bits.
    void blur(
        const std::vector<std::int32_t>& v, std::vector<std::int32_t>& out, std::vector<std::int32_t>& across) const
    {
        const auto w = static_cast<std::size_t>(m_width);
        for (const Term& t : kTerms) {
            const int r = t.radius();
            for (int y = 0; y < m_height; ++y) {
                const std::int32_t* in = v.data() + cIndex(0, y);
                std::int32_t* o = across.data() + cIndex(0, y);
                for (std::size_t i = 0; i < w; ++i)
                    o[i] = t.at(0) * in[i];
                for (int k = 1; k <= r; ++k) {
                    const std::int32_t h = t.at(k);
                    const std::int32_t* left = in - k;
                    const std::int32_t* right = in + k;
                    for (std::size_t i = 0; i < w; ++i)
                        o[i] += h * (left[i] + right[i]);
                }
            }
            for (int y = 0; y < m_height; ++y) {
                std::int32_t* o = out.data() + cIndex(0, y);
                for (int k = -r; k <= r; ++k) {
                    const std::int32_t h = t.at(k);
                    const std::int32_t* in = across.data() + cIndex(0, y + k);
                    for (std::size_t i = 0; i < w; ++i)
                        o[i] += h * in[i];
                }
            }
        }
    }

    // The blurred error, and where a pixel may be flipped: only where a lone
    // dot of either colour would pay for itself. A lone white dot at m among
    // black, with the levels f around it, changes the error by
    // kLevelWhite² C(0) − 2 kLevelWhite (C * f)(m), which is negative only
    // when 2 (C * f)(m) > kLevelWhite C(0); a lone black dot among white
    // likewise with kLevelWhite − f. In deeper shadows and highlights no
    // filter of the eye's size keeps sparse dots (one lowers the error less
    // than it costs), so there the search only moves the dots error
    // diffusion placed, by swaps, and the tone stays theirs.
    void setUp(std::span<const std::uint16_t> levels)
    {
        std::vector<std::int32_t> e(m_c.size(), 0), f(m_c.size(), 0);
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                const int level = std::min<int>(levels[static_cast<std::size_t>(y * m_width + x)], kLevelWhite);
                e[cIndex(x, y)] = kOutput[m_g[gIndex(x, y)]] - level;
                f[cIndex(x, y)] = level;
            }
        }
        std::vector<std::int32_t> across(m_c.size(), 0), cf(m_c.size(), 0);
        blur(e, m_c, across);
        blur(f, cf, across);
        // C * 1 within the rectangle: each outer product's row sums.
        std::vector<std::int64_t> rowSums(static_cast<std::size_t>(m_width)),
            columnSums(static_cast<std::size_t>(m_height));
        std::vector<std::int64_t> reach(levels.size(), 0);
        for (const Term& t : kTerms) {
            auto sums = [&](std::vector<std::int64_t>& s, int n) {
                for (int i = 0; i < n; ++i) {
                    s[static_cast<std::size_t>(i)] = 0;
                    for (int k = std::max(-t.radius(), -i); k <= std::min(t.radius(), n - 1 - i); ++k)
                        s[static_cast<std::size_t>(i)] += t.at(k);
                }
            };
            sums(rowSums, m_width);
            sums(columnSums, m_height);
            for (int y = 0; y < m_height; ++y)
                for (int x = 0; x < m_width; ++x)
                    reach[static_cast<std::size_t>(y * m_width + x)]
                        += rowSums[static_cast<std::size_t>(x)] * columnSums[static_cast<std::size_t>(y)];
        }
        const std::int64_t lone = std::int64_t{kOutput[1] - kOutput[0]} * kCentre;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                const auto i = static_cast<std::size_t>(y * m_width + x);
                const std::int64_t dark = cf[cIndex(x, y)] - std::int64_t{kOutput[0]} * reach[i];
                const std::int64_t light = std::int64_t{kOutput[1]} * reach[i] - cf[cIndex(x, y)];
                m_mayFlip[i] = 2 * dark > lone && 2 * light > lone;
            }
        }
    }

    // Adds a change table around (x, y), and marks the blocks whose trials
    // it reaches (those look at c one pixel further).
    void spread(int x, int y, const std::array<std::int32_t, kSide * kRow>& change)
    {
        const int reach = kRadius + 1;
        for (int by = std::max(0, y - reach) / kBlock; by <= std::min(m_height - 1, y + reach) / kBlock; ++by)
            for (int bx = std::max(0, x - reach) / kBlock; bx <= std::min(m_width - 1, x + reach) / kBlock; ++bx)
                m_touched[static_cast<std::size_t>(by * m_blocksAcross + bx)] = m_pass;
        std::int32_t* row = m_c.data() + cIndex(x - kRadius, y - kRadius);
        const std::int32_t* taps = change.data();
        for (int dy = 0; dy < kSide; ++dy, row += m_stride, taps += kRow)
            for (int dx = 0; dx < kRow; ++dx)
                row[dx] += taps[dx];
    }

    // The trials at (x, y), each error change divided by 2 × kLevelWhite:
    // with s = 1 for a black pixel (which would gain white) and −1 for a
    // white one, flipping changes it by kLevelWhite C(0) / 2 + s c(m), and a
    // swap with neighbour n by kLevelWhite (C(0) − C(n − m)) + s (c(m) − c(n)).
    // Each change is packed with its trial's number (0 for the flip, 1 to 8
    // for the swaps) in its low four bits, so the least packed value is the
    // greatest fall, the earliest trial on a tie, and no branch depends on
    // the picture. Returns the pixels changed.
    int trial(int x, int y)
    {
        std::uint8_t* g = m_g.data() + gIndex(x, y);
        const std::int32_t* cm = m_c.data() + cIndex(x, y);
        const std::uint8_t now = *g;
        const std::uint8_t other = now ^ 1;
        const std::int64_t s = now == 0 ? 1 : -1;
        const std::int64_t c = *cm;
        const std::int64_t flip = (std::int64_t{kLevelWhite} * kCentre / 2 + s * c) * 16;
        std::int64_t best = m_mayFlip[static_cast<std::size_t>(y * m_width + x)] ? std::min<std::int64_t>(flip, 0) : 0;
        for (std::size_t k = 0; k < 8; ++k) {
            const std::int64_t swap
                = (m_swapCost[k] + s * (c - cm[m_cStep[k]])) * 16 + static_cast<std::int64_t>(k) + 1;
            best = std::min(best, g[m_gStep[k]] == other ? swap : 0);
        }
        if (best >= 0)
            return 0;
        *g = other;
        spread(x, y, now == 0 ? m_gain : m_loss);
        const std::int64_t chosen = best & 15;
        if (chosen == 0)
            return 1;
        const auto k = static_cast<std::size_t>(chosen - 1);
        g[m_gStep[k]] = now;
        spread(x + kNeighbours[k].dx, y + kNeighbours[k].dy, now == 0 ? m_loss : m_gain);
        return 2;
    }

    int m_width, m_height, m_stride;
    std::vector<std::int32_t> m_c; // the blurred error, with room for the filter's reach on every side
    int m_gStride;
    std::vector<std::uint8_t> m_g; // the frame, inside a border of kOutside
    std::vector<std::uint8_t> m_mayFlip;
    std::span<std::uint8_t> m_white;
    std::array<std::ptrdiff_t, 8> m_gStep{}, m_cStep{};
    std::array<std::int64_t, 8> m_swapCost{};
    std::array<std::int32_t, kSide * kRow> m_gain{}, m_loss{}; // a pixel turning white, and black
    int m_blocksAcross;
    std::vector<std::int32_t> m_touched; // by block: the last pass that changed something within reach
    std::int32_t m_pass = 0;
};

// The search over four levels. A pixel of level a changed by d (one step up
// or down, the outputs being uneven in most gammas) changes the error by
// d² C(0) + 2 d c(m); a swap of levels a and b between m and its neighbour
// n, d = b − a, by 2 d² (C(0) − C(n − m)) + 2 d (c(m) − c(n)). Steps are
// tried only where the blurred picture lies between the two outputs
// around it, far enough from each that a lone dot of either pays for itself,
// as the one-bit search's lone-dot rule has it; swaps everywhere.
class FourLevelSearch {
public:
    FourLevelSearch(std::span<const std::uint16_t> levels, int width, int height, const FourLevels& outputs,
        std::span<std::uint8_t> values)
        : m_width(width), m_height(height), m_stride(width + 2 * kRadius),
          m_c(static_cast<std::size_t>(m_stride) * static_cast<std::size_t>(height + 2 * kRadius), 0),
          m_blurred(levels.size()), m_values(values)
    {
        for (std::size_t k = 0; k < 4; ++k)
            m_outputs[k] = outputs[k];
        // The blurred error and the blurred picture, straight from the taps:
        // the search runs once per conversion, so the plain sum will do.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::int64_t e = 0, f = 0, r = 0;
                for (int dy = -kRadius; dy <= kRadius; ++dy) {
                    const int sy = y + dy;
                    if (sy < 0 || sy >= height)
                        continue;
                    for (int dx = -kRadius; dx <= kRadius; ++dx) {
                        const int sx = x + dx;
                        if (sx < 0 || sx >= width)
                            continue;
                        const auto i = static_cast<std::size_t>(sy * width + sx);
                        const std::int32_t tap = kTaps[static_cast<std::size_t>((dy + kRadius) * kSide + dx + kRadius)];
                        const int level = std::min<int>(levels[i], kLevelWhite);
                        e += tap * (m_outputs[values[i]] - level);
                        f += tap * level;
                        r += tap;
                    }
                }
                m_c[cIndex(x, y)] = static_cast<std::int32_t>(e);
                m_blurred[static_cast<std::size_t>(y * width + x)] = {f, r};
            }
        }
    }

    int pass(const std::atomic<bool>* cancel)
    {
        int changed = 0;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x)
                changed += trial(x, y);
            if (cancel && cancel->load(std::memory_order_relaxed))
                return -1;
        }
        return changed;
    }

private:
    std::size_t cIndex(int x, int y) const { return static_cast<std::size_t>((y + kRadius) * m_stride + x + kRadius); }
    std::uint8_t& value(int x, int y) { return m_values[static_cast<std::size_t>(y * m_width + x)]; }

    // A lone step between outputs lo and lo + 1 pays for itself, among
    // pixels of either, where 2 (C * (f − lo))(m) > (hi − lo) C(0) and
    // 2 (C * (hi − f))(m) > (hi − lo) C(0), C summed within the rectangle.
    bool mayStep(int x, int y, int from, int to) const
    {
        const auto lo = static_cast<std::size_t>(std::min(from, to));
        const std::int64_t lone = (m_outputs[lo + 1] - m_outputs[lo]) * kCentre;
        const Blurred b = m_blurred[static_cast<std::size_t>(y * m_width + x)];
        return 2 * (b.picture - m_outputs[lo] * b.reach) > lone && 2 * (m_outputs[lo + 1] * b.reach - b.picture) > lone;
    }

    void change(int x, int y, std::int64_t d)
    {
        std::int32_t* row = m_c.data() + cIndex(x - kRadius, y - kRadius);
        const std::int32_t* taps = kTaps.data();
        for (int dy = 0; dy < kSide; ++dy, row += m_stride, taps += kSide)
            for (int dx = 0; dx < kSide; ++dx)
                row[dx] += static_cast<std::int32_t>(d * taps[dx]);
    }

    int trial(int x, int y)
    {
        const int now = value(x, y);
        const std::int64_t c = m_c[cIndex(x, y)];
        std::int64_t best = 0;
        int bestTo = now, bestK = -1;
        for (const int to : {now + 1, now - 1}) {
            if (to < 0 || to > 3 || !mayStep(x, y, now, to))
                continue;
            const std::int64_t d = m_outputs[static_cast<std::size_t>(to)] - m_outputs[static_cast<std::size_t>(now)];
            const std::int64_t fall = d * d * kCentre + 2 * d * c;
            if (fall < best) {
                best = fall;
                bestTo = to;
            }
        }
        for (std::size_t k = 0; k < kNeighbours.size(); ++k) {
            const int nx = x + kNeighbours[k].dx, ny = y + kNeighbours[k].dy;
            if (nx < 0 || ny < 0 || nx >= m_width || ny >= m_height)
                continue;
            const int other = value(nx, ny);
            if (other == now)
                continue;
            const std::int64_t d
                = m_outputs[static_cast<std::size_t>(other)] - m_outputs[static_cast<std::size_t>(now)];
            const std::int32_t cn
                = kTaps[static_cast<std::size_t>((kNeighbours[k].dy + kRadius) * kSide + kNeighbours[k].dx + kRadius)];
            const std::int64_t fall = 2 * d * d * (kCentre - cn) + 2 * d * (c - m_c[cIndex(nx, ny)]);
            if (fall < best) {
                best = fall;
                bestTo = other;
                bestK = static_cast<int>(k);
            }
        }
        if (best >= 0)
            return 0;
        const std::int64_t d = m_outputs[static_cast<std::size_t>(bestTo)] - m_outputs[static_cast<std::size_t>(now)];
        value(x, y) = static_cast<std::uint8_t>(bestTo);
        change(x, y, d);
        if (bestK < 0)
            return 1;
        const Step n = kNeighbours[static_cast<std::size_t>(bestK)];
        value(x + n.dx, y + n.dy) = static_cast<std::uint8_t>(now);
        change(x + n.dx, y + n.dy, -d);
        return 2;
    }

    int m_width, m_height, m_stride;
    std::vector<std::int32_t> m_c; // the blurred error, with room for the filter's reach on every side
    struct Blurred {
        std::int64_t picture = 0; // (C * f)(m)
        std::int64_t reach = 0; // (C * 1)(m)
    };
    std::vector<Blurred> m_blurred;
    std::array<std::int64_t, 4> m_outputs{};
    std::span<std::uint8_t> m_values;
};

// Passes of a search until one changes fewer than one pixel in a thousand,
// kDbsMaxPasses have run or the search is cancelled; returns the passes
// run to their end.
template <typename S>
int runPasses(S& search, int width, int height, const std::atomic<bool>* cancel)
{
    const long long pixels = static_cast<long long>(width) * height;
    int passes = 0;
    while (passes < kDbsMaxPasses) {
        const int changed = search.pass(cancel);
        if (changed < 0)
            break;
        ++passes;
        if (1000LL * changed < pixels)
            break;
    }
    return passes;
}

} // namespace

DbsFilter DbsEyeFilter()
{
    return DbsFilter{kRadius, kSide, kTaps};
}

int RefineByBinarySearch(std::span<const std::uint16_t> levels, int width, int height, std::span<std::uint8_t> white,
    const std::atomic<bool>* cancel)
{
    if (width <= 0 || height <= 0)
        return 0;
    Search search(levels, width, height, white);
    const int passes = runPasses(search, width, height, cancel);
    search.write();
    return passes;
}

int RefineFourLevels(std::span<const std::uint16_t> levels, int width, int height, const FourLevels& outputs,
    std::span<std::uint8_t> values, const std::atomic<bool>* cancel)
{
    if (width <= 0 || height <= 0)
        return 0;
    FourLevelSearch search(levels, width, height, outputs, values);
    return runPasses(search, width, height, cancel);
}

} // namespace monoslate
