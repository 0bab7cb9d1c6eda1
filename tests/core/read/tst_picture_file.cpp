#include "core_printing.h"
#include "hostile_pictures.h"
#include "qt_bridge.h"
#include "read/exif_orientation.h"
#include "read/jpeg_decoder.h"
#include "read/picture_limits.h"
#include "read/read.h"
#include "test_pictures.h"
#include "values/placement.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>
#include <QtEndian>

using namespace monoslate;

namespace {

// Mean absolute difference of two pictures' channels; JPEG decoders differ
// slightly in rounding, so pictures are compared within a tolerance.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

Result<SourcePicture> read(const QByteArray& bytes)
{
    return ReadPicture(BytesOf(bytes));
}

Result<SourcePicture> readFile(const QString& path)
{
    return ReadPictureFile(LocalPath(path));
}

// A picture's pixels as Qt's readers give them, to compare with theirs.
QImage pixelsOf(const SourcePicture& picture)
{
    return ToQImage(*picture.pixels, QImage::Format_ARGB32_Premultiplied);
}

QSize qsize(Size size)
{
    return {size.width, size.height};
}

} // namespace

class TestPictureFile : public QObject {
    Q_OBJECT
private slots:
    void contentDecidesTheFormat_data();
    void contentDecidesTheFormat();
    void orientationIsApplied_data();
    void orientationIsApplied();
    void largePhotosAreReducedButKeepTheirSize_data();
    void largePhotosAreReducedButKeepTheirSize();
    void jpegDecodeScale_data();
    void jpegDecodeScale();
    void damagedDataIsRefused_data();
    void damagedDataIsRefused();
    void damagedRealPhotos_data();
    void damagedRealPhotos();
    void aJpegCutInItsHeaderIsNamedAsCut();
    void filesThatAreNotPictures();
    void unusualPicturesDecodeToTheirPixels();
    void largePngsAreReducedButKeepTheirSize();
    void jpegStructures_data();
    void jpegStructures();
    void aFileJustOverTheSizeLimit();
    void pngDataDamagedBehindAGoodChecksum();
    void pngsOfEveryKindReadAsQtReadsThem_data();
    void pngsOfEveryKindReadAsQtReadsThem();

private:
    QTemporaryDir m_dir;
};

void TestPictureFile::contentDecidesTheFormat_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("reads");
    const QImage picture = testpictures::Quadrants({40, 30});
    QTest::newRow("PNG") << testpictures::Encode(picture, "PNG") << true;
    QTest::newRow("JPEG") << testpictures::Encode(picture, "JPEG", 95) << true;
    QTest::newRow("BMP") << testpictures::Encode(picture, "BMP") << true;
    QTest::newRow("GIF without a frame") << QByteArray("GIF89a\x28\0\x1E\0\0\0\0;", 14) << false;
    QTest::newRow("TIFF without a directory") << QByteArray("II*\0\x08\0\0\0\0\0", 10) << false;
    QTest::newRow("ICNS") << QByteArray("icns\0\0\0\x08", 8) << false;
    QTest::newRow("text") << QByteArray("hello, this is not a picture\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestPictureFile::contentDecidesTheFormat()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, reads);
    // The name claims the other format: only the content counts.
    for (const char* name : {"picture.png", "picture.jpg"}) {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QVERIFY(testpictures::WriteFile(path, bytes));
        const Result<SourcePicture> r = readFile(path);
        QCOMPARE(r.ok(), reads);
        if (reads) {
            QCOMPARE(qsize(r->size), QSize(40, 30));
            // JPEG blurs the colour edges a little.
            const double difference = meanDifference(pixelsOf(*r), testpictures::Quadrants({40, 30}));
            QVERIFY2(difference < 8, qPrintable(QString::number(difference)));
        } else {
            QVERIFY(!r.error().empty());
        }
    }
}

void TestPictureFile::orientationIsApplied_data()
{
    QTest::addColumn<int>("orientation");
    for (int o = 1; o <= 8; ++o)
        QTest::addRow("orientation %d", o) << o;
}

