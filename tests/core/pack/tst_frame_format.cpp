// Panels and bitmap layouts: the bytes of small frames in every scan,
// start corner, bit order, padding and polarity, worked out by hand; frames
// of other panels read back pixel for pixel; pictures turned.
#include "conversion.h"
#include "core_printing.h"
#include "pack/pack.h"
#include "qt_bridge.h"
#include "read/read.h"
#include "test_pictures.h"
#include "text/text.h"
#include "values/frame_format.h"
#include "values/placement.h"
#include "values/turn.h"

#include <QTest>

#include <set>

using namespace monoslate;

// Packs small hand-drawn frames, compares the bytes with literal hex and unpacks them again, so
// packing and unpacking are held both to the literals and to each other. QTest runs each slot
// ending in _data first, and the slot of the same name then fetches one row of that table per
// call. The conversion test takes a noise picture through ConvertPicture, FormatContents,
// ParseCodeText and RenderFrame and expects the working frame back. The last slots check turning,
// placing and rereading, which decide sizes rather than bytes. Slots share no state: each builds
// its own format and pixels.
Q_DECLARE_METATYPE(monoslate::BitmapLayout)

namespace {

// The 16 × 8 fixture: white at (0,0), (1,0), (2,0), (15,0), (3,1), (0,7) and
// (15,7), black elsewhere.
FramePixels fixture16x8()
{
    FramePixels p({16, 8}, 0);
    // The first pair fixes the element type of the list; the bare braces after it convert to that
    // type, so the first entry must keep its explicit std::pair.
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {15, 0}, {3, 1}, {0, 7}, {15, 7}})
        p.row(y)[x] = 1;
    return p;
}

// The 10 × 3 fixture, whose lines are not whole bytes: white at (0,0),
// (9,0), (0,1) and (9,2).
FramePixels fixture10x3()
{
    FramePixels p({10, 3}, 0);
    for (const auto& [x, y] : {std::pair{0, 0}, {9, 0}, {0, 1}, {9, 2}})
        p.row(y)[x] = 1;
    return p;
}

// Bytes as upper-case pairs parted by single spaces, the exact spelling of the expected literals;
// toHex alone would give lower case, and the comparison is by text.
QByteArray hex(const std::vector<std::uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())).toHex(' ').toUpper();
}

BitmapLayout layout(Scan scan, Corner start, BitOrder order, Padding padding, WhiteBit white)
{
    return {scan, start, order, padding, white};
}

// Pixels whose values follow a seeded pattern.
FramePixels noise(Size size, quint32 seed)
{
    // A linear congruential sequence modulo 2³², by unsigned wrap-around, so the same seed gives
    // the same pixels on every platform.
    FramePixels p(size, 0);
    quint32 state = seed;
    for (std::uint8_t& v : p.values) {
        state = state * 1664525u + 1013904223u;
        // The top bit is taken because the low bits of such a sequence repeat after very few
        // steps. Seed 5 first gives 5 × 1664525 + 1013904223 = 1022226848, below 2³¹, so the first
        // pixel is 0.
        v = static_cast<std::uint8_t>(state >> 31);
    }
    return p;
}

} // namespace

class TestFrameFormat : public QObject {
    Q_OBJECT
private slots:
    void layoutsOfTheSixteenByEight_data();
    void layoutsOfTheSixteenByEight();
    void paddingOfLinesThatAreNotWholeBytes_data();
    void paddingOfLinesThatAreNotWholeBytes();
    void accentPlanePaddingIsNoAccent_data();
    void accentPlanePaddingIsNoAccent();
    void namedLayouts();
    void everyPixelHasItsOwnBitAndUnpacksBack_data();
    void everyPixelHasItsOwnBitAndUnpacksBack();
    void convertedFramesReadBackForEveryPanel_data();
    void convertedFramesReadBackForEveryPanel();
    void theCountMessageNamesThePanelsCount();
    void partialImagesTakeTheFramesLayout();
    void turns_data();
    void turns();
    void placementOnAnotherPanel();
    void largestPlacementFollowsThePanelAndTheTurn();
};

