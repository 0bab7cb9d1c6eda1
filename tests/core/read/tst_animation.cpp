// Animated pictures: each frame composed as a viewer shows it (a GIF's
// disposal methods, transparency and delays worked by hand, a WebP made
// from the same GIF by gif2webp composed alike by libwebp), frames chosen
// by number and range, and files of too many frames refused.
#include "conversion.h"
#include "core_printing.h"
#include "qt_bridge.h"
#include "read/read.h"
#include "test_pictures.h"

#include <gif_lib.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(monoslate::Picture)
Q_DECLARE_METATYPE(monoslate::FrameChoice)
Q_DECLARE_METATYPE(monoslate::Dither)

using namespace monoslate;

namespace {

constexpr std::uint32_t R = 0xFFFF0000u, G = 0xFF00FF00u, W = 0xFFFFFFFFu, T = 0u; // T: transparent

// One frame of a GIF written for a test: where it stands on the screen,
// its palette indices, and its graphic control.
struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<GifByteType> indices;
    int disposal = 0;
    int delayCs = 0;
    int transparent = NO_TRANSPARENT_COLOR;
};

extern "C" int writeGif(GifFileType* gif, const GifByteType* bytes, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

// A GIF of the frames on a screen of `width` × `height`, with the palette
// black, white, red, green (indices 0 to 3); empty on a giflib failure.
QByteArray makeGif(int width, int height, const std::vector<GifFrame>& frames)
{
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, writeGif, &error);
    if (!gif)
        return {};
    const GifColorType colours[4] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}};
    ColorMapObject* palette = GifMakeMapObject(4, colours);
    bool ok = EGifPutScreenDesc(gif, width, height, 2, 0, palette) == GIF_OK;
    EGifSetGifVersion(gif, true);
    for (const GifFrame& frame : frames) {
        GraphicsControlBlock control{frame.disposal, false, frame.delayCs, frame.transparent};
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
        ok = ok && EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, false, nullptr) == GIF_OK;
        std::vector<GifByteType> indices = frame.indices;
        ok = ok && EGifPutLine(gif, indices.data(), int(indices.size())) == GIF_OK;
    }
    GifFreeMapObject(palette);
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    return ok ? bytes : QByteArray();
}

// Every frame `choice` picks, as read.
Result<std::vector<AnimationFrame>> framesOf(std::span<const std::uint8_t> bytes, const FrameChoice& choice)
{
    std::vector<AnimationFrame> frames;
    const Result<int> read = ReadPictureFrames(bytes, {}, choice, [&](AnimationFrame frame) -> Result<void> {
        frames.push_back(std::move(frame));
        return {};
    });
    if (!read)
        return Failure{read.error()};
    if (std::size_t(*read) != frames.size())
        return Failure{"handed " + std::to_string(frames.size()) + " but counted " + std::to_string(*read)};
    return frames;
}

Picture pictureOf(int width, std::vector<std::uint32_t> pixels)
{
    Picture picture(Size{width, int(pixels.size()) / width}, Picture::Unfilled{});
    std::copy(pixels.begin(), pixels.end(), picture.data());
    return picture;
}

// Three frames on a 4 × 2 screen: all red (kept); green at (1, 0) beside
// a transparent pixel, disposed of as `disposal` says; white at (0, 1).
// Delays of 5, 0 and 20 hundredths of a second.
QByteArray threeFrames(int disposal)
{
    return makeGif(4, 2,
        {{0, 0, 4, 2, {2, 2, 2, 2, 2, 2, 2, 2}, 1, 5}, {1, 0, 2, 1, {3, 1}, disposal, 0, 1}, {0, 1, 1, 1, {1}, 0, 20}});
}

bool have(const QString& tool)
{
    return !QStandardPaths::findExecutable(tool).isEmpty();
}

} // namespace

