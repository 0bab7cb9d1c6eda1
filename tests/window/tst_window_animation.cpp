// An animated picture in the real Window1: its frames in a strip under the
// canvas, a frame chosen by a click, the slider's keys or Play converted as
// it is shown, and Save and Copy Code writing the whole table; the core is
// the reference for what each frame converts into.
#include "animation/animation_strip.h"
#include "canvas/canvas.h"
#include "code/code_area.h"
#include "conversion.h"
#include "core_printing.h"
#include "core_reference.h"
#include "library/library.h"
#include "qt_bridge.h"
#include "read/read.h"
#include "test_pictures.h"
#include "text/text.h"
#include "window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace monoslate;

class TestWindowAnimation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init()
    {
        m_w = std::make_unique<WindowFixture>();
        QVERIFY(m_w->open());
    }
    void cleanup() { m_w.reset(); }

    void anAnimationShowsItsFramesUnderTheCanvas();
    void aFrameChosenIsConvertedAsItIsShown();
    void playShowsEachFrameInItsTurn();
    void saveAndCopyCodeWriteTheWholeTable();
    void aStillPictureHidesTheStripAndChoosingTheAnimationBringsItBack();
    void removingEveryImageTakesTheStripAway();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString status() { return m_w->window().statusBar()->currentMessage(); }
    AnimationStrip& strip() { return *m_w->window().animationStrip(); }
    // Opens the animation as File → Open does, and waits for it.
    bool openAnimation();
    // Frame `frame` (from 0) as the core converts it with the settings of
    // the image's last conversion.
    ConversionResult expectedFrame(int frame);

    std::unique_ptr<WindowFixture> m_w;
    QTemporaryDir m_dir;
    std::vector<SourcePicture> m_frames;
};

void TestWindowAnimation::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Three frames ImageMagick puts together, shown 0.3 s each.
    const QString frames[] = {path("f1.png"), path("f2.png"), path("f3.png")};
    QVERIFY(testpictures::WriteFile(frames[0], testpictures::Encode(testpictures::Quadrants({360, 240}), "PNG")));
    QVERIFY(testpictures::WriteFile(frames[1], testpictures::Encode(testpictures::Noise({360, 240}, 31), "PNG")));
    QVERIFY(testpictures::WriteFile(
        frames[2], testpictures::Encode(testpictures::Quadrants({360, 240}).mirrored(true, false), "PNG")));
    QCOMPARE(QProcess::execute(QStringLiteral("convert"),
                 {"-delay", "30", frames[0], frames[1], frames[2], "-loop", "0", path("walk.gif")}),
        0);
    QVERIFY(
        testpictures::WriteFile(path("still.png"), testpictures::Encode(testpictures::Noise({360, 240}, 32), "PNG")));
    const Result<int> read = ReadPictureFramesFile(
        LocalPath(path("walk.gif")), {}, FrameChoice::All(), [this](AnimationFrame frame) -> Result<void> {
            m_frames.push_back(frame.picture);
            return {};
        });
    QVERIFY(read.ok());
    QCOMPARE(m_frames.size(), std::size_t(3));
}

bool TestWindowAnimation::openAnimation()
{
    m_w->filesToOpen = {path("walk.gif")};
    m_w->window().menuItems().FileOpen->trigger();
    return m_w->settle();
}

ConversionResult TestWindowAnimation::expectedFrame(int frame)
{
    const PictureConversion* conversion = m_w->window().library().images().conversion(QStringLiteral("Image_4"));
    return conversion ? ConvertPicture(m_frames[std::size_t(frame)], conversion->settings) : ConversionResult{};
}

void TestWindowAnimation::anAnimationShowsItsFramesUnderTheCanvas()
{
    Window1& w = m_w->window();
    QVERIFY(strip().isHidden());
    QVERIFY(openAnimation());
    QVERIFY(strip().isVisible());
    QCOMPARE(strip().frames()->count(), 3);
    QCOMPARE(strip().slider()->maximum(), 2);
    QCOMPARE(strip().shownLabel()->text(), QStringLiteral("Frame 1 of 3, 300 ms"));
    // Under the canvas, as wide, overlapping nothing.
    const QRect canvas = w.Canvas1()->geometry(), under = strip().geometry();
    QCOMPARE(under.top(), canvas.bottom() + 1);
    QCOMPARE(under.left(), canvas.left());
    QCOMPARE(under.width(), canvas.width());
    for (QWidget* control : w.findChildren<QWidget*>()) {
        if (control->parentWidget() == strip().parentWidget() && control != &strip() && control->isVisible()
            && control != w.Canvas1())
            QVERIFY2(!control->geometry().intersects(under), qPrintable(control->objectName()));
    }
    // The first frame converted, as a still picture's.
    const ConversionResult first = expectedFrame(0);
    QCOMPARE(w.Canvas1()->picture(), reference::WorkingFrame(first));
    QCOMPARE(w.taData()->toPlainText(), reference::CodeText(first, QStringLiteral("Image_4")));
    // Named for a screen reader by what they are.
    QCOMPARE(strip().slider()->accessibleName(), QStringLiteral("Frame"));
    QCOMPARE(strip().playButton()->accessibleName(), QStringLiteral("Play"));
}

