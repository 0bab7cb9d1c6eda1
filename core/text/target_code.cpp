// Each target's text of a picture, in its language: C arrays, LVGL image
// descriptors, a MicroPython module, Rust constants.
#include "pack/pack.h"
#include "text/form_line.h"
#include "text/target_images.h"

#include <algorithm>
#include <array>

namespace monoslate {

namespace {

// The binary LVGL targets do not count, so callers must already have turned them into text
// targets, as PictureText does with TextTargetOf.
bool isLvgl(Target target)
{
    return target == Target::Lvgl8 || target == Target::Lvgl9;
}

std::string define(const std::string& name, int value)
{
    return "#define " + name + " " + std::to_string(value) + "\n";
}

// An image's constants: its size, and where a partial image stands.
std::vector<std::pair<std::string, int>> constantsOf(const TargetImage& image)
{
    std::vector<std::pair<std::string, int>> constants;
    // The position comes first and for partial images alone. C, Python and Rust texts and
    // TargetIdentifiers all take their constants from here, which keeps the names alike.
    if (image.partial) {
        constants.emplace_back(image.constant + "_X", image.x);
        constants.emplace_back(image.constant + "_Y", image.y);
    }
    constants.emplace_back(image.constant + "_WIDTH", image.width);
    constants.emplace_back(image.constant + "_HEIGHT", image.height);
    return constants;
}

// Puts the mark and a space before each line and ends each with a line feed; no lines give an
// empty text.
std::string commented(const std::vector<std::string>& lines, std::string_view mark)
{
    std::string text;
    for (const std::string& line : lines)
        text += std::string(mark) + " " + line + "\n";
    return text;
}

// "const unsigned char logo[105] PROGMEM = {", as the declarations say.
std::string cArray(const std::string& name, std::span<const std::uint8_t> bytes, const Declarations& d)
{
    return (d.constant ? "const " : "") + d.elementType + " " + name + "[" + std::to_string(bytes.size()) + "]"
        + d.arrayAttributes + " = {\n" + ByteLines(bytes, "  ") + "};\n";
}

// Version 9's descriptor states its stride, so rows may be padded to the alignment asked for.
// Version 8's has no such field, so its rows must be packed to whole bytes.
int lvglStride(const TargetText& text, const FrameFormat& format, int width)
{
    return text.target == Target::Lvgl9 ? LvglStride(format, width, text.align) : RowBytes(format, width);
}

// An LVGL image: its data (palette and rows) and its descriptor.
std::string lvglImage(const TargetImage& image, const FrameFormat& format, const TargetText& text)
{
    const bool nine = text.target == Target::Lvgl9;
    // The same stride lays out the data and is written in version 9's descriptor; if the two
    // differed, the rows would be drawn skewed.
    const int stride = lvglStride(text, format, image.width);
    const std::vector<std::uint8_t> data = LvglData(format, image.planes.front(), image.width, image.height, stride);
    const Declarations& d = text.declarations;
    // The data is static because other files reach it through the descriptor. It is const uint8_t
    // whatever the declarations say; just their attributes are used, and these go on the data, not
    // on the descriptor.
    std::string out = "static const uint8_t " + LvglMapName(image) + "[" + std::to_string(data.size()) + "]"
        + d.arrayAttributes + " = {\n" + ByteLines(data, "  ") + "};\n";
    // The descriptor names the size macros rather than the numbers, so they must be defined before
    // it, by cImage or by the included declarations header.
    const std::string w = image.constant + "_WIDTH";
    const std::string h = image.constant + "_HEIGHT";
    if (nine) {
        // The fields stand in the order of LVGL's struct, which C++20 requires of designated
        // initialisers.
        out += "const lv_image_dsc_t " + LvglDescriptorName(image) + " = {\n";
        out += "  .header = {\n";
        out += "    .magic = LV_IMAGE_HEADER_MAGIC,\n";
        // The colour format follows the bits of a pixel: two bits index four palette colours, one
        // bit two.
        out += std::string("    .cf = ") + (format.depth == 2 ? "LV_COLOR_FORMAT_I2" : "LV_COLOR_FORMAT_I1") + ",\n";
        out += "    .flags = 0,\n";
        out += "    .w = " + w + ",\n";
        out += "    .h = " + h + ",\n";
        out += "    .stride = " + std::to_string(stride) + ",\n";
        out += "  },\n";
    } else {
        out += "const lv_img_dsc_t " + LvglDescriptorName(image) + " = {\n";
        out += "  .header = {\n";
        out += std::string("    .cf = ") + (format.depth == 2 ? "LV_IMG_CF_INDEXED_2BIT" : "LV_IMG_CF_INDEXED_1BIT")
            + ",\n";
        out += "    .always_zero = 0,\n";
        out += "    .reserved = 0,\n";
        out += "    .w = " + w + ",\n";
        out += "    .h = " + h + ",\n";
        out += "  },\n";
    }
    // Covers the whole data array, the palette as well as the rows.
    out += "  .data_size = sizeof " + LvglMapName(image) + ",\n";
    out += "  .data = " + LvglMapName(image) + ",\n";
    out += "};\n";
    return out;
}

std::string cImage(const TargetImage& image, const FrameFormat& format, const TargetText& text, bool defines)
{
    std::string out;
    if (defines) {
        for (const auto& [constant, value] : constantsOf(image))
            out += define(constant, value);
    }
    // An LVGL image is one data array and one descriptor, so the loop over planes below is not for
    // it.
    if (isLvgl(text.target))
        return out + lvglImage(image, format, text);
    // Names and planes run in parallel: arrays[p] names planes[p], so there must be a name for
    // each plane.
    for (std::size_t p = 0; p < image.planes.size(); ++p)
        out += cArray(image.arrays[p], image.planes[p], text.declarations);
    return out;
}

// The framebuf format of a frame's bytes.
std::string framebufFormat(const FrameFormat& format)
{
    // Depth is tested first: two bits a pixel have a single format here, whatever the scan or bit
    // order.
    if (format.depth == 2)
        return "framebuf.GS2_HMSB";
    // In a page layout each byte is a column of eight pixels with its lowest bit at the top, which
    // is MONO_VLSB.
    if (format.layout.scan == Scan::Pages)
        return "framebuf.MONO_VLSB";
    // The names look swapped but are right: in MicroPython MONO_HMSB puts bit 0 leftmost, and
    // MONO_HLSB puts bit 7 leftmost.
    return format.layout.bitOrder == BitOrder::LsbFirst ? "framebuf.MONO_HMSB" : "framebuf.MONO_HLSB";
}

std::string pythonImage(const TargetImage& image, const FrameFormat& format)
{
    std::string out;
    // The constants come first because Python runs a module from the top, and the FrameBuffer
    // lines below use the width and height.
    for (const auto& [constant, value] : constantsOf(image))
        out += constant + " = " + std::to_string(value) + "\n";
    for (std::size_t p = 0; p < image.planes.size(); ++p) {
        // The doubled parentheses make the bytes one tuple, the single argument bytearray takes.
        out += image.arrays[p] + " = bytearray((\n" + ByteLines(image.planes[p], "    ") + "))\n";
        // The FrameBuffer works on the bytearray itself rather than a copy, so drawing into it
        // would change the picture.
        out += image.arrays[p] + "_FB = framebuf.FrameBuffer(" + image.arrays[p] + ", " + image.constant + "_WIDTH, "
            + image.constant + "_HEIGHT, " + framebufFormat(format) + ")\n";
    }
    return out;
}

std::string rustImage(const TargetImage& image)
{
    std::string out;
    for (const auto& [constant, value] : constantsOf(image)) {
        // Points are i32 in embedded-graphics, sizes u32.
        const bool position = constant.ends_with("_X") || constant.ends_with("_Y");
        // Rust converts no integer type by itself, so a constant of the wrong type would not
        // compile where the call uses it. The type is told from the ending: a name ending in _X or
        // _Y is a position, one ending in _WIDTH or _HEIGHT a size.
        out += "pub const " + constant + (position ? ": i32 = " : ": u32 = ") + std::to_string(value) + ";\n";
    }
    for (std::size_t p = 0; p < image.planes.size(); ++p)
        out += "pub const " + image.arrays[p] + ": &[u8] = &[\n" + ByteLines(image.planes[p], "    ") + "];\n";
    return out;
}

std::string_view commentMark(Target target)
{
    return LanguageOf(target) == Language::Python ? "#" : "//";
}

} // namespace

// What a text needs once, before its first picture. Empty for targets that need nothing, and
// callers add a blank line after it just when it is not empty.
std::string TargetPreamble(Target target)
{
    if (target == Target::MicroPython)
        return "import framebuf\n";
    if (isLvgl(target))
        return "#include \"lvgl.h\"\n";
    return {};
}

// Writes each image in turn, the whole frame before a partial one, then shows as comments how to
// draw them, so the text still compiles without the library's display object.
std::string TargetPictureCode(
    const ConversionResult& result, std::string_view name, const TargetText& text, bool defines)
{
    const FrameFormat& format = result.frame.format;
    const std::vector<TargetImage> images = TargetImages(result, name, text.target);
    std::string out;
    for (const TargetImage& image : images) {
        if (image.partial)
            out += '\n';
        switch (LanguageOf(text.target)) {
        case Language::Python: out += pythonImage(image, format); break;
        case Language::Rust: out += rustImage(image); break;
        case Language::C:
        case Language::Binary: out += cImage(image, format, text, defines); break;
        }
    }
    const std::string_view mark = commentMark(text.target);
    const std::vector<std::string> frameCall = ImageCall(images.front(), format, text);
    // A target without a drawing call gets no comment block and no blank line for one.
    if (!frameCall.empty()) {
        out += '\n';
        out += commented(frameCall, mark);
        // More than one image means there is a partial one, which stands last; its call places it
        // by its own _X and _Y.
        if (images.size() > 1) {
            out += std::string(mark) + " The picture alone, where it stands:\n";
            out += commented(ImageCall(images.back(), format, text), mark);
        }
    }
    return out;
}

std::string PictureText(
    const ConversionResult& result, std::string_view frameByteList, std::string_view name, const TargetText& text)
{
    // Works on a copy whose target is the text one, so that a binary target is shown as its text
    // counterpart. Everything below must use this copy, not the argument.
    TargetText shown = text;
    shown.target = TextTargetOf(text.target);
    const std::string form = FormLine(result.frame.format, {shown.target, shown.display});
    // The ready-made byte list serves Monoslate's own text alone; other targets are written from
    // the bytes in the result.
    if (shown.target == Target::Monoslate)
        return form + CodeAreaText(result, frameByteList, name);
    const std::string preamble = TargetPreamble(shown.target);
    return form + (preamble.empty() ? "" : preamble + "\n") + TargetPictureCode(result, name, shown);
}

std::string TargetExternDeclarations(const ConversionResult& result, std::string_view name, const TargetText& text)
{
    const std::vector<TargetImage> images = TargetImages(result, name, text.target);
    const Declarations& d = text.declarations;
    std::string out;
    for (const TargetImage& image : images) {
        // The size macros live in the header, and the definitions source that includes it is
        // therefore written without them.
        for (const auto& [constant, value] : constantsOf(image))
            out += define(constant, value);
        // Just the descriptor is declared, as the data array is static in its source. The continue
        // also skips the _LENGTH macro, which would have no array to describe.
        if (isLvgl(text.target)) {
            out += std::string(
                       text.target == Target::Lvgl9 ? "extern const lv_image_dsc_t " : "extern const lv_img_dsc_t ")
                + LvglDescriptorName(image) + ";\n";
            continue;
        }
        const std::string length = image.constant + "_LENGTH";
        // The first plane's size serves as the bound of each of the image's arrays, so its planes
        // must be of equal length.
        out += define(length, static_cast<int>(image.planes.front().size()));
        for (const std::string& array : image.arrays)
            out += std::string(d.constant ? "extern const " : "extern ") + d.elementType + " " + array + "[" + length
                + "]" + d.arrayAttributes + ";\n";
    }
    return out;
}

bool IsKeyword(std::string_view name, Target target)
{
    // C23's and C++20's keywords, and the alternative tokens.
    static constexpr auto kKeywords = std::to_array<std::string_view>({"alignas", "alignof", "and", "and_eq", "asm",
        "auto", "bitand", "bitor", "bool", "break", "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class",
        "compl", "concept", "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
        "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum",
        "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long",
        "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private",
        "protected", "public", "register", "reinterpret_cast", "requires", "restrict", "return", "short", "signed",
        "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local",
        "throw", "true", "try", "typedef", "typeid", "typename", "typeof", "typeof_unqual", "union", "unsigned",
        "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq", "_Alignas", "_Alignof", "_Atomic",
        "_BitInt", "_Bool", "_Complex", "_Generic", "_Imaginary", "_Noreturn", "_Static_assert", "_Thread_local"});
    const Target text = TextTargetOf(target);
    // Monoslate's own names add something to the picture's name, as in gfor, so none can be a
    // keyword. For the other C targets the name may stand alone, and a picture called "for" would
    // not compile. Names in Python and Rust texts are not checked here.
    if (text == Target::Monoslate || LanguageOf(text) != Language::C)
        return false;
    // A plain search, because the list is not in byte order (const_cast stands after constinit),
    // so a binary search could miss words. The match is exact in case: "For" is not a keyword.
    return std::find(kKeywords.begin(), kKeywords.end(), name) != kKeywords.end();
}

// Runs TargetImages on a made-up result, so the names come from the same code that names real
// pictures instead of being spelled a second time.
std::vector<std::string> TargetIdentifiers(std::string_view name, Target target, const FrameFormat& format)
{
    std::vector<std::string> identifiers;
    ConversionResult shape;
    shape.frame = Frame(format);
    // A partial image of one pixel and no bytes, there so that the partial names are listed too;
    // just names are read from it.
    shape.partial = PartialImage{1, 1, {}, format.planes};
    for (const TargetImage& image : TargetImages(shape, name, target)) {
        for (const auto& [constant, value] : constantsOf(image))
            identifiers.push_back(constant);
        // Listed for each image, although it is the declarations header that defines it and LVGL
        // images have none there, so the list may hold more than a text declares.
        identifiers.push_back(image.constant + "_LENGTH");
        for (const std::string& array : image.arrays) {
            identifiers.push_back(array);
            // These endings are spelled here by hand and must stay the same as those that
            // pythonImage and LvglMapName give.
            if (target == Target::MicroPython)
                identifiers.push_back(array + "_FB");
            if (isLvgl(target))
                identifiers.push_back(array + "_map");
        }
    }
    return identifiers;
}

} // namespace monoslate
