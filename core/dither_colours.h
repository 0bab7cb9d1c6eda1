#pragma once

#include "dither.h"

#include <cstdint>
#include <span>

namespace monoslate {

// A colour in the plane in which black, white and an accent mix: its light
// as the gamma measures it (0 to kLevelWhite, as a grey's level), and its
// chroma towards the accent's hue, in the same units (see ThreeColours).
// Black is (0, 0), white (kLevelWhite, 0).
struct InkPoint {
    int light = 0;
    int chroma = 0;
};

// The accent and how the nearest ink is chosen: by the distance
// light² + (chromaWeight × chroma / 4)², so that chroma weighs more than
// light (InksOf weighs it so that no grey is nearer the accent than black
// or white).
struct Inks {
    InkPoint accent;
    int chromaWeight = 4;
};

// The values of the three inks: black 0, white 1, the accent 2.
// Turns a rectangle of colours (width × height, row by row) into inks:
// - error diffusion, by the mode's kernel and serpentine as for grey: each
//   colour plus its error becomes the nearest ink, and the difference,
//   light and chroma alike, spreads over the kernel's pixels (each share
//   rounded towards zero). The chroma a colour plus its error asks for is
//   kept within −1 to 2 times the accent's, so that a colour no mix of the
//   inks gives (a blue sky) cannot pile up error that delays the accent
//   where it is wanted;
// - an ordered map: a colour is split into shares of white, the accent and
//   black (its place in their triangle, taken to the nearest point of it
//   when outside), and the map's threshold there, a share of white, picks
//   white below the white share, the accent below white's and the accent's
//   together, black above: on a flat area the map's cells give each ink its
//   share, and a grey gets exactly the dots of a one-bit frame;
// - none, and direct binary search (which takes error diffusion by its
//   starting mode, kDbsStart): see the caller; here `none` is the nearest
//   ink.
void DitherInks(Dither dither, bool serpentine, std::span<const InkPoint> colours, int width, int height, int originX,
    int originY, const Inks& inks, std::span<std::uint8_t> values);

} // namespace monoslate
