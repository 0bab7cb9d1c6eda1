/*
 * Turns a picture by walking the output and fetching each pixel from the source place it came
 * from, so every output pixel is written exactly once.
 */
#include "place/place.h"

namespace monoslate {

Picture Turned(const Picture& picture, const Turn& turn)
{
    if (turn.isNone())
        return picture;
    const int w = picture.width(), h = picture.height();
    const Size out = TurnedSize(picture.size(), turn);
    Picture turned(out);
    for (int y = 0; y < out.height; ++y) {
        std::uint32_t* row = turned.row(y);
        for (int x = 0; x < out.width; ++x) {
            // Undone in reverse: the flips, then the rotation.
            const int fx = turn.mirror ? out.width - 1 - x : x;
            const int fy = turn.flip ? out.height - 1 - y : y;
            int sx = fx, sy = fy;
            switch (turn.rotation) {
            // For a source 3 wide and 2 high, output (0, 0) reads source (0, 1): the bottom-left
            // corner moves to the top left, a clockwise turn.
            case 90: sx = fy, sy = h - 1 - fx; break;
            case 180: sx = w - 1 - fx, sy = h - 1 - fy; break;
            case 270: sx = w - 1 - fy, sy = fx; break;
            default: break;
            }
            row[x] = picture.pixel(sx, sy);
        }
    }
    return turned;
}

} // namespace monoslate
