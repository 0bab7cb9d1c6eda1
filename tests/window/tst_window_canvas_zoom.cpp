// The canvas in the room the window gives it: the frame at the largest whole
// zoom that fits, the View menu's zoom and Ctrl and the wheel, a grid from
// 6× on, scrolling past the room, and clicks and drags that land on the
// right panel pixel at every zoom; the window's least size on a laptop's
// screen.
#include "canvas/canvas.h"
#include "canvas/canvas_zoom.h"
#include "menu_items.h"
#include "panel/panel_bar.h"
#include "qt_bridge.h"
#include "test_pictures.h"
#include "window_fixture.h"
#include "write/write.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <QWheelEvent>

using namespace monoslate;

namespace {

void sendWheel(QWidget* target, QPoint at, int notches, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent wheel(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
        modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

QString zoomShown(Window1& w)
{
    auto* label = w.statusBar()->findChild<QLabel*>(QStringLiteral("lbZoom"));
    return label ? label->text() : QString();
}

} // namespace

class TestWindowCanvasZoom : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup() { m_w.reset(); }

    void theFrameTakesTheLargestWholeZoomThatFits_data();
    void theFrameTakesTheLargestWholeZoomThatFits();
    void theViewMenuAndTheWheelZoom();
    void zoomStepsGoToTheNextStepEachWay_data();
    void zoomStepsGoToTheNextStepEachWay();
    void clicksLandOnThePanelPixelAtEveryZoom_data();
    void clicksLandOnThePanelPixelAtEveryZoom();
    void aDragOutAtFiveTimesWritesTheSameFrame();
    void aGridPartsThePixelsFromSixTimes_data();
    void aGridPartsThePixelsFromSixTimes();
    void aLargePanelScrolls();
    void theLeastWindowFitsALaptopScreen_data();
    void theLeastWindowFitsALaptopScreen();

private:
    void choosePanel(QSize panel);
    void convert(const QString& name, QSize size);

    QTemporaryDir m_tmp;
    std::unique_ptr<WindowFixture> m_w;
};

void TestWindowCanvasZoom::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
}

void TestWindowCanvasZoom::init()
{
    m_w = std::make_unique<WindowFixture>();
    QVERIFY(m_w->open());
}

void TestWindowCanvasZoom::choosePanel(QSize panel)
{
    Window1& w = m_w->window();
    if (const int row = w.panelSelector()->findData(panel); row >= 0) {
        w.panelSelector()->setCurrentIndex(row);
    } else {
        m_w->panelSize = panel; // Other size…, answered
        w.panelSelector()->setCurrentIndex(w.panelSelector()->count() - 1);
    }
}

// A picture of noise the panel's size, dropped on the canvas.
void TestWindowCanvasZoom::convert(const QString& name, QSize size)
{
    const QString file = m_tmp.filePath(name);
    QVERIFY(testpictures::WriteFile(file, testpictures::Encode(testpictures::Noise(size, 5), "PNG")));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QVERIFY(m_w->drop(data));
    QVERIFY(m_w->settle());
}

void TestWindowCanvasZoom::theFrameTakesTheLargestWholeZoomThatFits_data()
{
    // The canvas is 360 × 240 in the window as designed; past it, it takes
    // all of the width and half the height the window grows by.
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<QSize>("grown");
    QTest::addColumn<int>("zoom");
    QTest::newRow("360x240, as designed") << QSize(360, 240) << QSize() << 1;
    QTest::newRow("128x32: 2x, 3x is 384 wide") << QSize(128, 32) << QSize() << 2;
    QTest::newRow("128x64") << QSize(128, 64) << QSize() << 2;
    QTest::newRow("250x122") << QSize(250, 122) << QSize() << 1;
    QTest::newRow("800x480 is larger: 1x") << QSize(800, 480) << QSize() << 1;
    QTest::newRow("1304x984 is larger: 1x") << QSize(1304, 984) << QSize() << 1;
    QTest::newRow("8x8: 30x, 240 / 8") << QSize(8, 8) << QSize() << 30;
    // 760 × 340: 760 / 128 is 5.9.
    QTest::newRow("128x32, 400 wider, 200 taller") << QSize(128, 32) << QSize(400, 200) << 5;
    // 720 × 360: 360 / 240 is 1.5.
    QTest::newRow("360x240, 360 wider, 240 taller") << QSize(360, 240) << QSize(360, 240) << 1;
    // 720 × 480.
    QTest::newRow("360x240, 360 wider, 480 taller") << QSize(360, 240) << QSize(360, 480) << 2;
}

