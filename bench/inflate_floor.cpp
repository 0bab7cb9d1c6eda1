// The least a PNG decoder must do: read the file and inflate its image data.
// Reads a PNG through a 64 KiB buffer, as monoslate-cli does, and inflates
// its IDAT chunks with zlib, writing nothing:
//   inflate_floor FILE.png
// bench/compare.sh times it beside monoslate-cli, as djpeg -scale 1/8 is
// timed beside it for JPEG.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The file, a buffer at a time.
class Reader {
public:
    explicit Reader(int fd) : m_fd(fd), m_buffer(64 * 1024) {}
    // Up to `wanted` bytes; fewer only at the end of the file.
    std::size_t read(unsigned char* out, std::size_t wanted)
    {
        std::size_t got = 0;
        while (got < wanted) {
            if (m_at == m_end) {
                const ssize_t n = ::read(m_fd, m_buffer.data(), m_buffer.size());
                if (n <= 0)
                    break;
                m_at = 0;
                m_end = static_cast<std::size_t>(n);
            }
            const std::size_t take = std::min(wanted - got, m_end - m_at);
            if (out)
                std::memcpy(out + got, m_buffer.data() + m_at, take);
            m_at += take;
            got += take;
        }
        return got;
    }
    // A view of the next bytes already buffered, up to `wanted`.
    std::size_t view(const unsigned char** data, std::size_t wanted)
    {
        if (m_at == m_end) {
            const ssize_t n = ::read(m_fd, m_buffer.data(), m_buffer.size());
            if (n <= 0)
                return 0;
            m_at = 0;
            m_end = static_cast<std::size_t>(n);
        }
        const std::size_t take = std::min(wanted, m_end - m_at);
        *data = m_buffer.data() + m_at;
        m_at += take;
        return take;
    }

private:
    int m_fd;
    std::vector<unsigned char> m_buffer;
    std::size_t m_at = 0, m_end = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: inflate_floor FILE.png\n");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY);
    if (fd < 0)
        return 1;
    Reader in(fd);
    unsigned char head[8];
    z_stream z{};
    if (in.read(head, 8) != 8 || inflateInit(&z) != Z_OK)
        return 1;
    std::vector<unsigned char> out(64 * 1024);
    int status = Z_OK;
    while (status != Z_STREAM_END && in.read(head, 8) == 8) {
        std::uint32_t length
            = (std::uint32_t(head[0]) << 24) | (std::uint32_t(head[1]) << 16) | (std::uint32_t(head[2]) << 8) | head[3];
        const bool data = std::memcmp(head + 4, "IDAT", 4) == 0;
        while (length > 0) {
            const unsigned char* piece = nullptr;
            const std::size_t n = in.view(&piece, length);
            if (n == 0)
                return 1;
            length -= static_cast<std::uint32_t>(n);
            z.next_in = const_cast<unsigned char*>(piece);
            z.avail_in = static_cast<uInt>(n);
            while (data && z.avail_in > 0 && status != Z_STREAM_END) {
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(out.size());
                status = inflate(&z, Z_NO_FLUSH);
                if (status != Z_OK && status != Z_STREAM_END)
                    return 1;
            }
        }
        in.read(nullptr, 4); // the chunk's checksum
    }
    inflateEnd(&z);
    ::close(fd);
    return status == Z_STREAM_END ? 0 : 1;
}
