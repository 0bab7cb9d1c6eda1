#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace monoslate {

inline constexpr int kMinTone = -100;
inline constexpr int kMaxTone = 100;

// Where dithering measures grey, which decides how many dots a grey gets:
// - Linear: in linear light (the sRGB curve undone), as the eye adds up the
//   dots of a pattern seen from a distance;
// - Srgb: on the sRGB levels as they are stored;
// - Perceptual: on the levels raised to the power 1.5, between the two. It
//   scores best of the three on photos by Monoslate's quality benchmark
//   (bench/quality.sh): dark areas keep enough dots to show their shapes.
enum class Gamma { Perceptual, Linear, Srgb };

// The gamma's name, as monoslate-cli takes it: "perceptual", "linear",
// "srgb".
std::string_view GammaName(Gamma gamma);
std::optional<Gamma> GammaNamed(std::string_view name);

// A grey level (0 to 255) after brightness and contrast, each -100 to 100.
// Contrast scales the level's distance from mid-grey 128 by (100 + contrast)
// / 100 (-100 makes every level 128, 100 doubles the distance); brightness
// then adds brightness × 255 / 100 levels. Both round halves away from zero;
// the result is clamped to 0..255. With both 0 a level is left as it is.
std::uint8_t Toned(std::uint8_t level, int brightness, int contrast);

// The grey of an sRGB level as dithering measures it, in 4080ths of white
// (16 steps a level): by the sRGB transfer function, the level itself, or
// the level to the power 1.5, rounded. Tables, the same on every machine.
std::uint16_t Light(std::uint8_t level, Gamma gamma);

// Otsu's threshold of a histogram of levels: the level t for which "above t"
// and "t or below" part the levels with the greatest variance between the
// two parts (the lowest such t on a tie); -1 when the histogram is empty.
int OtsuThreshold(const std::array<std::uint32_t, 256>& histogram);

} // namespace monoslate
