/*
 * Limits pictures that are decoded whole, and resamples such a picture in its stored orientation
 * before it is turned upright.
 */
#include "read/whole_picture.h"

#include "read/orientation.h"
#include "read/picture_limits.h"
#include "read/resample.h"
#include "values/placement.h"

#include <string>

namespace monoslate {

Result<void> FitsWhole(Size size)
{
    if (ExceedsPictureCeiling(size))
        return Failure{TooLargeRefusal(size)};
    // Four bytes a pixel; the first factor is widened so that the product is worked out in 64
    // bits.
    if (std::int64_t(size.width) * size.height * 4 > kMaxWholePictureBytes)
        return Failure{"is too large to decode (" + std::to_string(size.width) + " × " + std::to_string(size.height)
            + " pixels, decoded whole)"};
    return {};
}

SourcePicture ReducedFor(Picture stored, const ReadTarget& target, int orientation)
{
    const Orientation o = orientation >= 1 && orientation <= 8 ? Orientation(orientation) : Orientation::Upright;
    const Size upright = SwapsAxes(o) ? stored.size().transposed() : stored.size();
    const Size placed = LargestPlacement(upright, target.panel, target.turn);
    // The placement is upright but the pixels are still as stored: 400 × 300 stored sideways is
    // 300 × 400 upright, and a placement of 150 × 200 is resampled to 200 × 150.
    const Size needed = SwapsAxes(o) ? placed.transposed() : placed;
    Picture reduced = needed == stored.size() ? std::move(stored) : Resample(stored, needed);
    SourcePicture picture(Upright(std::move(reduced), o), upright);
    picture.readFor = target;
    return picture;
}

} // namespace monoslate
