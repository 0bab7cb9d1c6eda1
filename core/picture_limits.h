#pragma once

#include <QSize>

namespace monoslate {

// The largest picture Monoslate opens, checked from the file's header before
// anything is decoded.
inline constexpr qint64 kMaxPicturePixels = 100'000'000;
inline constexpr int kMaxPictureSide = 30'000;
inline constexpr qint64 kMaxPictureFileBytes = qint64(1) << 30;
// A PNG is decoded at full size and must fit this (Qt's own default limit):
// about 33 megapixels, half that at 16 bits a channel.
inline constexpr qint64 kMaxPngDecodeBytes = qint64(128) << 20;

inline bool ExceedsPictureCeiling(QSize size)
{
    return static_cast<qint64>(size.width()) * size.height() > kMaxPicturePixels || size.width() > kMaxPictureSide
        || size.height() > kMaxPictureSide;
}

// The size a picture of `upright` size needs to be decoded at, at least: its
// placement at the largest zoom, never more than the picture itself.
QSize LargestPlacement(QSize upright);

} // namespace monoslate
