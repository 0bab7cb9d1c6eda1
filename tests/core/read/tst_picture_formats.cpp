// The formats beyond JPEG and PNG: each read as the tools that wrote it (or
// Qt's own readers, where Qt reads the format) say it should be, damaged
// and hostile forms refused or bounded, and an SVG drawn at the size it is
// placed at.
#include "conversion.h"
#include "core_printing.h"
#include "qt_bridge.h"
#include "read/loaded_library.h"
#include "read/picture_limits.h"
#include "read/read.h"
#include "test_pictures.h"
#include "text/text.h"

#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace monoslate;

namespace {

// How a fixture's pixels are known: as Qt reads the file itself, exactly as
// the PNG it was made from, or within `tolerance` of it (lossy formats).
enum class Reference { Itself, Source, Near };

// The mean absolute difference of two pictures' premultiplied channels,
// alpha too.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))
                + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * x.width() * x.height());
}

QImage pixelsOf(const SourcePicture& picture)
{
    return ToQImage(*picture.pixels, QImage::Format_ARGB32_Premultiplied);
}

bool have(const QString& tool)
{
    return !QStandardPaths::findExecutable(tool).isEmpty();
}

// The little-endian 32-bit value at `at`, or 0 past the end.
qint32 le32At(const QByteArray& bytes, int at)
{
    if (at < 0 || at + 4 > bytes.size())
        return 0;
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | quint8(bytes[at + i]);
    return qint32(value);
}

// A little-endian 32-bit value at `at`.
void putLe32(QByteArray& bytes, int at, qint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

} // namespace

class TestPictureFormats : public QObject {
    Q_OBJECT
private slots:
    void aThinSvgOnASmallPanelIsDrawn();
    void aLibraryThatIsNotInstalledIsNamed();
    void initTestCase();
    void eachFormatReadsAsItShould_data();
    void eachFormatReadsAsItShould();
    void aTopDownBmpReadsAsABottomUpOne();
    void aTiffTurnedByItsTagComesUpright();
    void damagedAndHostileFormsAreRefused_data();
    void damagedAndHostileFormsAreRefused();
    void hostileSvgsAreBounded();
    void anSvgIconIsDrawnAtTheSizeItIsPlacedAt_data();
    void anSvgIconIsDrawnAtTheSizeItIsPlacedAt();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Runs a shell command in the fixtures' folder; false when it failed.
    bool run(const QString& command) const
    {
        QProcess shell;
        shell.setWorkingDirectory(m_dir.path());
        shell.start(QStringLiteral("sh"), {"-c", command});
        return shell.waitForFinished(120000) && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
    }

    QTemporaryDir m_dir;
};

void TestPictureFormats::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (!have(QStringLiteral("convert")))
        QSKIP("needs ImageMagick to make the fixtures");
    // A photo-like picture, and one with every alpha from clear to opaque.
    QVERIFY(testpictures::WriteFile(path("photo.png"), testpictures::Encode(testpictures::Noise({90, 60}, 3), "PNG")));
    QImage faded = testpictures::Quadrants({90, 60}).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < faded.height(); ++y)
        for (int x = 0; x < faded.width(); ++x) {
            const QRgb p = faded.pixel(x, y);
            faded.setPixel(x, y, qRgba(qRed(p), qGreen(p), qBlue(p), x * 255 / (faded.width() - 1)));
        }
    QVERIFY(testpictures::WriteFile(path("faded.png"), testpictures::Encode(faded, "PNG")));
    QVERIFY(
        testpictures::WriteFile(path("quadrants.png"), testpictures::Encode(testpictures::Quadrants({90, 60}), "PNG")));
}

