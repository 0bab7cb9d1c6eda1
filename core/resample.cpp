#include "resample.h"

#include <algorithm>

namespace monoslate {

namespace {

// The four channels of a pixel, each widened to 32 bits.
struct Channels {
    std::uint32_t a = 0, r = 0, g = 0, b = 0;

    void add(std::uint32_t p, std::uint32_t weight)
    {
        a += (p >> 24) * weight;
        r += ((p >> 16) & 0xFF) * weight;
        g += ((p >> 8) & 0xFF) * weight;
        b += (p & 0xFF) * weight;
    }
    void add(std::uint32_t p)
    {
        a += p >> 24;
        r += (p >> 16) & 0xFF;
        g += (p >> 8) & 0xFF;
        b += p & 0xFF;
    }
    // Divided by `total`, rounded to the nearest integer, halves up.
    std::uint32_t pixel(std::uint32_t total) const
    {
        const std::uint32_t half = total / 2;
        return ((a + half) / total) << 24 | ((r + half) / total) << 16 | ((g + half) / total) << 8 | (b + half) / total;
    }
};

// Input pixels a and b weighted 256 - w and w, in 256ths, rounded.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, int w)
{
    const auto wb = static_cast<std::uint32_t>(w);
    const std::uint32_t wa = 256 - wb;
    auto channel = [&](int shift) {
        return ((((a >> shift) & 0xFF) * wa + ((b >> shift) & 0xFF) * wb + 128) >> 8) << shift;
    };
    return channel(24) | channel(16) | channel(8) | channel(0);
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
            const std::int64_t position = std::max<std::int64_t>(0, ((2 * std::int64_t(i) + 1) * n - m) * 256 / (2 * std::int64_t(m)));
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
        m_sum.assign(4 * m_row.size(), 0);
        m_nextSum.assign(4 * m_row.size(), 0);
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
        for (int i = 0; i < c.m; ++i) {
            const auto u = static_cast<std::size_t>(i);
            const int f = c.first[u];
            const int l = c.last[u];
            Channels sum;
            if (f == l) {
                sum.add(in[f], static_cast<std::uint32_t>(c.n));
            } else {
                Channels middle;
                for (int k = f + 1; k < l; ++k)
                    middle.add(in[k]);
                sum.add(in[f], static_cast<std::uint32_t>(c.firstUnits[u]));
                sum.add(in[l], static_cast<std::uint32_t>(c.lastUnits[u]));
                const auto units = static_cast<std::uint32_t>(c.m);
                sum.a += middle.a * units;
                sum.r += middle.r * units;
                sum.g += middle.g * units;
                sum.b += middle.b * units;
            }
            out[i] = sum.pixel(static_cast<std::uint32_t>(c.n));
        }
    } else {
        for (int i = 0; i < c.m; ++i) {
            const auto u = static_cast<std::size_t>(i);
            const int l = c.left[u];
            out[i] = blend(in[l], in[std::min(l + 1, c.n - 1)], c.right[u]);
        }
    }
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
        const auto here = static_cast<std::uint32_t>(std::min(end, boundary) - std::int64_t(r) * rows.m);
        const auto beyond = static_cast<std::uint32_t>(rows.m) - here;
        for (std::size_t x = 0; x < m_row.size(); ++x) {
            const std::uint32_t p = m_row[x];
            std::uint32_t* s = &m_sum[4 * x];
            std::uint32_t* t = &m_nextSum[4 * x];
            const std::uint32_t c[4] = {p >> 24, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
            for (int k = 0; k < 4; ++k) {
                s[k] += c[k] * here;
                t[k] += c[k] * beyond;
            }
        }
        if (end >= boundary) {
            const auto total = static_cast<std::uint32_t>(rows.n);
            std::uint32_t* out = m_out.row(m_emitted++);
            for (std::size_t x = 0; x < m_row.size(); ++x) {
                const std::uint32_t* s = &m_sum[4 * x];
                const Channels sum{s[0], s[1], s[2], s[3]};
                out[x] = sum.pixel(total);
            }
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
