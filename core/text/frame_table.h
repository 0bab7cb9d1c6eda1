#pragma once

#include "text/code_text.h"
#include "values/animation.h"
#include "values/result.h"

#include <string>
#include <string_view>

namespace monoslate {

// An animation's frames in Monoslate's own C: each plane's frames as one
// array of arrays, g<name>[COUNT][BYTES] (a second plane's after it, named
// with SecondPlaneSuffix), a frame to a brace pair; the count as
// <NAME>_FRAME_COUNT (upper case, as a header's constants are) unless
// `definesCount` is false (a declarations header defines it); and each
// frame's delay in milliseconds, <name>_DELAYS_MS[COUNT]. Written as
// `declarations` says (const, element type, the arrays' attributes, which
// the delays do not take); ends without a line feed, as PictureCode does.
std::string FrameTableCode(
    const FrameTable& table, std::string_view name, const Declarations& declarations, bool definesCount = true);

// A declarations header's block for a table: its constants (<NAME>_LENGTH,
// a plane's bytes a frame, and <NAME>_FRAME_COUNT) and an extern
// declaration of each array, each line ending in a line feed.
std::string FrameTableExternDeclarations(
    const FrameTable& table, const FrameFormat& format, std::string_view name, const Declarations& declarations);

// Whether a text holds a frame table: an array whose items open with a
// brace.
bool HoldsFrameTable(std::string_view text);

// The number of frames of the first frame table in a text (its brace
// pairs); 0 when it holds none.
int FrameTableCount(std::string_view text);

// The text with every frame table in it holding only its frame `frame`
// (counted from 1), as a still picture's array holds its frame; the rest
// of the text as it is, so it reads back as a still picture's text. Refused
// when a table has no such frame.
Result<std::string> FrameOfTables(std::string_view text, int frame);

} // namespace monoslate
