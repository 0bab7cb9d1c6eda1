#pragma once

#include "values/dither_options.h"
#include "values/frame_format.h"
#include "values/place_options.h"
#include "values/result.h"
#include "values/tone_options.h"

namespace monoslate {

// The option values one conversion uses: each stage's own, and the panel
// and the layout of its bytes. A default member is the option's default,
// which the window and monoslate-cli read from here.
struct ConversionSettings : PlaceOptions, ToneOptions, DitherOptions {
    FrameFormat format{};

    friend bool operator==(const ConversionSettings&, const ConversionSettings&) = default;
};

// Whether the settings can be converted as they are; why not as a sentence
// for the user: the format's failure (CheckFormat), or direct binary search
// with an accent colour, which it does not make.
Result<void> CheckSettings(const ConversionSettings& settings);

} // namespace monoslate
