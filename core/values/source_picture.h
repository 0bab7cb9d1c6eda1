#pragma once

#include "values/frame_format.h"
#include "values/picture.h"
#include "values/turn.h"

#include <memory>
#include <optional>
#include <utility>

namespace monoslate {

struct Animation;

// What a picture is read for: the panel it is placed on and how it is
// turned. A large picture is reduced as it is decoded to what its largest
// placement there needs (LargestPlacement), so what it is read for decides
// its pixels.
struct ReadTarget {
    Size panel = kDefaultPanel;
    Turn turn;
    friend bool operator==(const ReadTarget&, const ReadTarget&) = default;
};

// A picture drawn from a description rather than stored as pixels (SVG):
// drawn afresh at the size it is placed at, so that its edges fall on the
// panel's pixels instead of being scaled.
class DrawnPicture {
public:
    virtual ~DrawnPicture() = default;
    // The picture drawn at `size`, in its own orientation.
    virtual Picture Draw(Size size) const = 0;
};

// A picture handed to the conversion. `pixels` may be a reduction of the
// picture as stored (large pictures are reduced while they are decoded, to a
// size that still covers the largest placement); `size` is always the
// picture's true upright size, which the placement arithmetic and the log
// rows use. The pixels are shared and never change, so a copy is cheap and
// the placement cache can tell the same picture by them.
struct SourcePicture {
    std::shared_ptr<const Picture> pixels;
    Size size;
    // What the reader reduced it for; none for a picture taken as it came
    // (made in code, or a bitmap from another program), which is never
    // reduced.
    std::optional<ReadTarget> readFor;
    // For a picture drawn from a description, what draws it at the size it
    // is placed at; `pixels` are then its drawing at the size the default zoom
    // places it at.
    std::shared_ptr<const DrawnPicture> drawn;
    // For an animated picture read with its frames (to show them), every
    // frame read; this picture is the first. None for a still picture, or
    // one read for a single frame.
    std::shared_ptr<const Animation> animation;

    SourcePicture() = default;
    explicit SourcePicture(Picture picture) : SourcePicture(std::move(picture), Size{}) { size = pixels->size(); }
    SourcePicture(Picture reduced, Size trueSize)
        : pixels(std::make_shared<const Picture>(std::move(reduced))), size(trueSize)
    {}

    bool isNull() const { return !pixels || pixels->isNull(); }
};

} // namespace monoslate
