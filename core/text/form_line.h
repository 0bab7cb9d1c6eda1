#pragma once

#include "values/frame_format.h"
#include "values/target.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace monoslate {

// The line that opens a text of a frame in any form but Monoslate's first
// (a 360 × 240 panel, the default layout, one bit, its own arrays): the
// panel, the layout, the form and the target, a comment in the target's
// language, so that the text says how to read it back:
//   // 250 x 122, gfx, 2 bits
//   // 296 x 128, rows from top-left, msb, padded, white 1, bwr, accent bit 0, target gxepd2-image, display epaper
// The layout is its name when it has one, else spelled out; nothing is
// left to a default, so the line reads the same whatever the defaults.
// A text of frame tables (FrameTableCode) says so last: "frame tables".
// Empty for Monoslate's first form of still pictures.
std::string FormLine(const FrameFormat& format, const TargetChoice& target, bool frameTables = false);

// The options (as monoslate-cli names them: "size", "layout", "depth", …,
// each with its value) that a text's first line names, when that line is a
// form line; none when it is not one. "frame tables" names no option: the
// text's tables say it.
using FormOptions = std::vector<std::pair<std::string, std::string>>;
std::optional<FormOptions> FormOptionsOf(std::string_view text);

} // namespace monoslate
