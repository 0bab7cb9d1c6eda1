#pragma once

#include "dither.h"
#include "frame_format.h"
#include "tone.h"
#include "turn.h"

namespace monoslate {

inline constexpr int kMinThreshold = 32;
inline constexpr int kMaxThreshold = 192;
inline constexpr int kMinZoomPercent = 20;
inline constexpr int kMaxZoomPercent = 200;

// The colour around the placed picture.
enum class Background { Black = 0, White = 1 };

// The threshold at which a dithered picture keeps its tones: the threshold
// shifts every level by kNeutralThreshold − threshold before dithering, so
// a higher threshold gives a darker picture, a lower one a lighter.
inline constexpr int kNeutralThreshold = 96;

// The option values one conversion uses.
struct ConversionSettings {
    int threshold = 96; // with no dithering, a pixel whose luma is above it becomes white
    int zoomPercent = 100;
    bool centre = false;
    Background background = Background::Black;
    Dither dither = Dither::None;
    bool serpentine = true; // error diffusion alternates its direction from row to row
    Gamma gamma = Gamma::Perceptual;
    int brightness = 0; // -100 to 100
    int contrast = 0; // -100 to 100
    bool invert = false; // black and white swapped in everything written
    FrameFormat format{}; // the panel and the layout of its bytes
    Turn turn{}; // how the picture is turned before it is placed

    friend bool operator==(const ConversionSettings&, const ConversionSettings&) = default;
};

} // namespace monoslate
