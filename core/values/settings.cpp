/*
 * Checks conversion settings, the format first, and stops at the first failure.
 */
#include "values/settings.h"

namespace monoslate {

Result<void> CheckSettings(const ConversionSettings& settings)
{
    if (Result<void> format = CheckFormat(settings.format); !format)
        return format;
    // Three levels mean black, white and an accent; error diffusion still passes with them.
    if (settings.dither == Dither::DirectBinarySearch && LevelCount(settings.format) == 3)
        return Failure{"Direct binary search makes black and white or four greys; for black, white and an accent "
                       "choose error diffusion."};
    return {};
}

} // namespace monoslate
