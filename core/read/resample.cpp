#include "read/resample.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace monoslate {

namespace {

using Sum = RowResampler::Sum;

// The shrinking sums: each output channel is Σ weight × input channel, the
// weights in 65536ths below 65536 (an input never covers a whole output when
// an axis shrinks) and adding up to 65536, in 32-bit lanes (255 × 65536
// fits), then (sum + 32768) / 65536 rounded down. With SSE2 (every x86-64)
// two pixels' channels are multiplied at once in 16-bit lanes, the products'
// low and high halves put together in 32-bit lanes; the sums are the same
// whole numbers either way.

inline Sum lanes(std::uint32_t p)
{
    return Sum{p & 0xFFu, (p >> 8) & 0xFFu, (p >> 16) & 0xFFu, p >> 24};
}

inline std::uint32_t fromShares(Sum sum)
{
    const Sum c = (sum + 0x8000u) >> 16;
    return c[0] | (c[1] << 8) | (c[2] << 16) | (c[3] << 24);
}

#ifdef __SSE2__
// Two pixels' channels times their 16-bit weights (w, four of each pixel's
// weight): the products of the first pixel in `first`, of the second in
// `second`.
inline void products(__m128i pixels, __m128i w, __m128i& first, __m128i& second)
{
    const __m128i channels = _mm_unpacklo_epi8(pixels, _mm_setzero_si128());
    const __m128i low = _mm_mullo_epi16(channels, w);
    const __m128i high = _mm_mulhi_epu16(channels, w);
    first = _mm_unpacklo_epi16(low, high);
    second = _mm_unpackhi_epi16(low, high);
}

inline __m128i twoPixels(const std::uint32_t* p)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

inline std::uint32_t packed(__m128i sum)
{
    const __m128i c = _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(0x8000)), 16);
    const __m128i words = _mm_packs_epi32(c, c);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}
#endif

// A sum back to a pixel.
inline std::uint32_t pixelOf(const Sum& sum)
{
#ifdef __SSE2__
    return packed(_mm_load_si128(reinterpret_cast<const __m128i*>(&sum)));
#else
    return fromShares(sum);
#endif
}

// One row shrunk, each output from `taps` inputs from tapFirst[i]; `Taps`
// the same number when known when compiled (two, as a shrink to between
// half and the whole gives, or four, as one to between a third and a half
// gives), 0 otherwise.
template <int Taps>
void shrinkRow(const std::uint32_t* in, std::uint32_t* out, const RowResampler::Axis& axis)
{
    const int taps = Taps > 0 ? Taps : axis.taps;
    const int m = axis.m;
    const int* first = axis.tapFirst.data();
#ifdef __SSE2__
    const std::uint16_t* w = axis.tapLanes.data();
    for (int i = 0; i < m; ++i, w += taps * 4) {
        const std::uint32_t* source = in + first[i];
        __m128i sum = _mm_setzero_si128();
        int k = 0;
        for (; k + 2 <= taps; k += 2) {
            __m128i a, b;
            products(twoPixels(source + k), _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + k * 4)), a, b);
            sum = _mm_add_epi32(sum, _mm_add_epi32(a, b));
        }
        if (Taps == 0 && k < taps) {
            __m128i a, b;
            products(_mm_cvtsi32_si128(static_cast<int>(source[k])),
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(w + k * 4)), a, b);
            sum = _mm_add_epi32(sum, a);
        }
        out[i] = packed(sum);
    }
#else
    const std::uint32_t* w = axis.tapWeights.data();
    for (int i = 0; i < m; ++i, w += taps) {
        const std::uint32_t* source = in + first[i];
        Sum sum{0, 0, 0, 0};
        for (int k = 0; k < taps; ++k)
            sum += lanes(source[k]) * w[k];
        out[i] = fromShares(sum);
    }
#endif
}

// Each two neighbours of a row into one, (a + b + 1) / 2 a channel: the
// same as the weighted sum with weights of one half each.
void halveRow(const std::uint32_t* in, std::uint32_t* out, int m)
{
    int i = 0;
#ifdef __SSE2__
    for (; i + 4 <= m; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i + 4));
        // Even pixels and odd pixels, side by side.
        const __m128i even = _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), 0x88));
        const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), 0xDD));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_avg_epu8(even, odd));
    }
#endif
    for (; i < m; ++i) {
        const Sum sum = lanes(in[2 * i]) * 32768u + lanes(in[2 * i + 1]) * 32768u;
        out[i] = fromShares(sum);
    }
}

// Two rows into one, (a + b + 1) / 2 a channel.
void averageRows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out, std::size_t width)
{
    std::size_t x = 0;
#ifdef __SSE2__
    for (; x + 4 <= width; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_avg_epu8(p, q));
    }
#endif
    for (; x < width; ++x)
        out[x] = fromShares(lanes(a[x]) * 32768u + lanes(b[x]) * 32768u);
}

