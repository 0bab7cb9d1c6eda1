/*
 * Builds the source text of a conversion's arrays. The bytes of all planes are first written as
 * one list, of which each plane's array gets a slice; the frame's declarations come first, then
 * the partial image's block when there is one. The shorter overloads only make the byte list or
 * fill in default declarations, and pass on to the full PictureCode.
 */
#include "text/code_text.h"

#include "text/byte_list.h"
#include "text/format_contents.h"

namespace monoslate {

std::string_view PlaneByteList(std::string_view byteList, int plane, std::int64_t planeBytes)
{
    // Five characters an item with its comma; the last has none.
    const auto from = static_cast<std::size_t>(plane * planeBytes * 5);
    // A plane that starts beyond the list is empty; substr would throw for a start past the end.
    if (planeBytes <= 0 || from >= byteList.size())
        return {};
    // With two bytes a plane, plane 1 of "0xFF,0x0F,0x80,0x01" starts at character 10 and is 9
    // characters long, "0x80,0x01"; the comma between the planes belongs to neither.
    return byteList.substr(from, static_cast<std::size_t>(planeBytes * 5 - 1));
}

std::string PartialBlock(const PartialImage& partial, std::string_view partialByteList, std::string_view name,
    const Declarations& d, std::string_view secondPlane)
{
    const std::string qualifier = d.constant ? "const " : "";
    std::string block;
    for (int plane = 0; plane < partial.planes; ++plane) {
        if (plane > 0)
            block += '\n';
        block += qualifier
            + FormatContents(PlaneByteList(partialByteList, plane, partial.length()),
                "Partial_" + std::string(name) + std::string(plane > 0 ? secondPlane : ""), partial.length(),
                d.elementType, d.arrayAttributes);
    }
    // The line feed opens each declaration, so only the last one needs its own at the end.
    const std::string prefix = "\n" + qualifier + "uint16_t " + d.sizePrefix + "_Partial_";
    block += prefix + "width = " + std::to_string(partial.width) + ";";
    block += prefix + "height = " + std::to_string(partial.height) + ";";
    block += prefix + "length = " + std::to_string(partial.length()) + ";\n";
    return block;
}

std::string FrameDeclarations(
    const Frame& frame, std::string_view frameByteList, std::string_view name, const Declarations& d)
{
    const std::int64_t planeBytes = PlaneByteCount(frame.format);
    std::string text;
    for (int plane = 0; plane < frame.format.planes; ++plane) {
        if (plane > 0)
            text += '\n';
        text += (d.constant ? "const " : "")
            + FormatContents(PlaneByteList(frameByteList, plane, planeBytes),
                std::string(name) + std::string(plane > 0 ? SecondPlaneSuffix(frame.format) : ""), planeBytes,
                d.elementType, d.arrayAttributes);
    }
    return text;
}

std::string PictureCode(const ConversionResult& result, std::string_view name, const Declarations& d)
{
    return PictureCode(result, ByteList(result.frame.bytes), name, d);
}

std::string PictureCode(
    const ConversionResult& result, std::string_view frameByteList, std::string_view name, const Declarations& d)
{
    std::string text = FrameDeclarations(result.frame, frameByteList, name, d);
    if (result.partial) {
        text += '\n';
        text += PartialBlock(
            *result.partial, ByteList(result.partial->bytes), name, d, SecondPlaneSuffix(result.frame.format));
    }
    return text;
}

std::string CodeAreaText(const ConversionResult& result, std::string_view name)
{
    return PictureCode(result, name, {});
}

std::string CodeAreaText(const ConversionResult& result, std::string_view frameByteList, std::string_view name)
{
    return PictureCode(result, frameByteList, name, {});
}

std::int64_t LastDeclaredIndex(const ConversionResult& result)
{
    // An index into one plane, not into all the bytes: a partial image of two planes of 200 bytes
    // each gives 199.
    return result.partial ? result.partial->length() - 1 : PlaneByteCount(result.frame.format) - 1;
}

} // namespace monoslate
