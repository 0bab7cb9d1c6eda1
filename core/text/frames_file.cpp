/*
 * Writes the source text that holds pictures' arrays in one of three shapes: a file that stands
 * alone, a header of extern declarations, or the definitions that go with that header. The three
 * whole-text functions drive a FramesText through head(), one picture() for each picture in order,
 * and end(), and join the pieces. FramesText remembers how many pictures it has written and
 * whether the last non-empty piece ended in a line feed, and picks the separators from these, so
 * its pieces must be made in that order and all be kept. DeclaredIdentifiers spells the same names
 * without making the text, so a change of naming has to be made in both places.
 */
#include "text/frames_file.h"

#include "text/code_text.h"
#include "text/form_line.h"
#include "text/frame_table.h"
#include "text/target_images.h"

namespace monoslate {

namespace {

// Starts with a space when there is anything to say, since callers put it straight after the
// closing bracket of the array's bound. With PROGMEM, section ".frames" and align 4 it gives `
// PROGMEM __attribute__((section(".frames"), aligned(4)))`; with none of them it is empty.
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
    // PROGMEM implies const: avr-gcc refuses a variable placed in program memory that is not
    // const.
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
    // A declarations header passes true whatever the element type, as its partial size variables
    // are uint16_t.
    if (header || options.type == "uint8_t" || options.frameTables)
        text += "#include <stdint.h>\n";
    if (options.progmem)
        text += "#include <avr/pgmspace.h>\n";
    return text;
}

// A picture's array names after "g" or "gPartial_", a plane each.
std::vector<std::string> planeNames(const std::string& name, const std::string& secondPlane)
{
    // The second plane's suffix goes at the end of the whole name: "logo" with "_red" gives "logo"
    // and "logo_red", and an empty suffix means one plane.
    if (secondPlane.empty())
        return {name};
    return {name, name + secondPlane};
}

} // namespace

TargetText TargetTextOf(const FramesFileOptions& options)
{
    TargetText text;
    text.target = TextTargetOf(options.target);
    text.display = options.display;
    // The size prefix is left empty here; picture() makes its own Declarations, with the right
    // prefix, for Monoslate's own text.
    text.declarations = declarationsOf(options, {});
    text.progmem = options.progmem;
    text.align = options.align;
    return text;
}

// The picture count has to be known before the first picture is written, because it decides how
// the first one names its sizes. The header's name is used by Definitions alone.
FramesText::FramesText(Kind kind, const FramesFileOptions& options, std::size_t pictureCount, std::string headerName)
    : m_kind(kind), m_options(options), m_count(pictureCount), m_headerName(std::move(headerName))
{}

// Each piece passes through here on its way out. An empty piece leaves the flag as it was, since
// the joined text still ends as the piece before it did, and back() of an empty string is
// undefined.
std::string FramesText::emitted(std::string text)
{
    if (!text.empty())
        m_endsInLineFeed = text.back() == '\n';
    return text;
}

std::string FramesText::head(const FrameFormat& format)
{
    const Target target = TextTargetOf(m_options.target);
    std::string text = FormLine(format, {target, m_options.display}, m_options.frameTables);
    switch (m_kind) {
    case Kind::File: {
        // Include guards and C includes make sense in C alone; a Python or Rust text gets just its
        // target's preamble.
        const bool c = LanguageOf(target) == Language::C;
        const std::string included
            = c ? includes(m_options, m_options.header) + TargetPreamble(target) : TargetPreamble(target);
        if (m_options.header && c)
            text += "#pragma once\n\n";
        // The blank line follows includes or a preamble if there are any, so a plain file goes
        // straight from the form line to its first array.
        if (!included.empty())
            text += included + "\n";
        break;
    }
    case Kind::Declarations:
        // The includes stand before the extern "C" block, so that library headers keep their own
        // linkage. The block opened here is closed by end().
        text += "#pragma once\n\n" + includes(m_options, true) + TargetPreamble(target)
            + "\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n";
        break;
    // The included header already brings <stdint.h>, <avr/pgmspace.h> and the target's preamble,
    // so the source does not repeat them.
    case Kind::Definitions: text += "#include \"" + m_headerName + "\"\n\n"; break;
    }
    return emitted(std::move(text));
}

std::string FramesText::picture(const NamedConversion& picture)
{
    // Counts the picture before any return below, so that the next one is parted from it.
    const bool first = m_index++ == 0;
    const TargetText target = TargetTextOf(m_options);
    if (m_kind == Kind::Declarations)
        return emitted(declarationsOf(picture, target));
    std::string text;
    if (target.target != Target::Monoslate) {
        if (!first)
            text += '\n';
        // The size macros are written in a file that stands alone; in a definitions source they
        // come from the header, by TargetExternDeclarations.
        text += TargetPictureCode(picture.result, picture.name, target, m_kind == Kind::File);
        return emitted(std::move(text));
    }
    // Monoslate's own code may end without a line feed, and a blank line then takes two: after
    // "};" come two, after "};" and a line feed comes one.
    if (!first)
        text += m_endsInLineFeed ? "\n" : "\n\n";
    // Several pictures, or a header of their own, give each picture's sizes
    // its own name.
    const bool ownSizes = m_kind == Kind::Definitions || m_count > 1 || m_options.pictureSizes;
    if (picture.table) {
        // The namespace is spelled out because the member function declarationsOf hides the free
        // one here. A table takes the picture's own name as its prefix, whatever ownSizes says.
        text += FrameTableCode(*picture.table, picture.name, monoslate::declarationsOf(m_options, picture.name),
            m_kind != Kind::Definitions);
        return emitted(std::move(text));
    }
    // One picture "logo" without pictureSizes keeps the default prefix; with two pictures, or in a
    // definitions source, its sizes become logo_Partial_width and so on, as the declarations
    // header names them.
    text += PictureCode(picture.result, picture.name,
        monoslate::declarationsOf(m_options, ownSizes ? picture.name : Declarations().sizePrefix));
    return emitted(std::move(text));
}

