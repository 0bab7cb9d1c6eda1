#pragma once

// Quantising: the placed picture read through the tone options into what
// each pixel of the frame's form is decided from. Around the placed picture
// lies the background; within it, without dithering, thresholds decide
// black and white and four greys at once, and otherwise each pixel gets its
// grey level between the form's outputs, or its point among the inks, for
// dithering to decide.

#include "place/place.h"
#include "values/frame_format.h"
#include "values/levels.h"
#include "values/tone_options.h"

namespace monoslate {

// The form's pixels as far as quantising decides them, for a frame of
// `format`, from the placed picture (its chroma is read for an accent),
// `picture` being the placed rectangle on the panel, at the tone options'
// threshold or, when it is automatic, the one ThresholdOf finds:
// - outside it the pure background: white where the luma is 255, black
//   elsewhere (every threshold keeps the background);
// - black and white: without dithering, white where the luma after
//   brightness and contrast is above the threshold; with dithering, each
//   pixel's grey level (GreyLevels) to dither;
// - four greys: without dithering, three thresholds kGreyThresholdSpread
//   apart around the threshold; with dithering, the grey levels, to dither
//   between the four greys' levels (FourGreyLevels);
// - black, white and an accent: each pixel's point among the inks
//   (forms.h), to dither or, without dithering, to take the nearest
//   ink.
Quantised Quantise(const Placed& placed, Rect picture, ToneOptions tone, bool dithered, const FrameFormat& format);

// The threshold that parts the placed luma's levels within `picture`, after
// brightness and contrast, best (Otsu's), kept within kMinThreshold to
// kMaxThreshold; the options' own threshold when nothing is placed.
int ThresholdOf(const LumaPlane& luma, Rect picture, const ToneOptions& tone);

// Whether a picture's greys are a photograph's, which a threshold alone
// shows poorly: 64 or more of the 256 luma levels in use, and a quarter or
// more of its pixels between the darkest and the lightest eighth (levels 32
// to 223). Drawings, text and logos, antialiased ones too, have fewer
// levels or few pixels between black and white.
bool LooksLikeAPhoto(const Picture& picture);

// How far the thresholds of four greys without dithering stand apart: a
// pixel whose luma, after brightness and contrast, is above t − 64 is at
// least dark grey, above t light grey, above t + 64 white, t being the
// threshold; each is kept within 0 to 254, so pure black and pure white
// stay so.
inline constexpr int kGreyThresholdSpread = 64;

// The levels of the four greys a frame shows, black, dark grey (sRGB level
// 85), light grey (170) and white, as dithering in `gamma` measures them.
FourLevels FourGreyLevels(Gamma gamma);

// The inks of a format: its accent's point in the plane the inks mix in,
// for the gamma when dithered (or, without dithering, as a threshold
// measures light).
Inks InksOf(const ToneOptions& tone, bool dithered, const FrameFormat& format);

} // namespace monoslate
