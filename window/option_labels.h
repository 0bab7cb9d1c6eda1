#pragma once

#include "dither.h"
#include "tone.h"

#include <QString>

namespace monoslate {

// How the window's popups name the dithering modes and the gammas.
QString DitherLabel(Dither dither);
QString GammaLabel(Gamma gamma);

} // namespace monoslate
