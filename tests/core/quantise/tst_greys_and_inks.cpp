// Frames of four greys and of black, white and an accent: how their values
// are packed, how pictures become them, and that every form reads back.
// The packed bytes below were worked by hand from the format's rules.
#include "conversion.h"
#include "core_printing.h"
#include "pack/pack.h"
#include "quantise/quantise.h"
#include "test_pictures.h"
#include "text/text.h"

#include <QTest>

#include <set>

using namespace monoslate;

Q_DECLARE_METATYPE(monoslate::FrameFormat)

namespace {

QByteArray hex(const std::vector<std::uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())).toHex(' ').toUpper();
}

// A grey ramp, black to white, over the top half, and blocks of red,
// yellow, blue and white below: every grey and both accents show.
SourcePicture rampAndColours()
{
    QImage image(700, 500, QImage::Format_RGB32);
    const QRgb blocks[4] = {qRgb(220, 20, 20), qRgb(240, 220, 0), qRgb(20, 40, 200), qRgb(255, 255, 255)};
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 700; ++x) {
            const int grey = x * 255 / 699;
            image.setPixel(x, y, y < 250 ? qRgb(grey, grey, grey) : blocks[x / 175]);
        }
    }
    return testpictures::Source(image);
}

// A plane's hex: its first row's bytes, then seven rows of `rest`.
QByteArray plane(const QByteArray& row, const QByteArray& rest)
{
    QByteArray s = row;
    for (int i = 0; i < 7; ++i)
        s += ' ' + rest;
    return s;
}

FrameFormat format(const char* layout, int depth, int planes, Colours colours = Colours::BlackWhite,
    AccentBit accentBit = AccentBit::One)
{
    FrameFormat f{{8, 8}, *Named<BitmapLayout>(layout)};
    f.depth = depth;
    f.planes = planes;
    f.colours = colours;
    f.accentBit = accentBit;
    return f;
}

// Rows from the top left, MSB first, padded, 1 = white.
FrameFormat rowsWhiteOne(
    int depth, int planes, Colours colours = Colours::BlackWhite, AccentBit accentBit = AccentBit::One)
{
    FrameFormat f = format("gfx", depth, planes, colours, accentBit);
    f.layout.white = WhiteBit::One;
    return f;
}

// An 8 × 8 picture of one colour a column.
SourcePicture columns(const std::array<QRgb, 8>& colours)
{
    QImage image(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, colours[std::size_t(x)]);
    return testpictures::Source(image);
}

QList<int> firstRowValues(const ConversionResult& r)
{
    const FramePixels p = UnpackFrame(r.frame);
    return QList<int>(p.row(0), p.row(0) + 8);
}

} // namespace

class TestGreysAndInks : public QObject {
    Q_OBJECT
private slots:
    void packing_data();
    void packing();
    void fourGreysWithoutDitheringMeetThreeThresholds();
    void inksWithoutDitheringAreTheNearest();
    void tintedGreysTakeNoAccent_data();
    void tintedGreysTakeNoAccent();
    void everyFormReadsBack_data();
    void everyFormReadsBack();
    void everyPixelHasItsOwnBits_data();
    void everyPixelHasItsOwnBits();
    void planesHoldTheirOwnBytes();
    void invalidFormsAreRefused_data();
    void invalidFormsAreRefused();
    void photosAreToldFromDrawings_data();
    void photosAreToldFromDrawings();
};

