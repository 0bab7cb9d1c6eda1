// Writes the fuzzers' seed corpora: make_seeds <fuzz folder> [photo...]
// Photos (for example the sample photos of Debian's python3-skimage) are
// added as small JPEGs and PNGs of several kinds.
#include "core_reference.h"
#include "hostile_pictures.h"
#include "test_pictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <cstdio>

using namespace monoslate;

namespace {

// Replaces a file that exists but does not create folders, so the corpus folders must be there
// already. A short write counts as a failure.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The picture fuzzer's eight bytes of settings: threshold, zoom, centre,
// background, then four further changes.
QByteArray settings(int threshold, int zoom, int centre, int background)
{
    // The fuzzer adds the first two bytes, wrapped to the range, to the smallest threshold and
    // zoom, so they are offsets and not the values themselves. It takes the last four modulo ten:
    // 1, 6, 11 and 16 change zoom, brightness, zoom and brightness.
    return QByteArray{} + char(threshold) + char(zoom) + char(centre) + char(background) + "\x01\x06\x0B\x10";
}

QByteArray progressiveJpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    // Must be set before write, which encodes with the options in force at that moment.
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

QByteArray interlacedPng(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray rows;
    // QImage pads scan lines to four bytes, so each row is copied without its padding: 50 pixels
    // are 150 bytes of a 152-byte line.
    for (int y = 0; y < rgb.height(); ++y)
        rows.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    return hostile::Png(rgb.size(), 8, 2, rows, true);
}

} // namespace

