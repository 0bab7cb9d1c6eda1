#pragma once

#include "picture.h"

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
// Where the first line starts, which sets the way lines and their pixels
// run: rows from the top or the bottom, each from the left or the right;
// columns from the left or the right, each from the top or the bottom.
// Pages always start at the top left.
enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };
// Which bit of a byte takes the first of its eight pixels.
enum class BitOrder { MsbFirst, LsbFirst };
// Whether each line starts on a whole byte (the last byte of a line filled
// out with zero bits) or the bits run on from line to line. A packed frame
// fills out only its last byte.
enum class Padding { Padded, Packed };
// The bit a white pixel takes.
enum class WhiteBit { One, Zero };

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
// takes them):
// - "default": Monoslate's own, for its 360 × 240 panel: columns from the
//   right edge, each from the top, the top pixel in the high bit, 1 white;
// - "gfx": rows from the top, each padded to whole bytes, the left pixel in
//   the high bit, 1 black: Adafruit GFX's and GxEPD2's drawBitmap, and the
//   bits of a PBM (P4) file's body;
// - "xbm": as gfx with the left pixel in the low bit: u8g2's drawXBM, and
//   XBM files;
// - "pages": SSD1306 and SH1106 pages, the top pixel in the low bit, 1 white
//   (lit).
inline constexpr BitmapLayout kDefaultLayout{};
std::optional<BitmapLayout> LayoutNamed(std::string_view name);
// The name of a named layout; empty for any other.
std::string_view LayoutName(const BitmapLayout& layout);

// A frame's format: its panel's size and the layout of its bytes.
//
// One bit a pixel, one plane. Frames of more bits a pixel (four greys) or of
// more planes (black and red) take the same scans, bit orders, padding and
// polarity: a pixel of n bits takes n bits in the order the bit order says,
// and a frame of p planes is p such bitmaps one after the other. The format
// is where their depth and planes will be told; the packing and the text
// already go by the format's byte count, not by one layout's.
struct FrameFormat {
    Size panel = kDefaultPanel;
    BitmapLayout layout;
    friend bool operator==(const FrameFormat&, const FrameFormat&) = default;
};

// The number of bytes a frame of the format takes.
int FrameByteCount(const FrameFormat& format);

// The layout of the partial image that comes with a frame of this layout:
// the same, so that firmware draws it with the same call; only the default
// layout's partial image is as it always was, rows of bits running on from
// row to row, the left pixel in the high bit, 1 black, and the last pixels
// that do not fill a byte dropped (see PartialImage).
std::optional<BitmapLayout> PartialLayoutOf(const BitmapLayout& layout);

// Where one pixel lives in a frame: the byte and the bit mask within it.
struct PixelAddress {
    int index;
    std::uint8_t mask;
    friend constexpr bool operator==(PixelAddress, PixelAddress) = default;
};

PixelAddress AddressIn(const FrameFormat& format, int x, int y);

// "Scan: columns, from the top right; bit order: MSB first; padding: padded;
// white: 1": the layout's settings as words, for the log.
std::string_view ScanName(Scan scan);
std::string_view CornerName(Corner corner);

} // namespace monoslate
