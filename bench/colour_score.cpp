// The colour difference of a frame in colour (black, white and an accent)
// from its colour source:
//   colour_score SOURCE.png RESULT.png
// Both are blurred with a Gaussian of sigma 1.5 and of sigma 2.5 pixels, each
// channel in linear light (what the eye adds up at a distance), as
// quality_score blurs grey; each pixel is then taken to CIELAB and the two
// compared by CIEDE2000. The score is the mean of the two blurs' mean
// differences: lower is closer, 0 the same picture. Prints the score, then
// the two means.
#include "colour_difference.h"
#include "linear_blur.h"
#include "read/read.h"

#include <array>
#include <cstdio>

using namespace monoslate;

namespace {

using Channels = std::array<Plane, 3>; // red, green, blue

// The picture's channels in linear light.
bool load(const char* path, Channels& channels)
{
    const Result<SourcePicture> read = ReadPictureFile(path);
    if (!read) {
        std::fprintf(stderr, "colour_score: %s %s\n", path, read.error().c_str());
        return false;
    }
    const Picture& p = *read->pixels;
    for (Plane& c : channels)
        c = {p.width(), p.height(), std::vector<double>(static_cast<std::size_t>(p.width() * p.height()))};
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const std::uint32_t c = p.pixel(x, y);
            if (c >> 24 != 0xFF) {
                std::fprintf(stderr, "colour_score: %s is not opaque\n", path);
                return false;
            }
            for (int i = 0; i < 3; ++i)
                channels[static_cast<std::size_t>(i)].at(x, y) = ToLinear((c >> (16 - 8 * i)) & 0xFF);
        }
    }
    return true;
}

double meanDifference(const Channels& source, const Channels& result, double sigma)
{
    Channels a, b;
    for (std::size_t i = 0; i < 3; ++i) {
        a[i] = Blur(source[i], sigma);
        b[i] = Blur(result[i], sigma);
    }
    double sum = 0;
    for (std::size_t k = 0; k < a[0].v.size(); ++k)
        sum += Ciede2000(
            LabFromLinear(a[0].v[k], a[1].v[k], a[2].v[k]), LabFromLinear(b[0].v[k], b[1].v[k], b[2].v[k]));
    return sum / static_cast<double>(a[0].v.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: colour_score SOURCE.png RESULT.png\n");
        return 2;
    }
    Channels source, result;
    if (!load(argv[1], source) || !load(argv[2], result))
        return 1;
    if (source[0].width != result[0].width || source[0].height != result[0].height) {
        std::fprintf(stderr, "colour_score: the pictures differ in size\n");
        return 1;
    }
    const double near = meanDifference(source, result, 1.5);
    const double far = meanDifference(source, result, 2.5);
    std::printf("%.4f %.4f %.4f\n", (near + far) / 2, near, far);
    return 0;
}
