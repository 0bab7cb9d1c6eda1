#include "dither/dither.h"

#include "dither/dither_kernels.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace monoslate {

namespace {

struct Nearest {
    Inks inks;
    int least = 0, most = 0; // the chroma a colour plus its error may ask for
    // The accent's weighed chroma alone puts it at least half of white from
    // every colour of no chroma towards it (as InksOf weighs it).
    bool accentFarFromGreys = false;

    explicit Nearest(const Inks& i)
        : inks(i), least(-i.accent.chroma), most(2 * i.accent.chroma),
          accentFarFromGreys(i.accent.chroma > 0 && std::int64_t{i.accent.chroma} * i.chromaWeight >= 2 * kLevelWhite)
    {}

    int operator()(int light, int chroma) const
    {
        // A colour of no chroma towards the accent (or less) is at least as
        // near black or white as the accent: its distance from the accent
        // in chroma alone is half of white more than from them, and in
        // light the nearer of black and white is at most half of white away
        // (or, beyond them, nearer than the accent, which lies between).
        if (chroma <= 0 && accentFarFromGreys)
            return 2 * light >= kLevelWhite ? 1 : 0;
        auto distance = [&](int l, int c) {
            const std::int64_t dl = light - l;
            const std::int64_t dc = std::int64_t{chroma - c} * inks.chromaWeight / 4;
            return dl * dl + dc * dc;
        };
        // Black and white differ in light alone: the nearer of them is
        // white from half of white up. Ties: white over black (as a grey's
        // threshold), black and white over the accent.
        const int grey = 2 * light >= kLevelWhite ? 1 : 0;
        const std::int64_t accent = distance(inks.accent.light, inks.accent.chroma);
        return accent < distance(grey * kLevelWhite, 0) ? kAccentInk : grey;
    }
    static constexpr int kAccentInk = 2;
};

template <const auto& K, int Step>
void diffuseRow(const InkPoint* colours, std::uint8_t* out, InkPoint* errors, InkPoint* const below[2], int width,
    const Nearest& nearest, const InkPoint ink[3])
{
    InkPoint carry1, carry2;
    for (int i = 0; i < width; ++i) {
        const int x = Step > 0 ? i : width - 1 - i;
        const int light = colours[x].light + errors[x].light + carry1.light;
        const int chroma
            = std::clamp(colours[x].chroma + errors[x].chroma + carry1.chroma, nearest.least, nearest.most);
        const int v = nearest(light, chroma);
        out[x] = static_cast<std::uint8_t>(v);
        const int el = light - ink[v].light, ec = chroma - ink[v].chroma;
        carry1 = carry2;
        carry2 = {};
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            (
                [&] {
                    constexpr Tap t = K.taps[I];
                    const int sl = el * t.weight / K.divisor, sc = ec * t.weight / K.divisor; // towards zero
                    if constexpr (t.dy == 0) {
                        InkPoint& c = t.dx == 1 ? carry1 : carry2;
                        c.light += sl;
                        c.chroma += sc;
                    } else {
                        InkPoint& b = below[t.dy - 1][x + t.dx * Step];
                        b.light += sl;
                        b.chroma += sc;
                    }
                }(),
                ...);
        }
        (std::make_index_sequence<K.taps.size()>{});
    }
}

template <const auto& K>
void diffuse(bool serpentine, std::span<const InkPoint> colours, int width, int height, const Inks& inks,
    std::span<std::uint8_t> out)
{
    const Nearest nearest(inks);
    const InkPoint ink[3] = {{0, 0}, {kLevelWhite, 0}, inks.accent};
    const auto stride = static_cast<std::size_t>(width + 2 * kMargin);
    std::vector<InkPoint> store(3 * stride);
    InkPoint* rows[3] = {store.data() + kMargin, store.data() + stride + kMargin, store.data() + 2 * stride + kMargin};
    for (int y = 0; y < height; ++y) {
        const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        InkPoint* const below[2] = {rows[1], rows[2]};
        if (serpentine && y % 2 == 1)
            diffuseRow<K, -1>(colours.data() + offset, out.data() + offset, rows[0], below, width, nearest, ink);
        else
            diffuseRow<K, 1>(colours.data() + offset, out.data() + offset, rows[0], below, width, nearest, ink);
        std::fill(rows[0] - kMargin, rows[0] - kMargin + stride, InkPoint{});
        std::rotate(rows, rows + 1, rows + 3);
    }
}

// A colour's shares of white and the accent (black takes the rest), in
// kLevelWhite: light = white + accent's share of the accent's light, chroma
// = the accent's share of its chroma; shares below zero are none, and when
// together they pass the whole, both shrink to fit.
std::pair<int, int> shares(const InkPoint& colour, const InkPoint& accent)
{
    const int a = accent.chroma > 0 ? std::clamp(colour.chroma * kLevelWhite / accent.chroma, 0, kLevelWhite) : 0;
    int w = std::clamp(colour.light - a * accent.light / kLevelWhite, 0, kLevelWhite);
    int s = a;
    if (w + s > kLevelWhite) {
        const int total = w + s;
        w = w * kLevelWhite / total;
        s = kLevelWhite - w;
    }
    return {w, s};
}

void ordered(const ThresholdMap& map, std::span<const InkPoint> colours, int width, int height, int originX,
    int originY, const Inks& inks, std::span<std::uint8_t> out)
{
    const int mask = map.side - 1;
    for (int y = 0; y < height; ++y) {
        const std::uint16_t* row = map.thresholds.data() + ((y + originY) & mask) * map.side;
        const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            const auto [white, accent] = shares(colours[offset + static_cast<std::size_t>(x)], inks.accent);
            const int t = row[(x + originX) & mask];
            out[offset + static_cast<std::size_t>(x)] = white > t ? 1 : white + accent > t ? 2 : 0;
        }
    }
}

} // namespace

void DitherInks(Dither dither, bool serpentine, std::span<const InkPoint> colours, int width, int height, int originX,
    int originY, const Inks& inks, std::span<std::uint8_t> values)
{
    if (width <= 0 || height <= 0)
        return;
    if (dither == Dither::DirectBinarySearch)
        dither = kDbsStart;
    if (VisitKernel(
            dither, [&]<const auto & K>() { diffuse<K>(serpentine, colours, width, height, inks, values); }))
        return;
    if (IsOrdered(dither)) {
        ordered(ThresholdMapOf(dither), colours, width, height, originX, originY, inks, values);
        return;
    }
    const Nearest nearest(inks);
    for (std::size_t i = 0; i < colours.size(); ++i)
        values[i] = static_cast<std::uint8_t>(nearest(colours[i].light, colours[i].chroma));
}

} // namespace monoslate
