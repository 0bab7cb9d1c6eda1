#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace monoslate {

// A grey level (0 to 255) after brightness and contrast, each -100 to 100.
// Contrast scales the level's distance from mid-grey 128 by (100 + contrast)
// / 100 (-100 makes every level 128, 100 doubles the distance); brightness
// then adds brightness × 255 / 100 levels. Both round halves away from zero;
// the result is clamped to 0..255. With both 0 a level is left as it is.
std::uint8_t Toned(std::uint8_t level, int brightness, int contrast);

// Otsu's threshold of a histogram of levels: the level t for which "above t"
// and "t or below" part the levels with the greatest variance between the
// two parts (the lowest such t on a tie); none when the histogram is empty.
std::optional<int> OtsuThreshold(const std::array<std::uint32_t, 256>& histogram);

} // namespace monoslate
