#include "output_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

namespace monoslate::cli {

namespace {

QString failure(const QString& path, const QString& cause)
{
    return (path == u"-" ? QStringLiteral("standard output") : path) + QStringLiteral(": ") + cause;
}

// Written in place rather than replaced: standard output, and anything that
// is not a regular file, such as /dev/stdout, /dev/null or a FIFO, whatever
// a link under /dev or /proc leads to.
bool writtenInPlace(const QString& path)
{
    if (path == u"-" || path.startsWith(u"/dev/") || path.startsWith(u"/proc/"))
        return true;
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

QString writeInPlace(const OutputFile& out)
{
    QFile file;
    const bool opened = out.path == u"-" ? file.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered)
                                          : (file.setFileName(out.path), file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    if (!opened)
        return failure(out.path, file.errorString());
    if (file.write(out.bytes) != out.bytes.size() || !file.flush())
        return failure(out.path, file.errorString());
    return {};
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
