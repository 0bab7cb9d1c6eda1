/*
 * Holds the integer arithmetic behind tone: one level's brightness and contrast, and the threshold
 * that best parts a histogram. Neither uses floating point, so rounding and ties come out the same
 * everywhere.
 */
#include "quantise/tone.h"

#include <algorithm>

namespace monoslate {

namespace {

// round(x × numerator / 100), halves away from zero.
int hundredths(int x, int numerator)
{
    // Division truncates towards zero, so the half added takes the product's sign: -3 at 50 is
    // -150, then -200, giving -2.
    const int product = x * numerator;
    return (product + (product >= 0 ? 50 : -50)) / 100;
}

// Exact products of sums of a picture's levels need more than 64 bits.
__extension__ using Wide = unsigned __int128;
__extension__ using SignedWide = __int128;

} // namespace

std::uint8_t Toned(std::uint8_t level, int brightness, int contrast)
{
    const int v = 128 + hundredths(level - 128, 100 + contrast) + hundredths(255, brightness);
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

std::optional<int> OtsuThreshold(const std::array<std::uint32_t, 256>& histogram)
{
    std::uint64_t total = 0, sum = 0;
    for (std::size_t v = 0; v < histogram.size(); ++v) {
        total += histogram[v];
        sum += v * histogram[v];
    }
    if (total == 0)
        return std::nullopt;
    // Between-class variance × total², in integers: (sum_low × total - sum ×
    // count_low)² / (count_low × count_high); compared as fractions.
    int best = -1;
    Wide bestNumerator = 0;
    std::uint64_t bestDenominator = 1;
    std::uint64_t countLow = 0, sumLow = 0;
    for (std::size_t t = 0; t < histogram.size(); ++t) {
        countLow += histogram[t];
        sumLow += t * histogram[t];
        const std::uint64_t countHigh = total - countLow;
        // A split with an empty side parts nothing, and its denominator would be 0.
        if (countLow == 0 || countHigh == 0)
            continue;
        const SignedWide difference = static_cast<SignedWide>(sumLow) * static_cast<SignedWide>(total)
            - static_cast<SignedWide>(sum) * static_cast<SignedWide>(countLow);
        const auto numerator = static_cast<Wide>(difference * difference);
        const std::uint64_t denominator = countLow * countHigh;
        // Only a strictly greater fraction replaces the best, so ties keep the lowest level. Two
        // pixels at 10 and two at 200 score alike for every t from 10 to 199, and 10 is returned.
        if (best < 0 || numerator * bestDenominator > bestNumerator * denominator) {
            best = static_cast<int>(t);
            bestNumerator = numerator;
            bestDenominator = denominator;
        }
    }
    // No split was possible because all pixels share one level.
    return best < 0 ? 0 : best;
}

} // namespace monoslate
