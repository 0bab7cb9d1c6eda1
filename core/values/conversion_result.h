#pragma once

#include "values/frame.h"
#include "values/partial_image.h"
#include "values/picture.h"
#include "values/placement.h"
#include "values/settings.h"

#include <optional>

namespace monoslate {

// Everything one conversion makes of a picture.
struct ConversionResult {
    // The settings as converted: an automatic threshold is the one found.
    ConversionSettings settings;
    Size object; // the picture's upright size
    Placement placement;
    // The panel's size, every pixel opaque: black or white; for four greys
    // also 0x555555 and 0xAAAAAA; for black, white and an accent also the
    // accent colour (PreviewColour).
    Picture workingFrame;
    Frame frame; // in the settings' format, its planes one after the other
    std::optional<PartialImage> partial; // absent when the picture fills the panel
};

} // namespace monoslate
