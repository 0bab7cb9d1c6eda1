#pragma once

#include "values/picture.h"

#include <cstdint>
#include <string>

namespace monoslate {

// The largest picture Monoslate opens, checked from the file's header before
// anything is decoded.
inline constexpr std::int64_t kMaxPicturePixels = 100'000'000;
inline constexpr int kMaxPictureSide = 30'000;
inline constexpr std::int64_t kMaxPictureFileBytes = std::int64_t(1) << 30;
// An interlaced PNG arrives in passes and is gathered whole before it is
// reduced, so it must fit this once decoded: about 33 megapixels. Every
// other picture is reduced row by row as it is decoded.
inline constexpr std::int64_t kMaxInterlacedPngBytes = std::int64_t(128) << 20;

// A picture decoded whole (GIF's screen, WebP, HEIC and AVIF) must fit this
// once decoded, four bytes a pixel: 64 megapixels, a phone's largest photo.
inline constexpr std::int64_t kMaxWholePictureBytes = std::int64_t(256) << 20;

inline bool ExceedsPictureCeiling(Size size)
{
    return std::int64_t(size.width) * size.height > kMaxPicturePixels || size.width > kMaxPictureSide
        || size.height > kMaxPictureSide;
}

// Why a picture beyond the ceiling is refused: "is too large (W × H pixels)".
inline std::string TooLargeRefusal(Size size)
{
    return "is too large (" + std::to_string(size.width) + " × " + std::to_string(size.height) + " pixels)";
}

} // namespace monoslate
