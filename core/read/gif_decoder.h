#pragma once

#include "values/animation.h"
#include "values/result.h"
#include "values/source_picture.h"

#include <cstdint>
#include <functional>
#include <span>

namespace monoslate {

// GIF through giflib. Each frame is composed as a viewer shows it: drawn
// over what the frames before it left on the screen the file declares
// (transparent at first), with its own or the global palette and its
// transparent colour, and after its turn disposed of as it says (left,
// cleared to transparent, or put back as it was before it). The screen must
// fit the budget for pictures decoded whole; a frame reaching past it is
// clipped.
Result<SourcePicture> DecodeGif(std::span<const std::uint8_t> bytes, const ReadTarget& target = {});

// The chosen frames, each handed to `take` as it is composed, with its
// delay as browsers play it (PlayedDelay); reading stops after the last one
// chosen. The frames handed on and seen, or the first failure (`take`'s own
// included). Each frame composed counts the larger of its own and the
// screen's pixels against kMaxAnimationPixels.
Result<FramesRead> DecodeGifFrames(std::span<const std::uint8_t> bytes, const ReadTarget& target,
    const FrameChoice& choice, const std::function<Result<void>(AnimationFrame)>& take);

} // namespace monoslate
