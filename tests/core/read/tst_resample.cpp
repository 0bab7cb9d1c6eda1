// The resampler's arithmetic, worked by hand on rows and columns of grey.
#include "core_printing.h"
#include "read/resample.h"

#include <QTest>

using namespace monoslate;

namespace {

std::uint32_t grey(int v)
{
    return 0xFF000000u | std::uint32_t(v) << 16 | std::uint32_t(v) << 8 | std::uint32_t(v);
}

// A picture from rows of grey values.
Picture pictureOf(const QList<QList<int>>& rows)
{
    Picture p(Size{int(rows.first().size()), int(rows.size())});
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.setPixel(x, y, grey(rows[y][x]));
    return p;
}

} // namespace

class TestResample : public QObject {
    Q_OBJECT
private slots:
    void greyRowsAndColumns_data();
    void greyRowsAndColumns();
    void transparencyAddsNoColour();
    void equalSizesAreCopied();
    void rowsNeverPushedAreBlack();
};

void TestResample::greyRowsAndColumns_data()
{
    QTest::addColumn<QList<QList<int>>>("in");
    QTest::addColumn<QList<QList<int>>>("out");
    // Shrinking n to m: input pixels weigh m units each, output pixels
    // cover n; sums over n, rounded, halves up.
    QTest::newRow("4 to 2: pairs, 35.5 rounds up")
        << QList<QList<int>>{{10, 20, 30, 41}} << QList<QList<int>>{{15, 36}};
    QTest::newRow("3 to 2: thirds") << QList<QList<int>>{{0, 90, 200}} << QList<QList<int>>{{30, 163}};
    QTest::newRow("5 to 2: the middle pixel shared")
        << QList<QList<int>>{{10, 20, 30, 40, 50}} << QList<QList<int>>{{18, 42}};
    QTest::newRow("7 to 1: the mean") << QList<QList<int>>{{1, 2, 3, 4, 5, 6, 8}} << QList<QList<int>>{{4}};
    QTest::newRow("a column, 3 to 2") << QList<QList<int>>{{0}, {90}, {200}} << QList<QList<int>>{{30}, {163}};
    // Rows are rounded before columns: 0.5 becomes 1, then 0.5 again 1
    // (the exact mean, 0.25, would be 0).
    QTest::newRow("2x2 to 1: rows rounded first") << QList<QList<int>>{{0, 1}, {0, 0}} << QList<QList<int>>{{1}};
    // Growing n to m: centres at (i + 1/2) n/m - 1/2 in 256ths.
    QTest::newRow("2 to 4: quarters") << QList<QList<int>>{{0, 200}} << QList<QList<int>>{{0, 50, 150, 200}};
    QTest::newRow("2 to 3: the middle halfway") << QList<QList<int>>{{10, 30}} << QList<QList<int>>{{10, 20, 30}};
    QTest::newRow("a column, 2 to 4") << QList<QList<int>>{{0}, {200}} << QList<QList<int>>{{0}, {50}, {150}, {200}};
    // 6 to 5: output i covers units 6i to 6i + 6 of 30, input k units 5k to
    // 5k + 5. Shares up to u units are round(u × 65536 / 6): 10923, 21845,
    // 32768, 43691, 54613 for u = 1..5, so output 0 weighs inputs 0 and 1
    // 54613 and 10923 (5/6 and 1/6 as the shares round them), output 2
    // inputs 2 and 3 32768 each. Of 255, 0, 255, 0, 255, 0 the exact means
    // are 212.5, 85, 127.5, 170 and 42.5; the shares make the first two
    // halves 212.499 (212) and 42.501 (43), and 127.5 rounds up.
    QTest::newRow("a column, 6 to 5: the shares' own rounding")
        << QList<QList<int>>{{255}, {0}, {255}, {0}, {255}, {0}} << QList<QList<int>>{{212}, {85}, {128}, {170}, {43}};
    QTest::newRow("a row, 6 to 5") << QList<QList<int>>{{255, 0, 255, 0, 255, 0}}
                                   << QList<QList<int>>{{212, 85, 128, 170, 43}};
    // 2 rows to 3: row 1's centre lies at 0.5 (128/256) between rows 0 and
    // 1; 0 and 1 blend to (128 + 128) / 256 = 1, and 10 and 13 to
    // (10 × 128 + 13 × 128 + 128) / 256 = 12 (11.5, halves up); row 2 lies
    // past the last row, which stands in.
    QTest::newRow("2x2 to 2x3: the row blend rounds halves up")
        << QList<QList<int>>{{0, 10}, {1, 13}} << QList<QList<int>>{{0, 10}, {1, 12}, {1, 13}};
    // Mixed: the row grows, the columns shrink.
    QTest::newRow("2x2 to 4x1") << QList<QList<int>>{{0, 200}, {100, 100}} << QList<QList<int>>{{50, 75, 125, 150}};
}

void TestResample::greyRowsAndColumns()
{
    QFETCH(QList<QList<int>>, in);
    QFETCH(QList<QList<int>>, out);
    const Picture expected = pictureOf(out);
    QCOMPARE(Resample(pictureOf(in), expected.size()), expected);
}

void TestResample::transparencyAddsNoColour()
{
    // Transparent and opaque red, premultiplied, halved: alpha and red both
    // 127.5, rounded up; no green or blue appears.
    Picture in(Size{2, 1});
    in.setPixel(0, 0, 0x00000000);
    in.setPixel(1, 0, 0xFFFF0000);
    QCOMPARE(Resample(in, {1, 1}).pixel(0, 0), 0x80800000u);
}

void TestResample::equalSizesAreCopied()
{
    const Picture in = pictureOf({{1, 2, 3}, {4, 5, 6}});
    QCOMPARE(Resample(in, in.size()), in);
}

void TestResample::rowsNeverPushedAreBlack()
{
    // Four rows halved to two, of which only the first two arrive: the
    // first output row is theirs, the second black as a new picture is,
    // never whatever the memory held.
    RowResampler resampler({2, 4}, {2, 2});
    const std::uint32_t row[2] = {grey(10), grey(30)};
    resampler.push(row);
    resampler.push(row);
    const Picture p = resampler.finish();
    QCOMPARE(p.pixel(0, 0), grey(10));
    QCOMPARE(p.pixel(1, 0), grey(30));
    QCOMPARE(p.pixel(0, 1), kOpaqueBlack);
    QCOMPARE(p.pixel(1, 1), kOpaqueBlack);
}

QTEST_APPLESS_MAIN(TestResample)
#include "tst_resample.moc"
