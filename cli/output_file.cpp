#include "output_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace monoslate::cli {

namespace {

QString failure(const QString& path, const QString& cause)
{
    return (path == u"-" ? QStringLiteral("standard output") : path) + QStringLiteral(": ") + cause;
}

// The descriptor a path names when it is another name of one of this
// process's open files: "-", /dev/stdout, /dev/stderr, /dev/fd/N or
// /proc/self/fd/N. Such a path is written through the descriptor, as "-" is,
// so that the shell's redirection (">>" appends) holds; reopening it would
// truncate the file behind it.
std::optional<int> descriptorOf(const QString& path)
{
    if (path == u"-" || path == u"/dev/stdout")
        return STDOUT_FILENO;
    if (path == u"/dev/stderr")
        return STDERR_FILENO;
    for (const QStringView prefix : {u"/dev/fd/", u"/proc/self/fd/"}) {
        bool ok = false;
        const int fd = path.startsWith(prefix) ? path.sliced(prefix.size()).toInt(&ok) : -1;
        if (ok && fd >= 0)
            return fd;
    }
    return std::nullopt;
}

// Written in place rather than replaced: the process's own descriptors, and
// anything that is not a regular file, such as /dev/null, a terminal or a
// FIFO. A regular file is replaced whole, wherever it lives.
bool writtenInPlace(const QString& path)
{
    if (descriptorOf(path))
        return true;
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

QString writeAll(int fd, const QByteArray& bytes, const QString& path)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return failure(path, QString::fromLocal8Bit(std::strerror(n < 0 ? errno : EIO)));
        done += n;
    }
    return {};
}

QString writeInPlace(const OutputFile& out)
{
    if (const std::optional<int> fd = descriptorOf(out.path))
        return writeAll(*fd, out.bytes, out.path);
    // A device or a FIFO: opened for appending and never truncated, created
    // never (it exists), without becoming the controlling terminal.
    const int fd = ::open(QFile::encodeName(out.path).constData(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failure(out.path, QString::fromLocal8Bit(std::strerror(errno)));
    QString error = writeAll(fd, out.bytes, out.path);
    if (::close(fd) != 0 && error.isEmpty())
        error = failure(out.path, QString::fromLocal8Bit(std::strerror(errno)));
    return error;
}

} // namespace

QString WriteOutputFiles(const QList<OutputFile>& outputs)
{
    std::vector<std::unique_ptr<QSaveFile>> prepared;
    auto cancelAll = [&] {
        for (auto& f : prepared)
            f->cancelWriting();
    };
    QList<const OutputFile*> inPlace;
    for (const OutputFile& out : outputs) {
        if (writtenInPlace(out.path)) {
            inPlace << &out;
            continue;
        }
        if (QFileInfo(out.path).isDir()) {
            cancelAll();
            return failure(out.path, QStringLiteral("is a folder"));
        }
        auto file = std::make_unique<QSaveFile>(out.path);
        file->setDirectWriteFallback(false);
        // Synced here, so that committing below is little more than a rename.
        if (!file->open(QIODevice::WriteOnly) || file->write(out.bytes) != out.bytes.size() || !file->flush()
            || ::fsync(file->handle()) != 0) {
            const QString cause = file->errorString();
            file->cancelWriting();
            cancelAll();
            return failure(out.path, cause);
        }
        prepared.push_back(std::move(file));
    }
    for (const OutputFile* out : inPlace) {
        if (const QString error = writeInPlace(*out); !error.isEmpty()) {
            cancelAll();
            return error;
        }
    }
    for (auto& file : prepared) {
        if (!file->commit())
            return failure(file->fileName(), file->errorString());
    }
    return {};
}

} // namespace monoslate::cli
