/*
 * Builds picture files that strain a decoder, PNGs chunk by chunk and JPEGs through libjpeg. For a
 * PNG, scanlines() puts the samples in file order with filter bytes, zlib() compresses them,
 * chunk() adds length and checksum, and the public functions join the chunks behind the signature.
 * Cases() pairs such contents with a file name and the expected outcome, and Materialise() puts
 * one case on disk. Checksums are kept correct even in the damaged PNGs built from chunks, so that
 * a decoder meets the intended defect and not a checksum error.
 */
#include "hostile_pictures.h"

#include "test_pictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace hostile {

namespace {

// The CRC-32 that PNG uses, with a table built on the first call. The register starts with all
// bits set and is inverted at the end, so empty input gives 0.
quint32 crc32(const QByteArray& data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            // Eight steps for the eight bits of n, lowest bit first, which is why the register
            // shifts right.
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char byte : data)
        c = table[(c ^ static_cast<quint8>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// PNG stores its numbers with the high byte first: 133 becomes 00 00 00 85.
QByteArray be32(quint32 v)
{
    QByteArray b(4, 0);
    qToBigEndian(v, b.data());
    return b;
}

QByteArray chunk(const char* type, const QByteArray& data)
{
    // The checksum covers type and data but not the length, so those two are joined before it is
    // taken. The type must have four characters.
    const QByteArray body = QByteArray(type, 4) + data;
    return be32(static_cast<quint32>(data.size())) + body + be32(crc32(body));
}

// A chunk whose length field claims far more than the data that follows.
QByteArray lyingChunk(const char* type, quint32 claimed, const QByteArray& data)
{
    // The checksum is right for the bytes that are present; the length field alone is false.
    const QByteArray body = QByteArray(type, 4) + data;
    return be32(claimed) + body + be32(crc32(body));
}

QByteArray ihdr(QSize size, int bitDepth, int colourType, bool interlaced)
{
    // Thirteen bytes: width and height take four each, then come depth, colour type, compression
    // method, filter method and interlacing. PNG defines 0 as the one value for both methods.
    return be32(static_cast<quint32>(size.width())) + be32(static_cast<quint32>(size.height())) + char(bitDepth)
        + char(colourType) + char(0) + char(0) + char(interlaced ? 1 : 0);
}

QByteArray zlib(const QByteArray& raw)
{
    return qCompress(raw, 9).mid(4); // qCompress prefixes the length
}

int channels(int colourType)
{
    // Samples per pixel by PNG colour type: grey, RGB, palette index, grey with alpha, and RGBA
    // for the rest.
    switch (colourType) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    default: return 4;
    }
}

// Filter type 0 before each row of each pass.
QByteArray scanlines(QSize size, int pixelBytes, const QByteArray& rows, bool interlaced)
{
    QByteArray out;
    // Bytes in a row of the input, which has no filter bytes; the output gets one more for every
    // row.
    const int stride = size.width() * pixelBytes;
    if (!interlaced) {
        for (int y = 0; y < size.height(); ++y)
            out += char(0) + rows.mid(qsizetype(y) * stride, stride);
        return out;
    }
    struct Pass {
        int x0, y0, dx, dy;
    };
    // The seven Adam7 passes: first column and row, then the steps between columns and rows.
    // Together they visit every pixel once.
    const Pass passes[]
        = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const Pass& p : passes) {
        // A pass without columns must add nothing, not even filter bytes, or the decoder would
        // lose its place. With a width of 4, the second pass starts at column 4 and is skipped.
        if (p.x0 >= size.width())
            continue;
        // For 133 × 99 pixels the first pass takes columns 0 to 128 and rows 0 to 96 in steps of
        // 8. That is 13 rows of 17 pixels, or 52 bytes a row in RGB with the filter byte.
        for (int y = p.y0; y < size.height(); y += p.dy) {
            out += char(0);
            for (int x = p.x0; x < size.width(); x += p.dx)
                out += rows.mid(qsizetype(y) * stride + qsizetype(x) * pixelBytes, pixelBytes);
        }
    }
    return out;
}

struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg relies on error_exit not returning. Ending the process here means that encodeJpeg needs
// no error path.
[[noreturn]] void jpegFailed(j_common_ptr cinfo)
{
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    qFatal("cannot write a test JPEG: %s", message);
}

// Encodes interleaved samples (3 or 4 per pixel) with libjpeg.
QByteArray encodeJpeg(QSize size, J_COLOR_SPACE space, const std::vector<unsigned char>& samples,
    const std::vector<jpeg_scan_info>& script = {}, bool arithmetic = false)
{
    jpeg_compress_struct cinfo{};
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.base);
    // Must follow jpeg_std_error, which fills in all the handlers and would overwrite this one.
    errors.base.error_exit = jpegFailed;
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    // With a null buffer libjpeg allocates the memory itself and enlarges it as needed; freeing it
    // is left to this function.
    jpeg_mem_dest(&cinfo, &buffer, &length);
    cinfo.image_width = static_cast<JDIMENSION>(size.width());
    cinfo.image_height = static_cast<JDIMENSION>(size.height());
    cinfo.input_components = space == JCS_CMYK ? 4 : 3;
    cinfo.in_color_space = space;
    // Needs in_color_space to be set already, and resets the other parameters, so quality,
    // arithmetic coding and scan script have to come after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    cinfo.arith_code = arithmetic ? TRUE : FALSE;
    if (!script.empty()) {
        // libjpeg keeps the pointer and does not copy the script, so the vector must live until
        // compression has finished. Without a script the picture is written as a sequential JPEG.
        cinfo.scan_info = script.data();
        cinfo.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    const int stride = size.width() * cinfo.input_components;
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the next
    // row.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(samples.data()) + qsizetype(cinfo.next_scanline) * stride;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Finishing writes the end of the file and stores the final address and size in buffer and
    // length, so they are not read before this.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray out(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(length));
    std::free(buffer);
    return out;
}

std::vector<unsigned char> gradientSamples(QSize size, int perPixel)
{
    // Gives every channel its own slope, wrapping at 256. At (10, 20) the four channels are 70,
    // 60, 50 and 100.
    std::vector<unsigned char> s(static_cast<std::size_t>(size.width()) * size.height() * perPixel);
    std::size_t i = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            for (int c = 0; c < perPixel; ++c)
                s[i++] = static_cast<unsigned char>((x * (c + 1) + y * (3 - c % 3)) & 0xFF);
    return s;
}

} // namespace