void TestGreysAndInks::packing_data()
{
    QTest::addColumn<FrameFormat>("format");
    QTest::addColumn<QList<int>>("first");
    QTest::addColumn<QByteArray>("bytes");
    const QList<int> greys{0, 1, 2, 3, 0, 1, 2, 3};
    const QList<int> inks{0, 1, 2, 0, 1, 2, 0, 1};
    // Two bits a pixel, the first pixel's in bits 7-6 (MSB first) or 1-0
    // (LSB first); 1 = black writes each value v as 3 − v.
    QTest::newRow("four greys, packed, MSB, 1 = white") << rowsWhiteOne(2, 1) << greys << plane("1B 1B", "00 00");
    QTest::newRow("four greys, packed, gfx") << format("gfx", 2, 1) << greys << plane("E4 E4", "FF FF");
    QTest::newRow("four greys, packed, xbm") << format("xbm", 2, 1) << greys << plane("1B 1B", "FF FF");
    // Bit planes: the high bits' plane, then the low bits'.
    QTest::newRow("four greys, planes, 1 = white")
        << rowsWhiteOne(2, 2) << greys << plane("33", "00") + ' ' + plane("55", "00");
    QTest::newRow("four greys, planes, gfx")
        << format("gfx", 2, 2) << greys << plane("CC", "FF") + ' ' + plane("AA", "FF");
    // Black and white as a one-bit frame (the accent white), then the accent.
    QTest::newRow("red, 1 = white") << rowsWhiteOne(1, 2, Colours::BlackWhiteRed) << inks
                                    << plane("6D", "00") + ' ' + plane("24", "00");
    QTest::newRow("red, gfx") << format("gfx", 1, 2, Colours::BlackWhiteRed) << inks
                              << plane("92", "FF") + ' ' + plane("24", "00");
    QTest::newRow("yellow, accent bit 0") << rowsWhiteOne(1, 2, Colours::BlackWhiteYellow, AccentBit::Zero) << inks
                                          << plane("6D", "00") + ' ' + plane("DB", "FF");
    // Rows from the right: x = 7, 6, 5, 4 make the first byte, x = 7 in
    // bits 1-0 (LSB first) or 7-6 (MSB first).
    FrameFormat fromRight = rowsWhiteOne(2, 1);
    fromRight.layout.start = Corner::TopRight;
    QTest::newRow("four greys, packed, from the right, MSB") << fromRight << greys << plane("E4 E4", "00 00");
    fromRight.layout.bitOrder = BitOrder::LsbFirst;
    QTest::newRow("four greys, packed, from the right, LSB") << fromRight << greys << plane("1B 1B", "00 00");
    fromRight.depth = 1;
    fromRight.planes = 2;
    fromRight.colours = Colours::BlackWhiteRed;
    QTest::newRow("red, from the right, LSB") << fromRight << inks << plane("6D", "00") + ' ' + plane("24", "00");
}

void TestGreysAndInks::packing()
{
    QFETCH(FrameFormat, format);
    QFETCH(QList<int>, first);
    QFETCH(QByteArray, bytes);
    FramePixels pixels({8, 8}, 0);
    for (int x = 0; x < 8; ++x)
        pixels.row(0)[x] = std::uint8_t(first[x]);
    const Frame frame = PackFrame(pixels, format);
    QCOMPARE(hex(frame.bytes), bytes);
    QCOMPARE(int(frame.bytes.size()), FrameByteCount(format));
    QCOMPARE(UnpackFrame(frame), pixels);
}

void TestGreysAndInks::fourGreysWithoutDitheringMeetThreeThresholds()
{
    // Threshold 96: at least dark grey above 32, light grey above 96, white
    // above 160.
    ConversionSettings settings;
    settings.format = format("gfx", 2, 1);
    const ConversionResult r
        = ConvertPicture(columns({qRgb(32, 32, 32), qRgb(33, 33, 33), qRgb(96, 96, 96), qRgb(97, 97, 97),
                             qRgb(160, 160, 160), qRgb(161, 161, 161), qRgb(0, 0, 0), qRgb(255, 255, 255)}),
            settings);
    QCOMPARE(firstRowValues(r), (QList<int>{0, 1, 1, 2, 2, 3, 0, 3}));
    // The preview shows the greys 0, 85, 170 and 255.
    QCOMPARE(r.workingFrame.pixel(1, 0), 0xFF555555u);
    QCOMPARE(r.workingFrame.pixel(3, 0), 0xFFAAAAAAu);
    // Inverting takes each grey v to 3 − v.
    settings.invert = true;
    QCOMPARE(firstRowValues(
                 ConvertPicture(columns({qRgb(32, 32, 32), qRgb(33, 33, 33), qRgb(96, 96, 96), qRgb(97, 97, 97),
                                    qRgb(160, 160, 160), qRgb(161, 161, 161), qRgb(0, 0, 0), qRgb(255, 255, 255)}),
                     settings)),
        (QList<int>{3, 2, 2, 1, 1, 0, 3, 0}));
}

