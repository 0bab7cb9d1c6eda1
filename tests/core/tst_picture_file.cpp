/*
 * Tests reading PNG and JPEG pictures, from files with ReadPictureFile and from bytes with
 * ReadPicture. Both return a result that holds either a picture or an error text. A picture has
 * two sizes that the tests keep apart: size is that of the upright original, pixels.size() that of
 * the decoded image, which may be smaller. The input is made in memory, and the decoded pixels are
 * checked against the source colours or against Qt's own reader. Qt Test runs a slot once for each
 * row that its partner ending in _data adds.
 */
#include "exif_orientation.h"
#include "hostile_pictures.h"
#include "picture_file.h"
#include "test_pictures.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace monoslate;

namespace {

// Mean absolute difference of two pictures' channels; JPEG decoders differ
// slightly in rounding, so pictures are compared within a tolerance.
double meanDifference(const QImage& a, const QImage& b)
{
    // One common format makes the channels comparable and leaves alpha out. The loops run over a's
    // size, so b must be at least as large. An empty a gives 0 / 0, a NaN, which fails every "less
    // than" check of the callers.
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
    void damagedDataIsRefused_data();
    void damagedDataIsRefused();
    void filesThatAreNotPictures();
    void unusualPicturesDecodeToTheirPixels();
    void largePngsAreReducedButKeepTheirSize();

private:
    // One folder serves the whole run and is removed with this object, so the tests' file names
    // must not clash: picture.png and picture.jpg are written again for each row, x.png becomes a
    // folder, and missing.png must never be created.
    QTemporaryDir m_dir;
};

void TestPictureFile::contentDecidesTheFormat_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("reads");
    const QImage picture = testpictures::Quadrants({40, 30});
    QTest::newRow("PNG") << testpictures::Encode(picture, "PNG") << true;
    QTest::newRow("JPEG") << testpictures::Encode(picture, "JPEG", 95) << true;
    QTest::newRow("BMP") << testpictures::Encode(picture, "BMP") << false;
    // The lengths are spelled out because the data hold zero bytes, where a plain C string would
    // end. The GIF header gives its size in little-endian words: 0x28 by 0x1E is 40 x 30, the same
    // as the real pictures.
    QTest::newRow("GIF") << QByteArray("GIF89a\x28\0\x1E\0\0\0\0;", 14) << false;
    QTest::newRow("TIFF") << QByteArray("II*\0\x08\0\0\0\0\0", 10) << false;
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
        const PictureReadResult r = ReadPictureFile(path);
        QCOMPARE(r.picture.has_value(), reads);
        if (reads) {
            QCOMPARE(r.picture->size, QSize(40, 30));
            // JPEG blurs the colour edges a little.
            const double difference = meanDifference(r.picture->pixels, testpictures::Quadrants({40, 30}));
            QVERIFY2(difference < 8, qPrintable(QString::number(difference)));
        } else {
            QVERIFY(!r.error.isEmpty());
        }
    }
}

void TestPictureFile::orientationIsApplied_data()
{
    QTest::addColumn<int>("orientation");
    // EXIF defines the values 1 to 8. Values 5 to 8 swap width and height; 2 to 4 only mirror or
    // turn by 180 degrees, so their mistakes show in the pixels and not in the size.
    for (int o = 1; o <= 8; ++o)
        QTest::addRow("orientation %d", o) << o;
}

void TestPictureFile::orientationIsApplied()
{
    QFETCH(int, orientation);
    const QByteArray jpeg = testpictures::WithExifOrientation(
        testpictures::Encode(testpictures::Quadrants({64, 48}), "JPEG", 95), orientation);
    const PictureReadResult r = ReadPicture(jpeg);
    // QVERIFY returns from the test when it fails, so the lines below dereference picture only
    // when it is set.
    QVERIFY(r.picture);
    const QSize upright = SwapsAxes(orientation) ? QSize(48, 64) : QSize(64, 48);
    QCOMPARE(r.picture->size, upright);
    // At 64 x 48 nothing is reduced, so the decoded image has the full upright size as well.
    QCOMPARE(r.picture->pixels.size(), upright);

    // Qt's own reader, which applies the same tag, is the reference.
    QByteArray copy = jpeg;
    // QBuffer takes a pointer to a non-const array and reads from it in place, so the copy has to
    // outlive the reader.
    QBuffer buffer(&copy);
    QImageReader reference(&buffer, "jpeg");
    // QImageReader ignores the orientation tag unless this is switched on.
    reference.setAutoTransform(true);
    const QImage expected = reference.read();
    // This comes before meanDifference, which needs the second picture to be no smaller than the
    // first.
    QCOMPARE(expected.size(), upright);
    QVERIFY2(meanDifference(r.picture->pixels, expected) < 2, "the picture is not upright");
}

