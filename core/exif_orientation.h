#pragma once

#include <QByteArrayView>

namespace monoslate {

// The orientation tag (1 to 8) of a JPEG's APP1 Exif segment, given the
// segment's payload ("Exif\0\0" and the TIFF structure). 1, the upright
// default, when the payload holds no valid tag.
int ExifOrientation(QByteArrayView app1Payload);

// True for the orientations that swap width and height (5 to 8).
bool SwapsAxes(int orientation);

} // namespace monoslate
