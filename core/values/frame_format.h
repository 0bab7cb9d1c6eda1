#pragma once

#include "values/names.h"
#include "values/picture.h"
#include "values/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace monoslate {

// The panel Monoslate was made for: 360 × 240 pixels.
inline constexpr Size kDefaultPanel{360, 240};
// The sizes a panel may have, each side.
inline constexpr int kMinPanelSide = 8;
inline constexpr int kMaxPanelSide = 4096;

// The order in which a frame's pixels follow one another in its bytes.
enum class Scan {
    Rows, // row after row, each a line
    Columns, // column after column, each a line
    Pages, // bands of eight rows from the top; in each, one byte a column from the left, eight pixels down it
};
template <>
inline constexpr NameTable<Scan, 3> kNames<Scan>{
    {{{Scan::Rows, "rows"}, {Scan::Columns, "columns"}, {Scan::Pages, "pages"}}}};
// Where the first line starts, which sets the way lines and their pixels
// run: rows from the top or the bottom, each from the left or the right;
// columns from the left or the right, each from the top or the bottom.
// Pages always start at the top left.
enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };
template <>
inline constexpr NameTable<Corner, 4> kNames<Corner>{{{{Corner::TopLeft, "top-left"}, {Corner::TopRight, "top-right"},
    {Corner::BottomLeft, "bottom-left"}, {Corner::BottomRight, "bottom-right"}}}};
// Which bit of a byte takes the first of its eight pixels.
enum class BitOrder { MsbFirst, LsbFirst };
template <>
inline constexpr NameTable<BitOrder, 2> kNames<BitOrder>{{{{BitOrder::MsbFirst, "msb"}, {BitOrder::LsbFirst, "lsb"}}}};
// Whether each line starts on a whole byte (the last byte of a line filled
// out with white) or the bits run on from line to line. A packed frame
// fills out only its last byte.
enum class Padding { Padded, Packed };
template <>
inline constexpr NameTable<Padding, 2> kNames<Padding>{{{{Padding::Padded, "padded"}, {Padding::Packed, "packed"}}}};
// The bit a white pixel takes.
enum class WhiteBit { One, Zero };
template <>
inline constexpr NameTable<WhiteBit, 2> kNames<WhiteBit>{{{{WhiteBit::One, "1"}, {WhiteBit::Zero, "0"}}}};

// How a frame's pixels are laid out in bytes, one bit a pixel.
struct BitmapLayout {
    Scan scan = Scan::Columns;
    Corner start = Corner::TopRight;
    BitOrder bitOrder = BitOrder::MsbFirst;
    Padding padding = Padding::Padded;
    WhiteBit white = WhiteBit::One;
    friend bool operator==(const BitmapLayout&, const BitmapLayout&) = default;
};

// The layouts firmware libraries draw directly, by name (as monoslate-cli
// takes them) and as the window offers them:
// - "default": Monoslate's own, for its 360 × 240 panel: columns from the
//   right edge, each from the top, the top pixel in the high bit, 1 white;
// - "gfx": rows from the top, each padded to whole bytes, the left pixel in
//   the high bit, 1 black: Adafruit GFX's and GxEPD2's drawBitmap, and the
//   bits of a PBM (P4) file's body;
// - "xbm": as gfx with the left pixel in the low bit: u8g2's drawXBM, and
//   XBM files;
// - "pages": SSD1306 and SH1106 pages, the top pixel in the low bit, 1 white
//   (lit).
// Any other layout has no name.
inline constexpr BitmapLayout kDefaultLayout{};
template <>
inline constexpr NameTable<BitmapLayout, 4> kNames<BitmapLayout>{{{
    {kDefaultLayout, "default"},
    {{Scan::Rows, Corner::TopLeft, BitOrder::MsbFirst, Padding::Padded, WhiteBit::Zero}, "gfx", "gfx (drawBitmap)"},
    {{Scan::Rows, Corner::TopLeft, BitOrder::LsbFirst, Padding::Padded, WhiteBit::Zero}, "xbm", "xbm (drawXBM)"},
    {{Scan::Pages, Corner::TopLeft, BitOrder::LsbFirst, Padding::Padded, WhiteBit::One}, "pages", "pages (SSD1306)"},
}}};

// The colours a panel shows: black and white (in one or two bits a pixel),
// or black, white and an accent colour, red or yellow.
enum class Colours { BlackWhite, BlackWhiteRed, BlackWhiteYellow };
template <>
inline constexpr NameTable<Colours, 3> kNames<Colours>{{{{Colours::BlackWhite, "bw", "Black and white"},
    {Colours::BlackWhiteRed, "bwr", "Black, white, red"}, {Colours::BlackWhiteYellow, "bwy", "Black, white, yellow"}}}};

// The bit an accent pixel takes in the accent plane.
enum class AccentBit { One, Zero };
template <>
inline constexpr NameTable<AccentBit, 2> kNames<AccentBit>{{{{AccentBit::One, "1"}, {AccentBit::Zero, "0"}}}};

// The accent colours a panel of black, white and red or yellow shows unless
// told otherwise, as 0xRRGGBB: the muted red and yellow of e-paper inks.
inline constexpr std::uint32_t kDefaultRed = 0xC8'1E'1E;
inline constexpr std::uint32_t kDefaultYellow = 0xE6'C8'00;

