#pragma once

#include "conversion_settings.h"
#include "frame_packing.h"
#include "placed_luma.h"

#include <array>
#include <atomic>

namespace monoslate {

// How far the thresholds of four greys without dithering stand apart: a
// pixel whose luma, after brightness and contrast, is above t − 64 is at
// least dark grey, above t light grey, above t + 64 white, t being the
// threshold; each is kept within 0 to 254, so pure black and pure white
// stay so.
inline constexpr int kGreyThresholdSpread = 64;

// The levels of the four greys a frame shows, black, dark grey (sRGB level
// 85), light grey (170) and white, as dithering in `gamma` measures them.
FourLevels FourGreyLevels(Gamma gamma);

// The greys of every pixel of the panel, 0 (black) to 3 (white). Outside
// the placed rectangle `picture` lies the background, black or white.
// Inside, the luma after brightness and contrast meets three thresholds
// (kGreyThresholdSpread), or its grey levels (GreyLevels: the threshold
// shifts them as for black and white) are dithered to the nearest of
// FourGreyLevels (DitherFourLevels). Inverting makes each grey v 3 − v.
FramePixels FourGreys(
    const LumaPlane& luma, Rect picture, const ConversionSettings& settings, const std::atomic<bool>* cancel);

} // namespace monoslate
