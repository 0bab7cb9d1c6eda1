#pragma once

#include "read/orientation.h"

#include <cstdint>
#include <span>

namespace monoslate {

// The orientation tag of a JPEG's APP1 Exif segment, given the segment's
// payload ("Exif\0\0" and the TIFF structure). Upright when the payload
// holds no valid tag.
Orientation ExifOrientation(std::span<const std::uint8_t> app1Payload);

// Whether an APP1 segment's payload is Exif (it starts "Exif\0\0"), not
// another kind such as XMP.
bool IsExif(std::span<const std::uint8_t> app1Payload);

} // namespace monoslate
