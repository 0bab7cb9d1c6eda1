#pragma once

#include "conversion_settings.h"
#include "placed_luma.h"

#include <array>
#include <cstdint>
#include <vector>

namespace monoslate {

// The grey levels of `rect` of the placed luma as dithering measures them
// (0 to kLevelWhite), row by row: each luma after brightness and contrast,
// shifted by the threshold's distance from the neutral one, through the
// gamma. Each luma's level is worked out once, in a table.
std::vector<std::uint16_t> GreyLevels(const LumaPlane& luma, Rect rect, const ConversionSettings& settings);
// That table: each luma's level.
std::array<std::uint16_t, 256> GreyLevelTable(const ConversionSettings& settings);

// Whether each luma 0 to 255 is white with no dithering: above the
// threshold after brightness and contrast.
std::array<std::uint8_t, 256> ThresholdTable(const ConversionSettings& settings);

} // namespace monoslate
