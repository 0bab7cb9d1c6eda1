#pragma once

#include "values/result.h"
#include "values/source_picture.h"

#include <cstdint>
#include <span>

namespace monoslate {

// PBM, PGM and PPM, plain (P1, P2, P3) and raw (P4, P5, P6), at any maximum
// value up to 65535 (two bytes a sample, high byte first, above 255). The
// header's sizes are checked against the ceiling and against the bytes
// there are before a row is read; rows are reduced as they are read.
// PBM's 1 is black.
Result<SourcePicture> DecodePnm(std::span<const std::uint8_t> bytes, const ReadTarget& target = {});

} // namespace monoslate
