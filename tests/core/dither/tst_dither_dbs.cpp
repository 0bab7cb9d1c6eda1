// Direct binary search. The error of a frame is worked out here on its own,
// the slow way: E = Σ_i Σ_j e_i C(j − i) e_j over every pair of pixels of the
// rectangle, e = frame − levels, with C the eye filter's autocorrelation.
// The fixtures' errors were worked by hand from three of its taps, C(0) =
// 20425, C(1, 0) = 17653 and C(1, 1) = 15338.
#include "conversion.h"
#include "core_printing.h"
#include "dither/dither.h"
#include "dither/dither_dbs.h"
#include "test_pictures.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <thread>

using namespace monoslate;

namespace {

constexpr std::int64_t kWhite = kLevelWhite;

struct Halftone {
    int width = 0, height = 0;
    std::vector<std::uint16_t> levels;
    std::vector<std::uint8_t> white;
};

std::int64_t tap(int dx, int dy)
{
    const DbsFilter c = DbsEyeFilter();
    if (std::abs(dx) > c.radius || std::abs(dy) > c.radius)
        return 0;
    return c.at(dx, dy);
}

// E, over every pair of pixels.
std::int64_t error(const Halftone& f)
{
    const auto n = static_cast<int>(f.levels.size());
    std::int64_t sum = 0;
    for (int i = 0; i < n; ++i) {
        const std::int64_t ei = kWhite * f.white[std::size_t(i)] - f.levels[std::size_t(i)];
        for (int j = 0; j < n; ++j) {
            const std::int64_t ej = kWhite * f.white[std::size_t(j)] - f.levels[std::size_t(j)];
            sum += ei * ej * tap(j % f.width - i % f.width, j / f.width - i / f.width);
        }
    }
    return sum;
}

// Whether the pixel may be flipped: where a lone dot of either colour among
// the other would lower the error, 2 Σ_j C(j − m) f_j > kWhite C(0), and the
// same with kWhite − f.
bool mayFlip(const Halftone& f, int x, int y)
{
    std::int64_t dark = 0, light = 0;
    for (int j = 0; j < int(f.levels.size()); ++j) {
        const std::int64_t c = tap(j % f.width - x, j / f.width - y);
        dark += c * f.levels[std::size_t(j)];
        light += c * (kWhite - f.levels[std::size_t(j)]);
    }
    return 2 * dark > kWhite * tap(0, 0) && 2 * light > kWhite * tap(0, 0);
}

Halftone frame(int width, int height, const QList<int>& levels, const QList<int>& white = {})
{
    Halftone f{width, height, {}, {}};
    for (int v : levels)
        f.levels.push_back(static_cast<std::uint16_t>(v));
    for (int v : white)
        f.white.push_back(static_cast<std::uint8_t>(v));
    f.white.resize(f.levels.size());
    return f;
}

QString bits(const Halftone& f)
{
    QString s;
    for (std::size_t i = 0; i < f.white.size(); ++i)
        s += (i > 0 && i % std::size_t(f.width) == 0 ? QStringLiteral(" ") : QString())
            + QChar(f.white[i] ? u'1' : u'0');
    return s;
}

Halftone searched(Halftone f)
{
    DitherLevels(Dither::DirectBinarySearch, true, f.levels, f.width, f.height, 0, 0, f.white);
    return f;
}

// Small frames to search: uniform noise, a dark and a light scatter, a soft
// ramp and an edge.
Halftone smallFrame(const QString& kind, int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    QList<int> levels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int v = 0;
            if (kind == u"noise")
                v = int(random.bounded(kLevelWhite + 1));
            else if (kind == u"dark")
                v = int(random.bounded(400));
            else if (kind == u"light")
                v = kLevelWhite - int(random.bounded(400));
            else if (kind == u"ramp")
                v = (x + y) * kLevelWhite / (width + height - 2);
            else
                v = x < width / 2 ? 600 : 3500;
            levels.push_back(v);
        }
    }
    return frame(width, height, levels);
}

// Four levels at uneven outputs: E as above with e = outputs[value] − level.
struct FourGrey {
    int width = 0, height = 0;
    std::vector<std::uint16_t> levels;
    std::vector<std::uint8_t> values;
};
constexpr FourLevels kUneven{0, 1100, 2600, kLevelWhite};

