#pragma once

// Inside placing: the luma formula, in tables.

#include "values/picture.h"
#include "values/planes.h"

#include <array>
#include <cstdint>

namespace monoslate {

// The per-component luma terms, each computed exactly as the formula does,
// so the sums match the formula bit for bit.
struct LumaTerms {
    std::array<double, 256> red{}, green{}, blue{};
    LumaTerms();

    std::uint8_t operator()(std::uint32_t r, std::uint32_t g, std::uint32_t b) const
    {
        return static_cast<std::uint8_t>(static_cast<int>(red[r] + green[g] + blue[b]));
    }
};
const LumaTerms& lumaTerms();

// The luma of every pixel of an opaque picture (such as a placed colour
// picture), by the same formula: what PlaceLuma gives for the same
// placement.
LumaPlane LumaOf(const Picture& colour);

} // namespace monoslate
