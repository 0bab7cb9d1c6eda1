#include "frame_options.h"

#include <charconv>
#include <cstdint>
#include <type_traits>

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

// Sets `into` from an option that takes one of `words`; says why not, and
// returns false, when it names none of them.
template <typename T>
bool readWord(const Arguments& arguments, const char* option,
    std::initializer_list<std::pair<std::string_view, std::type_identity_t<T>>> words, T& into, const char* allowed,
    std::string& error)
{
    if (!arguments.isSet(option))
        return true;
    const std::string text = arguments.value(option);
    for (const auto& [word, value] : words) {
        if (word == text) {
            into = value;
            return true;
        }
    }
    error = "--" + std::string(option) + " must be " + allowed + ", not '" + text + "'.";
    return false;
}

} // namespace

std::vector<Option> FrameFormatOptions()
{
    return {
        {{"size"}, "WxH",
            "The panel's width and height in pixels, " + std::to_string(kMinPanelSide) + " to "
                + std::to_string(kMaxPanelSide) + " each (default 360x240)."},
        {{"layout"}, "NAME",
            "The frame's bitmap layout (default: default): default (columns from the right edge, the top pixel in "
            "the high bit, 1 white), gfx (rows padded to bytes, the left pixel in the high bit, 1 black: Adafruit "
            "GFX drawBitmap, PBM), xbm (as gfx with the left pixel in the low bit: u8g2 drawXBM) or pages "
            "(SSD1306 pages, the top pixel in the low bit, 1 lit)."},
        {{"scan"}, "rows|columns|pages", "Lines of the layout: rows, columns, or SSD1306 pages."},
        {{"start"}, "CORNER",
            "Where the first line starts: top-left, top-right, bottom-left or bottom-right (pages always start at "
            "the top left)."},
        {{"bit-order"}, "msb|lsb", "Which bit of a byte takes the first of its pixels."},
        {{"padding"}, "padded|packed", "Each line starts on a whole byte, or the bits run on."},
        {{"white-bit"}, "1|0", "The bit a white pixel takes."},
        {{"depth"}, "1|2",
            "Bits a pixel: 1 (black and white, the default) or 2 (four greys: 0 black, 1 dark grey, 2 light grey, "
            "3 white)."},
        {{"planes"}, "1|2",
            "With --depth 2: 1 packs two bits a pixel, 2 writes the high bit plane, then the low one (\"_low\")."},
        {{"colours"}, "bw|bwr|bwy",
            "Black and white (the default), or black, white and red or yellow: two planes, the black and white "
            "one, then the accent's (\"_red\", \"_yellow\")."},
        {{"accent"}, "0xRRGGBB",
            "The panel's accent colour as it looks, for dithering and the preview (default 0xC81E1E red, 0xE6C800 "
            "yellow)."},
        {{"accent-bit"}, "1|0", "The bit an accent pixel takes in the accent plane (default 1)."},
    };
}

std::optional<FrameFormat> ReadFrameFormat(const Arguments& arguments, std::string& error)
{
    FrameFormat format;
    if (arguments.isSet("size")) {
        const std::string text = arguments.value("size");
        const std::size_t x = text.find_first_of("xX");
        const std::optional<int> w = x == std::string::npos ? std::nullopt : number(text.substr(0, x));
        const std::optional<int> h = x == std::string::npos ? std::nullopt : number(text.substr(x + 1));
        if (!w || !h || *w < kMinPanelSide || *h < kMinPanelSide || *w > kMaxPanelSide || *h > kMaxPanelSide) {
            error = "--size must be WIDTHxHEIGHT, each from " + std::to_string(kMinPanelSide) + " to "
                + std::to_string(kMaxPanelSide) + ", not '" + text + "'.";
            return std::nullopt;
        }
        format.panel = {*w, *h};
    }
    if (arguments.isSet("layout")) {
        const std::optional<BitmapLayout> named = LayoutNamed(arguments.value("layout"));
        if (!named) {
            error = "--layout must be default, gfx, xbm or pages, not '" + arguments.value("layout") + "'.";
            return std::nullopt;
        }
        format.layout = *named;
    }
    BitmapLayout& l = format.layout;
    if (!readWord(arguments, "scan", {{"rows", Scan::Rows}, {"columns", Scan::Columns}, {"pages", Scan::Pages}}, l.scan,
            "rows, columns or pages", error)
        || !readWord(arguments, "start",
            {{"top-left", Corner::TopLeft}, {"top-right", Corner::TopRight}, {"bottom-left", Corner::BottomLeft},
                {"bottom-right", Corner::BottomRight}},
            l.start, "top-left, top-right, bottom-left or bottom-right", error)
        || !readWord(arguments, "bit-order", {{"msb", BitOrder::MsbFirst}, {"lsb", BitOrder::LsbFirst}}, l.bitOrder,
            "msb or lsb", error)
        || !readWord(arguments, "padding", {{"padded", Padding::Padded}, {"packed", Padding::Packed}}, l.padding,
            "padded or packed", error)
        || !readWord(arguments, "white-bit", {{"1", WhiteBit::One}, {"0", WhiteBit::Zero}}, l.white, "1 or 0", error))
        return std::nullopt;
    if (l.scan == Scan::Pages && arguments.isSet("start") && l.start != Corner::TopLeft) {
        error = "--start must be top-left with --scan pages: pages run from the top left.";
        return std::nullopt;
    }
    if (l.scan == Scan::Pages)
        l.start = Corner::TopLeft;
    if (!readWord(arguments, "depth", {{"1", 1}, {"2", 2}}, format.depth, "1 or 2", error)
        || !readWord(arguments, "planes", {{"1", 1}, {"2", 2}}, format.planes, "1 or 2", error)
        || !readWord(arguments, "colours",
            {{"bw", Colours::BlackWhite}, {"bwr", Colours::BlackWhiteRed}, {"bwy", Colours::BlackWhiteYellow}},
            format.colours, "bw, bwr or bwy", error)
        || !readWord(arguments, "accent-bit", {{"1", AccentBit::One}, {"0", AccentBit::Zero}}, format.accentBit,
            "1 or 0", error))
        return std::nullopt;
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
        if (!read) {
            error = "--accent must be a colour 0xRRGGBB, not '" + text + "'.";
            return std::nullopt;
        }
        format.accent = rgb;
    }
    if (const std::string why = FrameFormatError(format); !why.empty()) {
        error = why;
        return std::nullopt;
    }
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

std::optional<Turn> ReadTurn(const Arguments& arguments, std::string& error)
{
    Turn turn;
    const std::string rotation = arguments.value("rotate", "0");
    const std::optional<int> degrees = number(rotation);
    if (!degrees || (*degrees != 0 && *degrees != 90 && *degrees != 180 && *degrees != 270)) {
        error = "--rotate must be 0, 90, 180 or 270, not '" + rotation + "'.";
        return std::nullopt;
    }
    turn.rotation = *degrees;
    const std::string flip = arguments.value("flip", "none");
    if (flip == "horizontal" || flip == "both")
        turn.mirror = true;
    if (flip == "vertical" || flip == "both")
        turn.flip = true;
    if (flip != "none" && flip != "horizontal" && flip != "vertical" && flip != "both") {
        error = "--flip must be none, horizontal, vertical or both, not '" + flip + "'.";
        return std::nullopt;
    }
    return turn;
}

} // namespace monoslate::cli
