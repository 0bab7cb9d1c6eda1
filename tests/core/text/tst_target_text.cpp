/*
 * Checks the code text written for each kind of target: whole modules and descriptors to the
 * letter, the drawing calls, and the way back from text to frame. frameFor() packs one small known
 * picture in the format that FormatForTarget() gives, so the expected bytes can be worked out by
 * hand. Those frames go through TargetPictureCode() and, in the round trip, back through
 * ParseTargetText(). The width of 12 is no multiple of eight, so rows of one bit a pixel need
 * padding, and mistakes in it show.
 */
#include "core_printing.h"
#include "pack/pack.h"
#include "text/text.h"

#include <QTest>

using namespace monoslate;

namespace {

// A 12 x 8 frame for a target: black in column 0 and at (11, 7), white
// elsewhere; or, for four greys, each row 0 1 2 3 0 1 2 3 0 1 2 3.
ConversionResult frameFor(Target target, int depth = 1)
{
    // The depth must be one that the target can take in this form, since the result of
    // FormatForTarget() is dereferenced at once below.
    FrameFormat form;
    form.panel = {12, 8};
    form.depth = depth;
    FramePixels pixels(form.panel, 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool black = x == 0 || (x == 11 && y == 7);
            // With two bits a pixel the value is the grey itself, 0 to 3, and the black pixels of
            // the other picture play no part.
            pixels.row(y)[x] = depth == 2 ? std::uint8_t(x % 4) : black ? kBlackPixel : std::uint8_t(1);
        }
    }
    ConversionResult result;
    result.frame = PackFrame(pixels, *FormatForTarget(target, monoslate::Display::EPaper, form));
    return result;
}

} // namespace

// The long texts are compared whole, so a changed blank or line break in the written code fails a
// test just as a wrong byte does.
class TestTargetText : public QObject {
    Q_OBJECT
private slots:
    void micropythonModule();
    void lvgl9DescriptorWithAlignedRows();
    void callsThatReadFlash_data();
    void callsThatReadFlash();
    void textsReadBack_data();
    void textsReadBack();
    void arraysAreRunsOfBytes_data();
    void arraysAreRunsOfBytes();
    void keywordsOfC();
};

// framebuf's MONO_HLSB on e-paper: rows of two bytes, the leftmost pixel in
// bit 7, 1 white, the padding of each row white.
void TestTargetText::micropythonModule()
{
    const std::string text = TargetPictureCode(frameFor(Target::MicroPython), "t", {Target::MicroPython});
    // Pixel 0 of each row is black, so the first byte is 0111 1111 = 0x7F. The second holds pixels
    // 8 to 11 and four bits of white padding, 0xFF. In the last row pixel 11 is black too, which
    // clears bit 4: 1110 1111 = 0xEF.
    QCOMPARE(text,
        std::string("T_WIDTH = 12\n"
                    "T_HEIGHT = 8\n"
                    "T = bytearray((\n"
                    "    0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF,\n"
                    "    0x7F, 0xFF, 0x7F, 0xEF,\n"
                    "))\n"
                    "T_FB = framebuf.FrameBuffer(T, T_WIDTH, T_HEIGHT, framebuf.MONO_HLSB)\n"
                    "\n"
                    "# display.blit(T_FB, 0, 0)\n"));
    // The import is kept out of the picture's own code, so several pictures can share one
    // preamble.
    QCOMPARE(TargetPreamble(Target::MicroPython), std::string("import framebuf\n"));
}

