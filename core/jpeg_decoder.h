#pragma once

#include "picture_file.h"

namespace monoslate {

// JPEG decoding through libjpeg-turbo, at the reduced size that covers the
// largest placement (the decoder's own DCT scaling). Corrupt data is refused.
PictureReadResult DecodeJpeg(QByteArrayView bytes);

} // namespace monoslate