void TestWindowCanvasZoom::theFrameTakesTheLargestWholeZoomThatFits()
{
    QFETCH(QSize, panel);
    QFETCH(QSize, grown);
    QFETCH(int, zoom);
    Window1& w = m_w->window();
    QCOMPARE(w.centralWidget()->size(), QSize(872, 626)); // as designed
    choosePanel(panel);
    if (grown.isValid()) {
        const QSize opened = w.size();
        w.resize(opened + grown);
        QTRY_COMPARE(w.size(), opened + grown);
    }
    convert(QStringLiteral("photo.png"), panel);
    QCOMPARE(w.Canvas1()->picture().size(), panel);
    const QSize more = grown.isValid() ? grown : QSize(0, 0);
    QCOMPARE(w.Canvas1()->size(), QSize(360, 240) + QSize(more.width(), more.height() / 2));
    QCOMPARE(w.Canvas1()->zoom(), zoom);
    QVERIFY(w.Canvas1()->fits());
    QCOMPARE(zoomShown(w), QStringLiteral("%1× (fit)").arg(zoom));
    // Each panel pixel is a zoom × zoom square of its own colour.
    const QImage shown = w.Canvas1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage frame = w.Canvas1()->picture();
    const QRect drawn = w.Canvas1()->frameRect();
    QCOMPARE(drawn.topLeft(), QPoint(0, 0));
    const QPoint last(
        std::min(panel.width(), drawn.width() / zoom) - 1, std::min(panel.height(), drawn.height() / zoom) - 1);
    for (const QPoint p : {QPoint(0, 0), last / 2, last})
        // Inside the square: from 6× on its first row and column are the grid.
        for (const QPoint d : {QPoint(zoom / 2, zoom / 2), QPoint(zoom - 1, zoom - 1)})
            QCOMPARE(shown.pixel(p * zoom + d), frame.pixel(p));
}

void TestWindowCanvasZoom::theViewMenuAndTheWheelZoom()
{
    Window1& w = m_w->window();
    choosePanel({128, 32});
    convert(QStringLiteral("photo.png"), {128, 32});
    const MenuItems& items = w.menuItems();
    QCOMPARE(w.Canvas1()->zoom(), 2);
    items.ViewZoomIn->trigger();
    QCOMPARE(w.Canvas1()->zoom(), 3);
    QVERIFY(!w.Canvas1()->fits());
    QCOMPARE(zoomShown(w), QStringLiteral("3×"));
    QCOMPARE(w.canvasZoom(), 3);
    items.ViewZoomOut->trigger();
    items.ViewZoomOut->trigger();
    QCOMPARE(w.Canvas1()->zoom(), 1);
    items.ViewZoomOut->trigger(); // never below 1×
    QCOMPARE(w.Canvas1()->zoom(), 1);
    items.ViewFit->trigger();
    QCOMPARE(w.canvasZoom(), 0);
    QCOMPARE(zoomShown(w), QStringLiteral("2× (fit)"));
    // Ctrl and the wheel, a notch at a time; the wheel alone leaves it.
    sendWheel(w.Canvas1(), {10, 10}, 1, Qt::ControlModifier);
    QCOMPARE(w.Canvas1()->zoom(), 3);
    sendWheel(w.Canvas1(), {10, 10}, 2, Qt::ControlModifier);
    QCOMPARE(w.Canvas1()->zoom(), 5);
    sendWheel(w.Canvas1(), {10, 10}, 1, Qt::NoModifier);
    QCOMPARE(w.Canvas1()->zoom(), 5);
    items.ViewActualSize->trigger();
    QCOMPARE(w.Canvas1()->zoom(), 1);
    // The keys, the canvas focused with Tab.
    w.Canvas1()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w.Canvas1()->hasFocus());
    QTest::keyClick(w.Canvas1(), Qt::Key_Plus);
    QCOMPARE(w.Canvas1()->zoom(), 2);
    QTest::keyClick(w.Canvas1(), Qt::Key_Minus);
    QCOMPARE(w.Canvas1()->zoom(), 1);
}