void TestFrameFormat::layoutsOfTheSixteenByEight_data()
{
    QTest::addColumn<BitmapLayout>("layout");
    QTest::addColumn<QByteArray>("bytes");
    using enum Scan;
    using enum Corner;
    using enum BitOrder;
    // Both 16 and 8 are multiples of eight, so no line here has fill bits and the padding choice
    // cannot affect the bytes; the 10 × 3 fixture tests that.
    const Padding pad = Padding::Padded;
    // Row 0 is 11100000 00000001, so E0 01; row 1 has only x = 3 set, 00010000, so 10 00; row 7
    // has both ends set, 80 01.
    QTest::newRow("rows, top left, MSB, 1 white") << layout(Rows, TopLeft, MsbFirst, pad, WhiteBit::One)
                                                  << QByteArray("E0 01 10 00 00 00 00 00 00 00 00 00 00 00 80 01");
    // Bits reverse within each byte while the bytes keep their places: E0 becomes 07, 01 becomes
    // 80 and 10 becomes 08.
    QTest::newRow("rows, top left, LSB, 1 white") << layout(Rows, TopLeft, LsbFirst, pad, WhiteBit::One)
                                                  << QByteArray("07 80 08 00 00 00 00 00 00 00 00 00 00 00 01 80");
    // The complement of the first row's bytes: polarity changes the bits and not their addresses.
    QTest::newRow("rows, top left, MSB, 1 black") << layout(Rows, TopLeft, MsbFirst, pad, WhiteBit::Zero)
                                                  << QByteArray("1F FE EF FF FF FF FF FF FF FF FF FF FF FF 7F FE");
    // Each row is read from x = 15 down to 0. Row 0 becomes 10000000 00000111, so 80 07, and the
    // pixel at x = 3 of row 1 comes thirteenth, so 00 08.
    QTest::newRow("rows, top right") << layout(Rows, TopRight, MsbFirst, pad, WhiteBit::One)
                                     << QByteArray("80 07 00 08 00 00 00 00 00 00 00 00 00 00 80 01");
    // The rows come last to first, each still read from the left, so row 7 opens the bytes and row
    // 0's E0 01 closes them.
    QTest::newRow("rows, bottom left") << layout(Rows, BottomLeft, MsbFirst, pad, WhiteBit::One)
                                       << QByteArray("80 01 00 00 00 00 00 00 00 00 00 00 10 00 E0 01");
    QTest::newRow("rows, bottom right") << layout(Rows, BottomRight, MsbFirst, pad, WhiteBit::One)
                                        << QByteArray("80 01 00 00 00 00 00 00 00 00 00 00 00 08 80 07");
    // One byte per column, top pixel in the high bit: column 0 is white in rows 0 and 7, 81, and
    // column 3 in row 1, 40.
    QTest::newRow("columns, top left") << layout(Columns, TopLeft, MsbFirst, pad, WhiteBit::One)
                                       << QByteArray("81 80 80 40 00 00 00 00 00 00 00 00 00 00 00 81");
    // The columns run from x = 15 to 0, so the bytes are those of the row above in reverse order;
    // within a byte the top pixel stays in the high bit.
    QTest::newRow("columns, top right (the default)")
        << kDefaultLayout << QByteArray("81 00 00 00 00 00 00 00 00 00 00 00 40 80 80 81");
    // Reading a column of exactly eight pixels upwards equals reversing its byte, so these bytes
    // match the top left, LSB row below. On heights that are not whole bytes the two would part.
    QTest::newRow("columns, bottom left") << layout(Columns, BottomLeft, MsbFirst, pad, WhiteBit::One)
                                          << QByteArray("81 01 01 02 00 00 00 00 00 00 00 00 00 00 00 81");
    QTest::newRow("columns, top left, LSB") << layout(Columns, TopLeft, LsbFirst, pad, WhiteBit::One)
                                            << QByteArray("81 01 01 02 00 00 00 00 00 00 00 00 00 00 00 81");
    // Eight rows make a single page, whose bytes each hold one column of eight pixels, hence the
    // same bytes as the column scan with the low bit on top.
    QTest::newRow("pages, LSB (SSD1306)")
        << *Named<BitmapLayout>("pages") << QByteArray("81 01 01 02 00 00 00 00 00 00 00 00 00 00 00 81");
    QTest::newRow("pages, MSB") << layout(Pages, TopLeft, MsbFirst, pad, WhiteBit::One)
                                << QByteArray("81 80 80 40 00 00 00 00 00 00 00 00 00 00 00 81");
    QTest::newRow("pages, 1 black") << layout(Pages, TopLeft, LsbFirst, pad, WhiteBit::Zero)
                                    << QByteArray("7E FE FE FD FF FF FF FF FF FF FF FF FF FF FF 7E");
}

