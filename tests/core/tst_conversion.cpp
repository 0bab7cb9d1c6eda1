/*
 * Checks how a picture becomes a one-bit frame, 360 × 240 by default: where it is placed, how its
 * colours turn black or white, and how the bits are packed. A typical test builds a synthetic
 * picture, runs it through ConvertPicture with settings from a helper, and compares the packed
 * frame, the preview in workingFrame, the optional partial image or the log rows with values
 * worked out by hand or with a second conversion. Placement and luma are also called directly,
 * which tells a wrong number from wrong drawing. The tests share no state, and their random
 * pictures and steps use fixed seeds, so a failure repeats.
 */
#include "conversion.h"
#include "core_printing.h"
#include "qt_bridge.h"
#include "test_pictures.h"
#include "text/text.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <bit>

using namespace monoslate;
using testpictures::Source;

namespace {

// The fields without a parameter keep the defaults of ConversionSettings. The background is an int
// because the data tables store 0 and 1: 1 gives white, and any other value gives black.
ConversionSettings settings(int threshold = 96, int zoom = 100, bool centre = false, int background = 0)
{
    ConversionSettings s;
    s.threshold = threshold;
    s.zoomPercent = zoom;
    s.centre = centre;
    s.background = background == 1 ? Background::White : Background::Black;
    return s;
}

// An empty vector passes, as all_of is true for an empty range. Callers that expect bytes
// therefore check the length as well.
bool allBytesAre(const std::vector<std::uint8_t>& bytes, std::uint8_t value)
{
    return std::all_of(bytes.begin(), bytes.end(), [value](std::uint8_t b) { return b == value; });
}

// Compares whole 32-bit pixels, so a grey fails and so does a black or white whose alpha is not
// full.
bool isPureBlackAndWhite(const Picture& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != kOpaqueWhite && picture.pixel(x, y) != kOpaqueBlack)
                return false;
    return true;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data fills a
// table for the slot named without the suffix, which then runs once per row, so the two must be
// renamed together. QFETCH looks a column up by the name of the variable it declares, and QTEST by
// the string it is given; both must match addColumn.
class TestConversion : public QObject {
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void luma_data();
    void luma();
    void thresholdEdges_data();
    void thresholdEdges();
    void logRows_data();
    void logRows();
    void backgroundAndCentring_data();
    void backgroundAndCentring();
    void partialBitsAndPolarity();
    void partialIsThePictureAlone();
    void zoomPastTheFrameClipsThePartial();
    void transparentAreasShowTheBackground();
    void emptyPicture();
    void placementOfZeroWidthKeepsItsHeight();
    void reducedPixelsKeepTheTrueSize();
    void aCacheNeverChangesTheResult();
    void roundTripThroughText_data();
    void roundTripThroughText();
    void ditheredBackgroundStaysSolid_data();
    void ditheredBackgroundStaysSolid();
    void thresholdDarkensEveryDitheredMode_data();
    void thresholdDarkensEveryDitheredMode();
    void ditheringIsTheSameOnEveryRun();
    void invertSwapsEveryBit_data();
    void invertSwapsEveryBit();
    void logRowsNameOptionsThatDiffer_data();
    void logRowsNameOptionsThatDiffer();
    void autoThreshold_data();
    void autoThreshold();
    void colourAboveItsAlphaIsClamped_data();
    void colourAboveItsAlphaIsClamped();
    void orderedMapsAreAnchoredToTheFrame_data();
    void orderedMapsAreAnchoredToTheFrame();
};

// Expected values follow one rule: r0 is width / 360, r1 is height / 240, and ratio is the larger
// of the two but at least 1, so small pictures are not enlarged. Each side is divided by ratio,
// multiplied by the zoom and cut to a whole number. For 1000 × 100 at 200 %, ratio is 2.78 and the
// height is 100 / 2.78 × 2 = 72.
void TestConversion::placement_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("centre");
    QTest::addColumn<double>("r0");
    QTest::addColumn<double>("r1");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("pw");
    QTest::addColumn<int>("ph");
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("y0");
    QTest::newRow("720x480 fills the frame")
        << QSize(720, 480) << 100 << true << 2.0 << 2.0 << 2.0 << 360 << 240 << 0 << 0;
    QTest::newRow("180x120 keeps its size")
        << QSize(180, 120) << 100 << false << 0.5 << 0.5 << 1.0 << 180 << 120 << 0 << 0;
    QTest::newRow("180x120 centred") << QSize(180, 120) << 100 << true << 0.5 << 0.5 << 1.0 << 180 << 120 << 90 << 60;
    // 372 / (372 / 360) is 359.99999999999994 in floating point: the width
    // fills the panel all the same.
    QTest::newRow("372x240, width decides, fills the width")
        << QSize(372, 240) << 100 << false << 372.0 / 360 << 1.0 << 372.0 / 360 << 360 << 232 << 0 << 0;
    QTest::newRow("360x240 at 200% is never shifted")
        << QSize(360, 240) << 200 << true << 1.0 << 1.0 << 1.0 << 720 << 480 << 0 << 0;
    // Half the horizontal margin would be (360 - 720) / 2 = -180, which is held at 0, while the
    // height still centres: (240 - 72) / 2 = 84.
    QTest::newRow("1000x100 centred at 200% is wider than the panel, never shifted left")
        << QSize(1000, 100) << 200 << true << 1000.0 / 360 << 100.0 / 240 << 1000.0 / 360 << 720 << 72 << 0 << 84;
    QTest::newRow("tall picture, height decides")
        << QSize(100, 480) << 100 << true << 100.0 / 360 << 2.0 << 2.0 << 50 << 240 << 155 << 0;
    // Half margins are (360 - 101) / 2 = 129.5 and (240 - 11) / 2 = 114.5, so the spare pixel goes
    // to the right and to the bottom.
    QTest::newRow("odd margin rounds down")
        << QSize(101, 11) << 100 << true << 101.0 / 360 << 11.0 / 240 << 1.0 << 101 << 11 << 129 << 114;
    QTest::newRow("20% zoom") << QSize(720, 480) << 20 << true << 2.0 << 2.0 << 2.0 << 72 << 48 << 144 << 96;
    QTest::newRow("6000x4000 fills the panel")
        << QSize(6000, 4000) << 100 << false << 6000.0 / 360 << 4000.0 / 240 << 4000.0 / 240 << 360 << 240 << 0 << 0;
    QTest::newRow("500x500 fills the height")
        << QSize(500, 500) << 100 << true << 500.0 / 360 << 500.0 / 240 << 500.0 / 240 << 240 << 240 << 60 << 0;
    // 741 × 240 / 500 is 355.68.
    QTest::newRow("741x500 fills the height")
        << QSize(741, 500) << 100 << false << 741.0 / 360 << 500.0 / 240 << 500.0 / 240 << 355 << 240 << 0 << 0;
    // With no pixels ratio stays at its floor of 1, so nothing is divided by zero, and centring an
    // object of no size gives the middle of the panel.
    QTest::newRow("empty") << QSize(0, 0) << 100 << true << 0.0 << 0.0 << 1.0 << 0 << 0 << 180 << 120;
}

