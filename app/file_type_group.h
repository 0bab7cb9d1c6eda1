#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace monoslate {

// A picture file type that Monoslate opens.
struct FileType {
    QString name;
    QString extensions;        // semicolon-separated, each with its leading dot
    QString macType;
    QString macCreator;
    QString mimeType;
    bool imported = false;     // a type the system opens, not a document type of its own
    QString conformsTo;

    QStringList extensionList() const;
    // Whether a file name ends in one of the extensions, in any case.
    bool matches(const QString& fileName) const;
};

// The declared picture file types. The desktop learns of them from the
// installed desktop entry (image/jpeg, image/png); the canvas filters file
// drops by AcceptedType's extensions.
class FileTypeGroup1 {
public:
    // Declares the types; start-up calls it once, before the application object exists.
    static void _Initialize();
    static const FileType& AcceptedType();
    static const QList<const FileType*>& pAllFileTypes();
};

} // namespace monoslate