void TestFrameFormat::layoutsOfTheSixteenByEight()
{
    // The fetched variable hides the helper function `layout` inside this slot, so the helper
    // cannot be called here.
    QFETCH(BitmapLayout, layout);
    const FrameFormat format{{16, 8}, layout};
    const Frame frame = PackFrame(fixture16x8(), format);
    // QTEST compares with the "bytes" column of the current row by name, so that column needs no
    // QFETCH.
    QTEST(hex(frame.bytes), "bytes");
    QCOMPARE(FrameByteCount(format), 16);
    QCOMPARE(UnpackFrame(frame), fixture16x8());
    // Each pixel's address agrees with the packing.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            QCOMPARE(frame.isWhite(x, y), fixture16x8().row(y)[x] == 1);
}

void TestFrameFormat::paddingOfLinesThatAreNotWholeBytes_data()
{
    QTest::addColumn<BitmapLayout>("layout");
    QTest::addColumn<QByteArray>("bytes");
    using enum Scan;
    const Corner tl = Corner::TopLeft;
    const BitOrder msb = BitOrder::MsbFirst;
    // Fill bits are white: a call that draws whole bytes draws white there.
    // Row 0 is 1000000001, row 1 1000000000, row 2 0000000001.
    QTest::newRow("rows, padded") << layout(Rows, tl, msb, Padding::Padded, WhiteBit::One)
                                  << QByteArray("80 7F 80 3F 00 7F");
    // 10000000 01100000 00000000 000001 and two white bits.
    QTest::newRow("rows, packed") << layout(Rows, tl, msb, Padding::Packed, WhiteBit::One) << QByteArray("80 60 00 07");
    // Columns 110, 000 (eight times), 101, each filled out with five white bits.
    QTest::newRow("columns, padded") << layout(Columns, tl, msb, Padding::Padded, WhiteBit::One)
                                     << QByteArray("DF 1F 1F 1F 1F 1F 1F 1F 1F BF");
    // The bits are 110, twenty-four zeros, 101 and two white fill bits: 11000000, two zero bytes,
    // then 00010111, which is 17. Packed lines run on across byte borders, so only the end of the
    // frame is filled out.
    QTest::newRow("columns, packed") << layout(Columns, tl, msb, Padding::Packed, WhiteBit::One)
                                     << QByteArray("C0 00 00 17");
    // With 1 black the fill bits are 0.
    QTest::newRow("rows, padded, 1 black")
        << layout(Rows, tl, msb, Padding::Padded, WhiteBit::Zero) << QByteArray("7F 80 7F C0 FF 80");
    // A page of three rows: the five bits below them are white.
    QTest::newRow("pages") << *Named<BitmapLayout>("pages") << QByteArray("FB F8 F8 F8 F8 F8 F8 F8 F8 FD");
}

void TestFrameFormat::paddingOfLinesThatAreNotWholeBytes()
{
    QFETCH(BitmapLayout, layout);
    // Fetched into a variable, unlike in the slot above, because the literal also supplies the
    // expected count.
    QFETCH(QByteArray, bytes);
    const FrameFormat format{{10, 3}, layout};
    const Frame frame = PackFrame(fixture10x3(), format);
    QCOMPARE(hex(frame.bytes), bytes);
    // The count comes from the literal itself: splitting at the spaces gives 6 for padded rows (3
    // × 2 bytes), 4 for packed ones (30 bits) and 10 for padded columns.
    QCOMPARE(FrameByteCount(format), int(bytes.split(' ').size()));
    QCOMPARE(UnpackFrame(frame), fixture10x3());
}

