#pragma once

#include "values/levels.h"

#include <atomic>
#include <cstdint>
#include <span>

namespace monoslate {

// Direct binary search: a halftone refined dot by dot until no single change
// makes it look more like the picture to a model of the eye. It starts from
// kDbsStart's frame (dither.h).
//
// The error is the squared difference between the frame and the picture,
// both blurred by the eye filter p: E = Σ (p * (g − f))², with f the levels
// and g the frame's levels (0 for black, kLevelWhite for white). With
// e = g − f, C = p ⋆ p (the filter's autocorrelation, DbsEyeFilter) and
// c = C * e kept for every pixel, changing pixel m by a changes the error by
// a² C(0) + 2 a c(m), and moving a pixel's change a onto a neighbour n (a
// swap: n changes by −a) by 2 a² (C(0) − C(n − m)) + 2 a (c(m) − c(n)). So a
// trial costs the same whatever the filter's size; only a change that is
// made updates c, over the filter's reach.
//
// The rectangle is taken alone: outside it the error is zero. Around a
// placed picture lies the plain background, which the frame shows exactly,
// and past the frame's edge there is nothing to see.
//
// Deep shadows and highlights: a lone dot among black (or white) lowers the
// error only where 2 (C * f)(m) > kLevelWhite C(0) (or the same with
// kLevelWhite − f), about 2 % of white with this filter. Darker and lighter,
// flipping a pixel would wipe out the sparse dots and the tone with them,
// so there a pixel is never flipped; swaps still move the dots error
// diffusion placed.

// The most passes a search makes; it stops sooner, after a pass that changes
// fewer than one pixel in a thousand (on a rectangle of fewer than a
// thousand pixels, after a pass that changes none).
inline constexpr int kDbsMaxPasses = 10;

// The autocorrelation C of the eye filter: side × side whole-number taps,
// row by row, its centre at (radius, radius), symmetric.
struct DbsFilter {
    int radius = 0;
    int side = 1;
    std::span<const std::int32_t> taps;
    std::int32_t at(int dx, int dy) const { return taps[static_cast<std::size_t>((dy + radius) * side + dx + radius)]; }
};
DbsFilter DbsEyeFilter();

// Refines `white` (width × height, 1 for white, 0 for black) towards
// `levels` by passes of trials in reading order. At each pixel it tries
// flipping it (where the lone-dot rule above allows) and swapping it with
// each of its eight neighbours that differ from it (right, lower right,
// below, lower left, left, upper left, above, upper right); it makes the
// change that lowers the error most, the earliest trial on a tie, and none
// when no trial lowers it. Whole-number arithmetic throughout, so the result
// is the same on every machine. Returns the passes made. When `cancel`
// becomes true the search stops at the end of a row, and `white` is a frame
// part of the way there.
int RefineByBinarySearch(std::span<const std::uint16_t> levels, int width, int height, std::span<std::uint8_t> white,
    const std::atomic<bool>* cancel = nullptr);

// The same search over four levels, `values` 0 to 3 standing at `outputs`
// (rising, from 0 to kLevelWhite): each pixel tries a step to the level
// above and to the level below (where the lone-dot rule, taken between the
// two outputs around the picture's blurred level there, allows) and
// swapping its level with each of its eight neighbours' that differs.
int RefineFourLevels(std::span<const std::uint16_t> levels, int width, int height, const FourLevels& outputs,
    std::span<std::uint8_t> values, const std::atomic<bool>* cancel = nullptr);

} // namespace monoslate
