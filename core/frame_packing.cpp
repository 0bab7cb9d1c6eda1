#include "frame_packing.h"

namespace monoslate {

namespace {

// The pixels of a rectangle in the order a layout takes them, line by line:
// `line(i)` calls `pixel(x, y)` along line i; a pages layout takes its
// bands of eight rows, a byte a column. Used both ways, packing and
// unpacking, so the two cannot disagree.
struct Walk {
    Rect rect;
    BitmapLayout layout;

    int lines() const
    {
        switch (layout.scan) {
        case Scan::Rows: return rect.height;
        case Scan::Columns: return rect.width;
        case Scan::Pages: return (rect.height + 7) / 8;
        }
        return 0;
    }
    // Pixels a line holds, pages counting their filled-out bits.
    int length() const
    {
        switch (layout.scan) {
        case Scan::Rows: return rect.width;
        case Scan::Columns: return rect.height;
        case Scan::Pages: return rect.width * 8;
        }
        return 0;
    }
    // The pixel at `along` in line `line`, or false for a page's bits below
    // the last row.
    bool at(int line, int along, int& x, int& y) const
    {
        const bool top = layout.start == Corner::TopLeft || layout.start == Corner::TopRight;
        const bool left = layout.start == Corner::TopLeft || layout.start == Corner::BottomLeft;
        switch (layout.scan) {
        case Scan::Rows:
            y = rect.y + (top ? line : rect.height - 1 - line);
            x = rect.x + (left ? along : rect.width - 1 - along);
            return true;
        case Scan::Columns:
            x = rect.x + (left ? line : rect.width - 1 - line);
            y = rect.y + (top ? along : rect.height - 1 - along);
            return true;
        case Scan::Pages:
            x = rect.x + along / 8;
            y = rect.y + line * 8 + along % 8;
            return y < rect.y + rect.height;
        }
        return false;
    }
    bool padded() const { return layout.scan == Scan::Pages || layout.padding == Padding::Padded; }
};

// Where line `line` of a rows or columns walk starts in the pixels, and
// the step from one of its pixels to the next.
struct Line {
    std::ptrdiff_t start;
    std::ptrdiff_t step;
};

Line lineOf(const Walk& walk, int line, int width)
{
    int x = 0, y = 0;
    walk.at(line, 0, x, y);
    const bool top = walk.layout.start == Corner::TopLeft || walk.layout.start == Corner::TopRight;
    const bool left = walk.layout.start == Corner::TopLeft || walk.layout.start == Corner::BottomLeft;
    const std::ptrdiff_t step = walk.layout.scan == Scan::Rows ? (left ? 1 : -1) : (top ? width : -width);
    return {std::ptrdiff_t(y) * width + x, step};
}

// Packs `rect` of the pixels; with `dropTail`, the pixels after the last
// whole byte are dropped instead of filled out.
std::vector<std::uint8_t> pack(const FramePixels& pixels, Rect rect, const BitmapLayout& layout, bool dropTail)
{
    const Walk walk{rect, layout};
    const bool msb = layout.bitOrder == BitOrder::MsbFirst;
    const unsigned flip = layout.white == WhiteBit::One ? 0u : 1u;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>((std::int64_t(walk.lines()) * walk.length() + 7) / 8));
    unsigned byte = 0;
    int filled = 0;
    auto put = [&](unsigned white) {
        byte |= ((white ^ flip) & 1u) << (msb ? 7 - filled : filled);
        if (++filled == 8) {
            bytes.push_back(static_cast<std::uint8_t>(byte));
            byte = 0;
            filled = 0;
        }
    };
    const int lines = walk.lines(), length = walk.length();
    const std::uint8_t* values = pixels.values.data();
    for (int line = 0; line < lines; ++line) {
        if (layout.scan == Scan::Pages) {
            // Eight rows down each column; below the last row, zero bits.
            const int top = rect.y + line * 8;
            const int rows = std::min(8, rect.y + rect.height - top);
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                const std::uint8_t* column = values + std::ptrdiff_t(top) * pixels.size.width + x;
                for (int k = 0; k < rows; ++k)
                    put(column[std::ptrdiff_t(k) * pixels.size.width]);
                for (int k = rows; k < 8; ++k)
                    put(flip); // a zero bit
            }
        } else {
            const Line l = lineOf(walk, line, pixels.size.width);
            const std::uint8_t* p = values + l.start;
            int along = 0;
            if (filled == 0) {
                // Whole bytes at a time while the line lasts.
                for (; along + 8 <= length; along += 8, p += 8 * l.step) {
                    unsigned b = 0;
                    for (int k = 0; k < 8; ++k)
                        b |= (p[k * l.step] & 1u) << (msb ? 7 - k : k);
                    bytes.push_back(static_cast<std::uint8_t>(b ^ (flip * 0xFFu)));
                }
            }
            for (; along < length; ++along, p += l.step)
                put(*p);
        }
        if (filled > 0 && walk.padded()) {
            bytes.push_back(static_cast<std::uint8_t>(byte));
            byte = 0;
            filled = 0;
        }
    }
    if (filled > 0 && !dropTail)
        bytes.push_back(static_cast<std::uint8_t>(byte));
    return bytes;
}

} // namespace

