// Prints, for every hostile picture, what monoslate-cli convert makes of it,
// with its wall time and peak resident memory: hostile-table [runs]
// (needs GNU time, Debian package time).
#include "hostile_pictures.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program; run() hands it to posix_spawn so that the child
// inherits the environment.
extern char** environ;

namespace {

// The defaults stand for a run that never started. `status` is an exit code, or a negated signal
// number.
struct Outcome {
    int status = -1;
    double milliseconds = 0;
    long peakKiB = 0;
    QByteArray lastError;
};

// A child's recorded peak memory starts from its parent's resident size, so
// the CLI runs under GNU time, a parent far smaller than this program, which
// writes the CLI's own peak to `peakFile`.
Outcome run(const QString& picture, const QString& errorFile, const QString& peakFile)
{
    const QByteArray time = "/usr/bin/time";
    const QByteArray cli = MONOSLATE_CLI;
    const QByteArray path = picture.toLocal8Bit();
    const QByteArray err = errorFile.toLocal8Bit();
    const QByteArray peak = peakFile.toLocal8Bit();
    // -q keeps time's note about a non-zero exit out of the peak file, which then holds just the
    // %M number in KiB.
    char* argv[] = {const_cast<char*>(time.constData()), const_cast<char*>("-q"), const_cast<char*>("-f"),
        const_cast<char*>("%M"), const_cast<char*>("-o"), const_cast<char*>(peak.constData()),
        const_cast<char*>(cli.constData()), const_cast<char*>("convert"), const_cast<char*>(path.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // O_TRUNC empties the file for each run, so `lastError` cannot come from an earlier one.
    posix_spawn_file_actions_addopen(&actions, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = -1;
    Outcome o;
    // Status stays -1 here, which main() counts as a failure.
    if (posix_spawn(&pid, time.constData(), &actions, nullptr, argv, environ) != 0)
        return o;
    int status = 0;
    // Both files are complete only once the child has ended, so they are read after this wait.
    waitpid(pid, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &end);
    posix_spawn_file_actions_destroy(&actions);
    // Exit code 2 gives 2; death by signal 9 gives -9.
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    // The nanosecond part may be negative: from 1.9 s to 2.1 s is 1000 - 800 = 200 ms.
    o.milliseconds
        = static_cast<double>(end.tv_sec - start.tv_sec) * 1e3 + static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e6;
    if (FILE* p = std::fopen(peak.constData(), "r")) {
        if (std::fscanf(p, "%ld", &o.peakKiB) != 1)
            o.peakKiB = 0;
        std::fclose(p);
    }
    FILE* f = std::fopen(err.constData(), "r");
    // Each pass overwrites the last, so the final line read remains.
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
    // Checked up front, so that a missing tool gives one message instead of a failed row for every
    // picture.
    if (::access("/usr/bin/time", X_OK) != 0) {
        std::fprintf(stderr, "hostile-table: needs GNU time (Debian package time)\n");
        return 2;
    }
    QTemporaryDir dir;
    std::printf("| File | Outcome | Time (median of %d) | Peak memory |\n|---|---|---|---|\n", runs);
    int failures = 0;
    for (const hostile::Case& c : hostile::Cases()) {
        const QString path = hostile::Materialise(c, dir.path());
        std::vector<Outcome> outcomes;
        for (int i = 0; i < runs; ++i)
            outcomes.push_back(
                run(path, dir.filePath(QStringLiteral("stderr.txt")), dir.filePath(QStringLiteral("peak.txt"))));
        std::sort(outcomes.begin(), outcomes.end(),
            [](const Outcome& a, const Outcome& b) { return a.milliseconds < b.milliseconds; });
        // With 5 runs this is index 2; with 4 it is also 2, the slower of the middle pair. Status
        // and message come from this same run, while the peak below is the highest of all runs.
        const Outcome& o = outcomes[outcomes.size() / 2];
        long peak = 0;
        for (const Outcome& each : outcomes)
            peak = std::max(peak, each.peakKiB);
        QByteArray outcome;
        if (o.status == 0) {
            outcome = "converts";
        } else if (o.status == 2) {
            // Keeps what follows the file name and the two characters after it: a 5-character name
            // found at 20 starts the text at 27.
            outcome = "exit 2: " + o.lastError.mid(o.lastError.indexOf(c.name.toUtf8()) + c.name.size() + 2);
        } else {
            outcome = "FAILED (status " + QByteArray::number(o.status) + ")";
            ++failures;
        }
        std::printf("| %s | %s | %.0f ms | %.1f MiB |\n", qPrintable(c.name), outcome.constData(), o.milliseconds,
            static_cast<double>(peak) / 1024.0);
        // Must follow the last run, since it makes the picture readable again.
        if (c.kind == hostile::Case::Unreadable)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Exit code 2 counts as a proper refusal, so only other non-zero statuses make the program
    // fail.
    return failures == 0 ? 0 : 1;
}