void TestGreysAndInks::inksWithoutDitheringAreTheNearest()
{
    // Black, white, the panel's red itself and a pure red, a deep blue (no
    // mix of the inks shows it: its light is near black's), a light and a
    // dark grey, and a dull light pink, nearer white than red.
    ConversionSettings settings;
    settings.format = format("gfx", 1, 2, Colours::BlackWhiteRed);
    const ConversionResult r
        = ConvertPicture(columns({qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0xC8, 0x1E, 0x1E), qRgb(255, 0, 0),
                             qRgb(0, 0, 160), qRgb(200, 200, 200), qRgb(40, 40, 40), qRgb(240, 225, 225)}),
            settings);
    QCOMPARE(firstRowValues(r), (QList<int>{0, 1, 2, 2, 0, 1, 0, 1}));
    QCOMPARE(r.workingFrame.pixel(2, 0), 0xFFC81E1Eu);
    // Another accent is its own colour in the preview; yellow takes yellow.
    settings.format.colours = Colours::BlackWhiteYellow;
    settings.format.accent = 0xF0E000;
    const ConversionResult y
        = ConvertPicture(columns({qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0xF0, 0xE0, 0), qRgb(255, 255, 0),
                             qRgb(0, 0, 160), qRgb(200, 200, 200), qRgb(40, 40, 40), qRgb(0xF0, 0xE0, 0)}),
            settings);
    QCOMPARE(firstRowValues(y), (QList<int>{0, 1, 2, 2, 0, 1, 0, 2}));
    QCOMPARE(y.workingFrame.pixel(2, 0), 0xFFF0E000u);
}

void TestGreysAndInks::tintedGreysTakeNoAccent_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("accented");
    QTest::newRow("grey") << QColor(180, 180, 180) << false;
    QTest::newRow("a warm grey") << QColor(185, 180, 180) << false;
    QTest::newRow("a sandy grey") << QColor(190, 188, 180) << false;
    QTest::newRow("a brownish grey") << QColor(171, 160, 155) << false;
    QTest::newRow("a dull pink") << QColor(200, 120, 120) << true;
}

void TestGreysAndInks::tintedGreysTakeNoAccent()
{
    // A flat field dithered in black, white and red: a grey or a faint tint
    // of one takes no red dot at all; a colour of red's hue takes many.
    QFETCH(QColor, colour);
    QFETCH(bool, accented);
    ConversionSettings settings;
    settings.format = format("gfx", 1, 2, Colours::BlackWhiteRed);
    settings.format.panel = {120, 80};
    settings.dither = Dither::FloydSteinberg;
    const ConversionResult r = ConvertPicture(testpictures::Source(testpictures::Solid({120, 80}, colour)), settings);
    const FramePixels p = UnpackFrame(r.frame);
    const auto red = std::count(p.values.begin(), p.values.end(), kAccentPixel);
    if (accented)
        QVERIFY2(red > 120 * 80 / 2, qPrintable(QString::number(red)));
    else
        QCOMPARE(red, 0);
}

void TestGreysAndInks::everyFormReadsBack_data()
{
    QTest::addColumn<FrameFormat>("format");
    QTest::addColumn<int>("dither");
    const std::pair<const char*, std::array<int, 3>> forms[] = {
        {"four greys, packed", {2, 1, int(Colours::BlackWhite)}},
        {"four greys, planes", {2, 2, int(Colours::BlackWhite)}},
        {"red", {1, 2, int(Colours::BlackWhiteRed)}},
        {"yellow", {1, 2, int(Colours::BlackWhiteYellow)}},
    };
    for (const char* layout : {"default", "gfx", "xbm", "pages"}) {
        for (const auto& [form, f] : forms) {
            for (const QSize size : {QSize(250, 122), QSize(128, 64)}) {
                FrameFormat fmt{{size.width(), size.height()}, *Named<BitmapLayout>(layout)};
                fmt.depth = f[0];
                fmt.planes = f[1];
                fmt.colours = Colours(f[2]);
                QTest::addRow("%s, %s, %dx%d", layout, form, size.width(), size.height())
                    << fmt << int(Dither::FloydSteinberg);
            }
        }
    }
    // Rows from the bottom right, LSB first, running on: lines that start
    // and end inside a byte.
    for (const auto& [form, f] : forms) {
        FrameFormat fmt{
            {250, 122}, {Scan::Rows, Corner::BottomRight, BitOrder::LsbFirst, Padding::Packed, WhiteBit::Zero}};
        fmt.depth = f[0];
        fmt.planes = f[1];
        fmt.colours = Colours(f[2]);
        QTest::addRow("rows from the bottom right, %s", form) << fmt << int(Dither::FloydSteinberg);
    }
    FrameFormat defaultPanel;
    defaultPanel.depth = 2;
    for (const Dither d : {Dither::None, Dither::Bayer4, Dither::BlueNoise, Dither::Atkinson})
        QTest::addRow("default, four greys, mode %d", int(d)) << defaultPanel << int(d);
    defaultPanel.depth = 1;
    defaultPanel.planes = 2;
    defaultPanel.colours = Colours::BlackWhiteRed;
    defaultPanel.accentBit = AccentBit::Zero;
    for (const Dither d : {Dither::None, Dither::Bayer8, Dither::Stucki})
        QTest::addRow("default, red, accent bit 0, mode %d", int(d)) << defaultPanel << int(d);
}