void TestPictureFormats::eachFormatReadsAsItShould_data()
{
    QTest::addColumn<QString>("command"); // makes `file` from the PNGs
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("source"); // the PNG it was made from
    QTest::addColumn<int>("reference");
    QTest::addColumn<double>("tolerance");
    const int itself = int(Reference::Itself), exact = int(Reference::Source), near = int(Reference::Near);
    auto row = [](const char* name, const char* command, const char* file, const char* source, int reference,
                   double tolerance = 0) {
        QTest::newRow(name) << QString::fromLatin1(command) << QString::fromLatin1(file) << QString::fromLatin1(source)
                            << reference << tolerance;
    };
    // BMP, each depth and coding; Qt reads them all.
    row("BMP 1 bit", "convert photo.png -monochrome BMP3:b1.bmp", "b1.bmp", "photo.png", itself);
    row("BMP 4 bits", "convert photo.png -colors 16 BMP3:b4.bmp", "b4.bmp", "photo.png", itself);
    row("BMP 4 bits, RLE4", "convert photo.png -colors 16 -compress RLE BMP3:b4r.bmp", "b4r.bmp", "photo.png", itself);
    row("BMP 8 bits", "convert photo.png -colors 200 BMP3:b8.bmp", "b8.bmp", "photo.png", itself);
    row("BMP 8 bits, RLE8", "convert photo.png -colors 200 -compress RLE BMP3:b8r.bmp", "b8r.bmp", "photo.png", itself);
    // Qt widens 16 bits' channels by shifting alone (31 is 248); ImageMagick
    // repeats their bits (31 is 255), as Monoslate does.
    row("BMP 16 bits, 5-6-5", "convert photo.png -define bmp:subtype=RGB565 b16.bmp && convert b16.bmp b16.png",
        "b16.bmp", "b16.png", exact);
    row("BMP 16 bits, 5-5-5", "convert photo.png -define bmp:subtype=RGB555 b15.bmp && convert b15.bmp b15.png",
        "b15.bmp", "b15.png", exact);
    row("BMP 24 bits", "convert photo.png BMP3:b24.bmp", "b24.bmp", "photo.png", exact);
    row("BMP 32 bits with alpha", "convert faded.png BMP:b32.bmp", "b32.bmp", "faded.png", itself);
    // GIF: Qt reads it too.
    row("GIF", "convert photo.png g.gif", "g.gif", "photo.png", itself);
    row("GIF, interlaced", "convert photo.png -interlace GIF gi.gif", "gi.gif", "photo.png", itself);
    row("GIF with a transparent colour", "convert faded.png -channel A -threshold 50% gt.gif", "gt.gif", "faded.png",
        itself);
    // PBM, PGM and PPM, plain and raw: Qt reads them.
    row("PBM, plain", "convert photo.png -monochrome -compress none p1.pbm", "p1.pbm", "photo.png", itself);
    row("PGM, plain", "convert photo.png -colorspace Gray -compress none p2.pgm", "p2.pgm", "photo.png", itself);
    row("PPM, plain", "convert photo.png -compress none p3.ppm", "p3.ppm", "photo.png", exact);
    row("PBM, raw", "convert photo.png -monochrome p4.pbm", "p4.pbm", "photo.png", itself);
    row("PGM, raw", "convert photo.png -colorspace Gray p5.pgm", "p5.pgm", "photo.png", itself);
    row("PPM, raw", "convert photo.png p6.ppm", "p6.ppm", "photo.png", exact);
    row("PPM, 16 bits", "convert photo.png -depth 16 p16.ppm", "p16.ppm", "photo.png", exact);
    // TIFF: grey, palette, RGB, one bit, sixteen bits, tiles.
    row("TIFF, RGB", "convert photo.png t.tif", "t.tif", "photo.png", exact);
    row("TIFF, RGB, 16 bits", "convert photo.png -depth 16 t16.tif", "t16.tif", "photo.png", exact);
    row("TIFF, tiled, LZW", "convert photo.png -compress LZW -define tiff:tile-geometry=32x32 tt.tif", "tt.tif",
        "photo.png", exact);
    row("TIFF, with alpha", "convert faded.png ta.tif", "ta.tif", "faded.png", near, 0.6);
    row("TIFF, palette", "convert quadrants.png -type Palette tp.tif", "tp.tif", "quadrants.png", exact);
    row("TIFF, grey", "convert photo.png -colorspace Gray -depth 8 tg.tif && convert tg.tif tg.png", "tg.tif", "tg.png",
        exact);
    row("TIFF, grey, 16 bits",
        "convert photo.png -colorspace Gray -depth 16 tg16.tif && convert tg16.tif -depth 8 "
        "tg16.png",
        "tg16.tif", "tg16.png", near, 0.5);
    row("TIFF, one bit", "convert photo.png -monochrome -type bilevel t1.tif && convert t1.tif t1.png", "t1.tif",
        "t1.png", exact);
    // WebP, lossless and lossy, still and animated.
    row("WebP, lossless", "cwebp -quiet -lossless photo.png -o wl.webp", "wl.webp", "photo.png", exact);
    row("WebP, lossless with alpha", "cwebp -quiet -lossless -exact faded.png -o wa.webp", "wa.webp", "faded.png", near,
        0.6);
    row("WebP, lossy", "cwebp -quiet -q 95 quadrants.png -o wq.webp", "wq.webp", "quadrants.png", near, 3);
    row("WebP, animated: its first frame", "img2webp -lossless photo.png quadrants.png -o wn.webp", "wn.webp",
        "photo.png", exact);
    // HEIC and AVIF, lossy.
    row("HEIC", "convert quadrants.png -quality 95 h.heic", "h.heic", "quadrants.png", near, 3);
    row("AVIF", "convert quadrants.png -quality 95 a.avif", "a.avif", "quadrants.png", near, 3);
}