int main(int argc, char** argv)
{
    // Made before any picture is read or written, as Qt looks for image plugins along the
    // application's library paths.
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_seeds FUZZ_FOLDER\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    // Gathered with &=, which does not short-circuit, so one failed write does not keep the later
    // seeds from being tried.
    bool ok = true;

    // 360 x 240 pixels at eight to a byte make the 10800 bytes that the declaration below states.
    const QString list = reference::FrameList(reference::Convert(testpictures::Noise({360, 240}, 3)));
    const QString text = root.filePath(QStringLiteral("corpus/parse_frame_text/"));
    ok &= write(text + "byte_list.txt", list.toUtf8());
    ok &= write(text + "declaration.txt", reference::Declaration(list, QStringLiteral("Image_4"), 10800).toUtf8());
    QFile sample(root.filePath(QStringLiteral("../window/samples/image1.txt")));
    ok &= sample.open(QIODevice::ReadOnly) && write(text + "sample.txt", sample.readAll());
    // The trailing comma adds an empty token, which makes the count one too many for a frame.
    ok &= write(text + "wrong_count.txt", (list + u',').toUtf8());

    const QString format = root.filePath(QStringLiteral("corpus/format_contents/"));
    // An item such as "0xFF," is five characters, so this is 17 items less the last comma: one
    // full run of sixteen and one left over.
    ok &= write(format + "17_items.txt", list.left(17 * 5 - 1).toUtf8());
    // The spaces between items keep them from forming a run of sixteen, so line breaking should
    // leave this text as it is.
    ok &= write(format + "sample_lines.txt",
        "  0xFF, 0x00, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66,\n  0x01");
    // A line feed inside an item stops it from counting towards a run. The 200 characters after
    // these are 40 whole items, which hold two runs of sixteen.
    ok &= write(format + "line_feeds_in_items.txt", QByteArray("0x0\n,").repeated(20) + list.left(200).toUtf8());
    ok &= write(format + "frame.txt", list.toUtf8());

    using testpictures::Encode;
    const QImage small = testpictures::Quadrants({40, 30});
    const QString pictures = root.filePath(QStringLiteral("corpus/picture/"));
    const QByteArray defaults = settings(64, 80, 0, 0);
    ok &= write(pictures + "png", defaults + Encode(small, "PNG"));
    ok &= write(pictures + "jpeg", settings(10, 180, 1, 1) + Encode(small, "JPEG", 80));
    // Orientation 6 is a quarter turn, so the 40 x 30 picture shows as 30 x 40.
    ok &= write(pictures + "jpeg_turned", defaults + testpictures::WithExifOrientation(Encode(small, "JPEG", 80), 6));
    ok &= write(pictures + "jpeg_progressive", defaults + hostile::ProgressiveJpegWithManyScans({16, 16}));
    ok &= write(pictures + "jpeg_cmyk", defaults + hostile::CmykJpeg({24, 16}));
    QByteArray greyAlpha;
    for (int i = 0; i < 20 * 10; ++i)
        greyAlpha.append(char(i)).append(char(255 - i));
    // Colour type 4 is grey with alpha, hence the two bytes appended for each pixel; type 2 below
    // is RGB with three.
    ok &= write(pictures + "png_grey_alpha", settings(100, 20, 1, 1) + hostile::Png({20, 10}, 8, 4, greyAlpha));
    QByteArray rgb;
    for (int i = 0; i < 17 * 9; ++i)
        rgb.append(char(i)).append(char(i * 3)).append(char(i * 7));
    ok &= write(pictures + "png_interlaced", defaults + hostile::Png({17, 9}, 8, 2, rgb, true));
    QImage deep(12, 8, QImage::Format_RGBA64);
    // Sixteen-bit channel values that are not multiples of 257, so no eight-bit value stands for
    // them exactly.
    deep.fill(QColor::fromRgba64(40000, 20000, 60000, 30000));
    ok &= write(pictures + "png_16_bit", defaults + Encode(deep, "PNG"));
    // Chunks whose lengths lie, and a header beyond the decode budget.
    for (const hostile::Case& c : hostile::Cases()) {
        if (c.name.contains(u"claims") || c.name.endsWith(u"8000x5000.png"))
            ok &= write(pictures + QFileInfo(c.name).completeBaseName(), defaults + c.bytes);
    }

    const QString roundTrip = root.filePath(QStringLiteral("corpus/round_trip/"));
    ok &= write(roundTrip + "zeros", QByteArray(64, 0));
    // The length is given because the first byte is zero and would otherwise end the string at
    // once. The round-trip fuzzer wraps around its input, so 16 bytes fill a whole frame.
    ok &= write(roundTrip + "pattern", QByteArray("\x00\xFF\x0F\xF0\x55\xAA\x3C\xC3\x01\x80 named", 16));

    // Small real photos, in the kinds a camera or an editor writes.
    for (int i = 2; i < argc; ++i) {
        const QString photo = QString::fromLocal8Bit(argv[i]);
        const QImage original(photo);
        // Stops at once, leaving the seeds already written in place.
        if (original.isNull()) {
            std::fprintf(stderr, "make_seeds: cannot read %s\n", argv[i]);
            return 1;
        }
        // Fits the photo within 64 x 48 and keeps its shape, so a 512 x 512 one becomes 48 x 48.
        // RGB32 drops any alpha.
        const QImage image = original.scaled(64, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
        const QString base
            = pictures + QStringLiteral("photo_") + QFileInfo(photo).completeBaseName() + QLatin1Char('_');
        const QByteArray jpeg = Encode(image, "JPEG", 85);
        ok &= write(base + "jpeg", settings(96, 100, 0, 0) + jpeg);
        ok &= write(base + "jpeg_progressive", settings(120, 150, 1, 0) + progressiveJpeg(image));
        ok &= write(base + "jpeg_turned_8", settings(80, 60, 1, 1) + testpictures::WithExifOrientation(jpeg, 8));
        ok &= write(base + "png_interlaced", settings(96, 40, 0, 1) + interlacedPng(image));
        // The indexed format makes the PNG a palette one, and RGBX64 below gives sixteen bits a
        // channel.
        ok &= write(base + "png_palette",
            settings(96, 100, 1, 0) + Encode(image.convertToFormat(QImage::Format_Indexed8), "PNG"));
        ok &= write(base + "png_16_bit",
            settings(140, 200, 0, 0) + Encode(image.convertToFormat(QImage::Format_RGBX64), "PNG"));
    }
    if (!ok) {
        std::fprintf(stderr, "make_seeds: could not write every seed\n");
        return 1;
    }
    return 0;
}
