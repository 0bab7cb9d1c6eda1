#pragma once

#include "values/frame_format.h"

#include <cstdint>
#include <vector>

namespace monoslate {

// A frame as firmware takes it: the bytes of a panel's pixels in the
// format's layout, its planes one after the other. A new frame is all zero
// bytes.
struct Frame {
    FrameFormat format;
    std::vector<std::uint8_t> bytes;

    Frame() : Frame(FrameFormat{}) {}
    explicit Frame(const FrameFormat& f) : format(f), bytes(static_cast<std::size_t>(FrameByteCount(f))) {}

    // A pixel's value, as FramePixels holds it: 0 black, WhitePixel(format)
    // white, greys between, kAccentPixel the accent (see FrameFormat).
    std::uint8_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint8_t value);
    bool isWhite(int x, int y) const { return pixel(x, y) == WhitePixel(format); }
    // White, or black.
    void setWhite(int x, int y, bool white) { setPixel(x, y, white ? WhitePixel(format) : kBlackPixel); }
    friend bool operator==(const Frame&, const Frame&) = default;
};

} // namespace monoslate
