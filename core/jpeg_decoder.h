#pragma once

#include "jpeg_raw.h"
#include "picture_file.h"

namespace monoslate {

// A decoded JPEG as a picture, turned upright.
PictureReadResult ToPicture(DecodedJpeg decoded);

// JPEG decoding through libjpeg-turbo (see jpeg_raw.h), as pictures.
PictureReadResult DecodeJpeg(QByteArrayView bytes);
PictureReadResult DecodeJpegFile(int fd);

} // namespace monoslate
