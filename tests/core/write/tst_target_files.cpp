/*
 * Tests the files that TargetFile writes for the raw, BMP and LVGL targets and that ReadTargetFile
 * reads back. patterned() fills a frame laid out for the target, which is then written. Headers
 * are compared byte by byte, whole frames after a round trip, and damaged files by the start of
 * their error message.
 */
#include "core_printing.h"
#include "write/write.h"

#include <QTest>

using namespace monoslate;

namespace {

// A frame for a file target: every pixel a value of its form, in turn.
Frame patterned(Target target, FrameFormat form)
{
    // The result is dereferenced unchecked, so the target must be able to draw the form.
    Frame frame(*FormatForTarget(target, monoslate::Display::EPaper, form));
    const int levels = LevelCount(form);
    for (int y = 0; y < form.panel.height; ++y)
        for (int x = 0; x < form.panel.width; ++x)
            frame.setPixel(x, y, std::uint8_t((x + 3 * y) % levels));
    return frame;
}

// Like a default format but with its own panel size; names other than "greys" and "bwr" give one
// bit a pixel.
FrameFormat sized(int w, int h, const char* form = "1")
{
    FrameFormat f;
    f.panel = {w, h};
    if (QByteArray(form) == "greys")
        f.depth = 2;
    if (QByteArray(form) == "bwr") {
        f.colours = Colours::BlackWhiteRed;
        f.planes = 2;
    }
    return f;
}

// Shows a range of the file as upper-case hex, which reads well in a failure. The range must lie
// inside the file, as it is not checked.
QByteArray bytesOf(const std::string& file, int from, int count)
{
    return QByteArray(file.data() + from, count).toHex(' ').toUpper();
}

} // namespace

class TestTargetFiles : public QObject {
    Q_OBJECT
private slots:
    void lvglHeaders();
    void bmpHeaderAndBottomRowFirst();
    void filesReadBack_data();
    void filesReadBack();
    void damagedFiles_data();
    void damagedFiles();
};

// LVGL 8: one word, cf | w << 10 | h << 21: 7 | 37 << 10 | 21 << 21 is
// 0x02A09407. LVGL 9: magic 0x19, cf 8 (I2), flags 0, w 37, h 21, stride 10
// bytes aligned to 4, 12.
void TestTargetFiles::lvglHeaders()
{
    const std::string eight = TargetFile(patterned(Target::Lvgl8Bin, sized(37, 21)), Target::Lvgl8Bin);
    QCOMPARE(bytesOf(eight, 0, 4), QByteArray("07 94 A0 02"));
    QCOMPARE(bytesOf(eight, 4, 8), QByteArray("00 00 00 FF FF FF FF FF")); // black, then white
    // The header, two palette colours of 4 bytes, and 21 rows of 5 bytes, since 37 bits need 5:
    // 117 bytes.
    QCOMPARE(eight.size(), std::size_t(4 + 8 + 5 * 21));
    const std::string nine = TargetFile(patterned(Target::Lvgl9Bin, sized(37, 21, "greys")), Target::Lvgl9Bin, 4);
    QCOMPARE(bytesOf(nine, 0, 12), QByteArray("19 08 00 00 25 00 15 00 0C 00 00 00"));
    // The palette has four colours, 16 bytes. 37 pixels of two bits fill 10 bytes, which the
    // alignment of 4 raises to 12 a row.
    QCOMPARE(nine.size(), std::size_t(12 + 16 + 12 * 21));
}

// A 12 x 8 BMP of one bit: 14 + 40 + 8 bytes of headers and palette, rows of
// 4 bytes; the first row in the file is the bottom one. Its pixels are
// (x + 21) % 2: 1 0 1 0 ..., 0xAA 0xA0.
void TestTargetFiles::bmpHeaderAndBottomRowFirst()
{
    const std::string bmp = TargetFile(patterned(Target::Bmp, sized(12, 8)), Target::Bmp);
    // The file size is 0x5E, 94, and the pixels start at 0x3E, 62, right after the headers and the
    // palette.
    QCOMPARE(bytesOf(bmp, 0, 14), QByteArray("42 4D 5E 00 00 00 00 00 00 00 3E 00 00 00"));
    QCOMPARE(bytesOf(bmp, 14, 16), QByteArray("28 00 00 00 0C 00 00 00 08 00 00 00 01 00 01 00"));
    QCOMPARE(bytesOf(bmp, 30, 8), QByteArray("00 00 00 00 20 00 00 00"));
    QCOMPARE(bytesOf(bmp, 54, 8), QByteArray("00 00 00 00 FF FF FF 00"));
    // The top row would be 55 50, so these bytes also prove the order of the rows. Two bytes of
    // zeros fill the row to a multiple of four.
    QCOMPARE(bytesOf(bmp, 62, 4), QByteArray("AA A0 00 00"));
    QCOMPARE(bmp.size(), std::size_t(94));
}

