#include "read/picture_open.h"

#include "read/picture_limits.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace monoslate {

namespace {

std::string systemError()
{
    return std::strerror(errno);
}

bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix)
{
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

} // namespace

PictureKind KindOfPicture(std::span<const std::uint8_t> start)
{
    static constexpr std::uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (startsWith(start, kJpeg))
        return PictureKind::Jpeg;
    if (startsWith(start, kPng))
        return PictureKind::Png;
    return PictureKind::None;
}

OpenedPicture::OpenedPicture(OpenedPicture&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_kind(other.m_kind)
{}

OpenedPicture& OpenedPicture::operator=(OpenedPicture&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_kind = other.m_kind;
    }
    return *this;
}

OpenedPicture::~OpenedPicture()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Result<OpenedPicture> OpenPictureFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Failure{"cannot be opened: " + systemError()};
    auto refuse = [&](std::string cause) {
        ::close(fd);
        return Failure{std::move(cause)};
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return refuse("cannot be read: " + systemError());
    if (S_ISDIR(st.st_mode))
        return refuse("is a folder, not a picture file");
    if (!S_ISREG(st.st_mode))
        return refuse("is not a regular file");
    if (st.st_size > kMaxPictureFileBytes)
        return refuse("is too large (" + std::to_string(st.st_size) + " bytes)");
    std::uint8_t head[8] = {};
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    if (got < 0)
        return refuse("cannot be read: " + systemError());
    if (got == 0)
        return refuse("is empty");
    const PictureKind kind = KindOfPicture(std::span(head, static_cast<std::size_t>(got)));
    if (kind == PictureKind::None)
        return refuse("is not a JPEG or PNG picture");
    OpenedPicture opened;
    opened.m_fd = fd;
    opened.m_kind = kind;
    return opened;
}

} // namespace monoslate