Frame PackFrame(const FramePixels& pixels, const FrameFormat& format)
{
    Frame frame(format);
    frame.bytes = pack(pixels, {0, 0, format.panel.width, format.panel.height}, format.layout, false);
    return frame;
}

FramePixels UnpackFrame(const Frame& frame)
{
    const Size size = frame.format.panel;
    FramePixels pixels(size, 0);
    const Walk walk{{0, 0, size.width, size.height}, frame.format.layout};
    const bool msb = walk.layout.bitOrder == BitOrder::MsbFirst;
    const unsigned whiteBit = walk.layout.white == WhiteBit::One ? 1 : 0;
    std::size_t index = 0;
    int filled = 0;
    const int lines = walk.lines(), length = walk.length();
    for (int line = 0; line < lines; ++line) {
        for (int along = 0; along < length; ++along) {
            int x = 0, y = 0;
            if (walk.at(line, along, x, y) && index < frame.bytes.size()) {
                const unsigned bit = (frame.bytes[index] >> (msb ? 7 - filled : filled)) & 1u;
                pixels.row(y)[x] = static_cast<std::uint8_t>(bit == whiteBit ? 1 : 0);
            }
            if (++filled == 8) {
                ++index;
                filled = 0;
            }
        }
        if (filled > 0 && walk.padded()) {
            ++index;
            filled = 0;
        }
    }
    return pixels;
}

PartialImage PackPartial(const FramePixels& pixels, Rect rect, const BitmapLayout& frameLayout)
{
    // The default layout's partial image: rows running on, the left pixel in
    // the high bit, 1 black, the tail dropped.
    constexpr BitmapLayout kRunningRows{
        Scan::Rows, Corner::TopLeft, BitOrder::MsbFirst, Padding::Packed, WhiteBit::Zero};
    const std::optional<BitmapLayout> own = PartialLayoutOf(frameLayout);
    PartialImage partial;
    partial.width = rect.width;
    partial.height = rect.height;
    partial.bytes = pack(pixels, rect, own.value_or(kRunningRows), !own);
    return partial;
}

Picture PreviewOf(const FramePixels& pixels)
{
    Picture picture(pixels.size);
    for (int y = 0; y < pixels.size.height; ++y) {
        const std::uint8_t* in = pixels.row(y);
        std::uint32_t* out = picture.row(y);
        for (int x = 0; x < pixels.size.width; ++x)
            out[x] = kOpaqueBlack | (0x00FFFFFFu * (in[x] & 1u));
    }
    return picture;
}

bool Frame::isWhite(int x, int y) const
{
    const PixelAddress a = AddressIn(format, x, y);
    const bool set = (bytes[static_cast<std::size_t>(a.index)] & a.mask) != 0;
    return set == (format.layout.white == WhiteBit::One);
}

void Frame::setWhite(int x, int y, bool white)
{
    const PixelAddress a = AddressIn(format, x, y);
    std::uint8_t& byte = bytes[static_cast<std::size_t>(a.index)];
    const bool set = white == (format.layout.white == WhiteBit::One);
    byte = set ? static_cast<std::uint8_t>(byte | a.mask) : static_cast<std::uint8_t>(byte & ~a.mask);
}

} // namespace monoslate
