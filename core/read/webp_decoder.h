#pragma once

#include "values/result.h"
#include "values/source_picture.h"

#include <cstdint>
#include <span>

namespace monoslate {

// WebP through libwebp, lossy or lossless, with its alpha; an animation's
// first frame as its canvas shows it (libwebp's animation decoder). The
// orientation an Exif chunk stores is applied. A picture larger than the
// budget for pictures decoded whole is decoded straight at the size its
// largest placement needs (libwebp's own scaler); others are reduced as
// JPEG and PNG are.
Result<SourcePicture> DecodeWebp(std::span<const std::uint8_t> bytes, const ReadTarget& target = {});

} // namespace monoslate
