/*
 * Decodes a TIFF from memory band by band and reduces it on the way, so that the buffer here holds
 * at most 64 full-size rows. libtiff pulls its input through callbacks that share one Memory,
 * where the error callback also leaves the message a failed open or read reports. DecodeTiff
 * checks the dimensions before it allocates by them, then reorders the channels of each stored row
 * and pushes it to the resampler. Only the reduced picture is turned upright.
 */
#include "read/tiff_decoder.h"

#include "read/library_message.h"
#include "read/orientation.h"
#include "read/picture_limits.h"
#include "read/resample.h"
#include "values/placement.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace monoslate {

namespace {

// libtiff reads the bytes through these.
struct Memory {
    std::span<const std::uint8_t> bytes;
    toff_t at = 0;
    std::string error; // libtiff's first complaint
};

extern "C" tmsize_t readMemory(thandle_t handle, void* into, tmsize_t size)
{
    auto* m = static_cast<Memory*>(handle);
    if (m->at >= m->bytes.size() || size <= 0)
        return 0;
    // A request past the end is cut short: with 10 bytes left, one for 16 copies and returns 10.
    // The test above keeps the subtraction from wrapping when a seek has gone beyond the end, and
    // a negative size from becoming a huge one.
    const auto n = std::min<std::size_t>(std::size_t(size), m->bytes.size() - std::size_t(m->at));
    std::memcpy(into, m->bytes.data() + m->at, n);
    m->at += n;
    return tmsize_t(n);
}

extern "C" tmsize_t writeMemory(thandle_t, void*, tmsize_t)
{
    return -1;
}

extern "C" toff_t seekMemory(thandle_t handle, toff_t offset, int whence)
{
    auto* m = static_cast<Memory*>(handle);
    // toff_t is unsigned, so a step backwards arrives as a huge offset and the addition wraps
    // round to the right place: from 100, an offset of -20 gives 80.
    const toff_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->at : toff_t(m->bytes.size());
    m->at = base + offset;
    return m->at;
}

extern "C" int closeMemory(thandle_t)
{
    return 0;
}

extern "C" toff_t sizeOfMemory(thandle_t handle)
{
    return toff_t(static_cast<Memory*>(handle)->bytes.size());
}

extern "C" int complain(TIFF*, void* user, const char*, const char* format, va_list args)
{
    auto* m = static_cast<Memory*>(user);
    if (m->error.empty()) {
        char text[256];
        std::vsnprintf(text, sizeof text, format, args);
        m->error = OneLine(text);
    }
    // Nonzero tells libtiff the message is dealt with, so it does not go on to its global handler,
    // which would print it.
    return 1;
}

extern "C" int hush(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// The largest single allocation libtiff may make: a strip or tile of the
// largest picture within the ceiling.
constexpr tmsize_t kMaxTiffAllocation = tmsize_t(256) << 20;

} // namespace

Result<SourcePicture> DecodeTiff(std::span<const std::uint8_t> bytes, const ReadTarget& target)
{
    // Declared before the TIFF handle so that it outlives it: the handle's callbacks point here
    // until it is closed.
    Memory memory{bytes, 0, {}};
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), complain, &memory);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), hush, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxTiffAllocation);
    std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(
        TIFFClientOpenExt("picture", "rm", &memory, readMemory, writeMemory, seekMemory, closeMemory, sizeOfMemory,
            nullptr, nullptr, options.get()),
        TIFFClose);
    auto damaged
        = [&] { return Failure{"is damaged: " + (memory.error.empty() ? "libtiff cannot read it" : memory.error)}; };
    if (!tiff)
        return damaged();
    std::uint32_t width = 0, height = 0;
    if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height)
        || width == 0 || height == 0)
        return Failure{"is damaged: its width and height are not sizes"};
    // Compared while still unsigned, since a width beyond the range of int would not survive the
    // conversion to Size below.
    if (width > std::uint32_t(kMaxPictureSide) * 2 || height > std::uint32_t(kMaxPictureSide) * 2)
        return Failure{TooLargeRefusal({kMaxPictureSide * 2, kMaxPictureSide * 2})};
    const Size stored{int(width), int(height)};
    if (ExceedsPictureCeiling(stored))
        return Failure{TooLargeRefusal(stored)};
    std::uint16_t tag = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &tag);
    const Orientation orientation = tag >= 1 && tag <= 8 ? Orientation(tag) : Orientation::Upright;

    char message[1024] = "";
    TIFFRGBAImage image;
    if (!TIFFRGBAImageOK(tiff.get(), message) || !TIFFRGBAImageBegin(&image, tiff.get(), 1, message))
        return Failure{std::string("is a TIFF Monoslate cannot read: ") + message};
    // Rows as they are stored; the orientation is applied after.
    image.req_orientation = image.orientation;
    const Size upright = SwapsAxes(orientation) ? stored.transposed() : stored;
    const Size placed = LargestPlacement(upright, target.panel, target.turn);
    // The placement is in upright axes but rows arrive in stored ones, so where the orientation
    // swaps axes the target is transposed: a picture stored 4000 × 3000 and placed at 600 × 800 is
    // resampled to 800 × 600.
    RowResampler resampler(stored, SwapsAxes(orientation) ? placed.transposed() : placed);
    constexpr int kBand = 64;
    std::vector<std::uint32_t> band(std::size_t(width) * kBand);
    bool read = true;
    for (int y = 0; y < stored.height && read; y += kBand) {
        // The last band may be shorter: 150 rows are read as 64, 64 and 22.
        const int rows = std::min(kBand, stored.height - y);
        image.row_offset = y;
        image.col_offset = 0;
        read = TIFFRGBAImageGet(&image, band.data(), width, std::uint32_t(rows)) != 0;
        for (int r = 0; r < rows && read; ++r) {
            // Associated alpha, A B G R from the high byte: swap red and blue.
            std::uint32_t* row = band.data() + std::size_t(r) * width;
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint32_t p = row[x];
                // Alpha and green stay in place: 0xFF112233 becomes 0xFF332211.
                row[x] = (p & 0xFF00FF00u) | (p & 0xFF) << 16 | (p >> 16 & 0xFF);
            }
            resampler.push(row);
        }
    }
    TIFFRGBAImageEnd(&image);
    // After a failed band the resampler lacks rows, so finish() must not be reached.
    if (!read)
        return damaged();
    SourcePicture picture(Upright(resampler.finish(), orientation), upright);
    picture.readFor = target;
    return picture;
}

} // namespace monoslate
