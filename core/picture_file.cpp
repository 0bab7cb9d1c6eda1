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
    // Qt's own allocation limit (128 MB unless QT_IMAGEIO_MAXALLOC says
    // otherwise) is raised to what our ceiling admits, 8 bytes a pixel at
    // 16 bits a channel; our ceiling above is the one that holds.
    const qint64 neededMb = static_cast<qint64>(size.width()) * size.height() * 8 / (1024 * 1024) + 1;
    if (QImageReader::allocationLimit() < neededMb)
        QImageReader::setAllocationLimit(static_cast<int>(neededMb));
    QImage image = reader.read();
    if (image.isNull()) {
        result.error = QStringLiteral("is damaged: %1").arg(reader.errorString());
        return result;
    }
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    result.picture = SourcePicture(std::move(image));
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
