// The window's targets: the Target popup and the OLED box beside the Panel
// popup write the code for a library's call, the call shows under the code
// area and copies, a target's text reads back, a form a target cannot draw
// is refused, and Save writes a binary target's file.
#include "core_printing.h"
#include "core_reference.h"
#include "library/library.h"
#include "qt_bridge.h"
#include "read/read.h"
#include "test_pictures.h"
#include "text/text.h"
#include "window_fixture.h"
#include "write/write.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

using namespace monoslate;

namespace {

// Chooses a popup's row by its text with the keyboard, as a person tabbing
// to it would: arrow keys move a closed popup's choice, a row at a time. A
// choice the window refuses stops it.
void choose(QComboBox* popup, const QString& text)
{
    const int row = popup->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    popup->setFocus();
    while (popup->currentIndex() != row) {
        const int before = popup->currentIndex();
        QTest::keyClick(popup, before < row ? Qt::Key_Down : Qt::Key_Up);
        if (popup->currentIndex() == before || std::abs(popup->currentIndex() - row) >= std::abs(before - row))
            return;
    }
}

// The code and call the core writes for a picture file converted for a
// target on a panel.
struct Expected {
    ConversionResult result;
    QString code;
    QString call;
};
Expected expectedFor(
    const QString& file, Target target, monoslate::Display display, FrameFormat form, const QString& name)
{
    ConversionSettings settings = reference::Settings();
    settings.format = *FormatForTarget(target, display, form);
    // Read for the panel, as the window reads it.
    const Result<SourcePicture> read = ReadPictureFile(ToUtf8(file), {settings.format.panel, settings.turn});
    Expected e;
    e.result = ConvertPicture(*read, settings);
    TargetText text;
    text.target = TextTargetOf(target);
    text.display = display;
    e.code = ToQString(PictureText(e.result, ByteList(e.result.frame.bytes), ToUtf8(name), text));
    e.call = ToQString(TargetCall(e.result, ToUtf8(name), text));
    return e;
}

} // namespace

class TestWindowTargets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { m_w = std::make_unique<WindowFixture>(); }
    void cleanup() { m_w.reset(); }

    void aTargetWritesItsLanguageAndItsCall_data();
    void aTargetWritesItsLanguageAndItsCall();
    void anOledPresetIsAnOled();
    void copyCallCopiesTheCall();
    void aFormTheTargetCannotDrawGoesBack();
    void aTargetsTextReadsBack();
    void aWidthOfPartBytesIsWarnedOf();
    void saveWritesABinaryTargetsFile();
    void anImageKeepsItsTarget();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString status() const { return m_w->window().statusBar()->currentMessage(); }
    void open(const QString& file)
    {
        m_w->filesToOpen = {file};
        m_w->window().menuItems().FileOpen->trigger();
        QVERIFY(m_w->settle());
    }

    QTemporaryDir m_dir;
    std::unique_ptr<WindowFixture> m_w;
};

void TestWindowTargets::initTestCase()
{
    using namespace testpictures;
    QVERIFY(m_dir.isValid());
    QVERIFY(WriteFile(path("photo.png"), Encode(Noise({300, 180}, 5), "PNG")));
}

void TestWindowTargets::aTargetWritesItsLanguageAndItsCall_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("begins");
    // Each opens with the form it is in, a comment in its language.
    QTest::newRow("C for u8g2") << "u8g2-xbm"
                                << "// 360 x 240, xbm, target u8g2-xbm, display epaper\n#define IMAGE_1_WIDTH 360\n";
    QTest::newRow("a MicroPython module")
        << "micropython"
        << "# 360 x 240, rows from top-left, msb, padded, white 1, target micropython, display epaper\nimport "
           "framebuf\n\nIMAGE_1_WIDTH = 360\n";
    QTest::newRow("Rust") << "embedded-graphics"
                          << "// 360 x 240, gfx, target embedded-graphics, display epaper\npub const IMAGE_1_WIDTH: "
                             "u32 = 360;\n";
    QTest::newRow("an LVGL descriptor for its file")
        << "lvgl9-bin"
        << "// 360 x 240, rows from top-left, msb, padded, white 1, target lvgl9, display epaper\n#include "
           "\"lvgl.h\"\n\n#define IMAGE_1_WIDTH";
}