// A frame's pixel values, before they are packed (FramePixels) and as a
// Frame reads them back: a one-bit frame's 0 black and 1 white; four greys
// 0 black, 1 dark grey, 2 light grey, 3 white; black, white and an accent 0
// black, 1 white, 2 the accent.
inline constexpr std::uint8_t kBlackPixel = 0;
inline constexpr std::uint8_t kAccentPixel = 2;

// A frame's format: its panel's size, the layout of its bytes, its depth
// and planes, and its colours. The default is the one-bit frame Monoslate
// has always made. Valid forms (CheckFormat says why others are not):
// - one bit a pixel, one plane: black and white, as the layout says;
// - two bits a pixel, one plane (four greys, packed): each pixel takes two
//   bits in the layout's scan and bit order, its value's high bit first in
//   the bit order's direction (MSB first: the first pixel of a byte in bits
//   7 and 6; LSB first: in bits 1 and 0, as the number it is), 0 black to 3
//   white, each value v written as 3 - v when the layout's white bit is 0.
//   Lines are length × 2 bits, padded as the layout says; pages are bands of
//   four rows, a byte four pixels down a column;
// - two bits a pixel, two planes (four greys as bit planes): the plane of
//   each value's high bit, then the plane of its low bit, each a one-bit
//   bitmap in the layout whose bit is inverted, as a one-bit frame's is,
//   when the white bit is 0;
// - black, white and an accent (colours bwr or bwy), always one bit a pixel
//   in two planes: first the black and white plane exactly as a one-bit
//   frame's bits, an accent pixel white in it, then the accent plane, a bit
//   a pixel in the same layout, accentBit for the accent and the other bit
//   for everything else. Reading back, an accent bit wins.
// Fill bits of padded lines, pages and the last byte are white in every
// plane (and not the accent in the accent plane), so a call that draws
// whole bytes draws white there.
struct FrameFormat {
    Size panel = kDefaultPanel;
    BitmapLayout layout;
    int depth = 1; // bits a pixel: 1, or 2 for four greys
    int planes = 1; // 1, or 2: four greys as bit planes, or black and white with an accent
    Colours colours = Colours::BlackWhite;
    std::optional<std::uint32_t> accent{}; // 0xRRGGBB; none: the colours' own (kDefaultRed, kDefaultYellow)
    AccentBit accentBit = AccentBit::One; // the accent plane's bit for an accent pixel
    // The partial image widened to start and end on whole bytes of the
    // panel's rows, for calls that draw whole bytes from x rounded down
    // (GxEPD2 writeImage): the pixels it takes in are the frame's.
    bool wholeBytePartial = false;
    friend bool operator==(const FrameFormat&, const FrameFormat&) = default;
};

// Whether a format is one of the valid forms; why not as a sentence for the
// user ("Black, white and red take one bit a pixel in two planes."). Checks
// the panel's sides too.
Result<void> CheckFormat(const FrameFormat& format);

// The number of values a pixel may take: 2, 4 (four greys) or 3 (black,
// white and an accent).
int LevelCount(const FrameFormat& format);
// The value of a white pixel: 3 for four greys, else 1.
std::uint8_t WhitePixel(const FrameFormat& format);
// The accent colour, 0xRRGGBB: the format's own, or its colours' default;
// 0 for black and white.
std::uint32_t AccentOf(const FrameFormat& format);

// The name a frame's second plane takes after the frame's own name: "_red"
// or "_yellow" for the accent plane, "_low" for four greys' low bit plane;
// empty for a frame of one plane.
std::string_view SecondPlaneSuffix(const FrameFormat& format);

// The number of bytes one plane of a frame of the format takes, and the
// frame: the planes one after the other.
int PlaneByteCount(const FrameFormat& format);
int FrameByteCount(const FrameFormat& format);

// The layout of the partial image that comes with a frame of this layout:
// the same, so that firmware draws it with the same call; only the default
// layout's partial image is as it always was, rows of bits running on from
// row to row, the left pixel in the high bit, 1 black, and the last pixels
// that do not fill a byte dropped (see PartialImage).
std::optional<BitmapLayout> PartialLayoutOf(const BitmapLayout& layout);

// Where one pixel lives in a frame: the byte and the bits within it (one
// bit, or two for a packed four-grey frame).
struct PixelAddress {
    int index;
    std::uint8_t mask;
    friend constexpr bool operator==(PixelAddress, PixelAddress) = default;
};

// The pixel's bits in plane `plane` (0 or 1) of the frame.
PixelAddress AddressIn(const FrameFormat& format, int x, int y, int plane = 0);

// How one plane of a format holds a pixel: which of the pixel's values it
// takes (as 0 or 1, or 0 to 3 for packed four greys), its bits a pixel, and
// the bits flipped as it is written (the white bit 0, the accent bit 0).
using ValueMap = std::array<std::uint8_t, 4>;
inline constexpr ValueMap kWholeValue{0, 1, 2, 3};
struct PlaneForm {
    int bits = 1;
    unsigned flip = 0;
    ValueMap valueOf = kWholeValue;
};

// The form of plane `plane` (0 or 1) of the format when white takes `white`.
PlaneForm PlaneFormOf(const FrameFormat& format, WhiteBit white, int plane);

} // namespace monoslate
