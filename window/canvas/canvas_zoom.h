#pragma once

#include "values/picture.h"

#include <QSize>

namespace monoslate {

// The whole scales the canvas shows a frame at: a panel pixel is drawn as
// zoom × zoom pixels of the screen (each the whole number of device pixels
// nearest the screen's scale), never blurred.
inline constexpr int kMaxCanvasZoom = 32;
// From this zoom on, a faint grid parts the panel pixels.
inline constexpr int kGridFromZoom = 6;

// The largest zoom, 1 to kMaxCanvasZoom, at which a frame of `panel` pixels
// fits `room` (logical pixels), a panel pixel at zoom 1 taking `pixel`
// logical pixels; 1 when even that does not fit.
int FitZoom(Size panel, QSize room, double pixel);

// The zoom `steps` steps in (positive) or out (negative) from `zoom`:
// 1 to 8 one by one, then 10, 12, 16, 20, 24 and 32.
int SteppedZoom(int zoom, int steps);

} // namespace monoslate