void TestWindowTargets::aTargetWritesItsLanguageAndItsCall()
{
    QFETCH(QString, target);
    QFETCH(QString, begins);
    Window1& w = m_w->window();
    open(path("photo.png"));
    choose(w.targetSelector(), target);
    QVERIFY(m_w->settle());
    const Target t = *Named<Target>(ToUtf8(target));
    const QString name = w.imageSelector()->currentText();
    const Expected e = expectedFor(path("photo.png"), t, monoslate::Display::EPaper, {}, name);
    QCOMPARE(w.taData()->toPlainText(), e.code);
    QVERIFY2(w.taData()->toPlainText().startsWith(begins), qPrintable(w.taData()->toPlainText().left(80)));
    QVERIFY(!e.call.isEmpty());
    QCOMPARE(w.lbCall()->toolTip(), e.call.trimmed());
    QVERIFY(w.pbCopyCall()->isEnabled());
    // The layout is the target's to set.
    QVERIFY(!w.layoutSelector()->isEnabled());
    // Monoslate's own again: the code as it always was, and no call.
    choose(w.targetSelector(), QStringLiteral("monoslate"));
    QVERIFY(m_w->settle());
    QCOMPARE(w.taData()->toPlainText(), reference::CodeText(reference::ConvertFile(path("photo.png")), name));
    QVERIFY(!w.pbCopyCall()->isEnabled());
    QVERIFY(w.layoutSelector()->isEnabled());
}

void TestWindowTargets::anOledPresetIsAnOled()
{
    Window1& w = m_w->window();
    choose(w.targetSelector(), QStringLiteral("u8g2-xbm"));
    QVERIFY(!w.cbOled()->isChecked());
    choose(w.panelSelector(), QStringLiteral("128 × 64 (0.96″ OLED)"));
    QVERIFY(w.cbOled()->isChecked());
    open(path("photo.png"));
    const QString name = w.imageSelector()->currentText();
    FrameFormat oled;
    oled.panel = {128, 64};
    QCOMPARE(w.taData()->toPlainText(),
        expectedFor(path("photo.png"), Target::U8g2Xbm, monoslate::Display::Oled, oled, name).code);
    // The box says otherwise for a panel of the user's: set bits are ink.
    QTest::mouseClick(w.cbOled(), Qt::LeftButton, {}, QPoint(8, w.cbOled()->height() / 2));
    QVERIFY(m_w->settle());
    QVERIFY(!w.cbOled()->isChecked());
    QCOMPARE(w.taData()->toPlainText(),
        expectedFor(path("photo.png"), Target::U8g2Xbm, monoslate::Display::EPaper, oled, name).code);
    // A library that drives e-paper only decides the box.
    choose(w.targetSelector(), QStringLiteral("gxepd2"));
    QVERIFY(!w.cbOled()->isEnabled());
    QVERIFY(!w.cbOled()->isChecked());
}

void TestWindowTargets::copyCallCopiesTheCall()
{
    Window1& w = m_w->window();
    open(path("photo.png"));
    choose(w.targetSelector(), QStringLiteral("gxepd2-image"));
    QVERIFY(m_w->settle());
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(w.pbCopyCall(), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(),
        QStringLiteral("display.drawImage(Image_1, 0, 0, IMAGE_1_WIDTH, IMAGE_1_HEIGHT);\n"));
    QCOMPARE(status(), QStringLiteral("Call copied to the clipboard"));
}

void TestWindowTargets::aFormTheTargetCannotDrawGoesBack()
{
    Window1& w = m_w->window();
    open(path("photo.png"));
    choose(w.targetSelector(), QStringLiteral("u8g2-xbm"));
    QVERIFY(m_w->settle());
    const QString code = w.taData()->toPlainText();
    const int depth = w.depthSelector()->currentIndex();
    choose(w.depthSelector(), w.depthSelector()->itemText(1)); // four greys
    QCOMPARE(w.depthSelector()->currentIndex(), depth);
    QVERIFY2(status().startsWith(QStringLiteral("u8g2-xbm does not draw four greys; targets that do: monoslate, ")),
        qPrintable(status()));
    QVERIFY(m_w->settle());
    QCOMPARE(w.taData()->toPlainText(), code);
    // With four greys, the targets that cannot draw them are passed by: the
    // Down key goes from monoslate to waveshare, and their tips say why.
    choose(w.targetSelector(), QStringLiteral("monoslate"));
    choose(w.depthSelector(), w.depthSelector()->itemText(1));
    QVERIFY(m_w->settle());
    QTest::keyClick(w.targetSelector(), Qt::Key_Down);
    QCOMPARE(w.targetSelector()->currentText(), QStringLiteral("waveshare"));
    const int ssd1306 = w.targetSelector()->findText(QStringLiteral("ssd1306-buffer"));
    QVERIFY(w.targetSelector()
                ->itemData(ssd1306, Qt::ToolTipRole)
                .toString()
                .startsWith(QStringLiteral("ssd1306-buffer does not draw four greys;")));
}

