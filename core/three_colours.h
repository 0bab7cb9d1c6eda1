#pragma once

#include "conversion_settings.h"
#include "dither_colours.h"
#include "frame_packing.h"
#include "placed_colour.h"
#include "placed_luma.h"

#include <atomic>

namespace monoslate {

// The inks of every pixel of the panel for a frame of black, white and an
// accent: 0 black, 1 white, 2 the accent (kAccentPixel). Outside the placed
// rectangle `picture` lies the background, black or white.
//
// Inside, each pixel is a point of the plane the three inks mix in
// (InkPoint): black, white and the accent stand in it, and so does every
// mix of them. Its light is its luma's, exactly as black and white take it:
// after brightness and contrast, shifted by the threshold and measured in
// the gamma (GreyLevels), so a grey picture gets a one-bit frame's tones.
// Its chroma is its Oklab chromaticity (the placed colour's ChromaOf)
// along the accent's hue, less a sixteenth of the accent's own (so that the
// faint tints of greys take no accent), none for the hues opposite it,
// times its light:
// a colour the inks cannot show (blue) is taken to the nearest one they can
// (a grey of its light) before anything is dithered, and a pixel of the
// accent's own hue and purity stands on the line from black to the accent.
// Brightness, contrast and the threshold thus change light alone; a
// colour's hue and purity stay. The points are then dithered into inks
// (DitherInks); without dithering each pixel takes the nearest ink, its
// light then measured as a threshold does: a grey above the threshold
// is nearer white. Direct binary search is not made for three inks: it gives
// its starting mode's frame. Inverting swaps black and white; the accent
// stays.
FramePixels ThreeColours(const LumaPlane& luma, const ChromaPlane& chroma, Rect picture,
    const ConversionSettings& settings, const std::atomic<bool>* cancel);

// The inks of a format: its accent's point in the plane the inks mix in,
// for the settings' gamma (or, without dithering, as a threshold measures
// light).
Inks InksOf(const ConversionSettings& settings);

} // namespace monoslate
