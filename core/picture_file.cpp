#include "picture_file.h"

#include "conversion.h"
#include "jpeg_decoder.h"
#include "picture_open.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>


namespace monoslate {

namespace {

QString tooLarge(QSize s)
{
    return QStringLiteral("is too large (%1 × %2 pixels)").arg(s.width()).arg(s.height());
}

PictureReadResult decodePng(QIODevice& device)
{
    PictureReadResult result;
    QImageReader reader(&device, "png");
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid()) {
        result.error = QStringLiteral("is damaged: no valid PNG header");
        return result;
    }
    if (ExceedsPictureCeiling(size)) {
        result.error = tooLarge(size);
        return result;
    }
    // Decoded at full size (PNG offers no reduced decoding), so the decoded
    // picture must fit a budget, checked here from the header: Qt's own limit
    // can be lifted by its environment, ours cannot.
    const QImage::Format decodedFormat = reader.imageFormat();
    const qint64 bytesPerPixel =
        std::max<qint64>(4, QImage::toPixelFormat(decodedFormat).bitsPerPixel() / 8);
    if (static_cast<qint64>(size.width()) * size.height() * bytesPerPixel > kMaxPngDecodeBytes) {
        result.error = QStringLiteral("is too large to decode (%1 × %2 pixels at %3 bytes a pixel)")
                           .arg(size.width()).arg(size.height()).arg(bytesPerPixel);
        return result;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        result.error = QStringLiteral("is damaged: %1").arg(reader.errorString());
        return result;
    }
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // Kept no larger than the largest placement needs, as a JPEG is decoded.
    const QSize trueSize = image.size();
    const QSize needed = LargestPlacement(trueSize);
    if (image.width() > needed.width() || image.height() > needed.height())
        image = image.scaled(needed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.picture = SourcePicture(std::move(image), trueSize);
    return result;
}

PictureReadResult decodePngBytes(QByteArrayView bytes)
{
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return decodePng(buffer);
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
        return decodePngBytes(bytes);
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
    QFile file;
    if (!file.open(opened.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return refused(QStringLiteral("cannot be read: %1").arg(file.errorString()));
    return decodePng(file);
}

} // namespace monoslate
