#pragma once

#include "values/planes.h"
#include "values/tone_options.h"

#include <array>
#include <cstdint>
#include <vector>

namespace monoslate {

// The grey levels of `rect` of the placed luma as dithering measures them
// (0 to kLevelWhite), row by row: each luma after brightness and contrast,
// shifted by the threshold's distance from the neutral one, through the
// gamma. Each luma's level is worked out once, in a table.
std::vector<std::uint16_t> GreyLevels(const LumaPlane& luma, Rect rect, const ToneOptions& tone);
// That table: each luma's level.
std::array<std::uint16_t, 256> GreyLevelTable(const ToneOptions& tone);

// Whether each luma 0 to 255 is white with no dithering: above the
// threshold after brightness and contrast.
std::array<std::uint8_t, 256> ThresholdTable(const ToneOptions& tone);

} // namespace monoslate
