/*
 * Supplies the tone arithmetic for grey levels: brightness and contrast, conversion to light under
 * a chosen gamma, and a threshold picked from a histogram. Toned keeps results as levels of 0 to
 * 255, and Light maps such levels to 0 to 4080. OtsuThreshold works on level counts alone and
 * applies neither of them. Everything is computed in integers, so results don't depend on
 * floating-point rounding, and no function keeps state between calls.
 */
#include "tone.h"

#include <algorithm>

namespace monoslate {

namespace {

// round(x × numerator / 100), halves away from zero.
int hundredths(int x, int numerator)
{
    const int product = x * numerator;
    // Integer division drops the fraction towards zero, so half the divisor is added with the
    // product's sign: 25 × 150 = 3750 becomes 3800 / 100 = 38, and -25 gives -38.
    return (product + (product >= 0 ? 50 : -50)) / 100;
}

// The sRGB transfer function, level 0..255 to linear light in 4080ths.
// clang-format off
constexpr std::array<std::uint16_t, 256> kLinear = {
       0,    1,    2,    4,    5,    6,    7,    9,   10,   11,   12,   14,   15,   16,   18,   19,
      21,   23,   25,   27,   29,   31,   33,   35,   37,   40,   42,   45,   47,   50,   53,   56,
      59,   62,   65,   69,   72,   75,   79,   83,   87,   90,   94,   99,  103,  107,  111,  116,
     121,  125,  130,  135,  140,  145,  151,  156,  161,  167,  173,  178,  184,  190,  197,  203,
     209,  216,  222,  229,  236,  243,  250,  257,  264,  272,  279,  287,  295,  303,  311,  319,
     327,  336,  344,  353,  362,  371,  380,  389,  398,  408,  417,  427,  437,  447,  457,  467,
     477,  488,  498,  509,  520,  531,  542,  553,  565,  576,  588,  600,  612,  624,  636,  649,
     661,  674,  687,  699,  713,  726,  739,  753,  766,  780,  794,  808,  822,  837,  851,  866,
     881,  896,  911,  926,  941,  957,  973,  989, 1005, 1021, 1037, 1053, 1070, 1087, 1104, 1121,
    1138, 1155, 1173, 1190, 1208, 1226, 1244, 1263, 1281, 1300, 1318, 1337, 1356, 1376, 1395, 1415,
    1434, 1454, 1474, 1494, 1515, 1535, 1556, 1577, 1598, 1619, 1640, 1662, 1683, 1705, 1727, 1749,
    1771, 1794, 1816, 1839, 1862, 1885, 1909, 1932, 1956, 1979, 2003, 2027, 2052, 2076, 2101, 2126,
    2151, 2176, 2201, 2227, 2252, 2278, 2304, 2330, 2357, 2383, 2410, 2437, 2464, 2491, 2518, 2546,
    2573, 2601, 2629, 2658, 2686, 2715, 2744, 2773, 2802, 2831, 2860, 2890, 2920, 2950, 2980, 3011,
    3041, 3072, 3103, 3134, 3165, 3197, 3228, 3260, 3292, 3325, 3357, 3390, 3422, 3455, 3488, 3522,
    3555, 3589, 3623, 3657, 3691, 3725, 3760, 3795, 3830, 3865, 3900, 3936, 3972, 4008, 4044, 4080,
};
// clang-format on

// Exact products of sums of a picture's levels need more than 64 bits.
__extension__ using Wide = unsigned __int128;
// The difference of products in OtsuThreshold can be negative, so it needs a signed type until it
// is squared. The __extension__ mark keeps pedantic builds from warning about a type outside
// standard C++.
__extension__ using SignedWide = __int128;

// Levels raised to the power 1.5, in 4080ths.
// clang-format off
constexpr std::array<std::uint16_t, 256> kPerceptual = {
       0,    1,    3,    5,    8,   11,   15,   19,   23,   27,   32,   37,   42,   47,   52,   58,
      64,   70,   77,   83,   90,   96,  103,  111,  118,  125,  133,  141,  148,  156,  165,  173,
     181,  190,  199,  207,  216,  226,  235,  244,  253,  263,  273,  283,  292,  302,  313,  323,
     333,  344,  354,  365,  376,  387,  398,  409,  420,  431,  443,  454,  466,  477,  489,  501,
     513,  525,  537,  549,  562,  574,  587,  599,  612,  625,  638,  651,  664,  677,  690,  704,
     717,  730,  744,  758,  771,  785,  799,  813,  827,  841,  855,  870,  884,  899,  913,  928,
     942,  957,  972,  987, 1002, 1017, 1032, 1047, 1063, 1078, 1093, 1109, 1125, 1140, 1156, 1172,
    1188, 1204, 1220, 1236, 1252, 1268, 1284, 1301, 1317, 1334, 1350, 1367, 1384, 1400, 1417, 1434,
    1451, 1468, 1485, 1502, 1520, 1537, 1554, 1572, 1589, 1607, 1624, 1642, 1660, 1678, 1695, 1713,
    1731, 1749, 1768, 1786, 1804, 1822, 1841, 1859, 1878, 1896, 1915, 1934, 1952, 1971, 1990, 2009,
    2028, 2047, 2066, 2085, 2104, 2124, 2143, 2162, 2182, 2201, 2221, 2240, 2260, 2280, 2300, 2320,
    2339, 2359, 2379, 2400, 2420, 2440, 2460, 2480, 2501, 2521, 2542, 2562, 2583, 2603, 2624, 2645,
    2666, 2686, 2707, 2728, 2749, 2770, 2792, 2813, 2834, 2855, 2877, 2898, 2919, 2941, 2962, 2984,
    3006, 3027, 3049, 3071, 3093, 3115, 3137, 3159, 3181, 3203, 3225, 3247, 3270, 3292, 3314, 3337,
    3359, 3382, 3404, 3427, 3449, 3472, 3495, 3518, 3541, 3564, 3587, 3610, 3633, 3656, 3679, 3702,
    3725, 3749, 3772, 3795, 3819, 3842, 3866, 3890, 3913, 3937, 3961, 3984, 4008, 4032, 4056, 4080,
};
// clang-format on

} // namespace

std::string_view GammaName(Gamma gamma)
{
    switch (gamma) {
    case Gamma::Linear: return "linear";
    case Gamma::Srgb: return "srgb";
    case Gamma::Perceptual: break;
    }
    // Perceptual leaves the switch to reach this line, so a value outside the enumeration gets
    // this name too.
    return "perceptual";
}

std::optional<Gamma> GammaNamed(std::string_view name)
{
    // Comparing against GammaName keeps the spellings in one place. A new Gamma must be added to
    // this list or its name won't be found; the match is exact, case included.
    for (const Gamma g : {Gamma::Perceptual, Gamma::Linear, Gamma::Srgb}) {
        if (GammaName(g) == name)
            return g;
    }
    return std::nullopt;
}

std::uint8_t Toned(std::uint8_t level, int brightness, int contrast)
{
    // Contrast stretches the distance from 128 and brightness then shifts by a percentage of 255.
    // Level 100 with brightness 10 and contrast 50 gives 128 - 42 + 26 = 112. Both at 0 return the
    // level unchanged, and contrast -100 flattens every level to 128 before the shift.
    const int v = 128 + hundredths(level - 128, 100 + contrast) + hundredths(255, brightness);
    // Clamping has to come before the narrowing: level 200 with those settings reaches 262, which
    // would wrap to 6 instead of staying at 255.
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

std::uint16_t Light(std::uint8_t level, Gamma gamma)
{
    switch (gamma) {
    case Gamma::Linear: return kLinear[level];
    // The factor 16 takes 255 to 4080, the top of both tables, so white is equal under each gamma.
    // Between the ends they differ: level 128 gives 881 for Linear, 2048 here and 1451 for
    // Perceptual.
    case Gamma::Srgb: return static_cast<std::uint16_t>(level * 16);
    case Gamma::Perceptual: break;
    }
    return kPerceptual[level];
}

int OtsuThreshold(const std::array<std::uint32_t, 256>& histogram)
{
    std::uint64_t total = 0, sum = 0;
    for (std::size_t v = 0; v < histogram.size(); ++v) {
        total += histogram[v];
        sum += v * histogram[v];
    }
    // An empty histogram answers -1, which callers can tell from any real threshold of 0 to 255.
    if (total == 0)
        return -1;
    // Between-class variance × total², in integers: (sum_low × total - sum ×
    // count_low)² / (count_low × count_high); compared as fractions.
    int best = -1;
    Wide bestNumerator = 0;
    std::uint64_t bestDenominator = 1;
    std::uint64_t countLow = 0, sumLow = 0;
    for (std::size_t t = 0; t < histogram.size(); ++t) {
        // Level t itself counts as low, so a returned threshold is the highest level of the dark
        // group.
        countLow += histogram[t];
        sumLow += t * histogram[t];
        const std::uint64_t countHigh = total - countLow;
        // A split with one side empty has no variance between classes, and its denominator would
        // be 0.
        if (countLow == 0 || countHigh == 0)
            continue;
        const SignedWide difference = static_cast<SignedWide>(sumLow) * static_cast<SignedWide>(total)
            - static_cast<SignedWide>(sum) * static_cast<SignedWide>(countLow);
        const auto numerator = static_cast<Wide>(difference * difference);
        const std::uint64_t denominator = countLow * countHigh;
        // Cross-multiplying compares the two fractions without division. The strict comparison
        // keeps the lowest of equal splits: with two pixels at 10 and two at 200, every t from 10
        // to 199 scores 760² / 4, and 10 is returned.
        if (best < 0 || numerator * bestDenominator > bestNumerator * denominator) {
            best = static_cast<int>(t);
            bestNumerator = numerator;
            bestDenominator = denominator;
        }
    }
    // With pixels at a single level no split is ever valid, so best is still -1 and the answer
    // becomes 0, apart from the -1 of an empty histogram.
    return best < 0 ? 0 : best;
}

} // namespace monoslate
