#include "file_type_group.h"

namespace monoslate {

namespace {

struct Declared {
    FileType accepted;
    QList<const FileType*> all;
    bool initialised = false;
};

Declared& declared()
{
    static Declared d;
    return d;
}

} // namespace

QStringList FileType::extensionList() const
{
    return extensions.split(u';', Qt::SkipEmptyParts);
}

bool FileType::matches(const QString& fileName) const
{
    const QStringList list = extensionList();
    return std::any_of(list.begin(), list.end(),
                       [&](const QString& ext) { return fileName.endsWith(ext, Qt::CaseInsensitive); });
}

void FileTypeGroup1::_Initialize()
{
    Declared& d = declared();
    if (d.initialised)
        return;
    d.accepted.name = QStringLiteral("AcceptedType");
    d.accepted.extensions = QStringLiteral(".jpg;.jpeg;.png");
    d.accepted.imported = true;
    d.all.append(&d.accepted);
    d.initialised = true;
}

const FileType& FileTypeGroup1::AcceptedType()
{
    _Initialize();
    return declared().accepted;
}

const QList<const FileType*>& FileTypeGroup1::pAllFileTypes()
{
    return declared().all;
}

} // namespace monoslate
