/*
 * Tests which bitmap layout FormatForTarget chooses for a target, a display and a form of frame.
 * Rows name the form as text, which form() turns into a FrameFormat; the layout that comes back is
 * written as a short text and compared with the expected one. Other tests check that forms a
 * target cannot draw are refused with a message naming the targets that can, that Monoslate's own
 * target and the raw and BMP files leave the format alone, and which panel sizes count as OLEDs.
 */
#include "core_printing.h"
#include "values/panel_presets.h"
#include "values/target.h"

#include <QTest>

using namespace monoslate;

// Qt Test needs these to carry the enums in its data columns. They must stand outside a namespace
// and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(monoslate::Target)
Q_DECLARE_METATYPE(monoslate::Display)

namespace {

// Gives the format for a form's name: "greys" has two bits a pixel, "bwr" a second plane for red.
// Any other name, such as "1", silently gives the default format, so a misspelt name in a row
// would test that one.
FrameFormat form(const char* name)
{
    FrameFormat f;
    const QByteArray n(name);
    if (n == "greys")
        f.depth = 2;
    if (n == "bwr") {
        f.colours = Colours::BlackWhiteRed;
        f.planes = 2;
    }
    return f;
}

} // namespace

// What each target sets, as the facts its library's source shows: how rows
// run, which bit takes the leftmost pixel, which value a set bit stands for,
// and the accent's bit.
class TestTarget : public QObject {
    Q_OBJECT
private slots:
    void targetsLayTheFormOut_data();
    void targetsLayTheFormOut();
    void targetsRefuseWhatTheirCallCannotDraw_data();
    void targetsRefuseWhatTheirCallCannotDraw();
    void monoslateAndFilesKeepTheForm();
    void oledPresetsAreOleds();
};

void TestTarget::targetsLayTheFormOut_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<monoslate::Display>("display");
    QTest::addColumn<QString>("form");
    // The accent bit is compared for every row. Forms without an accent expect 1, even where the
    // same target uses 0 for its red plane, as Waveshare does.
    QTest::addColumn<QString>("expected"); // scan, bit order, white bit, accent bit, whole-byte partial
    const auto e = monoslate::Display::EPaper;
    const auto o = monoslate::Display::Oled;
    QTest::newRow("drawBitmap: ink is set") << Target::AdafruitGfx << e << "1"
                                            << "rows msb 0 1 -";
    // The display alone turns the white bit round here: a set bit is drawn, which means ink on
    // e-paper and light on an OLED.
    QTest::newRow("drawBitmap on an OLED: light is set") << Target::AdafruitGfx << o << "1"
                                                         << "rows msb 1 1 -";
    QTest::newRow("drawBitmap's red plane: set") << Target::AdafruitGfx << e << "bwr"
                                                 << "rows msb 0 1 -";
    QTest::newRow("drawXBitmap: LSB first") << Target::AdafruitGfxXbitmap << e << "1"
                                            << "rows lsb 0 1 -";
    QTest::newRow("drawXBM") << Target::U8g2Xbm << e << "1"
                             << "rows lsb 0 1 -";
    QTest::newRow("drawXBM on an OLED") << Target::U8g2Xbm << o << "1"
                                        << "rows lsb 1 1 -";
    QTest::newRow("u8g2 drawBitmap") << Target::U8g2Bitmap << e << "1"
                                     << "rows msb 0 1 -";
    // In pages a byte holds eight pixels one above the other, so "lsb" means that the top one is
    // in the lowest bit.
    QTest::newRow("u8g2's e-paper buffer: 1 black") << Target::U8g2Buffer << e << "1"
                                                    << "pages lsb 0 1 -";
    QTest::newRow("u8g2's OLED buffer: 1 lit") << Target::U8g2Buffer << o << "1"
                                               << "pages lsb 1 1 -";
    QTest::newRow("SSD1306's buffer: 1 lit") << Target::Ssd1306Buffer << o << "1"
                                             << "pages lsb 1 1 -";
    QTest::newRow("GxEPD2 drawBitmap") << Target::Gxepd2 << e << "bwr"
                                       << "rows msb 0 1 -";
    // The same library as the row above with the opposite bits in both planes: the two calls read
    // their data differently, so they are separate targets. "whole" marks a partial image that
    // starts and ends on whole bytes.
    QTest::newRow("GxEPD2 writeImage: 1 white, 0 red") << Target::Gxepd2Image << e << "bwr"
                                                       << "rows msb 1 0 whole";
    QTest::newRow("Waveshare: 1 white") << Target::Waveshare << e << "1"
                                        << "rows msb 1 1 whole";
    QTest::newRow("Waveshare's red image: 0 red") << Target::Waveshare << e << "bwr"
                                                  << "rows msb 1 0 whole";
    QTest::newRow("Waveshare's greys: 3 white, leftmost in 7-6") << Target::Waveshare << e << "greys"
                                                                 << "rows msb 1 1 whole";
    // MicroPython's names are easily misread: in MONO_HLSB the leftmost pixel is in bit 7, so the
    // row expects "msb", while GS2_HMSB below has it in the lowest bits and expects "lsb".
    QTest::newRow("framebuf MONO_HLSB on e-paper: 1 white") << Target::MicroPython << e << "1"
                                                            << "rows msb 1 1 -";
    QTest::newRow("framebuf on an OLED: 1 lit") << Target::MicroPython << o << "1"
                                                << "rows msb 1 1 -";
    QTest::newRow("framebuf GS2_HMSB: leftmost in 1-0") << Target::MicroPython << e << "greys"
                                                        << "rows lsb 1 1 -";
    QTest::newRow("framebuf's red plane: 0 red") << Target::MicroPython << e << "bwr"
                                                 << "rows msb 1 0 -";
    QTest::newRow("embedded-graphics on e-paper: On ink") << Target::EmbeddedGraphics << e << "1"
                                                          << "rows msb 0 1 -";
    QTest::newRow("embedded-graphics on an OLED: On lit") << Target::EmbeddedGraphics << o << "1"
                                                          << "rows msb 1 1 -";
    // On e-paper this target's white bit depends on the depth: 0 for one bit, where On is ink, but
    // 1 for greys, where the highest value is the lightest.
    QTest::newRow("Gray2: 3 white") << Target::EmbeddedGraphics << e << "greys"
                                    << "rows msb 1 1 -";
    // LVGL's images carry a palette, so white is 1 whatever the display; this row uses e-paper and
    // the next an OLED.
    QTest::newRow("LVGL's palette: index 1 white") << Target::Lvgl8 << e << "1"
                                                   << "rows msb 1 1 -";
    QTest::newRow("LVGL's I2, on any display") << Target::Lvgl9Bin << o << "greys"
                                               << "rows msb 1 1 -";
}