// LVGL 9's I2: the palette as B, G, R, A, then rows of three bytes (0 1 2 3
// is 0x1B) padded to a stride of four with white.
void TestTargetText::lvgl9DescriptorWithAlignedRows()
{
    TargetText options{Target::Lvgl9};
    options.align = 4;
    const std::string text = TargetPictureCode(frameFor(Target::Lvgl9, 2), "t", options);
    // The map has 4 palette entries of 4 bytes and 8 rows of 4 bytes: 16 + 32 = 48. Greys 1 and 2
    // stand in the palette as 0x55 and 0xAA. The 0xFF after each 0x1B, 0x1B, 0x1B is the padding
    // that makes up the stride.
    QCOMPARE(text,
        std::string("#define T_WIDTH 12\n"
                    "#define T_HEIGHT 8\n"
                    "static const uint8_t t_map[48] = {\n"
                    "  0x00, 0x00, 0x00, 0xFF, 0x55, 0x55, 0x55, 0xFF, 0xAA, 0xAA, 0xAA, 0xFF,\n"
                    "  0xFF, 0xFF, 0xFF, 0xFF, 0x1B, 0x1B, 0x1B, 0xFF, 0x1B, 0x1B, 0x1B, 0xFF,\n"
                    "  0x1B, 0x1B, 0x1B, 0xFF, 0x1B, 0x1B, 0x1B, 0xFF, 0x1B, 0x1B, 0x1B, 0xFF,\n"
                    "  0x1B, 0x1B, 0x1B, 0xFF, 0x1B, 0x1B, 0x1B, 0xFF, 0x1B, 0x1B, 0x1B, 0xFF,\n"
                    "};\n"
                    "const lv_image_dsc_t t = {\n"
                    "  .header = {\n"
                    "    .magic = LV_IMAGE_HEADER_MAGIC,\n"
                    "    .cf = LV_COLOR_FORMAT_I2,\n"
                    "    .flags = 0,\n"
                    "    .w = T_WIDTH,\n"
                    "    .h = T_HEIGHT,\n"
                    "    .stride = 4,\n"
                    "  },\n"
                    "  .data_size = sizeof t_map,\n"
                    "  .data = t_map,\n"
                    "};\n"
                    "\n"
                    "// lv_obj_t * t_image = lv_image_create(lv_screen_active());\n"
                    "// lv_image_set_src(t_image, &t);\n"
                    "// lv_obj_set_pos(t_image, 0, 0);\n"));
}

// Arrays in flash are read through the calls that read flash.
void TestTargetText::callsThatReadFlash_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("accent");
    QTest::addColumn<QString>("call");
    QTest::newRow("drawXBMP") << int(Target::U8g2Xbm) << false << "u8g2.drawXBMP(0, 0, T_WIDTH, T_HEIGHT, t);\n";
    // In GxEPD2's drawImage() the last three arguments are invert, mirror_y and pgm. Only pgm is
    // true, as it tells the library to read both arrays from program memory.
    QTest::newRow("writeImage's pgm") << int(Target::Gxepd2Image) << true
                                      << "display.drawImage(t, t_red, 0, 0, T_WIDTH, T_HEIGHT, false, false, true);\n";
}

void TestTargetText::callsThatReadFlash()
{
    QFETCH(int, target);
    QFETCH(bool, accent);
    QFETCH(QString, call);
    FrameFormat form;
    form.panel = {16, 8};
    // The call with a second array needs a format that has one, so the accent brings both the
    // colours and the second plane.
    if (accent) {
        form.colours = Colours::BlackWhiteRed;
        form.planes = 2;
    }
    ConversionResult result;
    // An empty frame will do, because the test looks at the call alone and the call holds names
    // and sizes but no picture bytes.
    result.frame = Frame(*FormatForTarget(Target(target), monoslate::Display::EPaper, form));
    TargetText options{Target(target)};
    options.progmem = true;
    QCOMPARE(TargetCall(result, "t", options), call.toStdString());
}

// What a target writes reads back as the frame it was.
void TestTargetText::textsReadBack_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("align");
    QTest::newRow("C") << int(Target::U8g2Xbm) << 1 << 0;
    QTest::newRow("Python, four greys") << int(Target::MicroPython) << 2 << 0;
    QTest::newRow("Rust") << int(Target::EmbeddedGraphics) << 1 << 0;
    QTest::newRow("LVGL 8, past its palette") << int(Target::Lvgl8) << 2 << 0;
    // A row of 12 pixels at one bit takes 2 bytes, and the alignment to 8 adds 6 more. The parser
    // has to leave those out again to get the frame back.
    QTest::newRow("LVGL 9, past its rows' padding") << int(Target::Lvgl9) << 1 << 8;
}

