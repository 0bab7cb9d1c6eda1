#pragma once

// What the quality scorers share: sRGB levels to linear light and back, and
// the Gaussian blur that stands in for the eye adding up dots at a distance.

#include <cstddef>
#include <vector>

namespace monoslate {

// One channel of a picture, a double a pixel.
struct Plane {
    int width = 0, height = 0;
    std::vector<double> v;
    double& at(int x, int y) { return v[static_cast<std::size_t>(y * width + x)]; }
    double at(int x, int y) const { return v[static_cast<std::size_t>(y * width + x)]; }
};

// An sRGB level, 0 to 255, in linear light, 0 to 1.
double ToLinear(double level);
// Linear light, clamped to 0 to 1, as an sRGB level, 0 to 255.
double ToLevel(double linear);

// A normalised Gaussian of 2 × radius + 1 taps.
std::vector<double> Gaussian(double sigma, int radius);

// A separable Gaussian blur of radius ceil(3 sigma); beyond the edges the
// edge pixels stand in.
Plane Blur(const Plane& in, double sigma);

} // namespace monoslate