// The doubles are compared with Qt's relative tolerance, so the ratios need not match to the last
// bit. The int columns are compared exactly, and that is where a wrong rounding shows.
void TestConversion::placement()
{
    QFETCH(QSize, size);
    QFETCH(int, zoom);
    QFETCH(bool, centre);
    const Placement p = ComputePlacement({size.width(), size.height()}, zoom, centre);
    QTEST(p.r0, "r0");
    QTEST(p.r1, "r1");
    QTEST(p.ratio, "ratio");
    QCOMPARE(p.zoom, zoom / 100.0);
    QTEST(p.width, "pw");
    QTEST(p.height, "ph");
    QTEST(p.x0, "x0");
    QTEST(p.y0, "y0");
}

// The weights are 0.299, 0.587 and 0.114, and the sum is cut, not rounded: pure green is 0.587 ×
// 255 = 149.685 and gives 149. Grey 128 shows why the floating-point sum matters, as it lands just
// below 128 and loses a whole level.
void TestConversion::luma_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("luma");
    QTest::newRow("grey 97") << QColor(97, 97, 97) << 97;
    QTest::newRow("grey 96") << QColor(96, 96, 96) << 96;
    QTest::newRow("grey 128 sums to 127.99999999999999") << QColor(128, 128, 128) << 127;
    QTest::newRow("red") << QColor(255, 0, 0) << 76;
    QTest::newRow("green") << QColor(0, 255, 0) << 149;
    QTest::newRow("blue") << QColor(0, 0, 255) << 29;
    QTest::newRow("white") << QColor(255, 255, 255) << 255;
    QTest::newRow("black") << QColor(0, 0, 0) << 0;
}

void TestConversion::luma()
{
    QFETCH(QColor, colour);
    QTEST(Luma(colour.red(), colour.green(), colour.blue()), "luma");
}

// A pixel is white only when its luma is strictly above the threshold. Grey 128 has luma 127, so
// it is already black at threshold 127 and turns white at 126.
void TestConversion::thresholdEdges_data()
{
    QTest::addColumn<int>("grey");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<bool>("white");
    QTest::newRow("97 above 96") << 97 << 96 << true;
    QTest::newRow("96 not above 96") << 96 << 96 << false;
    QTest::newRow("128 is 127, black at 127") << 128 << 127 << false;
    QTest::newRow("128 is 127, white at 126") << 128 << 126 << true;
    QTest::newRow("white at the highest threshold") << 255 << 192 << true;
    QTest::newRow("black at the lowest threshold") << 0 << 32 << false;
}

// A solid picture of exactly the frame's size leaves no margin, so one expected value holds for
// all the bytes of the frame. One preview pixel is enough to tie the colour shown to those bits.
void TestConversion::thresholdEdges()
{
    QFETCH(int, grey);
    QFETCH(int, threshold);
    QFETCH(bool, white);
    const ConversionResult r
        = ConvertPicture(Source(testpictures::Solid({360, 240}, QColor(grey, grey, grey))), settings(threshold));
    const std::uint8_t expected = white ? 0xFF : 0x00;
    QVERIFY(std::all_of(r.frame.bytes.begin(), r.frame.bytes.end(), [&](std::uint8_t b) { return b == expected; }));
    QCOMPARE(r.workingFrame.pixel(123, 45), white ? 0xFFFFFFFFu : 0xFF000000u);
    // A picture placed at exactly 360 × 240 has no partial image, since it would only repeat the
    // whole frame.
    QVERIFY(!r.partial);
}

