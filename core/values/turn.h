#pragma once

#include "values/names.h"
#include "values/picture.h"

#include <array>

namespace monoslate {

// How a picture is turned before it is placed, after the orientation its
// camera stored has been applied: rotated clockwise by `rotation` degrees
// (0, 90, 180 or 270), then mirrored left to right when `mirror`, then top to
// bottom when `flip`.
struct Turn {
    int rotation = 0;
    bool mirror = false;
    bool flip = false;

    constexpr bool isNone() const { return rotation == 0 && !mirror && !flip; }
    constexpr bool swapsAxes() const { return rotation == 90 || rotation == 270; }
    friend bool operator==(const Turn&, const Turn&) = default;
};

// The rotations a turn takes, clockwise, in degrees.
inline constexpr std::array kRotations{0, 90, 180, 270};

// A turn's mirrorings together, by name, as monoslate-cli takes them and the
// log writes them.
enum class Flips { None, Horizontal, Vertical, Both };
template <>
inline constexpr NameTable<Flips, 4> kNames<Flips>{
    {{{Flips::None, "none"}, {Flips::Horizontal, "horizontal"}, {Flips::Vertical, "vertical"}, {Flips::Both, "both"}}}};

constexpr Flips FlipsOf(const Turn& turn)
{
    return turn.mirror ? (turn.flip ? Flips::Both : Flips::Horizontal) : (turn.flip ? Flips::Vertical : Flips::None);
}

// The size of a picture of `size` once turned.
constexpr Size TurnedSize(Size size, const Turn& turn)
{
    return turn.swapsAxes() ? size.transposed() : size;
}

} // namespace monoslate
