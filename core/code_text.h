#pragma once

#include "conversion.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace monoslate {

// The text that follows a frame's declaration when the conversion made a
// partial image: the partial array "Partial_<name>" and the three uint16_t
// declarations of its width, height and length, each line ending in a line
// feed. Firmware built against earlier output expects the identifiers to keep
// the prefix Image_4 whatever the frame's name is.
std::string PartialBlock(const PartialImage& partial, std::string_view partialByteList, std::string_view name);

// The whole code-area text of a conversion stored under `name`: the frame's
// declaration and, when there is a partial image, a line feed and its block.
std::string CodeAreaText(const ConversionResult& result, std::string_view name);

// The last index of the array that a conversion declares last: the partial
// image's when there is one, otherwise the frame's.
std::int64_t LastDeclaredIndex(const ConversionResult& result);

} // namespace monoslate
