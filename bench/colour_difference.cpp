/*
 * Converts linear sRGB to CIELAB and measures how far apart two such colours are by CIEDE2000.
 * LabFromLinear feeds its result to Ciede2000, which corrects a*, derives chroma and hue, then
 * divides each difference by a weight taken from the pair's means. The helpers hold no state, and
 * angles stay in degrees until a trigonometric call.
 */
#include "colour_difference.h"

#include <cmath>
#include <numbers>

namespace monoslate {

namespace {

// sRGB primaries to CIE XYZ (IEC 61966-2-1).
constexpr double kToXyz[3][3] = {
    {0.4124, 0.3576, 0.1805},
    {0.2126, 0.7152, 0.0722},
    {0.0193, 0.1192, 0.9505},
};
// The row sums, 0.9505, 1 and 1.089: dividing by them gives any grey three equal ratios, hence a
// and b of 0.
constexpr double kWhite[3] = {
    kToXyz[0][0] + kToXyz[0][1] + kToXyz[0][2],
    kToXyz[1][0] + kToXyz[1][1] + kToXyz[1][2],
    kToXyz[2][0] + kToXyz[2][1] + kToXyz[2][2],
};

double labCurve(double t)
{
    constexpr double delta = 6.0 / 29;
    // Both branches give 6/29 at the threshold, so the curve has no jump; at 0 the line gives
    // 4/29, which makes L 0.
    return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29;
}

constexpr double kDegree = std::numbers::pi / 180;

// sqrt(C^7 / (C^7 + 25^7)): near 0 for neutral colours, near 1 for saturated
// ones.
double saturatedShare(double c)
{
    const double c7 = std::pow(c, 7);
    return std::sqrt(c7 / (c7 + std::pow(25.0, 7)));
}

// A hue angle in degrees, 0 to 360; 0 for a neutral colour.
double hue(double a, double b)
{
    if (a == 0 && b == 0)
        return 0;
    const double h = std::atan2(b, a) / kDegree;
    return h < 0 ? h + 360 : h;
}

} // namespace

Lab LabFromLinear(double red, double green, double blue)
{
    double f[3];
    for (int i = 0; i < 3; ++i)
        f[i] = labCurve((kToXyz[i][0] * red + kToXyz[i][1] * green + kToXyz[i][2] * blue) / kWhite[i]);
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

double Ciede2000(const Lab& first, const Lab& second)
{
    // Chroma, with a* stretched where colours are near neutral.
    const double meanChroma = (std::hypot(first.a, first.b) + std::hypot(second.a, second.b)) / 2;
    const double g = 0.5 * (1 - saturatedShare(meanChroma));
    const double a1 = (1 + g) * first.a, a2 = (1 + g) * second.a;
    const double c1 = std::hypot(a1, first.b), c2 = std::hypot(a2, second.b);
    const double h1 = hue(a1, first.b), h2 = hue(a2, second.b);

    // The differences in lightness, chroma and hue.
    const double dL = second.l - first.l;
    const double dC = c2 - c1;
    double dh = 0;
    // A neutral colour has no hue: dh stays 0, and the sum in meanH is then already the other
    // colour's hue.
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        // Hues 350 and 30 differ by -320, which becomes 40; their mean below is (380 - 360) / 2 =
        // 10.
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(c1 * c2) * std::sin(dh / 2 * kDegree);

    // The means, the hue's taken the short way round the circle.
    const double meanL = (first.l + second.l) / 2;
    const double meanC = (c1 + c2) / 2;
    double meanH = h1 + h2;
    if (c1 * c2 != 0) {
        if (std::abs(h1 - h2) <= 180)
            meanH /= 2;
        else if (h1 + h2 < 360)
            meanH = (meanH + 360) / 2;
        else
            meanH = (meanH - 360) / 2;
    }

    const double t = 1 - 0.17 * std::cos((meanH - 30) * kDegree) + 0.24 * std::cos(2 * meanH * kDegree)
        + 0.32 * std::cos((3 * meanH + 6) * kDegree) - 0.20 * std::cos((4 * meanH - 63) * kDegree);
    const double dTheta = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
    const double rC = 2 * saturatedShare(meanC);
    const double l50 = (meanL - 50) * (meanL - 50);
    const double sL = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sC = 1 + 0.045 * meanC;
    const double sH = 1 + 0.015 * meanC * t;
    const double rT = -std::sin(2 * dTheta * kDegree) * rC;

    const double l = dL / sL, c = dC / sC, h = dH / sH;
    // rT lies between -1.74 and 0, so the cross term cannot make the sum under the root negative
    // beyond rounding.
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

} // namespace monoslate
