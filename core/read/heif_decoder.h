#pragma once

#include "values/result.h"
#include "values/source_picture.h"

#include <cstdint>
#include <span>

namespace monoslate {

// HEIC and AVIF through libheif: the primary image, its rotation and
// mirroring applied (libheif applies the container's transforms), its alpha
// where it has one. Its size is checked against the ceiling and the budget
// for pictures decoded whole before it is decoded.
Result<SourcePicture> DecodeHeif(std::span<const std::uint8_t> bytes, const ReadTarget& target = {});

} // namespace monoslate
