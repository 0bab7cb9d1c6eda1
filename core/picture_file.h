#pragma once

#include "picture_read_result.h"

#include <cstdint>
#include <span>
#include <string>

namespace monoslate {

// Decodes JPEG or PNG content, whatever a file's name claims; any other
// content is refused before a decoder sees it. The orientation stored in a
// photo's Exif data is applied. Large pictures are reduced while they are
// decoded, to a size that still covers the largest placement the zoom
// allows (twice the panel) for what they are read for; the result's size is
// the true upright size. Truncated or corrupt data is refused rather than
// filled in.
PictureReadResult ReadPicture(std::span<const std::uint8_t> bytes, const ReadTarget& target = {});

// Reads a regular file and decodes it as ReadPicture does.
PictureReadResult ReadPictureFile(const std::string& path, const ReadTarget& target = {});

} // namespace monoslate
