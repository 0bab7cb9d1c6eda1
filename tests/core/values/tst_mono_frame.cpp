/*
 * Tests how a 360 x 240 one-bit frame maps pixels to bits: columns run from right to left, 30
 * bytes each, from the top down with the highest bit first. AddressOf and its inverse PositionOf
 * are checked at chosen points and then over the whole frame, and setWhite and isWhite on single
 * bits.
 */
#include "values/mono_frame.h"

#include <QTest>

#include <algorithm>
#include <set>

using namespace monoslate;

class TestMonoFrame : public QObject {
    Q_OBJECT
private slots:
    void addressing_data();
    void addressing();
    void everyPixelHasItsOwnBit();
    void setWhiteTouchesOneBit();
};

void TestMonoFrame::addressing_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("mask");
    // The four corners: the first group is the rightmost column.
    QTest::newRow("top right") << 359 << 0 << 0 << 0x80;
    QTest::newRow("bottom right") << 359 << 239 << 29 << 0x01;
    QTest::newRow("top left") << 0 << 0 << 10770 << 0x80;
    QTest::newRow("bottom left") << 0 << 239 << 10799 << 0x01;
    QTest::newRow("last bit of the first byte") << 359 << 7 << 0 << 0x01;
    QTest::newRow("first bit of the second byte") << 359 << 8 << 1 << 0x80;
    QTest::newRow("second column") << 358 << 0 << 30 << 0x80;
    // The byte is 30 * (359 - x) + y / 8 and the mask 0x80 >> (y % 8): for y = 100, 12 bytes down
    // and 0x80 >> 4.
    QTest::newRow("inside") << 100 << 100 << 259 * 30 + 12 << 0x08;
}

void TestMonoFrame::addressing()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, index);
    QFETCH(int, mask);
    const PixelAddress expected{index, static_cast<std::uint8_t>(mask)};
    QCOMPARE(AddressOf(x, y), expected);
    QCOMPARE(PositionOf(expected), (PixelPosition{x, y}));
}

void TestMonoFrame::everyPixelHasItsOwnBit()
{
    std::set<std::pair<int, int>> seen;
    for (int x = 0; x < kFrameWidth; ++x) {
        for (int y = 0; y < kFrameHeight; ++y) {
            const PixelAddress a = AddressOf(x, y);
            QVERIFY(a.index >= 0 && a.index < kFrameBytes);
            QCOMPARE(std::popcount(a.mask), 1);
            // emplace reports false for a pair already in the set, so two pixels sharing a bit
            // fail here.
            QVERIFY(seen.emplace(a.index, a.mask).second);
            QCOMPARE(PositionOf(a), (PixelPosition{x, y}));
        }
    }
    // With no duplicates and each index in range, this count shows that no bit of the frame is
    // left unused.
    QCOMPARE(seen.size(), std::size_t(kFrameBytes) * 8);
}

void TestMonoFrame::setWhiteTouchesOneBit()
{
    MonoFrame frame;
    frame.setWhite(0, 239, true);
    QCOMPARE(frame.bytes[10799], std::uint8_t(0x01));
    QVERIFY(frame.isWhite(0, 239));
    // (0, 238) is the next bit of the same byte, 0x02, and must still be black as in a new frame.
    QVERIFY(!frame.isWhite(0, 238));
    std::fill(frame.bytes.begin(), frame.bytes.end(), 0xFF);
    // The opposite case: clearing 0x80 in a byte of 0xFF leaves 0x7F, and the pixel below, 0x40,
    // stays white.
    frame.setWhite(359, 0, false);
    QCOMPARE(frame.bytes[0], std::uint8_t(0x7F));
    QVERIFY(frame.isWhite(359, 1));
}

QTEST_APPLESS_MAIN(TestMonoFrame)
#include "tst_mono_frame.moc"
