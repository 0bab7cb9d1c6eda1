#include "qt_bridge.h"

#include <QFile>

#include <cstring>

namespace monoslate {

QImage ToQImage(const Picture& picture, QImage::Format format)
{
    // The core's pixels are laid out as Format_ARGB32_Premultiplied.
    const QImage view(reinterpret_cast<const uchar*>(picture.data()), picture.width(), picture.height(),
        4 * picture.width(), QImage::Format_ARGB32_Premultiplied);
    // A conversion to the same format shares the view: copied, so the image
    // owns its pixels.
    return format == view.format() ? view.copy() : view.convertToFormat(format);
}

QImage FrameImage(Picture&& preview)
{
    if (preview.width() <= 0 || preview.height() <= 0)
        return {};
    auto* owned = new Picture(std::move(preview));
    // Opaque premultiplied pixels are the same words as RGB32's.
    return QImage(
        reinterpret_cast<uchar*>(owned->data()), owned->width(), owned->height(), 4 * owned->width(),
        QImage::Format_RGB32, [](void* picture) { delete static_cast<Picture*>(picture); }, owned);
}

Picture ToPicture(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Picture picture(Size{premultiplied.width(), premultiplied.height()});
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(picture.row(y), premultiplied.constScanLine(y), 4 * static_cast<std::size_t>(picture.width()));
    return picture;
}

QStringList ToQStringList(const std::vector<std::string>& lines)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        list << ToQString(line);
    return list;
}

std::string LocalPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace monoslate
