/*
 * Converts between sRGB levels and linear light, and blurs a plane in two one-dimensional passes.
 * Blur takes its weights from Gaussian and does no conversion itself, so callers convert before
 * and after it.
 */
#include "linear_blur.h"

#include <algorithm>
#include <cmath>

namespace monoslate {

double ToLinear(double level)
{
    // Level 10 gives 0.039 and takes the straight segment; level 11 gives 0.043 and takes the
    // power curve.
    const double c = level / 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double ToLevel(double linear)
{
    const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return std::clamp(c, 0.0, 1.0) * 255;
}

std::vector<double> Gaussian(double sigma, int radius)
{
    std::vector<double> k(static_cast<std::size_t>(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += k[static_cast<std::size_t>(i + radius)] = std::exp(-i * i / (2 * sigma * sigma));
    // Weights that sum to 1 leave a flat area unchanged.
    for (double& w : k)
        w /= sum;
    return k;
}

Plane Blur(const Plane& in, double sigma)
{
    // Sigma 1.5 gives radius 5, so 11 taps.
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    const std::vector<double> k = Gaussian(sigma, radius);
    Plane across = in, out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            double s = 0;
            for (int i = -radius; i <= radius; ++i)
                s += k[static_cast<std::size_t>(i + radius)] * in.at(std::clamp(x + i, 0, in.width - 1), y);
            across.at(x, y) = s;
        }
    // Reads `across`, which the first pass must have filled completely.
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            double s = 0;
            for (int i = -radius; i <= radius; ++i)
                s += k[static_cast<std::size_t>(i + radius)] * across.at(x, std::clamp(y + i, 0, in.height - 1));
            out.at(x, y) = s;
        }
    return out;
}

} // namespace monoslate