std::int64_t error(const FourGrey& f)
{
    const auto n = static_cast<int>(f.levels.size());
    std::int64_t sum = 0;
    for (int i = 0; i < n; ++i) {
        const std::int64_t ei = kUneven[f.values[std::size_t(i)]] - f.levels[std::size_t(i)];
        for (int j = 0; j < n; ++j) {
            const std::int64_t ej = kUneven[f.values[std::size_t(j)]] - f.levels[std::size_t(j)];
            sum += ei * ej * tap(j % f.width - i % f.width, j / f.width - i / f.width);
        }
    }
    return sum;
}

// Whether a lone step between outputs lo and lo + 1 may be tried at (x, y):
// the one-bit rule with lo for black and lo + 1 for white.
bool mayStep(const FourGrey& f, int x, int y, std::size_t lo)
{
    std::int64_t dark = 0, light = 0;
    for (int j = 0; j < int(f.levels.size()); ++j) {
        const std::int64_t c = tap(j % f.width - x, j / f.width - y);
        dark += c * (f.levels[std::size_t(j)] - kUneven[lo]);
        light += c * (kUneven[lo + 1] - f.levels[std::size_t(j)]);
    }
    const std::int64_t lone = (kUneven[lo + 1] - kUneven[lo]) * tap(0, 0);
    return 2 * dark > lone && 2 * light > lone;
}

// A swap of (x, y)'s value with a different neighbour's that lowers the
// frame's error below `e`, in words; empty when none does.
template <typename Frame>
QString swapThatLowers(Frame& f, std::vector<std::uint8_t>& values, int x, int y, std::int64_t e)
{
    const auto i = std::size_t(y * f.width + x);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= f.width || ny >= f.height)
                continue;
            const auto j = std::size_t(ny * f.width + nx);
            if (values[i] == values[j])
                continue;
            std::swap(values[i], values[j]);
            const bool lower = error(f) < e;
            std::swap(values[i], values[j]);
            if (lower)
                return QStringLiteral("swapping (%1, %2) and (%3, %4) lowers the error").arg(x).arg(y).arg(nx).arg(ny);
        }
    }
    return {};
}
} // namespace

class TestDitherDbs : public QObject {
    Q_OBJECT
private slots:
    void theFilterIsTheEyeModel();
    void oneChangeLowersTheErrorAsWorked_data();
    void oneChangeLowersTheErrorAsWorked();
    void theResultIsALocalMinimum_data();
    void theResultIsALocalMinimum();
    void fourLevelsEndAtALocalMinimum_data();
    void fourLevelsEndAtALocalMinimum();
    void flatGreyKeepsItsLevel_data();
    void flatGreyKeepsItsLevel();
    void sparseDotsStay_data();
    void sparseDotsStay();
    void sameOnEveryRun();
    void cancelStopsTheSearch();
    void startsFromItsErrorDiffusionFrame();
};

