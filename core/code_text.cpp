#include "code_text.h"

#include "format_contents.h"

namespace monoslate {

std::string PartialBlock(const PartialImage& partial, std::string_view partialByteList, std::string_view name)
{
    std::string block = FormatContents(partialByteList, "Partial_" + std::string(name), partial.length());
    block += "\nuint16_t Image_4_Partial_width = " + std::to_string(partial.width) + ";\n";
    block += "uint16_t Image_4_Partial_height = " + std::to_string(partial.height) + ";\n";
    block += "uint16_t Image_4_Partial_length = " + std::to_string(partial.length()) + ";\n";
    return block;
}

std::string CodeAreaText(const ConversionResult& result, std::string_view name)
{
    std::string text = FormatContents(result.frameByteList, name, kFrameBytes);
    if (result.partial) {
        text += '\n';
        text += PartialBlock(*result.partial, *result.partialByteList, name);
    }
    return text;
}

std::int64_t LastDeclaredIndex(const ConversionResult& result)
{
    return result.partial ? result.partial->length() - 1 : kFrameBytes - 1;
}

} // namespace monoslate
