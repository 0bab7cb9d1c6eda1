#include "frame_options.h"

#include "text/text.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace monoslate::cli {

namespace {

std::optional<int> number(std::string_view text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty())
        return std::nullopt;
    return value;
}

std::string sizeName(Size size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// Sets `into` from an option that names one of an enumeration's values;
// the failure says which names it takes.
template <typename E>
Result<void> readNamed(const Arguments& arguments, const char* option, E& into)
{
    if (!arguments.isSet(option))
        return {};
    const std::string text = arguments.value(option);
    if (const std::optional<E> value = Named<E>(text)) {
        into = *value;
        return {};
    }
    return Failure{"--" + std::string(option) + " must be " + kNames<E>.choices() + ", not '" + text + "'."};
}

// The same for an option that takes 1 or 2.
Result<void> readOneOrTwo(const Arguments& arguments, const char* option, int& into)
{
    if (!arguments.isSet(option))
        return {};
    const std::string text = arguments.value(option);
    if (text != "1" && text != "2")
        return Failure{"--" + std::string(option) + " must be 1 or 2, not '" + text + "'."};
    into = text == "1" ? 1 : 2;
    return {};
}

} // namespace

std::vector<Option> FrameFormatOptions()
{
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
        {{"accent-bit"}, kNames<AccentBit>.joined("|"),
            "The bit an accent pixel takes in the accent plane (default " + std::string(NameOf(FrameFormat{}.accentBit))
                + ")."},
    };
}

Result<FrameFormat> ReadFrameFormat(const Arguments& arguments)
{
    FrameFormat format;
    if (arguments.isSet("size")) {
        const std::string text = arguments.value("size");
        const std::size_t x = text.find_first_of("xX");
        const std::optional<int> w = x == std::string::npos ? std::nullopt : number(text.substr(0, x));
        const std::optional<int> h = x == std::string::npos ? std::nullopt : number(text.substr(x + 1));
        if (!w || !h || *w < kMinPanelSide || *h < kMinPanelSide || *w > kMaxPanelSide || *h > kMaxPanelSide)
            return Failure{"--size must be WIDTHxHEIGHT, each from " + std::to_string(kMinPanelSide) + " to "
                + std::to_string(kMaxPanelSide) + ", not '" + text + "'."};
        format.panel = {*w, *h};
    }
    if (Result<void> layout = readNamed(arguments, "layout", format.layout); !layout)
        return Failure{layout.error()};
    BitmapLayout& l = format.layout;
    for (const Result<void>& read : {readNamed(arguments, "scan", l.scan), readNamed(arguments, "start", l.start),
             readNamed(arguments, "bit-order", l.bitOrder), readNamed(arguments, "padding", l.padding),
             readNamed(arguments, "white-bit", l.white)}) {
        if (!read)
            return Failure{read.error()};
    }
    if (l.scan == Scan::Pages && arguments.isSet("start") && l.start != Corner::TopLeft)
        return Failure{"--start must be top-left with --scan pages: pages run from the top left."};
    if (l.scan == Scan::Pages)
        l.start = Corner::TopLeft;
    for (const Result<void>& read :
        {readOneOrTwo(arguments, "depth", format.depth), readOneOrTwo(arguments, "planes", format.planes),
            readNamed(arguments, "colours", format.colours), readNamed(arguments, "accent-bit", format.accentBit)}) {
        if (!read)
            return Failure{read.error()};
    }
    // Black, white and an accent always take two planes: --planes need not say so.
    if (format.colours != Colours::BlackWhite && !arguments.isSet("planes"))
        format.planes = 2;
    if (arguments.isSet("accent")) {
        const std::string text = arguments.value("accent");
        std::uint32_t rgb = 0;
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
    if (Result<void> valid = CheckFormat(format); !valid)
        return Failure{valid.error()};
    return format;
}

std::vector<Option> TurnOptions()
{
    return {
        {{"rotate"}, "0|90|180|270", "Turn the picture clockwise before it is placed (default 0)."},
        {{"flip"}, "none|horizontal|vertical|both",
            "Mirror the picture, after any turn: left to right, top to bottom, or both (default none)."},
    };
}

Result<Turn> ReadTurn(const Arguments& arguments)
{
    Turn turn;
    const std::string rotation = arguments.value("rotate", "0");
    const std::optional<int> degrees = number(rotation);
    if (!degrees || (*degrees != 0 && *degrees != 90 && *degrees != 180 && *degrees != 270))
        return Failure{"--rotate must be 0, 90, 180 or 270, not '" + rotation + "'."};
    turn.rotation = *degrees;
    const std::string flip = arguments.value("flip", "none");
    if (flip == "horizontal" || flip == "both")
        turn.mirror = true;
    if (flip == "vertical" || flip == "both")
        turn.flip = true;
    if (flip != "none" && flip != "horizontal" && flip != "vertical" && flip != "both")
        return Failure{"--flip must be none, horizontal, vertical or both, not '" + flip + "'."};
    return turn;
}

} // namespace monoslate::cli
