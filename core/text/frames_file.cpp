#include "text/frames_file.h"

#include "text/code_text.h"
#include "text/form_line.h"
#include "text/target_images.h"

namespace monoslate {

namespace {

std::string arrayAttributes(const FramesFileOptions& options)
{
    std::string text = options.progmem ? " PROGMEM" : "";
    std::string attributes;
    if (!options.section.empty())
        attributes = "section(\"" + options.section + "\")";
    if (options.align > 0)
        attributes += (attributes.empty() ? "" : ", ") + std::string("aligned(") + std::to_string(options.align) + ")";
    if (!attributes.empty())
        text += " __attribute__((" + attributes + "))";
    return text;
}

Declarations declarationsOf(const FramesFileOptions& options, std::string_view sizePrefix)
{
    Declarations d;
    d.constant = options.constant || options.progmem;
    d.sizePrefix = std::string(sizePrefix);
    d.elementType = options.type;
    d.arrayAttributes = arrayAttributes(options);
    return d;
}

// "#include <stdint.h>" when the text needs it, and <avr/pgmspace.h> for
// PROGMEM.
std::string includes(const FramesFileOptions& options, bool header)
{
    std::string text;
    if (header || options.type == "uint8_t")
        text += "#include <stdint.h>\n";
    if (options.progmem)
        text += "#include <avr/pgmspace.h>\n";
    return text;
}

// A picture's array names after "g" or "gPartial_", a plane each.
std::vector<std::string> planeNames(const std::string& name, const std::string& secondPlane)
{
    if (secondPlane.empty())
        return {name};
    return {name, name + secondPlane};
}

// The form line the pictures' texts open with (they share one form).
std::string formLine(std::span<const NamedConversion> pictures, const FramesFileOptions& options)
{
    if (pictures.empty())
        return {};
    return FormLine(pictures.front().result.frame.format, {TextTargetOf(options.target), options.display});
}

// The pictures' code, a blank line between pictures.
std::string picturesCode(
    std::span<const NamedConversion> pictures, const FramesFileOptions& options, bool ownSizes, bool defines = true)
{
    std::string text;
    const TargetText target = TargetTextOf(options);
    if (target.target != Target::Monoslate) {
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (i > 0)
                text += '\n';
            text += TargetPictureCode(pictures[i].result, pictures[i].name, target, defines);
        }
        return text;
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const NamedConversion& picture = pictures[i];
        if (i > 0)
            text += text.ends_with('\n') ? "\n" : "\n\n";
        text += PictureCode(
            picture.result, picture.name, declarationsOf(options, ownSizes ? picture.name : Declarations().sizePrefix));
    }
    return text;
}

} // namespace

TargetText TargetTextOf(const FramesFileOptions& options)
{
    TargetText text;
    text.target = TextTargetOf(options.target);
    text.display = options.display;
    text.declarations = declarationsOf(options, {});
    text.progmem = options.progmem;
    text.align = options.align;
    return text;
}

std::string FramesFileText(std::span<const NamedConversion> pictures, const FramesFileOptions& options)
{
    std::string text = formLine(pictures, options);
    const Target target = TextTargetOf(options.target);
    const bool c = LanguageOf(target) == Language::C;
    const std::string included
        = c ? includes(options, options.header) + TargetPreamble(target) : TargetPreamble(target);
    if (options.header && c)
        text += "#pragma once\n\n";
    if (!included.empty())
        text += included + "\n";
    const bool several = pictures.size() > 1;
    text += picturesCode(pictures, options, several || options.pictureSizes);
    if ((options.header || several) && !text.ends_with('\n'))
        text += '\n';
    return text;
}

std::string FramesDeclarationsText(std::span<const NamedConversion> pictures, const FramesFileOptions& options)
{
    const Declarations style = declarationsOf(options, {});
    const std::string qualifier = style.constant ? "extern const " : "extern ";
    const TargetText target = TargetTextOf(options);
    std::string text = formLine(pictures, options) + "#pragma once\n\n" + includes(options, true)
        + TargetPreamble(target.target) + "\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n";
    for (const NamedConversion& picture : pictures) {
        if (target.target != Target::Monoslate) {
            text += "\n" + TargetExternDeclarations(picture.result, picture.name, target);
            continue;
        }
        const std::string& name = picture.name;
        const std::string constant = UpperCase(name);
        const ConversionResult& result = picture.result;
        const std::string second(SecondPlaneSuffix(result.frame.format));
        text += "\n#define " + constant + "_LENGTH " + std::to_string(PlaneByteCount(result.frame.format)) + "\n";
        if (result.partial) {
            text += "#define " + constant + "_PARTIAL_WIDTH " + std::to_string(result.partial->width) + "\n";
            text += "#define " + constant + "_PARTIAL_HEIGHT " + std::to_string(result.partial->height) + "\n";
            text += "#define " + constant + "_PARTIAL_LENGTH " + std::to_string(result.partial->length()) + "\n";
        }
        for (const std::string& plane : planeNames(name, second))
            text += qualifier + style.elementType + " g" + plane + "[" + constant + "_LENGTH]" + style.arrayAttributes
                + ";\n";
        if (result.partial) {
            for (const std::string& plane : planeNames(name, second))
                text += qualifier + style.elementType + " gPartial_" + plane + "[" + constant + "_PARTIAL_LENGTH]"
                    + style.arrayAttributes + ";\n";
            for (const char* size : {"width", "height", "length"})
                text += qualifier + "uint16_t " + name + "_Partial_" + size + ";\n";
        }
    }
    text += "\n#ifdef __cplusplus\n}\n#endif\n";
    return text;
}

std::string FramesDefinitionsText(
    std::span<const NamedConversion> pictures, const FramesFileOptions& options, std::string_view headerName)
{
    std::string text = formLine(pictures, options) + "#include \"" + std::string(headerName) + "\"\n\n"
        + picturesCode(pictures, options, true, false);
    if (!text.ends_with('\n'))
        text += '\n';
    return text;
}

std::vector<std::string> DeclaredIdentifiers(
    std::string_view name, bool ownSizes, bool declarations, const FrameFormat& format, Target target)
{
    if (TextTargetOf(target) != Target::Monoslate)
        return TargetIdentifiers(name, TextTargetOf(target), format);
    const std::string n(name);
    const std::string sizes = ownSizes ? n : Declarations().sizePrefix;
    std::vector<std::string> identifiers{
        "g" + n, "gPartial_" + n, sizes + "_Partial_width", sizes + "_Partial_height", sizes + "_Partial_length"};
    if (const std::string_view second = SecondPlaneSuffix(format); !second.empty()) {
        identifiers.push_back("g" + n + std::string(second));
        identifiers.push_back("gPartial_" + n + std::string(second));
    }
    if (declarations) {
        const std::string constant = UpperCase(n);
        for (const char* suffix : {"_LENGTH", "_PARTIAL_WIDTH", "_PARTIAL_HEIGHT", "_PARTIAL_LENGTH"})
            identifiers.push_back(constant + suffix);
    }
    return identifiers;
}

} // namespace monoslate
