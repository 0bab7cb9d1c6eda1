#include "byte_list.h"
#include "conversion.h"
#include "format_contents.h"
#include "frame_text.h"

#include <QImage>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

using namespace monoslate;

namespace {

QImage noise(int width, int height)
{
    QRandomGenerator random(42);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    return image;
}

QString frameByteList()
{
    MonoFrame frame;
    for (int i = 0; i < kFrameBytes; ++i)
        frame.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 31);
    return ByteList(frame.bytes);
}

void BM_FormatContents(benchmark::State& state)
{
    const QString list = frameByteList();
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatContents(list, u"Image_4", kFrameBytes));
}
BENCHMARK(BM_FormatContents)->Unit(benchmark::kMicrosecond);

void BM_ParseFrameText(benchmark::State& state)
{
    const QString declaration = FormatContents(frameByteList(), u"Image_4", kFrameBytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseFrameText(declaration));
}
BENCHMARK(BM_ParseFrameText)->Unit(benchmark::kMicrosecond);

// Hostile text: 50 MB of frame text (samples, one after another) and a
// 10 MB line without commas.
QString hostileText(bool frames)
{
    if (!frames)
        return QString(10'000'000, u'F');
    QString text;
    const QString frame = FormatContents(frameByteList(), u"Image_4", kFrameBytes) + u'\n';
    while (text.size() < 50'000'000)
        text += frame;
    return text;
}

void BM_ParseHostileText(benchmark::State& state)
{
    const QString text = hostileText(state.range(0) == 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseFrameText(text));
    state.SetLabel(state.range(0) == 1 ? "50 MB frame text" : "10 MB line without commas");
}
BENCHMARK(BM_ParseHostileText)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_FormatHostileText(benchmark::State& state)
{
    const QString text = hostileText(state.range(0) == 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatContents(text, u"Image_4", CountTokens(text)));
    state.SetLabel(state.range(0) == 1 ? "50 MB frame text" : "10 MB line without commas");
}
BENCHMARK(BM_FormatHostileText)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// From an already-decoded picture: scaling, placing, thresholding, packing
// and both byte lists.
void BM_ConvertPicture(benchmark::State& state)
{
    const QImage picture = noise(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertPicture(picture, ConversionSettings{}));
}
BENCHMARK(BM_ConvertPicture)->Args({360, 240})->Args({1920, 1080})->Args({6000, 4000})->Unit(benchmark::kMillisecond);

} // namespace
