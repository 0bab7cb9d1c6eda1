// Batches of pictures through monoslate-cli: what a long batch costs in
// memory beside a batch of one.
#include "photo.h"

#include <QImageWriter>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// `count` photos of `side` × `side` as JPEG files, made once.
const QStringList& photos(int count, int side)
{
    static QTemporaryDir dir;
    static QStringList made;
    while (made.size() < count) {
        const QString path = dir.filePath(QStringLiteral("photo_%1.jpg").arg(made.size()));
        QImageWriter writer(path, "jpeg");
        writer.setQuality(90);
        if (!writer.write(MakePhoto(QSize(side, side))))
            return made;
        made << path;
    }
    return made;
}

// The peak resident memory of one run of monoslate-cli, in MiB; negative
// when it did not run to success.
double peakMiB(const std::vector<std::string>& args)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(MONOSLATE_CLI)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(MONOSLATE_CLI, argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// 16 pictures of 4096 × 4096 converted for a 4096 × 4096 panel, each frame
// 11 MB of text, beside one: the batch's peak memory over the one's. Its
// memory is bounded by the pictures read at once, not by its length.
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
        std::vector<std::string> args{"convert", "--size", "4096x4096", "-o", out.filePath("frames.c").toStdString()};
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

} // namespace
