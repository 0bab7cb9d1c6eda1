// Batches of pictures through monoslate-cli: what a long batch costs in
// memory beside a batch of one, and how much faster every core converts one
// than a single core does.
#include "photo.h"

#include <QImageWriter>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// `count` photos of `size` (square of `side` when none) as JPEG files, made
// once for each size.
const QStringList& photos(int count, int side, QSize size = {})
{
    if (size.isEmpty())
        size = QSize(side, side);
    static QTemporaryDir dir;
    static std::map<std::pair<int, int>, QStringList> made;
    QStringList& these = made[{size.width(), size.height()}];
    while (these.size() < count) {
        const QString path
            = dir.filePath(QStringLiteral("photo_%1x%2_%3.jpg").arg(size.width()).arg(size.height()).arg(these.size()));
        QImageWriter writer(path, "jpeg");
        writer.setQuality(90);
        if (!writer.write(MakePhoto(size)))
            return these;
        these << path;
    }
    return these;
}

// One run of a program (monoslate-cli unless `program` names another, found
// on the path), its output thrown away: its peak resident memory in MiB and
// its wall time in seconds; none when it did not run to success.
struct Ran {
    double peakMiB = 0;
    double seconds = 0;
};
std::optional<Ran> runOnce(const std::vector<std::string>& args, const char* program = MONOSLATE_CLI)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execvp(program, argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return Ran{double(usage.ru_maxrss) / 1024.0, // kilobytes on Linux
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

double peakMiB(const std::vector<std::string>& args)
{
    const std::optional<Ran> ran = runOnce(args);
    return ran ? ran->peakMiB : -1;
}

// 16 pictures of 4096 × 4096 converted for a 4096 × 4096 panel, each frame
// 11 MB of text, one at a time, beside one: the batch's peak memory over the
// one's. Its memory is bounded by the pictures read at once, not by its
// length.
void BM_BatchPeakMemory(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QStringList& files = photos(count, 4096);
    if (files.size() < count) {
        state.SkipWithError("the photos could not be written");
        return;
    }
    QTemporaryDir out;
    auto run = [&](int pictures) {
        std::vector<std::string> args{
            "convert", "-j", "1", "--size", "4096x4096", "-o", out.filePath("frames.c").toStdString()};
        for (int i = 0; i < pictures; ++i)
            args.push_back(files[i].toStdString());
        return peakMiB(args);
    };
    double one = 0, batch = 0;
    for (auto _ : state) {
        one = run(1);
        batch = run(count);
    }
    if (one <= 0 || batch <= 0) {
        state.SkipWithError("monoslate-cli failed");
        return;
    }
    state.counters["peak_one_MiB"] = one;
    state.counters["peak_batch_MiB"] = batch;
    state.counters["batch_over_one"] = batch / one;
}
BENCHMARK(BM_BatchPeakMemory)->Arg(16)->Unit(benchmark::kSecond)->Iterations(1);

// 16 photos of 12 megapixels converted for the default panel on one core
// and on every core, side by side with ImageMagick (one convert a photo,
// the same reduction and a threshold) and vipsthumbnail (one call for all)
// on the same files: the time is every core's, the counters each run's
// seconds and every core's speed over one's.
void BM_BatchOnEveryCore(benchmark::State& state)
{
    const QStringList& files = photos(16, 0, QSize(4000, 3000));
    if (files.size() < 16) {
        state.SkipWithError("the photos could not be written");
        return;
    }
    QTemporaryDir out;
    auto monoslate = [&](const std::string& jobs) {
        std::vector<std::string> args{"convert", "-j", jobs, "-o", out.filePath("frames.c").toStdString()};
        for (const QString& file : files)
            args.push_back(file.toStdString());
        return runOnce(args);
    };
    const std::string cores = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
    double one = 0, every = 0, magick = 0, vips = 0;
    for (auto _ : state) {
        const std::optional<Ran> a = monoslate("1"), b = monoslate(cores);
        if (!a || !b) {
            state.SkipWithError("monoslate-cli failed");
            return;
        }
        one = a->seconds;
        every = b->seconds;
        state.SetIterationTime(every);
        magick = 0;
        for (const QString& file : files) {
            const std::optional<Ran> m = runOnce({file.toStdString(), "-resize", "360x240", "-threshold", "38%",
                                                     out.filePath("magick.pbm").toStdString()},
                "convert");
            magick = m ? magick + m->seconds : -1;
            if (!m)
                break;
        }
        std::vector<std::string> thumbs{"-s", "360x240", "-o", out.filePath("%s.png").toStdString()};
        for (const QString& file : files)
            thumbs.push_back(file.toStdString());
        const std::optional<Ran> v = runOnce(thumbs, "vipsthumbnail");
        vips = v ? v->seconds : -1;
    }
    state.counters["one_core_s"] = one;
    state.counters["every_core_s"] = every;
    state.counters["speed_over_one_core"] = one / every;
    state.counters["imagemagick_s"] = magick;
    state.counters["vipsthumbnail_s"] = vips;
}
BENCHMARK(BM_BatchOnEveryCore)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