void TestPictureFile::orientationIsApplied()
{
    QFETCH(int, orientation);
    const QByteArray jpeg = testpictures::WithExifOrientation(
        testpictures::Encode(testpictures::Quadrants({64, 48}), "JPEG", 95), orientation);
    const Result<SourcePicture> r = read(jpeg);
    QVERIFY(r.ok());
    const QSize upright = SwapsAxes(Orientation(orientation)) ? QSize(48, 64) : QSize(64, 48);
    QCOMPARE(qsize(r->size), upright);
    QCOMPARE(pixelsOf(*r).size(), upright);

    // Qt's own reader, which applies the same tag, is the reference.
    QByteArray copy = jpeg;
    QBuffer buffer(&copy);
    QImageReader reference(&buffer, "jpeg");
    reference.setAutoTransform(true);
    const QImage expected = reference.read();
    QCOMPARE(expected.size(), upright);
    QVERIFY2(meanDifference(pixelsOf(*r), expected) < 2, "the picture is not upright");
}

void TestPictureFile::largePhotosAreReducedButKeepTheirSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("orientation");
    QTest::newRow("8000x6000, over Qt's own limit") << QSize(8000, 6000) << 1;
    QTest::newRow("4032x3024 phone photo taken upright") << QSize(4032, 3024) << 6;
    QTest::newRow("1000x700") << QSize(1000, 700) << 1;
    QTest::newRow("300x200 is not reduced") << QSize(300, 200) << 1;
}

void TestPictureFile::largePhotosAreReducedButKeepTheirSize()
{
    QFETCH(QSize, size);
    QFETCH(int, orientation);
    const QByteArray jpeg = testpictures::WithExifOrientation(
        testpictures::Encode(testpictures::Solid(size, QColor(200, 30, 30)), "JPEG", 80), orientation);
    const Result<SourcePicture> r = read(jpeg);
    QVERIFY2(r.ok(), r.error().c_str());
    const QSize upright = SwapsAxes(Orientation(orientation)) ? size.transposed() : size;
    QCOMPARE(qsize(r->size), upright);
    const QSize pixels = pixelsOf(*r).size();
    // Reduced to the largest placement, or kept when smaller.
    const QSize needed = qsize(LargestPlacement({upright.width(), upright.height()}));
    QCOMPARE(pixels, needed);
    QVERIFY(pixels.width() <= upright.width() && pixels.height() <= upright.height());
    if (upright.width() > 2 * 360 * 8)
        QVERIFY(pixels.width() * 4 <= upright.width());
    if (size == QSize(300, 200))
        QCOMPARE(pixels, size);
    const QRgb middle = pixelsOf(*r).pixel(pixels.width() / 2, pixels.height() / 2);
    QVERIFY(qAbs(qRed(middle) - 200) < 6 && qAbs(qGreen(middle) - 30) < 6);
}

void TestPictureFile::jpegDecodeScale_data()
{
    // The largest placement is the fitted size at 200 %; the scale is the
    // smallest n/8 whose ⌈size × n / 8⌉ covers it on both axes.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("eighths");
    // 360 × 225 fitted, 720 × 450 at 200 %: 2/8 gives 640, 3/8 gives 960 × 600.
    QTest::newRow("2560x1600") << QSize(2560, 1600) << 3;
    // 320 × 240, 640 × 480: 1/8 gives 504, 2/8 gives 1008 × 756.
    QTest::newRow("4032x3024") << QSize(4032, 3024) << 2;
    // 360 × 240, 720 × 480: 1/8 gives 750 × 500.
    QTest::newRow("6000x4000") << QSize(6000, 4000) << 1;
    // 343 × 240, 686 × 480: 5/8 gives 625, 6/8 gives 750 × 525.
    QTest::newRow("1000x700") << QSize(1000, 700) << 6;
    QTest::newRow("300x200 is kept whole") << QSize(300, 200) << 8;
}

