#pragma once

#include "source_picture.h"

#include <QByteArrayView>
#include <QSize>
#include <QString>

#include <optional>

namespace monoslate {

// The largest picture Monoslate opens, checked from the file's header before
// anything is decoded.
inline constexpr qint64 kMaxPicturePixels = 100'000'000;
inline constexpr int kMaxPictureSide = 30'000;
inline constexpr qint64 kMaxPictureFileBytes = qint64(1) << 30;
// A PNG is decoded at full size and must fit this (Qt's own default limit):
// about 33 megapixels, half that at 16 bits a channel.
inline constexpr qint64 kMaxPngDecodeBytes = qint64(128) << 20;

struct PictureReadResult {
    std::optional<SourcePicture> picture;
    QString error;  // why there is none, e.g. "is not a JPEG or PNG picture"
};

// Decodes JPEG or PNG content, whatever a file's name claims; any other
// content is refused before a decoder sees it. The orientation stored in a
// photo's Exif data is applied. Large photos are decoded at a reduced size
// that still covers the largest placement the zoom allows (twice the frame);
// the result's size is the true upright size. Truncated or corrupt data is
// refused rather than filled in.
PictureReadResult ReadPicture(QByteArrayView bytes);

// Reads a regular file and decodes it as ReadPicture does.
PictureReadResult ReadPictureFile(const QString& path);

// The size a picture of `upright` size needs to be decoded at, at least: its
// placement at the largest zoom, never more than the picture itself.
QSize LargestPlacement(QSize upright);

} // namespace monoslate