void TestTargetFiles::filesReadBack_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("align");
    for (const char* form : {"1", "greys", "bwr"}) {
        QTest::addRow("raw %s", form) << int(Target::Raw) << form << 0;
        QTest::addRow("bmp %s", form) << int(Target::Bmp) << form << 0;
    }
    // No "bwr" here: the LVGL targets refuse an accent, and patterned() would dereference a
    // missing format. The alignment of 16 makes each row longer than its pixels, so the reader has
    // to go by the stride.
    for (const char* form : {"1", "greys"}) {
        QTest::addRow("lvgl8-bin %s", form) << int(Target::Lvgl8Bin) << form << 0;
        QTest::addRow("lvgl9-bin %s", form) << int(Target::Lvgl9Bin) << form << 16;
    }
}

void TestTargetFiles::filesReadBack()
{
    QFETCH(int, target);
    QFETCH(QString, form);
    QFETCH(int, align);
    const Frame frame = patterned(Target(target), sized(37, 21, form.toUtf8().constData()));
    FrameFormat other = frame.format;
    // The wrong size is passed on purpose: reading must take 37 x 21 from the header. A raw file
    // has no header, so it gets the true format.
    other.panel = {360, 240}; // files other than raw say their own size
    if (Target(target) == Target::Raw)
        other = frame.format;
    const Result<Frame> back = ReadTargetFile(TargetFile(frame, Target(target), align), Target(target), other);
    // error() is read only when there is one.
    QVERIFY2(back, back ? "" : back.error().c_str());
    QCOMPARE(*back, frame);
}

void TestTargetFiles::damagedFiles_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    // Monoslate's own columns of 37 x 21: 37 columns of 3 bytes.
    QTest::newRow("raw of another size") << int(Target::Raw) << QByteArray(104, '\0')
                                         << "holds 104 bytes, not the 111 of a frame of this size and form";
    QTest::newRow("not a BMP") << int(Target::Bmp) << QByteArray(80, 'x') << "is not a one- or four-bit BMP picture";
    QTest::newRow("LVGL 9 without its magic")
        << int(Target::Lvgl9Bin) << QByteArray::fromHex("200800002500150005000000")
        << "is not an LVGL 9 image file of one or two bits a pixel (I1, I2)";
    // The header is sound and asks for 4 + 8 + 5 * 21 = 117 bytes, but only four bytes follow it.
    QTest::newRow("LVGL 8 cut short") << int(Target::Lvgl8Bin) << QByteArray::fromHex("0794A002000000FF")
                                      << "holds 8 bytes, not the 117 its header gives";
    // 0x1388 is 5000 and the stride 0x0271 is 625, 5000 / 8. The file is also far too short, so
    // the size has to be checked before the length for this message to appear.
    QTest::newRow("LVGL 9 of 5000 x 21") << int(Target::Lvgl9Bin) << QByteArray::fromHex("190700008813150071020000")
                                         << "is 5000 x 21 pixels, outside the panel sizes";
}

void TestTargetFiles::damagedFiles()
{
    QFETCH(int, target);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    // The view is given its length because the data hold zero bytes; it does not own them, so file
    // must outlive the call.
    const Result<Frame> read
        = ReadTargetFile(std::string_view(file.constData(), std::size_t(file.size())), Target(target), sized(37, 21));
    QVERIFY(!read);
    QVERIFY2(QString::fromStdString(read.error()).startsWith(message), read.error().c_str());
}

QTEST_APPLESS_MAIN(TestTargetFiles)
#include "tst_target_files.moc"
