#include "picture_file.h"

#include "conversion.h"
#include "jpeg_decoder.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace monoslate {

namespace {

bool isJpeg(QByteArrayView b)
{
    return b.size() >= 3 && b.startsWith("\xFF\xD8\xFF");
}

bool isPng(QByteArrayView b)
{
    return b.startsWith("\x89PNG\r\n\x1A\n");
}

bool exceedsCeiling(QSize s)
{
    return static_cast<qint64>(s.width()) * s.height() > kMaxPicturePixels
        || s.width() > kMaxPictureSide || s.height() > kMaxPictureSide;
}

QString tooLarge(QSize s)
{
    return QStringLiteral("is too large (%1 × %2 pixels)").arg(s.width()).arg(s.height());
}

PictureReadResult decodePng(QIODevice& device)
{
    PictureReadResult result;
    QImageReader reader(&device, "png");
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid()) {
        result.error = QStringLiteral("is damaged: no valid PNG header");
        return result;
    }
    if (exceedsCeiling(size)) {
        result.error = tooLarge(size);
        return result;
    }
    // Decoded at full size (PNG offers no reduced decoding), so the decoded
    // picture must fit a budget, checked here from the header: Qt's own limit
    // can be lifted by its environment, ours cannot.
    const QImage::Format decodedFormat = reader.imageFormat();
    const qint64 bytesPerPixel =
        std::max<qint64>(4, QImage::toPixelFormat(decodedFormat).bitsPerPixel() / 8);
    if (static_cast<qint64>(size.width()) * size.height() * bytesPerPixel > kMaxPngDecodeBytes) {
        result.error = QStringLiteral("is too large to decode (%1 × %2 pixels at %3 bytes a pixel)")
                           .arg(size.width()).arg(size.height()).arg(bytesPerPixel);
        return result;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        result.error = QStringLiteral("is damaged: %1").arg(reader.errorString());
        return result;
    }
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // Kept no larger than the largest placement needs, as a JPEG is decoded.
    const QSize trueSize = image.size();
    const QSize needed = LargestPlacement(trueSize);
    if (image.width() > needed.width() || image.height() > needed.height())
        image = image.scaled(needed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.picture = SourcePicture(std::move(image), trueSize);
    return result;
}

PictureReadResult decodePngBytes(QByteArrayView bytes)
{
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return decodePng(buffer);
}

PictureReadResult refused(const QString& cause)
{
    return {std::nullopt, cause};
}

#ifdef Q_OS_UNIX
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Reads a regular file, opened without blocking (a FIFO would otherwise wait
// for a writer). JPEG streams from the file; PNG goes to Qt's reader.
PictureReadResult readFile(int fd)
{
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        return refused(QStringLiteral("cannot be read: %1").arg(systemError()));
    if (S_ISDIR(st.st_mode))
        return refused(QStringLiteral("is a folder, not a picture file"));
    if (!S_ISREG(st.st_mode))
        return refused(QStringLiteral("is not a regular file"));
    if (st.st_size > kMaxPictureFileBytes)
        return refused(QStringLiteral("is too large (%1 bytes)").arg(st.st_size));
    char head[8] = {};
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    if (got < 0)
        return refused(QStringLiteral("cannot be read: %1").arg(systemError()));
    const QByteArrayView start(head, got);
    if (start.isEmpty())
        return refused(QStringLiteral("is empty"));
    if (isJpeg(start))
        return DecodeJpegFile(fd);
    if (!isPng(start))
        return refused(QStringLiteral("is not a JPEG or PNG picture"));
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return refused(QStringLiteral("cannot be read: %1").arg(file.errorString()));
    return decodePng(file);
}
#endif

} // namespace

QSize LargestPlacement(QSize upright)
{
    const Placement p = ComputePlacement(upright, kMaxZoomPercent, false);
    return QSize(std::clamp(p.width, 1, std::max(1, upright.width())),
                 std::clamp(p.height, 1, std::max(1, upright.height())));
}

PictureReadResult ReadPicture(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {std::nullopt, QStringLiteral("is empty")};
    if (isJpeg(bytes))
        return DecodeJpeg(bytes);
    if (isPng(bytes))
        return decodePngBytes(bytes);
    return {std::nullopt, QStringLiteral("is not a JPEG or PNG picture")};
}

PictureReadResult ReadPictureFile(const QString& path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refused(QStringLiteral("cannot be opened: %1").arg(systemError()));
    PictureReadResult result = readFile(fd);
    ::close(fd);
    return result;
#else
    if (!QFileInfo(path).isFile())
        return refused(QStringLiteral("is not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("cannot be opened: %1").arg(file.errorString()));
    if (file.size() > kMaxPictureFileBytes)
        return refused(QStringLiteral("is too large (%1 bytes)").arg(file.size()));
    return ReadPicture(file.readAll());
#endif
}

} // namespace monoslate
