// The window on Qt's offscreen platform: a real Window1, a real drop, real
// slider values.
#include "canvas/canvas.h"
#include "code/code_area.h"
#include "file_type_group.h"
#include "library/library.h"
#include "library/samples/sample_frames.h"
#include "main_menu_bar.h"
#include "photo.h"
#include "qt_bridge.h"
#include "read/resample.h"
#include "text/text.h"
#include "values/panel_presets.h"
#include "window1.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <unistd.h>

using namespace monoslate;

namespace {

QString writePhoto(const QTemporaryDir& dir, QSize size)
{
    const QString path = dir.filePath(QStringLiteral("photo_%1x%2.jpg").arg(size.width()).arg(size.height()));
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    return writer.write(MakePhoto(size)) ? path : QString();
}

QString sampleTextWithComma()
{
    return SampleFrameText(1) + QStringLiteral(",\n");
}

struct FrameForm;

struct OpenWindow {
    std::unique_ptr<Window1> window;
    QSize otherPanel; // what "Other size…" answers
    OpenWindow()
    {
        WindowSeams seams = WindowSeams::Standard();
        seams.showMessage = [](QWidget*, const QString&) {};
        seams.askForPanelSize = [this](QWidget*, QSize) { return std::optional<QSize>(otherPanel); };
        MainMenuBar* menuBar = MainMenuBar::shared();
        window = std::make_unique<Window1>(menuBar, menuBar->items(), FileTypeGroup1::AcceptedType(), std::move(seams));
        window->show();
    }
    // The panel of that size, a listed one or one of the user's.
    void usePanel(QSize size)
    {
        QComboBox* panels = window->panelSelector();
        const int listed = panels->findData(size);
        otherPanel = size;
        panels->setCurrentIndex(listed >= 0 ? listed : panels->count() - 1);
    }
    bool dropPhoto(benchmark::State& state, Dither dither, QSize panel, FrameForm form);
    void dropFile(const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QWidget* canvas = window->Canvas1();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &drop);
        // The file is read beside the window's thread; until it converts.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!window->session().isReading())
                loop.quit();
        });
        poll.start(1);
        loop.exec();
    }
};

const QString& photo24()
{
    static QTemporaryDir dir;
    static const QString path = writePhoto(dir, QSize(6000, 4000));
    return path;
}

// A frame's depth, planes and colours, as the Depth and Colours popups set
// them.
struct FrameForm {
    int depth = 1;
    int planes = 1;
    Colours colours = Colours::BlackWhite;
};

// The window set to a panel, a form and a dithering mode, with a 6000 × 4000
// JPEG dropped on it; false (the benchmark skipped) when it did not arrive.
bool OpenWindow::dropPhoto(benchmark::State& state, Dither dither, QSize panel, FrameForm form)
{
    usePanel(panel);
    window->depthSelector()->setCurrentIndex(window->depthSelector()->findData(QPoint(form.depth, form.planes)));
    window->coloursSelector()->setCurrentIndex(window->coloursSelector()->findData(int(form.colours)));
    window->ditherSelector()->setCurrentIndex(window->ditherSelector()->findData(int(dither)));
    dropFile(photo24());
    if (!window->session().picture())
        state.SkipWithError("the photo was not dropped");
    return bool(window->session().picture());
}

// Moves a slider of the window between two values after a 6000 × 4000 JPEG
// was dropped: each step is one conversion, log, preview and code text (a
// drag's steps).
void stepSlider(benchmark::State& state, QSlider* (Window1::*slider)() const, int a, int b,
    Dither dither = Dither::None, QSize panel = QSize(360, 240), FrameForm form = {})
{
    OpenWindow w;
    if (!w.dropPhoto(state, dither, panel, form))
        return;
    QSlider* s = (w.window.get()->*slider)();
    int value = a;
    for (auto _ : state) {
        value = value == a ? b : a;
        s->setValue(value);
        QCoreApplication::processEvents(); // the canvas and the code area repaint
    }
}

