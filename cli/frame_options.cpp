/*
 * Declares the options that describe a panel's frame, its target and the picture's turn, and reads
 * them back into checked values. ReadFrameFormat builds the format in layers: size, depth, planes
 * and colours first, then the target's layout, then the layout options, each starting from what
 * the layer before left. ReadTarget serves that function and also callers that need the target
 * itself; the same arguments and panel give the same answer. Failures come back as messages that
 * quote the option and the value given.
 */
#include "frame_options.h"

#include "text/text.h"
#include "values/panel_presets.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace monoslate::cli {

namespace {

// Reads a whole decimal number with nothing before or after it: "250" works, while "+250", "250 "
// and "" give nothing, as does a number too large for int. There is no range check here, so each
// caller makes its own.
std::optional<int> number(std::string_view text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty())
        return std::nullopt;
    return value;
}

// The rotations, "0|90|180|270" or "0, 90, 180 or 270".
std::string rotations(const std::string& between, const std::string& last = {})
{
    // The text between the last two differs when `last` is given: "|" alone gives "0|90|180|270"
    // for the help, and ", " with " or " gives the sentence in the error.
    std::string text;
    for (std::size_t i = 0; i < kRotations.size(); ++i)
        text += (i == 0                                               ? ""
                        : i + 1 == kRotations.size() && !last.empty() ? last
                                                                      : between)
            + std::to_string(kRotations[i]);
    return text;
}

std::string sizeName(Size size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The value an option names, one of an enumeration's; `unset` when it was
// not given. The failure says which names it takes.
template <typename E>
Result<E> readNamed(const Arguments& arguments, const char* option, E unset)
{
    // The fallback is returned as it is, without a lookup, which lets a caller pass whatever value
    // an earlier layer has set. A given text is looked up as typed, with no change of case.
    if (!arguments.isSet(option))
        return unset;
    const std::string text = arguments.value(option);
    if (const std::optional<E> value = Named<E>(text))
        return *value;
    return Failure{"--" + std::string(option) + " must be " + kNames<E>.choices() + ", not '" + text + "'."};
}

// The same for an option that takes 1 or 2.
Result<int> readOneOrTwo(const Arguments& arguments, const char* option, int unset)
{
    // Like readNamed, it returns the fallback unchecked. Comparing the text itself means that "01"
    // and "+1" are refused.
    if (!arguments.isSet(option))
        return unset;
    const std::string text = arguments.value(option);
    if (text != "1" && text != "2")
        return Failure{"--" + std::string(option) + " must be 1 or 2, not '" + text + "'."};
    return text == "1" ? 1 : 2;
}

// "128x64 and 128x32": the OLED panel presets.
std::string oledSizes()
{
    std::vector<std::string> sizes;
    for (const PanelPreset& preset : kPanelPresets) {
        if (preset.display == Display::Oled)
            sizes.push_back(sizeName(preset.size));
    }
    std::string text;
    // Three sizes would read "a, b and c": nothing before the first, " and " before the last, a
    // comma otherwise. With a single size the first test wins, so no "and" appears.
    for (std::size_t i = 0; i < sizes.size(); ++i)
        text += (i == 0 ? "" : i + 1 == sizes.size() ? " and " : ", ") + sizes[i];
    return text;
}

} // namespace

std::vector<Option> FrameFormatOptions()
{
    // Limits, choices and defaults are put together from the same constants and name tables that
    // the readers below use, so a name added to a table shows up in the help as well. The longer
    // explanations are written by hand and need changing with the code.
    return {
        {{"size"}, "WxH",
            "The panel's width and height in pixels, " + std::to_string(kMinPanelSide) + " to "
                + std::to_string(kMaxPanelSide) + " each (default " + sizeName(kDefaultPanel) + ")."},
        {{"layout"}, "NAME",
            "The frame's bitmap layout (default: " + std::string(NameOf(kDefaultLayout))
                + "): default (columns from the right edge, the top pixel in the high bit, 1 white), gfx (rows "
                  "padded to bytes, the left pixel in the high bit, 1 black: Adafruit GFX drawBitmap, PBM), xbm (as "
                  "gfx with the left pixel in the low bit: u8g2 drawXBM) or pages (SSD1306 pages, the top pixel in "
                  "the low bit, 1 lit)."},
        {{"scan"}, kNames<Scan>.joined("|"), "Lines of the layout: rows, columns, or SSD1306 pages."},
        {{"start"}, "CORNER",
            "Where the first line starts: top-left, top-right, bottom-left or bottom-right (pages always start at "
            "the top left)."},
        {{"bit-order"}, kNames<BitOrder>.joined("|"), "Which bit of a byte takes the first of its pixels."},
        {{"padding"}, kNames<Padding>.joined("|"), "Each line starts on a whole byte, or the bits run on."},
        {{"white-bit"}, kNames<WhiteBit>.joined("|"), "The bit a white pixel takes."},
        {{"depth"}, "1|2",
            "Bits a pixel: 1 (black and white, the default) or 2 (four greys: 0 black, 1 dark grey, 2 light grey, "
            "3 white)."},
        {{"planes"}, "1|2",
            "With --depth 2: 1 packs two bits a pixel, 2 writes the high bit plane, then the low one (\"_low\")."},
        {{"colours"}, kNames<Colours>.joined("|"),
            "Black and white (the default), or black, white and red or yellow: two planes, the black and white "
            "one, then the accent's (\"_red\", \"_yellow\")."},
        {{"accent"}, "0xRRGGBB",
            "The panel's accent colour as it looks, for dithering and the preview (default " + ColourName(kDefaultRed)
                + " red, " + ColourName(kDefaultYellow) + " yellow)."},
        {{"target"}, "NAME",
            "The library call the frame is for, which sets its layout, which bit is white and which the "
            "accent, and the language of the text and the call it ends with (default monoslate: Monoslate's own "
            "arrays, laid out as the layout options say). 'monoslate-cli targets' lists them. The layout "
            "options given change what the target sets."},
        {{"display"}, kNames<Display>.joined("|"),
            "What a set bit means to a target's call: ink on e-paper, light on an OLED (default: oled for the OLED "
            "panel sizes, "
                + oledSizes() + ", else epaper)."},
        {{"accent-bit"}, kNames<AccentBit>.joined("|"),
            "The bit an accent pixel takes in the accent plane (default " + std::string(NameOf(FrameFormat{}.accentBit))
                + ")."},
    };
}

