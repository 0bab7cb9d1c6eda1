#include "values/placement.h"

#include <algorithm>

namespace monoslate {

bool Placement::fillsFrame() const
{
    return width == panel.width && height == panel.height;
}

Rect Placement::visibleRect() const
{
    // Clipped one side at a time, so a placement of zero width keeps its
    // height.
    const int w = std::clamp(std::min(width, panel.width - x0), 0, panel.width);
    const int h = std::clamp(std::min(height, panel.height - y0), 0, panel.height);
    return {x0, y0, w, h};
}

Placement ComputePlacement(Size objectSize, int zoomPercent, bool centre, Size panel)
{
    Placement p;
    p.panel = panel;
    const int w = objectSize.width;
    const int h = objectSize.height;
    p.r0 = static_cast<double>(w) / panel.width;
    p.r1 = static_cast<double>(h) / panel.height;
    p.ratio = p.r1 > p.r0 ? p.r1 : p.r0;
    if (p.ratio < 1)
        p.ratio = 1;
    p.zoom = static_cast<double>(zoomPercent) / 100;
    // A division, then a multiplication, then truncation toward zero: a
    // 372 × 240 picture gets pw = 359, since 372 / 1.0333… is 359.99999999999994.
    p.width = static_cast<int>((w / p.ratio) * p.zoom);
    p.height = static_cast<int>((h / p.ratio) * p.zoom);
    if (centre) {
        // A picture wider or taller than the panel is never shifted left or up.
        p.x0 = p.width < panel.width ? (panel.width - p.width) / 2 : 0;
        p.y0 = p.height < panel.height ? (panel.height - p.height) / 2 : 0;
    }
    return p;
}

Size LargestPlacement(Size upright, Size panel, const Turn& turn)
{
    const Placement p = ComputePlacement(TurnedSize(upright, turn), kMaxZoomPercent, false, panel);
    const Size placed = TurnedSize({p.width, p.height}, turn); // back in the picture's own orientation
    return {std::clamp(placed.width, 1, std::max(1, upright.width)),
        std::clamp(placed.height, 1, std::max(1, upright.height))};
}

} // namespace monoslate
