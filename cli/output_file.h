#pragma once

#include <QByteArray>
#include <QString>

namespace monoslate::cli {

// Writes `bytes` to `path`. A regular file (or a new one) is written to a
// temporary file beside it and renamed into place, so an error never leaves
// a half-written file behind. Devices and pipes (/dev/stdout, a FIFO) are
// written directly. Returns an empty text on success, otherwise the cause.
QString WriteOutputFile(const QString& path, const QByteArray& bytes);

// Writes to standard output; the cause on failure (a full disk, a closed pipe).
QString WriteStandardOutput(const QByteArray& bytes);

} // namespace monoslate::cli
