#include "read/jpeg_decoder.h"

#include "read/exif_orientation.h"
#include "read/picture_limits.h"
#include "read/resample.h"
#include "values/placement.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <exception>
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

// Bytes between segments, or after the data of a scan, that libjpeg skips
// while looking for the next marker. Encoders and cameras leave none, or a
// byte or two of padding; a frame header that lies about the picture's size
// leaves thousands of bytes of picture data unread.
constexpr int kMaxSkippedBytes = 16;

// Everything the decoding needs, kept outside the function that calls
// setjmp, so that no object of that function changes between setjmp and a
// jump back.
struct Decoding {
    ReadTarget target; // what the picture is reduced for
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    bool corrupt = false;
    bool unsupported = false; // a valid picture of a kind Monoslate does not decode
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
    std::exception_ptr failure; // what our code threw inside libjpeg, thrown again after it
};

Decoding& decodingOf(j_common_ptr cinfo)
{
    return *static_cast<Decoding*>(cinfo->client_data);
}

// What libjpeg's error names when the picture is valid but of a kind that
// Monoslate does not decode, or nothing.
const char* unsupportedKind(j_common_ptr cinfo)
{
    const int parameter = cinfo->err->msg_parm.i[0];
    switch (cinfo->err->msg_code) {
    case JERR_SOF_UNSUPPORTED: // the marker of the frame's coding process
        if (parameter == 0xC3 || parameter == 0xCB)
            return "lossless JPEG";
        if ((parameter >= 0xC5 && parameter <= 0xC7) || (parameter >= 0xCD && parameter <= 0xCF))
            return "hierarchical JPEG";
        return nullptr;
    case JERR_BAD_PRECISION: return parameter == 12 ? "12-bit JPEG" : nullptr;
    default: return nullptr;
    }
}

[[noreturn]] void onError(j_common_ptr cinfo)
{
    Decoding& d = decodingOf(cinfo);
    if (d.corrupt) {
        // The damage already reported is the cause.
    } else if (cinfo->err->msg_code == JERR_NO_BACKING_STORE) {
        d.unsupported = true;
        std::snprintf(d.message, JMSG_LENGTH_MAX, "needs more than %ld MiB to decode", kMaxDecoderMemory >> 20);
    } else if (const char* kind = unsupportedKind(cinfo)) {
        d.unsupported = true;
        std::snprintf(d.message, JMSG_LENGTH_MAX, "%s", kind);
    } else {
        (*cinfo->err->format_message)(cinfo, d.message);
    }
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
    case JWRN_EXTRANEOUS_DATA: // bytes skipped before a marker: a few are padding
        if (cinfo->err->msg_parm.i[0] <= kMaxSkippedBytes)
            return;
        break;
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
        decodingOf(cinfo).unsupported = true;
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

void keepExif(j_decompress_ptr cinfo, Decoding& d, long length)
{
    d.exif.resize(static_cast<std::size_t>(length));
    for (std::uint8_t& b : d.exif)
        b = static_cast<std::uint8_t>(nextByte(cinfo));
    // Another kind of APP1 (XMP, say) may come before the Exif block.
    d.exifSeen = IsExif(d.exif);
    if (!d.exifSeen)
        d.exif.clear();
}

// Keeps the first Exif block (for the orientation) and skips every other
// APP1 segment, however many a file holds. Called by libjpeg: an exception
// must not unwind through its C frames, so it is kept, libjpeg is left by
// its error path, and the exception is thrown again once libjpeg is done
// with.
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
    try {
        keepExif(cinfo, d, length);
        return TRUE;
    } catch (...) {
        d.failure = std::current_exception();
    }
    std::longjmp(d.jump, 1);
}

