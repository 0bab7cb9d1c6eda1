#include "resample.h"

#include <algorithm>
#include <cstring>

namespace monoslate {

namespace {

using Sum = RowResampler::Sum;

// A pixel's channels in 32-bit lanes: red and blue, alpha and green.
inline std::uint64_t redBlue(std::uint32_t p)
{
    return (p & 0xFFu) | (std::uint64_t(p & 0xFF0000u) << 16);
}
inline std::uint64_t alphaGreen(std::uint32_t p)
{
    return ((p >> 8) & 0xFFu) | (std::uint64_t(p & 0xFF000000u) << 8);
}

inline void add(Sum& sum, std::uint32_t p, std::uint64_t weight)
{
    sum.rb += redBlue(p) * weight;
    sum.ag += alphaGreen(p) * weight;
}

// A weighted sum of pixels, weights in 65536ths adding up to 65536, back to
// a pixel: rounded to the nearest value, halves up.
inline std::uint32_t fromShares(const Sum& sum)
{
    constexpr std::uint64_t kHalf = 0x0000800000008000u;
    const std::uint64_t rb = (sum.rb + kHalf) >> 16;
    const std::uint64_t ag = (sum.ag + kHalf) >> 16;
    return static_cast<std::uint32_t>(((ag >> 32) << 24) | ((rb >> 32) << 16) | ((ag & 0xFF) << 8) | (rb & 0xFF));
}

// A pixel's channels in 16-bit lanes.
inline std::uint64_t spread(std::uint32_t p)
{
    std::uint64_t x = p;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFu;
    return (x | (x << 8)) & 0x00FF00FF00FF00FFu;
}
inline std::uint32_t gather(std::uint64_t x)
{
    x &= 0x00FF00FF00FF00FFu;
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFu;
    return static_cast<std::uint32_t>(x | (x >> 16));
}

// Pixels a and b weighted 256 - w and w, in 256ths, rounded: no lane
// overflows, as 255 × 256 + 128 < 65536.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t w)
{
    return gather((spread(a) * (256 - w) + spread(b) * w + 0x0080008000800080u) >> 8);
}

// The same for two whole rows of `count` pixels, eight channels at a time in
// 16-bit vector lanes.
void blendRows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out, std::size_t count, std::uint32_t w)
{
    using Wide = std::uint16_t __attribute__((vector_size(16)));
    using Narrow = std::uint8_t __attribute__((vector_size(8)));
    const auto wb = static_cast<std::uint16_t>(w);
    const auto wa = static_cast<std::uint16_t>(256 - w);
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        Narrow x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        const Wide mixed = (__builtin_convertvector(x, Wide) * wa + __builtin_convertvector(y, Wide) * wb + 128) >> 8;
        const Narrow z = __builtin_convertvector(mixed, Narrow);
        std::memcpy(out + i, &z, sizeof z);
    }
    for (; i < count; ++i)
        out[i] = blend(a[i], b[i], w);
}

// The share, in 65536ths, of an output pixel of n units that its first u
// units make.
inline std::uint32_t share(std::int64_t u, int n)
{
    return static_cast<std::uint32_t>((u * 65536 + n / 2) / n);
}

} // namespace