void TestDitherDbs::theFilterIsTheEyeModel()
{
    // The autocorrelation of 0.9 of a Gaussian of sigma 1.5 and 0.1 of one of
    // sigma 0.7 (each sampled and summing to 1), scaled to sum to 500,000,
    // taken here in two dimensions directly: the written-down taps are it,
    // within what rounding their rows costs (1 % of the centre).
    const DbsFilter c = DbsEyeFilter();
    QCOMPARE(c.side, 2 * c.radius + 1);
    const int big = 12;
    auto gaussian = [&](double sigma) {
        std::vector<double> g(2 * big + 1);
        double sum = 0;
        for (int i = -big; i <= big; ++i)
            sum += g[std::size_t(i + big)] = std::exp(-i * i / (2 * sigma * sigma));
        for (double& v : g)
            v /= sum;
        return g;
    };
    const std::vector<double> wide = gaussian(1.5), narrow = gaussian(0.7);
    auto p = [&](int x, int y) {
        if (std::abs(x) > big || std::abs(y) > big)
            return 0.0;
        return 0.9 * wide[std::size_t(x + big)] * wide[std::size_t(y + big)]
            + 0.1 * narrow[std::size_t(x + big)] * narrow[std::size_t(y + big)];
    };
    double total = 0;
    for (int dy = -c.radius; dy <= c.radius; ++dy) {
        for (int dx = -c.radius; dx <= c.radius; ++dx) {
            double reference = 0;
            for (int y = -big; y <= big; ++y)
                for (int x = -big; x <= big; ++x)
                    reference += p(x, y) * p(x + dx, y + dy);
            reference *= 500000;
            QVERIFY2(std::abs(c.at(dx, dy) - reference) <= 0.01 * 20425,
                qPrintable(QStringLiteral("(%1, %2): %3, not %4").arg(dx).arg(dy).arg(c.at(dx, dy)).arg(reference)));
            QCOMPARE(c.at(dx, dy), c.at(-dx, dy));
            QCOMPARE(c.at(dx, dy), c.at(dy, dx));
            total += c.at(dx, dy);
        }
    }
    QVERIFY(std::abs(total - 500000) < 5000);
    // The three taps the fixtures below were worked from.
    QCOMPARE(c.at(0, 0), 20425);
    QCOMPARE(c.at(1, 0), 17653);
    QCOMPARE(c.at(1, 1), 15338);
}

void TestDitherDbs::oneChangeLowersTheErrorAsWorked_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<QList<int>>("start");
    QTest::addColumn<QString>("result");
    QTest::addColumn<qint64>("before");
    QTest::addColumn<qint64>("after");
    // Two pixels of half white, both black: e = (−2040, −2040), E = 2 ×
    // 2040² × (C(0) + C(1, 0)) = 2 × 4161600 × 38078. Flipping the first
    // gives e = (2040, −2040), E = 2 × 2040² × (C(0) − C(1, 0)) = 2 ×
    // 4161600 × 2772; nothing then lowers it (flipping the second back to
    // the start, the swap to its mirror image).
    QTest::newRow("a flip") << 2 << QList<int>{2040, 2040} << QList<int>{0, 0} << "10" << qint64(316930809600)
                            << qint64(23071910400);
    // White then black, drawn black then white: e = (−4080, 4080), E = 2 ×
    // 4080² × (C(0) − C(1, 0)) = 2 × 16646400 × 2772. Flipping the first
    // would leave e = (0, 4080), E = 4080² × C(0), more than that; the swap
    // makes the frame exact.
    QTest::newRow("a swap") << 2 << QList<int>{4080, 0} << QList<int>{0, 1} << "10" << qint64(92287641600) << qint64(0);
    // The same across a diagonal, in a 2 × 2 frame: e = (−4080, 0, 0, 4080),
    // E = 2 × 4080² × (C(0) − C(1, 1)) = 2 × 16646400 × 5087; flipping the
    // top left pixel leaves 4080² × C(0); swapping it with the lower right
    // makes the frame exact.
    QTest::newRow("a diagonal swap") << 2 << QList<int>{4080, 0, 0, 0} << QList<int>{0, 0, 0, 1} << "10 00"
                                     << qint64(169360473600) << qint64(0);
}

void TestDitherDbs::oneChangeLowersTheErrorAsWorked()
{
    QFETCH(int, width);
    QFETCH(QList<int>, levels);
    QFETCH(QList<int>, start);
    Halftone f = frame(width, int(levels.size()) / width, levels, start);
    QTEST(qint64(error(f)), "before");
    RefineByBinarySearch(f.levels, f.width, f.height, f.white);
    QTEST(bits(f), "result");
    QTEST(qint64(error(f)), "after");
}

void TestDitherDbs::theResultIsALocalMinimum_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("seed");
    for (const char* kind : {"noise", "dark", "light", "ramp", "edge"}) {
        QTest::addRow("%s, 9 × 6", kind) << kind << 9 << 6 << 1;
        QTest::addRow("%s, 16 × 11", kind) << kind << 16 << 11 << 2;
    }
    QTest::newRow("noise, 23 × 3") << "noise" << 23 << 3 << 3;
    QTest::newRow("noise, 1 × 17") << "noise" << 1 << 17 << 4;
}

