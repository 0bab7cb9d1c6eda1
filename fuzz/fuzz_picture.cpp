// Picture bytes through the reader into the conversion. The first four
// bytes choose the settings and whether the picture is read from memory or
// from a file (which JPEG streams through a small buffer); the rest is the
// picture.
#include "conversion.h"
#include "picture_file.h"

#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

using namespace monoslate;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    ConversionSettings settings;
    settings.threshold = kMinThreshold + data[0] % (kMaxThreshold - kMinThreshold + 1);
    settings.zoomPercent = kMinZoomPercent + data[1] % (kMaxZoomPercent - kMinZoomPercent + 1);
    settings.centre = data[2] & 1;
    settings.backgroundIndex = data[3] & 1;
    const QByteArrayView bytes(data + 4, static_cast<qsizetype>(size - 4));
    PictureReadResult read;
    if (data[2] & 2) {
        const int fd = ::memfd_create("picture", MFD_CLOEXEC);
        if (fd < 0 || ::write(fd, bytes.data(), static_cast<size_t>(bytes.size())) != bytes.size())
            std::abort();
        read = ReadPictureFile(QStringLiteral("/proc/self/fd/%1").arg(fd));
        ::close(fd);
    } else {
        read = ReadPicture(bytes);
    }
    if (!read.picture)
        return read.error.isEmpty() ? (std::abort(), 0) : 0;
    const ConversionResult result = ConvertPicture(*read.picture, settings);
    if (result.frameByteList.size() != 5 * kFrameBytes - 1 || result.workingFrame.size() != QSize(kFrameWidth, kFrameHeight))
        std::abort();
    if (result.partial && result.partialByteList->size() != qMax(0, 5 * result.partial->length() - 1))
        std::abort();
    return 0;
}