void TestPictureFile::jpegDecodeScale()
{
    QFETCH(QSize, size);
    QTEST(JpegDecodeEighths({size.width(), size.height()}), "eighths");
}

void TestPictureFile::damagedDataIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QImage picture = testpictures::Noise({320, 200}, 3);
    const QByteArray jpeg = testpictures::Encode(picture, "JPEG", 90);
    const QByteArray png = testpictures::Encode(picture, "PNG");
    for (double part : {0.2, 0.5, 0.9, 0.999}) {
        QTest::addRow("JPEG cut at %g", part) << jpeg.left(qsizetype(double(jpeg.size()) * part));
        QTest::addRow("PNG cut at %g", part) << png.left(qsizetype(double(png.size()) * part));
    }
    QTest::newRow("JPEG header only") << jpeg.left(4);
    QTest::newRow("PNG signature only") << png.left(8);
    // Arithmetic decoding fills short data in without a warning of its own.
    const QByteArray arithmetic = hostile::ArithmeticJpeg({320, 200});
    QTest::newRow("arithmetic JPEG cut at 0.5") << arithmetic.left(arithmetic.size() / 2);
    // One byte of stored (uncompressed) image data changed, its chunk's
    // checksum left as it was: the data still inflates, and the compressed
    // stream's own checksum comes in a chunk of its own, after the rows.
    QByteArray rows;
    for (int y = 0; y < 100; ++y)
        rows.append('\0').append(QByteArray(300, char(y)));
    const QByteArray stored = qCompress(rows, 0).mid(4);
    QByteArray chunks;
    for (qsizetype at = 0; at < stored.size() - 4; at += 8192)
        chunks += hostile::Chunk("IDAT", stored.mid(at, std::min<qsizetype>(8192, stored.size() - 4 - at)));
    chunks += hostile::Chunk("IDAT", stored.right(4));
    QByteArray damaged = hostile::PngHeaderOnly({100, 100}).left(33) + chunks + hostile::Chunk("IEND", {});
    const qsizetype data = damaged.indexOf("IDAT") + 4;
    damaged[data + 1000] = char(damaged[data + 1000] ^ 0x01);
    QTest::newRow("PNG data damaged in its first chunk") << damaged;

    // Sixty-four one bits in the middle of the scan: no Huffman code is all
    // ones, so a code lookup there finds none. libjpeg-turbo's fast path,
    // taken while its buffer holds plenty of data (a picture in memory),
    // would read it as a zero.
    const QByteArray photo = testpictures::Encode(testpictures::Noise({640, 480}, 9), "JPEG", 90);
    const qsizetype sos = photo.indexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype scan = sos + 2 + ((uchar(photo[sos + 2]) << 8) | uchar(photo[sos + 3]));
    qsizetype middle = scan + (photo.size() - 2 - scan) / 2;
    while (uchar(photo[middle - 1]) == 0xFF)
        ++middle;
    QTest::newRow("JPEG with a code that is no code")
        << QByteArray(photo).replace(middle, 16, QByteArray("\xFF\x00", 2).repeated(8));
    // The frame header says half the width: half of the data is left over
    // before the end marker.
    QByteArray narrow = photo;
    const qsizetype sof = narrow.indexOf(QByteArray("\xFF\xC0", 2));
    narrow[sof + 7] = char(320 >> 8);
    narrow[sof + 8] = char(320 & 0xFF);
    QTest::newRow("JPEG whose header halves its width") << narrow;
    // tRNS, which gives the transparency, with a checksum that does not
    // match.
    QByteArray transparent
        = hostile::Png({8, 8}, 8, 0, QByteArray(64, '\x40'), false, hostile::Chunk("tRNS", QByteArray("\x00\x40", 2)));
    const qsizetype trns = transparent.indexOf("tRNS");
    transparent[trns + 4 + 2] = char(transparent[trns + 4 + 2] ^ 0x01); // its checksum
    QTest::newRow("PNG whose tRNS checksum does not match") << transparent;
}

