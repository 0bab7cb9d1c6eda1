/*
 * Turns a PBM, PGM or PPM held in memory into a reduced picture. The header is parsed by a small
 * cursor over the caller's bytes, and its sizes and largest value are checked before the row
 * buffers are made. A raw raster is then indexed directly by row and pixel, while a plain one
 * keeps pulling text from the same cursor, so its samples must be read strictly in order. Either
 * way each row becomes opaque 32-bit pixels and is pushed, top to bottom, into a resampler that
 * builds the result.
 */
#include "read/pnm_decoder.h"

#include "read/picture_limits.h"
#include "read/resample.h"
#include "values/placement.h"

#include <optional>
#include <string>
#include <vector>

namespace monoslate {

namespace {

bool isSpace(std::uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads the header's numbers and a plain raster's samples: white space and
// comments ("#" to the end of the line) part them.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    // The next decimal number, at most `max`; none when there is none, or it
    // is larger.
    std::optional<int> number(int max)
    {
        // The limit is tested after each digit, so a long run of digits stops early and cannot
        // overflow the 64-bit value. Zero is returned like any other number; callers that cannot
        // use it must test for it.
        skipSpace();
        std::int64_t value = 0;
        const std::size_t start = m_at;
        while (m_at < m_bytes.size() && m_bytes[m_at] >= '0' && m_bytes[m_at] <= '9') {
            value = value * 10 + (m_bytes[m_at++] - '0');
            if (value > max)
                return std::nullopt;
        }
        if (m_at == start)
            return std::nullopt;
        return int(value);
    }
    // A plain PBM's next bit: a 0 or a 1, with or without space between.
    std::optional<int> bit()
    {
        // Takes one digit a call, so "0110" gives four pixels where number() would read a single
        // 110.
        skipSpace();
        if (m_at >= m_bytes.size() || (m_bytes[m_at] != '0' && m_bytes[m_at] != '1'))
            return std::nullopt;
        return m_bytes[m_at++] - '0';
    }
    // The single white space character that ends a raw file's header.
    bool endOfHeader()
    {
        // Exactly one byte is taken: the raster starts right after it, and a first sample of 10 or
        // 32 would look like more white space.
        if (m_at >= m_bytes.size() || !isSpace(m_bytes[m_at]))
            return false;
        ++m_at;
        return true;
    }
    std::span<const std::uint8_t> rest() const { return m_bytes.subspan(m_at); }

private:
    void skipSpace()
    {
        while (m_at < m_bytes.size()) {
            if (isSpace(m_bytes[m_at])) {
                ++m_at;
            } else if (m_bytes[m_at] == '#') {
                // Stops on the line end without taking it; the outer loop then skips it as white
                // space.
                while (m_at < m_bytes.size() && m_bytes[m_at] != '\n' && m_bytes[m_at] != '\r')
                    ++m_at;
            } else {
                break;
            }
        }
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 2; // after the magic number
};

std::uint32_t grey(std::uint32_t level)
{
    return 0xFF000000u | level << 16 | level << 8 | level;
}

} // namespace

Result<SourcePicture> DecodePnm(std::span<const std::uint8_t> bytes, const ReadTarget& target)
{
    // Three bytes at least also keep the reader's starting position, 2, inside the data.
    if (bytes.size() < 3 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6')
        return Failure{"is not a PBM, PGM or PPM picture"};
    const int kind = bytes[1] - '0';
    const bool raw = kind >= 4;
    const int channels = kind % 3 == 0 ? 3 : 1; // P3 and P6
    const bool bits = kind == 1 || kind == 4;
    Reader reader(bytes);
    const std::optional<int> width = reader.number(1'000'000'000);
    const std::optional<int> height = reader.number(1'000'000'000);
    if (!width || !height || *width == 0 || *height == 0)
        return Failure{"is damaged: its width and height are not sizes"};
    const Size size{*width, *height};
    if (ExceedsPictureCeiling(size))
        return Failure{TooLargeRefusal(size)};
    // PBM headers carry no largest value, so 1 stands for them.
    std::optional<int> maxValue = 1;
    if (!bits)
        maxValue = reader.number(65535);
    if (!maxValue || *maxValue == 0)
        return Failure{"is damaged: its largest sample value is not 1 to 65535"};
    const int max = *maxValue;
    const int sampleBytes = max > 255 ? 2 : 1;
    if (raw && !reader.endOfHeader())
        return Failure{"is damaged: its header does not end in white space"};

    // A raw raster's length is known before a row is read.
    const std::size_t rowBytes
        = bits ? (std::size_t(size.width) + 7) / 8 : std::size_t(size.width) * std::size_t(channels * sampleBytes);
    std::span<const std::uint8_t> raster = reader.rest();
    // Dividing avoids a product of height and row length. Bytes after the last row are ignored.
    if (raw && raster.size() / rowBytes < std::size_t(size.height))
        return Failure{"is truncated: it holds fewer rows than its header says"};

    RowResampler resampler(size, LargestPlacement(size, target.panel, target.turn));
    std::vector<std::uint32_t> row(std::size_t(size.width));
    // Scales to 0 to 255, rounded to nearest: with max 100, sample 50 gives (12750 + 50) / 100 =
    // 128.
    auto level = [max](int sample) { return std::uint32_t((sample * 255 + max / 2) / max); };
    for (int y = 0; y < size.height; ++y) {
        if (raw) {
            const std::uint8_t* in = raster.data() + std::size_t(y) * rowBytes;
            for (int x = 0; x < size.width; ++x) {
                if (bits) {
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by
                    // 5. Each row starts on a new byte, so spare low bits at its end are skipped.
                    row[std::size_t(x)] = (in[x / 8] >> (7 - x % 8)) & 1 ? grey(0) : grey(255);
                    continue;
                }
                std::uint32_t c[3];
                for (int i = 0; i < channels; ++i) {
                    const std::uint8_t* s
                        = in + (std::size_t(x) * std::size_t(channels) + std::size_t(i)) * std::size_t(sampleBytes);
                    const int sample = sampleBytes == 2 ? s[0] << 8 | s[1] : s[0];
                    // Must come before scaling: with max 100, a sample of 200 would give 510 and
                    // spill into the neighbouring channel.
                    if (sample > max)
                        return Failure{"is damaged: a sample is larger than its largest value"};
                    c[i] = level(sample);
                }
                row[std::size_t(x)] = channels == 1 ? grey(c[0]) : 0xFF000000u | c[0] << 16 | c[1] << 8 | c[2];
            }
        } else {
            for (int x = 0; x < size.width; ++x) {
                if (bits) {
                    const std::optional<int> b = reader.bit();
                    if (!b)
                        return Failure{"is truncated or damaged: a pixel is not 0 or 1"};
                    row[std::size_t(x)] = *b ? grey(0) : grey(255);
                    continue;
                }
                std::uint32_t c[3];
                for (int i = 0; i < channels; ++i) {
                    // Passing max makes the reader refuse samples that are too large, as the raw
                    // branch does itself.
                    const std::optional<int> sample = reader.number(max);
                    if (!sample)
                        return Failure{"is truncated or damaged: a sample is missing or larger than its largest value"};
                    c[i] = level(*sample);
                }
                row[std::size_t(x)] = channels == 1 ? grey(c[0]) : 0xFF000000u | c[0] << 16 | c[1] << 8 | c[2];
            }
        }
        resampler.push(row.data());
    }
    // Reached only when all rows were pushed; finish() would paint missing ones black, so the
    // failures above return first.
    SourcePicture picture(resampler.finish(), size);
    picture.readFor = target;
    return picture;
}

} // namespace monoslate
