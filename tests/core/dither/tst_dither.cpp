// Dithering and tone, on fixtures small enough to work by hand. The
// expected bits of the error-diffusion fixtures were worked from the
// kernels' published weights with errors truncated towards zero, and
// checked against a separate model of the kernels.
#include "conversion.h"
#include "core_printing.h"
#include "dither/blue_noise_map.h"
#include "dither/dither.h"
#include "quantise/tone.h"

#include <QTest>

using namespace monoslate;

namespace {

using Rows = QList<QList<int>>;

// The fixtures: 8 × 2 of half white; a ramp of eight levels, twice; 6 × 3
// with one pixel just below half among pixels below it.
Rows levelsOf(const QString& name)
{
    if (name == u"flat half grey")
        return {QList<int>(8, 2040), QList<int>(8, 2040)};
    if (name == u"grey ramp") {
        const QList<int> ramp{0, 582, 1165, 1748, 2331, 2914, 3497, 4080};
        return {ramp, ramp};
    }
    return {{2000, 1500, 1500, 1500, 1500, 1500}, QList<int>(6, 1500), QList<int>(6, 1500)};
}

QString dithered(Dither mode, const Rows& rows, bool serpentine = true)
{
    const int width = int(rows.first().size()), height = int(rows.size());
    std::vector<std::uint16_t> levels;
    for (const QList<int>& row : rows)
        for (int v : row)
            levels.push_back(static_cast<std::uint16_t>(v));
    std::vector<std::uint8_t> white(levels.size());
    DitherLevels(mode, serpentine, levels, width, height, 0, 0, white);
    QString bits;
    for (int y = 0; y < height; ++y) {
        if (y > 0)
            bits += u' ';
        for (int x = 0; x < width; ++x)
            bits += white[std::size_t(y * width + x)] ? u'1' : u'0';
    }
    return bits;
}

} // namespace

class TestDither : public QObject {
    Q_OBJECT
private slots:
    void fixtures_data();
    void fixtures();
    void serpentineOff();
    void fourLevelTiesTakeTheUpperOutput_data();
    void fourLevelTiesTakeTheUpperOutput();
    void blueNoiseKeepsTheGrey_data();
    void blueNoiseKeepsTheGrey();
    void blueNoiseHasEveryRankOnce();
    void names();
    void tone_data();
    void tone();
    void grey();
    void otsu_data();
    void otsu();
};

void TestDither::fixtures_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("bits");
    const struct {
        const char* mode;
        const char* flat;
        const char* ramp;
        const char* error;
    } rows[] = {
        {"floyd-steinberg", "10101010 01010101", "00010111 00010111", "010010 100100 010010"},
        {"atkinson", "10011001 00110011", "00001111 00100111", "000000 010110 010001"},
        {"jarvis-judice-ninke", "10101010 01010101", "00001111 00010111", "000000 011011 010000"},
        {"stucki", "10101010 01010101", "00011111 00000011", "001000 101001 000100"},
        {"burkes", "10101010 01010101", "00010111 00100111", "001001 010100 001010"},
        {"sierra", "10101010 10010101", "00001111 00010111", "000000 110111 000000"},
        {"sierra-lite", "10101010 01010101", "00010111 00010111", "010010 001010 010001"},
        // Ordered: white above (2 rank + 1) / (2 N²) of white, the map tiled
        // from the corner; at half white, exactly the lower half of ranks.
        {"bayer2", "10101010 01010101", "00101111 00010101", "101010 000000 101010"},
        {"bayer4", "10101010 01010101", "00101111 00010101", "101010 010001 101010"},
        {"bayer8", "10101010 01010101", "00101111 00010101", "101010 010001 101010"},
    };
    for (const auto& r : rows) {
        QTest::addRow("%s, flat half grey", r.mode) << r.mode << "flat half grey" << r.flat;
        QTest::addRow("%s, grey ramp", r.mode) << r.mode << "grey ramp" << r.ramp;
        QTest::addRow("%s, one pixel's error", r.mode) << r.mode << "one pixel error" << r.error;
    }
}

void TestDither::fixtures()
{
    QFETCH(QString, mode);
    QFETCH(QString, fixture);
    const std::optional<Dither> d = Named<Dither>(mode.toStdString());
    QVERIFY(d);
    QTEST(dithered(*d, levelsOf(fixture)), "bits");
}

void TestDither::serpentineOff()
{
    // Every row left to right: the rows of the error fixture no longer
    // mirror each other (with serpentine they read 010010 100100 010010).
    QCOMPARE(dithered(Dither::FloydSteinberg, levelsOf(QStringLiteral("flat half grey")), false),
        QStringLiteral("10101010 01010101"));
    QCOMPARE(dithered(Dither::FloydSteinberg, levelsOf(QStringLiteral("one pixel error")), false),
        QStringLiteral("010010 001001 101010"));
}

// A lone pixel of four greys takes the nearest output, the upper one when
// it stands exactly halfway: outputs at 0, 1000, 2000 and 4080 part at 500,
// 1500 and 3040.
void TestDither::fourLevelTiesTakeTheUpperOutput_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("grey");
    QTest::newRow("just below halfway to dark grey") << 499 << 0;
    QTest::newRow("halfway to dark grey") << 500 << 1;
    QTest::newRow("just below halfway to light grey") << 1499 << 1;
    QTest::newRow("halfway to light grey") << 1500 << 2;
    QTest::newRow("just below halfway to white") << 3039 << 2;
    QTest::newRow("halfway to white") << 3040 << 3;
}