// A row of ten: red, eight white, black. A call that writes whole bytes
// (GxEPD2 writeImage) paints the padding of both planes: there it is
// white in the black plane and no accent in the accent plane.
void TestFrameFormat::accentPlanePaddingIsNoAccent_data()
{
    // The enum travels through the table as an int and is cast back in the test; BitmapLayout is
    // the type declared as a metatype here.
    QTest::addColumn<int>("accentBit");
    QTest::addColumn<QByteArray>("bytes");
    // Black plane 11111111 10|111111; accent plane 10000000 00|000000.
    QTest::newRow("accent bit 1") << int(AccentBit::One) << QByteArray("FF BF 80 00");
    // Accent plane 01111111 11|111111.
    QTest::newRow("accent bit 0") << int(AccentBit::Zero) << QByteArray("FF BF 7F FF");
}

void TestFrameFormat::accentPlanePaddingIsNoAccent()
{
    QFETCH(int, accentBit);
    QFETCH(QByteArray, bytes);
    // The row starts all white, so only its two ends need setting.
    FramePixels pixels({10, 1}, 1);
    pixels.row(0)[0] = kAccentPixel;
    pixels.row(0)[9] = 0;
    FrameFormat format{
        {10, 1}, layout(Scan::Rows, Corner::TopLeft, BitOrder::MsbFirst, Padding::Padded, WhiteBit::One)};
    // Two planes of two bytes each, the black plane first and the accent plane after it, which
    // gives the four expected bytes.
    format.planes = 2;
    format.colours = Colours::BlackWhiteRed;
    format.accentBit = AccentBit(accentBit);
    const Frame frame = PackFrame(pixels, format);
    QCOMPARE(hex(frame.bytes), bytes);
    // The red pixel is white in the black plane, so it comes back as an accent only if unpacking
    // lets the accent plane decide.
    QCOMPARE(UnpackFrame(frame), pixels);
}

// Names and layouts map both ways: a name gives its layout, a layout gives its name, and one
// without a name gives an empty view.
void TestFrameFormat::namedLayouts()
{
    QCOMPARE(*Named<BitmapLayout>("default"), kDefaultLayout);
    QCOMPARE(*Named<BitmapLayout>("gfx"),
        layout(Scan::Rows, Corner::TopLeft, BitOrder::MsbFirst, Padding::Padded, WhiteBit::Zero));
    QCOMPARE(*Named<BitmapLayout>("xbm"),
        layout(Scan::Rows, Corner::TopLeft, BitOrder::LsbFirst, Padding::Padded, WhiteBit::Zero));
    // Names are matched with their case.
    QVERIFY(!Named<BitmapLayout>("GFX"));
    QCOMPARE(NameOf(*Named<BitmapLayout>("pages")), std::string_view("pages"));
    QVERIFY(
        NameOf(layout(Scan::Rows, Corner::BottomRight, BitOrder::MsbFirst, Padding::Packed, WhiteBit::One)).empty());
    // The default panel in the default layout: the frame as it has always been.
    QCOMPARE(FrameByteCount({}), 10800);
    // A row of 250 pixels needs 32 bytes, 256 bits with six of fill, so 32 × 122 = 3904.
    QCOMPARE(FrameByteCount({{250, 122}, *Named<BitmapLayout>("gfx")}), 32 * 122);
    // By columns the height is what is rounded up: 122 pixels take 16 bytes, so 250 × 16 = 4000, a
    // different count for the same panel.
    QCOMPARE(FrameByteCount({{250, 122}, kDefaultLayout}), 250 * 16);
    // 64 rows are 8 pages of 128 bytes.
    QCOMPARE(FrameByteCount({{128, 64}, *Named<BitmapLayout>("pages")}), 1024);
}

void TestFrameFormat::everyPixelHasItsOwnBitAndUnpacksBack_data()
{
    QTest::addColumn<BitmapLayout>("layout");
    QTest::addColumn<QSize>("panel");
    for (const char* name : {"default", "gfx", "xbm", "pages"}) {
        // 13 × 9 and 31 × 17 are whole bytes in neither direction, and their last page holds a
        // single row; 8 × 8 needs no fill at all.
        for (const QSize size : {QSize(13, 9), QSize(8, 8), QSize(31, 17)})
            QTest::addRow("%s %dx%d", name, size.width(), size.height()) << *Named<BitmapLayout>(name) << size;
    }
    // Runs from the far corner on both axes with no fill between lines: 13 × 9 = 117 bits, so 15
    // bytes with three bits over.
    QTest::newRow("columns, bottom right, LSB, packed")
        << layout(Scan::Columns, Corner::BottomRight, BitOrder::LsbFirst, Padding::Packed, WhiteBit::Zero)
        << QSize(13, 9);
}