QByteArray Chunk(const char* type, const QByteArray& data)
{
    return chunk(type, data);
}

QByteArray Png(QSize size, int bitDepth, int colourType, const QByteArray& rows, bool interlaced,
    const QByteArray& chunksBeforeData)
{
    // Needs samples of whole bytes: grey with alpha at 8 bits gives 2 bytes a pixel, RGBA at 16
    // bits gives 8. A 4-bit grey picture would come out as 0.
    const int pixelBytes = channels(colourType) * bitDepth / 8;
    // The extra chunks go between header and pixels, the place where colour type 3 needs its
    // palette.
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", ihdr(size, bitDepth, colourType, interlaced))
        + chunksBeforeData + chunk("IDAT", zlib(scanlines(size, pixelBytes, rows, interlaced))) + chunk("IEND", {});
}

QByteArray PngHeaderOnly(QSize claimed, int bitDepth, int colourType, bool interlaced)
{
    // The pixel data is a valid stream of 64 zero bytes, less than one row of the large sizes
    // claimed here: 8000 RGB pixels need 24,001. The file stays tiny whatever the header says.
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", ihdr(claimed, bitDepth, colourType, interlaced))
        + chunk("IDAT", zlib(QByteArray(64, 0))) + chunk("IEND", {});
}

QByteArray CmykJpeg(QSize size)
{
    return encodeJpeg(size, JCS_CMYK, gradientSamples(size, 4));
}

QByteArray ArithmeticJpeg(QSize size)
{
    return encodeJpeg(size, JCS_RGB, gradientSamples(size, 3), {}, true);
}

