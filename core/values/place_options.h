#pragma once

#include "values/names.h"
#include "values/turn.h"

namespace monoslate {

// The colour around the placed picture.
enum class Background { Black = 0, White = 1 };
template <>
inline constexpr NameTable<Background, 2> kNames<Background>{
    {{{Background::Black, "black", "Black"}, {Background::White, "white", "White"}}}};

// The zoom's range, in percent.
inline constexpr int kMinZoomPercent = 20;
inline constexpr int kMaxZoomPercent = 200;

// How a picture is laid on the panel: all that placing it depends on, with
// the panel's size.
struct PlaceOptions {
    int zoomPercent = 100;
    bool centre = false;
    Background background = Background::Black;
    Turn turn{}; // how the picture is turned before it is placed

    friend bool operator==(const PlaceOptions&, const PlaceOptions&) = default;
};

} // namespace monoslate
