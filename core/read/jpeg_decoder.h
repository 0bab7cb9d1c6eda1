#pragma once

#include "values/result.h"
#include "values/source_picture.h"

#include <cstdint>
#include <span>

namespace monoslate {

// JPEG through libjpeg-turbo. A large photo is decoded at the smallest of
// libjpeg's DCT scales n/8 that still covers the largest placement, and its
// rows are area-averaged down to that placement as they arrive, so the whole
// photo is never held. The stored Exif orientation is applied. Corrupt data,
// too many scans, too much decoder memory and pictures beyond the ceiling
// are refused, never filled in.
Result<SourcePicture> DecodeJpeg(std::span<const std::uint8_t> bytes, const ReadTarget& target = {});

// The same, streaming from an open file through a small buffer.
Result<SourcePicture> DecodeJpegFile(int fd, const ReadTarget& target = {});

// The DCT scale, in eighths, a JPEG of this upright size is decoded at for
// `target` (its orientation taken as stored).
int JpegDecodeEighths(Size upright, const ReadTarget& target = {});

} // namespace monoslate