void TestWindowTargets::aTargetsTextReadsBack()
{
    Window1& w = m_w->window();
    choose(w.targetSelector(), QStringLiteral("micropython"));
    const Expected e = expectedFor(path("photo.png"), Target::MicroPython, monoslate::Display::EPaper, {}, "frame");
    // Pasted, as a person pastes a module into the empty code area.
    QGuiApplication::clipboard()->setText(e.code);
    w.taData()->setFocus();
    QTest::keyClick(w.taData(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.taData()->toPlainText(), e.code);
    QCOMPARE(w.Canvas1()->picture(), reference::WorkingFrame(e.result));
    QCOMPARE(w.lbCall()->toolTip(), QStringLiteral("display.blit(FRAME_FB, 0, 0)"));
    // One byte short: the count says so.
    QTest::keyClick(w.taData(), Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(e.code.left(e.code.indexOf(u"0x")) + QStringLiteral("0x00))"));
    QTest::keyClick(w.taData(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_w->messages.size(), 1);
    QVERIFY2(m_w->messages[0].contains(QStringLiteral("Byte count is incorrect: 1 vs 10,800!")),
        qPrintable(m_w->messages[0]));
}

void TestWindowTargets::aWidthOfPartBytesIsWarnedOf()
{
    Window1& w = m_w->window();
    open(path("photo.png"));
    choose(w.targetSelector(), QStringLiteral("gxepd2-image"));
    choose(w.panelSelector(), QStringLiteral("250 × 122 (2.13″ e-paper)"));
    QVERIFY(m_w->settle());
    QVERIFY2(status().contains(QStringLiteral(
                 "A width of 250 pixels is not whole bytes: writeImage draws 256 columns a row, the last ones white")),
        qPrintable(status()));
}

void TestWindowTargets::saveWritesABinaryTargetsFile()
{
    Window1& w = m_w->window();
    QVERIFY(m_w->open()); // a shortcut works in a window that shows
    open(path("photo.png"));
    choose(w.targetSelector(), QStringLiteral("bmp"));
    QVERIFY(m_w->settle());
    // The code area shows the frame as Monoslate's own arrays.
    const ConversionResult expected = reference::ConvertFile(path("photo.png"));
    QCOMPARE(w.taData()->toPlainText(), reference::CodeText(expected, w.imageSelector()->currentText()));
    QTemporaryDir dir;
    m_w->fileToSave = dir.filePath(QStringLiteral("frame.bmp"));
    w.taData()->setFocus();
    QTest::keyClick(w.taData(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_w->saveQuestions.size(), 1);
    QCOMPARE(m_w->saveQuestions[0].filter, QStringLiteral("BMP pictures (*.bmp);;All files (*)"));
    QCOMPARE(m_w->saveQuestions[0].suggested, path(w.imageSelector()->currentText() + ".bmp"));
    const std::string bmp = TargetFile(expected.frame, Target::Bmp);
    QCOMPARE(testpictures::ReadFile(m_w->fileToSave), QByteArray(bmp.data(), qsizetype(bmp.size())));
    QCOMPARE(status(), QStringLiteral("File saved to %1").arg(m_w->fileToSave));
}

void TestWindowTargets::anImageKeepsItsTarget()
{
    // Two pictures converted as Monoslate's own; then the second for LVGL 8.
    Window1& w = m_w->window();
    open(path("photo.png"));
    const QString own = w.taData()->toPlainText();
    open(path("photo.png"));
    choose(w.targetSelector(), QStringLiteral("lvgl8"));
    QVERIFY(m_w->settle());
    const QString lvgl = w.taData()->toPlainText();
    QVERIFY(lvgl.contains(QStringLiteral("\n#include \"lvgl.h\"")));
    // Each image shows as it was written, and the bars say for what.
    choose(w.imageSelector(), w.imageSelector()->itemText(0));
    QCOMPARE(w.targetSelector()->currentText(), QStringLiteral("monoslate"));
    QCOMPARE(w.taData()->toPlainText(), own);
    choose(w.imageSelector(), w.imageSelector()->itemText(1));
    QCOMPARE(w.targetSelector()->currentText(), QStringLiteral("lvgl8"));
    QCOMPARE(w.taData()->toPlainText(), lvgl);
    QVERIFY(!w.layoutSelector()->isEnabled());
    QVERIFY(!w.Canvas1()->picture().isNull());
}

QTEST_MAIN(TestWindowTargets)
#include "tst_window_targets.moc"
