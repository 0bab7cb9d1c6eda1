/*
 * Computes luma from red, green and blue by adding three table entries, for single colours and
 * whole pictures. Both ways share one set of tables.
 */
#include "place/luma.h"

#include "place/place.h"

namespace monoslate {

LumaTerms::LumaTerms()
{
    for (int v = 0; v < 256; ++v) {
        red[static_cast<std::size_t>(v)] = 0.299 * v;
        green[static_cast<std::size_t>(v)] = 0.587 * v;
        blue[static_cast<std::size_t>(v)] = 0.114 * v;
    }
}

const LumaTerms& lumaTerms()
{
    // Built on the first call and shared from then on.
    static const LumaTerms terms;
    return terms;
}

int Luma(int r, int g, int b)
{
    // Each component indexes a table directly, so it must lie in 0 to 255. The cast drops the
    // fraction: pure red sums to 76.245 and gives 76.
    const LumaTerms& t = lumaTerms();
    return static_cast<int>(t.red[static_cast<std::size_t>(r)] + t.green[static_cast<std::size_t>(g)]
        + t.blue[static_cast<std::size_t>(b)]);
}

LumaPlane LumaOf(const Picture& colour)
{
    LumaPlane luma(colour.size(), 0);
    const LumaTerms& terms = lumaTerms();
    for (int y = 0; y < colour.height(); ++y) {
        const std::uint32_t* in = colour.row(y);
        std::uint8_t* out = luma.row(y);
        for (int x = 0; x < colour.width(); ++x) {
            const std::uint32_t p = in[x];
            out[x] = terms((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        }
    }
    return luma;
}

} // namespace monoslate
