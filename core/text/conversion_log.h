#pragma once

#include "values/conversion_result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace monoslate {

// A conversion's log, a row a value, in order: the threshold, the options
// that differ from their defaults, the picture's size and where it is
// placed, then the frame's size ("Size of t: 10800") and the partial
// image's, or that there is none. Numbers are decimal; doubles in their
// shortest exact form.
std::vector<std::string> ConversionLog(const ConversionResult& result);

// "rows from the top-left, LSB first, packed, 1 = black": a layout in words.
std::string LayoutWords(const BitmapLayout& layout);

// "0xC81E1E": a colour 0xRRGGBB as monoslate-cli takes it.
std::string ColourName(std::uint32_t rgb);

} // namespace monoslate
