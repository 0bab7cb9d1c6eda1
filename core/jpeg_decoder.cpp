#include "jpeg_decoder.h"

#include <QImage>
#include <QTransform>

namespace monoslate {

namespace {

// The picture as it is meant to be seen, for a picture stored with the
// given Exif orientation.
QImage applyOrientation(const QImage& stored, int orientation)
{
    const QTransform clockwise = QTransform().rotate(90);
    switch (orientation) {
    case 2: return stored.mirrored(true, false);
    case 3: return stored.mirrored(true, true);
    case 4: return stored.mirrored(false, true);
    case 5: return stored.transformed(clockwise).mirrored(true, false);   // transpose
    case 6: return stored.transformed(clockwise);
    case 7: return stored.transformed(clockwise).mirrored(false, true);   // transverse
    case 8: return stored.transformed(QTransform().rotate(270));
    default: return stored;
    }
}


} // namespace

PictureReadResult ToPicture(DecodedJpeg decoded)
{
    if (!decoded.ok())
        return {std::nullopt, decoded.error};
    // The image takes over the decoder's buffer.
    unsigned char* pixels = decoded.pixels.release();
    const QImage stored(pixels, decoded.size.width(), decoded.size.height(), 4 * decoded.size.width(),
                        QImage::Format_RGB32, std::free, pixels);
    return {SourcePicture(applyOrientation(stored, decoded.orientation), decoded.upright), QString()};
}

PictureReadResult DecodeJpeg(QByteArrayView bytes)
{
    return ToPicture(DecodeJpegPixels(bytes));
}

PictureReadResult DecodeJpegFile(int fd)
{
    return ToPicture(DecodeJpegPixelsFromFile(fd));
}

} // namespace monoslate
