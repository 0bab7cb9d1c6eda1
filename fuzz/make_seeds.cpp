// Writes the fuzzers' seed corpora: make_seeds <fuzz folder>
#include "byte_list.h"
#include "conversion.h"
#include "format_contents.h"
#include "hostile_pictures.h"
#include "test_pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace monoslate;

namespace {

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray settings(int threshold, int zoom, int centre, int background)
{
    return QByteArray{} + char(threshold) + char(zoom) + char(centre) + char(background);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_seeds FUZZ_FOLDER\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    bool ok = true;

    const QString list = ConvertPicture(testpictures::Noise({360, 240}, 3), {}).frameByteList;
    const QString text = root.filePath(QStringLiteral("corpus/parse_frame_text/"));
    ok &= write(text + "byte_list.txt", list.toUtf8());
    ok &= write(text + "declaration.txt", FormatContents(list, u"Image_4", 10800).toUtf8());
    QFile sample(root.filePath(QStringLiteral("../window/samples/image1.txt")));
    ok &= sample.open(QIODevice::ReadOnly) && write(text + "sample.txt", sample.readAll());
    ok &= write(text + "wrong_count.txt", (list + u',').toUtf8());

    const QString format = root.filePath(QStringLiteral("corpus/format_contents/"));
    ok &= write(format + "17_items.txt", list.left(17 * 5 - 1).toUtf8());
    ok &= write(format + "sample_lines.txt", "  0xFF, 0x00, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66,\n  0x01");
    ok &= write(format + "line_feeds_in_items.txt", QByteArray("0x0\n,").repeated(20) + list.left(200).toUtf8());
    ok &= write(format + "frame.txt", list.toUtf8());

    using testpictures::Encode;
    const QImage small = testpictures::Quadrants({40, 30});
    const QString pictures = root.filePath(QStringLiteral("corpus/picture/"));
    const QByteArray defaults = settings(64, 80, 0, 0);
    ok &= write(pictures + "png", defaults + Encode(small, "PNG"));
    ok &= write(pictures + "jpeg", settings(10, 180, 1, 1) + Encode(small, "JPEG", 80));
    ok &= write(pictures + "jpeg_turned", defaults + testpictures::WithExifOrientation(Encode(small, "JPEG", 80), 6));
    ok &= write(pictures + "jpeg_progressive", defaults + hostile::ProgressiveJpegWithManyScans({16, 16}));
    ok &= write(pictures + "jpeg_cmyk", defaults + hostile::CmykJpeg({24, 16}));
    QByteArray greyAlpha;
    for (int i = 0; i < 20 * 10; ++i)
        greyAlpha.append(char(i)).append(char(255 - i));
    ok &= write(pictures + "png_grey_alpha", settings(100, 20, 1, 1) + hostile::Png({20, 10}, 8, 4, greyAlpha));
    QByteArray rgb;
    for (int i = 0; i < 17 * 9; ++i)
        rgb.append(char(i)).append(char(i * 3)).append(char(i * 7));
    ok &= write(pictures + "png_interlaced", defaults + hostile::Png({17, 9}, 8, 2, rgb, true));
    QImage deep(12, 8, QImage::Format_RGBA64);
    deep.fill(QColor::fromRgba64(40000, 20000, 60000, 30000));
    ok &= write(pictures + "png_16_bit", defaults + Encode(deep, "PNG"));
    if (!ok) {
        std::fprintf(stderr, "make_seeds: could not write every seed\n");
        return 1;
    }
    return 0;
}