void TestDitherDbs::theResultIsALocalMinimum()
{
    // No single flip (where flips are tried) and no swap with one of the
    // eight neighbours lowers the error, each tried by working the whole
    // error out again.
    QFETCH(QString, kind);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, seed);
    Halftone f = searched(smallFrame(kind, width, height, quint32(seed)));
    const std::int64_t e = error(f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto i = std::size_t(y * width + x);
            if (mayFlip(f, x, y)) {
                f.white[i] ^= 1;
                if (error(f) < e)
                    QFAIL(qPrintable(QStringLiteral("flipping (%1, %2) lowers the error").arg(x).arg(y)));
                f.white[i] ^= 1;
            }
            const QString lowering = swapThatLowers(f, f.white, x, y, e);
            QVERIFY2(lowering.isEmpty(), qPrintable(lowering));
        }
    }
}

void TestDitherDbs::fourLevelsEndAtALocalMinimum_data()
{
    theResultIsALocalMinimum_data();
}

void TestDitherDbs::fourLevelsEndAtALocalMinimum()
{
    // As for two levels: no step up or down where steps are tried, and no
    // swap of two different greys between neighbours, lowers the error.
    QFETCH(QString, kind);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, seed);
    const Halftone start = smallFrame(kind, width, height, quint32(seed));
    FourGrey f{width, height, start.levels, std::vector<std::uint8_t>(start.levels.size())};
    DitherFourLevels(Dither::DirectBinarySearch, true, f.levels, width, height, 0, 0, kUneven, f.values);
    const std::int64_t e = error(f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto i = std::size_t(y * width + x);
            const std::uint8_t now = f.values[i];
            for (const int to : {now - 1, now + 1}) {
                if (to < 0 || to > 3 || !mayStep(f, x, y, std::size_t(std::min<int>(now, to))))
                    continue;
                f.values[i] = std::uint8_t(to);
                if (error(f) < e)
                    QFAIL(qPrintable(
                        QStringLiteral("%1 to %2 at (%3, %4) lowers the error").arg(now).arg(to).arg(x).arg(y)));
                f.values[i] = now;
            }
            const QString lowering = swapThatLowers(f, f.values, x, y, e);
            QVERIFY2(lowering.isEmpty(), qPrintable(lowering));
        }
    }
    // And it searched: the error is below error diffusion's.
    FourGrey diffused = f;
    DitherFourLevels(kDbsStart, true, f.levels, width, height, 0, 0, kUneven, diffused.values);
    QVERIFY(e <= error(diffused));
}

void TestDitherDbs::flatGreyKeepsItsLevel_data()
{
    QTest::addColumn<int>("level");
    for (int level : {0, 255, 510, 1020, 1360, 2040, 2720, 3060, 3570, 3825, 4080})
        QTest::addRow("%d", level) << level;
}

void TestDitherDbs::flatGreyKeepsItsLevel()
{
    // 64 × 64 of one grey: as many white dots as the grey asks, within one
    // dot in 64.
    QFETCH(int, level);
    const Halftone f = searched(frame(64, 64, QList<int>(64 * 64, level)));
    const auto whites = qint64(std::count(f.white.begin(), f.white.end(), 1));
    const qint64 wanted = qint64(level) * 64 * 64 / kLevelWhite;
    QVERIFY2(
        std::abs(whites - wanted) <= 64, qPrintable(QStringLiteral("%1 white, %2 wanted").arg(whites).arg(wanted)));
}

void TestDitherDbs::sparseDotsStay_data()
{
    QTest::addColumn<int>("level");
    for (int level : {40, 80, 4000, 4040})
        QTest::addRow("%d", level) << level;
}

