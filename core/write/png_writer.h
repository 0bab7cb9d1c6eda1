#pragma once

#include "values/picture.h"

#include <string>

namespace monoslate {

// A black-and-white picture (each pixel opaque black or white, such as a
// working frame or a preview) as a one-bit greyscale PNG file's bytes.
// Throws std::bad_alloc when memory runs out.
std::string BlackAndWhitePng(const Picture& picture);

// A frame's preview (a working frame, RenderFrame's picture) as the
// smallest PNG that holds it exactly: BlackAndWhitePng's bytes when every
// pixel is black or white; two-bit greyscale when the greys are among 0,
// 85, 170 and 255 (four greys); a palette of the colours when there are at
// most four (black, white and an accent); eight-bit RGB otherwise. Alpha is
// ignored. Throws std::bad_alloc when memory runs out.
std::string PreviewPng(const Picture& picture);

} // namespace monoslate
