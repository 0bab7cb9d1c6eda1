#pragma once

#include "values/result.h"
#include "values/source_picture.h"

#include <cstdint>
#include <span>

namespace monoslate {

// PNG through libpng. Rows are decoded and area-averaged down to the largest
// placement as they arrive, so a picture of any size within the ceiling, at 8
// or 16 bits a channel, costs little more memory than a few of its rows; an
// interlaced picture arrives in passes and is gathered whole first, so it
// must fit the interlaced budget. Sixteen-bit samples are rounded to eight
// bits, after premultiplying where there is transparency.
//
// Chunks Monoslate does not use (text, colour profiles, any unknown chunk)
// are skipped without being read into memory, so a chunk whose length lies
// costs no more than the file's own size. Damaged data is refused, never
// filled in.
Result<SourcePicture> DecodePng(std::span<const std::uint8_t> bytes, const ReadTarget& target = {});

// The same, streaming from an open file through a small buffer.
Result<SourcePicture> DecodePngFile(int fd, const ReadTarget& target = {});

} // namespace monoslate