class TestAnimation : public QObject {
    Q_OBJECT

private slots:
    void aGifFrameIsComposedAsItsDisposalSays_data();
    void aGifFrameIsComposedAsItsDisposalSays();
    void framesAreChosenByNumberAndRange_data();
    void framesAreChosenByNumberAndRange();
    void aWebPMadeFromTheGifHasItsFrames();
    void aGifOfTooManyFramesIsRefusedWhole();
    void theFirstFrameIsTheStillPicture();
    void tinyFramesOnAHugeScreenAreBoundedByTheScreen();
    void aCutAnimationShowsTheFramesBeforeTheCut();
    void orderedAndBlueNoiseKeepStillAreasStill_data();
    void orderedAndBlueNoiseKeepStillAreasStill();
};

void TestAnimation::aGifFrameIsComposedAsItsDisposalSays_data()
{
    QTest::addColumn<int>("disposal");
    QTest::addColumn<Picture>("third");
    // What the second frame leaves when its turn is over decides the third.
    QTest::newRow("unspecified: left") << 0 << pictureOf(4, {R, G, R, R, W, R, R, R});
    QTest::newRow("left") << 1 << pictureOf(4, {R, G, R, R, W, R, R, R});
    QTest::newRow("cleared to transparent") << 2 << pictureOf(4, {R, T, T, R, W, R, R, R});
    QTest::newRow("put back as before") << 3 << pictureOf(4, {R, R, R, R, W, R, R, R});
}

void TestAnimation::aGifFrameIsComposedAsItsDisposalSays()
{
    QFETCH(int, disposal);
    QFETCH(Picture, third);
    const QByteArray gif = threeFrames(disposal);
    QVERIFY(!gif.isEmpty());
    const Result<std::vector<AnimationFrame>> frames = framesOf(BytesOf(gif), FrameChoice::All());
    QVERIFY2(frames.ok(), frames.error().c_str());
    QCOMPARE(frames->size(), std::size_t(3));
    QCOMPARE(*(*frames)[0].picture.pixels, pictureOf(4, {R, R, R, R, R, R, R, R}));
    // The second frame's transparent pixel shows the red under it.
    QCOMPARE(*(*frames)[1].picture.pixels, pictureOf(4, {R, G, R, R, R, R, R, R}));
    QCOMPARE(*(*frames)[2].picture.pixels, third);
    // Hundredths as milliseconds; no delay plays as 100 ms.
    QCOMPARE((*frames)[0].delayMs, 50);
    QCOMPARE((*frames)[1].delayMs, 100);
    QCOMPARE((*frames)[2].delayMs, 200);
}

void TestAnimation::framesAreChosenByNumberAndRange_data()
{
    QTest::addColumn<bool>("still");
    QTest::addColumn<FrameChoice>("choice");
    QTest::addColumn<QList<int>>("delays"); // of the frames read, which tell them apart
    QTest::addColumn<QString>("refusal");
    QTest::newRow("the second") << false << FrameChoice::One(2) << QList<int>{100} << "";
    QTest::newRow("second to third") << false << FrameChoice::Range(2, 3) << QList<int>{100, 200} << "";
    QTest::newRow("all") << false << FrameChoice::All() << QList<int>{50, 100, 200} << "";
    QTest::newRow("past the last") << false << FrameChoice::Range(2, 5) << QList<int>{}
                                   << "has 3 frames: there is no frame 5";
    QTest::newRow("one past the last") << false << FrameChoice::One(4) << QList<int>{}
                                       << "has 3 frames: there is no frame 4";
    QTest::newRow("well past the last") << false << FrameChoice::One(6) << QList<int>{}
                                        << "has 3 frames: there is no frame 6";
    QTest::newRow("a range past the last")
        << false << FrameChoice::Range(5, 6) << QList<int>{} << "has 3 frames: there is no frame 5";
    QTest::newRow("a still picture's all") << true << FrameChoice::All() << QList<int>{0} << "";
    QTest::newRow("a still picture's second")
        << true << FrameChoice::One(2) << QList<int>{} << "has one frame: there is no frame 2";
    QTest::newRow("a still picture's third")
        << true << FrameChoice::One(3) << QList<int>{} << "has one frame: there is no frame 3";
}

