#pragma once

#include "values/planes.h"

#include <array>
#include <cstdint>

namespace monoslate {

// Inside quantising: how every form's pixels start from the placed luma,
// the background first, then the placed picture's rectangle, each luma
// through a table when nothing is dithered.

// The panel's pixels with the background alone: `white` where the luma is
// white (255), 0 elsewhere. Every threshold keeps the background.
FramePixels BackgroundPixels(const LumaPlane& luma, std::uint8_t white);

// Each pixel of `rect` becomes `valueOf` its luma.
void MapRect(const LumaPlane& luma, Rect rect, const std::array<std::uint8_t, 256>& valueOf, FramePixels& pixels);

} // namespace monoslate
