#include "placement.h"

#include "conversion_settings.h"
#include "mono_frame.h"

#include <algorithm>

namespace monoslate {

bool Placement::fillsFrame() const
{
    return width == kFrameWidth && height == kFrameHeight;
}

Rect Placement::visibleRect() const
{
    // Clipped one side at a time, so a placement of zero width keeps its
    // height.
    const int w = std::clamp(std::min(width, kFrameWidth - x0), 0, kFrameWidth);
    const int h = std::clamp(std::min(height, kFrameHeight - y0), 0, kFrameHeight);
    return {x0, y0, w, h};
}

Placement ComputePlacement(Size objectSize, int zoomPercent, bool centre)
{
    Placement p;
    const int w = objectSize.width;
    const int h = objectSize.height;
    p.r0 = static_cast<double>(w) / kFrameWidth;
    p.r1 = static_cast<double>(h) / kFrameHeight;
    p.ratio = p.r1 > p.r0 ? p.r1 : p.r0;
    if (p.ratio < 1)
        p.ratio = 1;
    p.zoom = static_cast<double>(zoomPercent) / 100;
    // A division, then a multiplication, then truncation toward zero: a
    // 372 × 240 picture gets pw = 359, since 372 / 1.0333… is 359.99999999999994.
    p.width = static_cast<int>((w / p.ratio) * p.zoom);
    p.height = static_cast<int>((h / p.ratio) * p.zoom);
    if (centre) {
        // A picture wider or taller than the frame is never shifted left or up.
        p.x0 = p.width < kFrameWidth ? (kFrameWidth - p.width) / 2 : 0;
        p.y0 = p.height < kFrameHeight ? (kFrameHeight - p.height) / 2 : 0;
    }
    return p;
}

Size LargestPlacement(Size upright)
{
    const Placement p = ComputePlacement(upright, kMaxZoomPercent, false);
    return {std::clamp(p.width, 1, std::max(1, upright.width)), std::clamp(p.height, 1, std::max(1, upright.height))};
}

} // namespace monoslate
