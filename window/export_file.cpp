#include "export_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cstdio>

namespace monoslate {

QString ExportFileName(const QDateTime& when)
{
    return QStringLiteral("File_") + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) + QStringLiteral(".png");
}

QString ExportPicture(const QImage& picture, const QString& folder, const QString& name)
{
    const QDir dir(folder);
    QTemporaryFile file(dir.filePath(QStringLiteral(".monoslate-export-XXXXXX")));
    if (!file.open())
        return {};
    if (!picture.save(&file, "PNG") || !file.flush())
        return {};
    const QString target = dir.filePath(name);
    // rename(2) replaces whatever holds the name, a symbolic link included,
    // without following it. Qt's own rename refuses an existing target.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return {};
    file.setAutoRemove(false);
    return target;
}

} // namespace monoslate
