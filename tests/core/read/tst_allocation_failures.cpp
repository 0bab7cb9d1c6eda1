// Memory that runs out inside the decoders and the PNG writer: this test
// replaces operator new, fails the n-th allocation of one call for every n
// until the call needs no more, and checks that each call either gives its
// usual result or throws std::bad_alloc, having let libjpeg and libpng clean
// up: an exception that unwound through their C frames would skip their
// cleanup, which shows as memory still allocated afterwards (and as leaks
// under AddressSanitizer).
#include "core_printing.h"
#include "qt_bridge.h"
#include "test_pictures.h"
#include "write/write.h"

#include "read/read.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

#include <malloc.h>

namespace {

// Allocations left before one fails; negative: none fails.
std::atomic<long> allocationsLeft{-1};
std::atomic<bool> failed{false};

void* allocate(std::size_t size)
{
    long left = allocationsLeft.load();
    while (left >= 0 && !allocationsLeft.compare_exchange_weak(left, left - 1)) {}
    if (left == 0) {
        failed = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace monoslate;

namespace {

// Bytes the C library's allocator has handed out and not taken back; exact
// with its per-thread caches off, as CTest runs this test. (Under a
// sanitizer, whose allocator keeps its own count, the leak check stands
// in.)
std::size_t bytesInUse()
{
    return mallinfo2().uordblks;
}

} // namespace

class TestAllocationFailures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyAllocationMayFail_data();
    void everyAllocationMayFail();

private:
    QTemporaryDir m_dir;
};

void TestAllocationFailures::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestAllocationFailures::everyAllocationMayFail_data()
{
    // What is called, as a function that returns its result as text.
    QTest::addColumn<std::function<std::string()>>("call");
    // A JPEG with an Exif block, which libjpeg hands to our code to keep.
    const QByteArray jpeg
        = testpictures::WithExifOrientation(testpictures::Encode(testpictures::Noise({96, 64}, 3), "JPEG", 85), 6);
    const QByteArray png = testpictures::Encode(testpictures::Noise({1000, 50}, 4), "PNG");
    const QString jpegFile = m_dir.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(testpictures::WriteFile(jpegFile, jpeg));
    auto described = [](const Result<SourcePicture>& r) {
        return r ? std::to_string(r->size.width) + " x " + std::to_string(r->size.height) : r.error();
    };
    QTest::newRow("JPEG from memory") << std::function<std::string()>(
        [=] { return described(ReadPicture(BytesOf(jpeg))); });
    QTest::newRow("JPEG from a file") << std::function<std::string()>(
        [=, path = LocalPath(jpegFile)] { return described(ReadPictureFile(path)); });
    QTest::newRow("PNG from memory") << std::function<std::string()>(
        [=] { return described(ReadPicture(BytesOf(png))); });
    QTest::newRow("one-bit PNG written") << std::function<std::string()>([] {
        Picture frame(Size{360, 240});
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 360; ++x)
                frame.setPixel(x, y, (x * y) % 7 == 0 ? kOpaqueWhite : kOpaqueBlack);
        return BlackAndWhitePng(frame);
    });
}

void TestAllocationFailures::everyAllocationMayFail()
{
    QFETCH(std::function<std::string()>, call);
    const std::string expected = call(); // also makes every one-time table
    QVERIFY(!expected.empty());
    int failures = 0;
    for (long n = 0;; ++n) {
        const std::size_t before = bytesInUse();
        failed = false;
        allocationsLeft = n;
        bool threw = false;
        std::string result;
        try {
            result = call();
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        allocationsLeft = -1;
        if (!failed)
            break; // the call needs fewer than n + 1 allocations
        ++failures;
        if (!threw)
            QCOMPARE(result, expected);
        result = std::string();
        const std::size_t after = bytesInUse();
        if (after > before)
            QFAIL(qPrintable(QStringLiteral("allocation %1 failed: %2 bytes still in use").arg(n).arg(after - before)));
    }
    QVERIFY(failures > 0);
}

QTEST_APPLESS_MAIN(TestAllocationFailures)
#include "tst_allocation_failures.moc"
