#pragma once

#include "picture.h"

#include <memory>
#include <utility>

namespace monoslate {

// A picture handed to the conversion. `pixels` may be a reduction of the
// picture as stored (large pictures are reduced while they are decoded, to a
// size that still covers the largest placement); `size` is always the
// picture's true upright size, which the placement arithmetic and the log
// rows use. The pixels are shared and never change, so a copy is cheap and
// the placement cache can tell the same picture by them.
struct SourcePicture {
    std::shared_ptr<const Picture> pixels;
    Size size;

    SourcePicture() = default;
    explicit SourcePicture(Picture picture) : SourcePicture(std::move(picture), Size{}) { size = pixels->size(); }
    SourcePicture(Picture reduced, Size trueSize)
        : pixels(std::make_shared<const Picture>(std::move(reduced))), size(trueSize)
    {}

    bool isNull() const { return !pixels || pixels->isNull(); }
};

} // namespace monoslate