// Pins the wording, number format and order of the log. Whole values print without decimals ("r0:
// 2"), and the ending depends on the partial image: a refusal when there is none, otherwise its
// heading and its size in bytes, 180 × 120 / 8 = 2700.
void TestConversion::logRows_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("centre");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("720x480") << QSize(720, 480) << false
                             << QStringList{"B&W threshold: 96", "object width: 720", "object height: 480", "r0: 2",
                                    "r1: 2", "ratio: 2", "zoom: 1", "picture width: 360", "picture height: 240",
                                    "x0: 0", "y0: 0", "Full-size", "Size of t: 10800",
                                    "Cannot produce a partial image"};
    QTest::newRow("180x120 centred") << QSize(180, 120) << true
                                     << QStringList{"B&W threshold: 96", "object width: 180", "object height: 120",
                                            "r0: 0.5", "r1: 0.5", "ratio: 1", "zoom: 1", "picture width: 180",
                                            "picture height: 120", "x0: 90", "y0: 60", "Full-size", "Size of t: 10800",
                                            "Partial", "Size of t: 2700"};
}

// The noise only supplies pixels; the rows depend on the size and the settings, not on what the
// picture shows.
void TestConversion::logRows()
{
    QFETCH(QSize, size);
    QFETCH(bool, centre);
    const ConversionResult r = ConvertPicture(Source(testpictures::Noise(size, 1)), settings(96, 100, centre));
    QTEST(ToQStringList(ConversionLog(r)), "rows");
}

// Picture and background are opposite colours in both rows, so a pixel drawn one place off is
// visible at the border.
void TestConversion::backgroundAndCentring_data()
{
    QTest::addColumn<int>("background");
    QTest::addColumn<QColor>("pictureColour");
    QTest::newRow("white picture on black") << 0 << QColor(Qt::white);
    QTest::newRow("black picture on white") << 1 << QColor(Qt::black);
}

// The 180 × 120 picture centred covers x 90 to 269 and y 60 to 179. Each pixel is first checked
// through isWhite; then raw bytes are checked, because a packing error shared by the writer and
// isWhite would cancel out in the first check.
void TestConversion::backgroundAndCentring()
{
    QFETCH(int, background);
    QFETCH(QColor, pictureColour);
    const ConversionResult r
        = ConvertPicture(Source(testpictures::Solid({180, 120}, pictureColour)), settings(96, 100, true, background));
    const bool backgroundWhite = background == 1;
    const bool pictureWhite = pictureColour == Qt::white;
    for (int x = 0; x < 360; ++x) {
        for (int y = 0; y < 240; ++y) {
            const bool inside = x >= 90 && x < 270 && y >= 60 && y < 180;
            // Reports the first wrong pixel with its coordinates and leaves the test, which says
            // more than a failed comparison of the whole frame.
            if (r.frame.isWhite(x, y) != (inside ? pictureWhite : backgroundWhite))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
        }
    }
    // Column x = 90 holds y = 60 to 179: byte 7 (y 56..63) has its four low
    // bits set, byte 22 (y 176..183) its four high bits.
    const int column = (359 - 90) * 30;
    if (pictureWhite) {
        QCOMPARE(r.frame.bytes[column + 7], std::uint8_t(0x0F));
        QCOMPARE(r.frame.bytes[column + 8], std::uint8_t(0xFF));
        QCOMPARE(r.frame.bytes[column + 22], std::uint8_t(0xF0));
        QCOMPARE(r.frame.bytes[column + 23], std::uint8_t(0x00));
    }
    // The margins never reach the partial image, whose 1 bits are black.
    QVERIFY(r.partial);
    // QVERIFY leaves the test when it fails, so the lines from here on only run when there is a
    // partial image to dereference.
    QCOMPARE(r.partial->width, 180);
    QCOMPARE(r.partial->height, 120);
    QCOMPARE(r.partial->length(), 2700);
    QVERIFY(allBytesAre(r.partial->bytes, pictureWhite ? 0x00 : 0xFF));
}

