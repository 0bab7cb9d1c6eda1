#pragma once

#include "read/read.h"

#include <QByteArray>
#include <QImage>

class QMimeData;

namespace monoslate {

// The picture a drop or the clipboard carries as data: PNG or JPEG bytes as
// they came, or else the picture as Qt read it (a bitmap from another
// program).
struct PictureData {
    QByteArray bytes;
    QImage image;
};

// Whether a drop or the clipboard carries a picture as data.
bool HasPictureData(const QMimeData& data);

// Takes the data from a drop or the clipboard; on the window's thread, as
// the clipboard may have to be asked for it.
PictureData PictureDataOf(const QMimeData& data);

// PNG and JPEG bytes go through the core's own reader, which reduces a large
// picture as it decodes it for `target` and names what is wrong with a
// damaged one. Safe on any thread.
Result<SourcePicture> ReadPictureData(const PictureData& data, const ReadTarget& target = {});

} // namespace monoslate
