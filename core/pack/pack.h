#pragma once

// Packing: a frame's pixels into its bytes, in the format's layout and
// planes; the partial image's bytes; and the pixels as the preview shows
// them.

#include "values/frame.h"
#include "values/partial_image.h"
#include "values/picture.h"
#include "values/planes.h"

#include <cstdint>
#include <vector>

namespace monoslate {

// The pixels (the panel's size) in the format's layout.
Frame PackFrame(const FramePixels& pixels, const FrameFormat& format);

// The pixels of a frame's bytes; the inverse of PackFrame.
FramePixels UnpackFrame(const Frame& frame);

// The pixels of `rect` as the partial image of a frame of `format`
// (PartialLayoutOf says which layout that is), with as many planes.
PartialImage PackPartial(const FramePixels& pixels, Rect rect, const FrameFormat& format);
// The same for a one-bit frame of `frameLayout`.
PartialImage PackPartial(const FramePixels& pixels, Rect rect, const BitmapLayout& frameLayout);

// How a pixel's value looks, opaque: black, white, the greys 0x555555 and
// 0xAAAAAA (85 and 170), or the accent colour.
std::uint32_t PreviewColour(const FrameFormat& format, std::uint8_t value);

// The pixels as a picture, each its PreviewColour (by default every pixel
// opaque black or white).
Picture PreviewOf(const FramePixels& pixels, const FrameFormat& format = {});

} // namespace monoslate
