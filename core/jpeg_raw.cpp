#include "jpeg_raw.h"

#include "exif_orientation.h"
#include "picture_limits.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jerror.h>
#include <jpeglib.h>
#include <unistd.h>

namespace monoslate {

namespace {

// A progressive file can hold any number of scans, and each one costs a pass
// over the whole picture; real photos have about ten.
constexpr int kMaxScans = 256;

// What libjpeg may hold for one picture beyond the output (a progressive
// picture keeps every coefficient of the full-size picture: 144 MB for a
// 48-megapixel photo).
constexpr long kMaxDecoderMemory = 192L << 20;

// Everything the decoding needs, kept outside the function that calls
// setjmp, so that no object of that function changes between setjmp and a
// jump back.
struct Decoding {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    bool corrupt = false;
    char message[JMSG_LENGTH_MAX] = {};
    QByteArray exif;
    bool exifSeen = false;
    DecodedJpeg out;
    QString refusal;
};

Decoding& decodingOf(j_common_ptr cinfo)
{
    return *static_cast<Decoding*>(cinfo->client_data);
}

[[noreturn]] void onError(j_common_ptr cinfo)
{
    Decoding& d = decodingOf(cinfo);
    if (cinfo->err->msg_code == JERR_NO_BACKING_STORE)
        std::snprintf(d.message, JMSG_LENGTH_MAX, "needs more than %ld MiB to decode", kMaxDecoderMemory >> 20);
    else
        (*cinfo->err->format_message)(cinfo, d.message);
    std::longjmp(d.jump, 1);
}

// libjpeg reports damaged data as warnings and goes on with made-up grey.
// Any warning but a few harmless ones makes the picture count as corrupt.
void onMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    switch (cinfo->err->msg_code) {
    case JWRN_ADOBE_XFORM:      // an unknown colour transform code; the data is whole
    case JWRN_EXTRANEOUS_DATA:  // bytes between segments, after the data was read
    case JWRN_JFIF_MAJOR:       // a newer JFIF revision number
    case JWRN_BOGUS_ICC:        // an unusable colour profile, which is ignored
        return;
    default:
        break;
    }
    Decoding& d = decodingOf(cinfo);
    if (!d.corrupt) {
        d.corrupt = true;
        (*cinfo->err->format_message)(cinfo, d.message);
    }
}

void onProgress(j_common_ptr cinfo)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) {
        std::snprintf(decodingOf(cinfo).message, JMSG_LENGTH_MAX, "more than %d scans", kMaxScans);
        std::longjmp(decodingOf(cinfo).jump, 1);
    }
}

int nextByte(j_decompress_ptr cinfo)
{
    jpeg_source_mgr* src = cinfo->src;
    if (src->bytes_in_buffer == 0)
        (*src->fill_input_buffer)(cinfo); // our sources never suspend
    --src->bytes_in_buffer;
    return *src->next_input_byte++;
}

// Keeps the first Exif block (for the orientation) and skips every other
// APP1 segment, however many a file holds.
boolean readApp1(j_decompress_ptr cinfo)
{
    Decoding& d = decodingOf(reinterpret_cast<j_common_ptr>(cinfo));
    // Two statements: the high byte comes first in the file.
    const long high = nextByte(cinfo);
    const long length = ((high << 8) | nextByte(cinfo)) - 2;
    if (length <= 0)
        return TRUE;
    if (d.exifSeen) {
        (*cinfo->src->skip_input_data)(cinfo, length);
        return TRUE;
    }
    d.exifSeen = true;
    d.exif.resize(static_cast<qsizetype>(length));
    for (qsizetype i = 0; i < d.exif.size(); ++i)
        d.exif[i] = static_cast<char>(nextByte(cinfo));
    if (!d.exif.startsWith(QByteArrayView("Exif\0\0", 6))) {
        d.exif.clear();
        d.exifSeen = false;
    }
    return TRUE;
}

// Chooses the smallest of libjpeg's scales n/8 whose output covers `needed`.
void chooseScale(j_decompress_ptr cinfo, QSize needed)
{
    for (unsigned n = 1; n <= 8; ++n) {
        cinfo->scale_num = n;
        cinfo->scale_denom = 8;
        jpeg_calc_output_dimensions(cinfo);
        if (static_cast<int>(cinfo->output_width) >= needed.width()
            && static_cast<int>(cinfo->output_height) >= needed.height())
            return;
    }
}

void cmykToRgb(DecodedJpeg& picture)
{
    // Adobe's CMYK JPEGs store the inks inverted; this is the usual reading.
    // In place: each pixel's four bytes become 0xFFRRGGBB.
    const qsizetype pixels = static_cast<qsizetype>(picture.size.width()) * picture.size.height();
    auto* p = reinterpret_cast<std::uint32_t*>(picture.pixels.get());
    const auto* bytes = picture.pixels.get();
    for (qsizetype i = 0; i < pixels; ++i) {
        const unsigned char* in = bytes + 4 * i;
        const std::uint32_t k = in[3];
        p[i] = 0xFF000000u | ((in[0] * k / 255) << 16) | ((in[1] * k / 255) << 8) | (in[2] * k / 255);
    }
}

