// The window on a screen of scale 2 (QT_SCALE_FACTOR=2, set by CTest).
#include "canvas/canvas.h"
#include "core_reference.h"
#include "library/samples/sample_frames.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace monoslate;

class TestWindowScaled : public QObject {
    Q_OBJECT
private slots:
    void previewIsDrawnWithSharpPixels();
};

void TestWindowScaled::previewIsDrawnWithSharpPixels()
{
    WindowFixture f;
    QVERIFY(f.open());
    Window1& w = f.window();
    QCOMPARE(w.Canvas1()->devicePixelRatioF(), 2.0);
    w.imageSelector()->setCurrentIndex(0);
    const QImage frame = reference::Rendered(SampleFrameText(1));
    QCOMPARE(w.Canvas1()->picture(), frame);

    // Each frame pixel is two by two device pixels of its own colour: no
    // grey from smoothing, no pixel shifted.
    const QImage shown = w.Canvas1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), QSize(720, 480));
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 720; ++x) {
            if (shown.pixel(x, y) != frame.pixel(x / 2, y / 2))
                QFAIL(qPrintable(
                    QStringLiteral("device pixel (%1, %2) is %3").arg(x).arg(y).arg(shown.pixel(x, y), 8, 16)));
        }
    }
}

QTEST_MAIN(TestWindowScaled)
#include "tst_window_scaled.moc"
