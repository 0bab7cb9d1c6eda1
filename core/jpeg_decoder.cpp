#include "jpeg_decoder.h"

#include "exif_orientation.h"

#include <QImage>
#include <QtEndian>

#include <cerrno>
#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>
#include <unistd.h>

namespace monoslate {

namespace {

// A progressive file can hold any number of scans, and each one costs a pass
// over the whole picture; real photos have about ten.
constexpr int kMaxScans = 256;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool corrupt = false;
    char message[JMSG_LENGTH_MAX] = {};
};

ErrorManager& errors(j_common_ptr cinfo)
{
    return *reinterpret_cast<ErrorManager*>(cinfo->err);
}

[[noreturn]] void onError(j_common_ptr cinfo)
{
    ErrorManager& e = errors(cinfo);
    (*cinfo->err->format_message)(cinfo, e.message);
    std::longjmp(e.jump, 1);
}

// libjpeg reports damaged data as warnings and goes on with made-up grey;
// those warnings make the picture count as corrupt.
void onMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
        if (!errors(cinfo).corrupt) {
            errors(cinfo).corrupt = true;
            (*cinfo->err->format_message)(cinfo, errors(cinfo).message);
        }
        break;
    default:
        break;
    }
}

void onProgress(j_common_ptr cinfo)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) {
        std::snprintf(errors(cinfo).message, JMSG_LENGTH_MAX, "more than %d scans", kMaxScans);
        std::longjmp(errors(cinfo).jump, 1);
    }
}

int orientationOf(j_decompress_ptr cinfo)
{
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1)
            continue;
        const int o = ExifOrientation(QByteArrayView(m->data, m->data_length));
        if (o != 1)
            return o;
    }
    return 1;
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

void cmykToRgb(QImage& image)
{
    // Adobe's CMYK JPEGs store the inks inverted; this is the usual reading.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* in = reinterpret_cast<const uchar*>(line);
        for (int x = 0; x < image.width(); ++x) {
            const uchar* p = in + 4 * x;
            const int k = p[3];
            line[x] = qRgb(p[0] * k / 255, p[1] * k / 255, p[2] * k / 255);
        }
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

PictureReadResult decode(const Input& input);

} // namespace

PictureReadResult DecodeJpeg(QByteArrayView bytes)
{
    return decode(Input{-1, bytes});
}

PictureReadResult DecodeJpegFile(int fd)
{
    return decode(Input{fd, {}});
}

namespace {

PictureReadResult decode(const Input& input)
{
    PictureReadResult result;
    jpeg_decompress_struct cinfo{};
    ErrorManager err;
    jpeg_progress_mgr progress{};
    // Declared before the jump target, so a jump back skips no destructor.
    QImage image;
    int orientation = 1;
    bool cmyk = false;

    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    err.base.emit_message = onMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        result.error = QStringLiteral("is damaged: %1").arg(QString::fromLatin1(err.message));
        return result;
    }
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = onProgress;
    cinfo.progress = &progress;
    // Allocated from libjpeg's pool, so it goes with the decompressor.
    if (input.fd >= 0) {
        auto* src = static_cast<FileSource*>(
            (*cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_PERMANENT, sizeof(FileSource)));
        src->fd = input.fd;
        src->base.init_source = initSource;
        src->base.fill_input_buffer = fillInputBuffer;
        src->base.skip_input_data = skipInputData;
        src->base.resync_to_restart = jpeg_resync_to_restart;
        src->base.term_source = termSource;
        src->base.bytes_in_buffer = 0;
        src->base.next_input_byte = nullptr;
        cinfo.src = &src->base;
    } else {
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(input.bytes.data()),
                     static_cast<unsigned long>(input.bytes.size()));
    }
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);

    const QSize stored(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height));
    if (static_cast<qint64>(stored.width()) * stored.height() > kMaxPicturePixels
        || stored.width() > kMaxPictureSide || stored.height() > kMaxPictureSide) {
        jpeg_destroy_decompress(&cinfo);
        result.error = QStringLiteral("is too large (%1 × %2 pixels)").arg(stored.width()).arg(stored.height());
        return result;
    }
    orientation = orientationOf(&cinfo);
    const QSize upright = SwapsAxes(orientation) ? stored.transposed() : stored;
    const QSize neededUpright = LargestPlacement(upright);
    chooseScale(&cinfo, SwapsAxes(orientation) ? neededUpright.transposed() : neededUpright);

    cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (cmyk)
        cinfo.out_color_space = JCS_CMYK;
    else
        cinfo.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&cinfo);

    image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                   QImage::Format_RGB32);
    if (image.isNull())
        ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (err.corrupt)
            break;
    }
    if (!err.corrupt)
        jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);

    if (err.corrupt) {
        result.error = QStringLiteral("is damaged: %1").arg(QString::fromLatin1(err.message));
        return result;
    }
    if (cmyk)
        cmykToRgb(image);
    result.picture = SourcePicture(ApplyOrientation(image, orientation), upright);
    return result;
}

} // namespace

} // namespace monoslate