// A source that reads a file through a small buffer. At the file's end it
// supplies an end-of-image marker and warns, as libjpeg's own file source
// does, which marks the picture corrupt.
struct FileSource {
    jpeg_source_mgr base;
    int fd;
    JOCTET buffer[64 * 1024];
};

void initSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<FileSource*>(cinfo->src);
    ssize_t n;
    do {
        n = ::read(src->fd, src->buffer, sizeof src->buffer);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->base.next_input_byte = src->buffer;
    src->base.bytes_in_buffer = static_cast<size_t>(n);
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    auto* src = reinterpret_cast<FileSource*>(cinfo->src);
    while (count > static_cast<long>(src->base.bytes_in_buffer)) {
        count -= static_cast<long>(src->base.bytes_in_buffer);
        fillInputBuffer(cinfo);
    }
    src->base.next_input_byte += count;
    src->base.bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr) {}

// Either a file descriptor or bytes in memory.
struct Input {
    int fd = -1;
    QByteArrayView bytes;
};

void useFileSource(j_decompress_ptr cinfo, int fd)
{
    // Allocated from libjpeg's pool, so it goes with the decompressor.
    auto* src = static_cast<FileSource*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(FileSource)));
    src->fd = fd;
    src->base.init_source = initSource;
    src->base.fill_input_buffer = fillInputBuffer;
    src->base.skip_input_data = skipInputData;
    src->base.resync_to_restart = jpeg_resync_to_restart;
    src->base.term_source = termSource;
    src->base.bytes_in_buffer = 0;
    src->base.next_input_byte = nullptr;
    cinfo->src = &src->base;
}

// Runs libjpeg. Returns false when it stopped on an error (d.message says
// why) or refused the picture (d.refusal). Holds no objects of its own:
// whatever changes lives in `d`.
bool runDecoder(const Input& input, Decoding& d)
{
    if (setjmp(d.jump))
        return false;
    jpeg_create_decompress(&d.cinfo);
    d.cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    d.progress.progress_monitor = onProgress;
    d.cinfo.progress = &d.progress;
    if (input.fd >= 0)
        useFileSource(&d.cinfo, input.fd);
    else
        jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char*>(input.bytes.data()),
                     static_cast<unsigned long>(input.bytes.size()));
    jpeg_set_marker_processor(&d.cinfo, JPEG_APP0 + 1, readApp1);
    jpeg_read_header(&d.cinfo, TRUE);

    const QSize stored(static_cast<int>(d.cinfo.image_width), static_cast<int>(d.cinfo.image_height));
    if (static_cast<qint64>(stored.width()) * stored.height() > kMaxPicturePixels
        || stored.width() > kMaxPictureSide || stored.height() > kMaxPictureSide) {
        d.refusal = QStringLiteral("is too large (%1 × %2 pixels)").arg(stored.width()).arg(stored.height());
        return false;
    }
    d.out.orientation = ExifOrientation(d.exif);
    d.out.upright = SwapsAxes(d.out.orientation) ? stored.transposed() : stored;
    const QSize needed = LargestPlacement(d.out.upright);
    chooseScale(&d.cinfo, SwapsAxes(d.out.orientation) ? needed.transposed() : needed);

    const bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    if (cmyk)
        d.cinfo.out_color_space = JCS_CMYK;
    else
        d.cinfo.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&d.cinfo);

    d.out.size = QSize(static_cast<int>(d.cinfo.output_width), static_cast<int>(d.cinfo.output_height));
    const std::size_t stride = 4 * static_cast<std::size_t>(d.out.size.width());
    d.out.pixels.reset(static_cast<unsigned char*>(std::malloc(stride * static_cast<std::size_t>(d.out.size.height()))));
    if (!d.out.pixels)
        ERREXIT(&d.cinfo, JERR_OUT_OF_MEMORY);
    while (d.cinfo.output_scanline < d.cinfo.output_height && !d.corrupt) {
        JSAMPROW row = d.out.pixels.get() + stride * d.cinfo.output_scanline;
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    if (!d.corrupt)
        jpeg_finish_decompress(&d.cinfo);
    if (cmyk && !d.corrupt)
        cmykToRgb(d.out);
    return !d.corrupt;
}

DecodedJpeg decode(const Input& input)
{
    Decoding d;
    d.cinfo.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = onError;
    d.errors.emit_message = onMessage;
    d.cinfo.client_data = &d;
    const bool decoded = runDecoder(input, d);
    jpeg_destroy_decompress(&d.cinfo);
    if (!d.refusal.isEmpty() || !decoded) {
        DecodedJpeg refused;
        refused.error = !d.refusal.isEmpty() ? d.refusal : QStringLiteral("is damaged: %1").arg(QString::fromLatin1(d.message));
        return refused;
    }
    return std::move(d.out);
}

} // namespace

DecodedJpeg DecodeJpegPixels(QByteArrayView bytes)
{
    return decode(Input{-1, bytes});
}

DecodedJpeg DecodeJpegPixelsFromFile(int fd)
{
    return decode(Input{fd, {}});
}

} // namespace monoslate
