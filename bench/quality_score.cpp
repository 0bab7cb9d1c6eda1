// The perceptual score of a frame (black and white, or four greys) against its
// grey source:
//   quality_score SOURCE.png RESULT.png
// Both are blurred with a Gaussian of sigma 1.5 and of sigma 2.5 pixels,
// averaging in linear light (what the eye adds up at a distance), turned back
// to sRGB levels and compared by SSIM (Wang et al.: an 11 × 11 Gaussian window
// of sigma 1.5, K1 = 0.01, K2 = 0.03, levels 0 to 255); the score is the mean
// of the two SSIMs. Prints the score, then the two SSIMs.
#include "conversion.h"
#include "linear_blur.h"
#include "read/read.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace monoslate;

namespace {

// The picture's luma, as the conversion computes it, in linear light.
bool load(const char* path, Plane& plane)
{
    const Result<SourcePicture> read = ReadPictureFile(path);
    if (!read) {
        std::fprintf(stderr, "quality_score: %s %s\n", path, read.error().c_str());
        return false;
    }
    const Picture& p = *read->pixels;
    plane.width = p.width();
    plane.height = p.height();
    plane.v.resize(static_cast<std::size_t>(p.width() * p.height()));
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const std::uint32_t c = p.pixel(x, y);
            plane.at(x, y) = ToLinear(Luma(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)));
        }
    }
    return true;
}

Plane levels(const Plane& linear)
{
    Plane out = linear;
    for (double& v : out.v)
        v = ToLevel(v);
    return out;
}

double ssim(const Plane& a, const Plane& b)
{
    constexpr double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
    const std::vector<double> k = Gaussian(1.5, 5);
    auto windowed = [&](auto value) {
        Plane p{a.width, a.height, std::vector<double>(a.v.size())};
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                p.at(x, y) = value(x, y);
        // The 11 × 11 Gaussian window, as two passes.
        Plane across = p, out = p;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                double s = 0;
                for (int i = -5; i <= 5; ++i)
                    s += k[static_cast<std::size_t>(i + 5)] * p.at(std::clamp(x + i, 0, p.width - 1), y);
                across.at(x, y) = s;
            }
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                double s = 0;
                for (int i = -5; i <= 5; ++i)
                    s += k[static_cast<std::size_t>(i + 5)] * across.at(x, std::clamp(y + i, 0, p.height - 1));
                out.at(x, y) = s;
            }
        return out;
    };
    const Plane ma = windowed([&](int x, int y) { return a.at(x, y); });
    const Plane mb = windowed([&](int x, int y) { return b.at(x, y); });
    const Plane aa = windowed([&](int x, int y) { return a.at(x, y) * a.at(x, y); });
    const Plane bb = windowed([&](int x, int y) { return b.at(x, y) * b.at(x, y); });
    const Plane ab = windowed([&](int x, int y) { return a.at(x, y) * b.at(x, y); });
    double sum = 0;
    for (std::size_t i = 0; i < a.v.size(); ++i) {
        const double mx = ma.v[i], my = mb.v[i];
        const double vx = aa.v[i] - mx * mx, vy = bb.v[i] - my * my, cxy = ab.v[i] - mx * my;
        sum += ((2 * mx * my + c1) * (2 * cxy + c2)) / ((mx * mx + my * my + c1) * (vx + vy + c2));
    }
    return sum / static_cast<double>(a.v.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: quality_score SOURCE.png RESULT.png\n");
        return 2;
    }
    Plane source, result;
    if (!load(argv[1], source) || !load(argv[2], result))
        return 1;
    if (source.width != result.width || source.height != result.height) {
        std::fprintf(stderr, "quality_score: the pictures differ in size\n");
        return 1;
    }
    const double near = ssim(levels(Blur(source, 1.5)), levels(Blur(result, 1.5)));
    const double far = ssim(levels(Blur(source, 2.5)), levels(Blur(result, 2.5)));
    std::printf("%.4f %.4f %.4f\n", (near + far) / 2, near, far);
    return 0;
}
