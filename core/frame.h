#pragma once

#include "frame_format.h"

#include <cstdint>
#include <vector>

namespace monoslate {

// A frame as firmware takes it: the bytes of a panel's pixels in the
// format's layout. A new frame is all zero bytes.
struct Frame {
    FrameFormat format;
    std::vector<std::uint8_t> bytes;

    Frame() : Frame(FrameFormat{}) {}
    explicit Frame(const FrameFormat& f) : format(f), bytes(static_cast<std::size_t>(FrameByteCount(f))) {}

    bool isWhite(int x, int y) const;
    void setWhite(int x, int y, bool white);
    friend bool operator==(const Frame&, const Frame&) = default;
};

} // namespace monoslate
