#pragma once

// Inside reading: pictures decoded whole, not row by row.

#include "values/result.h"
#include "values/source_picture.h"

namespace monoslate {

// Whether a picture of this size may be decoded whole: within the ceiling,
// and its pixels within the budget for pictures held whole.
Result<void> FitsWhole(Size size);

// A picture decoded whole, as its stored pixels: reduced to what its
// largest placement for `target` needs, then turned upright as
// `orientation` (an Exif orientation, 1 to 8) says.
SourcePicture ReducedFor(Picture stored, const ReadTarget& target, int orientation = 1);

} // namespace monoslate
