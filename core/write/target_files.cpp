/*
 * Turns a frame into the bytes of a binary file and back: a BMP picture, an LVGL 8 or LVGL 9
 * image, or the frame's raw bytes. TargetFile and ReadTargetFile choose by target and pass the
 * work to the helpers for that format. Writers and readers share the little-endian helpers and the
 * LVGL constants, so a change to a header's layout has to be made on both sides. The readers check
 * the length and the size fields before they build a frame, and word a Failure as the rest of a
 * sentence about the file.
 */
#include "write/target_files.h"

#include "pack/pack.h"

#include <array>
#include <cstdint>
#include <vector>

namespace monoslate {

namespace {

void putLittle(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Does no bounds check, so callers first make sure that `at + bytes` lies within the file. The
// cast to an unsigned byte keeps values from 0x80 up from spreading sign bits over the result.
std::uint32_t little(std::string_view in, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(in[at + static_cast<std::size_t>(i)]);
    return value;
}

constexpr std::uint32_t kLvgl8Indexed1 = 7;
constexpr std::uint32_t kLvgl8Indexed2 = 8;
constexpr std::uint32_t kLvgl9I1 = 0x07;
constexpr std::uint32_t kLvgl9I2 = 0x08;
constexpr std::uint32_t kLvgl9Magic = 0x19;
// The file header and the smallest info header readBmp takes; every fixed offset it reads lies
// within these 54 bytes.
constexpr std::size_t kBmpHeaders = 14 + 40;

int bmpBits(const FrameFormat& format)
{
    // Three or four levels take four bits, since the standard BMP depths go from one bit to four.
    return LevelCount(format) == 2 ? 1 : 4;
}

std::string bmpFile(const Frame& frame)
{
    const FrameFormat& format = frame.format;
    const int w = format.panel.width;
    const int h = format.panel.height;
    const int bits = bmpBits(format);
    const int colours = bits == 1 ? 2 : LevelCount(format);
    // Rows are padded to whole four-byte words: 122 pixels at one bit give (122 + 31) / 32 * 4 =
    // 16 bytes.
    const int stride = (w * bits + 31) / 32 * 4;
    const auto offset = static_cast<std::uint32_t>(kBmpHeaders + 4 * std::size_t(colours));
    const auto pixelBytes = static_cast<std::uint32_t>(stride * h);
    std::string out = "BM";
    putLittle(out, offset + pixelBytes, 4);
    putLittle(out, 0, 4);
    putLittle(out, offset, 4);
    putLittle(out, 40, 4);
    putLittle(out, static_cast<std::uint32_t>(w), 4);
    putLittle(out, static_cast<std::uint32_t>(h), 4); // positive: bottom row first
    // BMP's own plane count is one even for a two-plane frame, because each pixel's value is
    // written whole.
    putLittle(out, 1, 2);
    putLittle(out, static_cast<std::uint32_t>(bits), 2);
    putLittle(out, 0, 4); // no compression
    putLittle(out, pixelBytes, 4);
    putLittle(out, 2835, 4); // 72 dots an inch
    putLittle(out, 2835, 4);
    // The count is written out because zero would mean the full 16 entries at four bits.
    putLittle(out, static_cast<std::uint32_t>(colours), 4);
    putLittle(out, 0, 4);
    for (int v = 0; v < colours; ++v)
        putLittle(out, PreviewColour(format, static_cast<std::uint8_t>(v)) & 0x00FFFFFFu, 4);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(stride));
    for (int y = h - 1; y >= 0; --y) {
        // The buffer is reused and pixels are ORed in, so bits of the row before would show
        // through without this; it also zeroes the padding.
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel takes the highest bits: x = 10 is bit 5 of byte 1 at one bit, and
            // x = 3 is the low half of byte 1 at four.
            const std::uint8_t value = frame.pixel(x, y);
            if (bits == 1)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>((value & 1) << (7 - x % 8));
            else
                row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(value << (x % 2 == 0 ? 4 : 0));
        }
        out.append(reinterpret_cast<const char*>(row.data()), row.size());
    }
    return out;
}

std::string lvglFile(const Frame& frame, bool nine, int align)
{
    const FrameFormat& format = frame.format;
    const auto w = static_cast<std::uint32_t>(format.panel.width);
    const auto h = static_cast<std::uint32_t>(format.panel.height);
    // `align` counts for LVGL 9 alone, whose header carries the stride; LVGL 8's has no field for
    // it.
    const int stride = nine ? LvglStride(format, format.panel.width, align) : RowBytes(format, format.panel.width);
    std::string out;
    if (nine) {
        putLittle(out, kLvgl9Magic, 1);
        putLittle(out, format.depth == 2 ? kLvgl9I2 : kLvgl9I1, 1);
        putLittle(out, 0, 2);
        putLittle(out, w, 2);
        putLittle(out, h, 2);
        putLittle(out, static_cast<std::uint32_t>(stride), 2);
        putLittle(out, 0, 2);
    } else {
        // A 128 x 64 one-bit image gives 7 | 128 << 10 | 64 << 21 = 0x08020007, stored as 07 00 02
        // 08.
        putLittle(out, (format.depth == 2 ? kLvgl8Indexed2 : kLvgl8Indexed1) | w << 10 | h << 21, 4);
    }
    const std::vector<std::uint8_t> data
        = LvglData(format, frame.bytes, format.panel.width, format.panel.height, stride);
    out.append(reinterpret_cast<const char*>(data.data()), data.size());
    return out;
}

// Bounds sizes taken from a file before anything is computed or allocated from them, which also
// makes the casts to int exact.
Result<Size> sizeWithin(std::uint32_t w, std::uint32_t h)
{
    const auto within = [](std::uint32_t side) { return side >= kMinPanelSide && side <= kMaxPanelSide; };
    if (!within(w) || !within(h))
        return Failure{"is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, outside the panel sizes ("
            + std::to_string(kMinPanelSide) + " to " + std::to_string(kMaxPanelSide) + " a side)"};
    return Size{static_cast<int>(w), static_cast<int>(h)};
}

Result<Frame> readBmp(std::string_view file, FrameFormat format)
{
    const Failure notBmp{"is not a one- or four-bit BMP picture"};
    // The length test comes first because the reads after it are unchecked. Info headers longer
    // than 40 bytes are taken too; the palette is then looked for after the header's stated
    // length.
    if (file.size() < kBmpHeaders || file.substr(0, 2) != "BM" || little(file, 14, 4) < 40)
        return notBmp;
    const std::uint32_t offset = little(file, 10, 4);
    const auto width = static_cast<std::int32_t>(little(file, 18, 4));
    const auto height = static_cast<std::int32_t>(little(file, 22, 4));
    const std::uint32_t bits = little(file, 28, 2);
    const std::uint32_t compression = little(file, 30, 4);
    std::uint32_t colours = little(file, 46, 4);
    if ((bits != 1 && bits != 4) || compression != 0 || width <= 0 || height == 0)
        return notBmp;
    if (colours == 0)
        colours = 1u << bits;
    const Result<Size> size
        = sizeWithin(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height < 0 ? -height : height));
    if (!size)
        return Failure{size.error()};
    const std::size_t palette = 14 + little(file, 14, 4);
    const std::size_t stride = (static_cast<std::size_t>(size->width) * bits + 31) / 32 * 4;
    // The order matters: `offset` is compared with the file's size before it is subtracted, or the
    // unsigned difference would wrap. The limit on `colours` also keeps the loop below within the
    // 16 entries of `valueOf`.
    if (colours > (1u << bits) || palette + 4 * std::size_t(colours) > file.size() || offset > file.size()
        || file.size() - offset < stride * static_cast<std::size_t>(size->height))
        return Failure{"is a BMP picture cut short"};
    format.panel = *size;
    // Each palette entry is the pixel value whose look is nearest.
    std::array<std::uint8_t, 16> valueOf{};
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::uint32_t colour = little(file, palette + 4 * i, 3);
        int best = 0;
        // Negative means no candidate yet. Distance is the sum of squared channel differences, and
        // a tie keeps the lower value. Between looks 0x000000 and 0xFFFFFF, grey 0x808080 is 3 *
        // 128 * 128 = 49152 from black and 48387 from white, so it becomes white.
        long bestDistance = -1;
        for (int v = 0; v < LevelCount(format); ++v) {
            const std::uint32_t look = PreviewColour(format, static_cast<std::uint8_t>(v));
            long distance = 0;
            for (const int shift : {0, 8, 16}) {
                const long d = long((colour >> shift) & 0xFF) - long((look >> shift) & 0xFF);
                distance += d * d;
            }
            if (bestDistance < 0 || distance < bestDistance) {
                best = v;
                bestDistance = distance;
            }
        }
        valueOf[i] = static_cast<std::uint8_t>(best);
    }
    Frame frame(format);
    for (int y = 0; y < size->height; ++y) {
        // A negative height in the header means the top row is stored first; otherwise the last
        // stored row is the top one.
        const std::size_t row = offset + stride * static_cast<std::size_t>(height < 0 ? y : size->height - 1 - y);
        for (int x = 0; x < size->width; ++x) {
            const auto byte = static_cast<std::uint8_t>(file[row + static_cast<std::size_t>(x) * bits / 8]);
            const unsigned index = bits == 1 ? (byte >> (7 - x % 8)) & 1u : (x % 2 == 0 ? byte >> 4 : byte & 0xFu);
            // An index past a short palette takes the last entry: 9 with four colours reads entry
            // 3. `colours` is at least 1 here, so the subtraction cannot wrap.
            frame.setPixel(x, y, valueOf[std::min<unsigned>(index, colours - 1)]);
        }
    }
    return frame;
}

