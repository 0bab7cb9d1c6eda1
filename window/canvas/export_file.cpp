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

QString ExportFileName(const QString& image)
{
    QString name = image.isEmpty() ? QStringLiteral("Frame") : image;
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'_' && c != u'-')
            c = u'_';
    return name + QStringLiteral(".png");
}

Result<QString> ExportPicture(const std::string& png, const QString& folder, const QString& name)
{
    // Qt names a missing temporary folder with an empty path, which would
    // mean the current folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return Failure{"there is no temporary folder"};
    const QDir dir(folder);
    QTemporaryFile file(dir.filePath(QStringLiteral(".monoslate-export-XXXXXX")));
    if (!file.open() || file.write(png.data(), qint64(png.size())) != qint64(png.size()) || !file.flush())
        return Failure{"cannot be written: " + file.errorString().toStdString()};
#ifdef Q_OS_UNIX
    // A temporary file is private to its owner; the export is an ordinary
    // file, readable as the user's umask allows.
    if (::fchmod(file.handle(), static_cast<mode_t>(NewFileMode())) != 0)
        return Failure{"cannot be made readable"};
#endif
    const QString target = dir.filePath(name);
#ifdef Q_OS_UNIX
    // What holds the name already is replaced only when it is the user's own
    // file or link: never another user's file, a folder, a FIFO or a device.
    struct stat held {};
    if (::lstat(QFile::encodeName(target).constData(), &held) == 0
        && (!(S_ISREG(held.st_mode) || S_ISLNK(held.st_mode)) || held.st_uid != ::geteuid()))
        return Failure{"its name is held by something not the user's own file"};
#endif
    // rename(2) replaces whatever holds the name, a symbolic link included,
    // without following it. Qt's own rename refuses an existing target.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return Failure{"cannot be named " + name.toStdString()};
    file.setAutoRemove(false);
    return target;
}

} // namespace monoslate
