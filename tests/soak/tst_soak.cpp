// Long runs, outside the default test run (label "soak").
#include "test_pictures.h"
#include "window_fixture.h"

#include <QFile>
#include <QMimeData>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <malloc.h>
#include <unistd.h>

namespace {

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

// What the program holds from the allocator now: the heap's blocks in use
// and its own mappings of large blocks. Unlike resident memory, this does
// not count pages the allocator keeps for later after they were freed.
qint64 heapInUse()
{
    const struct mallinfo2 m = ::mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

} // namespace

class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void sliderStepsDoNotGrowMemory();
};

void TestSoak::sliderStepsDoNotGrowMemory()
{
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(testpictures::WriteFile(photo, testpictures::Encode(testpictures::Noise({3000, 2000}, 5), "JPEG", 85)));
    WindowFixture w;
    QVERIFY(w.open());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(photo)});
    QVERIFY(w.drop(data));
    QVERIFY(w->session().picture());

    QSlider* slider = w->SliderBW();
    // Each value arrives, as from a dragged thumb, with the event loop
    // turning in between: repaints and deferred work run as they would.
    auto steps = [&](int count) {
        for (int i = 0; i < count; ++i) {
            slider->setValue(32 + i % 161);
            QCoreApplication::processEvents();
        }
    };
    steps(500); // caches, fonts and the allocator settle first
    const qint64 before = residentBytes();
    const qint64 heapBefore = heapInUse();
    steps(10'000);
    const qint64 grown = heapInUse() - heapBefore;
    qInfo("after 10,000 slider steps: heap in use %+lld KiB, resident memory %+lld KiB", grown / 1024,
        (residentBytes() - before) / 1024);
    QVERIFY2(grown < 1024 * 1024, qPrintable(QString::number(grown)));
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
