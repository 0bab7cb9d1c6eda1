#include "png_raw.h"

#include "picture_limits.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>
#include <unistd.h>

namespace monoslate {

namespace {

// The ancillary chunks libpng knows and Monoslate does not use: treated as
// unknown, which with PNG_HANDLE_CHUNK_NEVER skips them through a small
// buffer, whatever length they claim. Kept: PLTE and tRNS, which give the
// colours; bKGD, gAMA and the colour profiles are not applied, as Qt's own
// reader does not apply them either.
constexpr png_byte kSkippedChunks[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0"
                                      "sCAL\0sPLT\0sRGB\0sTER\0tEXt\0tIME\0zTXt";
constexpr int kSkippedChunkCount = 18;

// No chunk that is kept needs more than a palette's 768 bytes.
constexpr png_alloc_size_t kMaxChunkBytes = 64 * 1024;

// Everything the decoding needs, kept outside the function that calls
// setjmp, so that no object of that function changes between setjmp and a
// jump back.
struct Decoding {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::jmp_buf jump{};
    char message[200] = {};
    // The input: bytes in memory, or a file read through `buffer`.
    QByteArrayView bytes;
    int fd = -1;
    std::vector<png_byte> buffer;
    qsizetype bufferAt = 0;
    qsizetype bufferEnd = 0;
    std::vector<png_byte> wide; // sixteen-bit rows before rounding
    DecodedPng out;
    QString refusal;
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

void onWarning(png_structp, png_const_charp) {}

[[noreturn]] void endsEarly(png_structp png)
{
    png_error(png, "the file ends early");
}

void readBytes(png_structp png, png_bytep out, png_size_t length)
{
    Decoding& d = *static_cast<Decoding*>(png_get_io_ptr(png));
    if (d.fd < 0) {
        if (static_cast<png_size_t>(d.bytes.size()) < length)
            endsEarly(png);
        std::memcpy(out, d.bytes.data(), length);
        d.bytes = d.bytes.sliced(static_cast<qsizetype>(length));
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
            d.bufferEnd = n;
        }
        const png_size_t take = std::min<png_size_t>(length, static_cast<png_size_t>(d.bufferEnd - d.bufferAt));
        std::memcpy(out, d.buffer.data() + d.bufferAt, take);
        d.bufferAt += static_cast<qsizetype>(take);
        out += take;
        length -= take;
    }
}

// Sixteen-bit samples are rounded and premultiplied as Qt's reader did, so
// that pictures read here keep the bytes they had.
inline std::uint32_t sample16(const png_byte* bigEndian)
{
    return (std::uint32_t(bigEndian[0]) << 8) | bigEndian[1];
}

inline std::uint32_t to8(std::uint32_t x)
{
    return (x * 255 + 32767) / 65535;
}

inline std::uint32_t premultiplied16(std::uint32_t c, std::uint32_t a)
{
    const std::uint32_t t = c * a;
    return (t + (t >> 16) + 0x8000) >> 16;
}

// Qt's premultiplication of one 0xAARRGGBB pixel.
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

// Sixteen-bit BGRA rows (B, G, R, A samples, each big-endian) to pixels,
// premultiplied at sixteen bits when the picture has transparency.
void roundWideRow(const png_byte* in, std::uint32_t* out, int width, bool alpha)
{
    for (int x = 0; x < width; ++x, in += 8) {
        const std::uint32_t a = sample16(in + 6);
        auto c = [&](int at) { return to8(alpha ? premultiplied16(sample16(in + at), a) : sample16(in + at)); };
        out[x] = (to8(a) << 24) | (c(4) << 16) | (c(2) << 8) | c(0);
    }
}

QString tooLarge(QSize s)
{
    return QStringLiteral("is too large (%1 × %2 pixels)").arg(s.width()).arg(s.height());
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

    const QSize size(static_cast<int>(png_get_image_width(d.png, d.info)),
                     static_cast<int>(png_get_image_height(d.png, d.info)));
    if (ExceedsPictureCeiling(size)) {
        d.refusal = tooLarge(size);
        return false;
    }
    const bool wide = png_get_bit_depth(d.png, d.info) == 16;
    const bool interlaced = png_get_interlace_type(d.png, d.info) != PNG_INTERLACE_NONE;
    // An interlaced sixteen-bit picture is gathered at full depth before it
    // is rounded: twelve bytes a pixel in all.
    const qint64 bytesPerPixel = wide && interlaced ? 12 : 4;
    if (static_cast<qint64>(size.width()) * size.height() * bytesPerPixel > kMaxPngDecodeBytes) {
        d.refusal = QStringLiteral("is too large to decode (%1 × %2 pixels at %3 bytes a pixel)")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(bytesPerPixel);
        return false;
    }

    png_set_expand(d.png); // palettes, low-depth grey and tRNS to full samples
    png_set_gray_to_rgb(d.png);
    png_set_bgr(d.png);
    const int colourType = png_get_color_type(d.png, d.info);
    d.out.alpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(d.png, d.info, PNG_INFO_tRNS);
    if (!d.out.alpha)
        png_set_filler(d.png, wide ? 0xFFFF : 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);

    d.out.size = size;
    const std::size_t stride = 4 * static_cast<std::size_t>(size.width());
    const auto rows = static_cast<std::size_t>(size.height());
    d.out.pixels.reset(static_cast<unsigned char*>(std::malloc(std::max<std::size_t>(1, stride * rows))));
    if (!d.out.pixels)
        png_error(d.png, "out of memory");
    auto pixelRow = [&](std::size_t y) { return reinterpret_cast<std::uint32_t*>(d.out.pixels.get() + stride * y); };
    if (!wide) {
        for (int pass = 0; pass < passes; ++pass)
            for (std::size_t y = 0; y < rows; ++y)
                png_read_row(d.png, reinterpret_cast<png_bytep>(pixelRow(y)), nullptr);
    } else if (!interlaced) {
        d.wide.resize(2 * stride);
        for (std::size_t y = 0; y < rows; ++y) {
            png_read_row(d.png, d.wide.data(), nullptr);
            roundWideRow(d.wide.data(), pixelRow(y), size.width(), d.out.alpha);
        }
    } else {
        d.wide.resize(2 * stride * rows);
        for (int pass = 0; pass < passes; ++pass)
            for (std::size_t y = 0; y < rows; ++y)
                png_read_row(d.png, d.wide.data() + 2 * stride * y, nullptr);
        for (std::size_t y = 0; y < rows; ++y)
            roundWideRow(d.wide.data() + 2 * stride * y, pixelRow(y), size.width(), d.out.alpha);
    }
    // The pixels are whole; what follows the image data is not read.
    if (d.out.alpha && !wide) {
        for (std::size_t y = 0; y < rows; ++y)
            std::transform(pixelRow(y), pixelRow(y) + size.width(), pixelRow(y), premultiplied);
    }
    return true;
}

DecodedPng decode(Decoding& d)
{
    const bool decoded = runDecoder(d);
    if (d.png)
        png_destroy_read_struct(&d.png, &d.info, nullptr);
    if (!d.refusal.isEmpty() || !decoded) {
        DecodedPng refused;
        refused.error = !d.refusal.isEmpty() ? d.refusal : QStringLiteral("is damaged: %1").arg(QString::fromLatin1(d.message));
        return refused;
    }
    return std::move(d.out);
}

} // namespace

DecodedPng DecodePngPixels(QByteArrayView bytes)
{
    Decoding d;
    d.bytes = bytes;
    return decode(d);
}

DecodedPng DecodePngPixelsFromFile(int fd)
{
    Decoding d;
    d.fd = fd;
    d.buffer.resize(64 * 1024);
    return decode(d);
}

} // namespace monoslate
