/*
 * Works out how many bytes a frame takes, where a pixel sits in them, and whether a format's
 * settings fit together. PlaneByteCount and AddressIn share the same rules for bits a pixel and
 * line padding, and the offset of a second plane is the first one's byte count, so the two must
 * change together. Both take the format as it is; FrameFormatError reports a bad one, and returns
 * an empty string for a good one. The remaining functions turn names into settings and back, or
 * derive pixel values, colours and suffixes from the format. No state is kept between calls.
 */
#include "frame_format.h"

#include <algorithm>
#include <array>
#include <utility>

namespace monoslate {

namespace {

constexpr std::array<std::pair<std::string_view, BitmapLayout>, 4> kNamedLayouts{{
    {"default", kDefaultLayout},
    {"gfx", {Scan::Rows, Corner::TopLeft, BitOrder::MsbFirst, Padding::Padded, WhiteBit::Zero}},
    {"xbm", {Scan::Rows, Corner::TopLeft, BitOrder::LsbFirst, Padding::Padded, WhiteBit::Zero}},
    {"pages", {Scan::Pages, Corner::TopLeft, BitOrder::LsbFirst, Padding::Padded, WhiteBit::One}},
}};

// Rounds up, so a part-filled byte counts whole: 8 bits give 1, 9 give 2, and 0 give 0.
int wholeBytes(std::int64_t bits)
{
    return static_cast<int>((bits + 7) / 8);
}

} // namespace

std::optional<BitmapLayout> LayoutNamed(std::string_view name)
{
    for (const auto& [n, layout] : kNamedLayouts) {
        if (n == name)
            return layout;
    }
    return std::nullopt;
}

// Compares settings, not origin: a layout put together by hand gets a name if its five fields
// equal a table entry's.
std::string_view LayoutName(const BitmapLayout& layout)
{
    for (const auto& [n, l] : kNamedLayouts) {
        if (l == layout)
            return n;
    }
    return {};
}

std::string_view ColoursName(Colours colours)
{
    switch (colours) {
    case Colours::BlackWhiteRed: return "bwr";
    case Colours::BlackWhiteYellow: return "bwy";
    case Colours::BlackWhite: break;
    }
    return "bw";
}

std::optional<Colours> ColoursNamed(std::string_view name)
{
    // Goes through ColoursName, so the two directions cannot disagree; the match is exact, case
    // included.
    for (const Colours c : {Colours::BlackWhite, Colours::BlackWhiteRed, Colours::BlackWhiteYellow}) {
        if (ColoursName(c) == name)
            return c;
    }
    return std::nullopt;
}

std::string FrameFormatError(const FrameFormat& f)
{
    const std::string sides = std::to_string(kMinPanelSide) + " to " + std::to_string(kMaxPanelSide);
    if (f.panel.width < kMinPanelSide || f.panel.height < kMinPanelSide || f.panel.width > kMaxPanelSide
        || f.panel.height > kMaxPanelSide)
        return "A panel's sides must be " + sides + " pixels each.";
    // AddressIn never looks at the corner for pages, so another corner would change nothing in the
    // bytes.
    if (f.layout.scan == Scan::Pages && f.layout.start != Corner::TopLeft)
        return "Pages start at the top left.";
    if (f.depth != 1 && f.depth != 2)
        return "A pixel takes one or two bits.";
    if (f.planes != 1 && f.planes != 2)
        return "A frame has one or two planes.";
    if (f.colours != Colours::BlackWhite) {
        if (f.depth != 1 || f.planes != 2)
            return "Black, white and " + std::string(f.colours == Colours::BlackWhiteRed ? "red" : "yellow")
                + " take one bit a pixel in two planes.";
        if (f.accent && *f.accent > 0xFFFFFF)
            return "An accent colour is 0xRRGGBB.";
        return {};
    }
    // Only black and white gets this far, as the branch above returns for the accent formats.
    if (f.accent)
        return "An accent colour needs black, white and red or yellow.";
    if (f.accentBit != AccentBit::One)
        return "An accent bit needs black, white and red or yellow.";
    if (f.depth == 1 && f.planes == 2)
        return "Black and white take one plane; two planes are four greys (two bits a pixel) or black, white and "
               "an accent.";
    return {};
}

int LevelCount(const FrameFormat& format)
{
    if (format.colours != Colours::BlackWhite)
        return 3;
    return format.depth == 2 ? 4 : 2;
}

// White is the top level of four greys, 3, but 1 in an accent format, where 2 is the accent.
std::uint8_t WhitePixel(const FrameFormat& format)
{
    return format.colours == Colours::BlackWhite && format.depth == 2 ? 3 : 1;
}

std::uint32_t AccentOf(const FrameFormat& format)
{
    switch (format.colours) {
    case Colours::BlackWhiteRed: return format.accent.value_or(kDefaultRed);
    case Colours::BlackWhiteYellow: return format.accent.value_or(kDefaultYellow);
    case Colours::BlackWhite: break;
    }
    return 0;
}

std::string_view SecondPlaneSuffix(const FrameFormat& format)
{
    if (format.planes < 2)
        return {};
    switch (format.colours) {
    case Colours::BlackWhiteRed: return "_red";
    case Colours::BlackWhiteYellow: return "_yellow";
    case Colours::BlackWhite: break;
    }
    return "_low";
}

// For 10 × 10 one-bit pixels in rows, padded lines take 2 bytes each, 20 in all, while packed ones
// run on to 100 bits, 13 bytes. Four greys in two planes count one bit here, since each plane
// holds one bit of the pixel.
int PlaneByteCount(const FrameFormat& format)
{
    const std::int64_t w = format.panel.width, h = format.panel.height;
    // Bits a pixel within a plane: a packed four-grey frame's two, else one.
    const int bits = format.planes == 1 && format.depth == 2 ? 2 : 1;
    switch (format.layout.scan) {
    case Scan::Pages: return static_cast<int>(w * ((h * bits + 7) / 8));
    case Scan::Rows:
        return format.layout.padding == Padding::Padded ? static_cast<int>(h * wholeBytes(w * bits))
                                                        : wholeBytes(w * h * bits);
    case Scan::Columns:
        return format.layout.padding == Padding::Padded ? static_cast<int>(w * wholeBytes(h * bits))
                                                        : wholeBytes(w * h * bits);
    }
    return 0;
}

int FrameByteCount(const FrameFormat& format)
{
    return PlaneByteCount(format) * std::max(1, format.planes);
}

// No value tells PackPartial to use its own running rows and drop the tail; any other layout is
// packed as the frame is.
std::optional<BitmapLayout> PartialLayoutOf(const BitmapLayout& layout)
{
    if (layout == kDefaultLayout)
        return std::nullopt;
    return layout;
}

PixelAddress AddressIn(const FrameFormat& format, int x, int y, int plane)
{
    const BitmapLayout& l = format.layout;
    const int w = format.panel.width, h = format.panel.height;
    const int bits = format.planes == 1 && format.depth == 2 ? 2 : 1;
    const int perByte = 8 / bits;
    std::int64_t bit = 0;
    if (l.scan == Scan::Pages) {
        // A byte holds eight rows of a column, or four at two bits a pixel, so bands are perByte
        // rows high.
        bit = (std::int64_t(y / perByte) * w + x) * 8 + (y % perByte) * bits;
    } else {
        const bool top = l.start == Corner::TopLeft || l.start == Corner::TopRight;
        const bool left = l.start == Corner::TopLeft || l.start == Corner::BottomLeft;
        const bool rows = l.scan == Scan::Rows;
        const int line = rows ? (top ? y : h - 1 - y) : (left ? x : w - 1 - x);
        const int along = rows ? (left ? x : w - 1 - x) : (top ? y : h - 1 - y);
        const std::int64_t length = std::int64_t(rows ? w : h) * bits;
        const std::int64_t lineBits = l.padding == Padding::Padded ? std::int64_t(wholeBytes(length)) * 8 : length;
        bit = line * lineBits + std::int64_t(along) * bits;
    }
    // Line lengths and steps are multiples of the pixel's bits, so k is even for two-bit pixels
    // and none straddles two bytes. With the high bit first and k = 2, 0xC0 moves to 0x30.
    const int k = static_cast<int>(bit % 8);
    const unsigned ones = (1u << bits) - 1;
    const unsigned mask = l.bitOrder == BitOrder::MsbFirst ? (ones << (8 - bits)) >> k : ones << k;
    return {static_cast<int>(bit / 8) + plane * PlaneByteCount(format), static_cast<std::uint8_t>(mask)};
}

std::string_view ScanName(Scan scan)
{
    switch (scan) {
    case Scan::Rows: return "rows";
    case Scan::Columns: return "columns";
    case Scan::Pages: return "pages";
    }
    return {};
}

std::string_view CornerName(Corner corner)
{
    switch (corner) {
    case Corner::TopLeft: return "top-left";
    case Corner::TopRight: return "top-right";
    case Corner::BottomLeft: return "bottom-left";
    case Corner::BottomRight: return "bottom-right";
    }
    return {};
}

} // namespace monoslate
