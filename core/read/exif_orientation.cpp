/*
 * Finds how a picture should be turned by walking the TIFF directory inside an APP1 payload.
 * ExifOrientation checks the prefix with IsExif, takes the byte order from the first two TIFF
 * bytes and then reads through a TiffReader. That reader does not check its own reads, so a range
 * must be known to exist before u16() or u32() touches it. Malformed input gives
 * Orientation::Upright, not an error.
 */
#include "read/exif_orientation.h"

#include <algorithm>
#include <cstdint>

namespace monoslate {

namespace {

class TiffReader {
public:
    TiffReader(std::span<const std::uint8_t> tiff, bool bigEndian) : m_tiff(tiff), m_bigEndian(bigEndian) {}

    bool has(std::size_t offset, std::size_t length) const
    {
        // Subtracting avoids the sum offset + length, which could wrap. With 20 bytes, has(15, 12)
        // compares 15 with 8 and fails.
        return length <= m_tiff.size() && offset <= m_tiff.size() - length;
    }
    std::uint32_t u16(std::size_t at) const { return read(at, 2); }
    std::uint32_t u32(std::size_t at) const { return read(at, 4); }

private:
    std::uint32_t read(std::size_t at, std::size_t bytes) const
    {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            v = (v << 8) | m_tiff[at + (m_bigEndian ? i : bytes - 1 - i)];
        return v;
    }
    std::span<const std::uint8_t> m_tiff;
    bool m_bigEndian;
};

constexpr std::uint8_t kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint32_t kOrientationTag = 0x0112;
constexpr std::uint32_t kTypeShort = 3;

} // namespace

bool IsExif(std::span<const std::uint8_t> app1Payload)
{
    return app1Payload.size() >= sizeof kExifHeader
        && std::equal(std::begin(kExifHeader), std::end(kExifHeader), app1Payload.begin());
}

Orientation ExifOrientation(std::span<const std::uint8_t> app1Payload)
{
    // At least 14 bytes, so the byte order, the 42 and the directory offset can be read without
    // has().
    if (!IsExif(app1Payload) || app1Payload.size() < sizeof kExifHeader + 8)
        return Orientation::Upright;
    const std::span<const std::uint8_t> tiff = app1Payload.subspan(sizeof kExifHeader);
    bool bigEndian;
    if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian = true;
    else if (tiff[0] == 'I' && tiff[1] == 'I')
        bigEndian = false;
    else
        return Orientation::Upright;
    const TiffReader r(tiff, bigEndian);
    if (r.u16(2) != 42)
        return Orientation::Upright;
    const std::size_t ifd = r.u32(4);
    if (!r.has(ifd, 2))
        return Orientation::Upright;
    const std::size_t entries = r.u16(ifd);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = ifd + 2 + i * 12;
        if (!r.has(entry, 12))
            return Orientation::Upright;
        if (r.u16(entry) != kOrientationTag)
            continue;
        if (r.u16(entry + 2) != kTypeShort || r.u32(entry + 4) != 1)
            return Orientation::Upright;
        // A single short sits in the first two bytes of the four-byte value field: big-endian 00
        // 06 00 00 gives 6, where u32 would give 0x00060000.
        const std::uint32_t value = r.u16(entry + 8);
        return value >= 1 && value <= 8 ? static_cast<Orientation>(value) : Orientation::Upright;
    }
    return Orientation::Upright;
}

} // namespace monoslate
