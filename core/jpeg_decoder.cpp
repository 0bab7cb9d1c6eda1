#include "jpeg_decoder.h"

#include "exif_orientation.h"
#include "picture_limits.h"
#include "placement.h"
#include "resample.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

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
    bool headerRead = false; // jpeg_read_header has returned
    char message[JMSG_LENGTH_MAX] = {};
    std::vector<std::uint8_t> exif;
    bool exifSeen = false;
    std::vector<std::uint32_t> pixels; // one decoded row
    std::vector<std::uint8_t> inks; // one decoded row of a CMYK picture
    std::unique_ptr<RowResampler> resampler; // the rows, reduced as they come
    Orientation orientation = Orientation::Upright;
    Size upright;
    std::string refusal;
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
    else if (!d.corrupt) // else the damage already reported is the cause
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
    case JWRN_ADOBE_XFORM: // an unknown colour transform code; the data is whole
    case JWRN_EXTRANEOUS_DATA: // bytes between segments, after the data was read
    case JWRN_JFIF_MAJOR: // a newer JFIF revision number
    case JWRN_BOGUS_ICC: // an unusable colour profile, which is ignored
        return;
    case JWRN_JPEG_EOF: {
        // The file ends before its end marker. In a single Huffman-coded
        // scan, data that runs short is reported as a premature end of the
        // data segment, so this alone means only the marker is missing. With
        // several scans, missing scans cannot be told from a missing marker;
        // arithmetic decoding fills short data in without a word; and a file
        // that ends inside its header is cut, whatever follows.
        auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (decodingOf(cinfo).headerRead && !decompress->arith_code && !jpeg_has_multiple_scans(decompress))
            return;
        break;
    }
    default: break;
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
    d.exif.resize(static_cast<std::size_t>(length));
    for (std::uint8_t& b : d.exif)
        b = static_cast<std::uint8_t>(nextByte(cinfo));
    // Another kind of APP1 (XMP, say) may come before the Exif block.
    d.exifSeen = IsExif(d.exif);
    if (!d.exifSeen)
        d.exif.clear();
    return TRUE;
}

// Chooses the smallest of libjpeg's scales n/8 whose output covers `needed`.
void chooseScale(j_decompress_ptr cinfo, Size needed)
{
    for (unsigned n = 1; n <= 8; ++n) {
        cinfo->scale_num = n;
        cinfo->scale_denom = 8;
        jpeg_calc_output_dimensions(cinfo);
        if (static_cast<int>(cinfo->output_width) >= needed.width
            && static_cast<int>(cinfo->output_height) >= needed.height)
            return;
    }
}

// A decoded CMYK row as pixels: Adobe's CMYK JPEGs store the inks
// inverted, and this is the usual reading of them.
void inksToPixels(const std::vector<std::uint8_t>& inks, std::vector<std::uint32_t>& pixels)
{
    const std::uint8_t* in = inks.data();
    for (std::uint32_t& p : pixels) {
        const std::uint32_t k = in[3];
        p = 0xFF000000u | ((in[0] * k / 255) << 16) | ((in[1] * k / 255) << 8) | (in[2] * k / 255);
        in += 4;
    }
}

// A source that reads a file through a small buffer. At the file's end it
// supplies an end-of-image marker and warns, as libjpeg's own file source
// does.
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
    std::span<const std::uint8_t> bytes;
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
        jpeg_mem_src(&d.cinfo, input.bytes.data(), static_cast<unsigned long>(input.bytes.size()));
    jpeg_set_marker_processor(&d.cinfo, JPEG_APP0 + 1, readApp1);
    jpeg_read_header(&d.cinfo, TRUE);
    d.headerRead = true;

    const Size stored{static_cast<int>(d.cinfo.image_width), static_cast<int>(d.cinfo.image_height)};
    if (ExceedsPictureCeiling(stored)) {
        d.refusal = TooLargeRefusal(stored);
        return false;
    }
    d.orientation = ExifOrientation(d.exif);
    d.upright = SwapsAxes(d.orientation) ? stored.transposed() : stored;
    const Size upright = LargestPlacement(d.upright);
    const Size needed = SwapsAxes(d.orientation) ? upright.transposed() : upright;
    chooseScale(&d.cinfo, needed);

    const bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    d.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&d.cinfo);

    const Size decoded{static_cast<int>(d.cinfo.output_width), static_cast<int>(d.cinfo.output_height)};
    d.pixels.resize(static_cast<std::size_t>(decoded.width));
    if (cmyk)
        d.inks.resize(4 * d.pixels.size());
    d.resampler = std::make_unique<RowResampler>(decoded, needed);
    while (d.cinfo.output_scanline < d.cinfo.output_height && !d.corrupt) {
        // BGRA is 0xAARRGGBB read as 32-bit words on a little-endian machine.
        JSAMPROW row = cmyk ? d.inks.data() : reinterpret_cast<JSAMPROW>(d.pixels.data());
        jpeg_read_scanlines(&d.cinfo, &row, 1);
        if (cmyk)
            inksToPixels(d.inks, d.pixels);
        d.resampler->push(d.pixels.data());
    }
    if (!d.corrupt)
        jpeg_finish_decompress(&d.cinfo);
    return !d.corrupt;
}

PictureReadResult decode(const Input& input)
{
    static_assert(std::endian::native == std::endian::little, "libjpeg's BGRA is read as 0xAARRGGBB");
    Decoding d;
    d.cinfo.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = onError;
    d.errors.emit_message = onMessage;
    d.cinfo.client_data = &d;
    const bool decoded = runDecoder(input, d);
    jpeg_destroy_decompress(&d.cinfo);
    if (!d.refusal.empty())
        return {std::nullopt, d.refusal};
    if (!decoded)
        return {std::nullopt, "is damaged: " + std::string(d.message)};
    return {SourcePicture(Upright(d.resampler->finish(), d.orientation), d.upright), {}};
}

} // namespace

PictureReadResult DecodeJpeg(std::span<const std::uint8_t> bytes)
{
    return decode(Input{-1, bytes});
}

PictureReadResult DecodeJpegFile(int fd)
{
    return decode(Input{fd, {}});
}

} // namespace monoslate
