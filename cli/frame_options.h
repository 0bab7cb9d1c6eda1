#pragma once

#include "arguments.h"
#include "values/frame_format.h"
#include "values/result.h"
#include "values/target.h"
#include "values/turn.h"

#include <vector>

namespace monoslate::cli {

// The options that choose the panel, the target and the bitmap layout,
// which convert writes frames in and render reads them in: --size,
// --target, --display, --layout, and --scan, --start, --bit-order,
// --padding and --white-bit, each of which changes the layout --layout names
// (the target's, or the default one, when none).
std::vector<Option> FrameFormatOptions();

// The format the options give: the form (--depth, --planes, --colours,
// --accent) laid out as --target sets for --display, and then as the layout
// options given say; the failure is a usage error.
Result<FrameFormat> ReadFrameFormat(const Arguments& arguments);

// The target and the kind of display the options name for a panel: the
// display is the target's only one, or else the panel preset's kind, unless
// --display says.
Result<TargetChoice> ReadTarget(const Arguments& arguments, Size panel);

// --rotate and --flip, which turn the picture before it is placed.
std::vector<Option> TurnOptions();
Result<Turn> ReadTurn(const Arguments& arguments);

} // namespace monoslate::cli
