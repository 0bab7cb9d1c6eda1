#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>

namespace monoslate {

// A picture file type that Monoslate opens, as start-up declares it.
struct FileType {
    QString name;
    QString extensions; // semicolon-separated, each with its leading dot
    QString macType;
    QString macCreator;
    QString mimeType;
    bool imported = false; // a type the system opens, not a document type of its own
    QString conformsTo;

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
