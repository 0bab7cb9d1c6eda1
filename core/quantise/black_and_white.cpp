/*
 * Fills in the background, then either settles the rectangle's pixels through a threshold table or
 * hands back their grey levels, with the rectangle, for dithering.
 */
#include "quantise/forms.h"

#include "quantise/grey_levels.h"
#include "quantise/placed_pixels.h"

namespace monoslate {

Quantised BlackAndWhite(const LumaPlane& luma, Rect r, const ToneOptions& tone, bool dithered)
{
    Quantised q;
    q.levelCount = 2;
    q.pixels = BackgroundPixels(luma, 1);
    if (r.width <= 0 || r.height <= 0)
        return q;
    if (!dithered) {
        MapRect(luma, r, ThresholdTable(tone), q.pixels);
        return q;
    }
    q.rect = r;
    q.levels = GreyLevels(luma, r, tone);
    return q;
}

} // namespace monoslate