Result<TargetChoice> ReadTarget(const Arguments& arguments, Size panel)
{
    const Result<Target> target = readNamed(arguments, "target", Target::Monoslate);
    // Replaces readNamed's message with one that also mentions the command that explains the
    // targets.
    if (!target)
        return Failure{"--target must be one of " + kNames<Target>.joined(", ")
            + " (monoslate-cli targets says what each is for), not '" + arguments.value("target") + "'."};
    const std::optional<Display> only = OnlyDisplayOf(*target);
    // A target tied to one kind of display makes that its default, ahead of what the panel's size
    // suggests. Leaving out --display therefore cannot lead to the refusal below; that takes a
    // --display that contradicts the target.
    const Result<Display> display = readNamed(arguments, "display", only.value_or(DisplayOfPanel(panel)));
    if (!display)
        return Failure{display.error()};
    if (only && *display != *only)
        return Failure{std::string(NameOf(*target)) + " draws on " + (*only == Display::Oled ? "OLED" : "e-paper")
            + " panels only: leave out --display, or choose another --target."};
    return TargetChoice{*target, *display};
}

Result<FrameFormat> ReadFrameFormat(const Arguments& arguments)
{
    FrameFormat format;
    if (arguments.isSet("size")) {
        const std::string text = arguments.value("size");
        // "250x122" splits at index 3 into 250 and 122. A second x stays in the height's text and
        // makes it unreadable, so "1x2x3" fails, as do "250x" and a text with no x.
        const std::size_t x = text.find_first_of("xX");
        const std::optional<int> w = x == std::string::npos ? std::nullopt : number(text.substr(0, x));
        const std::optional<int> h = x == std::string::npos ? std::nullopt : number(text.substr(x + 1));
        if (!w || !h || *w < kMinPanelSide || *h < kMinPanelSide || *w > kMaxPanelSide || *h > kMaxPanelSide)
            return Failure{"--size must be WIDTHxHEIGHT, each from " + std::to_string(kMinPanelSide) + " to "
                + std::to_string(kMaxPanelSide) + ", not '" + text + "'."};
        format.panel = {*w, *h};
    }
    // The frame's form first: a target lays out the form it is given.
    const Result<int> depth = readOneOrTwo(arguments, "depth", format.depth);
    if (!depth)
        return Failure{depth.error()};
    format.depth = *depth;
    const Result<int> planes = readOneOrTwo(arguments, "planes", format.planes);
    if (!planes)
        return Failure{planes.error()};
    format.planes = *planes;
    const Result<Colours> colours = readNamed(arguments, "colours", format.colours);
    if (!colours)
        return Failure{colours.error()};
    format.colours = *colours;
    // Black, white and an accent always take two planes: --planes need not say so.
    if (format.colours != Colours::BlackWhite && !arguments.isSet("planes"))
        format.planes = 2;
    if (arguments.isSet("accent")) {
        const std::string text = arguments.value("accent");
        std::uint32_t rgb = 0;
        // The length fixes the form at a prefix and six digits. from_chars takes no "0x" in base
        // 16, so it starts two characters in, and it must reach the end: "0x12345g" stops early
        // and fails. Reading into an unsigned type also rules out a minus sign among the digits.
        bool read = text.size() == 8 && (text.starts_with("0x") || text.starts_with("0X"));
        if (read) {
            const char* end = text.data() + text.size();
            const auto [at, failed] = std::from_chars(text.data() + 2, end, rgb, 16);
            read = failed == std::errc() && at == end;
        }
        if (!read)
            return Failure{"--accent must be a colour 0xRRGGBB, not '" + text + "'."};
        format.accent = rgb;
    }

    // The target's layout, white and accent bits, which the layout options
    // given change.
    const Result<TargetChoice> choice = ReadTarget(arguments, format.panel);
    if (!choice)
        return Failure{choice.error()};
    // Monoslate's own target keeps the default layout as the base. For the others the form is
    // checked first, so FormatForTarget is asked to lay out a valid one, and its whole answer
    // replaces the format.
    if (choice->target != Target::Monoslate) {
        if (Result<void> valid = CheckFormat(format); !valid)
            return Failure{valid.error()};
        const Result<FrameFormat> targeted = FormatForTarget(choice->target, choice->display, format);
        if (!targeted)
            return Failure{targeted.error()};
        format = *targeted;
    }
    // A named layout replaces the target's layout whole, so it has to come before the single
    // options, which each change one field of it. The order of the options on the command line
    // makes no difference.
    const Result<BitmapLayout> layout = readNamed(arguments, "layout", format.layout);
    if (!layout)
        return Failure{layout.error()};
    format.layout = *layout;
    // Refers to the layout inside `format`, so the assignments below change the format that is
    // returned. The fields' current values also serve as the fallbacks, which is how an option
    // left out keeps what the layout or target set.
    BitmapLayout& l = format.layout;
    const Result<Scan> scan = readNamed(arguments, "scan", l.scan);
    if (!scan)
        return Failure{scan.error()};
    l.scan = *scan;
    const Result<Corner> start = readNamed(arguments, "start", l.start);
    if (!start)
        return Failure{start.error()};
    l.start = *start;
    const Result<BitOrder> bitOrder = readNamed(arguments, "bit-order", l.bitOrder);
    if (!bitOrder)
        return Failure{bitOrder.error()};
    l.bitOrder = *bitOrder;
    const Result<Padding> padding = readNamed(arguments, "padding", l.padding);
    if (!padding)
        return Failure{padding.error()};
    l.padding = *padding;
    const Result<WhiteBit> white = readNamed(arguments, "white-bit", l.white);
    if (!white)
        return Failure{white.error()};
    l.white = *white;
    // A start is refused only when it was asked for. One that merely came with the layout, such as
    // the default layout's right edge when --scan pages is given alone, is set to the top left
    // just below.
    if (l.scan == Scan::Pages && arguments.isSet("start") && l.start != Corner::TopLeft)
        return Failure{"--start must be top-left with --scan pages: pages run from the top left."};
    if (l.scan == Scan::Pages)
        l.start = Corner::TopLeft;
    // Read apart from the layout's fields because it belongs to the format itself, so --layout
    // does not change it while a target can.
    const Result<AccentBit> accentBit = readNamed(arguments, "accent-bit", format.accentBit);
    if (!accentBit)
        return Failure{accentBit.error()};
    format.accentBit = *accentBit;
    // Checked again even after a target's earlier check, since the layout options may have changed
    // what that one saw.
    if (Result<void> valid = CheckFormat(format); !valid)
        return Failure{valid.error()};
    return format;
}

