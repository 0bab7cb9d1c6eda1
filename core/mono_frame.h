#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace monoslate {

// The display: 360 × 240 pixels, one bit each. x runs left to right, y top to
// bottom, as the user sees the picture.
inline constexpr int kFrameWidth = 360;
inline constexpr int kFrameHeight = 240;
inline constexpr int kColumnBytes = kFrameHeight / 8; // 30
inline constexpr int kFrameBytes = kFrameWidth * kColumnBytes; // 10,800

// Where one pixel lives in a MonoFrame: the byte and the bit mask within it.
struct PixelAddress {
    int index;
    std::uint8_t mask;
    friend constexpr bool operator==(PixelAddress, PixelAddress) = default;
};

struct PixelPosition {
    int x;
    int y;
    friend constexpr bool operator==(PixelPosition, PixelPosition) = default;
};

// The frame is stored column by column from the right edge: 30 bytes a
// column, the first column being x = 359. Within a column byte k holds
// y = 8k .. 8k + 7, the upper pixel in the most significant bit.
constexpr PixelAddress AddressOf(int x, int y)
{
    return {(kFrameWidth - 1 - x) * kColumnBytes + y / 8, static_cast<std::uint8_t>(0x80u >> (y % 8))};
}

// The inverse of AddressOf; mask must have exactly one bit set.
constexpr PixelPosition PositionOf(PixelAddress a)
{
    return {kFrameWidth - 1 - a.index / kColumnBytes, (a.index % kColumnBytes) * 8 + std::countl_zero(a.mask)};
}

// The 10,800-byte one-bit frame the firmware takes. Bit value 1 is white.
struct MonoFrame {
    std::array<std::uint8_t, kFrameBytes> bytes{};

    constexpr bool isWhite(int x, int y) const
    {
        const PixelAddress a = AddressOf(x, y);
        return (bytes[static_cast<std::size_t>(a.index)] & a.mask) != 0;
    }
    constexpr void setWhite(int x, int y, bool white)
    {
        const PixelAddress a = AddressOf(x, y);
        std::uint8_t& byte = bytes[static_cast<std::size_t>(a.index)];
        byte = white ? static_cast<std::uint8_t>(byte | a.mask) : static_cast<std::uint8_t>(byte & ~a.mask);
    }
    friend bool operator==(const MonoFrame&, const MonoFrame&) = default;
};

} // namespace monoslate
