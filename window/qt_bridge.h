#pragma once

#include "values/picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace monoslate {

// The core speaks standard types, the window Qt's: the conversions at the
// edge between them.

// A picture as a QImage of `format` (opaque frames are Format_RGB32).
QImage ToQImage(const Picture& picture, QImage::Format format = QImage::Format_RGB32);
// A frame's preview, whose pixels are opaque, as a Format_RGB32 image that
// takes the pixels over instead of copying them.
QImage FrameImage(Picture&& preview);
// A QImage's pixels, premultiplied.
Picture ToPicture(const QImage& image);

inline QString ToQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
std::string ToUtf8(QStringView text);
// The same into a string that keeps its room from one text to the next: a
// long text read again and again costs no new memory.
void ToUtf8(QStringView text, std::string& into);
QStringList ToQStringList(const std::vector<std::string>& lines);

inline std::span<const std::uint8_t> BytesOf(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

// A file name as the system takes it.
std::string LocalPath(const QString& path);

} // namespace monoslate
