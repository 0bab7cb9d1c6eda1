/*
 * Puts packed pixel rows into an LVGL indexed image, palette first, and takes them out again.
 * RowBytes gives a row's own length and LvglStride rounds it up to an alignment. LvglData and
 * LvglRows both get the stride from the caller, so they undo each other only when given the same
 * format, width, height and stride.
 */
#include "pack/pack.h"

namespace monoslate {

int RowBytes(const FrameFormat& format, int width)
{
    return (width * format.depth + 7) / 8;
}

int LvglStride(const FrameFormat& format, int width, int align)
{
    const int bytes = RowBytes(format, width);
    // Rounds up to a multiple of align: 130 one-bit pixels take 17 bytes, which align 4 makes 20.
    return align > 1 ? (bytes + align - 1) / align * align : bytes;
}

std::vector<std::uint8_t> LvglData(
    const FrameFormat& format, std::span<const std::uint8_t> rows, int width, int height, int stride)
{
    std::vector<std::uint8_t> data;
    const int values = 1 << format.depth;
    data.reserve(static_cast<std::size_t>(values * 4 + stride * height));
    // A stored value is the pixel's, or its opposite when white takes 0.
    const bool whiteIsOne = format.layout.white == WhiteBit::One;
    for (int v = 0; v < values; ++v) {
        // The rows are copied unchanged, so the palette has to carry the polarity. At depth 2 with
        // white as 0, stored 0 looks up pixel 3.
        const int pixel = whiteIsOne ? v : values - 1 - v;
        const std::uint32_t colour = PreviewColour(format, static_cast<std::uint8_t>(pixel));
        for (const int shift : {0, 8, 16, 24})
            data.push_back(static_cast<std::uint8_t>(colour >> shift));
    }
    const int own = RowBytes(format, width);
    for (int y = 0; y < height; ++y) {
        const auto row = rows.subspan(static_cast<std::size_t>(y * own), static_cast<std::size_t>(own));
        data.insert(data.end(), row.begin(), row.end());
        // The stride must be at least the row's own length, as a negative difference would become
        // a huge count.
        data.insert(data.end(), static_cast<std::size_t>(stride - own), whiteIsOne ? 0xFF : 0x00);
    }
    return data;
}

std::optional<std::vector<std::uint8_t>> LvglRows(
    const FrameFormat& format, std::span<const std::uint8_t> data, int width, int height, int stride)
{
    const int own = RowBytes(format, width);
    const std::size_t palette = std::size_t(4) << format.depth;
    // The palette is 8 bytes at depth 1 and 16 at depth 2. Both checks together keep each subspan
    // below inside the data.
    if (stride < own || data.size() != palette + static_cast<std::size_t>(stride) * static_cast<std::size_t>(height))
        return std::nullopt;
    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(own * height));
    for (int y = 0; y < height; ++y) {
        const auto row = data.subspan(palette + static_cast<std::size_t>(y * stride), static_cast<std::size_t>(own));
        rows.insert(rows.end(), row.begin(), row.end());
    }
    return rows;
}

} // namespace monoslate
