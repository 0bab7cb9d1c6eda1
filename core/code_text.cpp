/*
 * Builds the C text of a converted picture: the frame's array first, then, if there is a partial
 * image, its array and three size variables.
 */
#include "code_text.h"

#include "format_contents.h"

#include <iterator>

namespace monoslate {

std::string PartialBlock(
    const PartialImage& partial, std::string_view partialByteList, std::string_view name, const Declarations& d)
{
    const std::string qualifier = d.constant ? "const " : "";
    // The array is named after `name` but the sizes after `d.sizePrefix`, so by default a picture
    // called Foo gets Partial_Foo beside Image_4_Partial_width.
    std::string block = qualifier
        + FormatContents(
            partialByteList, "Partial_" + std::string(name), partial.length(), d.elementType, d.arrayAttributes);
    const std::string prefix = "\n" + qualifier + "uint16_t " + d.sizePrefix + "_Partial_";
    block += prefix + "width = " + std::to_string(partial.width) + ";";
    block += prefix + "height = " + std::to_string(partial.height) + ";";
    block += prefix + "length = " + std::to_string(partial.length()) + ";\n";
    return block;
}

std::string PictureCode(const ConversionResult& result, std::string_view name, const Declarations& d)
{
    std::string text = (d.constant ? "const " : "")
        + FormatContents(result.frameByteList, name, std::ssize(result.frame.bytes), d.elementType, d.arrayAttributes);
    if (result.partial) {
        text += '\n';
        // `partialByteList` must be set whenever `partial` is, as it is dereferenced unchecked
        // here.
        text += PartialBlock(*result.partial, *result.partialByteList, name, d);
    }
    return text;
}

std::string CodeAreaText(const ConversionResult& result, std::string_view name)
{
    return PictureCode(result, name, {});
}

std::int64_t LastDeclaredIndex(const ConversionResult& result)
{
    // A last array of 10 bytes gives 9; an empty one gives -1.
    return result.partial ? result.partial->length() - 1 : std::ssize(result.frame.bytes) - 1;
}

} // namespace monoslate
