/*
 * Decodes a BMP from memory into premultiplied 32-bit rows and feeds them, top row first, to a
 * resampler aimed at the target panel. readHeader comes first and checks sizes, depth,
 * compression, masks and palette, so the later steps can index by its Header. Run-length pictures
 * are then expanded whole into palette indices, while the others are unpacked straight from the
 * file's bytes one row at a time. Refusals travel back as a Failure whose text reads on from the
 * picture's name.
 */
#include "read/bmp_decoder.h"

#include "read/picture_limits.h"
#include "read/resample.h"
#include "values/placement.h"

#include <array>
#include <bit>
#include <optional>
#include <string>
#include <vector>

namespace monoslate {

namespace {

// The values as the header stores them; readHeader refuses those that have no name here.
enum Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

// Put together byte by byte, so neither alignment nor the machine's byte order matters. The caller
// must have checked that the bytes are there.
std::uint32_t le16(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t le32(const std::uint8_t* p)
{
    return le16(p) | le16(p + 2) << 16;
}

// One channel's bits in a pixel: where they are and how many.
struct Mask {
    std::uint32_t bits = 0;
    int shift = 0;
    int width = 0;
    explicit Mask(std::uint32_t m = 0) : bits(m)
    {
        // An empty mask has no lowest bit: its shift would be 32, too far for a 32-bit value.
        // Width 0 marks the channel as absent.
        if (m == 0)
            return;
        shift = std::countr_zero(m);
        width = std::popcount(m >> shift);
    }
    // The channel in eight bits, its bits repeated below themselves as a
    // narrower channel is widened (5 bits abcde: abcdeabc, so 31 is 255);
    // `absent` when there is no mask.
    std::uint32_t of(std::uint32_t pixel, std::uint32_t absent = 0) const
    {
        if (width == 0)
            return absent;
        const std::uint32_t value = (pixel & bits) >> shift;
        // Wider channels keep their top eight bits: 1023 in ten bits becomes 255.
        if (width >= 8)
            return value >> (width - 8);
        std::uint32_t widened = 0;
        // Each pass places another copy just below the last, cutting off what falls under bit 0.
        // Five bits holding 17 (10001) give 10001000, then 100 from the second copy, together 140.
        for (int filled = 0; filled < 8; filled += width)
            widened |= filled <= 8 - width ? value << (8 - width - filled) : value >> (filled - (8 - width));
        return widened & 0xFF;
    }
};

std::uint32_t premultiplied(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    if (a == 255)
        return 0xFF000000u | r << 16 | g << 8 | b;
    // Adding 127 rounds to the nearest: 200 at alpha 128 is 25727 / 255, which gives 100.
    auto times = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | times(r) << 16 | times(g) << 8 | times(b);
}

// What the decoding steps rely on once readHeader succeeds: both sides are positive, with the row
// order kept in `topDown`, and `pixelsAt` counts from the start of the file and lies inside it. An
// indexed picture has at least one palette entry.
struct Header {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = Rgb;
    std::vector<std::uint32_t> palette;
    Mask red, green, blue, alpha;
    std::size_t pixelsAt = 0;
};

Result<Header> readHeader(std::span<const std::uint8_t> bytes)
{
    // 26 bytes are the 14 before the info header plus its smallest form of 12, so every field read
    // up to the next size check is present.
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        return Failure{"is not a BMP picture"};
    Header h;
    h.pixelsAt = le32(&bytes[10]);
    const std::uint32_t infoSize = le32(&bytes[14]);
    if (infoSize != 12 && infoSize < 40)
        return Failure{"is damaged: its header is of no known size (" + std::to_string(infoSize) + " bytes)"};
    if (bytes.size() < 14 + std::size_t(std::min<std::uint32_t>(infoSize, 124)))
        return Failure{"is truncated: its header is cut short"};
    const std::uint8_t* info = &bytes[14];
    bool core = infoSize == 12;
    std::int64_t height = 0;
    if (core) {
        h.width = int(le16(info + 4));
        // The short header's height is signed too, so the sign extension must come before the
        // value is widened.
        height = std::int16_t(le16(info + 6));
        h.bits = int(le16(info + 10));
    } else {
        h.width = std::int32_t(le32(info + 4));
        height = std::int32_t(le32(info + 8));
        h.bits = int(le16(info + 14));
        h.compression = le32(info + 16);
    }
    h.topDown = height < 0;
    // INT32_MIN is refused because its negation does not fit the int that holds the height.
    if (h.width <= 0 || height == 0 || height == std::int64_t(INT32_MIN))
        return Failure{"is damaged: its width and height are not sizes"};
    h.height = int(h.topDown ? -height : height);
    // Checked before anything is allocated by the picture's size.
    if (ExceedsPictureCeiling({h.width, h.height}))
        return Failure{TooLargeRefusal({h.width, h.height})};
    const bool indexed = h.bits == 1 || h.bits == 4 || h.bits == 8;
    if (!indexed && h.bits != 16 && h.bits != 24 && h.bits != 32)
        return Failure{"is a BMP of " + std::to_string(h.bits) + " bits a pixel, which Monoslate does not read"};
    const bool rle = h.compression == Rle8 || h.compression == Rle4;
    // Depth and compression are looked at separately later on, so a pair that does not match must
    // stop here: runLengths, for one, reads half bytes for Rle4 and whole bytes otherwise.
    if ((h.compression == Rle8 && h.bits != 8) || (h.compression == Rle4 && h.bits != 4)
        || ((h.compression == BitFields || h.compression == AlphaBitFields) && h.bits != 16 && h.bits != 32)
        || (!rle && h.compression != Rgb && h.compression != BitFields && h.compression != AlphaBitFields))
        return Failure{"is a BMP compressed in a way Monoslate does not read"};
    // runLengths places its rows from the bottom up and never looks at `topDown`.
    if (h.topDown && rle)
        return Failure{"is damaged: a run-length BMP cannot be top-down"};

    // Bit fields: in the header from its fifth version on, else just after it.
    std::size_t after = 14 + infoSize;
    if (h.compression == BitFields || h.compression == AlphaBitFields) {
        const std::size_t masks = h.compression == AlphaBitFields ? 4 : 3;
        const std::size_t at = infoSize >= 52 ? 14 + 40 : after;
        if (bytes.size() < at + 4 * masks)
            return Failure{"is truncated: its bit fields are cut short"};
        h.red = Mask(le32(&bytes[at]));
        h.green = Mask(le32(&bytes[at + 4]));
        h.blue = Mask(le32(&bytes[at + 8]));
        // A header of 56 bytes or more has room for a fourth mask whatever the compression. If
        // that mask is 0, its width stays 0 and the channel counts as absent.
        if (masks == 4 || infoSize >= 56)
            h.alpha = Mask(le32(&bytes[at + 12]));
        if (infoSize < 52)
            after += 4 * masks;
    } else if (h.bits == 16) {
        h.red = Mask(0x7C00), h.green = Mask(0x03E0), h.blue = Mask(0x001F);
    } else if (h.bits == 24 || h.bits == 32) {
        h.red = Mask(0xFF0000), h.green = Mask(0xFF00), h.blue = Mask(0xFF);
    }
    if (indexed) {
        const std::size_t entry = core ? 3 : 4;
        // The short header has no count field, so its palette is taken as full: 2, 16 or 256
        // colours.
        std::uint32_t count = core ? 0 : le32(info + 32);
        if (count == 0 || count > (1u << h.bits))
            count = 1u << h.bits;
        // A palette may be shorter than its count says, up to the pixels.
        const std::size_t end = std::min(bytes.size(), h.pixelsAt > after ? h.pixelsAt : bytes.size());
        if (end < after)
            return Failure{"is damaged: its palette lies outside it"};
        // Only whole entries before the pixels count: with the palette at 54 and the pixels at
        // 1078, four-byte entries leave room for 256.
        count = std::uint32_t(std::min<std::size_t>(count, (end - after) / entry));
        if (count == 0)
            return Failure{"is damaged: it has no palette"};
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* e = &bytes[after + i * entry];
            // Entries are stored blue, green, red. A fourth byte is ignored and alpha set to 255,
            // so palette colours need no premultiplying.
            h.palette.push_back(0xFF000000u | std::uint32_t(e[2]) << 16 | std::uint32_t(e[1]) << 8 | e[0]);
        }
    }
    // DecodeBmp takes a subspan from this offset, which must not lie beyond the end.
    if (h.pixelsAt >= bytes.size())
        return Failure{"is truncated: its pixels lie beyond its end"};
    return h;
}

// The palette's colour of an index; an index past the palette is black.
std::uint32_t colourOf(const Header& h, std::uint32_t index)
{
    return index < h.palette.size() ? h.palette[index] : 0xFF000000u;
}

// A run-length picture, gathered as indices, a row at a time from the
// bottom; pixels the runs skip keep the first colour of the palette.
Result<std::vector<std::uint8_t>> runLengths(const Header& h, std::span<const std::uint8_t> data)
{
    const std::size_t width = std::size_t(h.width), height = std::size_t(h.height);
    // The whole picture is held at one byte a pixel, because its runs start at the bottom row
    // while the resampler is given the top one first.
    if (std::int64_t(width) * std::int64_t(height) > kMaxInterlacedPngBytes)
        return Failure{"is too large to decode (" + std::to_string(width) + " × " + std::to_string(height)
            + " pixels, run-length coded)"};
    std::vector<std::uint8_t> indices(width * height, 0);
    const bool four = h.compression == Rle4;
    std::size_t x = 0, y = 0, at = 0;
    // Pixels past the row's end or above the top row are dropped, but x still advances. A run that
    // is too long therefore never spills into the next row.
    auto put = [&](std::uint8_t index) {
        if (x < width && y < height)
            indices[(height - 1 - y) * width + x] = index;
        ++x;
    };
    const Failure cut{"is truncated or damaged: its runs end before its pixels do"};
    // Ends once the last row is closed, even with no end mark. An early end mark leaves the
    // remaining pixels at index 0.
    while (y < height) {
        if (at + 2 > data.size())
            return cut;
        const std::uint8_t count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            // In four-bit runs the two halves of the byte alternate, high half first: 0x4A for 5
            // pixels gives 4, 10, 4, 10, 4.
            for (int i = 0; i < count; ++i)
                put(four ? std::uint8_t(i % 2 == 0 ? value >> 4 : value & 15) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // move
            if (at + 2 > data.size())
                return cut;
            // Both distances are added to the current position, and y counts upwards from the
            // bottom row.
            x += data[at];
            y += data[at + 1];
            at += 2;
        } else { // `value` pixels as they stand, padded to two bytes
            // Five four-bit pixels take 3 bytes and one of padding. The check below leaves the
            // padding out; if it is missing, `at` passes the end and the next turn of the loop
            // reports the cut.
            const std::size_t length = four ? (value + 1) / 2 : value;
            if (at + length > data.size())
                return cut;
            for (int i = 0; i < value; ++i)
                put(four ? std::uint8_t(
                        i % 2 == 0 ? data[at + std::size_t(i) / 2] >> 4 : data[at + std::size_t(i) / 2] & 15)
                         : data[at + std::size_t(i)]);
            at += length + (length % 2);
        }
    }
    return indices;
}

} // namespace

Result<SourcePicture> DecodeBmp(std::span<const std::uint8_t> bytes, const ReadTarget& target)
{
    const Result<Header> read = readHeader(bytes);
    if (!read)
        return Failure{read.error()};
    const Header& h = *read;
    const Size size{h.width, h.height};
    const std::span<const std::uint8_t> data = bytes.subspan(h.pixelsAt);
    RowResampler resampler(size, LargestPlacement(size, target.panel, target.turn));
    std::vector<std::uint32_t> row(std::size_t(h.width));

    if (h.compression == Rle8 || h.compression == Rle4) {
        const Result<std::vector<std::uint8_t>> indices = runLengths(h, data);
        if (!indices)
            return Failure{indices.error()};
        // The indices are already in top-first order, so they are read straight through.
        for (int y = 0; y < h.height; ++y) {
            for (int x = 0; x < h.width; ++x)
                row[std::size_t(x)] = colourOf(h, (*indices)[std::size_t(y) * std::size_t(h.width) + std::size_t(x)]);
            resampler.push(row.data());
        }
    } else {
        // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, stored in 12 bytes, of
        // which the last row needs only 9.
        const std::size_t rowBytes = (std::size_t(h.width) * std::size_t(h.bits) + 31) / 32 * 4;
        // The last row need not be padded out.
        const std::size_t lastRow = (std::size_t(h.width) * std::size_t(h.bits) + 7) / 8;
        if (data.size() < rowBytes * std::size_t(h.height - 1) + lastRow)
            return Failure{"is truncated: it holds fewer rows than its header says"};
        // A 32-bit picture without an alpha mask whose fourth bytes are all
        // 0 is opaque (they were never written); any other value is alpha.
        Mask alpha = h.alpha;
        // This takes a pass of its own before any row is pushed, since a nonzero byte in the last
        // row changes how the first is read. The pass stops at the first such byte.
        if (h.bits == 32 && alpha.width == 0 && h.compression == Rgb) {
            bool written = false;
            for (int y = 0; y < h.height && !written; ++y)
                for (int x = 0; x < h.width && !written; ++x)
                    written = data[std::size_t(y) * rowBytes + std::size_t(x) * 4 + 3] != 0;
            if (written)
                alpha = Mask(0xFF000000u);
        }
        for (int y = 0; y < h.height; ++y) {
            // Bottom-up is the usual order, so y = 0 reads the last stored row unless the height
            // was negative.
            const std::uint8_t* in = &data[std::size_t(h.topDown ? y : h.height - 1 - y) * rowBytes];
            for (int x = 0; x < h.width; ++x) {
                std::uint32_t& out = row[std::size_t(x)];
                switch (h.bits) {
                // The leftmost pixel is the highest bit: x = 10 is bit 5 of the second byte.
                case 1: out = colourOf(h, (in[x / 8] >> (7 - x % 8)) & 1); break;
                case 4: out = colourOf(h, x % 2 == 0 ? in[x / 2] >> 4 : in[x / 2] & 15); break;
                case 8: out = colourOf(h, in[x]); break;
                default: {
                    const std::uint8_t* p = in + std::size_t(x) * std::size_t(h.bits / 8);
                    // Bytes run from the lowest up, so a 24-bit pixel becomes red, green, blue
                    // from the top, as the default masks expect.
                    const std::uint32_t pixel = h.bits == 16 ? le16(p)
                        : h.bits == 24                       ? le16(p) | std::uint32_t(p[2]) << 16
                                                             : le32(p);
                    // Without an alpha mask the pixel is opaque, while a missing colour mask reads
                    // as 0.
                    out = premultiplied(alpha.of(pixel, 255), h.red.of(pixel), h.green.of(pixel), h.blue.of(pixel));
                }
                }
            }
            resampler.push(row.data());
        }
    }
    // All h.height rows have been pushed by now. The file's own size is passed along with the
    // resampled pixels, and the target is recorded with them.
    SourcePicture picture(resampler.finish(), size);
    picture.readFor = target;
    return picture;
}

} // namespace monoslate
