#pragma once

#include "values/result.h"
#include "values/source_picture.h"

#include <cstdint>
#include <span>

namespace monoslate {

// GIF through giflib: the first frame as a viewer shows it, drawn on the
// transparent screen the file declares, with its own or the global palette
// and its transparent colour. The screen must fit the budget for pictures
// decoded whole; a frame reaching past it is clipped.
Result<SourcePicture> DecodeGif(std::span<const std::uint8_t> bytes, const ReadTarget& target = {});

} // namespace monoslate