QByteArray ProgressiveJpegWithManyScans(QSize size, int* scans)
{
    // For each component: the DC coefficient, then each AC coefficient on its
    // own, each first sent at point transform 10 and then refined bit by bit.
    constexpr int kMaxAl = 10;
    std::vector<jpeg_scan_info> script;
    // A component's DC scan (k = 0) comes before its AC scans, the order that progressive JPEG
    // demands.
    for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < 64; ++k) {
            // One component, one coefficient, nothing sent before, the lowest 10 bits left out.
            // The loop below then adds bits 9 to 0 in a scan each, so a coefficient takes 11 scans
            // and the whole script 2112.
            script.push_back({1, {c, 0, 0, 0}, k, k, 0, kMaxAl});
            for (int al = kMaxAl - 1; al >= 0; --al)
                script.push_back({1, {c, 0, 0, 0}, k, k, al + 1, al});
        }
    }
    if (scans)
        *scans = static_cast<int>(script.size());
    return encodeJpeg(size, JCS_RGB, gradientSamples(size, 3), script);
}

QByteArray JpegWithCorruptHuffmanTable(const QByteArray& jpeg)
{
    // Changes a copy in place, so the file keeps its length and its other segments. Sixteen counts
    // of 255 claim 4080 codes, where a table has room for 256.
    QByteArray bad = jpeg;
    const qsizetype dht = bad.indexOf(QByteArray("\xFF\xC4", 2));
    if (dht < 0)
        qFatal("test JPEG has no Huffman table");
    // After the marker, length (2) and table class/id (1): sixteen code counts.
    for (int i = 0; i < 16; ++i)
        bad[dht + 5 + i] = char(0xFF);
    return bad;
}

