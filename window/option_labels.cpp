/*
 * Turns a dithering mode or a gamma into the text a person reads, one switch for each enumeration.
 * Neither switch has a default case, so a compiler that warns of unhandled enumerators points here
 * when one is added.
 */
#include "option_labels.h"

namespace monoslate {

QString DitherLabel(Dither dither)
{
    switch (dither) {
    case Dither::None: return QStringLiteral("None (threshold)");
    case Dither::FloydSteinberg: return QStringLiteral("Floyd–Steinberg");
    case Dither::Atkinson: return QStringLiteral("Atkinson");
    case Dither::JarvisJudiceNinke: return QStringLiteral("Jarvis–Judice–Ninke");
    case Dither::Stucki: return QStringLiteral("Stucki");
    case Dither::Burkes: return QStringLiteral("Burkes");
    case Dither::Sierra: return QStringLiteral("Sierra");
    case Dither::SierraLite: return QStringLiteral("Sierra Lite");
    case Dither::Bayer2: return QStringLiteral("Bayer 2 × 2");
    case Dither::Bayer4: return QStringLiteral("Bayer 4 × 4");
    case Dither::Bayer8: return QStringLiteral("Bayer 8 × 8");
    case Dither::BlueNoise: return QStringLiteral("Blue noise");
    case Dither::DirectBinarySearch: return QStringLiteral("Binary search");
    }
    // Reached only by a value that matches no case, such as a number cast to the enumeration; the
    // label is then empty.
    return {};
}

QString GammaLabel(Gamma gamma)
{
    switch (gamma) {
    case Gamma::Perceptual: return QStringLiteral("Perceptual");
    case Gamma::Linear: return QStringLiteral("Linear light");
    case Gamma::Srgb: return QStringLiteral("sRGB levels");
    }
    return {};
}

} // namespace monoslate
