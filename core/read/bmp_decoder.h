#pragma once

#include "values/result.h"
#include "values/source_picture.h"

#include <cstdint>
#include <span>

namespace monoslate {

// Windows and OS/2 bitmaps: 1, 4 and 8 bits a pixel with their palette, 16,
// 24 and 32 bits (with bit fields, and alpha where a mask or the pixels give
// it), RLE4 and RLE8, bottom-up and top-down. Every size, offset, palette
// and run is checked against the bytes there are before it is used; rows
// are reduced as they are read. A run-length picture is gathered whole, a
// byte a pixel, and must fit the budget an interlaced PNG has.
Result<SourcePicture> DecodeBmp(std::span<const std::uint8_t> bytes, const ReadTarget& target = {});

} // namespace monoslate
