// Tables of frames: their C text and a header's block worked by hand, one
// frame taken back out of them for reading, and the form line that says a
// text holds them.
#include "core_printing.h"
#include "text/text.h"

#include <QTest>

using namespace monoslate;

namespace {

// A panel of 8 × 8: frames of eight bytes in any layout.
FrameFormat smallPanel(int planes = 1)
{
    FrameFormat format;
    format.panel = {8, 8};
    // Set together, so that the format is a consistent one of two colours. A frame then takes
    // sixteen bytes, eight a plane.
    if (planes == 2)
        format.planes = 2, format.colours = Colours::BlackWhiteRed;
    return format;
}

// Replaces the bytes without checking their number: the caller must give eight for each plane of a
// small panel.
Frame frameOf(const FrameFormat& format, std::vector<std::uint8_t> bytes)
{
    Frame frame(format);
    frame.bytes = std::move(bytes);
    return frame;
}

// Delays go with frames by position, 100 ms with the first. The two frames share no byte, so a
// mix-up can't pass.
FrameTable twoFrames()
{
    return {{frameOf(smallPanel(), {0x0F, 0xF0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}),
                frameOf(smallPanel(), {0xFF, 0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60})},
        {100, 250}};
}

} // namespace

class TestFrameTable : public QObject {
    Q_OBJECT

private slots:
    void aTableIsAnArrayOfFramesWithItsCountAndDelays();
    void aTableOfTwoPlanesHasAnArrayAPlane();
    void aHeaderDeclaresTheTable();
    void aFrameOfTheTableReadsBackAsAStillFramesText();
    void aTableTextSaysSoOnItsFormLine();
};

void TestFrameTable::aTableIsAnArrayOfFramesWithItsCountAndDelays()
{
    // Without a fourth argument the text defines the frame count itself.
    QCOMPARE(FrameTableCode(twoFrames(), "walk", {}),
        std::string("#define WALK_FRAME_COUNT 2\n"
                    "unsigned char gwalk[2][8] = {\n"
                    "{\n0x0F,0xF0,0x01,0x02,0x03,0x04,0x05,0x06\n},\n"
                    "{\n0xFF,0x00,0x10,0x20,0x30,0x40,0x50,0x60\n}\n"
                    "};\n"
                    "uint32_t walk_DELAYS_MS[2] = {100, 250};"));
    // const and attributes as for a still frame's arrays; the count is the
    // header's when there is one.
    Declarations d;
    d.constant = true;
    d.elementType = "uint8_t";
    // The leading space belongs to the value, as the attributes are written straight after the
    // brackets.
    d.arrayAttributes = " PROGMEM";
    // The delays take over const, but neither the element type nor the attribute: they stay
    // uint32_t and out of PROGMEM.
    QCOMPARE(FrameTableCode(twoFrames(), "walk", d, false),
        std::string("const uint8_t gwalk[2][8] PROGMEM = {\n"
                    "{\n0x0F,0xF0,0x01,0x02,0x03,0x04,0x05,0x06\n},\n"
                    "{\n0xFF,0x00,0x10,0x20,0x30,0x40,0x50,0x60\n}\n"
                    "};\n"
                    "const uint32_t walk_DELAYS_MS[2] = {100, 250};"));
    // Sixteen items a line, as a still frame's, and sixteen delays a line.
    FrameFormat wide;
    // 32 × 8 pixels at one bit each are 32 bytes, two lines of sixteen.
    wide.panel = {32, 8};
    FrameTable long17{{frameOf(wide, std::vector<std::uint8_t>(32, 0xAB))}, {}};
    // One delay more than a line holds, so the seventeenth moves to a second line.
    long17.delaysMs.assign(17, 40);
    const std::string sixteen = [] {
        std::string s;
        for (int i = 0; i < 16; ++i)
            s += "0xAB,";
        return s;
    }();
    // The first line is indented and keeps its comma. The last is neither indented nor ended by
    // one, hence 79 of the 80 characters. Delays that need several lines are indented on all of
    // them, while two stay between the braces.
    QCOMPARE(FrameTableCode(long17, "w", {}),
        "#define W_FRAME_COUNT 1\nunsigned char gw[1][32] = {\n{\n  " + sixteen + "\n" + sixteen.substr(0, 79)
            + "\n}\n};\nuint32_t w_DELAYS_MS[1] = {\n  40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, "
              "40,\n  40\n};");
}

