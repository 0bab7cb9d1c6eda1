#pragma once

#include "picture_limits.h"
#include "source_picture.h"

#include <QByteArrayView>
#include <QSize>
#include <QString>

#include <optional>

namespace monoslate {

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

} // namespace monoslate