void TestTargetText::textsReadBack()
{
    QFETCH(int, target);
    QFETCH(int, depth);
    QFETCH(int, align);
    const ConversionResult result = frameFor(Target(target), depth);
    TargetText options{Target(target)};
    options.align = align;
    const ParsedFrame parsed
        = ParseTargetText(TargetPictureCode(result, "t", options), result.frame.format, Target(target));
    QVERIFY(parsed.frame);
    QCOMPARE(*parsed.frame, result.frame);
}

void TestTargetText::arraysAreRunsOfBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("planes");
    QTest::addColumn<qint64>("tokens");
    QTest::addColumn<QString>("bytes"); // the frame's, when it is whole
    // A 16 x 8 frame of one bit: 16 bytes a plane.
    const QString sixteen = "0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, "
                            "0x0F, 0x10";
    // The numbers are cast because Qt Test wants the streamed type to be exactly that of the
    // column, and a plain 16 would be an int.
    QTest::newRow("one array") << "X = (" + sixteen + ",)" << 1 << qint64(16) << "0102030405060708090A0B0C0D0E0F10";
    // Hexadecimal numbers inside the names A0x12 and t0x1 must not count, nor may the 0x123 in the
    // comment after the array. Just the 16 items between the braces are bytes.
    QTest::newRow("numbers in words are no bytes") << "#define A0x12 3\nuint8_t t0x1[] = {" + sixteen + "}; // 0x123"
                                                   << 1 << qint64(16) << "0102030405060708090A0B0C0D0E0F10";
    QTest::newRow("a short array") << "{0x01, 0x02}" << 1 << qint64(2) << "";
    // Each plane is an array of its own, so the count is the sum of both, 32, and the bytes follow
    // each other in the order of the text.
    QTest::newRow("two planes, two arrays") << "a = {" + sixteen + "};\nb = {" + sixteen + "};" << 2 << qint64(32)
                                            << "0102030405060708090A0B0C0D0E0F100102030405060708090A0B0C0D0E0F10";
    // With one plane wanted, the reading is over after the first array. The count stays 16 and
    // does not become 17.
    QTest::newRow("the partial image's array is not the second plane")
        << "a = {" + sixteen + "};\n#define A_PARTIAL_X 3\np = {0x00};" << 1 << qint64(16)
        << "0102030405060708090A0B0C0D0E0F10";
    // A text without an array counts 0 here, unlike ParseFrameText(), for which even an empty text
    // is one token.
    QTest::newRow("no bytes") << "nothing here" << 1 << qint64(0) << "";
}

void TestTargetText::arraysAreRunsOfBytes()
{
    QFETCH(QString, text);
    QFETCH(int, planes);
    QFETCH(qint64, tokens);
    QFETCH(QString, bytes);
    FrameFormat format;
    format.panel = {16, 8};
    format.layout = *Named<BitmapLayout>("gfx");
    if (planes == 2) {
        format.colours = Colours::BlackWhiteRed;
        format.planes = 2;
    }
    const ParsedFrame parsed = ParseTargetText(text.toStdString(), format, Target::AdafruitGfx);
    QCOMPARE(parsed.tokenCount, tokens);
    // The short array gives its count but no frame, so an empty `bytes` column stands for "no
    // frame expected".
    QCOMPARE(parsed.frame.has_value(), !bytes.isEmpty());
    if (parsed.frame) {
        QCOMPARE(
            QByteArray(reinterpret_cast<const char*>(parsed.frame->bytes.data()), qsizetype(parsed.frame->bytes.size()))
                .toHex()
                .toUpper(),
            bytes.toLatin1());
    }
}

void TestTargetText::keywordsOfC()
{
    // A name is refused only where it would stand in the code as it is. Where the target changes
    // it first, by a g in front or by capitals, the result is no longer a keyword of the language.
    QVERIFY(IsKeyword("int", Target::AdafruitGfx));
    QVERIFY(IsKeyword("class", Target::Lvgl9Bin));
    QVERIFY(!IsKeyword("int", Target::Monoslate)); // gint
    QVERIFY(!IsKeyword("int", Target::MicroPython)); // INT
    QVERIFY(!IsKeyword("logo", Target::U8g2Xbm));
}

QTEST_APPLESS_MAIN(TestTargetText)
#include "tst_target_text.moc"