void TestTarget::targetsLayTheFormOut()
{
    QFETCH(Target, target);
    QFETCH(monoslate::Display, display);
    QFETCH(QString, form);
    QFETCH(QString, expected);
    // The local QString hides the function of the same name, hence the "::". The temporary bytes
    // live until the call ends, and form() makes its own copy.
    FrameFormat asked = ::form(form.toUtf8().constData());
    // Neither side is a multiple of 8: rows of 37 pixels and pages over 21 rows both end in unused
    // bits, so padding matters.
    asked.panel = {37, 21};
    const Result<FrameFormat> f = FormatForTarget(target, display, asked);
    QVERIFY(f);
    QCOMPARE(f->panel, asked.panel);
    QCOMPARE(f->depth, asked.depth);
    QCOMPARE(f->planes, asked.planes);
    // The start corner and the padding are the same for every target in the table, so they are
    // checked here and not in the expected text.
    QCOMPARE(f->layout.start, Corner::TopLeft);
    QCOMPARE(f->layout.padding, Padding::Padded);
    // A scan other than pages or rows is shown as "?", so it cannot match a row and is visible in
    // the failure.
    const QString got = QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(f->layout.scan == Scan::Pages     ? "pages"
                                    : f->layout.scan == Scan::Rows ? "rows"
                                                                   : "?",
                                f->layout.bitOrder == BitOrder::MsbFirst ? "msb" : "lsb",
                                f->layout.white == WhiteBit::One ? "1" : "0",
                                f->accentBit == AccentBit::One ? "1" : "0", f->wholeBytePartial ? "whole" : "-");
    QCOMPARE(got, expected);
}

void TestTarget::targetsRefuseWhatTheirCallCannotDraw_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("message");
    // This row and the next hold the full list of targets in its order, so a new target that draws
    // greys or an accent changes them.
    QTest::newRow("four greys in drawXBM") << Target::U8g2Xbm << "greys"
                                           << "u8g2-xbm does not draw four greys; targets that do: monoslate, "
                                              "waveshare, micropython, embedded-graphics, lvgl8, lvgl9, lvgl8-bin, "
                                              "lvgl9-bin, raw or bmp.";
    QTest::newRow("an accent in SSD1306's buffer")
        << Target::Ssd1306Buffer << "bwr"
        << "ssd1306-buffer does not draw black, white and an accent; targets that do: monoslate, adafruit-gfx, "
           "adafruit-gfx-xbitmap, gxepd2, gxepd2-image, waveshare, micropython, raw or bmp.";
    // Only the start of the message is compared, so this row can leave out the list.
    QTest::newRow("an accent in LVGL") << Target::Lvgl9 << "bwr"
                                       << "lvgl9 does not draw black, white and an accent;";
}

void TestTarget::targetsRefuseWhatTheirCallCannotDraw()
{
    QFETCH(Target, target);
    QFETCH(QString, form);
    QFETCH(QString, message);
    const Result<FrameFormat> f
        = FormatForTarget(target, monoslate::Display::EPaper, ::form(form.toUtf8().constData()));
    // This has to come first: error() is read only once it is known that there is no format.
    QVERIFY(!f);
    QVERIFY2(QString::fromStdString(f.error()).startsWith(message), f.error().c_str());
}

void TestTarget::monoslateAndFilesKeepTheForm()
{
    FrameFormat asked = form("greys");
    // A layout and a display that would show any change: the targets in the table above replace
    // the layout they are given, these three must hand it back as it was. The name has to exist,
    // since the result is dereferenced unchecked.
    asked.layout = *Named<BitmapLayout>("pages");
    for (const Target t : {Target::Monoslate, Target::Raw, Target::Bmp}) {
        const Result<FrameFormat> f = FormatForTarget(t, monoslate::Display::Oled, asked);
        QVERIFY(f);
        QCOMPARE(*f, asked);
    }
}

void TestTarget::oledPresetsAreOleds()
{
    QCOMPARE(DisplayOfPanel({128, 64}), monoslate::Display::Oled);
    QCOMPARE(DisplayOfPanel({128, 32}), monoslate::Display::Oled);
    QCOMPARE(DisplayOfPanel({360, 240}), monoslate::Display::EPaper);
    // The size is compared with its orientation: 128 x 64 is an OLED, but the same panel on its
    // side is not.
    QCOMPARE(DisplayOfPanel({64, 128}), monoslate::Display::EPaper);
}

QTEST_APPLESS_MAIN(TestTarget)
#include "tst_target.moc"
