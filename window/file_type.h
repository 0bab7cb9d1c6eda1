#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace monoslate {

// One picture format among those a file type takes: its name, its
// extensions (semicolon-separated, each with its leading dot) and its MIME
// types (semicolon-separated).
struct PictureFormat {
    QString name;
    QString extensions;
    QString mimeTypes;
};

// A picture file type that Monoslate opens, as start-up declares it.
struct FileType {
    QString name;
    QString extensions; // semicolon-separated, each with its leading dot
    QString macType;
    QString macCreator;
    QString mimeType;
    bool imported = false; // a type the system opens, not a document type of its own
    QString conformsTo;
    QList<PictureFormat> formats; // the formats whose extensions it takes, for the Open dialog's filters

    QStringList extensionList() const { return extensions.split(u';', Qt::SkipEmptyParts); }
    // Whether a file name ends in one of the extensions, in any case.
    bool matches(const QString& fileName) const
    {
        const QStringList list = extensionList();
        return std::any_of(
            list.begin(), list.end(), [&](const QString& ext) { return fileName.endsWith(ext, Qt::CaseInsensitive); });
    }
};

} // namespace monoslate
