/*
 * Turns a stored picture into the one to be seen by walking the upright pixels and fetching each
 * from its place in the stored picture. SwapsAxes settles the size of the result before the walk
 * starts.
 */
#include "read/orientation.h"

namespace monoslate {

bool SwapsAxes(Orientation orientation)
{
    // Rests on the enum's numbering: values 5 to 8 are the four that swap width and height, so the
    // order of the enumerators matters here.
    return orientation >= Orientation::Transposed;
}

Picture Upright(Picture stored, Orientation orientation)
{
    if (orientation == Orientation::Upright)
        return stored; // moved, never copied
    const int w = stored.width();
    const int h = stored.height();
    const Size size = SwapsAxes(orientation) ? stored.size().transposed() : stored.size();
    Picture upright(size);
    // For each upright pixel (x, y), the stored pixel it comes from.
    for (int y = 0; y < size.height; ++y) {
        std::uint32_t* out = upright.row(y);
        for (int x = 0; x < size.width; ++x) {
            // With swapped axes y runs below the stored width and x below the stored height, so sx
            // and sy stay inside the stored picture.
            int sx = x, sy = y;
            switch (orientation) {
            case Orientation::Upright: break;
            case Orientation::Mirrored: sx = w - 1 - x; break;
            case Orientation::Turned180:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case Orientation::Flipped: sy = h - 1 - y; break;
            case Orientation::Transposed:
                sx = y;
                sy = x;
                break;
            // A stored 4 × 3 picture becomes 3 × 4: upright (0, 0) comes from stored (0, 2), the
            // bottom left, and upright (2, 0) from stored (0, 0).
            case Orientation::TurnedClockwise:
                sx = y;
                sy = h - 1 - x;
                break;
            case Orientation::Transversed:
                sx = w - 1 - y;
                sy = h - 1 - x;
                break;
            case Orientation::TurnedAnticlockwise:
                sx = w - 1 - y;
                sy = x;
                break;
            }
            out[x] = stored.pixel(sx, sy);
        }
    }
    return upright;
}

} // namespace monoslate