QList<Case> Cases()
{
    using testpictures::Encode;
    // Noise compresses badly, so most of each file is pixel data and the cuts below from 30
    // percent on fall inside it. The fixed seed repeats the same picture.
    const QImage noise = testpictures::Noise({400, 300}, 77);
    const QByteArray png = Encode(noise, "PNG");
    const QByteArray jpeg = Encode(noise, "JPEG", 90);

    QList<Case> cases;
    // Cases that leave out the last two members are plain files expected to be refused.
    cases << Case{QStringLiteral("empty.png"), {}};
    for (int percent : {1, 30, 70, 99}) {
        cases << Case{QStringLiteral("cut-%1.png").arg(percent), png.left(png.size() * percent / 100)};
        cases << Case{QStringLiteral("cut-%1.jpg").arg(percent), jpeg.left(jpeg.size() * percent / 100)};
    }
    cases << Case{QStringLiteral("claims-65535x65535.png"), PngHeaderOnly({65535, 65535})};
    // Small files, but beyond the 30,000-pixel side ceiling.
    cases << Case{QStringLiteral("1x100000.png"), Png({1, 100000}, 8, 0, QByteArray(100000, char(200)))};
    cases << Case{QStringLiteral("100000x1.png"), Png({100000, 1}, 8, 0, QByteArray(100000, char(60)))};
    cases << Case{QStringLiteral("text.png"), QByteArray("This is a text file, not a picture.\n")};
    // A folder with a picture's name; it has no content to write.
    cases << Case{QStringLiteral("x.png"), {}, Case::Folder};
    // The content is a good PNG, so the missing read permission is the one reason to refuse it.
    cases << Case{QStringLiteral("unreadable.png"), png, Case::Unreadable, true};
    cases << Case{QStringLiteral("cmyk.jpg"), CmykJpeg({240, 160}), Case::File, true};
    {
        QImage deep(200, 120, QImage::Format_RGBA64);
        deep.fill(QColor::fromRgba64(40000, 20000, 60000, 65535));
        cases << Case{QStringLiteral("16-bit.png"), Encode(deep, "PNG"), Case::File, true};
    }
    {
        QImage palette(160, 100, QImage::Format_Indexed8);
        palette.setColorTable({qRgba(0, 0, 0, 0), qRgba(255, 255, 255, 255), qRgba(200, 30, 30, 128)});
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 160; ++x)
                palette.setPixel(x, y, static_cast<uint>((x / 20 + y / 20) % 3));
        // Squares of 20 pixels cycle through clear, opaque and half-transparent entries. Pixel
        // (45, 25) gets (2 + 1) % 3 = 0, the clear one.
        cases << Case{QStringLiteral("palette-transparent.png"), Encode(palette, "PNG"), Case::File, true};
    }
    {
        QByteArray greyAlpha;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 150; ++x)
                greyAlpha.append(char(x + y)).append(char(x * 2));
        cases << Case{QStringLiteral("grey-alpha.png"), Png({150, 90}, 8, 4, greyAlpha), Case::File, true};
    }
    {
        QByteArray rgb;
        for (int y = 0; y < 99; ++y)
            for (int x = 0; x < 133; ++x)
                rgb.append(char(x)).append(char(y)).append(char(x ^ y));
        // The tests look up this file and some others by name. This one is also the good picture
        // dropped first in the window test, so it must stay convertible.
        cases << Case{QStringLiteral("interlaced.png"), Png({133, 99}, 8, 2, rgb, true), Case::File, true};
        // The header claims twice the rows the data holds; the file is
        // otherwise well formed.
        cases << Case{QStringLiteral("missing-rows.png"),
            QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", ihdr({133, 198}, 8, 2, false))
                + chunk("IDAT", zlib(scanlines({133, 99}, 3, rgb, false))) + chunk("IEND", {})};
    }
    // The size is ordinary, so the number of scans is what should get it refused.
    cases << Case{QStringLiteral("many-scans.jpg"), ProgressiveJpegWithManyScans({1024, 768})};
    cases << Case{QStringLiteral("corrupt-huffman.jpg"), JpegWithCorruptHuffmanTable(jpeg)};
    // A header without its rows, at 16 bits a channel.
    cases << Case{QStringLiteral("16-bit-6000x3000.png"), PngHeaderOnly({6000, 3000}, 16, 6)};
    // Within the pixel ceiling, without its rows.
    cases << Case{QStringLiteral("8000x5000.png"), PngHeaderOnly({8000, 5000})};
    // Interlaced, so gathered whole before it is reduced: 160 MB.
    cases << Case{QStringLiteral("interlaced-8000x5000.png"), PngHeaderOnly({8000, 5000}, 8, 2, true)};
    {
        // Text chunks whose lengths lie: a decoder that reads a chunk into
        // memory before checking it allocates what they claim.
        QByteArray rgb;
        for (int i = 0; i < 64 * 48; ++i)
            rgb.append(char(i)).append(char(i / 64)).append(char(i % 64));
        // The length is given because a null byte separates keyword and text; without it the array
        // would end after the keyword.
        const QByteArray comment("Comment\0made up", 16);
        // The pixels are complete and correct, so the false length and its place in the file
        // decide the outcome.
        const QByteArray data = chunk("IDAT", zlib(scanlines({64, 48}, 3, rgb, false)));
        const QByteArray head = QByteArray("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", ihdr({64, 48}, 8, 2, false));
        // 0x7FFFFFF0 is 16 short of 2 GiB and still below PNG's limit of 2^31 - 1, so the length
        // is not invalid in itself.
        cases << Case{QStringLiteral("text-claims-2GiB.png"),
            head + lyingChunk("tEXt", 0x7FFFFFF0, comment) + data + chunk("IEND", {})};
        // 0x28000019 is 640 MiB plus 25 bytes.
        cases << Case{QStringLiteral("ztxt-claims-640MiB.png"),
            head + lyingChunk("zTXt", 0x28000019, comment) + data + chunk("IEND", {})};
        cases << Case{QStringLiteral("itxt-claims-640MiB.png"),
            head + lyingChunk("iTXt", 0x28000019, comment) + data + chunk("IEND", {})};
        // After the pixels, the lie costs nothing: they are whole.
        cases << Case{QStringLiteral("text-after-pixels-claims-2GiB.png"),
            head + data + lyingChunk("tEXt", 0x7FFFFFF0, comment), Case::File, true};
    }
    return cases;
}

QString Materialise(const Case& c, const QString& folder)
{
    const QString path = QDir(folder).filePath(c.name);
    if (c.kind == Case::Folder) {
        QDir(folder).mkpath(c.name);
        return path;
    }
    testpictures::WriteFile(path, c.bytes);
    // Permissions go after the content is written, since the file could not be opened for writing
    // without them.
    if (c.kind == Case::Unreadable)
        QFile::setPermissions(path, {});
    return path;
}

} // namespace hostile
