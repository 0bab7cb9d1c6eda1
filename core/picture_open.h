#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace monoslate {

// The picture formats Monoslate decodes, told by content, never by name.
enum class PictureKind { None, Jpeg, Png };

PictureKind KindOfPicture(std::span<const std::uint8_t> start);

// A picture file opened for reading: a regular file of at most the file-size
// limit whose content starts as a JPEG or PNG. Opened without blocking, so a
// FIFO cannot stall the caller. Closes the file when it goes.
class OpenedPicture {
public:
    OpenedPicture() = default;
    OpenedPicture(OpenedPicture&& other) noexcept;
    OpenedPicture& operator=(OpenedPicture&& other) noexcept;
    OpenedPicture(const OpenedPicture&) = delete;
    OpenedPicture& operator=(const OpenedPicture&) = delete;
    ~OpenedPicture();

    bool ok() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    PictureKind kind() const { return m_kind; }
    // Why the file cannot be read as a picture, e.g. "is not a JPEG or PNG picture".
    const std::string& error() const { return m_error; }

private:
    friend OpenedPicture OpenPictureFile(const std::string& path);
    int m_fd = -1;
    PictureKind m_kind = PictureKind::None;
    std::string m_error;
};

OpenedPicture OpenPictureFile(const std::string& path);

} // namespace monoslate
