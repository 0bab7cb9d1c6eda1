// Prints, for every hostile picture, what monoslate-cli convert makes of it,
// with its wall time and peak resident memory: hostile-table [runs]
#include "hostile_pictures.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Outcome {
    int status = -1;
    double milliseconds = 0;
    long peakKiB = 0;
    QByteArray lastError;
};

Outcome run(const QString& picture, const QString& errorFile)
{
    const QByteArray cli = MONOSLATE_CLI;
    const QByteArray path = picture.toLocal8Bit();
    const QByteArray err = errorFile.toLocal8Bit();
    char* argv[] = {const_cast<char*>(cli.constData()), const_cast<char*>("convert"), const_cast<char*>(path.constData()),
                    nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = -1;
    Outcome o;
    if (posix_spawn(&pid, cli.constData(), &actions, nullptr, argv, environ) != 0)
        return o;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &end);
    posix_spawn_file_actions_destroy(&actions);
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    o.milliseconds = (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
    o.peakKiB = usage.ru_maxrss;
    FILE* f = std::fopen(err.constData(), "r");
    char line[512];
    while (f && std::fgets(line, sizeof line, f))
        o.lastError = QByteArray(line).trimmed();
    if (f)
        std::fclose(f);
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    QTemporaryDir dir;
    std::printf("| File | Outcome | Time (median of %d) | Peak memory |\n|---|---|---|---|\n", runs);
    int failures = 0;
    for (const hostile::Case& c : hostile::Cases()) {
        const QString path = hostile::Materialise(c, dir.path());
        std::vector<Outcome> outcomes;
        for (int i = 0; i < runs; ++i)
            outcomes.push_back(run(path, dir.filePath(QStringLiteral("stderr.txt"))));
        std::sort(outcomes.begin(), outcomes.end(), [](const Outcome& a, const Outcome& b) { return a.milliseconds < b.milliseconds; });
        const Outcome& o = outcomes[outcomes.size() / 2];
        long peak = 0;
        for (const Outcome& each : outcomes)
            peak = std::max(peak, each.peakKiB);
        QByteArray outcome;
        if (o.status == 0) {
            outcome = "converts";
        } else if (o.status == 2) {
            outcome = "exit 2: " + o.lastError.mid(o.lastError.indexOf(c.name.toUtf8()) + c.name.size() + 2);
        } else {
            outcome = "FAILED (status " + QByteArray::number(o.status) + ")";
            ++failures;
        }
        std::printf("| %s | %s | %.0f ms | %.1f MiB |\n", qPrintable(c.name), outcome.constData(), o.milliseconds, peak / 1024.0);
        if (c.kind == hostile::Case::Unreadable)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    return failures == 0 ? 0 : 1;
}