void TestGreysAndInks::everyFormReadsBack()
{
    // convert → the code area's text → parse → render: the same pixels,
    // every plane declared under its own name.
    QFETCH(FrameFormat, format);
    QFETCH(int, dither);
    ConversionSettings settings;
    settings.format = format;
    settings.dither = Dither(dither);
    settings.zoomPercent = 80;
    const ConversionResult r = ConvertPicture(rampAndColours(), settings);
    QCOMPARE(int(r.frame.bytes.size()), FrameByteCount(format));
    const std::string text = CodeAreaText(r, "pic");
    const std::string second = "gpic" + std::string(SecondPlaneSuffix(format)) + "[";
    QVERIFY(text.find(second) != std::string::npos);
    const ParsedFrame parsed = ParseCodeText(text, format);
    QVERIFY(parsed.frame);
    QCOMPARE(parsed.tokenCount, std::int64_t(FrameByteCount(format)));
    QCOMPARE(*parsed.frame, r.frame);
    QCOMPARE(RenderFrame(*parsed.frame), r.workingFrame);
    // The preview shows every one of the form's colours, and nothing else.
    std::set<std::uint32_t> seen;
    for (int y = 0; y < r.workingFrame.height(); ++y)
        for (int x = 0; x < r.workingFrame.width(); ++x)
            seen.insert(r.workingFrame.pixel(x, y));
    QCOMPARE(int(seen.size()), LevelCount(format));
}

void TestGreysAndInks::everyPixelHasItsOwnBits_data()
{
    everyFormReadsBack_data();
}

void TestGreysAndInks::everyPixelHasItsOwnBits()
{
    // A pixel's address (AddressIn, which Frame::pixel and setPixel go by)
    // and the packer's walk through the lines agree for every form: a frame
    // made pixel by pixel is the packed one, and reads back as it unpacks.
    QFETCH(FrameFormat, format);
    FramePixels pixels(format.panel, 0);
    quint32 state = 11;
    for (std::uint8_t& v : pixels.values) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<std::uint8_t>((state >> 28) % std::uint32_t(LevelCount(format)));
    }
    const Frame packed = PackFrame(pixels, format);
    // A blank frame, white to its fill bits, then every pixel set.
    Frame set = PackFrame(FramePixels(format.panel, WhitePixel(format)), format);
    for (int y = 0; y < format.panel.height; ++y)
        for (int x = 0; x < format.panel.width; ++x)
            set.setPixel(x, y, pixels.row(y)[x]);
    QCOMPARE(hex(set.bytes), hex(packed.bytes));
    for (int y = 0; y < format.panel.height; ++y)
        for (int x = 0; x < format.panel.width; ++x)
            if (packed.pixel(x, y) != pixels.row(y)[x])
                QFAIL(qPrintable(QStringLiteral("(%1, %2) reads %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(packed.pixel(x, y))
                                     .arg(pixels.row(y)[x])));
}

