#pragma once

#include "frame.h"
#include "partial_image.h"
#include "picture.h"

#include <cstdint>
#include <vector>

namespace monoslate {

// A frame's pixels before they are packed: one value a pixel, row by row
// from the top left; for a one-bit frame 1 is white and 0 black.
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

// The pixels of `rect` as the partial image of a frame of `frameLayout`
// (PartialLayoutOf says which layout that is).
PartialImage PackPartial(const FramePixels& pixels, Rect rect, const BitmapLayout& frameLayout);

// The pixels as a picture: every pixel opaque black or white.
Picture PreviewOf(const FramePixels& pixels);

} // namespace monoslate
