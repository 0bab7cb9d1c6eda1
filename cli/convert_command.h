#pragma once

#include "convert_options.h"
#include "jpeg_raw.h"

namespace monoslate::cli {

// Converts as asked and writes the code-area text of a file drop. When the
// front has already decoded the picture (a JPEG, while this module loaded),
// it is passed in; otherwise the file is read here.
int RunConvert(const ConvertOptions& options, DecodedJpeg* decoded);

} // namespace monoslate::cli
