#pragma once

#include <cstdint>

namespace monoslate {

// A colour in Oklab (Björn Ottosson's perceptual colour space: lightness L,
// and a and b, green to red and blue to yellow), each in 4096ths: L from 0
// (black) to 4096 (white), a and b within about ±1,700. Whole-number
// arithmetic: the sRGB levels through Light(level, Gamma::Linear), Oklab's
// matrices in 4096ths (each row summing as the real one does, so that a
// grey has a = b = 0 exactly) and a table of cube roots worked out with
// whole numbers, so the result is the same on every machine.
struct Oklab {
    int L = 0;
    int a = 0;
    int b = 0;
};

Oklab OklabOf(std::uint32_t rgb);

// The whole-number square root, rounded down.
std::int64_t SquareRoot(std::int64_t n);

} // namespace monoslate