void TestGreysAndInks::planesHoldTheirOwnBytes()
{
    // A byte moved from the first plane's declaration to the second's: the
    // total is a frame's, the planes are not; no frame, and the count says
    // the first plane is one short.
    const FrameFormat f = format("gfx", 1, 2, Colours::BlackWhiteRed);
    const QString byte = QStringLiteral("0x00,");
    const QString text = QStringLiteral("unsigned char gX[7] = {") + byte.repeated(7) + QStringLiteral("};\n")
        + QStringLiteral("unsigned char gX_red[9] = {") + byte.repeated(9) + QStringLiteral("};\n");
    const ParsedFrame parsed = ParseCodeText(text.toStdString(), f);
    QVERIFY(!parsed.frame);
    QCOMPARE(parsed.tokenCount, std::int64_t(15));
    // Each its own: a frame.
    const QString right = QStringLiteral("unsigned char gX[8] = {") + byte.repeated(8) + QStringLiteral("};\n")
        + QStringLiteral("unsigned char gX_red[8] = {") + byte.repeated(8) + QStringLiteral("};\n");
    QVERIFY(ParseCodeText(right.toStdString(), f).frame);
}

void TestGreysAndInks::invalidFormsAreRefused_data()
{
    QTest::addColumn<FrameFormat>("format");
    QTest::addColumn<int>("dither");
    FrameFormat f;
    f.planes = 2;
    QTest::newRow("black and white in two planes") << f << int(Dither::None);
    f = {};
    f.depth = 2;
    f.colours = Colours::BlackWhiteRed;
    QTest::newRow("red in two bits") << f << int(Dither::None);
    f = {};
    f.accent = 0xFF0000;
    QTest::newRow("an accent without one") << f << int(Dither::None);
    f = {};
    f.depth = 3;
    QTest::newRow("three bits") << f << int(Dither::None);
    f = {};
    f.planes = 2;
    f.colours = Colours::BlackWhiteRed;
    QTest::newRow("direct binary search with red") << f << int(Dither::DirectBinarySearch);
}

void TestGreysAndInks::invalidFormsAreRefused()
{
    QFETCH(FrameFormat, format);
    QFETCH(int, dither);
    ConversionSettings settings;
    settings.format = format;
    settings.dither = Dither(dither);
    QVERIFY(!CheckSettings(settings));
}

// Pictures of 256 × 4 greys, hand-made: a picture is photo-like with at least
// 64 levels and a quarter of its pixels within levels 32 to 223.
void TestGreysAndInks::photosAreToldFromDrawings_data()
{
    QTest::addColumn<QList<int>>("row"); // the grey of each column, repeated down
    QTest::addColumn<bool>("photo");
    QList<int> ramp, halves, edged, sixtyThree, sixtyFour, quarter;
    for (int x = 0; x < 256; ++x) {
        ramp << x;
        halves << (x < 128 ? 0 : 255);
        // Black and white with an antialiased edge through every level.
        edged << (x < 96 ? 0 : x < 160 ? (x - 96) * 4 : 255);
        // Levels 0, 4, … 252: 64 levels, all but eight in the middle.
        sixtyFour << (x / 4) * 4;
        sixtyThree << std::min(x / 4, 62) * 4;
        // 64 levels in the middle (two apart, which luma's rounding down
        // keeps apart), 64 of the 256 pixels: a quarter exactly.
        quarter << (x < 64 ? 40 + 2 * x : x < 160 ? 0 : 255);
    }
    QTest::newRow("a ramp") << ramp << true;
    QTest::newRow("black and white") << halves << false;
    QTest::newRow("an antialiased edge") << edged << false;
    QTest::newRow("64 levels") << sixtyFour << true;
    QTest::newRow("63 levels") << sixtyThree << false;
    QTest::newRow("a quarter between") << quarter << true;
    QTest::newRow("nothing") << QList<int>{} << false;
}

void TestGreysAndInks::photosAreToldFromDrawings()
{
    QFETCH(QList<int>, row);
    Picture picture({int(row.size()), row.isEmpty() ? 0 : 4});
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const auto g = static_cast<std::uint32_t>(row[x]);
            picture.setPixel(x, y, 0xFF000000 | g << 16 | g << 8 | g);
        }
    QTEST(LooksLikeAPhoto(picture), "photo");
}

QTEST_APPLESS_MAIN(TestGreysAndInks)
#include "tst_greys_and_inks.moc"
