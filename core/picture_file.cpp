#include "picture_file.h"

#include "conversion.h"
#include "jpeg_decoder.h"
#include "picture_open.h"
#include "png_raw.h"


namespace monoslate {

namespace {

// A decoded PNG as a picture, kept no larger than the largest placement
// needs, as a JPEG is decoded.
PictureReadResult toPicture(DecodedPng decoded)
{
    if (!decoded.ok())
        return {std::nullopt, decoded.error};
    unsigned char* pixels = decoded.pixels.release();
    QImage image(pixels, decoded.size.width(), decoded.size.height(), 4 * decoded.size.width(),
                 decoded.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32, std::free, pixels);
    const QSize trueSize = image.size();
    const QSize needed = LargestPlacement(trueSize);
    if (image.width() > needed.width() || image.height() > needed.height())
        image = image.scaled(needed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {SourcePicture(std::move(image), trueSize), QString()};
}

PictureReadResult refused(const QString& cause)
{
    return {std::nullopt, cause};
}

} // namespace

PictureReadResult ReadPicture(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return refused(QStringLiteral("is empty"));
    switch (KindOfPicture(bytes)) {
    case PictureKind::Jpeg:
        return DecodeJpeg(bytes);
    case PictureKind::Png:
        return toPicture(DecodePngPixels(bytes));
    case PictureKind::None:
        break;
    }
    return refused(QStringLiteral("is not a JPEG or PNG picture"));
}

PictureReadResult ReadPictureFile(const QString& path)
{
    const OpenedPicture opened = OpenPictureFile(path);
    if (!opened.ok())
        return refused(opened.error());
    if (opened.kind() == PictureKind::Jpeg)
        return DecodeJpegFile(opened.fd());
    return toPicture(DecodePngPixelsFromFile(opened.fd()));
}

} // namespace monoslate
