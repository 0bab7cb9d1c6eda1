#include "conversion.h"
#include "dither/dither.h"
#include "read/resample.h"
#include "text/text.h"

#include <algorithm>
#include <random>

#include <benchmark/benchmark.h>

using namespace monoslate;

namespace {

Picture noise(int width, int height)
{
    std::mt19937 random(42);
    Picture picture(Size{width, height});
    for (int y = 0; y < height; ++y) {
        std::uint32_t* line = picture.row(y);
        for (int x = 0; x < width; ++x)
            line[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    return picture;
}

std::string frameByteList()
{
    MonoFrame frame;
    for (int i = 0; i < kFrameBytes; ++i)
        frame.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 31);
    return ByteList(frame.bytes);
}

void BM_FormatContents(benchmark::State& state)
{
    const std::string list = frameByteList();
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatContents(list, "Image_4", kFrameBytes));
}
BENCHMARK(BM_FormatContents)->Unit(benchmark::kMicrosecond);

void BM_ParseFrameText(benchmark::State& state)
{
    const std::string declaration = FormatContents(frameByteList(), "Image_4", kFrameBytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseCodeText(declaration));
}
BENCHMARK(BM_ParseFrameText)->Unit(benchmark::kMicrosecond);

// Hostile text: 50 MB of frame text (declarations, one after another) and a
// 10 MB line without commas.
std::string hostileText(bool frames)
{
    if (!frames)
        return std::string(10'000'000, 'F');
    std::string text;
    const std::string frame = FormatContents(frameByteList(), "Image_4", kFrameBytes) + '\n';
    while (text.size() < 50'000'000)
        text += frame;
    return text;
}

void BM_ParseHostileText(benchmark::State& state)
{
    const std::string text = hostileText(state.range(0) == 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseFrameText(text));
    state.SetLabel(state.range(0) == 1 ? "50 MB frame text" : "10 MB line without commas");
}
BENCHMARK(BM_ParseHostileText)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_FormatHostileText(benchmark::State& state)
{
    const std::string text = hostileText(state.range(0) == 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatContents(text, "Image_4", CountTokens(text)));
    state.SetLabel(state.range(0) == 1 ? "50 MB frame text" : "10 MB line without commas");
}
BENCHMARK(BM_FormatHostileText)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A conversion's byte lists and log, as the window and the CLI write them.
std::size_t withText(const ConversionResult& result)
{
    std::size_t length = ByteList(result.frame.bytes).size() + ConversionLog(result).size();
    if (result.partial)
        length += ByteList(result.partial->bytes).size();
    return length;
}

// From an already-decoded picture: scaling, placing, thresholding, packing
// and both byte lists.
void BM_ConvertPicture(benchmark::State& state)
{
    const SourcePicture picture(noise(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    for (auto _ : state)
        benchmark::DoNotOptimize(withText(ConvertPicture(picture, ConversionSettings{})));
}
BENCHMARK(BM_ConvertPicture)->Args({360, 240})->Args({1920, 1080})->Args({6000, 4000})->Unit(benchmark::kMillisecond);

// Levels of a soft 360 × 240 picture: a diagonal ramp under noise.
std::vector<std::uint16_t> frameLevels()
{
    std::mt19937 random(7);
    std::vector<std::uint16_t> levels(static_cast<std::size_t>(kFrameWidth * kFrameHeight));
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const int v = (x + y) * kLevelWhite / (kFrameWidth + kFrameHeight) + static_cast<int>(random() % 401) - 200;
            levels[static_cast<std::size_t>(y * kFrameWidth + x)]
                = static_cast<std::uint16_t>(std::clamp(v, 0, kLevelWhite));
        }
    }
    return levels;
}

void modeLabel(benchmark::State& state)
{
    state.SetLabel(std::string(NameOf(kValues<Dither>[static_cast<std::size_t>(state.range(0))])));
}

// One mode on a whole frame of levels.
void BM_Dither(benchmark::State& state)
{
    const Dither mode = kValues<Dither>[static_cast<std::size_t>(state.range(0))];
    const std::vector<std::uint16_t> levels = frameLevels();
    std::vector<std::uint8_t> white(levels.size());
    for (auto _ : state) {
        DitherLevels(mode, true, levels, kFrameWidth, kFrameHeight, 0, 0, white);
        benchmark::DoNotOptimize(white.data());
    }
    modeLabel(state);
}
BENCHMARK(BM_Dither)->DenseRange(1, static_cast<int>(kValues<Dither>.size()) - 1)->Unit(benchmark::kMicrosecond);

// A threshold step with the placement cached, as the window converts while
// the slider moves: tone, threshold or dithering, packing and both byte lists.
void BM_ThresholdStep(benchmark::State& state)
{
    const SourcePicture picture(noise(720, 480));
    ConversionSettings settings;
    settings.dither = kValues<Dither>[static_cast<std::size_t>(state.range(0))];
    PlacementCache cache;
    for (auto _ : state) {
        settings.threshold = settings.threshold == 96 ? 97 : 96;
        benchmark::DoNotOptimize(withText(ConvertPicture(picture, settings, &cache)));
    }
    modeLabel(state);
}
BENCHMARK(BM_ThresholdStep)->DenseRange(0, static_cast<int>(kValues<Dither>.size()) - 1)->Unit(benchmark::kMicrosecond);

// The resampler alone: a 4000 × 3000 picture to the largest placement, as
// the PNG decoder reduces it, and a 2:1 reduction to the frame.
void BM_Resample(benchmark::State& state)
{
    const Picture picture = noise(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Size target{static_cast<int>(state.range(2)), static_cast<int>(state.range(3))};
    for (auto _ : state)
        benchmark::DoNotOptimize(Resample(picture, target));
}
BENCHMARK(BM_Resample)
    ->Args({4000, 3000, 640, 480})
    ->Args({720, 480, 360, 240})
    ->Args({360, 240, 720, 480})
    ->Unit(benchmark::kMillisecond);

} // namespace
