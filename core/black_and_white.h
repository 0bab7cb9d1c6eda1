#pragma once

#include "conversion_settings.h"
#include "frame_packing.h"
#include "placed_luma.h"

#include <atomic>

namespace monoslate {

// The black-and-white decision of every pixel of the panel, 1 for white.
// Outside the placed rectangle `picture` lies the pure background. Inside,
// the luma after brightness and contrast is thresholded; or its grey levels
// (GreyLevels) are dithered. Black and white are swapped when the settings
// invert them. `cancel` can stop a direct binary search.
FramePixels BlackAndWhite(
    const LumaPlane& luma, Rect picture, const ConversionSettings& settings, const std::atomic<bool>* cancel);

} // namespace monoslate