RowResampler::Axis::Axis(int inputs, int outputs) : n(inputs), m(outputs)
{
    if (m <= 0 || n <= 0)
        return;
    const auto count_m = static_cast<std::size_t>(m);
    if (m < n) {
        first.resize(count_m);
        count.resize(count_m);
        start.resize(count_m);
        into.assign(static_cast<std::size_t>(n), 0);
        here.assign(static_cast<std::size_t>(n), 0);
        next.assign(static_cast<std::size_t>(n), 0);
        for (int i = 0; i < m; ++i) {
            // Output i spans units i × n to (i + 1) × n; input k spans k × m
            // to (k + 1) × m.
            const std::int64_t from = std::int64_t(i) * n;
            const std::int64_t to = from + n;
            const auto f = static_cast<int>(from / m);
            const auto l = static_cast<int>((to - 1) / m);
            const auto u = static_cast<std::size_t>(i);
            first[u] = f;
            count[u] = l - f + 1;
            start[u] = static_cast<int>(weights.size());
            for (int k = f; k <= l; ++k) {
                const std::int64_t a = std::max(std::int64_t(k) * m, from) - from;
                const std::int64_t b = std::min(std::int64_t(k + 1) * m, to) - from;
                const std::uint32_t w = share(b, n) - share(a, n);
                weights.push_back(w);
                const auto v = static_cast<std::size_t>(k);
                if (std::int64_t(k) * m < from) {
                    next[v] = w; // the input began in the output before
                } else {
                    into[v] = i;
                    here[v] = w;
                }
            }
        }
    } else if (m > n) {
        left.resize(count_m);
        right.resize(count_m);
        for (int i = 0; i < m; ++i) {
            // (i + ½) × n / m − ½ in 256ths: ((2i + 1) n − m) × 256 / 2m.
            const std::int64_t position
                = std::max<std::int64_t>(0, ((2 * std::int64_t(i) + 1) * n - m) * 256 / (2 * std::int64_t(m)));
            left[static_cast<std::size_t>(i)] = static_cast<int>(position / 256);
            right[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(position % 256);
        }
    }
}

RowResampler::RowResampler(Size source, Size target)
    : m_source(source), m_target(target), m_columns(source.width, target.width), m_rows(source.height, target.height),
      m_row(static_cast<std::size_t>(std::max(0, target.width))), m_out(target)
{
    if (m_rows.m < m_rows.n) {
        m_sum.assign(m_row.size(), Sum{});
        m_nextSum.assign(m_row.size(), Sum{});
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
        const std::uint32_t* weights = c.weights.data();
        for (std::size_t i = 0; i < static_cast<std::size_t>(c.m); ++i) {
            const std::uint32_t* source = in + c.first[i];
            const std::uint32_t* w = weights + c.start[i];
            Sum sum;
            for (int k = 0; k < c.count[i]; ++k)
                add(sum, source[k], w[k]);
            out[i] = fromShares(sum);
        }
    } else {
        for (std::size_t i = 0; i < static_cast<std::size_t>(c.m); ++i) {
            const int l = c.left[i];
            out[i] = blend(in[l], in[std::min(l + 1, c.n - 1)], c.right[i]);
        }
    }
}

void RowResampler::emitBlend(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weightOfB)
{
    blendRows(a, b, m_out.row(m_emitted++), static_cast<std::size_t>(m_target.width), weightOfB);
}

void RowResampler::push(const std::uint32_t* row)
{
    if (m_target.isEmpty() || m_pushed >= m_source.height)
        return;
    const int r = m_pushed++;
    resampleRow(row, m_row.data());
    const Axis& rows = m_rows;
    if (rows.m == rows.n) {
        std::copy(m_row.begin(), m_row.end(), m_out.row(m_emitted++));
    } else if (rows.m < rows.n) {
        // Row r adds to the output row it falls in and, when it crosses that
        // row's end, to the next; an output row is done when the last row
        // that falls in it has been added.
        const auto v = static_cast<std::size_t>(r);
        const std::uint32_t here = rows.here[v];
        const std::uint32_t next = rows.next[v];
        const std::size_t width = m_row.size();
        Sum* sum = m_sum.data();
        if (next == 0) {
            for (std::size_t x = 0; x < width; ++x)
                add(sum[x], m_row[x], here);
        } else {
            Sum* nextSum = m_nextSum.data();
            for (std::size_t x = 0; x < width; ++x) {
                add(sum[x], m_row[x], here);
                add(nextSum[x], m_row[x], next);
            }
        }
        const bool done = r + 1 == rows.n || rows.into[v + 1] != rows.into[v];
        if (done) {
            std::uint32_t* out = m_out.row(m_emitted++);
            for (std::size_t x = 0; x < width; ++x)
                out[x] = fromShares(sum[x]);
            m_sum.swap(m_nextSum);
            std::fill(m_nextSum.begin(), m_nextSum.end(), Sum{});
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