void TestAnimation::framesAreChosenByNumberAndRange()
{
    QFETCH(bool, still);
    QFETCH(FrameChoice, choice);
    QFETCH(QList<int>, delays);
    QFETCH(QString, refusal);
    const QByteArray bytes = still ? testpictures::Encode(testpictures::Quadrants({8, 6}), "PNG") : threeFrames(1);
    const Result<std::vector<AnimationFrame>> frames = framesOf(BytesOf(bytes), choice);
    if (!refusal.isEmpty()) {
        QVERIFY(!frames.ok());
        QCOMPARE(QString::fromStdString(frames.error()), refusal);
        return;
    }
    QVERIFY2(frames.ok(), frames.error().c_str());
    QList<int> got;
    for (const AnimationFrame& frame : *frames)
        got.append(frame.delayMs);
    QCOMPARE(got, delays);
}

void TestAnimation::aWebPMadeFromTheGifHasItsFrames()
{
    if (!have(QStringLiteral("gif2webp")))
        QSKIP("gif2webp (Debian's webp) is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (int disposal : {1, 2, 3}) {
        const QString gifPath = dir.filePath(QStringLiteral("a.gif")),
                      webpPath = dir.filePath(QStringLiteral("a.webp"));
        QFile gif(gifPath);
        QVERIFY(gif.open(QIODevice::WriteOnly));
        gif.write(threeFrames(disposal));
        gif.close();
        QCOMPARE(QProcess::execute(
                     QStringLiteral("gif2webp"), {QStringLiteral("-quiet"), gifPath, QStringLiteral("-o"), webpPath}),
            0);
        // gif2webp composes the GIF's frames itself; libwebp composes the
        // WebP's. Both must show what the GIF reader shows.
        std::vector<Picture> fromGif, fromWebp;
        std::vector<int> gifDelays, webpDelays;
        for (auto [path, pictures, delays] :
            {std::tuple{gifPath, &fromGif, &gifDelays}, std::tuple{webpPath, &fromWebp, &webpDelays}}) {
            const Result<int> read = ReadPictureFramesFile(
                LocalPath(path), {}, FrameChoice::All(), [&](AnimationFrame frame) -> Result<void> {
                    pictures->push_back(*frame.picture.pixels);
                    delays->push_back(frame.delayMs);
                    return {};
                });
            QVERIFY2(read.ok(), read.error().c_str());
        }
        QCOMPARE(fromWebp.size(), fromGif.size());
        for (std::size_t i = 0; i < fromGif.size(); ++i)
            QCOMPARE(fromWebp[i], fromGif[i]);
        QCOMPARE(webpDelays, gifDelays);
    }
}

void TestAnimation::aGifOfTooManyFramesIsRefusedWhole()
{
    std::vector<GifFrame> frames(std::size_t(kMaxAnimationFrames) + 1, GifFrame{0, 0, 1, 1, {1}, 1, 1});
    const QByteArray gif = makeGif(1, 1, frames);
    QVERIFY(!gif.isEmpty());
    const Result<std::vector<AnimationFrame>> all = framesOf(BytesOf(gif), FrameChoice::All());
    QVERIFY(!all.ok());
    QCOMPARE(all.error(), "has over " + std::to_string(kMaxAnimationFrames) + " frames");
    // Its first frames are read all the same.
    const Result<std::vector<AnimationFrame>> some = framesOf(BytesOf(gif), FrameChoice::Range(1, 3));
    QVERIFY2(some.ok(), some.error().c_str());
    QCOMPARE(some->size(), std::size_t(3));
}

void TestAnimation::theFirstFrameIsTheStillPicture()
{
    const QByteArray gif = threeFrames(2);
    const Result<SourcePicture> still = ReadPicture(BytesOf(gif));
    QVERIFY(still.ok());
    QCOMPARE(*still->pixels, pictureOf(4, {R, R, R, R, R, R, R, R}));
}

