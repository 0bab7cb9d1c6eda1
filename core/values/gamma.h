#pragma once

#include "values/names.h"

#include <cstdint>

namespace monoslate {

// Where dithering measures grey, which decides how many dots a grey gets:
// - Linear: in linear light (the sRGB curve undone), as the eye adds up the
//   dots of a pattern seen from a distance;
// - Srgb: on the sRGB levels as they are stored;
// - Perceptual: on the levels raised to the power 1.5, between the two. It
//   scores best of the three on photos by Monoslate's quality benchmark
//   (bench/quality.sh): dark areas keep enough dots to show their shapes.
enum class Gamma { Perceptual, Linear, Srgb };
template <>
inline constexpr NameTable<Gamma, 3> kNames<Gamma>{{{{Gamma::Perceptual, "perceptual", "Perceptual"},
    {Gamma::Linear, "linear", "Linear light"}, {Gamma::Srgb, "srgb", "sRGB levels"}}}};

// The grey of an sRGB level as dithering measures it, in 4080ths of white
// (16 steps a level): by the sRGB transfer function, the level itself, or
// the level to the power 1.5, rounded. Tables, the same on every machine.
std::uint16_t Light(std::uint8_t level, Gamma gamma);

} // namespace monoslate
