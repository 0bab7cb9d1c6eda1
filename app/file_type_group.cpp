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
