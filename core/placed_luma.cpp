/*
 * Computes luma from colour by adding three table entries and truncating the sum. One set of
 * tables serves the single-pixel function, the direct placement and the reduction of a finished
 * colour picture, so all three round alike. Direct placement writes grey over a background plane
 * without storing colours.
 */
#include "placed_luma.h"

#include "placed_over_background.h"

#include <algorithm>
#include <array>

namespace monoslate {

namespace {

// The per-component luma terms, each computed exactly as the formula does, so
// the sums match the formula bit for bit.
struct LumaTerms {
    std::array<double, 256> red{}, green{}, blue{};
    LumaTerms()
    {
        for (int v = 0; v < 256; ++v) {
            red[static_cast<std::size_t>(v)] = 0.299 * v;
            green[static_cast<std::size_t>(v)] = 0.587 * v;
            blue[static_cast<std::size_t>(v)] = 0.114 * v;
        }
    }
};

const LumaTerms& lumaTerms()
{
    // Built on the first call and shared from then on; the language makes this initialisation
    // happen once even when threads arrive together.
    static const LumaTerms terms;
    return terms;
}

} // namespace

int Luma(int r, int g, int b)
{
    const LumaTerms& t = lumaTerms();
    // Each argument indexes a table unchecked, so it must be within 0 to 255. Pure red gives
    // 76.245, truncated to 76. The order of the additions matters, since another order can round
    // differently and move a sum across a whole number.
    return static_cast<int>(t.red[static_cast<std::size_t>(r)] + t.green[static_cast<std::size_t>(g)]
        + t.blue[static_cast<std::size_t>(b)]);
}

LumaPlane PlaceLuma(const SourcePicture& source, const Turn& turn, const Placement& placement, Background background)
{
    const Size panel = placement.panel;
    // Pixels the picture does not cover keep this value.
    LumaPlane luma{panel,
        std::vector<std::uint8_t>(static_cast<std::size_t>(panel.width) * static_cast<std::size_t>(panel.height),
            background == Background::White ? 255 : 0)};
    const LumaTerms& t = lumaTerms();
    std::uint8_t* out = luma.values.data();
    PlaceOverBackground(source, turn, placement, background,
        [out, &t](std::size_t i, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
            // The same additions in the same order as in Luma, so the bytes agree with it.
            out[i] = static_cast<std::uint8_t>(static_cast<int>(t.red[r] + t.green[g] + t.blue[b]));
        });
    return luma;
}

LumaPlane LumaOf(const Picture& colour)
{
    LumaPlane luma{colour.size(),
        std::vector<std::uint8_t>(
            static_cast<std::size_t>(colour.width()) * static_cast<std::size_t>(colour.height()))};
    const LumaTerms& t = lumaTerms();
    for (int y = 0; y < colour.height(); ++y) {
        const std::uint32_t* in = colour.row(y);
        std::uint8_t* out = luma.row(y);
        for (int x = 0; x < colour.width(); ++x) {
            // The alpha byte is ignored: the colours must already be laid over their background.
            const std::uint32_t p = in[x];
            out[x] = static_cast<std::uint8_t>(
                static_cast<int>(t.red[(p >> 16) & 0xFF] + t.green[(p >> 8) & 0xFF] + t.blue[p & 0xFF]));
        }
    }
    return luma;
}

} // namespace monoslate
