#pragma once

// Reading pictures: JPEG, PNG, WebP, GIF, BMP, TIFF, HEIC, AVIF, SVG, PBM,
// PGM and PPM, told by their content, the orientation a camera stored
// applied, and a large picture reduced as it is decoded to what its largest
// placement needs (by the resampler, which placing scales with too); an SVG
// is drawn at the size it is placed at.

#include "read/resample.h"
#include "values/animation.h"
#include "values/result.h"
#include "values/source_picture.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace monoslate {

// Decodes picture content of any kind Monoslate reads (KindOfPicture),
// whatever a file's name claims; any other content is refused before a
// decoder sees it. The orientation stored in a
// photo's Exif data is applied. Large pictures are reduced while they are
// decoded, to a size that still covers the largest placement the zoom
// allows (twice the panel) for what they are read for; the picture's size
// is the true upright size. Truncated or corrupt data is refused rather
// than filled in: the failure says why ("is not a picture Monoslate reads").
Result<SourcePicture> ReadPicture(std::span<const std::uint8_t> bytes, const ReadTarget& target = {});

// Reads a regular file and decodes it as ReadPicture does.
Result<SourcePicture> ReadPictureFile(const std::string& path, const ReadTarget& target = {});

// What is handed each frame of a picture as it is read.
using TakeFrame = std::function<Result<void>(AnimationFrame)>;

// The chosen frames of a picture, each handed to `take` in turn as a
// viewer shows it (an animated GIF's or WebP's frames composed, each with
// its delay as browsers play it; a still picture is one frame of no
// delay), read as ReadPicture reads one. The number of frames handed on;
// a choice reaching past the picture's last frame is refused ("has 3
// frames: there is no frame 5"), as is a file of over kMaxAnimationFrames
// when all are asked for, and `take`'s failure ends the reading.
Result<int> ReadPictureFrames(
    std::span<const std::uint8_t> bytes, const ReadTarget& target, const FrameChoice& choice, const TakeFrame& take);
Result<int> ReadPictureFramesFile(
    const std::string& path, const ReadTarget& target, const FrameChoice& choice, const TakeFrame& take);

// A picture as ReadPicture reads it and, when it is an animation of more
// than one frame, with its frames (SourcePicture::animation), for showing
// them: as many as `budgetBytes` of their pixels hold, the rest left out
// (Animation::cut).
Result<SourcePicture> ReadPictureWithFrames(
    std::span<const std::uint8_t> bytes, const ReadTarget& target, std::int64_t budgetBytes);
Result<SourcePicture> ReadPictureFileWithFrames(
    const std::string& path, const ReadTarget& target, std::int64_t budgetBytes);

// Whether the picture must be read again to be converted for `target`
// exactly as a picture read for it would be: it was reduced for another
// target, and that one's largest placement differs.
bool NeedsRereading(const SourcePicture& picture, const ReadTarget& target);

} // namespace monoslate
