#pragma once

// Inside quantising: each form's part of Quantise.

#include "place/place.h"
#include "values/frame_format.h"
#include "values/levels.h"
#include "values/tone_options.h"

namespace monoslate {

Quantised BlackAndWhite(const LumaPlane& luma, Rect picture, const ToneOptions& tone, bool dithered);
Quantised FourGreys(const LumaPlane& luma, Rect picture, const ToneOptions& tone, bool dithered);

// Each pixel of the placed rectangle is a point of the plane the three inks
// mix in (InkPoint): black, white and the accent stand in it, and so does
// every mix of them. Its light is its luma's, exactly as black and white
// take it: after brightness and contrast, shifted by the threshold and
// measured in the gamma (GreyLevels), so a grey picture gets a one-bit
// frame's tones. Its chroma is its Oklab chromaticity (the placed chroma)
// along the accent's hue, less a sixteenth of the accent's own (so that the
// faint tints of greys take no accent), none for the hues opposite it, times
// its light: a colour the inks cannot show (blue) is taken to the nearest
// one they can (a grey of its light) before anything is dithered, and a
// pixel of the accent's own hue and purity stands on the line from black to
// the accent. Brightness, contrast and the threshold thus change light
// alone; a colour's hue and purity stay. Without dithering a pixel's light
// is measured as a threshold does: a grey above the threshold is nearer
// white.
Quantised ThreeColours(
    const Placed& placed, Rect picture, const ToneOptions& tone, bool dithered, const FrameFormat& format);

} // namespace monoslate