// A threshold step of the window and the same conversion alone, as the
// core makes it (frame, preview, log and code text from the same picture
// and settings), one after the other at each iteration, in turns first, so
// that the machine's drift and the caches touch both alike. The time is the window's step (with
// `rest`, a drag's step and what follows when the slider is let go); the
// counters are the conversion alone and what the window adds.
void stepBeside(benchmark::State& state, Dither dither, QSize panel, FrameForm form, bool rest)
{
    OpenWindow w;
    if (!w.dropPhoto(state, dither, panel, form))
        return;
    const PictureConversion made = *w.window->library().images().conversion(w.window->session().entry());
    ConversionSettings settings = made.settings;
    PlacementCache cache;
    QSlider* slider = w.window->SliderBW();
    using Clock = std::chrono::steady_clock;
    double stepSeconds = 0, conversionSeconds = 0;
    auto seconds = [](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };
    auto windowStep = [&](int value) {
        const Clock::time_point start = Clock::now();
        if (rest)
            slider->setSliderDown(true); // a drag's step
        slider->setValue(value);
        QCoreApplication::processEvents(); // the canvas and the code area repaint
        if (rest) {
            // The slider let go, and whatever the window does once it rests.
            slider->setSliderDown(false);
            QCoreApplication::processEvents();
        }
        return seconds(start);
    };
    // What the conversion makes is kept until the next one replaces it, as
    // the window keeps its frame and text.
    ConversionResult result;
    std::string frameList, text;
    std::vector<std::string> log;
    auto alone = [&](int value) {
        const Clock::time_point start = Clock::now();
        settings.threshold = value;
        result = ConvertPicture(made.picture, settings, &cache);
        frameList = ByteList(result.frame.bytes);
        text = PictureText(result, frameList, "Image_1", TargetText{});
        log = ConversionLog(result);
        benchmark::DoNotOptimize(text);
        return seconds(start);
    };
    int value = 96;
    bool aloneFirst = false;
    for (auto _ : state) {
        value = value == 96 ? 97 : 96;
        // Each first every other time: whichever runs second finds the
        // caches the first left.
        aloneFirst = !aloneFirst;
        const double conversion = aloneFirst ? alone(value) : 0;
        const double step = windowStep(value);
        conversionSeconds += aloneFirst ? conversion : alone(value);
        state.SetIterationTime(step);
        stepSeconds += step;
    }
    state.counters["conversion_ms"] = benchmark::Counter(conversionSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["added_ms"]
        = benchmark::Counter((stepSeconds - conversionSeconds) * 1e3, benchmark::Counter::kAvgIterations);
}

// The least of the repetitions beside their median: this machine's speed
// drifts, and a repetition is only ever slowed by it.
void withLeast(benchmark::internal::Benchmark* b)
{
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void BM_SliderStep(benchmark::State& state)
{
    stepSlider(state, &Window1::SliderBW, 96, 97);
}
BENCHMARK(BM_SliderStep)->Apply(withLeast)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same steps with the picture dithered.
void BM_SliderStepDithered(benchmark::State& state)
{
    const Dither mode = kValues<Dither>[static_cast<std::size_t>(state.range(0))];
    stepSlider(state, &Window1::SliderBW, 96, 97, mode);
    state.SetLabel(std::string(NameOf(mode)));
}
BENCHMARK(BM_SliderStepDithered)
    ->Arg(1)
    ->Arg(3)
    ->Arg(7)
    ->Arg(11)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same steps on every panel preset and the 12.48″ panel, the largest;
// in one bit, four greys (packed, or in planes) and black, white and red,
// without dithering and with Floyd-Steinberg; each beside its conversion
// alone.
const bool kStepsRegistered = [] {
    struct Form {
        const char* name;
        FrameForm form;
        Dither dither;
    };
    const Form oneBit{"one bit, none", {}, Dither::None};
    const std::vector<Form> forms{oneBit, {"one bit, floyd-steinberg", {}, Dither::FloydSteinberg},
        {"four greys, none", {2, 1}, Dither::None}, {"four greys, floyd-steinberg", {2, 1}, Dither::FloydSteinberg},
        {"four greys in planes, none", {2, 2}, Dither::None},
        {"four greys in planes, floyd-steinberg", {2, 2}, Dither::FloydSteinberg},
        {"red, none", {1, 2, Colours::BlackWhiteRed}, Dither::None},
        {"red, floyd-steinberg", {1, 2, Colours::BlackWhiteRed}, Dither::FloydSteinberg}};
    std::vector<QSize> panels;
    for (const PanelPreset& preset : kPanelPresets)
        panels.emplace_back(preset.size.width, preset.size.height);
    const QSize largest(1304, 984);
    panels.push_back(largest);
    auto add = [](const std::string& what, QSize panel, const Form& form) {
        const std::string label
            = QStringLiteral("%1x%2/").arg(panel.width()).arg(panel.height()).toStdString() + form.name;
        for (const bool rest : {false, true}) {
            benchmark::RegisterBenchmark(
                (std::string(rest ? "BM_SliderStepAndRest" : "BM_SliderStep") + what + "/" + label).c_str(),
                [panel, form, rest](
                    benchmark::State& state) { stepBeside(state, form.dither, panel, form.form, rest); })
                ->UseManualTime()
                ->Apply(withLeast)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    };
    for (const QSize& panel : panels)
        add("Panel", panel, oneBit);
    for (const QSize& panel : {QSize(360, 240), QSize(800, 480), largest}) {
        for (const Form& form : forms)
            add("Form", panel, form);
    }
    return true;
}();

// monoslate-cli convert of the same 24 MP JPEG, process start to exit.
void BM_CliConvert(benchmark::State& state)
{
    const QString photo = photo24();
    for (auto _ : state) {
        QProcess cli;
        cli.setStandardOutputFile(QProcess::nullDevice());
        cli.start(QStringLiteral(MONOSLATE_CLI), {QStringLiteral("convert"), photo});
        if (!cli.waitForFinished(60000) || cli.exitCode() != 0) {
            state.SkipWithError("monoslate-cli failed");
            return;
        }
    }
}
BENCHMARK(BM_CliConvert)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A 24 MP JPEG dropped on the canvas, until the preview and the code text
// are ready (each drop adds an image).
void BM_FileDrop(benchmark::State& state)
{
    OpenWindow w;
    for (auto _ : state) {
        w.dropFile(photo24());
        QCoreApplication::processEvents(); // the canvas and the code area repaint
    }
    if (!w.window->session().picture())
        state.SkipWithError("the photo was not dropped");
}
BENCHMARK(BM_FileDrop)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ZoomStep(benchmark::State& state)
{
    stepSlider(state, &Window1::SliderZoom, 100, 110);
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

// What the window keeps of a 48 MP photo, and the process's resident memory
// after twenty 24 MP drops (reported as counters, in MiB).
void BM_Memory(benchmark::State& state)
{
    static QTemporaryDir dir;
    static const QString photo48 = writePhoto(dir, QSize(8000, 6000));
    for (auto _ : state) {
        OpenWindow w;
        w.dropFile(photo48);
        if (!w.window->session().picture()) {
            state.SkipWithError("the photo was not dropped");
            return;
        }
        const monoslate::Picture& kept = *w.window->session().picture()->pixels;
        state.counters["LastPicture48MP_MiB"] = double(kept.width()) * kept.height() * 4 / (1 << 20);
        for (int i = 0; i < 20; ++i)
            w.dropFile(photo24());
        QApplication::processEvents();
        state.counters["RSS_after_20_drops_MiB"] = double(residentBytes()) / (1 << 20);
    }
}
BENCHMARK(BM_Memory)->Unit(benchmark::kMillisecond)->Iterations(1);

qint64 peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// What fifty open 12 MP photos cost: each converted image keeps its picture,
// reduced to what the largest placement needs, to be tuned again.
void BM_FiftyPhotos(benchmark::State& state)
{
    static QTemporaryDir dir;
    static const QString photo = writePhoto(dir, QSize(4000, 3000));
    for (auto _ : state) {
        OpenWindow w;
        QApplication::processEvents();
        const qint64 before = residentBytes();
        for (int i = 0; i < 50; ++i)
            w.dropFile(photo);
        QApplication::processEvents();
        state.counters["images"] = double(w.window->library().images().size() - 3);
        state.counters["RSS_growth_MiB"] = double(residentBytes() - before) / (1 << 20);
    }
}
BENCHMARK(BM_FiftyPhotos)->Unit(benchmark::kMillisecond)->Iterations(1);

// 31 pastes of 5 MB over the whole code area: the peak resident memory, which
// the capped undo history bounds.
void BM_RepeatedLargePastes(benchmark::State& state)
{
    for (auto _ : state) {
        OpenWindow w;
        QApplication::processEvents();
        const qint64 before = residentBytes();
        for (int paste = 0; paste < 31; ++paste) {
            QString junk;
            junk.reserve(5'000'000);
            const QString line = QStringLiteral("%1 junk 0x4G, ").arg(paste).repeated(6) + u'\n';
            while (junk.size() < 5'000'000)
                junk += line;
            QApplication::clipboard()->setText(junk);
            w.window->taData()->selectAll();
            w.window->taData()->paste();
            QApplication::processEvents();
        }
        state.counters["RSS_before_MiB"] = double(before) / (1 << 20);
        state.counters["RSS_after_MiB"] = double(residentBytes()) / (1 << 20);
        state.counters["RSS_peak_MiB"] = double(peakResidentBytes()) / (1 << 20);
        state.counters["undo_steps"] = w.window->taData()->undoSteps();
    }
}
BENCHMARK(BM_RepeatedLargePastes)->Unit(benchmark::kMillisecond)->Iterations(1);

// Keys typed into the code area after 20 MB of frame text was pasted over
// it: the longest time from a key to the window taking the next (the
// preview of what was typed may follow later).
void BM_KeysAfterALargePaste(benchmark::State& state)
{
    QString text;
    const QString frame = sampleTextWithComma();
    while (text.size() < 20'000'000)
        text += frame;
    OpenWindow w;
    CodeArea* code = w.window->taData();
    QApplication::clipboard()->setText(text);
    QApplication::processEvents();
    code->setFocus();
    code->selectAll();
    code->paste();
    QApplication::processEvents();
    code->moveCursor(CodeView::To::End);
    using Clock = std::chrono::steady_clock;
    double longest = 0;
    int key = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        QKeyEvent press(QEvent::KeyPress, key % 2 ? Qt::Key_Backspace : Qt::Key_A, Qt::NoModifier,
            key % 2 ? QString() : QStringLiteral("a"));
        QApplication::sendEvent(code, &press);
        QCoreApplication::processEvents(); // what the key left for the event loop
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        longest = std::max(longest, seconds);
        ++key;
    }
    state.counters["longest_ms"] = longest * 1e3;
    // Then the pause, and the text read into a frame: what a key that came
    // right then would wait for.
    QThread::msleep(300);
    const Clock::time_point start = Clock::now();
    QCoreApplication::processEvents();
    state.counters["read_after_a_pause_ms"] = std::chrono::duration<double>(Clock::now() - start).count() * 1e3;
}
BENCHMARK(BM_KeysAfterALargePaste)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Pasting hostile text into the code area, until the window has shown the
// count message and rewritten the text, then painted it.
void BM_PasteHostileText(benchmark::State& state)
{
    QString text;
    if (state.range(0) == 1) {
        const QString frame = sampleTextWithComma();
        while (text.size() < 50'000'000)
            text += frame;
    } else {
        text = QString(10'000'000, u'F');
    }
    for (auto _ : state) {
        state.PauseTiming();
        OpenWindow w;
        QApplication::clipboard()->setText(text);
        QApplication::processEvents();
        state.ResumeTiming();
        w.window->taData()->paste();
        w.window->taData()->repaint();
        state.PauseTiming();
        w.window.reset();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) == 1 ? "50 MB frame text" : "10 MB line without commas");
}
BENCHMARK(BM_PasteHostileText)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

namespace {

// The scaling of a zoom step alone: the reduced photo the window keeps
// (640 × 427) to its placement at 70 % and at 200 %, by Monoslate's
// resampler and, for reference, by Qt's smooth scaling, which it replaced.
void BM_ZoomScaling(benchmark::State& state)
{
    const QSize target(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const QImage photo = MakePhoto(QSize(640, 427)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const monoslate::Picture picture = monoslate::ToPicture(photo);
    const bool qt = state.range(2) == 1;
    for (auto _ : state) {
        if (qt)
            benchmark::DoNotOptimize(photo.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        else
            benchmark::DoNotOptimize(monoslate::Resample(picture, {target.width(), target.height()}));
    }
    state.SetLabel(qt ? "Qt's smooth scaling" : "Monoslate's resampler");
}
BENCHMARK(BM_ZoomScaling)
    ->Args({448, 299, 0})
    ->Args({448, 299, 1})
    ->Args({720, 479, 0})
    ->Args({720, 479, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
