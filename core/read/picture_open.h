#pragma once

#include "values/result.h"

#include <cstdint>
#include <span>
#include <string>

namespace monoslate {

// The picture formats Monoslate decodes, told by content, never by name.
// Heif is HEIC and AVIF alike (one container).
enum class PictureKind { None, Jpeg, Png, WebP, Gif, Bmp, Tiff, Heif, Svg, Pnm };

// What a file's first bytes (up to kPictureHeadBytes of them) say it holds.
inline constexpr std::size_t kPictureHeadBytes = 4096;
PictureKind KindOfPicture(std::span<const std::uint8_t> start);

// Why content of no kind is refused: "is not a picture Monoslate reads".
extern const char* const kNotAPicture;

// A picture file open for reading: a regular file of at most the file-size
// limit whose content starts as a picture of a kind Monoslate reads. Closes
// the file when it goes.
class OpenedPicture {
public:
    OpenedPicture() = default;
    OpenedPicture(OpenedPicture&& other) noexcept;
    OpenedPicture& operator=(OpenedPicture&& other) noexcept;
    OpenedPicture(const OpenedPicture&) = delete;
    OpenedPicture& operator=(const OpenedPicture&) = delete;
    ~OpenedPicture();

    int fd() const { return m_fd; }
    PictureKind kind() const { return m_kind; }

private:
    friend Result<OpenedPicture> OpenPictureFile(const std::string& path);
    int m_fd = -1;
    PictureKind m_kind = PictureKind::None;
};

// Opens a picture file without blocking, so a FIFO cannot stall the caller;
// the failure says why it cannot be read as a picture ("is not a
// picture Monoslate reads").
Result<OpenedPicture> OpenPictureFile(const std::string& path);

} // namespace monoslate
