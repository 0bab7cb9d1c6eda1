#pragma once

#include "arguments.h"
#include "values/frame_format.h"
#include "values/result.h"
#include "values/turn.h"

#include <vector>

namespace monoslate::cli {

// The options that choose the panel and the bitmap layout, which convert
// writes frames in and render reads them in: --size, --layout, and --scan,
// --start, --bit-order, --padding and --white-bit, each of which changes the
// layout --layout names (the default one when none).
std::vector<Option> FrameFormatOptions();

// The format the options give; the failure is a usage error.
Result<FrameFormat> ReadFrameFormat(const Arguments& arguments);

// --rotate and --flip, which turn the picture before it is placed.
std::vector<Option> TurnOptions();
Result<Turn> ReadTurn(const Arguments& arguments);

} // namespace monoslate::cli