void TestFrameFormat::everyPixelHasItsOwnBitAndUnpacksBack()
{
    QFETCH(BitmapLayout, layout);
    QFETCH(QSize, panel);
    const FrameFormat format{{panel.width(), panel.height()}, layout};
    // Bits already taken, as byte index and mask.
    std::set<std::pair<int, int>> seen;
    for (int y = 0; y < panel.height(); ++y) {
        for (int x = 0; x < panel.width(); ++x) {
            const PixelAddress a = AddressIn(format, x, y);
            // The index is checked against the format's own byte count, so an address and the size
            // of the frame cannot disagree unnoticed.
            QVERIFY(a.index >= 0 && a.index < FrameByteCount(format));
            // emplace reports false when the pair is already there, that is, when two pixels claim
            // the same bit.
            QVERIFY(seen.emplace(a.index, a.mask).second);
        }
    }
    // Distinct addresses alone would not show that packing and unpacking use them alike; the
    // seeded pattern does, by going there and back.
    const FramePixels pixels = noise(format.panel, 5);
    QCOMPARE(UnpackFrame(PackFrame(pixels, format)), pixels);
}

void TestFrameFormat::convertedFramesReadBackForEveryPanel_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QSize>("panel");
    for (const char* name : {"default", "gfx", "xbm", "pages"}) {
        // 250 × 122 leaves part bytes in rows and columns alike, 400 × 300 only in columns (300 /
        // 8 = 37.5), and the other three in neither.
        for (const QSize size : {QSize(250, 122), QSize(296, 128), QSize(400, 300), QSize(128, 64), QSize(800, 480)})
            QTest::addRow("%s %dx%d", name, size.width(), size.height()) << QString::fromLatin1(name) << size;
    }
}

void TestFrameFormat::convertedFramesReadBackForEveryPanel()
{
    QFETCH(QString, layout);
    QFETCH(QSize, panel);
    ConversionSettings settings;
    settings.format = {{panel.width(), panel.height()}, *Named<BitmapLayout>(ToUtf8(layout))};
    settings.dither = Dither::FloydSteinberg;
    settings.centre = true;
    // 700 × 500 matches none of the panels, so the picture is scaled for each of them.
    const ConversionResult r = ConvertPicture(testpictures::Source(testpictures::Noise({700, 500}, 3)), settings);
    QCOMPARE(r.workingFrame.size(), settings.format.panel);
    QCOMPARE(int(r.frame.bytes.size()), FrameByteCount(settings.format));
    // convert → text → render: the same pixels.
    const ParsedFrame parsed
        = ParseCodeText(FormatContents(ByteList(r.frame.bytes), "X", std::ssize(r.frame.bytes)), settings.format);
    // Must come before the next check, which dereferences the optional.
    QVERIFY(parsed.frame);
    QCOMPARE(RenderFrame(*parsed.frame), r.workingFrame);
    // The log names the panel, and the count is the panel's.
    const QStringList log = [&] {
        // The log's rows become QStrings so that contains can be used on the list; it matches
        // whole rows, not parts of them.
        QStringList rows;
        for (const std::string& row : ConversionLog(r))
            rows << ToQString(row);
        return rows;
    }();
    QVERIFY(log.contains(QStringLiteral("Panel: %1 × %2").arg(panel.width()).arg(panel.height())));
    QVERIFY(log.contains(QStringLiteral("Size of t: %1").arg(FrameByteCount(settings.format))));
}