// The steps: 1 to 8, then 10, 12, 16, 20, 24, 32.
void TestWindowCanvasZoom::zoomStepsGoToTheNextStepEachWay_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("stepped");
    QTest::newRow("8 in") << 8 << 1 << 10;
    QTest::newRow("8 out") << 8 << -1 << 7;
    QTest::newRow("a fit of 9 in") << 9 << 1 << 10;
    QTest::newRow("a fit of 9 out") << 9 << -1 << 8;
    QTest::newRow("5, two out") << 5 << -2 << 3;
    QTest::newRow("12, two in") << 12 << 2 << 20;
    QTest::newRow("never below 1") << 1 << -1 << 1;
    QTest::newRow("never past 32") << 32 << 1 << 32;
}

void TestWindowCanvasZoom::zoomStepsGoToTheNextStepEachWay()
{
    QFETCH(int, zoom);
    QFETCH(int, steps);
    QTEST(SteppedZoom(zoom, steps), "stepped");
}

void TestWindowCanvasZoom::clicksLandOnThePanelPixelAtEveryZoom_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("at"); // on the canvas
    QTest::addColumn<QPoint>("pixel");
    // A 64 × 32 panel fits the canvas at each: nothing scrolls.
    QTest::newRow("1x") << 1 << QPoint(31, 11) << QPoint(31, 11);
    QTest::newRow("2x") << 2 << QPoint(71, 21) << QPoint(35, 10);
    QTest::newRow("2x, a pixel's last point") << 2 << QPoint(69, 19) << QPoint(34, 9);
    QTest::newRow("5x, the fit") << 5 << QPoint(101, 41) << QPoint(20, 8);
}

// Text dropped on the canvas is stamped with its top-left on the panel pixel
// under the drop.
void TestWindowCanvasZoom::clicksLandOnThePanelPixelAtEveryZoom()
{
    QFETCH(int, zoom);
    QFETCH(QPoint, at);
    QFETCH(QPoint, pixel);
    Window1& w = m_w->window();
    choosePanel({64, 32});
    const QString file = m_tmp.filePath(QStringLiteral("white.png"));
    QVERIFY(testpictures::WriteFile(file, testpictures::Encode(testpictures::Solid({64, 32}, Qt::white), "PNG")));
    QMimeData picture;
    picture.setUrls({QUrl::fromLocalFile(file)});
    QVERIFY(m_w->drop(picture));
    QVERIFY(m_w->settle());
    w.setCanvasZoom(zoom);
    QCOMPARE(w.Canvas1()->panelPoint(at), pixel);
    const QImage before = w.Canvas1()->picture();
    QMimeData text;
    text.setText(QStringLiteral("I"));
    QVERIFY(m_w->drop(text, at));
    QVERIFY(m_w->settle());
    const QRect inked = testpictures::ChangedRect(before, w.Canvas1()->picture());
    // The letter's ink starts a few pixels right of and below its corner.
    QVERIFY2(!inked.isEmpty(), "nothing was stamped");
    QVERIFY2(inked.left() >= pixel.x() && inked.left() <= pixel.x() + 8, qPrintable(QString::number(inked.left())));
    QVERIFY2(inked.top() >= pixel.y() && inked.top() <= pixel.y() + 12, qPrintable(QString::number(inked.top())));
}

void TestWindowCanvasZoom::aDragOutAtFiveTimesWritesTheSameFrame()
{
    Window1& w = m_w->window();
    choosePanel({128, 64});
    convert(QStringLiteral("photo.png"), {128, 64});
    w.setCanvasZoom(5);
    QCOMPARE(w.Canvas1()->zoom(), 5);
    sendMouse(w.Canvas1(), QEvent::MouseButtonPress, {60, 60}, Qt::LeftButton);
    sendMouse(w.Canvas1(), QEvent::MouseMove, {90, 90}, Qt::LeftButton);
    QCOMPARE(m_w->drags.size(), 1);
    const QString file = QDir(m_tmp.path()).filePath(QStringLiteral("Image_4.png"));
    QCOMPARE(
        testpictures::ReadFile(file), QByteArray::fromStdString(BlackAndWhitePng(ToPicture(w.Canvas1()->picture()))));
    QCOMPARE(QImage(file).size(), QSize(128, 64));
}