void TestPictureFile::damagedDataIsRefused()
{
    // From memory and from a file alike.
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("damaged"));
    QVERIFY(testpictures::WriteFile(path, bytes));
    for (const Result<SourcePicture>& r : {read(bytes), readFile(path)}) {
        QVERIFY(!r);
        QVERIFY2(r.error().starts_with("is damaged"), r.error().c_str());
    }
}

void TestPictureFile::damagedRealPhotos_data()
{
    // The picture fuzzer's reproducers (eight bytes of settings, then the
    // file), found by flipping bits of real photos.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    // One bit of a Huffman code, 1,514 bytes before the end of the file
    // reader's first 64 KiB: refused from the file but once converted from
    // memory, on libjpeg-turbo's fast path.
    QTest::newRow("bad Huffman code") << "jpeg_bad_huffman_code"
                                      << "is damaged: Corrupt JPEG data: bad Huffman code";
    // A frame header whose width lost a bit (640 became 512): once a
    // sheared frame.
    QTest::newRow("narrower frame header")
        << "jpeg_width_flipped"
        << "is damaged: Corrupt JPEG data: 34565 extraneous bytes before marker 0xd9";
    // Once converted without its transparency.
    QTest::newRow("tRNS checksum") << "png_trns_checksum"
                                   << "is damaged: tRNS: CRC error";
}

void TestPictureFile::damagedRealPhotos()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    QFile corpus(QStringLiteral(MONOSLATE_PICTURE_CORPUS "/") + name);
    QVERIFY(corpus.open(QIODevice::ReadOnly));
    const QByteArray bytes = corpus.readAll().mid(8);
    const QString path = m_dir.filePath(name);
    QVERIFY(testpictures::WriteFile(path, bytes));
    for (const Result<SourcePicture>& r : {read(bytes), readFile(path)}) {
        QVERIFY(!r);
        QCOMPARE(QString::fromStdString(r.error()), error);
    }
}

void TestPictureFile::aJpegCutInItsHeaderIsNamedAsCut()
{
    // Cut in its quantisation tables: the cause, not what libjpeg trips on
    // after it.
    const QByteArray jpeg = testpictures::Encode(testpictures::Noise({64, 64}, 5), "JPEG", 90);
    const Result<SourcePicture> r = read(jpeg.left(100));
    QVERIFY(!r);
    QCOMPARE(r.error(), std::string("is damaged: Premature end of JPEG file"));
}

void TestPictureFile::filesThatAreNotPictures()
{
    const Result<SourcePicture> missing = readFile(m_dir.filePath(QStringLiteral("missing.png")));
    QVERIFY(!missing);
    QVERIFY(missing.error().find("No such file") != std::string::npos);

    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("x.png")));
    const Result<SourcePicture> folder = readFile(m_dir.filePath(QStringLiteral("x.png")));
    QVERIFY(!folder);
    QVERIFY(folder.error().find("folder") != std::string::npos);
}

