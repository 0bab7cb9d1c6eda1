#pragma once

#include "values/gamma.h"

namespace monoslate {

// The threshold's range.
inline constexpr int kMinThreshold = 32;
inline constexpr int kMaxThreshold = 192;
// The threshold at which a dithered picture keeps its tones: the threshold
// shifts every level by kNeutralThreshold − threshold before dithering, so
// a higher threshold gives a darker picture, a lower one a lighter.
inline constexpr int kNeutralThreshold = 96;
// The range of brightness and contrast.
inline constexpr int kMinTone = -100;
inline constexpr int kMaxTone = 100;

// How the placed picture's greys are read: the threshold, brightness and
// contrast, and where dithering measures grey.
struct ToneOptions {
    int threshold = kNeutralThreshold; // with no dithering, a pixel whose luma is above it becomes white
    // The threshold that parts the placed picture's levels best (Otsu's),
    // found as it is converted, in place of `threshold`.
    bool autoThreshold = false;
    Gamma gamma = Gamma::Perceptual;
    int brightness = 0; // kMinTone to kMaxTone
    int contrast = 0; // kMinTone to kMaxTone

    friend bool operator==(const ToneOptions&, const ToneOptions&) = default;
};

} // namespace monoslate
