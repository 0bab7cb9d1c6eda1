/*
 * Turns a finished conversion into rows of text in a fixed order. The threshold and the
 * measurements are written for every conversion, while an option gets a row only when it departs
 * from its default, so a conversion with default options has a short log. The functions that put a
 * layout or a colour into words can also be called on their own.
 */
#include "text/conversion_log.h"

#include <charconv>

namespace monoslate {

namespace {

// A double in its shortest form that reads back exactly: 16.666666666666668.
std::string number(double value)
{
    // The shortest form of a double takes at most 24 characters, such as -2.2250738585072014e-308,
    // so 32 are enough.
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general);
    return std::string(text, error == std::errc() ? end : text);
}

// The rows of the options that differ from their defaults.
void logOptions(const ConversionSettings& s, std::vector<std::string>& rows)
{
    // A freshly built object is the reference, so the default values are not repeated in the
    // comparisons with it.
    const ConversionSettings defaults;
    if (s.dither != defaults.dither)
        rows.push_back("Dither: " + std::string(NameOf(s.dither)));
    if (s.serpentine != defaults.serpentine)
        rows.push_back(std::string("Serpentine: ") + (s.serpentine ? "on" : "off"));
    if (s.gamma != defaults.gamma)
        rows.push_back("Gamma: " + std::string(NameOf(s.gamma)));
    if (s.brightness != defaults.brightness)
        rows.push_back("Brightness: " + std::to_string(s.brightness));
    if (s.contrast != defaults.contrast)
        rows.push_back("Contrast: " + std::to_string(s.contrast));
    if (s.invert != defaults.invert)
        rows.push_back(std::string("Invert: ") + (s.invert ? "on" : "off"));
    if (s.format.panel != defaults.format.panel)
        rows.push_back(
            "Panel: " + std::to_string(s.format.panel.width) + " × " + std::to_string(s.format.panel.height));
    if (s.format.layout != defaults.format.layout) {
        const std::string_view name = NameOf(s.format.layout);
        // A layout without a name of its own is spelled out in words.
        rows.push_back("Layout: " + (name.empty() ? LayoutWords(s.format.layout) : std::string(name)));
    }
    if (s.format.depth != defaults.format.depth)
        rows.push_back("Depth: " + std::to_string(s.format.depth));
    if (s.format.colours != defaults.format.colours)
        rows.push_back("Colours: " + std::string(NameOf(s.format.colours)));
    // With colours other than black and white, a changed plane count gets no row.
    if (s.format.planes != defaults.format.planes && s.format.colours == Colours::BlackWhite)
        rows.push_back("Planes: " + std::to_string(s.format.planes));
    // The accent is compared with no default: it has a row whenever one is set.
    if (s.format.accent)
        rows.push_back("Accent: " + ColourName(*s.format.accent));
    if (s.format.accentBit != defaults.format.accentBit)
        rows.push_back("Accent bit: " + std::string(NameOf(s.format.accentBit)));
    if (s.turn.rotation != 0)
        rows.push_back("Rotate: " + std::to_string(s.turn.rotation));
    if (s.turn.mirror || s.turn.flip)
        rows.push_back("Flip: " + std::string(NameOf(FlipsOf(s.turn))));
}

} // namespace

std::string ColourName(std::uint32_t rgb)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string name = "0x";
    // Six digits from the highest down, so leading zeros stay: 0x0F gives 0x00000F. Bits above the
    // lowest 24 are not read.
    for (int shift = 20; shift >= 0; shift -= 4)
        name += kDigits[(rgb >> shift) & 0xF];
    return name;
}

std::string LayoutWords(const BitmapLayout& l)
{
    std::string words(NameOf(l.scan));
    // A layout in pages names neither a starting corner nor, below, a padding.
    if (l.scan != Scan::Pages)
        words += " from the " + std::string(NameOf(l.start));
    words += l.bitOrder == BitOrder::MsbFirst ? ", MSB first" : ", LSB first";
    if (l.scan != Scan::Pages)
        words += l.padding == Padding::Padded ? ", padded" : ", packed";
    words += l.white == WhiteBit::One ? ", 1 = white" : ", 1 = black";
    return words;
}

std::vector<std::string> ConversionLog(const ConversionResult& result)
{
    const Placement& p = result.placement;
    std::vector<std::string> rows{"B&W threshold: " + std::to_string(result.settings.threshold)};
    logOptions(result.settings, rows);
    // Both byte counts are labelled "Size of t"; only the heading before each, "Full-size" or
    // "Partial", tells them apart, so the order must hold.
    rows.insert(rows.end(),
        {
            "object width: " + std::to_string(result.object.width),
            "object height: " + std::to_string(result.object.height),
            "r0: " + number(p.r0),
            "r1: " + number(p.r1),
            "ratio: " + number(p.ratio),
            "zoom: " + number(p.zoom),
            "picture width: " + std::to_string(p.width),
            "picture height: " + std::to_string(p.height),
            "x0: " + std::to_string(p.x0),
            "y0: " + std::to_string(p.y0),
            "Full-size",
            "Size of t: " + std::to_string(result.frame.bytes.size()),
        });
    // The log ends here, with this row in place of the "Partial" heading and its size.
    if (!result.partial) {
        rows.push_back("Cannot produce a partial image");
        return rows;
    }
    rows.push_back("Partial");
    rows.push_back("Size of t: " + std::to_string(result.partial->bytes.size()));
    return rows;
}

} // namespace monoslate