void TestFrameFormat::theCountMessageNamesThePanelsCount()
{
    // The count found is printed plain and the count wanted with commas, so the two numbers are
    // formatted differently on purpose of the format: even 10801 below stays without a comma. The
    // cases cover no comma (512), one (1,024) and two (1,234,567).
    QCOMPARE(ByteCountLine(4735, 4736), std::string("Byte count is incorrect: 4735 vs 4,736!"));
    QCOMPARE(ByteCountLine(10801, 10800), std::string("Byte count is incorrect: 10801 vs 10,800!"));
    QCOMPARE(ByteCountLine(3, 1024), std::string("Byte count is incorrect: 3 vs 1,024!"));
    QCOMPARE(ByteCountLine(3, 512), std::string("Byte count is incorrect: 3 vs 512!"));
    QCOMPARE(ByteCountLine(3, 1234567), std::string("Byte count is incorrect: 3 vs 1,234,567!"));
    const FrameFormat small{{16, 8}, *Named<BitmapLayout>("gfx")};
    // The 16 × 8 panel takes 16 bytes. Two tokens are still counted, so that a message can name
    // the number found, but they yield no frame.
    QCOMPARE(ParseFrameText("0x00,0x01", small).tokenCount, 2);
    QVERIFY(!ParseFrameText("0x00,0x01", small).frame);
    // Fifteen times "0x00," and a last "0xFF" make exactly sixteen tokens.
    QVERIFY(ParseFrameText(QByteArray("0x00,").repeated(15).append("0xFF").toStdString(), small).frame);
}

// Inverted for 1 black, the rows are 00011, 11101 and 11111. Run together they begin 00011111, so
// 1F, and the seven bits left make no whole byte. Padded with zeros to a byte each they are 18, E8
// and F8. With the left pixel in the low bit the same rows are 18, 17 and 1F.
void TestFrameFormat::partialImagesTakeTheFramesLayout()
{
    // A 5 × 3 rectangle of the 16 × 8 fixture at (0, 0): rows 11100 00010 00000.
    const Rect rect{0, 0, 5, 3};
    // The default layout's partial image: running rows, 1 black, tail dropped.
    QCOMPARE(hex(PackPartial(fixture16x8(), rect, kDefaultLayout).bytes), QByteArray("1F"));
    // gfx: rows padded, 1 black.
    QCOMPARE(hex(PackPartial(fixture16x8(), rect, *Named<BitmapLayout>("gfx")).bytes), QByteArray("18 E8 F8"));
    // xbm: as gfx, the left pixel in the low bit.
    QCOMPARE(hex(PackPartial(fixture16x8(), rect, *Named<BitmapLayout>("xbm")).bytes), QByteArray("18 17 1F"));
}

void TestFrameFormat::turns_data()
{
    // A 3 × 2 picture whose pixels are numbered 1 to 6 row by row.
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<bool>("flip");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("pixels");
    QTest::newRow("none") << 0 << false << false << QSize(3, 2) << QList<int>{1, 2, 3, 4, 5, 6};
    // Clockwise: the left column, read from the bottom up, becomes the top row, 4 1.
    QTest::newRow("90") << 90 << false << false << QSize(2, 3) << QList<int>{4, 1, 5, 2, 6, 3};
    QTest::newRow("180") << 180 << false << false << QSize(3, 2) << QList<int>{6, 5, 4, 3, 2, 1};
    QTest::newRow("270") << 270 << false << false << QSize(2, 3) << QList<int>{3, 6, 2, 5, 1, 4};
    QTest::newRow("mirror") << 0 << true << false << QSize(3, 2) << QList<int>{3, 2, 1, 6, 5, 4};
    QTest::newRow("flip") << 0 << false << true << QSize(3, 2) << QList<int>{4, 5, 6, 1, 2, 3};
    // Mirror and flip together equal a half turn, so the pixels match those of the 180 row.
    QTest::newRow("both") << 0 << true << true << QSize(3, 2) << QList<int>{6, 5, 4, 3, 2, 1};
    // Tells the order of the steps apart: the quarter turn gives 4 1, 5 2, 6 3 and the flip
    // reverses those rows. Flipping first would give 1 4, 2 5, 3 6, which is the result of the
    // next row.
    QTest::newRow("90, then flip") << 90 << false << true << QSize(2, 3) << QList<int>{6, 3, 5, 2, 4, 1};
    QTest::newRow("90, then mirror") << 90 << true << false << QSize(2, 3) << QList<int>{1, 4, 2, 5, 3, 6};
}

