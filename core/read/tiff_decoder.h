#pragma once

#include "values/result.h"
#include "values/source_picture.h"

#include <cstdint>
#include <span>

namespace monoslate {

// TIFF through libtiff, its first page: grey, palette, RGB, CMYK, one bit and
// sixteen bits a sample, in strips or tiles, as libtiff's RGBA reading gives
// them (alpha associated). Bands of rows are read and reduced as they
// arrive; the stored orientation tag is applied. libtiff's own allocations
// are held to a ceiling, and its messages are kept from standard error.
Result<SourcePicture> DecodeTiff(std::span<const std::uint8_t> bytes, const ReadTarget& target = {});

} // namespace monoslate