void TestAnimation::tinyFramesOnAHugeScreenAreBoundedByTheScreen()
{
    // Each frame is drawn on and copied from the whole screen: 100 frames of
    // one pixel on 4096 × 4096 come to 1.7 G pixels, over the bound.
    const QByteArray gif = makeGif(4096, 4096, std::vector<GifFrame>(100, GifFrame{0, 0, 1, 1, {1}, 1, 1}));
    QVERIFY(!gif.isEmpty());
    const Result<int> all
        = ReadPictureFrames(BytesOf(gif), {}, FrameChoice::All(), [](AnimationFrame) -> Result<void> { return {}; });
    QVERIFY(!all.ok());
    QCOMPARE(all.error(), "has frames of over " + std::to_string(kMaxAnimationPixels) + " pixels in all");
    const Result<int> some = ReadPictureFrames(
        BytesOf(gif), {}, FrameChoice::Range(1, 3), [](AnimationFrame) -> Result<void> { return {}; });
    QVERIFY2(some.ok(), some.error().c_str());
}

void TestAnimation::aCutAnimationShowsTheFramesBeforeTheCut()
{
    // The third frame's data cut off: the command line refuses the file,
    // the window shows the frames before the cut and says it read no more.
    QByteArray gif = threeFrames(1);
    gif.chop(6);
    const Result<std::vector<AnimationFrame>> strict = framesOf(BytesOf(gif), FrameChoice::All());
    QVERIFY(!strict.ok());
    const Result<SourcePicture> shown = ReadPictureWithFrames(BytesOf(gif), {}, std::int64_t(1) << 20);
    QVERIFY2(shown.ok(), shown.error().c_str());
    QVERIFY(shown->animation);
    QCOMPARE(shown->animation->frames.size(), std::size_t(2));
    QVERIFY(shown->animation->cut);
    QCOMPARE(*shown->pixels, pictureOf(4, {R, R, R, R, R, R, R, R}));
    // A first frame that cannot be read is a refusal there too.
    const Result<SourcePicture> none = ReadPictureWithFrames(BytesOf(gif.left(40)), {}, std::int64_t(1) << 20);
    QVERIFY(!none.ok());
}

void TestAnimation::orderedAndBlueNoiseKeepStillAreasStill_data()
{
    QTest::addColumn<Dither>("dither");
    QTest::addColumn<bool>("still");
    QTest::newRow("bayer4") << Dither::Bayer4 << true;
    QTest::newRow("bayer8") << Dither::Bayer8 << true;
    QTest::newRow("blue noise") << Dither::BlueNoise << true;
    // Error diffusion carries the change on: what makes the test able to
    // fail.
    QTest::newRow("floyd-steinberg") << Dither::FloydSteinberg << false;
}

void TestAnimation::orderedAndBlueNoiseKeepStillAreasStill()
{
    QFETCH(Dither, dither);
    QFETCH(bool, still);
    // Two frames of a panel-sized grey ramp; the second has a black square
    // at the top left.
    Picture first(kDefaultPanel, Picture::Unfilled{});
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const std::uint32_t v = std::uint32_t(x * 255 / (first.width() - 1));
            first.setPixel(x, y, 0xFF000000u | v << 16 | v << 8 | v);
        }
    Picture second = first;
    const int square = 40;
    for (int y = 0; y < square; ++y)
        for (int x = 0; x < square; ++x)
            second.setPixel(x, y, 0xFF000000u);
    ConversionSettings settings;
    settings.dither = dither;
    const ConversionResult a = ConvertPicture(SourcePicture(first), settings);
    const ConversionResult b = ConvertPicture(SourcePicture(second), settings);
    QCOMPARE(a.workingFrame.size(), kDefaultPanel);
    int changedOutside = 0;
    for (int y = 0; y < kDefaultPanel.height; ++y)
        for (int x = 0; x < kDefaultPanel.width; ++x)
            changedOutside += (x >= square || y >= square) && a.workingFrame.pixel(x, y) != b.workingFrame.pixel(x, y);
    if (still)
        QCOMPARE(changedOutside, 0);
    else
        QVERIFY(changedOutside > 0);
}

QTEST_GUILESS_MAIN(TestAnimation)
#include "tst_animation.moc"
