#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace monoslate::cli {

struct OutputFile {
    QString path;
    QByteArray bytes;
};

// Writes the files together: each regular (or new) file is written in full
// to a temporary file beside it first, and only when all are ready are they
// renamed into place, so an error leaves no file half-written and none
// written at all. Devices and pipes (/dev/stdout, a FIFO) are written
// directly, last. Returns "path: cause" for the first failure, or an empty
// text.
QString WriteOutputFiles(const QList<OutputFile>& files);

// Writes to standard output; the cause on failure (a full disk, a closed pipe).
QString WriteStandardOutput(const QByteArray& bytes);

} // namespace monoslate::cli