void TestWindowCanvasZoom::aGridPartsThePixelsFromSixTimes_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("gridItem");
    QTest::addColumn<bool>("grid");
    QTest::newRow("5x") << 5 << true << false;
    QTest::newRow("6x") << 6 << true << true;
    QTest::newRow("6x, View > Pixel Grid off") << 6 << false << false;
}

void TestWindowCanvasZoom::aGridPartsThePixelsFromSixTimes()
{
    QFETCH(int, zoom);
    QFETCH(bool, gridItem);
    QFETCH(bool, grid);
    Window1& w = m_w->window();
    choosePanel({128, 32});
    convert(QStringLiteral("photo.png"), {128, 32});
    if (!gridItem)
        w.menuItems().ViewPixelGrid->trigger();
    QCOMPARE(w.menuItems().ViewPixelGrid->isChecked(), gridItem);
    w.setCanvasZoom(zoom);
    // The frame is black and white: a grid line is a pixel of neither.
    const QImage shown = w.Canvas1()->grab(w.Canvas1()->frameRect()).toImage().convertToFormat(QImage::Format_RGB32);
    int between = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            between += shown.pixel(x, y) != 0xFF000000 && shown.pixel(x, y) != 0xFFFFFFFF;
    QCOMPARE(between > 0, grid);
    if (gridItem)
        return;
    w.menuItems().ViewPixelGrid->trigger(); // back as it was for the other rows
}

void TestWindowCanvasZoom::aLargePanelScrolls()
{
    Window1& w = m_w->window();
    choosePanel({1304, 984});
    convert(QStringLiteral("large.png"), {1304, 984});
    QCOMPARE(w.Canvas1()->zoom(), 1);
    auto bars = w.Canvas1()->findChildren<QScrollBar*>();
    QCOMPARE(bars.size(), 2);
    QScrollBar* down = bars[0]->orientation() == Qt::Vertical ? bars[0] : bars[1];
    QScrollBar* across = bars[0]->orientation() == Qt::Vertical ? bars[1] : bars[0];
    QVERIFY(down->isVisible() && across->isVisible());
    QCOMPARE(down->maximum(), 984 - (w.Canvas1()->height() - across->height()));
    // The wheel scrolls down, Shift and the wheel across; a click then lands
    // on the pixel scrolled to.
    sendWheel(w.Canvas1(), {50, 50}, -2, Qt::NoModifier);
    QVERIFY(down->value() > 0);
    sendWheel(w.Canvas1(), {50, 50}, -1, Qt::ShiftModifier);
    QVERIFY(across->value() > 0);
    QCOMPARE(w.Canvas1()->panelPoint({10, 20}), QPoint(10 + across->value(), 20 + down->value()));
    // A frame that fits needs no bars.
    w.setCanvasZoom(0);
    choosePanel({360, 240});
    convert(QStringLiteral("photo.png"), {360, 240});
    QVERIFY(!down->isVisible() && !across->isVisible());
}

void TestWindowCanvasZoom::theLeastWindowFitsALaptopScreen_data()
{
    QTest::addColumn<QSize>("panel");
    for (const QSize size : {QSize(360, 240), QSize(128, 32), QSize(800, 480), QSize(1304, 984)})
        QTest::addRow("%dx%d", size.width(), size.height()) << size;
}

// On a 1366 × 768 screen, a title bar and a desktop panel take about 70
// pixels of the height: the window at its least size takes the rest, every
// control in it.
void TestWindowCanvasZoom::theLeastWindowFitsALaptopScreen()
{
    QFETCH(QSize, panel);
    Window1& w = m_w->window();
    choosePanel(panel);
    w.resize(w.minimumSize());
    QTRY_COMPARE(w.size(), w.minimumSize());
    QVERIFY2(w.width() <= 1366 && w.height() <= 768 - 70,
        qPrintable(QStringLiteral("%1 × %2").arg(w.width()).arg(w.height())));
    const QRect window = w.rect();
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (!c->isVisible() || c->isWindow() || c->parentWidget() == nullptr)
            continue;
        const QRect r(c->mapTo(&w, QPoint()), c->size());
        QVERIFY2(window.contains(r), qPrintable(c->objectName()));
    }
}

QTEST_MAIN(TestWindowCanvasZoom)
#include "tst_window_canvas_zoom.moc"