// sums[x] += row[x] × weight over a row, or with `first`, sums[x] =
// row[x] × weight: the row begins the sums.
template <bool First>
void addRow(Sum* sums, const std::uint32_t* row, std::size_t width, std::uint32_t weight)
{
    std::size_t x = 0;
#ifdef __SSE2__
    const __m128i w = _mm_set1_epi16(short(weight));
    for (; x + 2 <= width; x += 2) {
        __m128i a, b;
        products(twoPixels(row + x), w, a, b);
        auto* s = reinterpret_cast<__m128i*>(sums + x);
        if constexpr (First) {
            _mm_store_si128(s, a);
            _mm_store_si128(s + 1, b);
        } else {
            _mm_store_si128(s, _mm_add_epi32(_mm_load_si128(s), a));
            _mm_store_si128(s + 1, _mm_add_epi32(_mm_load_si128(s + 1), b));
        }
    }
#endif
    for (; x < width; ++x) {
        if constexpr (First)
            sums[x] = lanes(row[x]) * weight;
        else
            sums[x] += lanes(row[x]) * weight;
    }
}

void addRow(Sum* sums, const std::uint32_t* row, std::size_t width, std::uint32_t weight, bool first)
{
    if (first)
        addRow<true>(sums, row, width, weight);
    else
        addRow<false>(sums, row, width, weight);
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
    halves = n == 2 * m;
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
        // An even number of taps where the input is long enough, so that
        // they pair up.
        taps = *std::max_element(count.begin(), count.end());
        if (taps % 2 == 1 && taps < n)
            ++taps;
        tapFirst.resize(count_m);
        tapWeights.assign(count_m * static_cast<std::size_t>(taps), 0);
        for (std::size_t i = 0; i < count_m; ++i) {
            // Ending no later than the last input: the extra taps go first.
            const int lead = std::max(0, first[i] + taps - n);
            tapFirst[i] = first[i] - lead;
            for (int k = 0; k < count[i]; ++k)
                tapWeights[i * static_cast<std::size_t>(taps) + static_cast<std::size_t>(lead + k)]
                    = weights[static_cast<std::size_t>(start[i] + k)];
        }
        tapLanes.reserve(tapWeights.size() * 4);
        for (const std::uint32_t w : tapWeights)
            tapLanes.insert(tapLanes.end(), 4, static_cast<std::uint16_t>(w));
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
      m_row(static_cast<std::size_t>(std::max(0, target.width))), m_out(target, Picture::Unfilled{})
{
    if (m_rows.halves) {
        m_previous.resize(m_row.size());
    } else if (m_rows.m < m_rows.n) {
        m_sum.resize(m_row.size());
        m_nextSum.resize(m_row.size());
    } else if (m_rows.m > m_rows.n) {
        m_previous.resize(m_row.size());
    }
}

void RowResampler::resampleRow(const std::uint32_t* in, std::uint32_t* out) const
{
    const Axis& c = m_columns;
    if (c.m == c.n) {
        std::copy(in, in + c.n, out);
    } else if (c.halves) {
        halveRow(in, out, c.m);
    } else if (c.m < c.n) {
        if (c.taps == 2)
            shrinkRow<2>(in, out, c);
        else if (c.taps == 4)
            shrinkRow<4>(in, out, c);
        else
            shrinkRow<0>(in, out, c);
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
    const Axis& rows = m_rows;
    if (rows.m == rows.n) {
        resampleRow(row, m_out.row(m_emitted++));
        return;
    }
    resampleRow(row, m_row.data());
    if (rows.halves) {
        // An odd row waits for the even one after it.
        if (r % 2 == 1)
            averageRows(m_previous.data(), m_row.data(), m_out.row(m_emitted++), m_row.size());
        else
            m_previous.swap(m_row);
    } else if (rows.m < rows.n) {
        // Row r adds to the output row it falls in and, when it crosses that
        // row's end, to the next; an output row is done when the last row
        // that falls in it has been added.
        const auto v = static_cast<std::size_t>(r);
        const std::uint32_t here = rows.here[v];
        const std::uint32_t next = rows.next[v];
        const std::size_t width = m_row.size();
        addRow(m_sum.data(), m_row.data(), width, here, m_sumEmpty);
        m_sumEmpty = false;
        if (next != 0) {
            addRow(m_nextSum.data(), m_row.data(), width, next, m_nextSumEmpty);
            m_nextSumEmpty = false;
        }
        const bool done = r + 1 == rows.n || rows.into[v + 1] != rows.into[v];
        if (done) {
            std::uint32_t* out = m_out.row(m_emitted++);
            const Sum* sum = m_sum.data();
            for (std::size_t x = 0; x < width; ++x)
                out[x] = pixelOf(sum[x]);
            m_sum.swap(m_nextSum);
            m_sumEmpty = m_nextSumEmpty;
            m_nextSumEmpty = true;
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
    // Rows never reached (fewer rows pushed than the source has) are black,
    // as a new picture is.
    for (int y = m_emitted; y < m_target.height; ++y)
        std::fill_n(m_out.row(y), m_target.width, kOpaqueBlack);
    m_emitted = std::max(m_emitted, m_target.height);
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
