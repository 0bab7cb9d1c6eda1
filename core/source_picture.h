#pragma once

#include <QImage>
#include <QSize>

#include <utility>

namespace monoslate {

// A picture handed to the conversion. `pixels` may be a reduction of the
// picture as stored (large photos are decoded at a reduced size that still
// covers the largest placement); `size` is always the picture's true upright
// size, which the placement arithmetic and the log rows use.
struct SourcePicture {
    QImage pixels;
    QSize size;

    SourcePicture() = default;
    SourcePicture(QImage image) // NOLINT(google-explicit-constructor): a picture is its own source
        : pixels(std::move(image)), size(pixels.size())
    {
    }
    SourcePicture(QImage reduced, QSize trueSize) : pixels(std::move(reduced)), size(trueSize) {}

    bool isNull() const { return pixels.isNull(); }
};

} // namespace monoslate
