#include "read/png_decoder.h"

#include "read/picture_limits.h"
#include "read/resample.h"
#include "values/placement.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include <png.h>
#include <unistd.h>

namespace monoslate {

namespace {

// The ancillary chunks libpng knows and Monoslate does not use: treated as
// unknown, which with PNG_HANDLE_CHUNK_NEVER skips them through a small
// buffer, whatever length they claim. Kept: PLTE and tRNS, which give the
// colours. bKGD, gAMA and the colour profiles are not applied.
constexpr png_byte kSkippedChunks[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0"
                                      "sCAL\0sPLT\0sRGB\0sTER\0tEXt\0tIME\0zTXt";
constexpr int kSkippedChunkCount = 18;

// No chunk that is kept needs more than a palette's 768 bytes.
constexpr png_alloc_size_t kMaxChunkBytes = 64 * 1024;

// Everything the decoding needs, kept outside the function that calls
// setjmp, so that no object of that function changes between setjmp and a
// jump back.
struct Decoding {
    ReadTarget target; // what the picture is reduced for
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::jmp_buf jump{};
    char message[200] = {};
    // The input: bytes in memory, or a file read through `buffer`.
    std::span<const std::uint8_t> bytes;
    int fd = -1;
    std::vector<png_byte> buffer;
    std::size_t bufferAt = 0;
    std::size_t bufferEnd = 0;
    std::vector<png_byte> rows; // decoded samples: one row, or all of an interlaced picture
    std::vector<std::uint32_t> pixels; // one row as premultiplied pixels
    std::unique_ptr<RowResampler> resampler;
    Size size;
    std::string refusal;
};

Decoding& decodingOf(png_structp png)
{
    return *static_cast<Decoding*>(png_get_error_ptr(png));
}

[[noreturn]] void onError(png_structp png, png_const_charp message)
{
    Decoding& d = decodingOf(png);
    std::snprintf(d.message, sizeof d.message, "%s", message);
    std::longjmp(d.jump, 1);
}

// libpng only warns of a damaged ancillary chunk (a checksum that does not
// match, a wrong length, a second copy) and goes on without it. tRNS is the
// one Monoslate uses: without it the picture would convert, but without its
// transparency. Damage there refuses the file, as in PLTE or IDAT; the
// chunks Monoslate skips may warn as they like.
void onWarning(png_structp png, png_const_charp message)
{
    constexpr png_uint_32 kTrns = 0x74524E53; // "tRNS"
    if (png_get_io_chunk_type(png) == kTrns)
        png_error(png, message);
}

[[noreturn]] void endsEarly(png_structp png)
{
    png_error(png, "the file ends early");
}

void readBytes(png_structp png, png_bytep out, png_size_t length)
{
    Decoding& d = *static_cast<Decoding*>(png_get_io_ptr(png));
    if (d.fd < 0) {
        if (d.bytes.size() < length)
            endsEarly(png);
        std::memcpy(out, d.bytes.data(), length);
        d.bytes = d.bytes.subspan(length);
        return;
    }
    while (length > 0) {
        if (d.bufferAt == d.bufferEnd) {
            ssize_t n;
            do {
                n = ::read(d.fd, d.buffer.data(), d.buffer.size());
            } while (n < 0 && errno == EINTR);
            if (n < 0)
                png_error(png, std::strerror(errno));
            if (n == 0)
                endsEarly(png);
            d.bufferAt = 0;
            d.bufferEnd = static_cast<std::size_t>(n);
        }
        const std::size_t take = std::min(length, d.bufferEnd - d.bufferAt);
        std::memcpy(out, d.buffer.data() + d.bufferAt, take);
        d.bufferAt += take;
        out += take;
        length -= take;
    }
}

// Premultiplies an 8-bit pixel: each colour times alpha / 255, rounded.
inline std::uint32_t premultiplied(std::uint32_t x)
{
    const std::uint32_t a = x >> 24;
    if (a == 255)
        return x;
    std::uint32_t t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    std::uint32_t g = ((x >> 8) & 0xff) * a;
    g = (g + ((g >> 8) & 0xff) + 0x80) & 0xff00;
    return g | t | (a << 24);
}

inline std::uint32_t sample16(const png_byte* bigEndian)
{
    return (std::uint32_t(bigEndian[0]) << 8) | bigEndian[1];
}

// A sixteen-bit sample to eight bits, rounded: x × 255 / 65535.
inline std::uint32_t to8(std::uint32_t x)
{
    static const std::vector<std::uint8_t> table = [] {
        std::vector<std::uint8_t> t(65536);
        for (std::uint32_t v = 0; v < 65536; ++v)
            t[v] = static_cast<std::uint8_t>((v * 255 + 32767) / 65535);
        return t;
    }();
    return table[x];
}

// A colour times alpha / 65535, rounded.
inline std::uint32_t premultiplied16(std::uint32_t c, std::uint32_t a)
{
    const std::uint32_t t = c * a;
    return (t + (t >> 16) + 0x8000) >> 16;
}

// Decoded samples of one row, BGRA at 8 or 16 bits (big-endian), to pixels.
void toPixels(const png_byte* in, bool wide, bool alpha, std::vector<std::uint32_t>& out)
{
    if (!wide) {
        // BGRA bytes are 0xAARRGGBB read as 32-bit words on a little-endian
        // machine.
        std::memcpy(out.data(), in, out.size() * 4);
        if (alpha)
            std::transform(out.begin(), out.end(), out.begin(), premultiplied);
        return;
    }
    for (std::uint32_t& p : out) {
        const std::uint32_t a = sample16(in + 6);
        auto c = [&](int at) { return to8(alpha ? premultiplied16(sample16(in + at), a) : sample16(in + at)); };
        p = (to8(a) << 24) | (c(4) << 16) | (c(2) << 8) | c(0);
        in += 8;
    }
}

// Runs libpng. Returns false when it stopped on an error (d.message says
// why) or refused the picture (d.refusal). Holds no objects of its own:
// whatever changes lives in `d`.
bool runDecoder(Decoding& d)
{
    if (setjmp(d.jump))
        return false;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, onError, onWarning);
    if (!d.png) {
        std::snprintf(d.message, sizeof d.message, "out of memory");
        return false;
    }
    d.info = png_create_info_struct(d.png);
    if (!d.info)
        png_error(d.png, "out of memory");
    png_set_read_fn(d.png, &d, readBytes);
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
    png_set_chunk_malloc_max(d.png, kMaxChunkBytes);
    png_set_chunk_cache_max(d.png, 8);
    png_read_info(d.png, d.info);

    d.size
        = {static_cast<int>(png_get_image_width(d.png, d.info)), static_cast<int>(png_get_image_height(d.png, d.info))};
    if (ExceedsPictureCeiling(d.size)) {
        d.refusal = TooLargeRefusal(d.size);
        return false;
    }
    const bool wide = png_get_bit_depth(d.png, d.info) == 16;
    const bool interlaced = png_get_interlace_type(d.png, d.info) != PNG_INTERLACE_NONE;
    const std::int64_t bytesPerPixel = wide ? 8 : 4;
    if (interlaced && std::int64_t(d.size.width) * d.size.height * bytesPerPixel > kMaxInterlacedPngBytes) {
        d.refusal = "is too large to decode (" + std::to_string(d.size.width) + " × " + std::to_string(d.size.height)
            + " pixels, interlaced, at " + std::to_string(bytesPerPixel) + " bytes a pixel)";
        return false;
    }

    png_set_expand(d.png); // palettes, low-depth grey and tRNS to full samples
    png_set_gray_to_rgb(d.png);
    png_set_bgr(d.png);
    const bool alpha
        = (png_get_color_type(d.png, d.info) & PNG_COLOR_MASK_ALPHA) || png_get_valid(d.png, d.info, PNG_INFO_tRNS);
    if (!alpha)
        png_set_filler(d.png, wide ? 0xFFFF : 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);

    const auto width = static_cast<std::size_t>(d.size.width);
    const auto height = static_cast<std::size_t>(d.size.height);
    const std::size_t stride = width * static_cast<std::size_t>(bytesPerPixel);
    d.pixels.resize(width);
    d.resampler = std::make_unique<RowResampler>(d.size, LargestPlacement(d.size, d.target.panel, d.target.turn));
    if (!interlaced) {
        d.rows.resize(stride);
        for (std::size_t y = 0; y < height; ++y) {
            png_read_row(d.png, d.rows.data(), nullptr);
            toPixels(d.rows.data(), wide, alpha, d.pixels);
            d.resampler->push(d.pixels.data());
        }
    } else {
        d.rows.resize(stride * height);
        for (int pass = 0; pass < passes; ++pass)
            for (std::size_t y = 0; y < height; ++y)
                png_read_row(d.png, d.rows.data() + stride * y, nullptr);
        for (std::size_t y = 0; y < height; ++y) {
            toPixels(d.rows.data() + stride * y, wide, alpha, d.pixels);
            d.resampler->push(d.pixels.data());
        }
    }
    // The pixels are whole; what follows the image data is not read.
    return true;
}

Result<SourcePicture> decode(Decoding& d)
{
    static_assert(std::endian::native == std::endian::little, "BGRA bytes are read as 0xAARRGGBB");
    // Our code between libpng's calls may throw (std::bad_alloc); libpng's
    // own structures go first, then the exception goes on.
    bool decoded = false;
    std::exception_ptr failure;
    try {
        decoded = runDecoder(d);
    } catch (...) {
        failure = std::current_exception();
    }
    if (d.png)
        png_destroy_read_struct(&d.png, &d.info, nullptr);
    if (failure)
        std::rethrow_exception(failure);
    if (!d.refusal.empty())
        return Failure{d.refusal};
    if (!decoded)
        return Failure{"is damaged: " + std::string(d.message)};
    SourcePicture picture(d.resampler->finish(), d.size);
    picture.readFor = d.target;
    return picture;
}

} // namespace

Result<SourcePicture> DecodePng(std::span<const std::uint8_t> bytes, const ReadTarget& target)
{
    Decoding d;
    d.target = target;
    d.bytes = bytes;
    return decode(d);
}

Result<SourcePicture> DecodePngFile(int fd, const ReadTarget& target)
{
    Decoding d;
    d.target = target;
    d.fd = fd;
    d.buffer.resize(64 * 1024);
    return decode(d);
}

} // namespace monoslate