Result<Frame> readLvgl(std::string_view file, FrameFormat format, bool nine)
{
    const std::size_t header = nine ? 12 : 4;
    const Failure notLvgl{nine ? "is not an LVGL 9 image file of one or two bits a pixel (I1, I2)"
                               : "is not an LVGL 8 image file of one or two bits a pixel (INDEXED_1BIT, _2BIT)"};
    if (file.size() < header)
        return notLvgl;
    std::uint32_t cf = 0, w = 0, h = 0;
    int stride = 0;
    if (nine) {
        if (little(file, 0, 1) != kLvgl9Magic)
            return notLvgl;
        cf = little(file, 1, 1);
        w = little(file, 4, 2);
        h = little(file, 6, 2);
        stride = static_cast<int>(little(file, 8, 2));
    } else {
        const std::uint32_t word = little(file, 0, 4);
        cf = word & 0x1F;
        w = (word >> 10) & 0x7FF;
        h = word >> 21;
    }
    const bool two = nine ? cf == kLvgl9I2 : cf == kLvgl8Indexed2;
    const bool one = nine ? cf == kLvgl9I1 : cf == kLvgl8Indexed1;
    if (!one && !two)
        return notLvgl;
    const Result<Size> size = sizeWithin(w, h);
    if (!size)
        return Failure{size.error()};
    // The file decides size, depth and colours; the rest of the caller's format, such as its
    // layout, stays.
    format.panel = *size;
    format.depth = two ? 2 : 1;
    format.planes = 1;
    format.colours = Colours::BlackWhite;
    // Worked out after the depth is set, since the row's length depends on it.
    if (!nine)
        stride = RowBytes(format, size->width);
    const auto data = std::span(reinterpret_cast<const std::uint8_t*>(file.data()) + header, file.size() - header);
    // No rows means the data does not fit the header. The length given in the failure adds header,
    // palette and rows: 4 + 8 + 16 * 64 = 1036 bytes for a 128 x 64 one-bit LVGL 8 file.
    std::optional<std::vector<std::uint8_t>> rows = LvglRows(format, data, size->width, size->height, stride);
    if (!rows)
        return Failure{"holds " + std::to_string(file.size()) + " bytes, not the "
            + std::to_string(header + (std::size_t(4) << format.depth) + std::size_t(stride) * h)
            + " its header gives"};
    // The file's size and depth have replaced the caller's, so the combination is checked anew
    // before a frame is built from it.
    if (const Result<void> valid = CheckFormat(format); !valid)
        return Failure{valid.error()};
    Frame frame(format);
    std::copy(rows->begin(), rows->end(), frame.bytes.begin());
    return frame;
}

} // namespace

std::string TargetFile(const Frame& frame, Target target, int align)
{
    switch (target) {
    case Target::Bmp: return bmpFile(frame);
    case Target::Lvgl8Bin: return lvglFile(frame, false, align);
    case Target::Lvgl9Bin: return lvglFile(frame, true, align);
    default: return {frame.bytes.begin(), frame.bytes.end()};
    }
}

Result<Frame> ReadTargetFile(std::string_view file, Target target, const FrameFormat& format)
{
    switch (target) {
    case Target::Bmp: return readBmp(file, format);
    case Target::Lvgl8Bin: return readLvgl(file, format, false);
    case Target::Lvgl9Bin: return readLvgl(file, format, true);
    default: break;
    }
    // Raw bytes carry no header, so their exact count is the one thing that can be checked; it
    // also makes the copy below fit.
    if (std::ssize(file) != FrameByteCount(format))
        return Failure{"holds " + std::to_string(file.size()) + " bytes, not the "
            + std::to_string(FrameByteCount(format)) + " of a frame of this size and form"};
    Frame frame(format);
    std::copy(file.begin(), file.end(), frame.bytes.begin());
    return frame;
}

} // namespace monoslate
