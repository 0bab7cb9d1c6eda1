#pragma once

#include "values/animation.h"
#include "values/result.h"
#include "values/source_picture.h"

#include <cstdint>
#include <functional>
#include <span>

namespace monoslate {

// WebP through libwebp, lossy or lossless, with its alpha; an animation's
// first frame as its canvas shows it (libwebp's animation decoder). The
// orientation an Exif chunk stores is applied. A picture larger than the
// budget for pictures decoded whole is decoded straight at the size its
// largest placement needs (libwebp's own scaler); others are reduced as
// JPEG and PNG are.
Result<SourcePicture> DecodeWebp(std::span<const std::uint8_t> bytes, const ReadTarget& target = {});

// Whether the content is an animated WebP.
bool IsAnimatedWebp(std::span<const std::uint8_t> bytes);

// An animated WebP's chosen frames, each composed on its canvas by libwebp
// and handed to `take` in turn with its delay as browsers play it
// (PlayedDelay); reading stops after the last one chosen. The frames handed
// on and the animation's count, or the first failure (`take`'s own
// included). A file
// of more than kMaxAnimationFrames frames is refused before any is decoded
// when all are asked for.
Result<FramesRead> DecodeWebpFrames(std::span<const std::uint8_t> bytes, const ReadTarget& target,
    const FrameChoice& choice, const std::function<Result<void>(AnimationFrame)>& take);

} // namespace monoslate
