#include "canvas/export_file.h"

#include "write/write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace monoslate {

QString ExportFileName(const QDateTime& when)
{
    return QStringLiteral("File_") + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) + QStringLiteral(".png");
}

QString ExportPicture(const std::string& png, const QString& folder, const QString& name)
{
    // Qt names a missing temporary folder with an empty path, which would
    // mean the current folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    const QDir dir(folder);
    QTemporaryFile file(dir.filePath(QStringLiteral(".monoslate-export-XXXXXX")));
    if (!file.open())
        return {};
    if (file.write(png.data(), qint64(png.size())) != qint64(png.size()) || !file.flush())
        return {};
#ifdef Q_OS_UNIX
    // A temporary file is private to its owner; the export is an ordinary
    // file, readable as the user's umask allows.
    if (::fchmod(file.handle(), static_cast<mode_t>(NewFileMode())) != 0)
        return {};
#endif
    const QString target = dir.filePath(name);
#ifdef Q_OS_UNIX
    // What holds the name already is replaced only when it is the user's own
    // file or link: never another user's file, a folder, a FIFO or a device.
    struct stat held {};
    if (::lstat(QFile::encodeName(target).constData(), &held) == 0
        && (!(S_ISREG(held.st_mode) || S_ISLNK(held.st_mode)) || held.st_uid != ::geteuid()))
        return {};
#endif
    // rename(2) replaces whatever holds the name, a symbolic link included,
    // without following it. Qt's own rename refuses an existing target.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return {};
    file.setAutoRemove(false);
    return target;
}

} // namespace monoslate
