/*
 * Turns a frame format into byte counts, bit addresses and value encodings. CheckFormat does the
 * validating; the other functions work on the format as given and report no error. PlaneByteCount
 * and AddressIn must agree on bits a pixel, padding and page bands, because Frame allocates by the
 * first and indexes by the second. PlaneFormOf settles what a pixel's bits hold, apart from where
 * they lie.
 */
#include "values/frame_format.h"

#include <algorithm>
#include <array>
#include <utility>

namespace monoslate {

namespace {

int wholeBytes(std::int64_t bits)
{
    // Rounds up, so a partly used byte counts whole: 10 bits take 2 bytes.
    return static_cast<int>((bits + 7) / 8);
}

} // namespace

Result<void> CheckFormat(const FrameFormat& f)
{
    const std::string sides = std::to_string(kMinPanelSide) + " to " + std::to_string(kMaxPanelSide);
    if (f.panel.width < kMinPanelSide || f.panel.height < kMinPanelSide || f.panel.width > kMaxPanelSide
        || f.panel.height > kMaxPanelSide)
        return Failure{"A panel's sides must be " + sides + " pixels each."};
    if (f.layout.scan == Scan::Pages && f.layout.start != Corner::TopLeft)
        return Failure{"Pages start at the top left."};
    if (f.depth != 1 && f.depth != 2)
        return Failure{"A pixel takes one or two bits."};
    if (f.planes != 1 && f.planes != 2)
        return Failure{"A frame has one or two planes."};
    // Depth and planes are each 1 or 2 by now. Accent formats are settled within this branch, so
    // the checks after it concern black and white alone.
    if (f.colours != Colours::BlackWhite) {
        if (f.depth != 1 || f.planes != 2)
            return Failure{"Black, white and " + std::string(f.colours == Colours::BlackWhiteRed ? "red" : "yellow")
                + " take one bit a pixel in two planes."};
        if (f.accent && *f.accent > 0xFFFFFF)
            return Failure{"An accent colour is 0xRRGGBB."};
        return {};
    }
    if (f.accent)
        return Failure{"An accent colour needs black, white and red or yellow."};
    if (f.accentBit != AccentBit::One)
        return Failure{"An accent bit needs black, white and red or yellow."};
    if (f.depth == 1 && f.planes == 2)
        return Failure{"Black and white take one plane; two planes are four greys (two bits a pixel) or black, white "
                       "and an accent."};
    return {};
}

int LevelCount(const FrameFormat& format)
{
    // Colours are tested first: an accent format has depth 1 and would otherwise count as 2
    // values.
    if (format.colours != Colours::BlackWhite)
        return 3;
    return format.depth == 2 ? 4 : 2;
}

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

int PlaneByteCount(const FrameFormat& format)
{
    const std::int64_t w = format.panel.width, h = format.panel.height;
    // Bits a pixel within a plane: a packed four-grey frame's two, else one.
    const int bits = format.planes == 1 && format.depth == 2 ? 2 : 1;
    switch (format.layout.scan) {
    // A last band that is not full still takes a whole byte a column: 12 one-bit rows make 2
    // bands.
    case Scan::Pages: return static_cast<int>(w * ((h * bits + 7) / 8));
    case Scan::Rows:
        // For 10 × 3 one-bit pixels in rows, padded lines take 3 × 2 = 6 bytes, while packed ones
        // run on for 30 bits and take 4.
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
    // Frame's constructor sizes its bytes from this without calling CheckFormat, so a plane count
    // below 1 still yields one plane's bytes.
    return PlaneByteCount(format) * std::max(1, format.planes);
}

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
        // Each column of a band is 8 bits, hence the factor. One bit a pixel, 128 wide, x = 5, y =
        // 10: (1 × 128 + 5) × 8 + 2 = 1066, which is byte 133, bit 2.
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
    const int k = static_cast<int>(bit % 8);
    const unsigned ones = (1u << bits) - 1;
    // Bit offsets are multiples of the pixel's bits, so a pixel never straddles two bytes. For two
    // bits at k = 4 the mask is 0x0C with MsbFirst and 0x30 with LsbFirst.
    const unsigned mask = l.bitOrder == BitOrder::MsbFirst ? (ones << (8 - bits)) >> k : ones << k;
    return {static_cast<int>(bit / 8) + plane * PlaneByteCount(format), static_cast<std::uint8_t>(mask)};
}

PlaneForm PlaneFormOf(const FrameFormat& format, WhiteBit white, int plane)
{
    PlaneForm form;
    // The white bit comes from the argument; the one in the format's layout is not read here.
    const unsigned inverted = white == WhiteBit::Zero ? 1u : 0u;
    if (format.colours != Colours::BlackWhite) {
        if (plane == 0) {
            form.valueOf = {0, 1, 1, 1}; // an accent pixel is white in the black and white plane
            form.flip = inverted;
        } else {
            form.valueOf = {0, 0, 1, 0};
            // The accent plane follows accentBit alone, so changing the white bit leaves it as it
            // was.
            form.flip = format.accentBit == AccentBit::Zero ? 1u : 0u;
        }
    } else if (format.depth == 2 && format.planes == 2) {
        // Splits the value into its high and low bits: light grey, 2, puts 1 in the first plane
        // and 0 in the second.
        form.valueOf = plane == 0 ? ValueMap{0, 0, 1, 1} : ValueMap{0, 1, 0, 1};
        form.flip = inverted;
    } else if (format.depth == 2) {
        form.bits = 2;
        // Flipping both bits turns v into 3 - v, so the same XOR serves for writing and for
        // reading back.
        form.flip = inverted * 3u;
    } else {
        form.flip = inverted;
    }
    return form;
}

} // namespace monoslate
