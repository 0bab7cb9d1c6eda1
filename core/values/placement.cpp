#include "values/placement.h"

#include <algorithm>
#include <cstdint>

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
    // The placed size from the integers, rounded down: the side that decides
    // the ratio over the panel's side it meets (a 3000 × 2000 picture fills
    // 360 × 240 exactly, where w / ratio in floating point comes to
    // 359.99999999999994).
    const auto placed = [&](int side, std::int64_t num, std::int64_t den) {
        return static_cast<int>(side * num * zoomPercent / (den * 100));
    };
    if (p.ratio == 1) {
        p.width = placed(w, 1, 1);
        p.height = placed(h, 1, 1);
    } else if (p.r1 > p.r0) {
        p.width = placed(w, panel.height, h);
        p.height = placed(h, panel.height, h);
    } else {
        p.width = placed(w, panel.width, w);
        p.height = placed(h, panel.width, w);
    }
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
