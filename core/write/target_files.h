#pragma once

#include "values/frame.h"
#include "values/result.h"
#include "values/target.h"

#include <string>
#include <string_view>

namespace monoslate {

// A binary target's file of a frame:
// - raw: the frame's bytes, every plane, exactly as its arrays hold them;
// - bmp: a BMP picture of the frame, bottom row first, one bit a pixel for
//   black and white (0 black, 1 white), four for greys and inks (indexes
//   as a frame's pixel values, 0 black to 3 white, or 2 the accent), with
//   its palette;
// - lvgl8-bin: LVGL 8's four-byte header (cf | w << 10 | h << 21, cf 7 for
//   one bit, 8 for two), then the data of its image descriptor (palette,
//   rows);
// - lvgl9-bin: LVGL 9's twelve-byte header (magic 0x19, cf 7 or 8, flags,
//   w, h, stride: rows aligned to `align` bytes), then the data.
// The frame's format must be one the target takes (FormatForTarget).
std::string TargetFile(const Frame& frame, Target target, int align = 0);

// Reads a binary target's file back into a frame of `format`'s form and
// layout: raw as the format's bytes exactly; a BMP or an LVGL file at its
// own size (and, for LVGL, its own depth). The failure says what is wrong
// with the file ("is not a BMP picture", "holds 100 bytes, not 105").
Result<Frame> ReadTargetFile(std::string_view file, Target target, const FrameFormat& format);

} // namespace monoslate
