#pragma once

#include "source_picture.h"

#include <optional>
#include <string>

namespace monoslate {

// What reading a picture gave: the picture, or why there is none.
struct PictureReadResult {
    std::optional<SourcePicture> picture;
    std::string error; // why there is none, e.g. "is not a JPEG or PNG picture"
};

} // namespace monoslate