// Rows are not padded to whole bytes: the bits run on from one row to the next. Row 0 gives 101,
// row 1 gives 001 and the first two pixels of row 2 give 11, together 10100111, or 0xA7. The
// asymmetric pattern would expose a reversed bit order or a swapped polarity.
void TestConversion::partialBitsAndPolarity()
{
    // 3 × 5 pixels: the first eight in raster order form the one byte;
    // the last seven are dropped. Black is 1.
    const char* rows[] = {"BWB", "WWB", "BBW", "BBB", "BBB"};
    QImage picture(3, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
            picture.setPixel(x, y, rows[y][x] == 'B' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    const ConversionResult r = ConvertPicture(Source(picture), settings());
    QVERIFY(r.partial);
    QCOMPARE(r.partial->length(), 1);
    QCOMPARE(r.partial->bytes.front(), std::uint8_t(0b10100111)); // B W B W W B B B
    QCOMPARE(ByteList(r.partial->bytes), std::string("0xA7"));
    QCOMPARE(ConversionLog(r).back(), std::string("Size of t: 1"));
}

// The two conversions differ in position and in background colour, so equal bytes show that
// neither leaks into the partial image. The position is carried apart from the bytes, in x and y.
void TestConversion::partialIsThePictureAlone()
{
    const QImage picture = testpictures::Noise({180, 120}, 7);
    const ConversionResult placedTopLeft = ConvertPicture(Source(picture), settings(96, 100, false, 1));
    const ConversionResult centred = ConvertPicture(Source(picture), settings(96, 100, true, 0));
    QVERIFY(placedTopLeft.partial && centred.partial);
    // The same pixels, and each where it stands on the panel.
    QCOMPARE(centred.partial->bytes, placedTopLeft.partial->bytes);
    QCOMPARE(centred.partial->length(), 2700);
    QCOMPARE(std::pair(placedTopLeft.partial->x, placedTopLeft.partial->y), std::pair(0, 0));
    QCOMPARE(std::pair(centred.partial->x, centred.partial->y), std::pair(90, 60));
    // Guards the comparison above: two images that were both solid black or solid white would be
    // equal without proving anything.
    QVERIFY(!allBytesAre(centred.partial->bytes, 0) && !allBytesAre(centred.partial->bytes, 0xFF));
}

// The placement and the log keep the unclipped 720 × 480, while the partial image is cut to the
// 360 × 240 that fit. Luma 76 is above threshold 70, so the visible quarter is white: 1 bits in
// the frame, 0 bits in the partial image.
void TestConversion::zoomPastTheFrameClipsThePartial()
{
    // At 200 % only the top-left quarter of the picture (red, luma 76) shows.
    const ConversionResult r = ConvertPicture(Source(testpictures::Quadrants({360, 240})), settings(70, 200, true));
    QCOMPARE(r.placement.width, 720);
    QCOMPARE(r.placement.height, 480);
    // Index 7 holds the width only while the options are at their defaults, since options that
    // differ add rows after the threshold and push the others down.
    QCOMPARE(ConversionLog(r)[7], std::string("picture width: 720"));
    QVERIFY(std::all_of(r.frame.bytes.begin(), r.frame.bytes.end(), [](std::uint8_t b) { return b == 0xFF; }));
    // Although the picture covers the whole panel, there is a partial image here, because the
    // placement is 720 × 480 and not exactly the size of the frame.
    QVERIFY(r.partial);
    QCOMPARE(r.partial->width, 360);
    QCOMPARE(r.partial->height, 240);
    QCOMPARE(r.partial->length(), 10800);
    QVERIFY(allBytesAre(r.partial->bytes, 0x00));
}

// The left half is opaque black and the right half fully transparent, over a white background.
// Transparent pixels must come out white here, though their own colour channels are zero.
void TestConversion::transparentAreasShowTheBackground()
{
    QImage picture(360, 240, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // image is read.
    QPainter(&picture).fillRect(0, 0, 180, 240, Qt::black);
    const ConversionResult r = ConvertPicture(Source(picture), settings(96, 100, false, 1));
    QVERIFY(!r.frame.isWhite(10, 10));
    QVERIFY(r.frame.isWhite(300, 10));
    QVERIFY(r.frame.isWhite(359, 239));
}

// No pixels is a valid input: the frame is all background, and the partial image exists with no
// bytes, which is different from having no partial image. The log then ends with a size of 0.
void TestConversion::emptyPicture()
{
    const ConversionResult r = ConvertPicture(SourcePicture(), settings(96, 100, true, 1));
    QCOMPARE(r.placement.width, 0);
    QVERIFY(std::all_of(r.frame.bytes.begin(), r.frame.bytes.end(), [](std::uint8_t b) { return b == 0xFF; }));
    QVERIFY(r.partial);
    QCOMPARE(r.partial->length(), 0);
    QCOMPARE(ByteList(r.partial->bytes), std::string());
    QCOMPARE(ConversionLog(r).back(), std::string("Size of t: 0"));
}

void TestConversion::placementOfZeroWidthKeepsItsHeight()
{
    // 2 × 600 shrinks by 2.5 to 0.8 × 240: nothing is drawn, and the partial
    // image declares 0 × 240 with no bytes.
    const ConversionResult r = ConvertPicture(Source(testpictures::Solid({2, 600}, Qt::white)), settings());
    QCOMPARE(r.placement.width, 0);
    QCOMPARE(r.placement.height, 240);
    QVERIFY(r.partial);
    QCOMPARE(r.partial->width, 0);
    QCOMPARE(r.partial->height, 240);
    QCOMPARE(r.partial->length(), 0);
    QVERIFY(std::all_of(r.frame.bytes.begin(), r.frame.bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

// A SourcePicture can hold fewer pixels than the size it declares, here an eighth of each side.
// Object and placement must follow the declared 6000 × 4000, while sampling must follow the 750 ×
// 500 pixels that exist. The checks sit in the bottom corners because coordinates taken at the
// declared size would run past the stored pixels there.
void TestConversion::reducedPixelsKeepTheTrueSize()
{
    const SourcePicture reduced(ToPicture(testpictures::Solid({750, 500}, Qt::white)), Size{6000, 4000});
    const ConversionResult r = ConvertPicture(reduced, settings());
    QCOMPARE(r.object.width, 6000);
    QCOMPARE(r.object.height, 4000);
    QCOMPARE(r.placement.width, 360);
    QCOMPARE(r.placement.height, 240);
    QVERIFY(r.frame.isWhite(0, 239));
    QVERIFY(r.frame.isWhite(359, 239));
}

// The settings and the picture carry over from step to step, and each step changes only one group
// of them. The cache therefore often meets a state that is nearly the one it holds, which is where
// a stale entry would be reused wrongly.
void TestConversion::aCacheNeverChangesTheResult()
{
    // A walk through the settings, mostly threshold steps as from a dragged
    // slider, now and then another option, panel (of four greys, or of an
    // accent), turn or picture: every
    // conversion through the cache equals the same conversion without one.
    const SourcePicture pictures[] = {Source(testpictures::Noise({900, 500}, 1)),
        SourcePicture(ToPicture(testpictures::Noise({750, 500}, 2)), Size{6000, 4000}),
        Source(testpictures::Noise({120, 90}, 3))};
    PlacementCache cache;
    QRandomGenerator random(7);
    ConversionSettings s;
    int picture = 0;
    for (int step = 0; step < 400; ++step) {
        switch (random.bounded(10)) {
        // bounded leaves out its upper limit, so this draws 20 to 200 per cent; in the same way
        // brightness and contrast below draw -100 to 100.
        case 0: s.zoomPercent = 20 + int(random.bounded(181)); break;
        case 1: s.centre = !s.centre; break;
        case 2: s.background = s.background == Background::White ? Background::Black : Background::White; break;
        case 3: picture = int(random.bounded(3)); break;
        case 4: s.dither = kValues<Dither>[random.bounded(quint32(kValues<Dither>.size()))]; break;
        case 5:
            s.brightness = int(random.bounded(201)) - 100;
            s.contrast = int(random.bounded(201)) - 100;
            s.gamma = random.bounded(2) ? Gamma::Linear : Gamma::Perceptual;
            break;
        case 6: {
            // The three named formats are rebuilt on each pass: grey at depth 2 in one plane, grey
            // at depth 2 split over two planes on a panel of the default size, and black and white
            // with one accent colour. Their fields are set first because the array below copies
            // them.
            FrameFormat greys{{296, 128}, *Named<BitmapLayout>("xbm")}, greyPlanes,
                red{{250, 122}, *Named<BitmapLayout>("gfx")};
            greys.depth = 2;
            greyPlanes.depth = greyPlanes.planes = 2;
            red.planes = 2;
            red.colours = random.bounded(2) ? Colours::BlackWhiteRed : Colours::BlackWhiteYellow;
            const FrameFormat formats[] = {{}, {{250, 122}, *Named<BitmapLayout>("gfx")},
                {{128, 64}, *Named<BitmapLayout>("pages")}, {{400, 300}, {}}, greys, greyPlanes, red};
            // The bound is the number of entries in formats and must change with it.
            s.format = formats[random.bounded(7)];
            break;
        }
        // Turns by 0, 90, 180 or 270 degrees, with two independent flags. The draws in a braced
        // list are evaluated from left to right, so the walk is the same with any compiler.
        case 7: s.turn = {90 * int(random.bounded(4)), random.bounded(2) == 1, random.bounded(2) == 1}; break;
        // Draws 8 and 9 both end here, and the threshold stays within 32 to 192.
        default: s.threshold = 32 + int(random.bounded(161)); break;
        }
        // A refused combination is skipped but not undone: the settings stay as they are until a
        // later step changes the mode or the format.
        if (!CheckSettings(s))
            continue; // direct binary search with an accent
        // The warm conversion uses the cache left by the earlier steps, the cold one starts from
        // nothing. All four outputs are compared, since a stale entry could spoil the log or the
        // partial image and leave the frame right.
        const ConversionResult warm = ConvertPicture(pictures[picture], s, &cache);
        const ConversionResult cold = ConvertPicture(pictures[picture], s);
        QCOMPARE(warm.frame, cold.frame);
        QCOMPARE(warm.workingFrame, cold.workingFrame);
        QCOMPARE(warm.partial, cold.partial);
        QCOMPARE(ConversionLog(warm), ConversionLog(cold));
    }
}

// The sizes and zooms cover a full frame, margins on both sides, shrinking, clipping at the
// panel's edge and a small picture in the middle, each with its own mix of bits and background.
void TestConversion::roundTripThroughText_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("centre");
    QTest::addColumn<int>("background");
    QTest::newRow("frame size") << QSize(360, 240) << 100 << false << 0;
    QTest::newRow("small, centred, white") << QSize(97, 31) << 100 << true << 1;
    QTest::newRow("large, shrunk") << QSize(1000, 700) << 100 << true << 0;
    QTest::newRow("zoomed in") << QSize(300, 200) << 170 << false << 1;
    QTest::newRow("zoomed out") << QSize(360, 240) << 20 << true << 0;
}

// Takes the frame to text and back in two forms, a bare byte list and the formatted contents with
// a name and a length of 360 × 240 / 8 = 10800. Rendering the parsed frame must give the preview
// again, which shows that workingFrame holds nothing the bits do not.
void TestConversion::roundTripThroughText()
{
    QFETCH(QSize, size);
    QFETCH(int, zoom);
    QFETCH(bool, centre);
    QFETCH(int, background);
    for (quint32 seed = 1; seed <= 3; ++seed) {
        const ConversionResult r
            = ConvertPicture(Source(testpictures::Noise(size, seed)), settings(96, zoom, centre, background));
        QVERIFY(isPureBlackAndWhite(r.workingFrame));
        for (const std::string& text :
            {ByteList(r.frame.bytes), FormatContents(ByteList(r.frame.bytes), "Image_4", 10800)}) {
            const ParsedFrame parsed = ParseFrameText(text);
            QVERIFY(parsed.frame);
            QCOMPARE(*parsed.frame, r.frame);
            QCOMPARE(RenderFrame(*parsed.frame), r.workingFrame);
        }
    }
}

namespace {

// Centring and background keep their defaults, so tests that need margins set them afterwards.
ConversionSettings dithered(Dither mode, int threshold = 96)
{
    ConversionSettings s;
    s.dither = mode;
    s.threshold = threshold;
    return s;
}

// Counts the 1 bits, which are white in the frame. The partial image has the opposite polarity, so
// this count would give its black pixels.
int whitePixels(const MonoFrame& frame)
{
    int count = 0;
    for (std::uint8_t b : frame.bytes)
        count += std::popcount(b);
    return count;
}

// A soft photo-like picture: a diagonal ramp from black to white with a
// little noise over it.
QImage rampWithNoise()
{
    QImage picture(360, 240, QImage::Format_RGB32);
    // The fixed seed makes each call return the same picture, so conversions in different tests or
    // steps can be compared.
    QRandomGenerator random(11);
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 360; ++x) {
            // The far corner has x + y = 598, which gives 598 × 255 / 599 = 254 in whole numbers.
            // The noise adds -10 to 10, so both ends of the ramp need the clamp to stay within 0
            // to 255.
            const int v = std::clamp((x + y) * 255 / 599 + int(random.bounded(21)) - 10, 0, 255);
            picture.setPixel(x, y, qRgb(v, v, v));
        }
    }
    return picture;
}

} // namespace

void TestConversion::ditheredBackgroundStaysSolid_data()
{
    QTest::addColumn<Dither>("mode");
    QTest::addColumn<int>("background");
    // Loops over all the values of Dither, so a mode added there is tested without a new row. None
    // is left out because a plain threshold turns a flat grey into one solid colour, and the test
    // expects a mix.
    for (const Dither d : kValues<Dither>) {
        if (d == Dither::None)
            continue;
        // addRow formats like printf, so %s needs the zero-terminated text that this string
        // provides.
        const std::string name(NameOf(d));
        QTest::addRow("%s on black", name.c_str()) << d << 0;
        QTest::addRow("%s on white", name.c_str()) << d << 1;
    }
}

// Margin pixels must equal the background one by one, while inside only the share of white counts,
// as each mode spreads its dots differently. Of the 21600 pixels inside, 5400 to 8639 may be
// white; the lower limit is included because bayer2 gives a quarter.
void TestConversion::ditheredBackgroundStaysSolid()
{
    // Mid grey, centred: the error spreading from its edge never reaches the
    // margins, and the grey itself is a mix of both.
    QFETCH(Dither, mode);
    QFETCH(int, background);
    ConversionSettings s = dithered(mode);
    s.centre = true;
    s.background = background == 1 ? Background::White : Background::Black;
    const ConversionResult r = ConvertPicture(Source(testpictures::Solid({180, 120}, QColor(128, 128, 128))), s);
    int insideWhite = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 360; ++x) {
            const bool inside = x >= 90 && x < 270 && y >= 60 && y < 180;
            if (inside)
                insideWhite += r.frame.isWhite(x, y);
            else if (r.frame.isWhite(x, y) != (background == 1))
                QFAIL(qPrintable(QStringLiteral("margin pixel (%1, %2)").arg(x).arg(y)));
        }
    }
    // Grey 128 (luma 127) measured perceptually is 35 % of white, give or
    // take what the picture's edges hold back; bayer2's four steps make it a
    // quarter.
    QVERIFY2(insideWhite >= 180 * 120 * 25 / 100 && insideWhite < 180 * 120 * 40 / 100,
        qPrintable(QString::number(insideWhite)));
}

void TestConversion::thresholdDarkensEveryDitheredMode_data()
{
    QTest::addColumn<Dither>("mode");
    for (const Dither d : kValues<Dither>)
        QTest::newRow(std::string(NameOf(d)).c_str()) << d;
}

// Sweeps the slider one step at a time over a picture that contains the full range of greys, so
// that a reversal at any single threshold is caught. The cache is kept for the whole sweep, as
// only the threshold changes.
void TestConversion::thresholdDarkensEveryDitheredMode()
{
    // Each step up the threshold slider leaves fewer white pixels, or as
    // many.
    QFETCH(Dither, mode);
    const SourcePicture picture = Source(rampWithNoise());
    PlacementCache cache;
    // One more than the frame has pixels, so the first step cannot fail whatever its count.
    int previous = 360 * 240 + 1;
    for (int threshold = kMinThreshold; threshold <= kMaxThreshold; ++threshold) {
        const int whites = whitePixels(ConvertPicture(picture, dithered(mode, threshold), &cache).frame);
        if (whites > previous)
            QFAIL(qPrintable(QStringLiteral("threshold %1: %2 white pixels, %3 at the step before")
                                 .arg(threshold)
                                 .arg(whites)
                                 .arg(previous)));
        previous = whites;
    }
    // Without this strict comparison of the two ends, a mode that ignored the threshold would pass
    // the loop with equal counts.
    QVERIFY(previous < whitePixels(ConvertPicture(picture, dithered(mode, kMinThreshold)).frame));
}

void TestConversion::ditheringIsTheSameOnEveryRun()
{
    // Fresh state each time: nothing carried from one conversion to the next
    // (no seed, no leftover error) changes the bits.
    const SourcePicture picture = Source(testpictures::Noise({500, 300}, 5));
    for (const Dither d : kValues<Dither>) {
        const ConversionResult first = ConvertPicture(picture, dithered(d));
        // The result is thrown away on purpose: converting another picture in between would
        // disturb any state that outlives a conversion.
        ConvertPicture(Source(rampWithNoise()), dithered(d));
        QCOMPARE(ConvertPicture(picture, dithered(d)).frame, first.frame);
    }
}

// One plain threshold, one error diffusion, one ordered map and one search; the first fills the
// frame and has no partial image, the others do.
void TestConversion::invertSwapsEveryBit_data()
{
    QTest::addColumn<Dither>("mode");
    QTest::addColumn<QSize>("size");
    QTest::newRow("threshold, full frame") << Dither::None << QSize(360, 240);
    QTest::newRow("floyd-steinberg, partial") << Dither::FloydSteinberg << QSize(200, 100);
    QTest::newRow("blue-noise, partial") << Dither::BlueNoise << QSize(97, 31);
    QTest::newRow("dbs, partial") << Dither::DirectBinarySearch << QSize(97, 31);
}

void TestConversion::invertSwapsEveryBit()
{
    QFETCH(Dither, mode);
    QFETCH(QSize, size);
    ConversionSettings s = dithered(mode);
    s.centre = true;
    const SourcePicture picture = Source(testpictures::Noise(size, 9));
    const ConversionResult plain = ConvertPicture(picture, s);
    s.invert = true;
    const ConversionResult inverted = ConvertPicture(picture, s);
    // Covers the margins too, so inversion applies to the finished frame, background included, and
    // not just to the picture.
    for (std::size_t i = 0; i < plain.frame.bytes.size(); ++i)
        QCOMPARE(inverted.frame.bytes[i], std::uint8_t(~plain.frame.bytes[i]));
    // For the full-frame row both sides have no partial image; inversion must not create one.
    QCOMPARE(inverted.partial.has_value(), plain.partial.has_value());
    if (plain.partial) {
        QCOMPARE(inverted.partial->width, plain.partial->width);
        // Whole bytes of the partial image swap; the last byte's unused low
        // bits stay clear.
        const auto length = plain.partial->bytes.size();
        const int usedBits = (plain.partial->width * plain.partial->height - 1) % 8 + 1;
        const auto lastMask = std::uint8_t(0xFF << (8 - usedBits));
        for (std::size_t i = 0; i + 1 < length; ++i)
            QCOMPARE(inverted.partial->bytes[i], std::uint8_t(~plain.partial->bytes[i]));
        QCOMPARE(inverted.partial->bytes[length - 1], std::uint8_t(~plain.partial->bytes[length - 1] & lastMask));
    }
    // The preview shows the frame as the display will.
    QCOMPARE(inverted.workingFrame.pixel(0, 0),
        plain.workingFrame.pixel(0, 0) == kOpaqueWhite ? kOpaqueBlack : kOpaqueWhite);
}

// The same settings object is changed between rows, and each row stores a copy as it stands. The
// last row therefore still has the Atkinson mode set before it, and its expected list also fixes
// the order of the option rows.
void TestConversion::logRowsNameOptionsThatDiffer_data()
{
    QTest::addColumn<ConversionSettings>("settings");
    QTest::addColumn<QStringList>("extraRows"); // between the threshold row and "object width"
    ConversionSettings s;
    QTest::newRow("defaults: none") << s << QStringList{};
    s.dither = Dither::Atkinson;
    QTest::newRow("a mode") << s << QStringList{"Dither: atkinson"};
    s.serpentine = false;
    s.gamma = Gamma::Linear;
    s.brightness = -20;
    s.contrast = 35;
    s.invert = true;
    QTest::newRow("everything") << s
                                << QStringList{"Dither: atkinson", "Serpentine: off", "Gamma: linear",
                                       "Brightness: -20", "Contrast: 35", "Invert: on"};
}

void TestConversion::logRowsNameOptionsThatDiffer()
{
    // This local hides the helper function settings, and its name must stay the same as the
    // column's.
    QFETCH(ConversionSettings, settings);
    const QStringList rows
        = ToQStringList(ConversionLog(ConvertPicture(Source(testpictures::Noise({720, 480}, 1)), settings)));
    QCOMPARE(rows.first(), QStringLiteral("B&W threshold: 96"));
    const qsizetype objectWidth = rows.indexOf(QStringLiteral("object width: 720"));
    // Takes what lies between the threshold row and "object width". With all six options that row
    // is at index 7, so mid(1, 6) returns six rows; with defaults it is at index 1 and mid(1, 0)
    // returns none.
    QTEST(rows.mid(1, objectWidth - 1), "extraRows");
}

void TestConversion::autoThreshold_data()
{
    QTest::addColumn<int>("dark");
    QTest::addColumn<int>("light");
    QTest::addColumn<int>("brightness");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<bool>("darkIsWhite"); // at that threshold; the light half is always white
    // Half the picture at one grey, half at another: every threshold from
    // the darker up to below the lighter parts them alike; the lowest wins.
    QTest::newRow("60 and 200") << 60 << 200 << 0 << 60 << false;
    QTest::newRow("below the slider: kept at 32") << 10 << 120 << 0 << 32 << false;
    // The separating range is 220 to 249, but the result is capped at 192, which lies below both
    // greys, so the dark half comes out white as well.
    QTest::newRow("above the slider: kept at 192") << 220 << 250 << 0 << 192 << true;
    // 20 % of 255 is 51, so 60 becomes 111. The threshold is found on the adjusted picture, not on
    // the source greys.
    QTest::newRow("after brightness +20 (51 levels)") << 60 << 200 << 20 << 111 << false;
}

// Tests the search twice, called directly and through ConvertPicture, which must agree. The
// threshold found is returned in r.settings; s keeps its own. The pixels at x = 10 and x = 350
// stand for the dark and the light half.
void TestConversion::autoThreshold()
{
    QFETCH(int, dark);
    QFETCH(int, light);
    QFETCH(int, brightness);
    QImage picture = testpictures::Solid({360, 240}, QColor(dark, dark, dark));
    QPainter(&picture).fillRect(180, 0, 180, 240, QColor(light, light, light));
    ConversionSettings s;
    s.brightness = brightness;
    QTEST(AutoThreshold(Source(picture), s), "threshold");
    // Converted with an automatic threshold, the picture is placed once and
    // thresholded at the one found, which the log names.
    s.autoThreshold = true;
    const ConversionResult r = ConvertPicture(Source(picture), s);
    QTEST(r.settings.threshold, "threshold");
    QCOMPARE(ConversionLog(r).front(), "B&W threshold: " + std::to_string(r.settings.threshold));
    QTEST(r.workingFrame.pixel(10, 10) == kOpaqueWhite, "darkIsWhite");
    QCOMPARE(r.workingFrame.pixel(350, 10), kOpaqueWhite);
}

void TestConversion::colourAboveItsAlphaIsClamped_data()
{
    // Pixels that are not validly premultiplied (a colour above its alpha)
    // laid over white: each channel plus 255 - alpha is clamped to 255.
    QTest::addColumn<uint>("pixel");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<bool>("white");
    // Every channel 255 + 255: white, luma 255.
    QTest::newRow("transparent white, threshold 192") << 0x00FFFFFFu << 192 << true;
    // Red 255 + 127 clamps to 255, green and blue 0 + 127: luma
    // 0.299 × 255 + 0.587 × 127 + 0.114 × 127 = 165.27, so 165.
    QTest::newRow("half-transparent red, threshold 164") << 0x80FF0000u << 164 << true;
    QTest::newRow("half-transparent red, threshold 165") << 0x80FF0000u << 165 << false;
}

// Thresholds 164 and 165 enclose the clamped luma. A red sum that wrapped at eight bits would be
// 382 - 256 = 126 and give luma 126, black at both, so the first of these rows would fail.
void TestConversion::colourAboveItsAlphaIsClamped()
{
    QFETCH(uint, pixel);
    QFETCH(int, threshold);
    QFETCH(bool, white);
    // The raw values are written straight into the rows so that the colour above its alpha reaches
    // the conversion as given. At full frame size no byte comes from a margin.
    Picture picture(Size{kFrameWidth, kFrameHeight});
    for (int y = 0; y < kFrameHeight; ++y)
        std::fill_n(picture.row(y), kFrameWidth, std::uint32_t(pixel));
    const ConversionResult r = ConvertPicture(SourcePicture(std::move(picture)), settings(threshold, 100, false, 1));
    // The frame's bytes are copied into a vector, the type allBytesAre takes.
    QVERIFY(allBytesAre({r.frame.bytes.begin(), r.frame.bytes.end()}, white ? 0xFF : 0x00));
}

void TestConversion::orderedMapsAreAnchoredToTheFrame_data()
{
    // Measured as sRGB, grey l is level 16 l of 4080. An ordered map of side
    // N makes a level white above (2 rank + 1) × 4080 / (2 N²). Level 1024
    // passes rank 0 of bayer2 (510, not 1530) and ranks 0 to 3 of bayer4
    // (up to 892.5, not 1147.5): in both, the pixels at even x and even y.
    // Level 256 passes rank 0 of bayer4 (127.5, not 382.5) and ranks 0 to 3
    // of bayer8 (up to 223.1, not 286.9): the pixels at x and y that are
    // multiples of 4. Counted from the frame's corner, not the picture's: a
    // 100 x 61 picture centred lies at (130, 89).
    QTest::addColumn<Dither>("mode");
    QTest::addColumn<int>("grey");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("full");
    // With a full-frame picture the two corners coincide, so those rows test the map's pattern
    // alone. The centred rows then test where it is anchored.
    for (const bool full : {false, true}) {
        const char* kind = full ? "full frame" : "centred";
        QTest::addRow("bayer2, grey 64, %s", kind) << Dither::Bayer2 << 64 << 2 << full;
        QTest::addRow("bayer4, grey 64, %s", kind) << Dither::Bayer4 << 64 << 2 << full;
        QTest::addRow("bayer4, grey 16, %s", kind) << Dither::Bayer4 << 16 << 4 << full;
        QTest::addRow("bayer8, grey 16, %s", kind) << Dither::Bayer8 << 16 << 4 << full;
    }
}

void TestConversion::orderedMapsAreAnchoredToTheFrame()
{
    QFETCH(Dither, mode);
    QFETCH(int, grey);
    QFETCH(int, step);
    QFETCH(bool, full);
    ConversionSettings s = settings(96, 100, true, 0);
    s.dither = mode;
    // The expected levels are worked out for grey measured as sRGB, so this must be set; another
    // gamma would let a different number of ranks pass.
    s.gamma = Gamma::Srgb;
    const QSize size = full ? QSize(360, 240) : QSize(100, 61);
    const ConversionResult r = ConvertPicture(Source(testpictures::Solid(size, QColor(grey, grey, grey))), s);
    // The same centring as in the conversion, halves cut to whole numbers: (240 - 61) / 2 = 89. An
    // odd y and an x that is no multiple of 4 make a map counted from the picture's corner differ
    // from one counted from the frame's.
    const QRect placed((360 - size.width()) / 2, (240 - size.height()) / 2, size.width(), size.height());
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 360; ++x) {
            // x and y are frame coordinates. In the centred rows the first white pixel is at (130,
            // 90) for step 2 and at (132, 92) for step 4, not at the picture's corner (130, 89).
            const bool expected = placed.contains(x, y) && x % step == 0 && y % step == 0;
            // The message names the colour found, which is the opposite of the one expected.
            if (r.frame.isWhite(x, y) != expected)
                QFAIL(
                    qPrintable(QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(expected ? "black" : "white")));
        }
    }
}

// Supplies main, which creates the application object and runs the tests. The moc include below it
// is needed because a class with Q_OBJECT is declared in a source file: without it the class's
// meta-object code would be undefined at link time.
QTEST_MAIN(TestConversion)
#include "tst_conversion.moc"