std::vector<Option> TurnOptions()
{
    const Turn unturned;
    return {
        {{"rotate"}, rotations("|"),
            "Turn the picture clockwise before it is placed (default " + std::to_string(unturned.rotation) + ")."},
        {{"flip"}, kNames<Flips>.joined("|"),
            "Mirror the picture, after any turn: left to right, top to bottom, or both (default "
                + std::string(NameOf(FlipsOf(unturned))) + ")."},
    };
}

Result<Turn> ReadTurn(const Arguments& arguments)
{
    Turn turn;
    // The default goes through the same check as a typed value. Numbers are compared, not texts,
    // so "090" counts as 90, while 45 and -90 are not in the list and fail.
    const std::string rotation = arguments.value("rotate", std::to_string(turn.rotation));
    const std::optional<int> degrees = number(rotation);
    if (!degrees || std::find(kRotations.begin(), kRotations.end(), *degrees) == kRotations.end())
        return Failure{"--rotate must be " + rotations(", ", " or ") + ", not '" + rotation + "'."};
    turn.rotation = *degrees;
    const std::string flip = arguments.value("flip", std::string(NameOf(FlipsOf(turn))));
    const std::optional<Flips> flips = Named<Flips>(flip);
    if (!flips)
        return Failure{"--flip must be " + kNames<Flips>.choices() + ", not '" + flip + "'."};
    // One option sets two switches: horizontal sets `mirror`, vertical sets `flip`, and both sets
    // the two. A value that is none of these clears them.
    turn.mirror = *flips == Flips::Horizontal || *flips == Flips::Both;
    turn.flip = *flips == Flips::Vertical || *flips == Flips::Both;
    return turn;
}

} // namespace monoslate::cli