void TestWindowAnimation::aFrameChosenIsConvertedAsItIsShown()
{
    Window1& w = m_w->window();
    QVERIFY(openAnimation());
    // A click on the second frame's small picture.
    QListWidget* frames = strip().frames();
    const QRect second = frames->visualItemRect(frames->item(1));
    QTest::mouseClick(frames->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(strip().frame(), 1);
    QCOMPARE(strip().shownLabel()->text(), QStringLiteral("Frame 2 of 3, 300 ms"));
    const ConversionResult two = expectedFrame(1);
    QCOMPARE(w.Canvas1()->picture(), reference::WorkingFrame(two));
    QCOMPARE(w.taData()->toPlainText(), reference::CodeText(two, QStringLiteral("Image_4")));
    QCOMPARE(w.imageSelector()->count(), 4); // the same image, converted again
    // The slider's key to the third.
    strip().slider()->setFocus();
    QTest::keyClick(strip().slider(), Qt::Key_Right);
    QCOMPARE(strip().frame(), 2);
    QCOMPARE(w.Canvas1()->picture(), reference::WorkingFrame(expectedFrame(2)));
    // An option tunes the frame shown.
    w.SliderBW()->setValue(140);
    QCOMPARE(w.Canvas1()->picture(), reference::WorkingFrame(expectedFrame(2)));
    QCOMPARE(w.library().images().conversion(QStringLiteral("Image_4"))->settings.threshold, 140);
}

void TestWindowAnimation::playShowsEachFrameInItsTurn()
{
    Window1& w = m_w->window();
    QVERIFY(openAnimation());
    QTest::mouseClick(strip().playButton(), Qt::LeftButton);
    QVERIFY(strip().isPlaying());
    QCOMPARE(strip().playButton()->text(), QStringLiteral("Pause"));
    QTRY_COMPARE_WITH_TIMEOUT(strip().frame(), 1, 2000);
    QCOMPARE(w.Canvas1()->picture(), reference::WorkingFrame(expectedFrame(1)));
    QTRY_COMPARE_WITH_TIMEOUT(strip().frame(), 2, 2000);
    // After the last, the first again.
    QTRY_COMPARE_WITH_TIMEOUT(strip().frame(), 0, 2000);
    QTest::mouseClick(strip().playButton(), Qt::LeftButton);
    QVERIFY(!strip().isPlaying());
    QCOMPARE(strip().playButton()->text(), QStringLiteral("Play"));
    const int stopped = strip().frame();
    QTest::qWait(700);
    QCOMPARE(strip().frame(), stopped);
}

void TestWindowAnimation::saveAndCopyCodeWriteTheWholeTable()
{
    Window1& w = m_w->window();
    QVERIFY(openAnimation());
    strip().slider()->setValue(1);
    // Every frame with the options shown, as convert --frames all writes it.
    FrameTable table;
    for (int i = 0; i < 3; ++i) {
        table.frames.push_back(expectedFrame(i).frame);
        table.delaysMs.push_back(300);
    }
    const NamedConversion named{"Image_4", expectedFrame(0), table};
    FramesFileOptions options;
    options.frameTables = true;
    const QString expected = ToQString(FramesFileText({&named, 1}, options));
    QVERIFY(expected.startsWith(u"// 360 x 240, default, frame tables\n"));

    w.menuItems().EditCopyCode->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QCOMPARE(status(), QStringLiteral("A table of 3 frames copied to the clipboard"));

    QTemporaryDir dir;
    m_w->fileToSave = dir.filePath(QStringLiteral("walk.h"));
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(QString::fromUtf8(testpictures::ReadFile(m_w->fileToSave)), expected);
    QCOMPARE(status(), QStringLiteral("A table of 3 frames saved to %1").arg(m_w->fileToSave));

    // The user's own edit of the code is theirs: copied as it stands.
    w.taData()->setFocus();
    QTest::keyClick(w.taData(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w.taData(), Qt::Key_Return);
    QTest::keyClicks(w.taData(), QStringLiteral("// mine"));
    w.menuItems().EditCopyCode->trigger();
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(u"// mine"));
    QVERIFY(!QGuiApplication::clipboard()->text().contains(u"frame tables"));
}

void TestWindowAnimation::aStillPictureHidesTheStripAndChoosingTheAnimationBringsItBack()
{
    Window1& w = m_w->window();
    QVERIFY(openAnimation());
    strip().slider()->setValue(2);
    m_w->filesToOpen = {path("still.png")};
    w.menuItems().FileOpen->trigger();
    QVERIFY(m_w->settle());
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_5"));
    QVERIFY(strip().isHidden());
    // The canvas has its whole place again.
    const QImage still = w.Canvas1()->picture();
    w.imageSelector()->setCurrentIndex(w.imageSelector()->findText(QStringLiteral("Image_4")));
    QVERIFY(strip().isVisible());
    QCOMPARE(strip().frame(), 2);
    QCOMPARE(w.Canvas1()->picture(), reference::WorkingFrame(expectedFrame(2)));
    QVERIFY(w.Canvas1()->picture() != still);
    // A sample frame is no animation.
    w.imageSelector()->setCurrentIndex(0);
    QVERIFY(strip().isHidden());
}

void TestWindowAnimation::removingEveryImageTakesTheStripAway()
{
    Window1& w = m_w->window();
    QVERIFY(openAnimation());
    strip().setPlaying(true);
    // The animation last, so that removing it leaves nothing chosen.
    while (w.imageSelector()->count() > 1) {
        w.imageSelector()->setCurrentIndex(0);
        w.menuItems().EditRemoveImage->trigger();
    }
    w.imageSelector()->setCurrentIndex(0);
    QCOMPARE(w.imageSelector()->currentText(), QStringLiteral("Image_4"));
    QVERIFY(strip().isVisible());
    w.menuItems().EditRemoveImage->trigger();
    QCOMPARE(w.imageSelector()->count(), 0);
    QVERIFY(strip().isHidden());
    QVERIFY(!strip().isPlaying());
}

QTEST_MAIN(TestWindowAnimation)
#include "tst_window_animation.moc"
