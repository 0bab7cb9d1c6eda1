/*
 * Reads and writes single pixels inside a frame's packed bytes. Both directions take the position
 * from AddressIn and the encoding from PlaneFormOf, so a change to either function reaches reading
 * and writing together. Neither checks coordinates: x and y must lie within the panel.
 */
#include "values/frame.h"

#include <bit>

namespace monoslate {

std::uint8_t Frame::pixel(int x, int y) const
{
    if (format.planes == 1) {
        const PixelAddress a = AddressIn(format, x, y);
        const unsigned bits
            = static_cast<unsigned>(bytes[static_cast<std::size_t>(a.index)] & a.mask) >> std::countr_zero(a.mask);
        return static_cast<std::uint8_t>(bits ^ PlaneFormOf(format, format.layout.white, 0).flip);
    }
    unsigned value[2]{};
    for (int plane = 0; plane < 2; ++plane) {
        const PixelAddress a = AddressIn(format, x, y, plane);
        const unsigned set = (bytes[static_cast<std::size_t>(a.index)] & a.mask) != 0 ? 1u : 0u;
        value[plane] = set ^ PlaneFormOf(format, format.layout.white, plane).flip;
    }
    if (format.colours != Colours::BlackWhite)
        return static_cast<std::uint8_t>(value[1] != 0 ? kAccentPixel : value[0]);
    return static_cast<std::uint8_t>(value[0] << 1 | value[1]);
}

void Frame::setPixel(int x, int y, std::uint8_t value)
{
    for (int plane = 0; plane < format.planes; ++plane) {
        const PlaneForm form = PlaneFormOf(format, format.layout.white, plane);
        const PixelAddress a = AddressIn(format, x, y, plane);
        // Packed four greys with white bit 0, value 1 and mask 0x30: 1 ^ 3 is 2, shifted by 4
        // gives 0x20. The last mask keeps neighbouring pixels untouched.
        const unsigned bits = ((form.valueOf[value & 3u] ^ form.flip) << std::countr_zero(a.mask)) & a.mask;
        std::uint8_t& byte = bytes[static_cast<std::size_t>(a.index)];
        byte = static_cast<std::uint8_t>((byte & ~a.mask) | bits);
    }
}

} // namespace monoslate
