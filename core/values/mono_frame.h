#pragma once

#include "values/frame.h"

#include <bit>

namespace monoslate {

// The default panel's frame, as firmware for Monoslate's own 360 × 240
// display has always taken it: x runs left to right, y top to bottom, as the
// user sees the picture.
inline constexpr int kFrameWidth = kDefaultPanel.width;
inline constexpr int kFrameHeight = kDefaultPanel.height;
inline constexpr int kColumnBytes = kFrameHeight / 8; // 30
inline constexpr int kFrameBytes = kFrameWidth * kColumnBytes; // 10,800

struct PixelPosition {
    int x;
    int y;
    friend constexpr bool operator==(PixelPosition, PixelPosition) = default;
};

// The default layout's addressing, in constant expressions: the frame is
// stored column by column from the right edge, 30 bytes a column, the first
// column being x = 359. Within a column byte k holds y = 8k .. 8k + 7, the
// upper pixel in the most significant bit.
constexpr PixelAddress AddressOf(int x, int y)
{
    return {(kFrameWidth - 1 - x) * kColumnBytes + y / 8, static_cast<std::uint8_t>(0x80u >> (y % 8))};
}

// The inverse of AddressOf; mask must have exactly one bit set.
constexpr PixelPosition PositionOf(PixelAddress a)
{
    return {kFrameWidth - 1 - a.index / kColumnBytes, (a.index % kColumnBytes) * 8 + std::countl_zero(a.mask)};
}

// A one-bit frame; a default one is the default panel's 10,800 bytes. Bit
// value 1 is white in the default layout.
using MonoFrame = Frame;

} // namespace monoslate
