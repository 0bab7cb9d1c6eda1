#pragma once

#include "picture_file.h"

namespace monoslate {

// JPEG decoding through libjpeg-turbo, at the reduced size that covers the
// largest placement (the decoder's own DCT scaling). Corrupt data is refused.
PictureReadResult DecodeJpeg(QByteArrayView bytes);

// The same, streaming from an open file through a small buffer, as a file
// of many megabytes need not be held in memory.
PictureReadResult DecodeJpegFile(int fd);

} // namespace monoslate