// The smallest of libjpeg's scales n/8 whose output, ⌈stored × n / 8⌉ on
// each axis, covers `needed`.
int eighthsCovering(Size stored, Size needed)
{
    const auto scaled = [](int length, int n) { return (std::int64_t(length) * n + 7) / 8; };
    for (int n = 1; n < 8; ++n) {
        if (scaled(stored.width, n) >= needed.width && scaled(stored.height, n) >= needed.height)
            return n;
    }
    return 8;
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

// libjpeg-turbo decodes Huffman data on a fast path while its buffer holds
// at least 512 bytes for each block of an MCU, and that path takes a code
// that is no code for a zero, where the careful path warns of it. So one
// damaged JPEG would be refused from a file, whose buffer runs short near
// each read, and converted from memory, held in one buffer. The decoder is
// handed at most this many bytes at a time, which keeps it on the careful
// path wherever damage lies, from memory and from files alike.
constexpr std::size_t kHandedBytes = 256;

// The bytes of a picture in memory, or of a file read through a buffer,
// handed to libjpeg a few at a time. At the end it supplies an end-of-image
// marker and warns, as libjpeg's own sources do.
struct Source {
    jpeg_source_mgr base;
    const JOCTET* next; // the bytes not yet handed over
    std::size_t left;
    int fd; // the file, or -1 for bytes in memory
    JOCTET buffer[64 * 1024];
    JOCTET end[2];
};

void initSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<Source*>(cinfo->src);
    if (src->left == 0 && src->fd >= 0) {
        ssize_t n;
        do {
            n = ::read(src->fd, src->buffer, sizeof src->buffer);
        } while (n < 0 && errno == EINTR);
        src->next = src->buffer;
        src->left = n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    if (src->left == 0) {
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->end[0] = 0xFF;
        src->end[1] = JPEG_EOI;
        src->base.next_input_byte = src->end;
        src->base.bytes_in_buffer = 2;
        return TRUE;
    }
    const std::size_t handed = std::min(src->left, kHandedBytes);
    src->base.next_input_byte = src->next;
    src->base.bytes_in_buffer = handed;
    src->next += handed;
    src->left -= handed;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    auto* src = reinterpret_cast<Source*>(cinfo->src);
    auto skip = static_cast<std::size_t>(count);
    while (skip > src->base.bytes_in_buffer) {
        skip -= src->base.bytes_in_buffer;
        src->base.bytes_in_buffer = 0;
        // Past what is held, without handing it over piece by piece.
        const std::size_t passed = std::min(skip, src->left);
        src->next += passed;
        src->left -= passed;
        skip -= passed;
        fillInputBuffer(cinfo);
    }
    src->base.next_input_byte += skip;
    src->base.bytes_in_buffer -= skip;
}

void termSource(j_decompress_ptr) {}

// Either a file descriptor or bytes in memory.
struct Input {
    int fd = -1;
    std::span<const std::uint8_t> bytes;
};

void useSource(j_decompress_ptr cinfo, const Input& input)
{
    // Allocated from libjpeg's pool, so it goes with the decompressor.
    auto* src = static_cast<Source*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(Source)));
    src->fd = input.fd;
    src->next = input.bytes.data();
    src->left = input.bytes.size();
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
    useSource(&d.cinfo, input);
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
    const Size upright = LargestPlacement(d.upright, d.target.panel, d.target.turn);
    const Size needed = SwapsAxes(d.orientation) ? upright.transposed() : upright;
    d.cinfo.scale_num = static_cast<unsigned>(eighthsCovering(stored, needed));
    d.cinfo.scale_denom = 8;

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

Result<SourcePicture> decode(const Input& input, const ReadTarget& target)
{
    static_assert(std::endian::native == std::endian::little, "libjpeg's BGRA is read as 0xAARRGGBB");
    Decoding d;
    d.target = target;
    d.cinfo.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = onError;
    d.errors.emit_message = onMessage;
    d.cinfo.client_data = &d;
    bool decoded = false;
    try {
        decoded = runDecoder(input, d);
    } catch (...) { // from our own code between libjpeg's calls
        d.failure = std::current_exception();
    }
    jpeg_destroy_decompress(&d.cinfo);
    if (d.failure)
        std::rethrow_exception(d.failure);
    if (!d.refusal.empty())
        return Failure{d.refusal};
    if (!decoded)
        return Failure{(d.unsupported ? "is not supported: " : "is damaged: ") + std::string(d.message)};
    SourcePicture picture(Upright(d.resampler->finish(), d.orientation), d.upright);
    picture.readFor = d.target;
    return picture;
}

} // namespace

Result<SourcePicture> DecodeJpeg(std::span<const std::uint8_t> bytes, const ReadTarget& target)
{
    return decode(Input{-1, bytes}, target);
}

Result<SourcePicture> DecodeJpegFile(int fd, const ReadTarget& target)
{
    return decode(Input{fd, {}}, target);
}

int JpegDecodeEighths(Size upright, const ReadTarget& target)
{
    return eighthsCovering(upright, LargestPlacement(upright, target.panel, target.turn));
}

} // namespace monoslate