void TestPictureFile::largePhotosAreReducedButKeepTheirSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("orientation");
    QTest::newRow("8000x6000, over Qt's own limit") << QSize(8000, 6000) << 1;
    // Orientation 6 is a quarter turn: the stored 4032 x 3024 must be reported as 3024 x 4032.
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
    const PictureReadResult r = ReadPicture(jpeg);
    QVERIFY2(r.picture, qPrintable(r.error));
    const QSize upright = SwapsAxes(orientation) ? size.transposed() : size;
    QCOMPARE(r.picture->size, upright);
    const QSize pixels = r.picture->pixels.size();
    const QSize needed = LargestPlacement(upright);
    // Reducing has a lower and an upper bound: at least the pixels that the largest placement
    // needs, and no more than the original has. The exact size in between is left to the decoder.
    QVERIFY(pixels.width() >= needed.width() && pixels.height() >= needed.height());
    QVERIFY(pixels.width() <= upright.width() && pixels.height() <= upright.height());
    // The limit is 5760, so only the 8000 pixel wide row gets here: its decoded width may be 2000
    // at most. This catches a decoder that keeps the full size, which the bounds above would let
    // through.
    if (upright.width() > 2 * 360 * 8)
        QVERIFY(pixels.width() * 4 <= upright.width());
    if (size == QSize(300, 200))
        QCOMPARE(pixels, size);
    // The picture is one solid colour, so neither turning nor reducing changes the middle pixel;
    // the tolerance is for JPEG's rounding.
    const QRgb middle = r.picture->pixels.pixel(pixels.width() / 2, pixels.height() / 2);
    QVERIFY(qAbs(qRed(middle) - 200) < 6 && qAbs(qGreen(middle) - 30) < 6);
}

void TestPictureFile::damagedDataIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QImage picture = testpictures::Noise({320, 200}, 3);
    const QByteArray jpeg = testpictures::Encode(picture, "JPEG", 90);
    const QByteArray png = testpictures::Encode(picture, "PNG");
    // The product is cut to a whole number of bytes. At 0.999 a file of 50,000 bytes loses only
    // its last 50, and even then no partly decoded picture may come back.
    for (double part : {0.2, 0.5, 0.9, 0.999}) {
        QTest::addRow("JPEG cut at %g", part) << jpeg.left(qsizetype(jpeg.size() * part));
        QTest::addRow("PNG cut at %g", part) << png.left(qsizetype(png.size() * part));
    }
    // Four bytes hold JPEG's start marker and the beginning of the next one; eight are PNG's whole
    // signature. The format can still be recognised, so the expected error is damage and not an
    // unknown format.
    QTest::newRow("JPEG header only") << jpeg.left(4);
    QTest::newRow("PNG signature only") << png.left(8);
}

void TestPictureFile::damagedDataIsRefused()
{
    QFETCH(QByteArray, bytes);
    const PictureReadResult r = ReadPicture(bytes);
    QVERIFY(!r.picture);
    QVERIFY(r.error.startsWith(u"is damaged"));
}

void TestPictureFile::filesThatAreNotPictures()
{
    const PictureReadResult missing = ReadPictureFile(m_dir.filePath(QStringLiteral("missing.png")));
    QVERIFY(!missing.picture);
    QVERIFY(missing.error.contains(u"No such file"));

    // The folder has a picture's name, so the error has to come from what is on the disk and not
    // from the suffix.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("x.png")));
    const PictureReadResult folder = ReadPictureFile(m_dir.filePath(QStringLiteral("x.png")));
    QVERIFY(!folder.picture);
    QVERIFY(folder.error.contains(u"folder"));
}

