#pragma once

#include "conversion.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace monoslate {

// How a picture's arrays are declared.
struct Declarations {
    // "const" before each declaration, so that firmware keeps the arrays in
    // flash.
    bool constant = false;
    // The prefix of the partial image's size variables. The window and a
    // single picture's text keep "Image_4", which firmware built against
    // earlier output expects whatever the frame's name is; a file of several
    // pictures gives each its own.
    std::string sizePrefix = "Image_4";
    // The arrays' element type: "unsigned char", or "uint8_t" from
    // <stdint.h>.
    std::string elementType = "unsigned char";
    // Written after each array's "]": placement attributes such as
    // " PROGMEM" or " __attribute__((section(\".frames\")))", a leading
    // space included; the sizes get none.
    std::string arrayAttributes;
};

// The text that follows a frame's declaration when the conversion made a
// partial image: the partial array "Partial_<name>" and the three uint16_t
// declarations of its width, height and length
// (<sizePrefix>_Partial_width, …), each line ending in a line feed.
std::string PartialBlock(const PartialImage& partial, std::string_view partialByteList, std::string_view name,
    const Declarations& declarations = {});

// The text of one picture's conversion stored under `name`: the frame's
// declaration and, when there is a partial image, a line feed and its block.
std::string PictureCode(const ConversionResult& result, std::string_view name, const Declarations& declarations);

// The code area's text: the picture's code as declared by default.
std::string CodeAreaText(const ConversionResult& result, std::string_view name);

// The last index of the array that a conversion declares last: the partial
// image's when there is one, otherwise the frame's.
std::int64_t LastDeclaredIndex(const ConversionResult& result);

} // namespace monoslate
