#pragma once

#include "frame.h"
#include "partial_image.h"
#include "picture.h"

#include <cstdint>
#include <vector>

namespace monoslate {

// A frame's pixels before they are packed: one value a pixel, row by row
// from the top left, as FrameFormat says: for a one-bit frame 1 is white and
// 0 black; four greys 0 to 3; black, white and an accent 0, 1 and 2.
struct FramePixels {
    Size size;
    std::vector<std::uint8_t> values;

    FramePixels() = default;
    FramePixels(Size s, std::uint8_t fill)
        : size(s), values(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height), fill)
    {}
    std::uint8_t* row(int y)
    {
        return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width);
    }
    const std::uint8_t* row(int y) const
    {
        return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width);
    }
    friend bool operator==(const FramePixels&, const FramePixels&) = default;
};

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
