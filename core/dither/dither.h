#pragma once

// Dithering: every pixel still to decide becomes one of the form's values,
// by error diffusion, an ordered map, direct binary search or (for inks
// without dithering) the nearest ink; then black and white are swapped when
// inverted.

#include "values/dither_options.h"
#include "values/levels.h"

#include <atomic>
#include <cstdint>
#include <span>

namespace monoslate {

// The error-diffusion mode whose frame direct binary search starts from,
// with the same serpentine setting: dithering with it gives that frame, so a
// caller can show it while the search runs.
inline constexpr Dither kDbsStart = Dither::SierraLite;

// The frame's pixels: the quantised pixels with the rectangle still to
// decide dithered into them (DitherLevels, DitherFourLevels, DitherInks),
// black and white then swapped when the options invert them (four greys v
// become 3 − v; an accent stays). `cancel`, when given and set from another
// thread, stops a direct binary search early; the pixels are then one part
// of the way there, for the caller to throw away.
FramePixels Dithered(Quantised quantised, const DitherOptions& options, const std::atomic<bool>* cancel = nullptr);

// Turns a rectangle of levels (width × height, row by row) into white
// (1) and black (0). Error diffusion goes row by row, every other row from
// right to left when `serpentine`; a level plus its error becomes white from
// half of white up, and the error, level + error − (white or black), spreads
// over the kernel's pixels within the rectangle, each share rounded towards
// zero. An ordered map tiles the frame from its top-left corner (the
// rectangle's corner standing at `originX`, `originY`); a level becomes
// white above the map's threshold there, (2 rank + 1) / (2 N²) of white for
// rank 0 to N² − 1. Direct binary search starts from kDbsStart's frame and
// refines it (RefineByBinarySearch); `cancel` stops it early. Without
// dithering (None) quantising has decided the pixels: nothing is written.
void DitherLevels(Dither dither, bool serpentine, std::span<const std::uint16_t> levels, int width, int height,
    int originX, int originY, std::span<std::uint8_t> white, const std::atomic<bool>* cancel = nullptr);

// Turns a rectangle of levels into four greys, 0 (black) to 3 (white), the
// outputs standing at `outputs`, as DitherLevels does into two: error
// diffusion takes the nearest output (the upper one on a tie) and spreads
// the level plus its error less that output's level; an ordered map makes
// a level between outputs k and k + 1 the upper one where its share of the
// step, in kLevelWhite, is above the map's threshold there; direct binary
// search refines kDbsStart's four-grey frame (RefineFourLevels). As for
// DitherLevels, nothing is written without dithering.
void DitherFourLevels(Dither dither, bool serpentine, std::span<const std::uint16_t> levels, int width, int height,
    int originX, int originY, const FourLevels& outputs, std::span<std::uint8_t> values,
    const std::atomic<bool>* cancel = nullptr);

// Turns a rectangle of colours (width × height, row by row) into inks:
// black 0, white 1, the accent 2:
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
// - direct binary search is not made for inks: it gives its starting
//   mode's frame (kDbsStart);
// - none: the nearest ink.
void DitherInks(Dither dither, bool serpentine, std::span<const InkPoint> colours, int width, int height, int originX,
    int originY, const Inks& inks, std::span<std::uint8_t> values);

} // namespace monoslate