void TestPictureFile::unusualPicturesDecodeToTheirPixels()
{
    // Interlaced: every pixel where its passes put it.
    QByteArray rgb;
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 23; ++x)
            rgb.append(char(x * 11)).append(char(y * 13)).append(char((x * y) & 0xFF));
    const Result<SourcePicture> interlaced = read(hostile::Png({23, 19}, 8, 2, rgb, true));
    QVERIFY(interlaced.ok());
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 23; ++x)
            QCOMPARE(pixelsOf(*interlaced).pixel(x, y), qRgb(x * 11, y * 13, (x * y) & 0xFF));

    // Grey with alpha: grey g at alpha a.
    QByteArray greyAlpha;
    for (int x = 0; x < 4; ++x)
        greyAlpha.append(char(200)).append(char(x * 85));
    const Result<SourcePicture> ga = read(hostile::Png({4, 1}, 8, 4, greyAlpha));
    QVERIFY(ga.ok());
    const QImage gaPixels = pixelsOf(*ga).convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < 4; ++x) {
        QCOMPARE(qAlpha(gaPixels.pixel(x, 0)), x * 85);
        if (x > 0)
            QVERIFY(qAbs(qRed(gaPixels.pixel(x, 0)) - 200) <= 2);
    }

    // 16 bits a channel: 40000, 20000, 60000 of 65535.
    QImage deep(6, 4, QImage::Format_RGBA64);
    deep.fill(QColor::fromRgba64(40000, 20000, 60000, 65535));
    const Result<SourcePicture> sixteen = read(testpictures::Encode(deep, "PNG"));
    QVERIFY(sixteen.ok());
    QCOMPARE(pixelsOf(*sixteen).pixel(3, 2), qRgb(156, 78, 233));

    // CMYK, against Qt's own JPEG reader.
    QByteArray cmyk = hostile::CmykJpeg({48, 32});
    const Result<SourcePicture> ours = read(cmyk);
    QVERIFY(ours.ok());
    QBuffer buffer(&cmyk);
    const QImage reference = QImageReader(&buffer, "jpeg").read();
    QCOMPARE(reference.size(), QSize(48, 32));
    QVERIFY(meanDifference(pixelsOf(*ours), reference) < 2);
}

void TestPictureFile::largePngsAreReducedButKeepTheirSize()
{
    const Result<SourcePicture> r = read(testpictures::Encode(testpictures::Quadrants({2400, 1600}), "PNG"));
    QVERIFY(r.ok());
    QCOMPARE(qsize(r->size), QSize(2400, 1600));
    QCOMPARE(pixelsOf(*r).size(), qsize(LargestPlacement({2400, 1600})));
    QCOMPARE(pixelsOf(*r).size(), QSize(720, 480));
    QCOMPARE(pixelsOf(*r).pixel(100, 100), qRgb(255, 0, 0));
}

namespace {

// A JPEG segment: marker, length, payload.
QByteArray segment(char marker, const QByteArray& payload)
{
    const int length = int(payload.size()) + 2;
    return QByteArray("\xFF", 1) + marker + char(length >> 8) + char(length & 0xFF) + payload;
}

QByteArray progressiveJpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

} // namespace

void TestPictureFile::jpegStructures_data()
{
    // What each file holds beside the picture, and whether it converts.
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<QString>("outcome"); // "upright", "turned" or the start of the refusal
    const QImage quadrants = testpictures::Quadrants({64, 48});
    const QByteArray baseline = testpictures::Encode(quadrants, "JPEG", 95);
    const QByteArray xmp = segment('\xE1', QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 42));
    QTest::newRow("Exif after an XMP block")
        << QByteArray(baseline.left(2) + xmp + testpictures::WithExifOrientation(baseline, 6).mid(2)) << "turned";
    QTest::newRow("two Exif blocks: the first counts")
        << testpictures::WithExifOrientation(testpictures::WithExifOrientation(baseline, 6), 1) << "upright";
    // Five stray bytes before the first quantisation table's marker.
    QByteArray stray = baseline;
    stray.insert(stray.indexOf(QByteArray("\xFF\xDB", 2)), QByteArray(5, '\0'));
    QTest::newRow("stray bytes between segments") << stray << "upright";
    QTest::newRow("baseline without its end marker") << baseline.chopped(2) << "upright";
    QTest::newRow("progressive without its end marker: scans may be missing")
        << progressiveJpeg(quadrants).chopped(2) << "is damaged";
    // A progressive file keeps every coefficient: 10000 × 9000 needs far
    // more than the decoder may hold.
    QByteArray huge = progressiveJpeg(quadrants);
    const qsizetype sof = huge.indexOf(QByteArray("\xFF\xC2", 2));
    huge[sof + 5] = char(9000 >> 8);
    huge[sof + 6] = char(9000 & 0xFF);
    huge[sof + 7] = char(10000 >> 8);
    huge[sof + 8] = char(10000 & 0xFF);
    QTest::newRow("progressive header beyond the decoder budget")
        << huge << "is not supported: needs more than 192 MiB to decode";
    // Valid pictures of kinds Monoslate does not decode say so.
    const qsizetype sof0 = baseline.indexOf(QByteArray("\xFF\xC0", 2));
    QByteArray lossless = baseline;
    lossless[sof0 + 1] = '\xC3';
    QTest::newRow("lossless") << lossless << "is not supported: lossless JPEG";
    QByteArray hierarchical = baseline;
    hierarchical[sof0 + 1] = '\xC5';
    QTest::newRow("hierarchical") << hierarchical << "is not supported: hierarchical JPEG";
    QByteArray twelveBit = baseline;
    twelveBit[sof0 + 4] = 12;
    QTest::newRow("12-bit samples") << twelveBit << "is not supported: 12-bit JPEG";
}

