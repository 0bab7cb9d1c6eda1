/*
 * Finds the orientation in an Exif payload: it checks the header, takes the byte order from the
 * TIFF structure and walks the first directory's entries until the tag turns up. Any failed check
 * ends in 1. The reader's number methods do not test bounds, so each read follows a size or has()
 * check.
 */
#include "exif_orientation.h"

#include <cstdint>

namespace monoslate {

namespace {

class TiffReader {
public:
    TiffReader(QByteArrayView tiff, bool bigEndian) : m_tiff(tiff), m_bigEndian(bigEndian) {}

    bool has(qsizetype offset, qsizetype length) const
    {
        // Subtracting avoids the overflow that offset + length could cause; a length beyond the
        // data makes the difference negative and fails.
        return offset >= 0 && length >= 0 && offset <= m_tiff.size() - length;
    }
    std::uint32_t u16(qsizetype at) const { return read(at, 2); }
    std::uint32_t u32(qsizetype at) const { return read(at, 4); }

private:
    std::uint32_t read(qsizetype at, int bytes) const
    {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            // Takes the most significant byte first in either order: little-endian 12 01 is read
            // from index 1 down to 0, giving 0x0112.
            const auto b = static_cast<std::uint8_t>(m_tiff[at + (m_bigEndian ? i : bytes - 1 - i)]);
            v = (v << 8) | b;
        }
        return v;
    }
    QByteArrayView m_tiff;
    bool m_bigEndian;
};

constexpr std::uint32_t kOrientationTag = 0x0112;
constexpr std::uint32_t kTypeShort = 3;

} // namespace

int ExifOrientation(QByteArrayView app1Payload)
{
    static constexpr char kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    if (!app1Payload.startsWith(QByteArrayView(kExifHeader, sizeof kExifHeader)))
        return 1;
    const QByteArrayView tiff = app1Payload.sliced(sizeof kExifHeader);
    // Eight bytes cover the mark, the 42 and the directory offset read below.
    if (tiff.size() < 8)
        return 1;
    bool bigEndian;
    if (tiff.startsWith("MM"))
        bigEndian = true;
    else if (tiff.startsWith("II"))
        bigEndian = false;
    else
        return 1;
    const TiffReader r(tiff, bigEndian);
    if (r.u16(2) != 42)
        return 1;
    // Counts from the start of the TIFF structure, not of the payload.
    const qsizetype ifd = r.u32(4);
    if (!r.has(ifd, 2))
        return 1;
    const qsizetype entries = r.u16(ifd);
    for (qsizetype i = 0; i < entries; ++i) {
        // Entries of 12 bytes follow the two-byte count.
        const qsizetype entry = ifd + 2 + i * 12;
        if (!r.has(entry, 12))
            return 1;
        if (r.u16(entry) != kOrientationTag)
            continue;
        if (r.u16(entry + 2) != kTypeShort || r.u32(entry + 4) != 1)
            return 1;
        // A single short fills the first two bytes of the four-byte value field in both byte
        // orders.
        const int value = static_cast<int>(r.u16(entry + 8));
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

bool SwapsAxes(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

} // namespace monoslate