void TestPictureFormats::eachFormatReadsAsItShould()
{
    QFETCH(QString, command);
    QFETCH(QString, file);
    QFETCH(QString, source);
    QFETCH(int, reference);
    QFETCH(double, tolerance);
    const QString tool = command.section(u' ', 0, 0);
    if (!have(tool))
        QSKIP("needs the tool that writes the format");
    QVERIFY2(run(command), qPrintable(command));
    const QByteArray bytes = testpictures::ReadFile(path(file));
    const Result<SourcePicture> fromMemory = ReadPicture(BytesOf(bytes));
    QVERIFY2(fromMemory.ok(), fromMemory.ok() ? "" : fromMemory.error().c_str());
    // The same from the file as from memory.
    const Result<SourcePicture> fromFile = ReadPictureFile(LocalPath(path(file)));
    QVERIFY(fromFile.ok());
    QVERIFY(*fromFile->pixels == *fromMemory->pixels);
    const QImage expected = reference == int(Reference::Itself) ? QImage(path(file)) : QImage(path(source));
    QVERIFY(!expected.isNull());
    QCOMPARE(fromMemory->size, (Size{expected.width(), expected.height()}));
    const QImage got = pixelsOf(*fromMemory);
    if (reference == int(Reference::Near)) {
        const double difference = meanDifference(got, expected);
        QVERIFY2(difference <= tolerance, qPrintable(QString::number(difference)));
    } else {
        // The pixels alone: a PNG's gamma chunk gives Qt's picture a colour
        // space, which is no pixel.
        QImage e = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        e.setColorSpace({});
        QCOMPARE(got, e);
    }
}