void TestDither::fourLevelTiesTakeTheUpperOutput()
{
    QFETCH(int, level);
    for (const Dither mode : {Dither::FloydSteinberg, Dither::SierraLite, Dither::DirectBinarySearch}) {
        const std::vector<std::uint16_t> levels{static_cast<std::uint16_t>(level)};
        std::vector<std::uint8_t> grey(1, 9);
        DitherFourLevels(mode, true, levels, 1, 1, 0, 0, FourLevels{0, 1000, 2000, 4080}, grey);
        QTEST(int(grey[0]), "grey");
    }
}

void TestDither::blueNoiseKeepsTheGrey_data()
{
    // Over a whole tile, a grey of k / 4096 of white is k white cells: the
    // ranks below it.
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("whites");
    QTest::newRow("black") << 0 << 0;
    QTest::newRow("a quarter") << 1020 << 1024;
    QTest::newRow("half") << 2040 << 2048;
    QTest::newRow("white") << 4080 << 4096;
}

void TestDither::blueNoiseKeepsTheGrey()
{
    QFETCH(int, level);
    const std::vector<std::uint16_t> levels(4096, static_cast<std::uint16_t>(level));
    std::vector<std::uint8_t> white(4096);
    DitherLevels(Dither::BlueNoise, true, levels, 64, 64, 0, 0, white);
    QTEST(int(std::count(white.begin(), white.end(), 1)), "whites");
}

void TestDither::blueNoiseHasEveryRankOnce()
{
    // A map, not a pattern that repeats.
    std::vector<int> seen(4096, 0);
    for (std::uint16_t rank : kBlueNoiseRanks)
        ++seen[rank];
    QVERIFY(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
}

void TestDither::names()
{
    for (const Dither d : kValues<Dither>)
        QCOMPARE(Named<Dither>(NameOf(d)), std::optional<Dither>(d));
    QVERIFY(!Named<Dither>("floyd"));
    QCOMPARE(Named<Gamma>("srgb"), std::optional<Gamma>(Gamma::Srgb));
    QVERIFY(!Named<Gamma>("gamma"));
}

void TestDither::tone_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("brightness");
    QTest::addColumn<int>("contrast");
    QTest::addColumn<int>("toned");
    QTest::newRow("unchanged") << 77 << 0 << 0 << 77;
    QTest::newRow("brightness 10: 25.5 levels, rounded away from zero") << 100 << 10 << 0 << 126;
    QTest::newRow("brightness -10") << 100 << -10 << 0 << 74;
    QTest::newRow("brightness clamps at white") << 250 << 50 << 0 << 255;
    QTest::newRow("contrast 100 doubles the distance from 128") << 138 << 0 << 100 << 148;
    QTest::newRow("contrast 50: 1.5 times, -15 rounds to -15") << 118 << 0 << 50 << 113;
    QTest::newRow("contrast 50 on an odd distance: -1.5 to -2") << 127 << 0 << 50 << 126;
    QTest::newRow("contrast -100 flattens to 128") << 3 << 0 << -100 << 128;
    QTest::newRow("contrast then brightness") << 138 << 20 << 100 << 199;
    QTest::newRow("contrast clamps at black") << 10 << 0 << 100 << 0;
}

void TestDither::tone()
{
    QFETCH(int, level);
    QFETCH(int, brightness);
    QFETCH(int, contrast);
    QTEST(int(Toned(static_cast<std::uint8_t>(level), brightness, contrast)), "toned");
}

void TestDither::grey()
{
    // The sRGB curve: level 128 is 0.5020 of white, whose light is
    // ((0.5020 + 0.055) / 1.055)^2.4 = 0.2159, 881 of 4080; below level 11
    // the curve is a straight line, level 10 is 10 / 255 / 12.92 = 12.4.
    QCOMPARE(int(Light(128, Gamma::Linear)), 881);
    QCOMPARE(int(Light(10, Gamma::Linear)), 12);
    QCOMPARE(int(Light(255, Gamma::Linear)), 4080);
    QCOMPARE(int(Light(128, Gamma::Srgb)), 2048);
    // (128 / 255)^1.5 = 0.3556: 1451 of 4080.
    QCOMPARE(int(Light(128, Gamma::Perceptual)), 1451);
    QCOMPARE(int(Light(0, Gamma::Perceptual)), 0);
    QCOMPARE(int(Light(255, Gamma::Perceptual)), 4080);
}

void TestDither::otsu_data()
{
    QTest::addColumn<QList<int>>("levels"); // pairs: level, count
    QTest::addColumn<int>("threshold"); // -1: none
    // Two spikes: every t between them parts them alike; the lowest wins.
    QTest::newRow("two spikes") << QList<int>{40, 50, 200, 50} << 40;
    // 10 × 0, 10 × 100, 20 × 200. At t = 0: 10 and 30 pixels, means 0 and
    // 166.7, between-class variance 10 × 30 × 166.7² / 40² = 5208; at
    // t = 100: 20 and 20, means 50 and 200, 20 × 20 × 150² / 40² = 5625.
    QTest::newRow("three spikes") << QList<int>{0, 10, 100, 10, 200, 20} << 100;
    QTest::newRow("one level: no parting") << QList<int>{90, 5} << 0;
    QTest::newRow("empty") << QList<int>{} << -1;
}

void TestDither::otsu()
{
    QFETCH(QList<int>, levels);
    std::array<std::uint32_t, 256> histogram{};
    for (qsizetype i = 0; i + 1 < levels.size(); i += 2)
        histogram[std::size_t(levels[i])] = std::uint32_t(levels[i + 1]);
    QTEST(OtsuThreshold(histogram).value_or(-1), "threshold");
}

QTEST_APPLESS_MAIN(TestDither)
#include "tst_dither.moc"
