#include "picture_file.h"

#include "conversion.h"
#include "jpeg_decoder.h"

#include <QBuffer>
#include <QFile>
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

PictureReadResult decodePng(QByteArrayView bytes)
{
    PictureReadResult result;
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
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

struct FileBytes {
    QByteArray bytes;
    QString error;
};

#ifdef Q_OS_UNIX
// Opens without blocking (a FIFO would otherwise wait for a writer) and reads
// only regular files.
FileBytes readRegularFile(const QString& path)
{
    FileBytes out;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        out.error = QStringLiteral("cannot be opened: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return out;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        out.error = S_ISDIR(st.st_mode) ? QStringLiteral("is a folder, not a picture file")
                                        : QStringLiteral("is not a regular file");
        return out;
    }
    if (st.st_size > kMaxPictureFileBytes) {
        ::close(fd);
        out.error = QStringLiteral("is too large (%1 bytes)").arg(st.st_size);
        return out;
    }
    out.bytes.resize(static_cast<qsizetype>(st.st_size));
    qsizetype got = 0;
    while (got < out.bytes.size()) {
        const ssize_t n = ::read(fd, out.bytes.data() + got, static_cast<size_t>(out.bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0)
                out.error = QStringLiteral("cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            break;
        }
        got += n;
    }
    ::close(fd);
    out.bytes.truncate(got);
    return out;
}
#else
FileBytes readRegularFile(const QString& path)
{
    FileBytes out;
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        out.error = QStringLiteral("is not a regular file");
    } else if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("cannot be opened: %1").arg(file.errorString());
    } else if (file.size() > kMaxPictureFileBytes) {
        out.error = QStringLiteral("is too large (%1 bytes)").arg(file.size());
    } else {
        out.bytes = file.readAll();
    }
    return out;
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
        return decodePng(bytes);
    return {std::nullopt, QStringLiteral("is not a JPEG or PNG picture")};
}

PictureReadResult ReadPictureFile(const QString& path)
{
    const FileBytes file = readRegularFile(path);
    if (!file.error.isEmpty())
        return {std::nullopt, file.error};
    return ReadPicture(file.bytes);
}

} // namespace monoslate
