#pragma once

// Animated pictures: which of their frames are converted, a frame as it is
// read, and the table of frames an animation is written as.

#include "values/frame.h"
#include "values/source_picture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace monoslate {

// The most frames a picture is read for, counted as they are composed: a
// file of more is refused when all of them are asked for.
inline constexpr int kMaxAnimationFrames = 10'000;
// The most pixels all the frames one reading composes may come to, so that
// many large frames are bounded in time as one large picture is.
inline constexpr std::int64_t kMaxAnimationPixels = std::int64_t(1) << 30;
// The most bytes a table's frames come to: its text then stays within what
// the window and render read back (64 MiB, five characters a byte).
inline constexpr std::int64_t kMaxFrameTableBytes = std::int64_t(12) << 20;
// A frame shown for this long or less plays for kShortFrameDelayMs, as
// browsers play such GIF and WebP frames.
inline constexpr int kShortFrameDelayMs = 10;
inline constexpr int kPlayedShortDelayMs = 100;

// Which frames of a picture are converted, counted from 1: `first` to
// `last`, or to the end when `last` is none. A still picture has one frame.
// A table (`table`) is written for a range or for all, a single frame as a
// still picture's frame is.
struct FrameChoice {
    int first = 1;
    std::optional<int> last = 1;
    bool table = false;

    static FrameChoice One(int frame) { return {frame, frame, false}; }
    static FrameChoice Range(int first, int last) { return {first, last, true}; }
    static FrameChoice All() { return {1, std::nullopt, true}; }
    bool wants(int frame) const { return frame >= first && (!last || frame <= *last); }
    bool endsBefore(int frame) const { return last && frame > *last; }
    friend bool operator==(const FrameChoice&, const FrameChoice&) = default;
};

// What reading a picture's chosen frames came to: the frames handed on,
// and the frames it was seen to have (all of them when the reading ended
// before the choice did).
struct FramesRead {
    int handed = 0;
    int seen = 0;
};

// One frame of a picture as a viewer shows it at its turn, and how long it
// is shown (0 for a still picture).
struct AnimationFrame {
    SourcePicture picture;
    int delayMs = 0;
};

// The played delay of a frame stored as lasting `storedMs`.
inline int PlayedDelay(int storedMs)
{
    return storedMs <= kShortFrameDelayMs ? kPlayedShortDelayMs : storedMs;
}

// The frames of an animated picture as read to be shown: every frame, or
// those that fitted the budget they were read with (`cut`).
struct Animation {
    std::vector<AnimationFrame> frames;
    bool cut = false;
};

// Frame `frame` (from 0) of a picture: its own pixels for a still picture,
// and for frame 0.
inline const SourcePicture& FrameOf(const SourcePicture& picture, int frame)
{
    if (!picture.animation || frame <= 0 || std::size_t(frame) >= picture.animation->frames.size())
        return picture;
    return picture.animation->frames[std::size_t(frame)].picture;
}

// An animation's frames converted, in order, and how long each is shown:
// written as one table (NAME[COUNT][BYTES], NAME_FRAME_COUNT,
// NAME_DELAYS_MS).
struct FrameTable {
    std::vector<Frame> frames;
    std::vector<int> delaysMs;
};

} // namespace monoslate