void TestFrameFormat::turns()
{
    QFETCH(int, rotation);
    QFETCH(bool, mirror);
    QFETCH(bool, flip);
    QFETCH(QSize, size);
    QFETCH(QList<int>, pixels);
    Picture picture(Size{3, 2});
    // Pixel i goes to column i % 3 of row i / 3 and holds i + 1, so each value tells where it came
    // from.
    for (int i = 0; i < 6; ++i)
        picture.setPixel(i % 3, i / 3, std::uint32_t(i + 1));
    const Turn turn{rotation, mirror, flip};
    const Picture turned = Turned(picture, turn);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(turned.size(), (Size{size.width(), size.height()}));
    // TurnedSize works from the size alone, so it has to agree with what Turned really produces.
    QCOMPARE(TurnedSize(picture.size(), turn), turned.size());
    QList<int> got;
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x)
            got << int(turned.pixel(x, y));
    QCOMPARE(got, pixels);
}

void TestFrameFormat::placementOnAnotherPanel()
{
    // 1000 × 244 on a 250 × 122 panel: r0 = 4, r1 = 2, so the width
    // decides: 250 × 61, centred 30 down.
    const Placement p = ComputePlacement({1000, 244}, 100, true, {250, 122});
    // 1000 / 250 and 244 / 122 divide exactly, so the ratios can be compared without a tolerance.
    QCOMPARE(p.r0, 4.0);
    QCOMPARE(p.r1, 2.0);
    QCOMPARE(p.width, 250);
    QCOMPARE(p.height, 61);
    QCOMPARE(p.x0, 0);
    // (122 − 61) / 2 is 30.5; the half pixel is dropped, leaving 30 rows above the picture and 31
    // below.
    QCOMPARE(p.y0, 30);
    QVERIFY(!p.fillsFrame());
    QCOMPARE(p.visibleRect(), (Rect{0, 30, 250, 61}));
    // 500 / 250 and 244 / 122 are both 2, so the picture covers the panel exactly.
    QVERIFY(ComputePlacement({500, 244}, 100, false, {250, 122}).fillsFrame());
}

void TestFrameFormat::largestPlacementFollowsThePanelAndTheTurn()
{
    // 4000 × 3000 at twice the default panel: 640 × 480, as ever.
    QCOMPARE(LargestPlacement({4000, 3000}), (Size{640, 480}));
    // On an 800 × 480 panel: the height decides, 3000 / 480 = 6.25 → 640 × 480 at
    // 100 %, 1280 × 960 at 200 %.
    QCOMPARE(LargestPlacement({4000, 3000}, {800, 480}), (Size{1280, 960}));
    // 2400 × 3600: the height decides, 3600 / 240 = 15: 160 × 240, twice
    // 320 × 480. Turned a quarter it is 3600 × 2400, 360 × 240 at 100 %, twice
    // 720 × 480; in the picture's own orientation 480 × 720.
    QCOMPARE(LargestPlacement({2400, 3600}), (Size{320, 480}));
    QCOMPARE(LargestPlacement({2400, 3600}, kDefaultPanel, {90, false, false}), (Size{480, 720}));
    // The other quarter turn with a mirror gives the same size: only the swap of width and height
    // matters, not its direction.
    QCOMPARE(LargestPlacement({2400, 3600}, kDefaultPanel, {270, true, false}), (Size{480, 720}));
    // Never more than the picture.
    QCOMPARE(LargestPlacement({300, 200}, {800, 480}), (Size{300, 200}));
    // A reduced picture must be read again only where that changes.
    SourcePicture reduced(Picture(Size{640, 480}), Size{4000, 3000});
    // Records the default target as the one the reduced picture was read for; the checks below
    // compare other targets with it.
    reduced.readFor = ReadTarget{};
    // A half turn and a mirror keep width and height, so the largest placement stays 640 × 480.
    QVERIFY(!NeedsRereading(reduced, {kDefaultPanel, {180, true, false}}));
    // On its side the picture is 3000 × 4000 and the height decides: 180 × 240, twice 360 × 480,
    // or 480 × 360 in its own orientation. That is smaller than 640 × 480, yet any change of size
    // counts.
    QVERIFY(NeedsRereading(reduced, {kDefaultPanel, {90, false, false}}));
    // The larger panel asks for 1280 × 960, more pixels than the reduced copy holds.
    QVERIFY(NeedsRereading(reduced, {{800, 480}, {}}));
    // A picture held at its full size has nothing more to gain from its source, whatever the
    // panel.
    QVERIFY(!NeedsRereading(SourcePicture(Picture(Size{4000, 3000})), {{800, 480}, {}}));
}

QTEST_APPLESS_MAIN(TestFrameFormat)
#include "tst_frame_format.moc"