void TestDitherDbs::sparseDotsStay()
{
    // Deep shadows and highlights, 1 % and 2 % of white and of black, over
    // a whole frame: the sparse dots stay, spread out. Their number is the
    // starting frame's: error diffusion, its shares cut towards zero, gives
    // such greys a little less than their due (about 86 % at 1 %).
    QFETCH(int, level);
    const Halftone f = searched(frame(kFrameWidth, kFrameHeight, QList<int>(kFrameWidth * kFrameHeight, level)));
    const bool dark = level < kLevelWhite / 2;
    const auto dots = qint64(std::count(f.white.begin(), f.white.end(), dark ? 1 : 0));
    const qint64 wanted = qint64(dark ? level : kLevelWhite - level) * kFrameWidth * kFrameHeight / kLevelWhite;
    QVERIFY2(dots * 4 >= wanted * 3 && dots * 10 <= wanted * 11,
        qPrintable(QStringLiteral("%1 dots, %2 wanted").arg(dots).arg(wanted)));
    // Spread out: no two dots touch.
    for (int y = 0; y + 1 < kFrameHeight; ++y)
        for (int x = 0; x + 1 < kFrameWidth; ++x) {
            const auto at = [&](int dx, int dy) {
                return f.white[std::size_t((y + dy) * kFrameWidth + x + dx)] == (dark ? 1 : 0);
            };
            if (at(0, 0) && (at(1, 0) || at(0, 1) || at(1, 1)))
                QFAIL(qPrintable(QStringLiteral("dots touch at (%1, %2)").arg(x).arg(y)));
        }
}

void TestDitherDbs::sameOnEveryRun()
{
    // Fresh state each time, on this thread or another, cancel flag or not.
    const Halftone noise = smallFrame(QStringLiteral("noise"), 90, 60, 7);
    const Halftone first = searched(noise);
    searched(smallFrame(QStringLiteral("dark"), 40, 30, 8));
    QCOMPARE(searched(noise).white, first.white);
    Halftone other;
    std::thread([&] { other = searched(noise); }).join();
    QCOMPARE(other.white, first.white);
    Halftone flagged = noise;
    const std::atomic<bool> cancel{false};
    DitherLevels(
        Dither::DirectBinarySearch, true, flagged.levels, flagged.width, flagged.height, 0, 0, flagged.white, &cancel);
    QCOMPARE(flagged.white, first.white);
}

void TestDitherDbs::cancelStopsTheSearch()
{
    // A search cancelled before it starts stops at the end of its first row:
    // no pass is counted, and from the third row on (a swap reaches the row
    // below) the frame is as it started. A cancelled
    // conversion still hands back a whole frame (for throwing away).
    const Halftone start = searched(smallFrame(QStringLiteral("noise"), 90, 60, 9));
    Halftone f = start;
    for (std::uint16_t& level : f.levels) // the negative: nearly every pixel now wants to change
        level = static_cast<std::uint16_t>(kLevelWhite - level);
    const std::atomic<bool> cancel{true};
    QCOMPARE(RefineByBinarySearch(f.levels, f.width, f.height, f.white, &cancel), 0);
    QVERIFY(!std::equal(f.white.begin(), f.white.begin() + 90, start.white.begin()));
    QVERIFY(std::equal(f.white.begin() + 180, f.white.end(), start.white.begin() + 180));
    QVERIFY(RefineByBinarySearch(f.levels, f.width, f.height, f.white) > 0);

    ConversionSettings settings;
    settings.dither = Dither::DirectBinarySearch;
    const SourcePicture picture = testpictures::Source(testpictures::Noise({200, 100}, 3));
    const ConversionResult cancelled = ConvertPicture(picture, settings, nullptr, &cancel);
    QCOMPARE(ByteList(cancelled.frame.bytes).size(), std::size_t(5 * kFrameBytes - 1));
    const std::atomic<bool> notCancelled{false};
    QCOMPARE(ConvertPicture(picture, settings, nullptr, &notCancelled).frame, ConvertPicture(picture, settings).frame);
}

void TestDitherDbs::startsFromItsErrorDiffusionFrame()
{
    // The starting frame is the named error-diffusion mode's, with the same
    // serpentine setting: on a frame whose error-diffusion frame is already a
    // local minimum (flat half grey, a checkerboard), the two agree.
    QCOMPARE(kDbsStart, Dither::SierraLite);
    for (bool serpentine : {true, false}) {
        Halftone f = frame(8, 2, QList<int>(16, 2040));
        DitherLevels(Dither::DirectBinarySearch, serpentine, f.levels, 8, 2, 0, 0, f.white);
        QCOMPARE(bits(f), QStringLiteral("10101010 01010101"));
    }
}

QTEST_APPLESS_MAIN(TestDitherDbs)
#include "tst_dither_dbs.moc"
