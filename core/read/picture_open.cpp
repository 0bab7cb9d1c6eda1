/*
 * Opens a picture file and recognises its format from its leading bytes, ignoring the file's name.
 * OpenPictureFile checks what was opened, its type and its size before reading a small head, which
 * KindOfPicture compares with the known signatures. The result is an OpenedPicture that owns the
 * descriptor, with the file offset still at the start for whoever reads it next. KindOfPicture
 * works on plain bytes, so pictures in memory use it as well.
 */
#include "read/picture_open.h"

#include "read/picture_limits.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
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

} // namespace

// Worded, like the other refusals, as what follows a picture's name.
const char* const kNotAPicture = "is not a picture Monoslate reads";

namespace {

bool isSpace(std::uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A BMP's file header, then a bitmap header of one of the sizes there are.
bool isBmp(std::span<const std::uint8_t> start)
{
    // The file header takes 14 bytes and the bitmap header's size the next 4, hence 18. Two
    // letters alone would match ordinary text starting with "BM", so that size is checked too.
    if (start.size() < 18 || start[0] != 'B' || start[1] != 'M')
        return false;
    // Little-endian: 28 00 00 00 in hex gives 40. The top byte is made unsigned before its shift,
    // which could otherwise reach the sign bit of an int.
    const std::uint32_t info = start[14] | start[15] << 8 | start[16] << 16 | std::uint32_t(start[17]) << 24;
    return info == 12 || info == 40 || info == 52 || info == 56 || info == 64 || info == 108 || info == 124;
}

// An ISO media file whose brands are HEIF's or AVIF's.
bool isHeif(std::span<const std::uint8_t> start)
{
    if (start.size() < 16 || !std::equal(start.begin() + 4, start.begin() + 8, "ftyp"))
        return false;
    // The box length is big-endian and comes from the file, so it is capped at the bytes at hand;
    // the loop below then cannot read past them.
    const std::size_t box = std::min<std::size_t>(start.size(),
        std::size_t(start[0]) << 24 | std::size_t(start[1]) << 16 | std::size_t(start[2]) << 8 | start[3]);
    static constexpr std::string_view kBrands[]
        = {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1", "avif", "avis"};
    // The major brand, then the compatible ones after the minor version.
    for (std::size_t at = 8; at + 4 <= box; at += at == 8 ? 8 : 4) {
        const std::string_view brand(reinterpret_cast<const char*>(&start[at]), 4);
        if (std::find(std::begin(kBrands), std::end(kBrands), brand) != std::end(kBrands))
            return true;
    }
    return false;
}

// XML whose first element is <svg>, within the first bytes.
bool isSvg(std::span<const std::uint8_t> start)
{
    std::string_view text(reinterpret_cast<const char*>(start.data()), start.size());
    // A UTF-8 byte order mark may stand before the first character.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    while (!text.empty() && isSpace(std::uint8_t(text.front())))
        text.remove_prefix(1);
    if (!text.starts_with('<'))
        return false;
    // Past the XML declaration, comments and the document type.
    for (std::size_t at = text.find("<svg"); at != std::string_view::npos; at = text.find("<svg", at + 1)) {
        // The next character tells <svg> from a longer name such as <svgfoo>. If the head ends
        // right after "<svg", a space is assumed and it counts as a match.
        const char after = at + 4 < text.size() ? text[at + 4] : ' ';
        if (isSpace(std::uint8_t(after)) || after == '>' || after == '/')
            return true;
    }
    return false;
}

} // namespace

// Tests run from fixed signatures to the looser ones, with the text search for SVG last. A head
// shorter than a signature simply does not match it, so empty input gives None.
PictureKind KindOfPicture(std::span<const std::uint8_t> start)
{
    auto begins = [&](std::string_view prefix, std::size_t at = 0) {
        return start.size() >= at + prefix.size()
            && std::equal(prefix.begin(), prefix.end(), start.begin() + std::ptrdiff_t(at),
                [](char a, std::uint8_t b) { return std::uint8_t(a) == b; });
    };
    if (begins("\xFF\xD8\xFF"))
        return PictureKind::Jpeg;
    if (begins("\x89PNG\r\n\x1A\n"))
        return PictureKind::Png;
    // RIFF is a container for other formats too; the four bytes between the two marks hold a
    // length and are not compared.
    if (begins("RIFF") && begins("WEBP", 8))
        return PictureKind::WebP;
    if (begins("GIF87a") || begins("GIF89a"))
        return PictureKind::Gif;
    if (isBmp(start))
        return PictureKind::Bmp;
    // The lengths are given because these marks contain a zero byte, at which a plain C string
    // would end. II and MM are the two byte orders; * marks classic TIFF and + BigTIFF.
    if (begins(std::string_view("II*\0", 4)) || begins(std::string_view("MM\0*", 4))
        || begins(std::string_view("II+\0", 4)) || begins(std::string_view("MM\0+", 4)))
        return PictureKind::Tiff;
    if (isHeif(start))
        return PictureKind::Heif;
    // The character after the digit must be white space or the start of a comment, so that text
    // such as "P2P" is not taken for a picture.
    if (start.size() >= 3 && start[0] == 'P' && start[1] >= '1' && start[1] <= '6'
        && (isSpace(start[2]) || start[2] == '#'))
        return PictureKind::Pnm;
    if (isSvg(start))
        return PictureKind::Svg;
    return PictureKind::None;
}

// Leaves -1 behind, so that one object closes the descriptor and the emptied one's destructor does
// nothing.
OpenedPicture::OpenedPicture(OpenedPicture&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_kind(other.m_kind)
{}

OpenedPicture& OpenedPicture::operator=(OpenedPicture&& other) noexcept
{
    // Without this test, moving an object onto itself would close the descriptor it is meant to
    // keep.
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
    // O_NONBLOCK keeps the open from waiting on a named pipe that has no writer; the pipe is then
    // refused below as not a regular file. O_CLOEXEC keeps the descriptor out of programs started
    // later.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Failure{"cannot be opened: " + systemError()};
    // Until an OpenedPicture takes the descriptor over, refusals must close it through here. The
    // cause is built before the call, so close cannot change the errno it reports.
    auto refuse = [&](std::string cause) {
        ::close(fd);
        return Failure{std::move(cause)};
    };
    struct stat st {};
    // Asks about the open descriptor, not the path, so the answers hold for the file that will be
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0)
        return refuse("cannot be read: " + systemError());
    if (S_ISDIR(st.st_mode))
        return refuse("is a folder, not a picture file");
    if (!S_ISREG(st.st_mode))
        return refuse("is not a regular file");
    if (st.st_size > kMaxPictureFileBytes)
        return refuse("is too large (" + std::to_string(st.st_size) + " bytes)");
    std::uint8_t head[kPictureHeadBytes] = {};
    // pread leaves the file offset at 0, so the decoders and readAll start from the first byte
    // without seeking back.
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    if (got < 0)
        return refuse("cannot be read: " + systemError());
    if (got == 0)
        return refuse("is empty");
    // Passes on the bytes actually read, so the zeros filling the rest of `head` are not taken for
    // content.
    const PictureKind kind = KindOfPicture(std::span(head, static_cast<std::size_t>(got)));
    if (kind == PictureKind::None)
        return refuse(kNotAPicture);
    // From here the object owns the descriptor, and its destructor does the closing.
    OpenedPicture opened;
    opened.m_fd = fd;
    opened.m_kind = kind;
    return opened;
}

} // namespace monoslate
