#include "canvas/canvas_zoom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace monoslate {

namespace {

constexpr std::array kZooms{1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 16, 20, 24, kMaxCanvasZoom};

} // namespace

int FitZoom(Size panel, QSize room, double pixel)
{
    if (panel.isEmpty() || pixel <= 0)
        return 1;
    // In whole logical pixels, as the canvas draws it: a frame a hair wider
    // than the room does not fit.
    const auto fits = [&](int zoom) {
        return std::ceil(panel.width * zoom * pixel - 1e-9) <= room.width()
            && std::ceil(panel.height * zoom * pixel - 1e-9) <= room.height();
    };
    int zoom = 1;
    while (zoom < kMaxCanvasZoom && fits(zoom + 1))
        ++zoom;
    return zoom;
}

int SteppedZoom(int zoom, int steps)
{
    // In, from the first step above `zoom`; out, from the first at or above
    // it: a zoom between two steps (a fit of 9) goes to the one each way.
    const auto above = steps > 0 ? std::upper_bound(kZooms.begin(), kZooms.end(), zoom)
                                 : std::lower_bound(kZooms.begin(), kZooms.end(), zoom);
    const std::ptrdiff_t index = (above - kZooms.begin()) + (steps > 0 ? steps - 1 : steps);
    return kZooms[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(index, 0, std::ssize(kZooms) - 1))];
}

} // namespace monoslate