void TestPictureFile::unusualPicturesDecodeToTheirPixels()
{
    // Interlaced: every pixel where its passes put it.
    QByteArray rgb;
    // 23 x 19 is no multiple of the 8 x 8 tile that PNG interlacing works in, so passes end in
    // incomplete tiles. The factors keep red at 242 and green at 234 or less; x * y reaches 396
    // and is wrapped to a byte, here and in the check below.
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 23; ++x)
            rgb.append(char(x * 11)).append(char(y * 13)).append(char((x * y) & 0xFF));
    const PictureReadResult interlaced = ReadPicture(hostile::Png({23, 19}, 8, 2, rgb, true));
    QVERIFY(interlaced.picture);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 23; ++x)
            QCOMPARE(interlaced.picture->pixels.pixel(x, y), qRgb(x * 11, y * 13, (x * y) & 0xFF));

    // Grey with alpha: grey g at alpha a.
    QByteArray greyAlpha;
    for (int x = 0; x < 4; ++x)
        greyAlpha.append(char(200)).append(char(x * 85));
    const PictureReadResult ga = ReadPicture(hostile::Png({4, 1}, 8, 4, greyAlpha));
    QVERIFY(ga.picture);
    // ARGB32 is not premultiplied. If a picture is stored premultiplied, grey 200 at alpha 85
    // becomes 67 and comes back as 201, hence the tolerance of 2. At alpha 0 such a picture keeps
    // no colour, so x = 0 is checked for alpha only.
    const QImage gaPixels = ga.picture->pixels.convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < 4; ++x) {
        QCOMPARE(qAlpha(gaPixels.pixel(x, 0)), x * 85);
        if (x > 0)
            QVERIFY(qAbs(qRed(gaPixels.pixel(x, 0)) - 200) <= 2);
    }

    // 16 bits a channel: 40000, 20000, 60000 of 65535.
    QImage deep(6, 4, QImage::Format_RGBA64);
    deep.fill(QColor::fromRgba64(40000, 20000, 60000, 65535));
    const PictureReadResult sixteen = ReadPicture(testpictures::Encode(deep, "PNG"));
    QVERIFY(sixteen.picture);
    // The values are scaled by 255 / 65535, that is divided by 257, and rounded: 155.6, 77.8 and
    // 233.46. Blue tells this from taking the high byte, which would give 234.
    QCOMPARE(sixteen.picture->pixels.pixel(3, 2), qRgb(156, 78, 233));

    // CMYK, against Qt's own JPEG reader.
    QByteArray cmyk = hostile::CmykJpeg({48, 32});
    const PictureReadResult ours = ReadPicture(cmyk);
    QVERIFY(ours.picture);
    QBuffer buffer(&cmyk);
    const QImage reference = QImageReader(&buffer, "jpeg").read();
    QCOMPARE(reference.size(), QSize(48, 32));
    QVERIFY(meanDifference(ours.picture->pixels, reference) < 2);
}

void TestPictureFile::largePngsAreReducedButKeepTheirSize()
{
    const PictureReadResult r = ReadPicture(testpictures::Encode(testpictures::Quadrants({2400, 1600}), "PNG"));
    QVERIFY(r.picture);
    QCOMPARE(r.picture->size, QSize(2400, 1600));
    // Unlike the JPEG rows, a PNG must come out at exactly the size of the largest placement. The
    // literal size in the next check keeps LargestPlacement itself from changing unnoticed.
    QCOMPARE(r.picture->pixels.size(), LargestPlacement({2400, 1600}));
    QCOMPARE(r.picture->pixels.size(), QSize(720, 480));
    // (100, 100) stands for about (333, 333) in the original, well inside its top left quarter of
    // 1200 x 800, so no other colour may mix in. PNG is lossless, hence the exact comparison.
    QCOMPARE(r.picture->pixels.pixel(100, 100), qRgb(255, 0, 0));
}

QTEST_MAIN(TestPictureFile)
#include "tst_picture_file.moc"
