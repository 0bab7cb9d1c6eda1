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
    // The step at or below `zoom`, then `steps` along the list.
    const auto at = std::upper_bound(kZooms.begin(), kZooms.end(), zoom) - kZooms.begin() - 1;
    const auto index = std::clamp<std::ptrdiff_t>(
        at + steps + (steps < 0 && kZooms[static_cast<std::size_t>(std::max<std::ptrdiff_t>(at, 0))] < zoom ? 1 : 0), 0,
        std::ssize(kZooms) - 1);
    return kZooms[static_cast<std::size_t>(index)];
}

} // namespace monoslate
