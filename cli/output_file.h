#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace monoslate::cli {

// One output of a command. The path "-" is standard output.
struct OutputFile {
    QString path;
    QByteArray bytes;
};

// Writes the outputs together, so that an error leaves none of them half
// written and, as far as the system allows, none written at all: each
// regular (or new) file is written in full and synced to a temporary file
// beside it; then standard output, devices and pipes (/dev/stdout, a FIFO)
// are written directly; only when all that succeeded are the files renamed
// into place. Returns "path: cause" for the first failure, or an empty text.
QString WriteOutputFiles(const QList<OutputFile>& outputs);

} // namespace monoslate::cli
