#include "output_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <vector>

namespace monoslate::cli {

namespace {

QString writeDirectly(QFile& file, const QByteArray& bytes)
{
    if (file.write(bytes) != bytes.size() || !file.flush())
        return file.errorString();
    return {};
}

QString failure(const QString& path, const QString& cause)
{
    return path + QStringLiteral(": ") + cause;
}

} // namespace

QString WriteOutputFiles(const QList<OutputFile>& files)
{
    std::vector<std::unique_ptr<QSaveFile>> prepared;
    QList<const OutputFile*> devices;
    auto cancelAll = [&] {
        for (auto& f : prepared)
            f->cancelWriting();
    };
    for (const OutputFile& out : files) {
        const QFileInfo info(out.path);
        if (info.isDir()) {
            cancelAll();
            return failure(out.path, QStringLiteral("is a folder"));
        }
        if (info.exists() && !info.isFile()) {
            devices << &out;
            continue;
        }
        auto file = std::make_unique<QSaveFile>(out.path);
        file->setDirectWriteFallback(false);
        if (!file->open(QIODevice::WriteOnly) || file->write(out.bytes) != out.bytes.size()) {
            const QString cause = file->errorString();
            file->cancelWriting();
            cancelAll();
            return failure(out.path, cause);
        }
        prepared.push_back(std::move(file));
    }
    for (auto& file : prepared) {
        if (!file->commit())
            return failure(file->fileName(), file->errorString());
    }
    for (const OutputFile* out : devices) {
        QFile device(out->path);
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return failure(out->path, device.errorString());
        if (const QString cause = writeDirectly(device, out->bytes); !cause.isEmpty())
            return failure(out->path, cause);
    }
    return {};
}

QString WriteStandardOutput(const QByteArray& bytes)
{
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return out.errorString();
    return writeDirectly(out, bytes);
}

} // namespace monoslate::cli