void TestPictureFile::jpegStructures()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(QString, outcome);
    const Result<SourcePicture> r = read(jpeg);
    if (outcome == u"upright" || outcome == u"turned") {
        QVERIFY2(r.ok(), r.error().c_str());
        const QImage expected = outcome == u"upright"
            ? testpictures::Quadrants({64, 48})
            : testpictures::Quadrants({64, 48}).transformed(QTransform().rotate(90));
        QCOMPARE(qsize(r->size), expected.size());
        QVERIFY(meanDifference(pixelsOf(*r), expected) < 8);
    } else {
        QVERIFY(!r);
        QVERIFY2(QString::fromStdString(r.error()).startsWith(outcome), r.error().c_str());
    }
}

void TestPictureFile::aFileJustOverTheSizeLimit()
{
    // Sparse: a JPEG's first bytes, then nothing up to one byte past 1 GiB.
    const QString path = m_dir.filePath(QStringLiteral("huge.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(testpictures::Encode(testpictures::Solid({8, 8}, Qt::red), "JPEG").left(64));
    QVERIFY(file.resize((qint64(1) << 30) + 1));
    file.close();
    const Result<SourcePicture> r = readFile(path);
    QVERIFY(!r);
    QCOMPARE(r.error(), std::string("is too large (1073741825 bytes)"));
    QFile::remove(path);
}

void TestPictureFile::pngDataDamagedBehindAGoodChecksum()
{
    // A byte of the compressed data changed and the chunk's checksum made to
    // match: only the compressed stream's own checksum can tell.
    QByteArray rows;
    for (int i = 0; i < 40 * 30; ++i)
        rows.append(char(i)).append(char(i >> 3)).append(char(i * 7));
    QByteArray png = hostile::Png({40, 30}, 8, 2, rows);
    const qsizetype idat = png.indexOf("IDAT");
    const qsizetype length = qFromBigEndian<quint32>(png.constData() + idat - 4);
    png[idat + 4 + length - 6] = char(png[idat + 4 + length - 6] ^ 0x10);
    const QByteArray repaired = hostile::Chunk("IDAT", png.mid(idat + 4, length));
    png.replace(idat - 4, repaired.size(), repaired);
    const Result<SourcePicture> r = read(png);
    QVERIFY(!r);
    QVERIFY2(r.error().starts_with("is damaged"), r.error().c_str());
}

void TestPictureFile::pngsOfEveryKindReadAsQtReadsThem_data()
{
    // Qt's own reader read PNGs before; what it makes of each kind is the
    // reference, pixel for pixel.
    QTest::addColumn<QByteArray>("png");
    const QSize size(37, 23);
    const int n = size.width() * size.height();
    // Sixteen-bit samples include x = 257 k + 128, the ties of rounding to
    // eight bits.
    auto sample16 = [](int i, int c) { return quint16((i * 257 * (c + 3) + (i % 2 ? 128 : 0) + c * 4099) & 0xFFFF); };
    auto bytes16 = [](quint16 v) { return QByteArray(1, char(v >> 8)) + char(v & 0xFF); };
    for (bool interlaced : {false, true}) {
        const QString how = interlaced ? QStringLiteral(", interlaced") : QString();
        QByteArray grey8, grey16, greyAlpha16, rgb16, rgba8, rgba16, palette;
        for (int i = 0; i < n; ++i) {
            grey8 += char(i * 7);
            grey16 += bytes16(sample16(i, 0));
            greyAlpha16 += bytes16(sample16(i, 0)) + bytes16(sample16(i, 3));
            for (int c = 0; c < 3; ++c)
                rgb16 += bytes16(sample16(i, c));
            rgba8 += QByteArray(1, char(i * 3)) + char(i * 5) + char(i * 11) + char(i * 13);
            for (int c = 0; c < 4; ++c)
                rgba16 += bytes16(sample16(i, c));
            palette += char(i % 5);
        }
        QTest::addRow("grey 8%s", qPrintable(how)) << hostile::Png(size, 8, 0, grey8, interlaced);
        QTest::addRow("grey 16%s", qPrintable(how)) << hostile::Png(size, 16, 0, grey16, interlaced);
        QTest::addRow("grey and alpha 16%s", qPrintable(how)) << hostile::Png(size, 16, 4, greyAlpha16, interlaced);
        QTest::addRow("RGB 16%s", qPrintable(how)) << hostile::Png(size, 16, 2, rgb16, interlaced);
        QTest::addRow("RGBA 8%s", qPrintable(how)) << hostile::Png(size, 8, 6, rgba8, interlaced);
        QTest::addRow("RGBA 16%s", qPrintable(how)) << hostile::Png(size, 16, 6, rgba16, interlaced);
        const QByteArray plte
            = hostile::Chunk("PLTE", QByteArray("\x10\x20\x30\xFF\x00\x80\x00\xFF\x00\xC8\xC8\xC8\x00\x00\x00", 15));
        QTest::addRow("palette with tRNS%s", qPrintable(how)) << hostile::Png(
            size, 8, 3, palette, interlaced, plte + hostile::Chunk("tRNS", QByteArray("\xFF\x00\x80\x01", 4)));
        QTest::addRow("grey with tRNS%s", qPrintable(how))
            << hostile::Png(size, 8, 0, grey8, interlaced, hostile::Chunk("tRNS", QByteArray("\x00\x07", 2)));
    }
    QImage mono(50, 9, QImage::Format_Mono);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 50; ++x)
            mono.setPixel(x, y, uint((x * y + x) % 3 == 0));
    QTest::newRow("one bit a pixel") << testpictures::Encode(mono, "PNG");
    QImage grey4(20, 6, QImage::Format_Indexed8);
    QList<QRgb> greys;
    for (int g = 0; g < 16; ++g)
        greys << qRgb(g * 17, g * 17, g * 17);
    grey4.setColorTable(greys);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 20; ++x)
            grey4.setPixel(x, y, uint((x + y * 3) % 16));
    QTest::newRow("sixteen-colour palette") << testpictures::Encode(grey4, "PNG");
}

void TestPictureFile::pngsOfEveryKindReadAsQtReadsThem()
{
    QFETCH(QByteArray, png);
    QBuffer buffer(&png);
    QImage reference = QImageReader(&buffer, "png").read();
    QVERIFY(!reference.isNull());
    reference.convertTo(reference.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const Result<SourcePicture> ours = read(png);
    QVERIFY2(ours.ok(), ours.error().c_str());
    const QImage pixels = pixelsOf(*ours).convertToFormat(reference.format());
    QCOMPARE(pixels.size(), reference.size());
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (pixels.pixel(x, y) != reference.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("(%1, %2): %3, Qt %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(pixels.pixel(x, y), 8, 16)
                                     .arg(reference.pixel(x, y), 8, 16)));
}

QTEST_MAIN(TestPictureFile)
#include "tst_picture_file.moc"
