#pragma once

// Inside placing: what PlaceLuma and PlaceColour share.

#include "place/place.h"
#include "read/read.h"
#include "values/placement.h"
#include "values/source_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace monoslate {

// Lays the source, turned and scaled to its placement, clipped to the panel,
// over the background, and calls `put(i, r, g, b)` for each panel pixel it
// covers (i counts the panel's pixels row by row). A premultiplied source
// pixel laid over the background gives, in each channel, source + background
// × (255 − alpha) / 255: for black and white exactly the source, or the
// source plus 255 − alpha. A colour above its alpha is not validly
// premultiplied (a picture made in code may hold one): clamped to 255, it
// stays white.
template <typename Put>
void PlaceOverBackground(
    const SourcePicture& source, const PlaceOptions& options, const Placement& placement, Put&& put)
{
    if (placement.width <= 0 || placement.height <= 0 || source.isNull())
        return;
    const Turn& turn = options.turn;
    const Size placed{placement.width, placement.height};
    Picture scaled;
    if (source.drawn) {
        // Drawn at the placed size, then turned: nothing is scaled.
        scaled = source.drawn->Draw(TurnedSize(placed, turn));
        if (!turn.isNone())
            scaled = Turned(scaled, turn);
    } else {
        scaled = Resample(turn.isNone() ? *source.pixels : Turned(*source.pixels, turn), placed);
    }
    const Rect visible = placement.visibleRect();
    const std::uint32_t white = options.background == Background::White ? 1 : 0;
    for (int y = visible.y; y < visible.y + visible.height; ++y) {
        const std::uint32_t* in = scaled.row(y - placement.y0);
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(placement.panel.width);
        for (int x = visible.x; x < visible.x + visible.width; ++x) {
            const std::uint32_t p = in[x - placement.x0];
            const std::uint32_t under = white * (255 - (p >> 24));
            put(row + static_cast<std::size_t>(x), std::min<std::uint32_t>(((p >> 16) & 0xFF) + under, 255),
                std::min<std::uint32_t>(((p >> 8) & 0xFF) + under, 255),
                std::min<std::uint32_t>((p & 0xFF) + under, 255));
        }
    }
}

} // namespace monoslate
