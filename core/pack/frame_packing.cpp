#include "pack/pack.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>

namespace monoslate {

namespace {

// The pixels of a rectangle in the order a layout takes them, line by line:
// `line(i)` calls `pixel(x, y)` along line i; a pages layout takes its
// bands of rows (eight, or four of two bits), a byte a column. Used both
// ways, packing and unpacking, so the two cannot disagree.
struct Walk {
    Rect rect;
    BitmapLayout layout;
    int bits = 1; // a pixel's bits: 1, or 2 for packed four greys

    int bandRows() const { return 8 / bits; }
    int lines() const
    {
        switch (layout.scan) {
        case Scan::Rows: return rect.height;
        case Scan::Columns: return rect.width;
        case Scan::Pages: return (rect.height + bandRows() - 1) / bandRows();
        }
        return 0;
    }
    // Pixels a line holds, pages counting their filled-out pixels.
    int length() const
    {
        switch (layout.scan) {
        case Scan::Rows: return rect.width;
        case Scan::Columns: return rect.height;
        case Scan::Pages: return rect.width * bandRows();
        }
        return 0;
    }
    // The pixel at `along` in line `line`, or false for a page's pixels
    // below the last row.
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
            x = rect.x + along / bandRows();
            y = rect.y + line * bandRows() + along % bandRows();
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

// The values a plane takes of a pixel's: all of it, or one bit of it.

// Eight pixels' values, a byte each (the first in memory in the lowest
// lane), each mapped as a plane takes it: `valueOf`'s value, XORed with
// `flip`, of `bits` bits, still a byte each.
class LaneMap {
public:
    LaneMap(const ValueMap& valueOf, int bits, unsigned flip)
    {
        const unsigned ones = (1u << bits) - 1;
        for (std::size_t v = 0; v < m_value.size(); ++v)
            m_value[v] = (valueOf[v] ^ flip) & ones;
    }
    std::uint64_t operator()(std::uint64_t eight) const
    {
        // Lanes of 1 where a pixel's value (its two low bits) is 0, 1, 2 or 3.
        constexpr std::uint64_t kOnes = 0x0101010101010101;
        const std::uint64_t low = eight & kOnes, high = eight >> 1 & kOnes;
        const std::uint64_t notLow = low ^ kOnes, notHigh = high ^ kOnes;
        return (notHigh & notLow) * m_value[0] | (notHigh & low) * m_value[1] | (high & notLow) * m_value[2]
            | (high & low) * m_value[3];
    }
    unsigned one(std::uint8_t value) const { return static_cast<unsigned>(m_value[value & 3u]); }

private:
    std::array<std::uint64_t, 4> m_value{};
};

// The byte of eight lanes of one bit: the lowest lane in the high bit, or
// in the low bit. One multiply moves every lane's bit to its place in the
// top byte; no two of the products overlap there, so nothing carries.
std::uint8_t gatherBits(std::uint64_t lanes, bool lowLaneHigh)
{
    return static_cast<std::uint8_t>((lanes * (lowLaneHigh ? 0x8040201008040201u : 0x0102040810204080u)) >> 56);
}

// The byte of four lanes of two bits, alike.
std::uint8_t gatherPairs(std::uint32_t lanes, bool lowLaneHigh)
{
    return static_cast<std::uint8_t>((std::uint64_t{lanes} * (lowLaneHigh ? 0x40100401u : 0x01041040u)) >> 24);
}

// Packs a columns or pages walk whose bytes each hold a whole run down one
// column (the rectangle's height a whole number of them): eight columns at a
// time, each of a byte's rows shifted into place in every column's lane at
// once.
void packUpright(const FramePixels& pixels, Rect rect, const BitmapLayout& layout, int bits, const LaneMap& lanes,
    std::vector<std::uint8_t>& bytes)
{
    const int perByte = 8 / bits;
    const int bands = rect.height / perByte;
    const bool pages = layout.scan == Scan::Pages;
    const bool top = pages || layout.start == Corner::TopLeft || layout.start == Corner::TopRight;
    const bool left = pages || layout.start == Corner::TopLeft || layout.start == Corner::BottomLeft;
    const bool msb = layout.bitOrder == BitOrder::MsbFirst;
    const std::size_t at = bytes.size();
    bytes.resize(at + static_cast<std::size_t>(bands) * static_cast<std::size_t>(rect.width));
    std::uint8_t* out = bytes.data() + at;
    // Where the byte of band `band` of column `x` (from the rectangle's
    // left) goes: pages are bands of columns, columns lines of bands.
    auto index = [&](int x, int band) {
        if (pages)
            return static_cast<std::size_t>(band) * static_cast<std::size_t>(rect.width) + static_cast<std::size_t>(x);
        const int line = left ? x : rect.width - 1 - x;
        return static_cast<std::size_t>(line) * static_cast<std::size_t>(bands) + static_cast<std::size_t>(band);
    };
    for (int band = 0; band < bands; ++band) {
        // The band's rows in the walk's order, and where each one's bits go.
        std::array<const std::uint8_t*, 8> rows{};
        std::array<int, 8> shifts{};
        for (int k = 0; k < perByte; ++k) {
            const int along = band * perByte + k;
            rows[static_cast<std::size_t>(k)] = pixels.row(rect.y + (top ? along : rect.height - 1 - along)) + rect.x;
            shifts[static_cast<std::size_t>(k)] = msb ? 8 - bits - k * bits : k * bits;
        }
        int x = 0;
        for (; x + 8 <= rect.width; x += 8) {
            std::uint64_t columns = 0; // a byte a column
            for (std::size_t k = 0; k < static_cast<std::size_t>(perByte); ++k) {
                std::uint64_t eight;
                std::memcpy(&eight, rows[k] + x, sizeof eight);
                columns |= lanes(eight) << shifts[k];
            }
            for (int j = 0; j < 8; ++j)
                out[index(x + j, band)] = static_cast<std::uint8_t>(columns >> (8 * j));
        }
        for (; x < rect.width; ++x) {
            unsigned byte = 0;
            for (std::size_t k = 0; k < static_cast<std::size_t>(perByte); ++k)
                byte |= lanes.one(rows[k][x]) << shifts[k];
            out[index(x, band)] = static_cast<std::uint8_t>(byte);
        }
    }
}

// Packs `rect` of the pixels, `bits` a value, each value first mapped by
// `valueOf` and then XORed with `flip` (which turns its bits into the
// polarity's). Padding is filled out as pixels of the value `fill` (white);
// with `dropTail`, the pixels after the last whole byte are dropped instead
// of filled out. Appends to `bytes`.
void pack(const FramePixels& pixels, Rect rect, const BitmapLayout& layout, int bits, unsigned flip, bool dropTail,
    std::uint8_t fill, std::vector<std::uint8_t>& bytes, const ValueMap& valueOf = kWholeValue)
{
    const LaneMap lanes(valueOf, bits, flip);
    if (layout.scan != Scan::Rows && rect.height % (8 / bits) == 0) {
        packUpright(pixels, rect, layout, bits, lanes, bytes);
        return;
    }
    const Walk walk{rect, layout, bits};
    const bool msb = layout.bitOrder == BitOrder::MsbFirst;
    const unsigned ones = (1u << bits) - 1;
    bytes.reserve(bytes.size() + static_cast<std::size_t>((std::int64_t(walk.lines()) * walk.length() * bits + 7) / 8));
    unsigned byte = 0;
    int filled = 0;
    auto emit = [&](unsigned written) {
        byte |= (written & ones) << (msb ? 8 - bits - filled : filled);
        filled += bits;
        if (filled == 8) {
            bytes.push_back(static_cast<std::uint8_t>(byte));
            byte = 0;
            filled = 0;
        }
    };
    auto put = [&](std::uint8_t value) { emit(lanes.one(value)); };
    const int lines = walk.lines(), length = walk.length();
    const std::uint8_t* values = pixels.values.data();
    for (int line = 0; line < lines; ++line) {
        if (layout.scan == Scan::Pages) {
            // A band's rows down each column; below the last row, white.
            const int band = walk.bandRows();
            const int top = rect.y + line * band;
            const int rows = std::min(band, rect.y + rect.height - top);
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                const std::uint8_t* column = values + std::ptrdiff_t(top) * pixels.size.width + x;
                for (int k = 0; k < rows; ++k)
                    put(column[std::ptrdiff_t(k) * pixels.size.width]);
                for (int k = rows; k < band; ++k)
                    put(fill);
            }
        } else {
            const Line l = lineOf(walk, line, pixels.size.width);
            const std::uint8_t* p = values + l.start;
            int along = 0;
            if (filled == 0 && (l.step == 1 || l.step == -1)) {
                // A row, eight bytes of pixels at a time. Backwards, the
                // row's first pixel is the last lane.
                const bool forward = l.step == 1;
                const bool lowLaneHigh = msb == forward;
                const std::size_t eights = static_cast<std::size_t>(length / 8);
                const std::size_t at = bytes.size();
                bytes.resize(at + eights * static_cast<std::size_t>(bits));
                std::uint8_t* out = bytes.data() + at;
                for (std::size_t k = 0; k < eights; ++k, p += 8 * l.step) {
                    std::uint64_t eight;
                    std::memcpy(&eight, forward ? p : p - 7, sizeof eight);
                    const std::uint64_t mapped = lanes(eight);
                    if (bits == 1) {
                        *out++ = gatherBits(mapped, lowLaneHigh);
                    } else {
                        const std::uint8_t low = gatherPairs(static_cast<std::uint32_t>(mapped), lowLaneHigh);
                        const std::uint8_t high = gatherPairs(static_cast<std::uint32_t>(mapped >> 32), lowLaneHigh);
                        *out++ = forward ? low : high;
                        *out++ = forward ? high : low;
                    }
                }
                along = static_cast<int>(eights) * 8;
            } else if (filled == 0) {
                // Down a column: whole bytes at a time while the line lasts.
                const int perByte = 8 / bits;
                for (; along + perByte <= length; along += perByte, p += perByte * l.step) {
                    unsigned b = 0;
                    for (int k = 0; k < perByte; ++k)
                        b |= lanes.one(p[k * l.step]) << (msb ? 8 - bits - k * bits : k * bits);
                    bytes.push_back(static_cast<std::uint8_t>(b));
                }
            }
            for (; along < length; ++along, p += l.step)
                put(*p);
        }
        if (walk.padded()) {
            while (filled > 0)
                put(fill);
        }
    }
    if (!dropTail) {
        while (filled > 0)
            put(fill);
    }
}

// Reads `rect` of a frame's plane from `bytes` into `pixels` (the inverse
// of pack without a dropped tail): each value XORed with `flip`.
void unpack(std::span<const std::uint8_t> bytes, Rect rect, const BitmapLayout& layout, int bits, unsigned flip,
    FramePixels& pixels)
{
    const Walk walk{rect, layout, bits};
    const bool msb = layout.bitOrder == BitOrder::MsbFirst;
    const unsigned ones = (1u << bits) - 1;
    std::size_t index = 0;
    int filled = 0;
    const int lines = walk.lines(), length = walk.length();
    for (int line = 0; line < lines; ++line) {
        for (int along = 0; along < length; ++along) {
            int x = 0, y = 0;
            if (walk.at(line, along, x, y) && index < bytes.size()) {
                const unsigned value = (bytes[index] >> (msb ? 8 - bits - filled : filled)) & ones;
                pixels.row(y)[x] = static_cast<std::uint8_t>(value ^ flip);
            }
            filled += bits;
            if (filled == 8) {
                ++index;
                filled = 0;
            }
        }
        if (filled > 0 && walk.padded()) {
            ++index;
            filled = 0;
        }
    }
}

std::vector<std::uint8_t> packPlanes(
    const FramePixels& pixels, Rect rect, const FrameFormat& format, const BitmapLayout& layout, bool dropTail)
{
    std::vector<std::uint8_t> bytes;
    for (int plane = 0; plane < format.planes; ++plane) {
        const PlaneForm form = PlaneFormOf(format, layout.white, plane);
        pack(pixels, rect, layout, form.bits, form.flip, dropTail, WhitePixel(format), bytes, form.valueOf);
    }
    return bytes;
}

} // namespace

Frame PackFrame(const FramePixels& pixels, const FrameFormat& format)
{
    Frame frame(format);
    frame.bytes = packPlanes(pixels, {0, 0, format.panel.width, format.panel.height}, format, format.layout, false);
    return frame;
}

FramePixels UnpackFrame(const Frame& frame)
{
    const FrameFormat& format = frame.format;
    const Size size = format.panel;
    const Rect all{0, 0, size.width, size.height};
    FramePixels pixels(size, 0);
    const std::span<const std::uint8_t> bytes(frame.bytes);
    const auto planeBytes = static_cast<std::size_t>(PlaneByteCount(format));
    if (format.planes == 1) {
        const PlaneForm form = PlaneFormOf(format, format.layout.white, 0);
        unpack(bytes, all, format.layout, form.bits, form.flip, pixels);
        return pixels;
    }
    FramePixels first(size, 0), second(size, 0);
    const PlaneForm firstForm = PlaneFormOf(format, format.layout.white, 0);
    const PlaneForm secondForm = PlaneFormOf(format, format.layout.white, 1);
    unpack(bytes.first(std::min(planeBytes, bytes.size())), all, format.layout, 1, firstForm.flip, first);
    unpack(bytes.subspan(std::min(planeBytes, bytes.size())), all, format.layout, 1, secondForm.flip, second);
    const bool accent = format.colours != Colours::BlackWhite;
    for (std::size_t i = 0; i < pixels.values.size(); ++i) {
        pixels.values[i] = accent ? static_cast<std::uint8_t>(second.values[i] != 0 ? kAccentPixel : first.values[i])
                                  : static_cast<std::uint8_t>(first.values[i] << 1 | second.values[i]);
    }
    return pixels;
}

Rect PartialRect(Rect picture, const FrameFormat& format)
{
    if (!format.wholeBytePartial)
        return picture;
    const int left = picture.x / 8 * 8;
    const int right = std::min(format.panel.width, (picture.x + picture.width + 7) / 8 * 8);
    return {left, picture.y, right - left, picture.height};
}

PartialImage PackPartial(const FramePixels& pixels, Rect rect, const FrameFormat& format)
{
    // The default layout's partial image: rows running on, the left pixel in
    // the high bit, 1 black, the tail dropped.
    constexpr BitmapLayout kRunningRows{
        Scan::Rows, Corner::TopLeft, BitOrder::MsbFirst, Padding::Packed, WhiteBit::Zero};
    const std::optional<BitmapLayout> own = PartialLayoutOf(format.layout);
    PartialImage partial;
    partial.x = rect.x;
    partial.y = rect.y;
    partial.width = rect.width;
    partial.height = rect.height;
    partial.planes = format.planes;
    partial.bytes = packPlanes(pixels, rect, format, own.value_or(kRunningRows), !own);
    return partial;
}

PartialImage PackPartial(const FramePixels& pixels, Rect rect, const BitmapLayout& frameLayout)
{
    FrameFormat format;
    format.panel = pixels.size;
    format.layout = frameLayout;
    return PackPartial(pixels, rect, format);
}

} // namespace monoslate