void TestFrameTable::aTableOfTwoPlanesHasAnArrayAPlane()
{
    const FrameFormat format = smallPanel(2);
    // Each frame's black plane, then its red one.
    std::vector<std::uint8_t> first(16), second(16);
    // The high bit tells the frame and the low four bits the position, so 0x88 is the first red
    // byte of the second frame.
    for (std::uint8_t i = 0; i < 16; ++i)
        first[i] = i, second[i] = std::uint8_t(0x80 | i);
    const FrameTable table{{frameOf(format, first), frameOf(format, second)}, {100, 100}};
    // The text goes plane by plane, then frame by frame. The first plane keeps the plain name, and
    // the delays are written once for both.
    QCOMPARE(FrameTableCode(table, "walk", {}),
        std::string("#define WALK_FRAME_COUNT 2\n"
                    "unsigned char gwalk[2][8] = {\n"
                    "{\n0x00,0x01,0x02,0x03,0x04,0x05,0x06,0x07\n},\n{\n0x80,0x81,0x82,0x83,0x84,0x85,0x86,0x87\n}\n"
                    "};\n"
                    "unsigned char gwalk_red[2][8] = {\n"
                    "{\n0x08,0x09,0x0A,0x0B,0x0C,0x0D,0x0E,0x0F\n},\n{\n0x88,0x89,0x8A,0x8B,0x8C,0x8D,0x8E,0x8F\n}\n"
                    "};\n"
                    "uint32_t walk_DELAYS_MS[2] = {100, 100};"));
}

void TestFrameTable::aHeaderDeclaresTheTable()
{
    Declarations d;
    d.constant = true;
    // The length is that of one frame, 8 × 8 / 8 = 8 bytes. It is the inner dimension, so gwalk[k]
    // is a whole frame.
    QCOMPARE(FrameTableExternDeclarations(twoFrames(), smallPanel(), "walk", d),
        std::string("#define WALK_LENGTH 8\n"
                    "#define WALK_FRAME_COUNT 2\n"
                    "extern const unsigned char gwalk[WALK_FRAME_COUNT][WALK_LENGTH];\n"
                    "extern const uint32_t walk_DELAYS_MS[WALK_FRAME_COUNT];\n"));
}

void TestFrameTable::aFrameOfTheTableReadsBackAsAStillFramesText()
{
    const std::string text = "// 8 x 8, default, frame tables\n" + FrameTableCode(twoFrames(), "walk", {});
    QVERIFY(HoldsFrameTable(text));
    QCOMPARE(FrameTableCount(text), 2);
    // An array with a single dimension is a still frame, even with the same bytes.
    QVERIFY(!HoldsFrameTable("unsigned char gImage_4[8] = {\n0x0F,0xF0,0x01,0x02,0x03,0x04,0x05,0x06\n};"));
    // Frames are numbered from 1 here, but from 0 in the table's own list, hence k - 1 below.
    for (int k : {1, 2}) {
        const Result<std::string> one = FrameOfTables(text, k);
        QVERIFY(one.ok());
        QVERIFY(!HoldsFrameTable(*one));
        const ParsedFrame parsed = ParseCodeText(*one, smallPanel());
        // QVERIFY leaves the test when it fails, so the frame is not read unless there is one.
        QVERIFY(parsed.frame);
        QCOMPARE(parsed.frame->bytes, twoFrames().frames[std::size_t(k - 1)].bytes);
    }
    const Result<std::string> third = FrameOfTables(text, 3);
    QVERIFY(!third.ok());
    QCOMPARE(third.error(), std::string("the table holds 2 frames: there is no frame 3"));
    // Two planes, each taken by its name whatever their order.
    const FrameFormat two = smallPanel(2);
    std::vector<std::uint8_t> first(16), second(16);
    for (std::uint8_t i = 0; i < 16; ++i)
        first[i] = i, second[i] = std::uint8_t(0x80 | i);
    const FrameTable table{{frameOf(two, first), frameOf(two, second)}, {100, 100}};
    std::string code = FrameTableCode(table, "walk", {});
    // The bracket after gwalk in the first array keeps this from matching there.
    const std::size_t red = code.find("unsigned char gwalk_red");
    const std::size_t delays = code.find("uint32_t");
    // Puts the red array in front of the count and the black one, with the delays still last.
    code = code.substr(red, delays - red) + "\n" + code.substr(0, red) + code.substr(delays);
    const Result<std::string> secondFrame = FrameOfTables(code, 2);
    QVERIFY(secondFrame.ok());
    const ParsedFrame parsed = ParseCodeText(*secondFrame, two);
    QVERIFY(parsed.frame);
    // The bytes must start at 0x80, with the black plane; taking the arrays in the order of the
    // text would put 0x88 first.
    QCOMPARE(parsed.frame->bytes, second);
}

void TestFrameTable::aTableTextSaysSoOnItsFormLine()
{
    // Even Monoslate's first form names itself when it is a table.
    QCOMPARE(FormLine(FrameFormat{}, {}, true), std::string("// 360 x 240, default, frame tables\n"));
    const std::optional<FormOptions> options = FormOptionsOf(FormLine(smallPanel(), {}, true));
    QVERIFY(options);
    // The size comes first among the options, and its value has no spaces around the x, unlike the
    // form line.
    QCOMPARE(options->front(), (std::pair<std::string, std::string>{"size", "8x8"}));
}

QTEST_GUILESS_MAIN(TestFrameTable)
#include "tst_frame_table.moc"
