#pragma once

#include "arguments.h"
#include "frame_format.h"
#include "turn.h"

#include <optional>
#include <string>
#include <vector>

namespace monoslate::cli {

// The options that choose the panel and the bitmap layout, which convert
// writes frames in and render reads them in: --size, --layout, and --scan,
// --start, --bit-order, --padding and --white-bit, each of which changes the
// layout --layout names (the default one when none).
std::vector<Option> FrameFormatOptions();

// The format the options give, or the usage error.
std::optional<FrameFormat> ReadFrameFormat(const Arguments& arguments, std::string& error);

// --rotate and --flip, which turn the picture before it is placed.
std::vector<Option> TurnOptions();
std::optional<Turn> ReadTurn(const Arguments& arguments, std::string& error);

} // namespace monoslate::cli
