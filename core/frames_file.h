#pragma once

#include "conversion.h"

#include <span>
#include <string>

namespace monoslate {

// One picture's conversion and the name its arrays take.
struct NamedConversion {
    std::string name;
    ConversionResult result;
};

struct FramesFileOptions {
    // "#pragma once" and "#include <stdint.h>" before the arrays.
    bool header = false;
    // Every declaration const.
    bool constant = false;
};

// The text of a file of pictures' arrays, in order, a blank line between
// pictures. A single picture's code is exactly the code area's (its partial
// size variables keep the prefix Image_4); with several, each picture's size
// variables take its own name (logo_Partial_width, …), so the file compiles.
// As a header, the text ends in a line feed.
std::string FramesFileText(std::span<const NamedConversion> pictures, const FramesFileOptions& options);

} // namespace monoslate
