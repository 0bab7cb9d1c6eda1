#include "resample.h"

#include <algorithm>

namespace monoslate {

namespace {

// Exact division by a fixed divisor n ≤ 30,000 of sums below 2^23 (255 n
// plus rounding), as a multiplication and a shift: with m = ⌊2^40 / n⌋ + 1,
// x × m / 2^40 exceeds x / n by less than 2^-17, which is less than the gap
// 1/n between x / n and the next integer, so the quotient is exact.
class Divider {
public:
    explicit Divider(int n)
        : m_multiplier((std::uint64_t(1) << 40) / static_cast<std::uint64_t>(n) + 1),
          m_half(static_cast<std::uint64_t>(n / 2))
    {}
    // x / n rounded to the nearest integer, halves up.
    std::uint64_t rounded(std::uint64_t x) const { return ((x + m_half) * m_multiplier) >> 40; }

private:
    std::uint64_t m_multiplier;
    std::uint64_t m_half;
};

// The four channels of pixels, summed two to a 64-bit word (red and blue,
// alpha and green), each in its own 32 bits: sums stay below 2^23.
struct Sum {
    std::uint64_t rb = 0, ag = 0;

    static std::uint64_t redBlue(std::uint32_t p) { return (p & 0xFFu) | (std::uint64_t(p & 0xFF0000u) << 16); }
    static std::uint64_t alphaGreen(std::uint32_t p)
    {
        return ((p >> 8) & 0xFFu) | (std::uint64_t(p & 0xFF000000u) << 8);
    }

    void add(std::uint32_t p)
    {
        rb += redBlue(p);
        ag += alphaGreen(p);
    }
    void add(std::uint32_t p, std::uint64_t weight)
    {
        rb += redBlue(p) * weight;
        ag += alphaGreen(p) * weight;
    }
    void add(const Sum& other, std::uint64_t weight)
    {
        rb += other.rb * weight;
        ag += other.ag * weight;
    }
    // Each channel divided, rounded.
    std::uint32_t pixel(const Divider& d) const
    {
        const auto channel = [&](std::uint64_t lanes, int lane) {
            return static_cast<std::uint32_t>(d.rounded((lanes >> lane) & 0xFFFFFFFFu));
        };
        return channel(ag, 32) << 24 | channel(rb, 32) << 16 | channel(ag, 0) << 8 | channel(rb, 0);
    }
};

// Sums of whole pixels, two channels to a 32-bit word in 16-bit lanes (red
// and blue, alpha and green): four operations a pixel. A lane holds the sum of
// up to 257 pixels; within the picture ceiling an output pixel covers fewer
// than 130.
struct ShortSum {
    std::uint32_t rb = 0, ag = 0;
    int count = 0;

