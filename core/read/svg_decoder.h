#pragma once

#include "values/result.h"
#include "values/source_picture.h"

#include <cstdint>
#include <span>

namespace monoslate {

// SVG through librsvg, drawn at the size it is placed at (SourcePicture's
// `drawn`), so that an icon's edges fall on the panel's pixels; its size is
// its width and height in pixels, or its view box. Nothing outside the
// bytes is read (librsvg loads no file without a base to load it from), and
// elements nested deeper than a document needs are refused before librsvg
// sees them.
Result<SourcePicture> DecodeSvg(std::span<const std::uint8_t> bytes, const ReadTarget& target = {});

} // namespace monoslate
