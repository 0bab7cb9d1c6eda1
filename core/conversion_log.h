#pragma once

#include "conversion_settings.h"
#include "placement.h"

#include <cstdint>
#include <string>
#include <vector>

namespace monoslate {

// The log rows known before anything is drawn, in order: the threshold, the
// options that differ from their defaults, the picture's size and where it
// is placed. Numbers are decimal; doubles in their shortest exact form.
std::vector<std::string> PlacementLogRows(const ConversionSettings& settings, Size object, const Placement& placement);

// "rows from the top-left, LSB first, packed, 1 = black": a layout in words.
std::string LayoutWords(const BitmapLayout& layout);

// "0xC81E1E": a colour 0xRRGGBB as monoslate-cli takes it.
std::string ColourName(std::uint32_t rgb);

} // namespace monoslate
