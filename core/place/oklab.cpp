/*
 * Converts RGB colours to Oklab in integers, with results in 4096ths. OklabOf takes each component
 * to linear light, mixes three cone responses, looks up their cube roots and mixes those again.
 * The root table is filled once, on first use. SquareRoot stands apart but searches by the same
 * bisection.
 */
#include "place/oklab.h"

#include "values/gamma.h"

#include <array>
#include <vector>

namespace monoslate {

namespace {

// Cone responses run from 0 to 4080 × 4096; the table takes them in steps
// of 256.
constexpr int kCubeSteps = 4080 * 4096 / 256;

// The cube root of n / kCubeSteps, in 4096ths, rounded down, by bisection.
int cubeRoot(std::int64_t n)
{
    // 4096 cubed is 2^36, so the cube of the result is compared with this directly. For n = 8160,
    // an eighth of the steps, the target is 2^33 and the root 2048.
    const std::int64_t target = n * (std::int64_t{1} << 36) / kCubeSteps;
    std::int64_t low = 0, high = 4096;
    while (low < high) {
        // Rounding the middle up lets `low = mid` always advance; otherwise the loop would never
        // end at low 0, high 1.
        const std::int64_t mid = (low + high + 1) / 2;
        if (mid * mid * mid <= target)
            low = mid;
        else
            high = mid - 1;
    }
    return static_cast<int>(low);
}

const std::vector<std::uint16_t>& cubeRoots()
{
    static const std::vector<std::uint16_t> roots = [] {
        std::vector<std::uint16_t> r(kCubeSteps + 1);
        for (int i = 0; i <= kCubeSteps; ++i)
            r[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(cubeRoot(i));
        return r;
    }();
    return roots;
}

} // namespace

Oklab OklabOf(std::uint32_t rgb)
{
    const int r = Light(static_cast<std::uint8_t>(rgb >> 16), Gamma::Linear);
    const int g = Light(static_cast<std::uint8_t>(rgb >> 8), Gamma::Linear);
    const int b = Light(static_cast<std::uint8_t>(rgb), Gamma::Linear);
    const std::vector<std::uint16_t>& root = cubeRoots();
    auto cone = [&](int cr, int cg, int cb) {
        return static_cast<int>(root[static_cast<std::size_t>((cr * r + cg * g + cb * b + 128) >> 8)]);
    };
    // Each row of weights adds up to 4096, which keeps the index within the table. A grey gives
    // three equal roots, and the last two sums below then cancel to 0.
    const int l = cone(1688, 2197, 211);
    const int m = cone(868, 2788, 440);
    const int s = cone(362, 1154, 2580);
    // Arithmetic shifts round towards minus infinity, alike for every sign.
    return {(862 * l + 3251 * m - 17 * s) >> 12, (8102 * l - 9948 * m + 1846 * s) >> 12,
        (106 * l + 3206 * m - 3312 * s) >> 12};
}

std::int64_t SquareRoot(std::int64_t n)
{
    if (n <= 0)
        return 0;
    std::int64_t low = 0, high = std::int64_t{1} << 32;
    while (low < high) {
        const std::int64_t mid = (low + high + 1) / 2;
        // Dividing avoids the overflow mid * mid could cause, and mid is at least 1 here. For n =
        // 10, 3 passes (10 / 3 = 3) and 4 fails (10 / 4 = 2), so the root is 3.
        if (mid <= n / mid)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

} // namespace monoslate