std::string FramesText::end()
{
    switch (m_kind) {
    // A single picture that is no header keeps the ending of its code unchanged, even without a
    // final line feed.
    case Kind::File: return emitted((m_options.header || m_count > 1) && !m_endsInLineFeed ? "\n" : "");
    case Kind::Declarations: return emitted("\n#ifdef __cplusplus\n}\n#endif\n");
    case Kind::Definitions: return emitted(m_endsInLineFeed ? "" : "\n");
    }
    return {};
}

// A picture's block of a declarations header.
std::string FramesText::declarationsOf(const NamedConversion& picture, const TargetText& target) const
{
    // Each block brings its own leading blank line, the first one too, which parts it from the
    // extern "C" guard.
    std::string text = "\n";
    if (target.target != Target::Monoslate)
        return text += TargetExternDeclarations(picture.result, picture.name, target);
    const Declarations style = monoslate::declarationsOf(m_options, {});
    if (picture.table)
        return text += FrameTableExternDeclarations(*picture.table, picture.result.frame.format, picture.name, style);
    const std::string qualifier = style.constant ? "extern const " : "extern ";
    const std::string& name = picture.name;
    const std::string constant = UpperCase(name);
    const ConversionResult& result = picture.result;
    const std::string second(SecondPlaneSuffix(result.frame.format));
    // The length is one plane's, not the frame's total, because each plane is an array of its own
    // and both use this bound.
    text += "#define " + constant + "_LENGTH " + std::to_string(PlaneByteCount(result.frame.format)) + "\n";
    if (result.partial) {
        text += "#define " + constant + "_PARTIAL_WIDTH " + std::to_string(result.partial->width) + "\n";
        text += "#define " + constant + "_PARTIAL_HEIGHT " + std::to_string(result.partial->height) + "\n";
        text += "#define " + constant + "_PARTIAL_LENGTH " + std::to_string(result.partial->length()) + "\n";
    }
    // With a second plane "_red", "logo" gives glogo[LOGO_LENGTH] and glogo_red[LOGO_LENGTH].
    // Stating the bound lets including files use sizeof, and a definition of another size fails to
    // compile.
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
    return text;
}

namespace {

// All of a text, made piece by piece.
std::string wholeText(FramesText pieces, std::span<const NamedConversion> pictures)
{
    // The form line describes the first picture's format. With no pictures the default format
    // stands in, and the text is just the head and the end.
    std::string text = pieces.head(pictures.empty() ? FrameFormat{} : pictures.front().result.frame.format);
    for (const NamedConversion& picture : pictures)
        text += pieces.picture(picture);
    return text + pieces.end();
}

} // namespace

std::string FramesFileText(std::span<const NamedConversion> pictures, const FramesFileOptions& options)
{
    return wholeText(FramesText(FramesText::Kind::File, options, pictures.size()), pictures);
}

std::string FramesDeclarationsText(std::span<const NamedConversion> pictures, const FramesFileOptions& options)
{
    return wholeText(FramesText(FramesText::Kind::Declarations, options, pictures.size()), pictures);
}

std::string FramesDefinitionsText(
    std::span<const NamedConversion> pictures, const FramesFileOptions& options, std::string_view headerName)
{
    return wholeText(
        FramesText(FramesText::Kind::Definitions, options, pictures.size(), std::string(headerName)), pictures);
}

std::vector<std::string> DeclaredIdentifiers(
    std::string_view name, bool ownSizes, bool declarations, const FrameFormat& format, Target target, bool table)
{
    // Another target has its own naming, so ownSizes, declarations and table play no part in it.
    if (TextTargetOf(target) != Target::Monoslate)
        return TargetIdentifiers(name, TextTargetOf(target), format);
    const std::string n(name);
    if (table) {
        // For "logo" these are glogo, LOGO_FRAME_COUNT and logo_DELAYS_MS; a table lists no
        // partial arrays or sizes.
        std::vector<std::string> identifiers{"g" + n, UpperCase(n) + "_FRAME_COUNT", n + "_DELAYS_MS"};
        if (const std::string_view second = SecondPlaneSuffix(format); !second.empty())
            identifiers.push_back("g" + n + std::string(second));
        if (declarations)
            identifiers.push_back(UpperCase(n) + "_LENGTH");
        return identifiers;
    }
    const std::string sizes = ownSizes ? n : Declarations().sizePrefix;
    std::vector<std::string> identifiers{
        "g" + n, "gPartial_" + n, sizes + "_Partial_width", sizes + "_Partial_height", sizes + "_Partial_length"};
    if (const std::string_view second = SecondPlaneSuffix(format); !second.empty()) {
        identifiers.push_back("g" + n + std::string(second));
        identifiers.push_back("gPartial_" + n + std::string(second));
    }
    if (declarations) {
        // These must match the macros that FramesText::declarationsOf writes, such as
        // LOGO_PARTIAL_WIDTH.
        const std::string constant = UpperCase(n);
        for (const char* suffix : {"_LENGTH", "_PARTIAL_WIDTH", "_PARTIAL_HEIGHT", "_PARTIAL_LENGTH"})
            identifiers.push_back(constant + suffix);
    }
    return identifiers;
}

} // namespace monoslate