    void add(std::uint32_t p)
    {
        rb += p & 0x00FF00FFu;
        ag += (p >> 8) & 0x00FF00FFu;
        ++count;
    }
    // Moved into a wide sum, weighted.
    void addTo(Sum& sum, std::uint64_t weight) const
    {
        sum.rb += ((rb & 0xFFFFu) | (std::uint64_t(rb >> 16) << 32)) * weight;
        sum.ag += ((ag & 0xFFFFu) | (std::uint64_t(ag >> 16) << 32)) * weight;
    }
};
constexpr int kShortSumPixels = 257;

// Input pixels a and b weighted 256 - w and w, in 256ths, rounded.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, int w)
{
    const auto wb = static_cast<std::uint64_t>(w);
    const std::uint64_t wa = 256 - wb;
    const std::uint64_t rb = (Sum::redBlue(a) * wa + Sum::redBlue(b) * wb + 0x0000008000000080u) >> 8;
    const std::uint64_t ag = (Sum::alphaGreen(a) * wa + Sum::alphaGreen(b) * wb + 0x0000008000000080u) >> 8;
    return static_cast<std::uint32_t>(
        ((ag >> 32) & 0xFF) << 24 | ((rb >> 32) & 0xFF) << 16 | (ag & 0xFF) << 8 | (rb & 0xFF));
}

} // namespace

RowResampler::Axis::Axis(int inputs, int outputs) : n(inputs), m(outputs)
{
    const auto count = static_cast<std::size_t>(m);
    if (m < n) {
        first.resize(count);
        last.resize(count);
        firstUnits.resize(count);
        lastUnits.resize(count);
        for (int i = 0; i < m; ++i) {
            // Output i spans units i × n to (i + 1) × n; input k spans k × m
            // to (k + 1) × m.
            const std::int64_t from = std::int64_t(i) * n;
            const std::int64_t to = from + n;
            const auto f = static_cast<int>(from / m);
            const auto l = static_cast<int>((to - 1) / m);
            const auto u = static_cast<std::size_t>(i);
            first[u] = f;
            last[u] = l;
            firstUnits[u] = static_cast<int>(std::min<std::int64_t>(std::int64_t(f + 1) * m, to) - from);
            lastUnits[u] = static_cast<int>(to - std::int64_t(l) * m);
        }
    } else if (m > n) {
        left.resize(count);
        right.resize(count);
        for (int i = 0; i < m; ++i) {
            // (i + ½) × n / m − ½ in 256ths: ((2i + 1) n − m) × 256 / 2m.
            const std::int64_t position
                = std::max<std::int64_t>(0, ((2 * std::int64_t(i) + 1) * n - m) * 256 / (2 * std::int64_t(m)));
            left[static_cast<std::size_t>(i)] = static_cast<int>(position / 256);
            right[static_cast<std::size_t>(i)] = static_cast<int>(position % 256);
        }
    }
}

RowResampler::RowResampler(Size source, Size target)
    : m_source(source), m_target(target), m_columns(source.width, target.width), m_rows(source.height, target.height),
      m_row(static_cast<std::size_t>(std::max(0, target.width))), m_out(target)
{
    if (m_rows.m < m_rows.n) {
        m_sum.assign(2 * m_row.size(), 0);
        m_nextSum.assign(2 * m_row.size(), 0);
        m_middle.assign(2 * m_row.size(), 0);
    } else if (m_rows.m > m_rows.n) {
        m_previous.resize(m_row.size());
    }
}

void RowResampler::resampleRow(const std::uint32_t* in, std::uint32_t* out) const
{
    const Axis& c = m_columns;
    if (c.m == c.n) {
        std::copy(in, in + c.n, out);
    } else if (c.m < c.n) {
        const Divider divider(c.n);
        const auto units = static_cast<std::uint64_t>(c.m);
        for (int i = 0; i < c.m; ++i) {
            const auto u = static_cast<std::size_t>(i);
            const int f = c.first[u];
            const int l = c.last[u];
            Sum sum;
            if (f == l) {
                sum.add(in[f], static_cast<std::uint64_t>(c.n));
            } else {
                ShortSum middle;
                for (int k = f + 1; k < l; ++k) {
                    middle.add(in[k]);
                    if (middle.count == kShortSumPixels) {
                        middle.addTo(sum, units);
                        middle = ShortSum();
                    }
                }
                middle.addTo(sum, units);
                sum.add(in[f], static_cast<std::uint64_t>(c.firstUnits[u]));
                sum.add(in[l], static_cast<std::uint64_t>(c.lastUnits[u]));
            }
            out[i] = sum.pixel(divider);
        }
    } else {
        for (int i = 0; i < c.m; ++i) {
            const auto u = static_cast<std::size_t>(i);
            const int l = c.left[u];
            out[i] = blend(in[l], in[std::min(l + 1, c.n - 1)], c.right[u]);
        }
    }
}

void RowResampler::flushMiddle()
{
    if (m_middleRows == 0)
        return;
    const auto units = static_cast<std::uint64_t>(m_rows.m);
    for (std::size_t x = 0; x < m_row.size(); ++x) {
        Sum sum{m_sum[2 * x], m_sum[2 * x + 1]};
        ShortSum{m_middle[2 * x], m_middle[2 * x + 1], 0}.addTo(sum, units);
        m_sum[2 * x] = sum.rb;
        m_sum[2 * x + 1] = sum.ag;
    }
    std::fill(m_middle.begin(), m_middle.end(), 0);
    m_middleRows = 0;
}

void RowResampler::emitRow(const std::uint32_t* row)
{
    std::copy(row, row + m_target.width, m_out.row(m_emitted++));
}

void RowResampler::emitBlend(const std::uint32_t* a, const std::uint32_t* b, int weightOfB)
{
    std::uint32_t* out = m_out.row(m_emitted++);
    for (int x = 0; x < m_target.width; ++x)
        out[x] = blend(a[x], b[x], weightOfB);
}

void RowResampler::push(const std::uint32_t* row)
{
    if (m_target.isEmpty() || m_pushed >= m_source.height)
        return;
    const int r = m_pushed++;
    resampleRow(row, m_row.data());
    const Axis& rows = m_rows;
    if (rows.m == rows.n) {
        emitRow(m_row.data());
    } else if (rows.m < rows.n) {
        // Row r spans units r × m to (r + 1) × m; it completes output row
        // `out` when it reaches that row's end.
        const int out = static_cast<int>(std::int64_t(r) * rows.m / rows.n);
        const std::int64_t end = std::int64_t(r + 1) * rows.m;
        const std::int64_t boundary = std::int64_t(out + 1) * rows.n;
        const auto here = static_cast<std::uint64_t>(std::min(end, boundary) - std::int64_t(r) * rows.m);
        const auto beyond = static_cast<std::uint64_t>(rows.m) - here;
        const std::size_t width = m_row.size();
        if (here == static_cast<std::uint64_t>(rows.m)) {
            // A row wholly inside its output row: summed as it is, weighted
            // once when the output row is done.
            for (std::size_t x = 0; x < width; ++x) {
                m_middle[2 * x] += m_row[x] & 0x00FF00FFu;
                m_middle[2 * x + 1] += (m_row[x] >> 8) & 0x00FF00FFu;
            }
            if (++m_middleRows == kShortSumPixels)
                flushMiddle();
        } else {
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint64_t rb = Sum::redBlue(m_row[x]);
                const std::uint64_t ag = Sum::alphaGreen(m_row[x]);
                m_sum[2 * x] += rb * here;
                m_sum[2 * x + 1] += ag * here;
                m_nextSum[2 * x] += rb * beyond;
                m_nextSum[2 * x + 1] += ag * beyond;
            }
        }
        if (end >= boundary) {
            flushMiddle();
            const Divider divider(rows.n);
            std::uint32_t* done = m_out.row(m_emitted++);
            for (std::size_t x = 0; x < width; ++x)
                done[x] = Sum{m_sum[2 * x], m_sum[2 * x + 1]}.pixel(divider);
            m_sum.swap(m_nextSum);
            std::fill(m_nextSum.begin(), m_nextSum.end(), 0);
        }
    } else {
        // Every output row whose two rows are now at hand.
        while (m_emitted < rows.m) {
            const auto u = static_cast<std::size_t>(m_emitted);
            const int l = rows.left[u];
            if (std::min(l + 1, rows.n - 1) > r)
                break;
            if (l == r)
                emitBlend(m_row.data(), m_row.data(), rows.right[u]);
            else
                emitBlend(m_previous.data(), m_row.data(), rows.right[u]);
        }
        m_previous.swap(m_row);
    }
}

Picture RowResampler::finish()
{
    return std::move(m_out);
}

Picture Resample(const Picture& source, Size target)
{
    if (source.size() == target)
        return source;
    RowResampler resampler(source.size(), target);
    for (int y = 0; y < source.height(); ++y)
        resampler.push(source.row(y));
    return resampler.finish();
}

} // namespace monoslate
