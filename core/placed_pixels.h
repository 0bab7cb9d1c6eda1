#pragma once

#include "frame_packing.h"
#include "placed_luma.h"

#include <array>
#include <cstdint>
#include <span>

namespace monoslate {

// How every form's pixels are made from the placed luma: the background
// first, then the placed picture's rectangle, each luma through a table or
// dithered and put in place.

// The panel's pixels with the background alone: `white` where the luma is
// white (255), 0 elsewhere. Every threshold keeps the background.
FramePixels BackgroundPixels(const LumaPlane& luma, std::uint8_t white);

// Each pixel of `rect` becomes `valueOf` its luma.
void MapRect(const LumaPlane& luma, Rect rect, const std::array<std::uint8_t, 256>& valueOf, FramePixels& pixels);

// Writes `values` (the rectangle's width × height, row by row) into `rect`.
void PutRect(std::span<const std::uint8_t> values, Rect rect, FramePixels& pixels);

} // namespace monoslate