void TestPictureFormats::aTopDownBmpReadsAsABottomUpOne()
{
    // Qt writes a 24-bit bitmap bottom-up; the same rows top first, and the
    // height negative, is the same picture.
    const QImage picture = testpictures::Quadrants({30, 20});
    QByteArray bmp = testpictures::Encode(picture, "BMP");
    QVERIFY(bmp.size() > 54);
    const int pixelsAt = le32At(bmp, 10);
    const int rowBytes = (30 * 24 + 31) / 32 * 4;
    QCOMPARE(le32At(bmp, 22), 20);
    QCOMPARE(bmp.size() - pixelsAt, rowBytes * 20);
    QByteArray topDown = bmp.left(pixelsAt);
    for (int y = 19; y >= 0; --y)
        topDown += bmp.mid(pixelsAt + y * rowBytes, rowBytes);
    putLe32(topDown, 22, -20);
    const Result<SourcePicture> read = ReadPicture(BytesOf(topDown));
    QVERIFY(read.ok());
    QCOMPARE(pixelsOf(*read), picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TestPictureFormats::aTiffTurnedByItsTagComesUpright()
{
    // Stored as the PNG is, tagged "right, top" (6: seen turned clockwise).
    QVERIFY(run(QStringLiteral("convert quadrants.png -orient RightTop turned.tif")));
    const Result<SourcePicture> read = ReadPictureFile(LocalPath(path("turned.tif")));
    QVERIFY(read.ok());
    QCOMPARE(read->size, (Size{60, 90}));
    QCOMPARE(pixelsOf(*read),
        testpictures::Quadrants({90, 60})
            .transformed(QTransform().rotate(90))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TestPictureFormats::damagedAndHostileFormsAreRefused_data()
{
    QTest::addColumn<QString>("command"); // makes hostile.bin, or nothing
    QTest::addColumn<QByteArray>("bytes"); // when there is no command
    QTest::addColumn<QString>("refusal"); // what the failure says
    auto made = [](const char* name, const char* command, const char* refusal) {
        QTest::newRow(name) << QString::fromLatin1(command) << QByteArray() << QString::fromLatin1(refusal);
    };
    auto given = [](const char* name, const QByteArray& bytes, const char* refusal) {
        QTest::newRow(name) << QString() << bytes << QString::fromLatin1(refusal);
    };
    // Cut in half: the rows, frames or boxes that remain are not a picture.
    made("a BMP cut in half", "convert photo.png BMP3:x.bmp && head -c 8000 x.bmp > hostile.bin", "is truncated");
    made("a GIF cut in half", "convert photo.png x.gif && head -c 3000 x.gif > hostile.bin", "is damaged");
    made("a TIFF cut in half", "convert photo.png x.tif && head -c 8000 x.tif > hostile.bin", "is damaged");
    made("a WebP cut in half", "cwebp -quiet -q 90 photo.png -o x.webp && head -c 800 x.webp > hostile.bin",
        "is damaged");
    made("a HEIC cut in half", "convert photo.png x.heic && head -c 1500 x.heic > hostile.bin", "is damaged");
    made("a PPM cut in half", "convert photo.png x.ppm && head -c 8000 x.ppm > hostile.bin", "is truncated");
    made("a PBM cut in half, plain",
        "convert photo.png -monochrome -compress none x.pbm && head -c 3000 x.pbm > "
        "hostile.bin",
        "is truncated or damaged");
    made("an SVG cut inside a tag",
        "printf '<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
        "height=\"10\"><rect x=\"1\" y=' > hostile.bin",
        "is damaged");
    // Sizes that lie, or that no picture has.
    given("a PGM of 1 × 60,000", QByteArray("P5\n1 60000\n255\n") + QByteArray(60000, '\x80'), "is too large");
    given("a PPM claiming 20,000 × 20,000", QByteArray("P6\n20000 20000\n255\n") + QByteArray(300, '\x80'),
        "is too large");
    given("a PPM claiming more rows than it holds", QByteArray("P6\n100 100\n255\n") + QByteArray(300, '\x80'),
        "is truncated");
    QByteArray wideBmp = testpictures::Encode(testpictures::Solid({8, 8}, Qt::red), "BMP");
    putLe32(wideBmp, 18, 100000);
    given("a BMP claiming 100,000 pixels a row", wideBmp, "is too large");
    QByteArray longBmp = testpictures::Encode(testpictures::Solid({8, 8}, Qt::red), "BMP");
    putLe32(longBmp, 22, 5000);
    given("a BMP claiming more rows than it holds", longBmp, "is truncated");
    QByteArray palette
        = testpictures::Encode(testpictures::Solid({8, 8}, Qt::red).convertToFormat(QImage::Format_Indexed8), "BMP");
    putLe32(palette, 10, 1 << 30);
    given("a BMP whose pixels lie past its end", palette, "is truncated");
    given("a GIF of 65,535 × 65,535",
        QByteArray("GIF89a\xFF\xFF\xFF\xFF\x80\0\0\0\0\0\xFF\xFF\xFF,\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;", 35),
        "is too large");
    // Nesting built to exhaust a reader.
    QByteArray nested = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">";
    for (int i = 0; i < 10000; ++i)
        nested += "<g>";
    for (int i = 0; i < 10000; ++i)
        nested += "</g>";
    given("an SVG nesting 10,000 groups", nested + "</svg>", "nest deeper than");
    given("an SVG without a size", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>",
        "without a size");
}

void TestPictureFormats::damagedAndHostileFormsAreRefused()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    if (!command.isEmpty()) {
        const QString tool = command.section(u' ', 0, 0);
        if (!have(tool == u"printf" ? QStringLiteral("sh") : tool))
            QSKIP("needs the tool that writes the format");
        QVERIFY2(run(command), qPrintable(command));
        bytes = testpictures::ReadFile(path("hostile.bin"));
    }
    const Result<SourcePicture> read = ReadPicture(BytesOf(bytes));
    QVERIFY(!read.ok());
    QVERIFY2(read.error().find(ToUtf8(refusal)) != std::string::npos, read.error().c_str());
    // One line, as the status line and the command line show it.
    QVERIFY(read.error().find('\n') == std::string::npos);
}

void TestPictureFormats::hostileSvgsAreBounded()
{
    // A viewport of 20,000 × 20,000 is drawn no larger than its largest
    // placement; an outside file it names is never read (it would have
    // made the picture black).
    QVERIFY(testpictures::WriteFile(
        path("black.png"), testpictures::Encode(testpictures::Solid({50, 50}, Qt::black), "PNG")));
    const QByteArray huge = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20000\" height=\"20000\">"
                            "<rect width=\"20000\" height=\"20000\" fill=\"white\"/></svg>";
    const Result<SourcePicture> large = ReadPicture(BytesOf(huge));
    QVERIFY(large.ok());
    QCOMPARE(large->size, (Size{20000, 20000}));
    QVERIFY(large->pixels->width() <= 2 * kDefaultPanel.width && large->pixels->height() <= 2 * kDefaultPanel.height);
    for (const QString& href : {path("black.png"), QUrl::fromLocalFile(path("black.png")).toString()}) {
        const QByteArray outside
            = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
              "width=\"50\" height=\"50\"><image width=\"50\" height=\"50\" xlink:href=\""
            + href.toUtf8() + "\"/></svg>";
        const Result<SourcePicture> read = ReadPicture(BytesOf(outside));
        QVERIFY(read.ok());
        const QImage pixels = pixelsOf(*read);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                QCOMPARE(qAlpha(pixels.pixel(x, y)), 0);
    }
}

void TestPictureFormats::anSvgIconIsDrawnAtTheSizeItIsPlacedAt_data()
{
    // A 24 × 24 icon: a black square from 4 to 12 on white. At each zoom,
    // its pixels on a 64 × 64 panel (gfx rows, 1 black) are the square, its
    // sides scaled by the zoom: never a grey edge, so the threshold cannot
    // move them.
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("from"); // the first black column and row
    QTest::addColumn<int>("to"); // one past the last
    QTest::newRow("100 %") << 100 << 4 << 12;
    QTest::newRow("150 %") << 150 << 6 << 18;
    QTest::newRow("200 %") << 200 << 8 << 24;
}

void TestPictureFormats::anSvgIconIsDrawnAtTheSizeItIsPlacedAt()
{
    QFETCH(int, zoom);
    QFETCH(int, from);
    QFETCH(int, to);
    const QByteArray icon
        = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\">"
          "<rect width=\"24\" height=\"24\" fill=\"white\"/>"
          "<rect x=\"4\" y=\"4\" width=\"8\" height=\"8\" fill=\"black\"/></svg>";
    const ReadTarget target{{64, 64}, {}};
    const Result<SourcePicture> read = ReadPicture(BytesOf(icon), target);
    QVERIFY(read.ok());
    for (const int threshold : {40, 96, 180}) {
        ConversionSettings settings;
        settings.format = {{64, 64}, *Named<BitmapLayout>("gfx")};
        settings.zoomPercent = zoom;
        settings.background = Background::White;
        settings.threshold = threshold;
        const ConversionResult result = ConvertPicture(*read, settings);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool black = (result.frame.bytes[std::size_t(y * 8 + x / 8)] >> (7 - x % 8)) & 1;
                const bool inSquare = x >= from && x < to && y >= from && y < to;
                QVERIFY2(black == inSquare,
                    qPrintable(QStringLiteral("%1, %2 at threshold %3").arg(x).arg(y).arg(threshold)));
            }
    }
}

void TestPictureFormats::aLibraryThatIsNotInstalledIsNamed()
{
    // SVG and HEIF pictures open their libraries when first read; one that
    // is not there is a reason, not a crash.
    LoadedLibrary absent("libmonoslate-absent.so.9");
    QVERIFY(!absent.isOpen());
    QVERIFY2(absent.error().find("libmonoslate-absent.so.9") != std::string::npos, absent.error().c_str());
    double (*function)(double) = nullptr;
    QVERIFY(!absent.take(function, "cos"));
    QVERIFY(function == nullptr);
    LoadedLibrary maths("libm.so.6");
    QVERIFY(maths.isOpen());
    QVERIFY(maths.take(function, "cos"));
    QCOMPARE(function(0.0), 1.0);
    QVERIFY(!maths.take(function, "no_such_function_here"));
    QCOMPARE(maths.error(), std::string("no_such_function_here is missing from the library"));
}

void TestPictureFormats::aThinSvgOnASmallPanelIsDrawn()
{
    // 1000 × 2 on a 128 × 32 panel is placed at 128 × 0: drawn at one
    // pixel high all the same, never as an empty picture.
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='2'>"
                           "<rect width='1000' height='2' fill='black'/></svg>";
    const Result<SourcePicture> read = ReadPicture(BytesOf(svg), {{128, 32}, {}});
    QVERIFY2(read.ok(), read.error().c_str());
    QVERIFY(!read->isNull());
    QCOMPARE(read->size, (Size{1000, 2}));
    QCOMPARE(read->pixels->size(), (Size{128, 1}));
}

QTEST_APPLESS_MAIN(TestPictureFormats)
#include "tst_picture_formats.moc"
