#pragma once

// Colour difference as the eye judges it: linear sRGB to CIELAB and the
// CIEDE2000 difference of two CIELAB colours.

namespace monoslate {

struct Lab {
    double l = 0, a = 0, b = 0;
};

// A linear-light sRGB colour (each channel 0 to 1) in CIELAB, relative to
// sRGB's own D65 white (the XYZ of red + green + blue at 1), which lands on
// L 100, a 0, b 0.
Lab LabFromLinear(double red, double green, double blue);

// CIEDE2000 (Sharma, Wu and Dalal, "The CIEDE2000 color-difference formula:
// implementation notes, supplementary test data, and mathematical
// observations", Color Research & Application 30(1), 2005) with
// kL = kC = kH = 1. Symmetric in its arguments.
double Ciede2000(const Lab& first, const Lab& second);

} // namespace monoslate
