/*
 * Opens a path, checks that it holds a picture of an accepted kind and size, and hands the
 * descriptor to a move-only owner. OpenPictureFile goes through its checks in order and stops at
 * the first that fails, returning a cause and no descriptor.
 */
#include "picture_open.h"

#include "picture_limits.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace monoslate {

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

PictureKind KindOfPicture(QByteArrayView start)
{
    if (start.startsWith("\xFF\xD8\xFF"))
        return PictureKind::Jpeg;
    if (start.startsWith("\x89PNG\r\n\x1A\n"))
        return PictureKind::Png;
    return PictureKind::None;
}

// Leaving -1 behind makes the other object's destructor close nothing, so the descriptor has one
// owner.
OpenedPicture::OpenedPicture(OpenedPicture&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_kind(other.m_kind), m_error(std::move(other.m_error))
{
}

OpenedPicture& OpenedPicture::operator=(OpenedPicture&& other) noexcept
{
    // Moving onto itself would otherwise close the descriptor it is meant to keep.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_kind = other.m_kind;
        m_error = std::move(other.m_error);
    }
    return *this;
}

OpenedPicture::~OpenedPicture()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

OpenedPicture OpenPictureFile(const QString& path)
{
    OpenedPicture opened;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        opened.m_error = QStringLiteral("cannot be opened: %1").arg(systemError());
        return opened;
    }
    // Until the end `fd` belongs to no object, so each failure from here on must go through this
    // to close it. The cause is built before the call, so errno is read before close can change
    // it.
    auto refuse = [&](const QString& cause) {
        ::close(fd);
        opened.m_error = cause;
        return std::move(opened);
    };
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        return refuse(QStringLiteral("cannot be read: %1").arg(systemError()));
    if (S_ISDIR(st.st_mode))
        return refuse(QStringLiteral("is a folder, not a picture file"));
    if (!S_ISREG(st.st_mode))
        return refuse(QStringLiteral("is not a regular file"));
    if (st.st_size > kMaxPictureFileBytes)
        return refuse(QStringLiteral("is too large (%1 bytes)").arg(st.st_size));
    char head[8] = {};
    // pread leaves the file offset at the start for whoever reads the descriptor next. Eight bytes
    // are enough for the longer PNG signature.
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    if (got < 0)
        return refuse(QStringLiteral("cannot be read: %1").arg(systemError()));
    if (got == 0)
        return refuse(QStringLiteral("is empty"));
    // Only the bytes really read are compared, so a two-byte file is of kind None.
    const PictureKind kind = KindOfPicture(QByteArrayView(head, got));
    if (kind == PictureKind::None)
        return refuse(QStringLiteral("is not a JPEG or PNG picture"));
    opened.m_fd = fd;
    opened.m_kind = kind;
    return opened;
}

} // namespace monoslate
