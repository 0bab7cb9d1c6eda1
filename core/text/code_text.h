#pragma once

#include "text/format_contents.h"
#include "values/conversion_result.h"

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
    std::string elementType = std::string(kDefaultElementType);
    // Written after each array's "]": placement attributes such as
    // " PROGMEM" or " __attribute__((section(\".frames\")))", a leading
    // space included; the sizes get none.
    std::string arrayAttributes;
};

// The items of plane `plane` of a byte list of planes of `planeBytes` bytes
// each, one after the other.
std::string_view PlaneByteList(std::string_view byteList, int plane, std::int64_t planeBytes);

// The declarations of a frame's planes under `name`: the frame's as it has
// always been, "g<name>", and a second plane's after it, a line feed
// between, named with SecondPlaneSuffix ("g<name>_red", "g<name>_low"),
// each of the plane's bytes.
std::string FrameDeclarations(
    const Frame& frame, std::string_view frameByteList, std::string_view name, const Declarations& declarations);

// The text that follows a frame's declarations when the conversion made a
// partial image: the partial array "Partial_<name>" (and a second plane's,
// "Partial_<name><secondPlane>", when it has two) and the three uint16_t
// declarations of its width, height and length, the length of each plane
// (<sizePrefix>_Partial_width, …), each line ending in a line feed.
std::string PartialBlock(const PartialImage& partial, std::string_view partialByteList, std::string_view name,
    const Declarations& declarations = {}, std::string_view secondPlane = {});

// The text of one picture's conversion stored under `name`: the frame's
// declarations and, when there is a partial image, a line feed and its block.
std::string PictureCode(const ConversionResult& result, std::string_view name, const Declarations& declarations);
// The same from the frame's byte list, made already.
std::string PictureCode(const ConversionResult& result, std::string_view frameByteList, std::string_view name,
    const Declarations& declarations);

// The code area's text: the picture's code as declared by default.
std::string CodeAreaText(const ConversionResult& result, std::string_view name);
std::string CodeAreaText(const ConversionResult& result, std::string_view frameByteList, std::string_view name);

// The last index of the array that a conversion declares last: the partial
// image's when there is one, otherwise the frame's (of its last plane).
std::int64_t LastDeclaredIndex(const ConversionResult& result);

} // namespace monoslate
