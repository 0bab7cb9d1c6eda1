#pragma once

#include "picture.h"

#include <string>

namespace monoslate {

// A black-and-white picture (each pixel opaque black or white, such as a
// working frame or a preview) as a one-bit greyscale PNG file's bytes.
// Throws std::bad_alloc when memory runs out.
std::string BlackAndWhitePng(const Picture& picture);

} // namespace monoslate
