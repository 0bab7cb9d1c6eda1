/*
 * Takes picture data out of a drop or the clipboard and decodes it in two separate steps.
 * PictureDataOf fills either the encoded bytes or the image, never both, and ReadPictureData works
 * from that result alone, without the QMimeData. Encoded bytes are preferred, in the order of
 * kPictureFormats.
 */
#include "drops/picture_data.h"

#include "qt_bridge.h"
#include "window_seams.h"

#include <QMimeData>

#include <algorithm>

namespace monoslate {

namespace {

// Picture data other programs offer, each read by its content; the lossless
// first.
constexpr const char* kPictureFormats[] = {"image/png", "image/webp", "image/gif", "image/bmp", "image/tiff",
    "image/svg+xml", "image/x-portable-anymap", "image/jpeg", "image/heic", "image/avif"};

} // namespace

bool HasPictureData(const QMimeData& data)
{
    return data.hasImage()
        || std::any_of(std::begin(kPictureFormats), std::end(kPictureFormats),
            [&](const char* format) { return data.hasFormat(QLatin1String(format)); });
}

PictureData PictureDataOf(const QMimeData& data)
{
    for (const char* format : kPictureFormats) {
        if (!data.hasFormat(QLatin1String(format)))
            continue;
        // A format can be listed and still deliver no bytes; the next one is then tried.
        if (QByteArray bytes = data.data(QLatin1String(format)); !bytes.isEmpty())
            return {bytes, {}};
    }
    // If no image can be had either, the cast gives a null QImage, which ReadPictureData turns
    // into its failure.
    return {{}, qvariant_cast<QImage>(data.imageData())};
}

Result<SourcePicture> ReadPictureData(const PictureData& data, const ReadTarget& target)
{
    if (!data.bytes.isEmpty())
        return ReadPictureWithFrames(BytesOf(data.bytes), target, kShownAnimationBytes);
    if (data.image.isNull())
        return Failure{"cannot be read"};
    return SourcePicture(ToPicture(data.image));
}

} // namespace monoslate
