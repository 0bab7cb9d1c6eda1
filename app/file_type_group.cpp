/*
 * Builds the table of picture formats once and hands out references to it. Both accessors read one
 * shared object, which initialising fills. AcceptedType fills it on demand, while pAllFileTypes
 * returns the list as it stands, empty until one of the other two has run.
 */
#include "file_type_group.h"

namespace monoslate {

namespace {

struct Declared {
    FileType accepted;
    // Points into this same object, so a copy would still refer to the original's type.
    QList<const FileType*> all;
    bool initialised = false;
};

Declared& declared()
{
    // Built on the first call and kept until exit, so references handed out stay valid while the
    // program runs.
    static Declared d;
    return d;
}

} // namespace

void FileTypeGroup1::_Initialize()
{
    Declared& d = declared();
    // Without this, a second call would list the same type twice.
    if (d.initialised)
        return;
    d.accepted.name = QStringLiteral("AcceptedType");
    // Every format the frame core reads; the extensions are all of theirs.
    d.accepted.formats = {
        {QStringLiteral("JPEG"), QStringLiteral(".jpg;.jpeg;.jpe"), QStringLiteral("image/jpeg")},
        {QStringLiteral("PNG"), QStringLiteral(".png"), QStringLiteral("image/png")},
        {QStringLiteral("WebP"), QStringLiteral(".webp"), QStringLiteral("image/webp")},
        {QStringLiteral("GIF"), QStringLiteral(".gif"), QStringLiteral("image/gif")},
        {QStringLiteral("BMP"), QStringLiteral(".bmp;.dib"), QStringLiteral("image/bmp")},
        {QStringLiteral("TIFF"), QStringLiteral(".tif;.tiff"), QStringLiteral("image/tiff")},
        {QStringLiteral("HEIC"), QStringLiteral(".heic;.heif"), QStringLiteral("image/heic;image/heif")},
        {QStringLiteral("AVIF"), QStringLiteral(".avif"), QStringLiteral("image/avif")},
        {QStringLiteral("SVG"), QStringLiteral(".svg"), QStringLiteral("image/svg+xml")},
        {QStringLiteral("PBM, PGM and PPM"), QStringLiteral(".pbm;.pgm;.ppm;.pnm"),
            QStringLiteral("image/x-portable-bitmap;image/x-portable-graymap;image/x-portable-pixmap;"
                           "image/x-portable-anymap")},
    };
    // Flattens the groups: ".jpg;.jpeg;.jpe" and ".png" join as ".jpg;.jpeg;.jpe;.png".
    QStringList extensions;
    for (const PictureFormat& format : d.accepted.formats)
        extensions << format.extensions;
    d.accepted.extensions = extensions.join(u';');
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
