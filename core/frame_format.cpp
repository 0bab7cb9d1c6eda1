#include "frame_format.h"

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

std::string_view LayoutName(const BitmapLayout& layout)
{
    for (const auto& [n, l] : kNamedLayouts) {
        if (l == layout)
            return n;
    }
    return {};
}

int FrameByteCount(const FrameFormat& format)
{
    const std::int64_t w = format.panel.width, h = format.panel.height;
    switch (format.layout.scan) {
    case Scan::Pages: return static_cast<int>(w * wholeBytes(h));
    case Scan::Rows:
        return format.layout.padding == Padding::Padded ? static_cast<int>(h * wholeBytes(w)) : wholeBytes(w * h);
    case Scan::Columns:
        return format.layout.padding == Padding::Padded ? static_cast<int>(w * wholeBytes(h)) : wholeBytes(w * h);
    }
    return 0;
}

std::optional<BitmapLayout> PartialLayoutOf(const BitmapLayout& layout)
{
    if (layout == kDefaultLayout)
        return std::nullopt;
    return layout;
}

PixelAddress AddressIn(const FrameFormat& format, int x, int y)
{
    const BitmapLayout& l = format.layout;
    const int w = format.panel.width, h = format.panel.height;
    std::int64_t bit = 0;
    if (l.scan == Scan::Pages) {
        bit = (std::int64_t(y / 8) * w + x) * 8 + y % 8;
    } else {
        const bool top = l.start == Corner::TopLeft || l.start == Corner::TopRight;
        const bool left = l.start == Corner::TopLeft || l.start == Corner::BottomLeft;
        const bool rows = l.scan == Scan::Rows;
        const int line = rows ? (top ? y : h - 1 - y) : (left ? x : w - 1 - x);
        const int along = rows ? (left ? x : w - 1 - x) : (top ? y : h - 1 - y);
        const int length = rows ? w : h;
        const std::int64_t lineBits = l.padding == Padding::Padded ? std::int64_t(wholeBytes(length)) * 8 : length;
        bit = line * lineBits + along;
    }
    const int k = static_cast<int>(bit % 8);
    return {
        static_cast<int>(bit / 8), static_cast<std::uint8_t>(l.bitOrder == BitOrder::MsbFirst ? 0x80u >> k : 1u << k)};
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
